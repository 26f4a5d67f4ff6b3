// The model's part of the NEC deck: the header comments, the geometry
// cards with their tags, the symmetry card and GE, then the load cards.
// Tags: segments that the control cards or loads must name get tags, a
// group of segments with equal loading sharing one, and images get the
// tags that the GX or GR card will give them (tag increment times the copy
// number plus the tag of the real segment).
#include <algorithm>
#include <cmath>
#include <set>

#include "Model.h"
#include "ORVOFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

constexpr const char* kContext = "Model";

using SegmentList = std::vector<Segment*>;

// S[i] of the 1-based flat list.
Segment* At(const SegmentList& segments, int i) {
    return segments[static_cast<std::size_t>(i - 1)];
}

// A segment without length writes no wire, so nothing may name it.
bool CanCarryTag(const Segment& segment) { return segment.Length() > 0.0; }

// Keeps seg the load writer of its tag when no other real segment of the
// tag writes them.
void MarkLoadWriter(Segment& seg, const SegmentList& segments, int n) {
    if (seg.GetTag() <= 0 || seg.IsLoaded() == 0) return;
    for (int i = 1; i <= n; ++i) {
        const Segment* other = At(segments, i);
        if (other != &seg && other->GetTag() == seg.GetTag() && other->WritesLoads() == 1) return;
    }
    seg.SetWriteLoads(1);
}

// After the load writer of oldTag left the group: when no segment of the
// group writes its loads now, the last one found does.
void MoveLoadWriter(int oldTag, const SegmentList& segments, int n) {
    if (oldTag <= 0) return;
    Segment* last = nullptr;
    for (int i = 1; i <= n; ++i) {
        Segment* other = At(segments, i);
        if (other->GetTag() != oldTag) continue;
        if (other->WritesLoads() == 1) return;
        last = other;
    }
    if (last != nullptr) last->SetWriteLoads(1);
}

// A tag of seg's own (next is the next free tag), taking it out of its load
// group; only for a segment whose tag is shared or 0 (below firstOwn).
void GiveOwnTag(Segment& seg, const SegmentList& segments, int n, int firstOwn, int& next) {
    if (seg.GetTag() >= firstOwn || !CanCarryTag(seg)) return;
    const int oldTag = seg.GetTag();
    const bool writer = seg.IsLoaded() == 1 && seg.WritesLoads() == 1;
    seg.SetTag(next++);
    if (writer) {
        MoveLoadWriter(oldTag, segments, n);
    } else {
        MarkLoadWriter(seg, segments, n);
    }
}

}  // namespace

bool Model::WriteNECGeometry(ORVOFile& deck) {
    const int segments = CountSegments();
    const int planes = GetNoOfSymmetryPlanes();
    int n = segments;
    if (planes > 0) n = static_cast<int>(segments / std::pow(2.0, planes));
    if (planes < 0) n = segments / -planes;
    // Tags numbered from misplaced images would name the wrong wires.
    if (!TagPrimitives(n)) return false;
    deck.WriteComment("Computer generated Orvane file");
    deck.WriteComment("The model has : %i segments", segments);
    deck.WriteComment("                %i plates", CountPlates());
    deck.WriteComment("                %i cylinders", CountCylinders());
    if (planes > 0) {
        deck.WriteComment("                %i planes of reflection symmetry", planes);
    } else if (planes < 0) {
        deck.WriteComment("                %i rotational symmetry sections", -planes);
    } else {
        deck.WriteComment("                no symmetry");
    }
    deck.WriteCommentEnd();
    WriteGeometry(deck);
    deck.WriteSymmetry(GetSymmetry(), tagIncrement_);
    deck.WriteGeometryEnd();
    ground_->WriteGeometry(deck);
    WriteNetworks(deck);
    WriteLoads(n, deck);
    return true;
}

void Model::WriteSources(ORVOFile& deck) {
    SegmentList segments;
    CollectAllSegments(segments);
    for (const Segment* segment : segments) segment->WriteSources(deck);
}

