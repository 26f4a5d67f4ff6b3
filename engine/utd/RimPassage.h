#pragma once
// A ray diffracted at a plate's edge that comes back past the edge after a
// reflection on the ground: the twin by the ground of the diffraction
// returns along a line that passes the edge where the path that would carry
// the field on across that line (a second diffraction at the same edge,
// which the image edge's diffraction would meet) is not searched. Blocked
// or passed whole, its field would jump as the line crosses the edge: above
// a plate parallel to the ground the twins of the plate's edges return
// through the edges themselves at the zenith and in the cuts along the
// edges, and a one-sample step of 0.14 to 0.2 dB stood there. Near its own
// edge the leg passes by Fresnel's knife edge instead: the share K(nu) of
// Kirchhoff's half plane (KnifeEdge.h), 1/2 on the edge, for nu = w sqrt(2
// (s1 + s2) / (lambda s1 s2)), w the distance of the leg from the edge
// where the leg passes nearest (negative when the leg crosses the plate),
// s1 and s2 the distances along the path from the diffraction point to
// there and on to its end; the share goes smoothly over to the plain test
// (0 over the plate, 1 past it) by kRimZone. Lengths in wavelengths.

#include "Complex.h"
#include "Vector3.h"

namespace orvo {

class Edge;
class Plate;

// The Fresnel parameter beyond which the leg is simply blocked or passed.
constexpr double kRimZone = 3.0;

// Where the leg from start to start + leg crosses the plate's plane: true,
// with the crossing, when it crosses between its ends and does not run along
// the plane.
bool CrossesPlane(const Plate& plate, const Vector3& start, const Vector3& leg, Vector3& crossing);

// The share that passes a rim at Fresnel parameter nu (negative over the
// plate): the knife edge's K(nu) at the rim, going over to the plain test
// (1 past the rim, 0 over the plate) with a cos^2 taper as reach goes from 0
// to 1 (|nu| / kRimZone for a rim alone).
Complex RimZoneShare(double nu, double reach);

// The unit vector in plate's plane across rim, through point on its line,
// towards the plate: towards the mean of its corners.
Vector3 IntoPlate(const Plate& plate, const Edge& rim, const Vector3& point);

// The distance of the line through start along the unit vector direction
// from the line through point along the unit vector along, where they pass
// nearest (the distance of start from the second line when they run
// parallel).
double PassingDistance(const Vector3& start, const Vector3& direction, const Vector3& point,
                       const Vector3& along);

// The share of the field on the leg from start to end that passes plate,
// the path having diffracted at met, on an edge of the plate, and
// travelled `travelled` from there up to start. False (share untouched)
// when the leg does not cross the plate's plane between its ends beside
// that edge (nearer to it than to the rest of the rim, a corner's passing
// left to the corner paths, unless met lies on that corner: the path of a
// corner's own diffraction passes it as the edge path passes the edge),
// when the leg's nearest approach to the edge
// lies outside the leg, or when the leg passes kRimZone or more away: the
// plain crossing test then holds.
bool RimPassage(const Plate& plate, const Vector3& start, const Vector3& end, const Vector3& met,
                double travelled, Complex& share);

// The share of the field on the leg from start to end that passes plate
// where the path, diffracted at met on a free edge of the plate, ran to
// `left` along the plate's face (within kFaceZone of its plane, over the
// plate) and, after a reflection on the ground, comes back up along the
// face past the same edge: by image theory the plate and its image are
// one plate, the diffracted field runs along its faces as two waves of
// opposite sign (the half plane's coefficient changes sign by a turn of 2
// pi), and the edge is that plate's far rim (GrazingPassage.h), whose
// continuation, a second diffraction there after the ground's reflection,
// is not searched. The leg takes K(nu) - K(-nu) of the wave the path was
// diffracted into, nu = w sqrt(2 (s1 + s2) / (s1 s2)) signed positive where
// the leg passes the edge on the side of the plate that wave runs along,
// s1 and s2 the distances along the path from met to where the leg passes
// the edge nearest and on to its end: 0 in the plate's plane, where the two
// waves cancel, and the same either way the leg crosses the plane. The
// share goes over to the plain test (0 where the leg crosses the plate, 1
// elsewhere) by kFaceZone in the face angle and kRimZone in nu, as
// GrazingPassage's does. travelled is the path's length from met to start.
// False (share untouched) for a leg shorter than kFarPath (the far zone's
// paths only), when met lies on no free edge or on a corner, when the
// course from met leaves outside that zone, or when the leg's nearest
// approach to the edge lies outside the leg: the plain test then holds.
bool FaceReturnPassage(const Plate& plate, const Vector3& start, const Vector3& end,
                       const Vector3& met, const Vector3& left, double travelled, Complex& share);

}  // namespace orvo
