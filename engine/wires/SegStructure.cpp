#include "SegStructure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "CardLabel.h"
#include "NECSeg.h"
#include "ReportError.h"
#include "SegmentEndIndex.h"

namespace orvo {

namespace {

// An end touches another end or the ground plane within this many lengths
// of its segment.
constexpr double kContactTolerance = 0.001;

}  // namespace

SegStructure::SegStructure() : cellSize_(0), recordedCellSize_(0), recordedSymmetryFlag_(0) {}

SegStructure::~SegStructure() = default;

void SegStructure::AddSegment(NECSeg* segment) { AddItem(segment); }

NECSeg* SegStructure::GetSegment(int i) const {
    if (i < 1 || i > SegmentCount()) {
        ReportError("SegStructure", "Segment %i does not exist: the structure has %i segments", i,
                    SegmentCount());
        return nullptr;
    }
    // Every item was added through AddSegment or copied from one by Clone.
    return static_cast<NECSeg*>(Item(i));
}

void SegStructure::NumberSegments() {
    const int count = SegmentCount();
    cellSize_ = CellItemCount() != 0 ? CellItemCount() : count;
    for (int i = 1; i <= count; ++i) GetSegment(i)->SetNumber(i);
    recordedCellSize_ = cellSize_;
    recordedSymmetryFlag_ = SymmetryCode();
}

int SegStructure::FindSegment(int tag, int position, const std::string& card) {
    if (position <= 0) {
        ReportError("SegStructure",
                    "Check data, parameter specifying a segment position in a group of equal tags "
                    "must not be zero%s",
                    OnCard(card).c_str());
        return 0;
    }
    if (tag == 0) {
        if (position > SegmentCount()) {
            ReportError("SegStructure",
                        "Segment %i does not exist: the structure has %i segments%s", position,
                        SegmentCount(), OnCard(card).c_str());
            return 0;
        }
        return position;
    }
    int found = 0;
    for (int i = 1; i <= SegmentCount(); ++i) {
        if (GetSegment(i)->GetTag() == tag && ++found == position) return i;
    }
    if (found == 0) {
        ReportError("SegStructure", "No Segment has a tag of %i%s", tag, OnCard(card).c_str());
    } else {
        ReportError("SegStructure",
                    "No Segment has a tag of %i at position %i: the tag has %i "
                    "segments%s",
                    tag, position, found, OnCard(card).c_str());
    }
    return 0;
}

void SegStructure::Move(double rotationX, double rotationY, double rotationZ,
                        const Vector3& translation, int copies, int tagIncrement, int firstTag,
                        const std::string& card) {
    int firstItem = 1;
    if (firstTag != 0) {
        firstItem = FindSegment(firstTag, 1, card);
        if (firstItem == 0) return;
    }
    TransformStructure::Move(rotationX, rotationY, rotationZ, translation, copies, tagIncrement,
                             firstItem, card);
}

int SegStructure::FindSegmentAt(const Vector3& point) const {
    for (int i = 1; i <= SegmentCount(); ++i) {
        if (GetSegment(i)->Contains(point)) return i;
    }
    return 0;
}

void SegStructure::Connect(int groundFlag, bool overGround) {
    const int count = SegmentCount();
    if (!connections_ || connections_->SegmentCount() != count) {
        connections_ = std::make_unique<SegmentConnections>(count);
    }
    // A wire-end flag other than 0 comes with a ground.
    SetSolutionCell(overGround || groundFlag != 0);
    const SegmentEndIndex index(*this, overGround || groundFlag > 0);
    for (int i = 1; i <= count; ++i) {
        const double tolerance = EndTolerance(*GetSegment(i));
        if (!ConnectEnd(i, 1, tolerance, groundFlag, overGround, index)) return;
        if (!ConnectEnd(i, 2, tolerance, groundFlag, overGround, index)) return;
    }
    CheckConnections();
    for (int i = 1; i <= count; ++i) GetSegment(i)->ToWavelengths();
}

std::vector<int> SegStructure::SegmentsInGroundPlane() const {
    std::vector<int> lying;
    for (int i = 1; i <= SegmentCount(); ++i) {
        const NECSeg* segment = GetSegment(i);
        const double tolerance = EndTolerance(*segment);
        if (std::fabs(segment->GetEnd1().z) <= tolerance &&
            std::fabs(segment->GetEnd2().z) <= tolerance) {
            lying.push_back(i);
        }
    }
    return lying;
}

std::vector<int> SegStructure::SegmentsBelowGround() const {
    std::vector<int> below;
    for (int i = 1; i <= SegmentCount(); ++i) {
        const NECSeg* segment = GetSegment(i);
        if (std::min(segment->GetEnd1().z, segment->GetEnd2().z) <= -EndTolerance(*segment)) {
            below.push_back(i);
        }
    }
    return below;
}

double SegStructure::EndTolerance(const NECSeg& segment) {
    return kContactTolerance * segment.GetEnd1().Distance(segment.GetEnd2());
}

int SegStructure::TouchedEnd(const NECSeg& other, const Vector3& point, double tolerance) {
    if (point.Distance(other.GetEnd1()) <= tolerance) return 1;
    if (point.Distance(other.GetEnd2()) <= tolerance) return 2;
    return 0;
}

std::vector<std::pair<int, int>> SegStructure::TouchingSegments() const {
    std::vector<std::pair<int, int>> pairs;
    const SegmentEndIndex index(*this, false);
    for (int i = 1; i <= SegmentCount(); ++i) {
        const NECSeg* segment = GetSegment(i);
        const double tolerance = EndTolerance(*segment);
        for (const Vector3& point : {segment->GetEnd1(), segment->GetEnd2()}) {
            index.ForEachNear(point, tolerance, [&](int j) {
                if (j != i && TouchedEnd(*GetSegment(j), point, tolerance) != 0) {
                    pairs.emplace_back(std::min(i, j), std::max(i, j));
                }
            });
        }
    }
    return pairs;
}

std::vector<Vector3> SegStructure::Ends() const {
    std::vector<Vector3> ends;
    for (int i = 1; i <= SegmentCount(); ++i) {
        ends.push_back(GetSegment(i)->GetEnd1());
        ends.push_back(GetSegment(i)->GetEnd2());
    }
    return ends;
}

void SegStructure::MoveEnds(const std::vector<Vector3>& ends) {
    const auto differs = [](const Vector3& a, const Vector3& b) {
        return a.x != b.x || a.y != b.y || a.z != b.z;
    };
    for (int i = 1; i <= SegmentCount(); ++i) {
        const auto k = static_cast<std::size_t>(2 * (i - 1));
        NECSeg* segment = GetSegment(i);
        if (differs(segment->GetEnd1(), ends[k])) segment->SetEnd1(ends[k]);
        if (differs(segment->GetEnd2(), ends[k + 1])) segment->SetEnd2(ends[k + 1]);
    }
}

void SegStructure::KeepWrittenEnds() { writtenEnds_ = Ends(); }

void SegStructure::RestoreWrittenEnds() {
    // Every segment: its centre and length go back to metres too.
    for (int i = 1; i <= SegmentCount(); ++i) {
        const auto k = static_cast<std::size_t>(2 * (i - 1));
        NECSeg* segment = GetSegment(i);
        segment->SetEnd1(writtenEnds_[k]);
        segment->SetEnd2(writtenEnds_[k + 1]);
    }
}

void SegStructure::SetSolutionCell(bool overGround) {
    const int count = SegmentCount();
    int cell = recordedCellSize_;
    int flag = recordedSymmetryFlag_;
    if (overGround) {
        // Over ground the mirror image in the xy plane is no longer a symmetry,
        // and a structure turned about X or Y keeps none.
        if (recordedSymmetryFlag_ == kPlaneSymmetryWithZ) {
            cell = 2 * recordedCellSize_;
        } else if (std::abs(recordedSymmetryFlag_) > 2) {
            cell = count;
        }
        if (cell > count) {
            ReportError("SegStructure",
                        "The number of segment in a symmetric cell is greater than the number of "
                        "segments in the structure");
            return;
        }
        if (cell == count) flag = kNoSymmetry;
    }
    cellSize_ = cell;
    SetSymmetryCode(flag);
}

bool SegStructure::ConnectEnd(int i, int end, double tolerance, int groundFlag, bool overGround,
                              const SegmentEndIndex& index) {
    NECSeg* segment = GetSegment(i);
    const Vector3 point = end == 1 ? segment->GetEnd1() : segment->GetEnd2();
    // The flag alone tests end 1 for any value, end 2 for a positive one.
    const bool groundTested = overGround || (end == 1 ? groundFlag != 0 : groundFlag > 0);
    if (groundTested && point.z <= -tolerance) {
        ReportError("SegStructure", "Segment %i extends below ground", i);
        return false;
    }
    int connection = 0;
    // An end resting on the ground is solved exactly as one at z = 0: a gap
    // under it, or a depth into it, within its tolerance is no part of the
    // model.
    if ((overGround || groundFlag > 0) && point.z <= tolerance) {
        if (groundFlag > 0 && end == 2 &&
            connections_->End1Type(i) == SegmentConnections::kOwnImage) {
            ReportError("SegStructure", "Segment %i lies in the ground plane", i);
            return false;
        }
        const Vector3 onGround(point.x, point.y, 0.0);
        if (end == 1) {
            segment->SetEnd1(onGround);
        } else {
            segment->SetEnd2(onGround);
        }
        connection = i;
    } else {
        connection = SearchEnd(i, point, tolerance, end, index);
    }
    const int type = end == 1 ? connections_->End1Type(i) : connections_->End2Type(i);
    // A free or grounded end found free again keeps its value.
    if (connection == 0 && type != SegmentConnections::kJoined) return true;
    if (end == 1) {
        connections_->SetEnd1(i, connection);
    } else {
        connections_->SetEnd2(i, connection);
    }
    return true;
}

int SegStructure::SearchEnd(int i, const Vector3& point, double tolerance, int end,
                            const SegmentEndIndex& index) const {
    const int count = SegmentCount();
    int connection = 0;
    // The steps from i to the segments found, in the order of the search.
    int nearest = count;
    index.ForEachNear(point, tolerance, [&](int j) {
        const int step = (j - i + count) % count;
        if (step == 0 || step >= nearest) return;
        // Touching the end with the same number reverses the direction (-j).
        const int touched = TouchedEnd(*GetSegment(j), point, tolerance);
        if (touched == 0) return;
        connection = touched == end ? -j : j;
        nearest = step;
    });
    return connection;
}

bool SegStructure::WalkJunction(int i, int end, std::vector<int>& ends) const {
    ends.clear();
    int segment = i;
    int currentEnd = end;
    ends.push_back(currentEnd == 1 ? -segment : segment);
    for (;;) {
        const int c = currentEnd == 1 ? connections_->End1(segment) : connections_->End2(segment);
        if (std::abs(c) < i) return false;
        if (std::abs(c) == i) return true;
        // -j joins the same-numbered end of j, +j the other end.
        if (c > 0) currentEnd = 3 - currentEnd;
        segment = std::abs(c);
        if (static_cast<int>(ends.size()) == kMaxJunctionEnds) {
            ReportError("SegStructure", "Method Connect - Segment connection error for segment %i",
                        segment);
            return false;
        }
        ends.push_back(currentEnd == 1 ? -segment : segment);
    }
}

void SegStructure::CheckConnections() {
    std::vector<int> ends;
    for (int i = 1; i <= SegmentCount(); ++i) {
        for (int end = 1; end <= 2; ++end) {
            const int type = end == 1 ? connections_->End1Type(i) : connections_->End2Type(i);
            if (type != SegmentConnections::kJoined || !WalkJunction(i, end, ends)) continue;
            Vector3 mean;
            for (int signedEnd : ends) {
                const NECSeg* segment = GetSegment(std::abs(signedEnd));
                mean += signedEnd < 0 ? segment->GetEnd1() : segment->GetEnd2();
            }
            mean /= static_cast<double>(ends.size());
            for (int signedEnd : ends) {
                NECSeg* segment = GetSegment(std::abs(signedEnd));
                if (signedEnd < 0) {
                    segment->SetEnd1(mean);
                } else {
                    segment->SetEnd2(mean);
                }
            }
        }
    }
}

}  // namespace orvo
