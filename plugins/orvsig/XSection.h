#pragma once
// One cross-section: the curves of one plane z = constant with the gridding
// settings of its XS card, the curve numbers of its GD card and the junction
// points of its curves. Curve positions are 0-based. It owns its curves and
// junction points.

#include <memory>
#include <string>
#include <vector>

#include "ArrayInt.h"
#include "Curve.h"

namespace orvsig {

class SegStructure;

class XSection {
public:
    XSection(int tag, const GridCut& cut);

    int Tag() const { return tag_; }
    int CurveCount() const { return static_cast<int>(curves_.size()); }
    const GridCut& Cut() const { return cut_; }

    void AddCurve(std::unique_ptr<Curve> curve);
    // The curve numbers of the GD card.
    void SetGridCurves(const std::vector<int>& curveNumbers);
    // The first curve with that number (and its position), or none.
    Curve* FindCurve(int curveNumber, int* position = nullptr) const;
    // The curve at position i; outside the list an error.
    Curve* GetCurveNo(int i) const;
    // Fixes the curve ends and records the junctions of the curves.
    void FindJunctions();
    // The largest and smallest distance between corresponding points of
    // matching curves (0 and 9e9 without a matching pair).
    void PointDistanceRange(const XSection& other, double& largest, double& smallest) const;
    // A new cross-section at height z between this one and other.
    std::unique_ptr<XSection> Interpolate(const XSection& other, float z) const;
    // The GW tag text of a curve: two digits of the cross-section's tag and
    // one of the curve number.
    std::string MakeTag(int curveNumber) const;

    void SegmentTransverse(SegStructure& list);
    void SegmentLongitudinal(XSection& next, SegStructure& list);
    // The face grid of the GD card (XSectionGridFace.cpp).
    void SegmentGridFace(SegStructure& list);

private:
    // Height of the first point of the first curve.
    float BaseZ() const;
    const JunctionPoint* FindMatchingJunction(const JunctionPoint& junction) const;
    void CopyJunctions(XSection& created, const XSection& other) const;
    static PointPtr InterpolateJunction(const XSection& created, const JunctionPoint& j,
                                        const JunctionPoint& k);

    ArrayInt gridCurves_;
    int gridCurveCount_ = 0;
    JunctionList junctions_;
    std::vector<std::unique_ptr<Curve>> curves_;
    int tag_;
    int hasGridCurves_ = 0;
    GridCut cut_;
};

}  // namespace orvsig
