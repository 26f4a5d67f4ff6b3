// The file assembly's copying geometry cards: the mirror images of GX, the
// turned sections of GR (both marked as images and remembered as the
// symmetry that the load cards repeat in) and the moved or copied wires of
// GM. Copies keep the card tag of their original raised by the card's tag
// increment, so that control cards can name them.
#include <algorithm>
#include <climits>

#include "ORVOFileAssembly.h"
#include "ReportError.h"

namespace geomod {

namespace {

constexpr const char* kContext = "ORVOFileAssembly";

// tag raised by offset, held to the int range; tag 0 stays 0.
int RaisedTag(int tag, std::int64_t offset) {
    if (tag == 0) return 0;
    return static_cast<int>(std::clamp<std::int64_t>(tag + offset, INT_MIN, INT_MAX));
}

// Appends to list a copy of each of its elements first to first + count - 1
// (0-based), changed by change; add hands each copy, with the index of the
// element it copies, to the assembly.
template <typename Element, typename Change, typename Add>
void AppendCopies(std::vector<Element*>& list, std::size_t first, std::size_t count, Change change,
                  Add add) {
    for (std::size_t j = first; j < first + count; ++j) {
        Element* copy = new Element(*list[j]);
        change(*copy);
        list.push_back(copy);
        add(copy, j);
    }
}

// The planes of a GX plane code: x for any hundreds (or more), y for a tens
// digit, z for a units digit.
struct Planes {
    bool x;
    bool y;
    bool z;
    int Count() const { return (x ? 1 : 0) + (y ? 1 : 0) + (z ? 1 : 0); }
};

Planes PlanesOf(int code) { return {code / 100 != 0, code / 10 % 10 != 0, code % 10 != 0}; }

}  // namespace

void ORVOFileAssembly::OwnElements(std::vector<Segment*>& segments, std::vector<Plate*>& plates,
                                   std::vector<Cylinder*>& cylinders) {
    for (int i = 1; i <= GetSegmentCount(); ++i) segments.push_back(SegmentAt(i));
    for (int i = 1; i <= GetPlateCount(); ++i) plates.push_back(GetPlate(i));
    for (int i = 1; i <= GetCylinderCount(); ++i) cylinders.push_back(GetCylinder(i));
}

void ORVOFileAssembly::AddCopiedSegment(Segment* copy, int original, std::int64_t tagStep) {
    AddSegment(copy);
    SetSegmentTag(GetSegmentCount(), RaisedTag(SegmentTag(original), tagStep));
}

void ORVOFileAssembly::AddCopiedPlate(Plate* copy, std::size_t original) {
    AddPlate(copy);
    const int number = plateNumbers_[original];
    plateNumbers_.push_back(number);
}

void ORVOFileAssembly::AddCopiedCylinder(Cylinder* copy, std::size_t original) {
    AddCylinder(copy);
    const int number = cylinderNumbers_[original];
    cylinderNumbers_.push_back(number);
}

void ORVOFileAssembly::ReflectCopies(const Vector3& normal, std::vector<Segment*>& segments,
                                     std::vector<Plate*>& plates, std::vector<Cylinder*>& cylinders,
                                     std::int64_t tagStep) {
    const auto mirror = [&normal](Primitive& element) { element.ReflectAlongAxis(normal); };
    // The working lists run parallel to the assembly's lists.
    AppendCopies(segments, 0, segments.size(), mirror, [&](Segment* copy, std::size_t j) {
        AddCopiedSegment(copy, static_cast<int>(j) + 1, tagStep);
    });
    AppendCopies(plates, 0, plates.size(), mirror,
                 [this](Plate* copy, std::size_t j) { AddCopiedPlate(copy, j); });
    AppendCopies(cylinders, 0, cylinders.size(), mirror,
                 [this](Cylinder* copy, std::size_t j) { AddCopiedCylinder(copy, j); });
}

void ORVOFileAssembly::MarkImages(int segmentsBefore, int platesBefore, int cylindersBefore) {
    for (int i = segmentsBefore + 1; i <= GetSegmentCount(); ++i) SegmentAt(i)->SetImage(1);
    for (int i = platesBefore + 1; i <= GetPlateCount(); ++i) GetPlate(i)->SetImage(1);
    for (int i = cylindersBefore + 1; i <= GetCylinderCount(); ++i) GetCylinder(i)->SetImage(1);
}

bool ORVOFileAssembly::CheckCopies(const char* label, std::int64_t sets) {
    return CheckCount(label, "segments", GetSegmentCount() * sets, kMaxSegments) &&
           CheckCount(label, "plates and cylinders", (GetPlateCount() + GetCylinderCount()) * sets,
                      kMaxCopiedSolids);
}

void ORVOFileAssembly::ReadGX() {
    if (!ReadFields("GX", 2, 7) || useSymmetry_ == 0) return;
    const Planes planes = PlanesOf(cardFile_->GetInt(2));
    if (!CheckCopies("GX", std::int64_t{1} << planes.Count())) return;
    const int segmentsBefore = GetSegmentCount();
    const int platesBefore = GetPlateCount();
    const int cylindersBefore = GetCylinderCount();
    std::vector<Segment*> segments;
    std::vector<Plate*> plates;
    std::vector<Cylinder*> cylinders;
    OwnElements(segments, plates, cylinders);
    ResetSymmetry();
    imageCount_ = (1 << planes.Count()) - 1;
    tagIncrement_ = cardFile_->GetInt(1);
    // Each plane mirrors what stands before it, earlier images included, so
    // the tag step doubles from plane to plane.
    std::int64_t tagStep = tagIncrement_;
    int symmetry = 0;
    const struct {
        bool used;
        Vector3 normal;
        int code;
    } mirrors[] = {{planes.x, Vector3(1, 0, 0), 4},
                   {planes.y, Vector3(0, 1, 0), 2},
                   {planes.z, Vector3(0, 0, 1), 1}};
    for (const auto& mirror : mirrors) {
        if (!mirror.used) continue;
        ReflectCopies(mirror.normal, segments, plates, cylinders, tagStep);
        tagStep *= 2;
        symmetry += mirror.code;
    }
    SetSymmetry(symmetry);
    MarkImages(segmentsBefore, platesBefore, cylindersBefore);
}

void ORVOFileAssembly::ReadGR() {
    if (!ReadFields("GR", 2, 7) || useSymmetry_ == 0) return;
    const int sections = cardFile_->GetInt(2);
    // One section is no symmetry, and the angle 360 / sections needs some.
    if (sections < 2) {
        ReportError(kContext,
                    "GR card of Orvane file <%s> asks for %i sections - at least 2 are needed",
                    fileName_.Text(), sections);
        return;
    }
    if (!CheckCount("GR", "sections", sections, kMaxCopies) || !CheckCopies("GR", sections)) return;
    const int segmentsBefore = GetSegmentCount();
    const int platesBefore = GetPlateCount();
    const int cylindersBefore = GetCylinderCount();
    std::vector<Segment*> segments;
    std::vector<Plate*> plates;
    std::vector<Cylinder*> cylinders;
    OwnElements(segments, plates, cylinders);
    ResetSymmetry();
    imageCount_ = sections - 1;
    tagIncrement_ = cardFile_->GetInt(1);
    // Whole degrees: 7 sections turn by 51 degrees.
    const RotationMatrix rotation(0.0, 0.0, static_cast<double>(360 / sections));
    const auto turn = [&rotation](Primitive& element) { element.Rotate(rotation); };
    const std::size_t n = segments.size();
    const std::size_t plateCount = plates.size();
    const std::size_t cylinderCount = cylinders.size();
    // Copy set k is copy set k - 1 turned once more.
    for (int k = 1; k < sections; ++k) {
        const std::size_t from = static_cast<std::size_t>(k - 1);
        const std::int64_t tagStep = static_cast<std::int64_t>(k) * tagIncrement_;
        AppendCopies(segments, from * n, n, turn, [&](Segment* copy, std::size_t j) {
            AddCopiedSegment(copy, static_cast<int>(j % n) + 1, tagStep);
        });
        AppendCopies(plates, from * plateCount, plateCount, turn,
                     [&](Plate* copy, std::size_t j) { AddCopiedPlate(copy, j % plateCount); });
        AppendCopies(
            cylinders, from * cylinderCount, cylinderCount, turn,
            [&](Cylinder* copy, std::size_t j) { AddCopiedCylinder(copy, j % cylinderCount); });
    }
    SetSymmetry(-(sections - 1));
    MarkImages(segmentsBefore, platesBefore, cylindersBefore);
}

void ORVOFileAssembly::ReadGM() {
    if (!ReadFields("GM", 2, 7)) return;
    const int tagIncrement = cardFile_->GetInt(1);
    const int copies = cardFile_->GetInt(2);
    const RotationMatrix rotation(cardFile_->GetFloat(1), cardFile_->GetFloat(2),
                                  cardFile_->GetFloat(3));
    const Vector3 offset(cardFile_->GetFloat(4), cardFile_->GetFloat(5), cardFile_->GetFloat(6));
    const int startTag = Truncated(cardFile_->GetFloat(7));
    int start = startTag == 0 && GetSegmentCount() > 0 ? 1 : 0;
    for (int i = 1; start == 0 && i <= GetSegmentCount(); ++i) {
        if (SegmentTag(i) == startTag) start = i;
    }
    if (start == 0) {
        ReportWarning(kContext, "Move : Unable to find segment with start tag of <%i>", startTag);
        return;
    }
    const std::int64_t moved = GetSegmentCount() - start + 1;
    if (copies > 0 && (!CheckCount("GM", "copies", copies, kMaxCopies) ||
                       !CheckNewSegments("GM", moved * copies)))
        return;
    std::vector<Segment*> working;
    for (int i = start; i <= GetSegmentCount(); ++i) working.push_back(SegmentAt(i));
    const auto move = [&](Segment& segment) {
        segment.Rotate(rotation);
        segment.Translate(offset);
    };
    if (copies == 0) {
        for (Segment* segment : working) {
            move(*segment);
            segment->Display();
        }
        return;
    }
    const std::size_t n = working.size();
    for (int k = 1; k <= copies; ++k) {
        const std::int64_t tagStep = static_cast<std::int64_t>(k) * tagIncrement;
        // Each copy's tag comes from the segment of the first set it
        // descends from.
        AppendCopies(working, static_cast<std::size_t>(k - 1) * n, n, move,
                     [&](Segment* copy, std::size_t j) {
                         AddCopiedSegment(copy, static_cast<int>(j % n) + start, tagStep);
                     });
    }
    ResetSymmetry();
}

}  // namespace geomod
