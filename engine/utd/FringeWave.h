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
//
// The fringe wave is radiated by equivalent edge currents along the edge
// (after C. E. Ryan and L. Peters, IEEE Trans. Antennas Propag. 17, 1969,
// and E. F. Knott and T. B. A. Senior, Proc. IEEE 62, 1974):
//     I = -2j f_soft (E_i . e) / (k eta sin^2 beta'),
//     M = -2j f_hard eta (H_i . e) / (k sin^2 beta') on the Keller cone,
// e the edge's direction, beta' the angle between e and the incident
// direction. Off the cone the coefficients are taken at the observation
// direction's angle about the edge, and the magnetic current goes as
// 1 / (sin beta' sin beta) (A. Michaeli, IEEE Trans. Antennas Propag. 32,
// 1984), beta the angle of the direction of observation with the edge.
// Along the edge's own line that angle is undefined: the field there would
// depend on the side it is approached from.
//
// The currents behind the hard coefficient are known (Michaeli 1986): on a
// face with face vector f the field of a hard incidence (E_i . e = 0) is
// that of H_z alone, whose transverse part is -j cos beta' / (k sin^2 beta')
// times its gradient, so the fringe current is the sheet
//     J = f H + e (j cos beta' / (k sin^2 beta')) dH/drho,
// H the fringe part of the jump of H . e across the face (0 at a sharp edge,
// less the physical optics there). Integrated along the grazing ray t = e
// cos beta' + f sin beta' (the integration by parts takes dH/drho to H and
// the sheet's ends), its field per unit length of edge is
//     G [t - e cos beta' (1 - s . t) / sin^2 beta']
//       - e (j cos beta' / (k sin^2 beta')) [H where the sheet starts less H
//                                            where it ends, with its phase],
// G the integral of H along the ray with the observer's phase, radiated as
// r E = -j k eta / (4 pi) times its part across s. On the Keller cone its
// part along e x s is the magnetic current's, f_hard sin(phi) sin beta'
// with G as f_hard / sin(phi); the rest, across the cone, cancels the
// physical optics' own cross-polarised edge field (2j / k) H_i . e cot
// beta', which Keller's coefficient does not have. Off the cone it is what
// a face's currents radiate into its own plane, and along the edge's line
// it is G sin beta' f from whichever side: the sheet has no singular
// direction but its own ray, where it ends (FringeSheetField).
//
// Those coefficients are the far field of fringe currents that run on along
// an infinite face. Where the wave grazes a face and the observer looks
// along it (incidence phi' -> pi from the face, observation phi -> 0 or
// 2 pi), the currents keep step with the observer's phase over the whole
// face and the coefficients grow without bound, as 2 / ((pi - phi') + phi)
// on a half plane (the grazing singularity: Ufimtsev 2007; A. Michaeli,
// IEEE Trans. Antennas Propag. 34, 1986). A real face ends, and its
// currents radiate only up to its far side (the truncated strips of P. M.
// Johansen, IEEE Trans. Antennas Propag. 44, 1996). For the half plane the
// currents are known in closed form (the Sommerfeld solution less physical
// optics), and so is their far field up to a depth rho across the edge:
// with p = cos(phi'/2), q = sin(phi/2), s = sqrt(2 k rho) and
// K(x) = e^{j x^2} int_x^inf e^{-j t^2} dt (K(0) = sqrt(pi) e^{-j pi/4} / 2),
//     soft = 2c sin(phi'/2) [K(0) - e^{-j s^2 q^2} D_s] / (p + q),
//     hard = 2c cos(phi/2)  [K(0) - e^{-j s^2 q^2} D_h] / (p + q),
//     D_s = (p K(sp) - q K(sq)) / (p - q), D_h = (p K(sq) - q K(sp)) / (p - q),
// c = e^{j pi/4} / sqrt(pi) (2c K(0) = 1). As rho grows they tend to the
// closed forms above; at grazing they stay of the order of s. Off the Keller
// cone the observer's phase along the face fixes q: q^2 = (1 - s . t) /
// (2 sin^2 beta'), s the direction of observation and t the grazing
// diffracted ray e cos beta' + (face vector) sin beta' (Michaeli's ray
// coordinate, 1986), and the hard coefficient's cos(phi/2) is sin(phi) /
// (2q); these are finite wherever the observer is off that ray.
// Near the grazing of one of its faces a wedge's fringe coefficients have
// half the half plane's singular part (its currents run on one side of the
// face, the half plane's on both): half of the half plane's tail, what the
// face would radiate beyond its far side, is taken from them.

