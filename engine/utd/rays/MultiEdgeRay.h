#pragma once
// The base of the plate rays that diffract at two or more edges
// (DifEdgeDifEdgeDifEdgeRayNF and the EdgePairRay family): the edge path,
// whose diffraction points the search settles by an iteration between the
// edges' Keller cones, and whose interactions carry the field on in turn,
// and for a ray with corner fields the paths through the edges' corners,
// each a field of its own. Lengths in wavelengths; sections 1-based.

#include <initializer_list>

#include "Complex.h"
#include "MultiBounceRay.h"

namespace orvo {

class Edge;

class MultiEdgeRay : public MultiBounceRay {
public:
    int UsesCylinder(const Cylinder&, int) const override { return 0; }
    // The sum of the paths' fields (CarriesPath, CarryPathField); zero sums
    // when no path carries a ray. The label is written either way.
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
    // The debug line: the plates, the edges and the field.
    virtual void PrintLabel(const ElecField& field) const = 0;

    // Consecutive points of a path nearer than this (wavelengths) give no
    // path.
    static constexpr double kMinSpacing = 0.01;

protected:
    // The iteration's passes at the most.
    static constexpr int kMaxPasses = 20;
    // The iteration settles when no point moves by this much (wavelengths).
    static constexpr double kSettled = 0.001;
    // The iterations whose paths fade at the edges' ends (CornerFade) settle
    // when no point moves by this share of the longest edge, within
    // kTightPasses passes, or give no path: a path taken from a loosely
    // settled or unsettled iteration moves with the iteration's start and
    // roundings, and its field jitters between neighbouring directions.
    static constexpr double kTightlySettled = 1e-9;
    static constexpr int kTightPasses = 50;
    // A diffraction point farther than this (wavelengths) from the origin
    // gives no path.
    static constexpr double kFarPoint = 1e6;

    // frequency in MHz; pathCount paths made (the edge path first).
    explicit MultiEdgeRay(double frequency, unsigned pathCount = 1);

    // Makes points, in path order, the one path found, whose field counts
    // share times (EndShare); 1.
    int KeepPath(std::initializer_list<Vector3> points, double share = 1.0);
    // The share of its field a path keeps for a diffraction point d on edge:
    // half at an end (within the edge box's widening, 1e-6), else whole.
    // These paths have no corner terms, so their field steps where a point
    // leaves its edge: at the end the step's middle. Two edges on one line
    // that meet there (two plates joined in one plane) both hold the point;
    // their halves make the one path once.
    static double EndShare(const Edge& edge, const Vector3& d);
    // Carries field, the incident field at the path's second point for the
    // whole path (EdgeIncidence.h) passed along section 1, on to the
    // observer; false when an interaction leaves no ray. source radiates
    // field (for the terms that take more of it than its field there).
    virtual bool CarryField(EMSource& source, ElecField& field) = 0;
    // Whether Evaluate takes path i (1..PathCount()): the edge path alone
    // by default.
    virtual bool CarriesPath(int i) const { return i == 1; }
    // Carries field, the incident field at path i's second point for the
    // whole of path i passed along section 1, on to the observer; false when
    // an interaction leaves no ray. The edge path's CarryField by default.
    virtual bool CarryPathField(EMSource& source, int /*i*/, ElecField& field) {
        return CarryField(source, field);
    }
    // The share of its field path i keeps: the edge path's (KeepPath) by
    // default.
    virtual Complex PathShare(int /*i*/) const { return Complex(share_, 0.0); }

private:
    double share_ = 1.0;
};

}  // namespace orvo
