#pragma once
// Two plate-edge diffractions followed by a plate reflection: radiator, D1
// on edge 1 of plate A, D2 on edge 2 of plate B, reflection point on plate
// C, observer. The two points are found by a fixed-point iteration between
// the edges' Keller cones towards the observer's image in C; the field is
// diffracted twice, the second time to that image, and then reflected.
// Debug label "DE-DE-RP". Lengths in wavelengths; edge numbers and sections
// 1-based. The wedge states live in the ray's own copies of the edges.

#include "Complex.h"
#include "EdgePairRay.h"

namespace orvo {

class DifEdgeDifEdgeRefPlateRayNF : public EdgePairRay {
public:
    // frequency in MHz.
    explicit DifEdgeDifEdgeRefPlateRayNF(double frequency);
    ~DifEdgeDifEdgeRefPlateRayNF() override = default;

    // The path over edge edge1 of plateA, edge edge2 of plateB and a
    // reflection on plateC (all borrowed). 1 when the iteration settles
    // tightly with both diffraction points short of kFadeWidth beyond their
    // edges' ends, the reflection point lies on C (or just beyond the side
    // C shares with B: ReflectionPoint), and the path's consecutive points
    // (the diffraction points' to the observer's image) lie more than 0.01
    // apart; the path's field fades as the double diffraction's
    // (EdgePairRay::Fades).
    int FindPaths(const Plate& plateA, const Plate& plateB, const Plate& plateC, int edge1,
                  int edge2, const Vector3& source, const Vector3& observer, double radius);

    // With displaced set, both diffraction points moved 0.001 off their
    // edges.
    Line GetSection(int i, int s, int displaced) const override;
    // A at sections 1 and 2 and B at 2 and 3 when their edges are half
    // planes; C at 3 and 4.
    int UsesPlate(const Plate& plate, int s) const override;

    // The debug line: plate A, edge 1, plate B, edge 2, plate C and the field.
    void PrintLabel(const ElecField& field) const override;

private:
    // The two diffractions, the second to the observer's image, then the
    // reflection.
    bool CarryField(EMSource& source, ElecField& field) override;
    // The reflection on plateC of the line from D2 (on plateB's edge) to
    // the observer's image: on the plate, or beside the fold it shares with
    // plateB by the share that passes the fold (FoldReflectionPassage.h,
    // kept in foldShare_); false when there is none.
    bool ReflectionPoint(const Plate& plateB, const Plate& plateC, const Vector3& d2,
                         const Vector3& image, Vector3& reflection);

    const Plate* plateA_ = nullptr;
    const Plate* plateB_ = nullptr;
    const Plate* plateC_ = nullptr;
    // What passes the fold beside the reflection point (1: all).
    Complex foldShare_{1.0, 0.0};
};

}  // namespace orvo
