#include "SegStructure.h"

#include <algorithm>
#include <cstdint>

#include "OutputFile.h"
#include "PointTree.h"
#include "ReportError.h"
#include "RotationMatrix.h"
#include "SegmentCount.h"
#include "Settings.h"

namespace orvsig {

void SegStructure::TooManySegments() {
    ReportError("SegStructure", "More than %i segments, the most that a structure holds",
                kMostSegments);
}

void SegStructure::Reset() {
    segments_.clear();
    sorted_ = 0;
}

void SegStructure::AddWire(const std::string& tag, int n, const Point& p1, const Point& p2,
                           float radius) {
    if (n < 1) {
        ReportError("WIRE", "ERROR :-  %s\n", "NUMBER OF SEGMENTS LESS THAN OR EQUAL TO ZERO");
        return;
    }
    const float stepX = (p2.x - p1.x) / n, stepY = (p2.y - p1.y) / n, stepZ = (p2.z - p1.z) / n;
    Point start(p1.x, p1.y, p1.z, 0);
    for (int i = 1; i < n; ++i) {
        const Point end(start.x + stepX, start.y + stepY, start.z + stepZ, 0);
        AddSegment(std::make_unique<Segment>(tag, start, end, radius));
        start = end;
    }
    AddSegment(std::make_unique<Segment>(tag, start, p2, radius));
}

void SegStructure::AddSegment(std::unique_ptr<Segment> segment) {
    if (Count() >= kMostSegments) {
        TooManySegments();
        return;
    }
    segments_.push_back(std::move(segment));
    sorted_ = 0;
}

std::unique_ptr<Segment> SegStructure::Release(int i) {
    if (i < 0 || i >= Count()) {
        ReportError("SegStructure", "Requesting segment outside range");
        return nullptr;
    }
    return std::move(segments_[i]);
}

void SegStructure::Move(float rx, float ry, float rz, const Point& shift, int copies,
                        int tagIncrement, int first) {
    const RotationMatrix rotation(rx, ry, rz);
    if (segments_.empty()) return;
    if (first < 1) first = 1;
    if (copies == 0) {
        for (int i = first - 1; i < Count(); ++i) {
            segments_[i]->Transform(rotation, shift, tagIncrement);
        }
        return;
    }
    int start = first - 1;
    const std::int64_t copied = std::max(0, Count() - start);
    if (copied * copies > kMostSegments - Count()) {
        TooManySegments();
        return;
    }
    // A pass from beyond the list copies nothing, and neither would the
    // passes after it.
    for (int pass = 0; pass < copies && start < Count(); ++pass) {
        const int end = Count();
        for (int i = start; i < end; ++i) {
            std::unique_ptr<Segment> copy = segments_[i]->Clone();
            copy->Transform(rotation, shift, tagIncrement);
            AddSegment(std::move(copy));
        }
        start = end;
    }
}

void SegStructure::Connect() {
    GridSettings().distanceTolerance =
        static_cast<float>(300.0 / GridSettings().frequencyMHz * 0.001);
    if (!sorted_) {
        Sort();
        sorted_ = 1;
    }
    RemoveDuplicates();
}

// Every segment after a kept one that is SameAs it goes: the first of two
// duplicates in list order stays, as when every pair is compared. Two
// segments that are SameAs have midpoints less than the tolerance apart in
// every coordinate, so each segment compares only with the segments whose
// midpoints a tree finds in a box around its own (twice the tolerance, for
// the rounding of the midpoints), and the removal grows as n log n, not as
// the square of the count.
void SegStructure::RemoveDuplicates() {
    const std::size_t count = segments_.size();
    std::vector<Position> midpoints(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Point& a = segments_[i]->End1();
        const Point& b = segments_[i]->End2();
        midpoints[i] = {(double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2, (double(a.z) + b.z) / 2};
    }
    const double halfWidth = 2.0 * GridSettings().distanceTolerance;
    const PointTree tree(midpoints);
    std::vector<bool> removed(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (removed[i]) continue;
        for (const int found : tree.Within(midpoints[i], halfWidth)) {
            const std::size_t j = static_cast<std::size_t>(found);
            if (j > i && !removed[j] && segments_[i]->SameAs(*segments_[j])) removed[j] = true;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!removed[i]) segments_[kept++] = std::move(segments_[i]);
    }
    segments_.resize(kept);
}

void SegStructure::Sift(int i, std::unique_ptr<Segment> e, int m) {
    const auto at = [this](int position) -> std::unique_ptr<Segment>& {
        return segments_[position - 1];
    };
    while (2 * i <= m) {
        int j = 2 * i;
        if (j < m && !at(j + 1)->LessThan(*at(j))) j = j + 1;
        if (!e->LessThan(*at(j))) break;
        at(i) = std::move(at(j));
        i = j;
    }
    at(i) = std::move(e);
}

// A heap sort in place: equal elements and the tolerance-based order make
// the result depend on the procedure, and this is the procedure the decks
// were always ordered by.
void SegStructure::Sort() {
    const int n = Count();
    for (int i = n; i >= 1; --i) Sift(i, std::move(segments_[i - 1]), n);
    for (int m = n; m >= 2; --m) {
        std::unique_ptr<Segment> top = std::move(segments_[0]);
        Sift(1, std::move(segments_[m - 1]), m - 1);
        segments_[m - 1] = std::move(top);
    }
}

void SegStructure::WriteDeck(OutputFile& file, const std::string& sigName) const {
    file.Print("CM File created from SIG file: %s \nCE .....\n", sigName.c_str());
    for (const std::unique_ptr<Segment>& segment : segments_) segment->WriteGWCard(file);
    const Settings& settings = GridSettings();
    if (settings.yzSymmetry || settings.xzSymmetry) {
        file.Print("GX  1  %i%i0 \n", settings.yzSymmetry ? 1 : 0, settings.xzSymmetry ? 1 : 0);
    }
    file.Print("GE \n");
    file.Print("EN \n");
}

}  // namespace orvsig
