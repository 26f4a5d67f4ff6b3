#pragma once
// A plate-edge diffraction, a plate reflection and a second edge
// diffraction: radiator, D1 on edge 1 of plate A, reflection point on plate
// B, D2 on edge 2 of plate C, observer. The two points are found by a
// fixed-point iteration between the edges' Keller cones through the mirror
// images in B; the field is diffracted to D2's image, reflected and
// diffracted again from D1's image. With corner diffraction, paths 2 to 9
// run through the edges' corners: through a corner of edge 1 and on over
// the Keller point on edge 2 of the ray from the corner's image (paths 2 and
// 3, edge 1's start and end), over the Keller point on edge 1 of the ray to
// the image of a corner of edge 2 and then through that corner (4 and 5),
// and through a corner of each (6 to 9: start-start, start-end, end-start,
// end-end). Each is found without iteration and carries its corners'
// fields, each with the wedge terms of its edge's Keller point of the same
// ray, and each passes the shadow test as a field of its own. Where a
// Keller point leaves its edge, the path over it ends and the path through
// that end's corner carries its field on, taking it over at the end (the
// corner's own field steps there by half the edge's). A path needs its
// points on their edges, its reflection on B and its points apart. Over a
// path and its reverse the corner paths of one edge are those of the
// other, alike to rounding. Debug label "DE-RP-DE". Lengths in
// wavelengths; edge numbers and sections 1-based. The wedge states live in
// the ray's own copies of the edges.

#include <array>

#include "EdgePairRay.h"

namespace orvo {

class DifEdgeRefPlateDifEdgeRayNF : public EdgePairRay {
public:
    // frequency in MHz; corner diffraction switch 0 or 1.
    explicit DifEdgeRefPlateDifEdgeRayNF(double frequency, int cornerDiffraction = 0);
    ~DifEdgeRefPlateDifEdgeRayNF() override = default;

    // The paths over edge edge1 of plateA, a reflection on plateB and edge
    // edge2 of plateC (all borrowed). 1 when a path exists: the edge path
    // where both diffraction points lie on their edges, the reflection point
    // on B, and every two consecutive points of the path at least 0.01
    // apart; with corner diffraction on, else a corner path as above, the
    // same holding for its points.
    int FindPaths(const Plate& plateA, const Plate& plateB, const Plate& plateC, int edge1,
                  int edge2, const Vector3& source, const Vector3& observer, double radius);

    // With displaced set, the diffraction points (corners included) moved
    // 1e-4 off their edges.
    Line GetSection(int i, int s, int displaced) const override;
    // A at sections 1 and 2 and C at 3 and 4 when their edges are half
    // planes; B at 2 and 3.
    int UsesPlate(const Plate& plate, int s) const override;
    // With corner diffraction on, each open path keeps its own share of the
    // passages beside it.
    bool TakePathShare(int i, const Complex& share) override;

    // The debug line: plate A, edge 1, plate C, plate B, edge 2 and the field.
    void PrintLabel(const ElecField& field) const override;

private:
    // The edge path: settles D1 and D2 towards target (D2's Keller target)
    // and keeps the path when it exists.
    bool FindEdgePath(const Vector3& source, const Vector3& observer, const Vector3& target);
    // Makes path i (2 on) the corner path above, towards target (D2's
    // Keller target), when it exists; else path i is invalid. True when it
    // exists.
    bool FindCornerPath(int i, const Vector3& source, const Vector3& observer,
                        const Vector3& target);
    // The first diffraction to D2's image, the reflection, then the second
    // diffraction from D1's image.
    bool CarryField(EMSource& source, ElecField& field) override;
    // Every open path with corner diffraction on; the edge path alone
    // otherwise.
    bool CarriesPath(int i) const override;
    bool CarryPathField(EMSource& source, int i, ElecField& field) override;
    Complex PathShare(int i) const override;
    // The steps of CarryField on corner path i, a corner's diffraction
    // (DiffractAtCorner) in place of its edge's: towards the image of the
    // path's point on edge 2, and from the image of its point on edge 1.
    bool CarryCornerPath(EMSource& source, int i, ElecField& field);

    // The paths: the edge path and the eight corner paths, each by the
    // corner it runs through on edge 1 and on edge 2 (0: the Keller point;
    // 1 start, 2 end).
    static constexpr int kPathCount = 9;
    struct CornerEnds {
        int first;
        int second;
    };
    static constexpr std::array<CornerEnds, kPathCount> kCornerEnds{
        {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}};

    int cornerDiffraction_ = 0;
    const Plate* plateA_ = nullptr;
    const Plate* plateB_ = nullptr;
    const Plate* plateC_ = nullptr;
    // Every path's share of the passages beside it.
    std::array<Complex, kPathCount> passages_{};
};

}  // namespace orvo