bool Model::TagPrimitives(int n) {
    SegmentList segments;
    CollectAllSegments(segments);
    const int m = static_cast<int>(segments.size());
    if (n > m) n = m;
    ClearTags();
    bool ordered = true;
    int next = 1;
    for (int i = 1; i <= n; ++i) {
        Segment& seg = *At(segments, i);
        if (seg.IsImage() != 0) {
            ReportError(kContext, "TagPrimitives - problem with ordering of segments <%i>", i);
            ordered = false;
            continue;
        }
        if (seg.GetTag() != 0 || seg.IsLoaded() == 0 || !CanCarryTag(seg)) continue;
        seg.SetTag(next);
        seg.SetWriteLoads(1);
        for (int j = i + 1; j <= n; ++j) {
            Segment& other = *At(segments, j);
            if (other.GetTag() != 0 || other.IsImage() != 0 || !CanCarryTag(other) ||
                other.HasSameLoads(seg) == 0) {
                continue;
            }
            other.SetTag(next);
            other.SetWriteLoads(0);
        }
        ++next;
    }
    if (!ordered) return false;
    const int firstOwn = next;
    // An image stands for the real segment that it copies.
    auto real = [&](int i) -> Segment& {
        return i > n && n > 0 && At(segments, i)->IsImage() != 0 ? *At(segments, (i - 1) % n + 1)
                                                                 : *At(segments, i);
    };
    for (int i = 1; i <= m; ++i) {
        if (At(segments, i)->HasSources() == 1) GiveOwnTag(real(i), segments, n, firstOwn, next);
    }
    for (int i = 1; i <= m; ++i) {
        if (At(segments, i)->IsCoupled() == 1) GiveOwnTag(real(i), segments, n, firstOwn, next);
    }
    const std::set<const Segment*> portSegments = TagPortSegments(segments, n, firstOwn, next);
    tagIncrement_ = next - 1;
    for (int i = n + 1; n > 0 && i <= m; ++i) {
        Segment& image = *At(segments, i);
        const bool named =
            image.HasSources() == 1 || image.IsCoupled() == 1 || portSegments.count(&image) != 0;
        if (image.IsImage() == 0 || !named || !CanCarryTag(image)) continue;
        const Segment& source = real(i);
        if (source.GetTag() == 0)
            ReportError(kContext, "TagPrimitive - Found real segment with zero tag");
        image.SetTag(tagIncrement_ * ((i - 1) / n) + source.GetTag());
    }
    std::vector<Plate*> plates;
    CollectAllPlates(plates);
    for (std::size_t i = 0; i < plates.size(); ++i) plates[i]->SetTag(static_cast<int>(i) + 1);
    std::vector<Cylinder*> cylinders;
    CollectAllCylinders(cylinders);
    for (std::size_t i = 0; i < cylinders.size(); ++i)
        cylinders[i]->SetTag(static_cast<int>(i) + 1);
    return true;
}

std::set<const Segment*> Model::TagPortSegments(const std::vector<Segment*>& segments, int n,
                                                int firstOwn, int& next) {
    std::vector<NetworkElement*> networks;
    CollectAllNetworks(networks);
    std::set<const Segment*> portSegments;
    for (NetworkElement* network : networks) {
        for (int port = 1; port <= 2; ++port) {
            Segment* segment = network->GetPort(port)->GetSegment();
            if (segment == nullptr) continue;
            Segment* realSegment = segment;
            if (segment->IsImage() != 0) {
                const auto images = segments.begin() + std::min<std::ptrdiff_t>(n, segments.size());
                const auto at = std::find(images, segments.end(), segment);
                // The port is left without a tag: its card is not written.
                if (n == 0 || at == segments.end()) {
                    ReportError(kContext, "TagPrimitives - Could not find image segment");
                    continue;
                }
                realSegment = segments[static_cast<std::size_t>(at - segments.begin()) % n];
            }
            portSegments.insert(segment);
            GiveOwnTag(*realSegment, segments, n, firstOwn, next);
        }
    }
    return portSegments;
}

}  // namespace geomod