#include "Complex.h"
#include "Phasor.h"
#include "Vector3.h"

namespace orvo {

struct FringeCoefficients {
    double soft = 0.0;
    double hard = 0.0;
};

// Fringe coefficients of faces that end: complex, since the currents' far
// ends radiate with their own phase.
struct TruncatedFringe {
    Complex soft;
    Complex hard;
};

// K(x) = e^{j x^2} int_x^inf e^{-j t^2} dt for x >= 0: the complementary
// Fresnel integral with its phase taken out (bounded, about 1 / (2 j x) for
// large x); within 1e-13 of its value.
Complex FresnelTail(double x);

// The fringe coefficients of the free edge of a conducting half plane whose
// face ends reach = k rho radians across the edge (rho the face's depth at
// right angles to the edge, k the wave number across it), for incidence
// from phiPrime and observation towards phi in [0, 2 pi], both from the
// face, and q (at least 0) as above; phiPrime in [0, pi] is the lit side,
// above it the face is lit from its other side. The hard tail is taken out
// whole: where it is a ray's (s p and s q well above 1) it is the far side's
// physical-optics diffraction of the edge's wave, and the plates' edge waves
// diffract with the far side's fringe part alone. The soft tail, whose
// far-side counterpart (a slope diffraction) is not modelled, is taken out
// whole where s min(p, q) is below 0.3 (the incident wave or the observer
// grazes the face), not at all above 1, in a cubic step between.
TruncatedFringe TruncatedHalfPlaneFringe(double phiPrime, double phi, double q, double reach);

// The coefficients of a face's fringe currents as a sheet along its grazing
// ray (FringeSheetField): soft as for the Keller cone; hard over sin(phi)
// (G above); ends, the line currents where the sheet starts and ends over
// those at its start (1 at the edge, less the currents' share that reaches
// the far side, 2c K(s p) e^{-j s^2 q^2}, taken away there).
struct FringeSheet {
    Complex soft;
    Complex hard;
    Complex ends;
};

// TruncatedHalfPlaneFringe as a sheet, for phiPrime in [0, pi] (the lit
// side): it depends on the direction of observation through q alone.
FringeSheet TruncatedHalfPlaneSheet(double phiPrime, double q, double reach);

// The fringe coefficients of a wedge (as WedgeFringe) whose o-face and
// n-face end oReach and nReach radians across the edge (as for the half
// plane; for faces whose currents end at the edge, oFaceCurrents and
// nFaceCurrents), on the Keller cone. Each face's half tail is taken out
// where the wave grazes it and the observer looks along it (s max(p, q)
// below 0.3 for that face, none above 1, a cubic step between): beyond a
// convex body's faces the surface goes on, and the far side's diffraction
// of the currents that reach it is not modelled. There the face's currents
// also radiate across its plane into the wedge, where the edge is hidden
// otherwise: as towards the mirror direction, in the same share; an
// observer in a face's plane sees the mean of both sides.
TruncatedFringe TruncatedWedgeFringe(double n, double phiPrime, double phi, bool oFaceCurrents,
                                     bool nFaceCurrents, double oReach, double nReach);

// The fringe coefficients of a wedge of exterior angle n pi (n at most 2)
// for incidence from phiPrime and observation towards phi, both radians
// measured from the o-face through the free space (phiPrime in [0, n pi];
// phi in [0, 2 pi), zero beyond n pi, where the wedge hides its edge).
// oFaceCurrents and nFaceCurrents say whether that face carries physical-
// optics currents that end at the edge; they are taken out only where the
// face is lit (the o-face for phiPrime below pi, the n-face for phiPrime
// above (n - 1) pi). A concave fold (n below 1) reflects the wave from face
// to face: the physical optics of every reflected wave is taken out as
// well (a wave from psi lights the o-face for psi in (0, pi) and leaves it
// as from -psi; it lights the n-face for psi in (n pi - pi, n pi) and leaves
// it as from 2 n pi - psi; the soft part turns its sign at each), which
// cancels Keller's poles on the reflected waves' boundaries. A fold of
// angle pi / m, whose field is the images alone, has none.
FringeCoefficients WedgeFringe(double n, double phiPrime, double phi, bool oFaceCurrents,
                               bool nFaceCurrents);

// The hard fringe coefficients of each face of a wedge (as WedgeFringe) as
// sheets, over the sine of the observer's angle from that face: Keller's
// four terms are two for each face, those with its shadow and reflection
// boundaries (Ufimtsev 2007, ch. 4), and each face takes away the physical
// optics of the waves that light it; both parts are functions of the
// cosine of that angle alone. Taken at the ray cosines oCosine and nCosine,
// (s . t - cos^2 beta') / sin^2 beta' with t each face's grazing ray (cos
// of the angle on the Keller cone; at most 1, below -1 off it).
struct WedgeSheets {
    double oFace = 0.0;
    double nFace = 0.0;
};
WedgeSheets WedgeFaceSheets(double n, double phiPrime, double oCosine, double nCosine,
                            bool oFaceCurrents, bool nFaceCurrents);

// The far field r E of the fringe currents on a unit length of a wedge's
// edge of unit direction edge (as FringeCurrentField), its faces along
// oFaceVector and nFaceVector, the o-face's normal oNormal into the free
// space, its fringe coefficients those of WedgeFringe. Near the edge's own
// line, within 0.2 of it (the sine of the angle with it), the field
// turns smoothly to its value along the line, the faces' sheets'
// (WedgeFaceSheets), the same from every side; behind the faces, where the
// wedge hides its edge, it fades over the same angle from its value in the
// nearer face's plane, so that it is continuous through both.
Phasor WedgeFringeField(const Vector3& edge, const Vector3& oFaceVector, const Vector3& oNormal,
                        const Vector3& nFaceVector, double n, const Vector3& propagation,
                        const Phasor& incident, const Vector3& direction, bool oFaceCurrents,
                        bool nFaceCurrents);

// The turn (radians, in [0, 2 pi)) about an edge from the face vector (along
// a face, away from the edge) towards the face's normal to the direction d.
double AngleFromFace(const Vector3& faceNormal, const Vector3& faceVector, const Vector3& d);

// The sine of the angle between an edge's unit direction e and the unit
// direction of observation s, kept from 0 (at least 1e-3): the magnetic edge
// current goes as 1 / sin beta off the Keller cone while its field goes as
// e x s, so the field stays bounded along the edge. (A wedge's field has
// turned to its line's value before this matters, WedgeFringeField; a
// rim's currents are integrated over the few points it touches.)
double SinBeta(const Vector3& e, const Vector3& s);

// The far field r E of the fringe currents on a unit length of an edge of
// unit direction edge, under a plane wave travelling along the unit vector
// propagation with the field incident at the point of the edge, towards the
// unit vector direction, for the edge's fringe coefficients; without the
// phase of that point. The currents above, radiated as r E = -j k / (4 pi)
// [eta I e_across + M e x s] (k = 2 pi per wavelength, eta H_i . e =
// E_i . (e x k_i)), make
//     -1 / (2 pi sin^2 beta') [f_soft (E_i . e) e_across
//                              + f_hard (E_i . (e x k_i)) sin beta' / sin beta e x s],
// e_across the part of e across s. Zero for incidence along the edge's line
// (sin^2 beta' below 1e-12), which sends no wave off the edge.
Phasor FringeCurrentField(const Vector3& edge, const Vector3& propagation, const Phasor& incident,
                          const Vector3& direction, const TruncatedFringe& fringe);

// The directions of the far field of a hard fringe sheet on an edge of unit
// direction edge, its face along faceVector lit on the side of litNormal,
// its grazing ray the unit vector ray, towards the unit vector direction,
// each times -sigma, sigma = litNormal . (edge x faceVector): of the sheet,
// the part across s of ray - e cos beta' (1 - s . ray) / sin^2 beta', and of
// its ends, cos beta' times the part of e across s (above).
struct HardSheet {
    Vector3 sheet;
    Vector3 ends;
};
HardSheet HardSheetDirections(const Vector3& edge, const Vector3& faceVector,
                              const Vector3& litNormal, const Vector3& ray,
                              const Vector3& direction);

// The far field r E of a face's fringe currents as a sheet on a unit length
// of its edge (as FringeCurrentField), the face along faceVector and lit on
// the side of its unit normal litNormal: the soft current along the edge,
// the hard sheet and its ends (above),
//     -1 / (2 pi sin^2 beta') [soft (E_i . e) e_across
//                              + (E_i . (e x k_i)) (hard sheet + ends ends)],
// sheet and ends from HardSheetDirections. Zero for incidence along the
// edge's line.
Phasor FringeSheetField(const Vector3& edge, const Vector3& faceVector, const Vector3& litNormal,
                        const Vector3& propagation, const Phasor& incident,
                        const Vector3& direction, const FringeSheet& sheet);

}  // namespace orvo
