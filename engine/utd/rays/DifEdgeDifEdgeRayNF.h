#pragma once
// Two successive plate-edge diffractions: radiator, diffraction point D1 on
// edge 1, D2 on edge 2, observer. The two points are found by a fixed-point
// iteration between the two edges' Keller cones, settled tightly (or no
// path); the field diffracted by edge 1 is the incident field of edge 2. No
// corner terms, and a slope term only at edge 1 near the boundary where
// edge 2 cuts off edge 1's own diffraction: the path's field fades out
// smoothly where a point
// passes an edge's end or the points close in on a corner of both
// (CornerFade, SpacingFade). The double-diffraction search keeps one per
// thread and offers it every ordered pair of diffracting edges. Debug label "DE-DE". Lengths in
// wavelengths; edge numbers and sections 1-based. The wedge states live in
// the ray's own copies of the edges.

#include <optional>

#include "Complex.h"
#include "EdgePairRay.h"

namespace orvo {

class DifEdgeDifEdgeRayNF : public EdgePairRay {
public:
    // frequency in MHz; with slopeDiffraction set, edge 1 adds its slope
    // term near edge 2's shadow boundary of its wave (CarryField). The
    // corner switch is accepted for the search's uniform call and not used.
    DifEdgeDifEdgeRayNF(double frequency, int slopeDiffraction, int cornerDiffraction);
    ~DifEdgeDifEdgeRayNF() override = default;

    // The path over edge edge1 of plate1, then edge edge2 of plate2 (both
    // borrowed). 1 when the iteration settles with both diffraction points
    // short of kFadeWidth beyond their edges' ends and the path's
    // consecutive points more than 0.01 apart.
    int FindPaths(const Plate& plate1, const Plate& plate2, int edge1, int edge2,
                  const Vector3& source, const Vector3& observer, double radius);
    // FindPaths in two halves, for searches of several pairs at once: Begin
    // takes the edges and readies the iteration (false when the pair
    // carries no path; the ray then has none), and Settle runs the
    // iterations of rays[0 .. count - 1] (each begun) side by side,
    // kSettledTogether at a time, then keeps each ray's path as FindPaths
    // does. Each pass of an iteration waits on the pass before; several
    // independent iterations interleaved keep the processor busy where one
    // alone waits. Every ray finds the path FindPaths finds, bit for bit.
    static constexpr int kSettledTogether = 4;
    bool Begin(const Plate& plate1, const Plate& plate2, int edge1, int edge2,
               const Vector3& source, const Vector3& observer);
    static void Settle(DifEdgeDifEdgeRayNF* const* rays, int count);

    // With displaced set, both diffraction points moved 0.02 off their edges.
    Line GetSection(int i, int s, int displaced) const override;
    // A section touches a plate only at a half-plane edge of it.
    int UsesPlate(const Plate& plate, int s) const override;
    // Whether a path into the far zone leaving edge 2 across its own plate,
    // near its plane, passes that plate's far rim by GrazingPassage, both
    // faces' waves together where edge 2 is a half plane (off by default:
    // the plain shadow test).
    void PassFarRims(bool pass) { passFarRims_ = pass; }

    // The debug line: plate 1, edge 1, plate 2, edge 2 and the field.
    void PrintLabel(const ElecField& field) const override;

private:
    // One pass of the iteration between the two edges' Keller cones from
    // the estimate of D2 (D1, D1 moved off edge 1 as edge 2's cone sees it,
    // and D2); false when the iteration has ended.
    bool Pass();
    // Keeps the path when the iteration settled and its share of the field
    // (Fades) is not 0.
    void End();
    // The two diffractions; the wedge states for exactly the points
    // diffracted between (the iteration left them for its last, nearly
    // equal, points).
    bool CarryField(EMSource& source, ElecField& field) override;
    // With passFarRims_ set, for the path from d1 over d2 to p2: for edges
    // of one plate, 1 less the knife edge's weight where edge 1's own field
    // towards p2 leaves across the plate and passes its far rim by the knife
    // edge, which then carries the edges' field there (1 elsewhere); and the
    // share of the field leaving edge 2 across its plate that passes that
    // plate's far rim (GrazingPassage).
    double FarRimShare(const Vector3& d1, const Vector3& p2) const;
    Complex SecondRimShare(const Vector3& d2, const Vector3& p2) const;

    int slopeDiffraction_ = 0;
    const Plate* plate1_ = nullptr;
    const Plate* plate2_ = nullptr;
    bool passFarRims_ = false;

    // The iteration of the pair begun: the source and observer, their feet
    // on edge 1 and edge 2, edge 1's step off the edge (set once
    // wedgeSet_), and the points of the last pass.
    Vector3 source_;
    Vector3 observer_;
    Edge::LineFoot sourceFoot_;
    Edge::LineFoot observerFoot_;
    bool wedgeSet_ = false;
    Vector3 step_;
    std::optional<PairIteration> iteration_;
    Vector3 d1_;
    Vector3 d2_;
    Vector3 off_;
};

}  // namespace orvo
