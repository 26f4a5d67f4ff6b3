#pragma once
// The fringe-wave coefficients of a perfectly conducting wedge: the part of
// its edge diffraction that the physical-optics currents of its faces leave
// out (P. Ya. Ufimtsev, "Fundamentals of the Physical Theory of
// Diffraction", 2007, ch. 2 and 4): Keller's wedge coefficient minus the
// physical-optics coefficient of each lit face whose currents end at the
// edge. The singularities of the two cancel at every shadow and reflection
// boundary, so the fringe coefficient is finite there.
//
// Both coefficients are written without the factor -e^{-j pi/4} /
// (sqrt(2 pi k) sin beta0) of the UTD wedge coefficients: D = that factor
// times the value here, so that in the plane normal to the edge
//     Keller: d = (1 / 2n) [cot((pi + b-) / 2n) + cot((pi - b-) / 2n)
//                           -/+ (cot((pi + b+) / 2n) + cot((pi - b+) / 2n))],
//     a lit face's physical optics: d_soft = -sin phi' / (cos phi + cos phi'),
//                                   d_hard =  sin phi  / (cos phi + cos phi'),
// with b-/+ = phi -/+ phi' and the angles of the face measured from it (for
// the n-face: n pi - phi and n pi - phi'). The half plane (n = 2, the free
// edge of a plate) has the closed form
//     soft = sin(phi'/2) / (2 c+ c-),  hard = cos(phi/2) / (2 c+ c-),
//     c-/+ = cos((pi - b-/+) / 4).

namespace orvo {

struct FringeCoefficients {
    double soft = 0.0;
    double hard = 0.0;
};

// The fringe coefficients of a wedge of exterior angle n pi (n at most 2)
// for incidence from phiPrime and observation towards phi, both radians
// measured from the o-face through the free space (phiPrime in [0, n pi];
// phi in [0, 2 pi), zero beyond n pi, where the wedge hides its edge).
// oFaceCurrents and nFaceCurrents say whether that face carries physical-
// optics currents that end at the edge; they are taken out only where the
// face is lit (the o-face for phiPrime below pi, the n-face for phiPrime
// above (n - 1) pi).
FringeCoefficients WedgeFringe(double n, double phiPrime, double phi, bool oFaceCurrents,
                               bool nFaceCurrents);

}  // namespace orvo
