/*
 * Grids the curves of one cross-section and builds intermediate sections between two given ones.
 * Curves of two sections are paired by curve number, and one without a partner is left out of
 * distances, interpolation and longitudinal wires. FindJunctions has to fill junctions_ in both
 * sections before Interpolate, whose last step puts the interpolated junctions into the new curves
 * as fixed points. The wire methods leave the geometry to Curve and supply the tag, the cut
 * settings and half the distance between the planes.
 */
#include "XSection.h"

#include <algorithm>
#include <cmath>

#include "ReportError.h"
#include "SegmentCount.h"
#include "Settings.h"

namespace orvsig {

XSection::XSection(int tag, const GridCut& cut) : gridCurves_(10), tag_(tag), cut_(cut) {}

void XSection::AddCurve(std::unique_ptr<Curve> curve) { curves_.push_back(std::move(curve)); }

void XSection::SetGridCurves(const std::vector<int>& curveNumbers) {
    // The numbers go in from index 1; index 0 is not written.
    for (std::size_t i = 0; i < curveNumbers.size(); ++i) gridCurves_[i + 1] = curveNumbers[i];
    gridCurveCount_ = static_cast<int>(curveNumbers.size());
    hasGridCurves_ = 1;
}

Curve* XSection::FindCurve(int curveNumber, int* position) const {
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        if (curves_[i]->CurveNumber() == curveNumber) {
            if (position) *position = static_cast<int>(i);
            return curves_[i].get();
        }
    }
    return nullptr;
}

Curve* XSection::GetCurveNo(int i) const {
    if (i < 0 || i >= CurveCount()) {
        ReportError("XSection", "GetCurveNo - index out of range");
        return nullptr;
    }
    return curves_[i].get();
}

// Needs a first curve with at least one point.
float XSection::BaseZ() const { return GetCurveNo(0)->GetCoord(0).z; }

void XSection::FindJunctions() {
    for (const std::unique_ptr<Curve>& curve : curves_) {
        if (curve->Count() < 1) continue;
        Point& first = curve->GetCoord(0);
        first.fixed = 1;
        // The 0 stands where a second curve number would be, and CopyJunctions passes over a curve
        // number of 0. The first end is recorded with -1, the last with 1.
        Curve::AddEndJunction(curve->CurveNumber(), 0, -1, 99, first, junctions_);
        Point& last = curve->GetCoord(curve->Count() - 1);
        last.fixed = 1;
        Curve::AddEndJunction(curve->CurveNumber(), 0, 1, 99, last, junctions_);
    }
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        // Starting at i + 1 visits each pair of curves once.
        for (std::size_t j = i + 1; j < curves_.size(); ++j) {
            curves_[i]->FindJunctions(*curves_[j], junctions_);
        }
    }
}

void XSection::PointDistanceRange(const XSection& other, double& largest, double& smallest) const {
    largest = 0.0;
    smallest = 9e9;
    for (const std::unique_ptr<Curve>& c : curves_) {
        const Curve* o = other.FindCurve(c->CurveNumber());
        if (!o) continue;
        // Both curves are divided by the larger count, so that point k of one answers to point k
        // of the other: counts of 4 and 6 make n 6 for both.
        int n = std::max(SegmentCountOf(c->Length(), cut_.segmentLength, "XSection"),
                         SegmentCountOf(o->Length(), cut_.segmentLength, "XSection"));
        if (n < 2) n = 2;
        const std::unique_ptr<Curve> a = c->Divide(n);
        const std::unique_ptr<Curve> b = o->Divide(n);
        for (int k = 0; k < n; ++k) {
            const double d = a->GetCoord(k).Distance(b->GetCoord(k));
            largest = std::max(largest, d);
            smallest = std::min(smallest, d);
        }
    }
}

std::unique_ptr<XSection> XSection::Interpolate(const XSection& other, float z) const {
    auto created = std::make_unique<XSection>(tag_, cut_);
    for (const std::unique_ptr<Curve>& c : curves_) {
        const Curve* o = other.FindCurve(c->CurveNumber());
        if (!o) continue;
        created->AddCurve(c->InterpolateTo(*o, z, std::max(c->Count(), o->Count())));
    }
    // Has to follow the loop, because it inserts points into the curves just created.
    CopyJunctions(*created, other);
    return created;
}

