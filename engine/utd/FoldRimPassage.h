#pragma once
// A reflection beside the end of a right-angle join. Where a plate's edge
// stands upright on the plate that reflects a path and ends at a corner of
// that plate, the edge's mirror image in the reflecting plate continues it
// straight: the reflection-diffraction path over the edge and the
// diffraction-reflection path over the same edge (the first's image) hand
// the field on to each other where the diffraction point passes the corner.
// The reflecting plate's rim through that corner bounds both: there the
// reflection point crosses the rim exactly where the diffraction point
// leaves the edge, and the path that would carry the field on (a double
// diffraction at the rim and the edge, which meet at the corner) is not
// searched. So the reflection passes the rim by Fresnel's knife edge
// (KnifeEdge.h): the share K(nu) of Kirchhoff's half plane, for nu = w sqrt(2
// (s1 + s2) / (lambda s1 s2)), w the distance of the reflected leg from the
// rim's line where it passes nearest (negative beyond the rim), s1 and s2
// the distances along the leg from its ends to the reflecting plane, each
// at least a quarter wavelength. The share goes over to the plain test by
// kRimZone (RimPassage.h), a tenth of a wavelength from the corner, or as
// the join turns from the band of angles within which it counts as upright
// to twice that angle, whichever comes first. The paths cross the rim only
// at the corner, where w vanishes: both take 1/2 there. Lengths in
// wavelengths.

#include "Complex.h"
#include "Vector3.h"

namespace orvo {

class Plate;

// The reflection on reflecting of the leg from `from` to `to`, beside
// corner, a corner of reflecting at which an edge of edgePlate ends upright
// on it: where the leg crosses reflecting's plane into crossing, and the
// share of the reflected field that the rim through corner (the side there
// that does not lie in edgePlate's plane) lets pass into share. along is the
// edge's direction from corner into the edge, and `from` the diffraction
// point, which must lie on the edge's side of the plane (the path over the
// edge's image beyond the corner is the other ray's). depth is how
// upright the join is: 1 within the band of angles that count as upright,
// 0 from twice that angle on. False, the plain rule then deciding, outside
// the knife edge's zone, and when the leg does not cross the plane between
// its ends or crosses it off the plate other than just beyond that rim (the
// crossing mirrored across the rim's line lies off the plate too).
bool FoldRimPassage(const Plate& reflecting, const Plate& edgePlate, const Vector3& corner,
                    const Vector3& along, double depth, const Vector3& from, const Vector3& to,
                    Vector3& crossing, Complex& share);

}  // namespace orvo
