#pragma once
// Three successive plate-edge diffractions: radiator, D1 on edge 1 of plate
// A, D2 on edge 2 of plate B, D3 on edge 3 of plate C, observer. The three
// points are found by a fixed-point iteration between the edges' Keller
// cones, settled tightly (or no path); the field diffracted by each edge is
// the incident field of the next. No corner terms: the path's field fades
// out smoothly where a point passes an edge's end or two consecutive
// points close in (CornerFade, SpacingFade). Debug label "DE-DE-DE". Lengths
// in wavelengths; edge numbers and sections 1-based. The wedge states live
// in the ray's own copies of the edges.

#include <array>

#include "Edge.h"
#include "MultiEdgeRay.h"

namespace orvo {

class DifEdgeDifEdgeDifEdgeRayNF : public MultiEdgeRay {
public:
    // frequency in MHz.
    explicit DifEdgeDifEdgeDifEdgeRayNF(double frequency);
    ~DifEdgeDifEdgeDifEdgeRayNF() override = default;

    // The path over edge edge1 of plateA, edge2 of plateB and edge3 of
    // plateC (all borrowed). 1 when the iteration settles with every
    // diffraction point short of kFadeWidth beyond its edge's ends and every
    // two consecutive points of the path more than 0.01 apart.
    // The same edge twice in a row gives no path: its two points coincide.
    int FindPaths(const Plate& plateA, const Plate& plateB, const Plate& plateC, int edge1,
                  int edge2, int edge3, const Vector3& source, const Vector3& observer,
                  double radius);

    // With displaced set, the diffraction points moved 1e-4 off their edges.
    Line GetSection(int i, int s, int displaced) const override;
    // A plate at the sections next to a diffraction point on its edge, when
    // that edge is a half plane.
    int UsesPlate(const Plate& plate, int s) const override;

    // The debug line: the three plates and edges and the field.
    void PrintLabel(const ElecField& field) const override;

private:
    // Settles the three points of the ray from source to target (D3's
    // cone aims at it) to kTightlySettled of the longest edge by at most
    // kTightPasses passes of the iteration; false when they do not settle.
    bool SettlePoints(const Vector3& source, const Vector3& target, std::array<Vector3, 3>& points);
    // The three diffractions, each later one seeing its ray come from the
    // point before, moved off that edge.
    bool CarryField(EMSource& source, ElecField& field) override;
    // The distance factor of diffraction k (1 to 3) of the incident field
    // there (only read) on the ray from from: the later edges' spreading
    // (ShadowBoundaryWaves).
    double DistanceFactor(int k, ElecField& incident, const Vector3& from) const;

    std::array<const Plate*, 3> plates_{};
    std::array<int, 3> edgeNumbers_{};
    std::array<Edge, 3> edges_{{Edge(Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0)),
                                Edge(Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0)),
                                Edge(Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0))}};
};

}  // namespace orvo