const JunctionPoint* XSection::FindMatchingJunction(const JunctionPoint& junction) const {
    std::vector<const JunctionPoint*> matches;
    for (const std::unique_ptr<JunctionPoint>& candidate : junctions_) {
        if (candidate->SamePair(junction)) matches.push_back(candidate.get());
    }
    if (matches.empty()) return nullptr;
    // A sole match is taken without comparing end details; these only tell two junctions of the
    // same pair of curves apart.
    if (matches.size() == 1) return matches[0];
    if (matches.size() > 2) {
        ReportError("XSection", "A curve is connected more than twice to the same curve");
        return nullptr;
    }
    for (const JunctionPoint* match : matches) {
        if (match->SameDetails(junction)) return match;
    }
    ReportError("XSection",
                "A curve is connected at two points to another curve with end details changing "
                "between cross sections");
    return nullptr;
}

void XSection::CopyJunctions(XSection& created, const XSection& other) const {
    if (created.CurveCount() == 0) return;
    for (const std::unique_ptr<JunctionPoint>& j : junctions_) {
        const JunctionPoint* k = other.FindMatchingJunction(*j);
        if (k) {
            // Looks back from k: when this section has two junctions of a pair and the other has
            // one, both find the same k, and only the one that k leads back to keeps it.
            const JunctionPoint* back = FindMatchingJunction(*k);
            if (back && !back->Equals(*j)) k = nullptr;
        }
        if (!k) continue;
        const PointPtr p = InterpolateJunction(created, *j, *k);
        if (j->curveA != 0) {
            if (Curve* curve = created.FindCurve(j->curveA)) curve->InsertPoint(p, 0);
        }
        if (j->curveB != 0) {
            if (Curve* curve = created.FindCurve(j->curveB)) {
                // A copy of its own, so that the two curves do not share one Point object.
                curve->InsertPoint(std::make_shared<Point>(*p), 0);
            }
        }
    }
}

PointPtr XSection::InterpolateJunction(const XSection& created, const JunctionPoint& j,
                                       const JunctionPoint& k) {
    const float zn = created.BaseZ();
    const double d = j.Distance(k);
    // The share of the height covered is applied to the distance: heights 0 and 2, zn 0.5 and d 3
    // give 3 * 0.5 / 2 = 0.75 from j. The heights of j and k must differ.
    PointPtr p(j.interpolate(k, d * std::fabs(double(j.z) - zn) / std::fabs(double(j.z) - k.z)));
    p->fixed = 1;
    return p;
}

std::string XSection::MakeTag(int curveNumber) const {
    if (tag_ < 0 || curveNumber < 0) {
        LogWarning("The tags that have been assigned to curve or cross-section are negative");
    }
    // Numbers too long for their digits become 0, which holds a tag to the three columns of the GW
    // card: section 7, curve 3 gives 073, and section 5, curve 12 gives 050.
    const int t = std::abs(tag_) <= 99 ? tag_ : 0;
    const int k = std::abs(curveNumber) <= 9 ? curveNumber : 0;
    return (t < 10 ? "0" : "") + std::to_string(t) + std::to_string(k);
}

void XSection::SegmentTransverse(SegStructure& list) {
    for (const std::unique_ptr<Curve>& curve : curves_) {
        curve->WriteTransverseSegments(cut_, MakeTag(curve->CurveNumber()), list);
    }
}

void XSection::SegmentLongitudinal(XSection& next, SegStructure& list) {
    // BaseZ below reads the first curve of both sections.
    if (!GetCurveNo(0) || !next.GetCurveNo(0)) return;
    const double halfGap = std::fabs(double(BaseZ()) - next.BaseZ()) * 0.5;
    for (const std::unique_ptr<Curve>& c : curves_) {
        Curve* o = next.FindCurve(c->CurveNumber());
        if (o) c->WriteLongitudinalSegments(*o, cut_, MakeTag(c->CurveNumber()), halfGap, list);
    }
}

}  // namespace orvsig
