#pragma once
// The far field of the fringe currents along a conducting plate's free edge
// under a plane wave, the face ending where the plate does. The currents of
// a half plane run across its face along the grazing diffracted ray (the
// edge's Keller cone in the face: e cos beta' + t sin beta', t the face
// vector; A. Michaeli's "ray coordinate", IEEE Trans. Antennas Propag. 34,
// 1986) and, on a plate, stop where that ray leaves the face (the plate and
// the plates joined to it in its plane), at the depth rho = ray length times
// sin beta' across the edge; the edge's equivalent currents (FringeWave.h)
// take the half plane's coefficients truncated there (TruncatedHalfPlane-
// Fringe with reach = k rho sin beta', the wave number across the edge being
// k sin beta', and q from the observer's phase along the ray, so that they
// hold off the Keller cone as well), radiated as the sheet they are
// (FringeSheetField): the field is continuous along the edge's own line and
// the currents radiate into the plate's plane. The depth varies along
// the edge, linearly between the points whose rays pass a corner
// (FaceExtent.h): the currents are integrated along the edge by
// Gauss-Legendre rules between those points, and in closed form where the
// depth is constant. Where the wave grazes the face and the observer looks
// along it, the truncated coefficients stay of the order of sqrt(k rho),
// where the infinite face's grow without bound.
//
// Lengths in wavelengths; the field is r E for an incident wave whose field
// at the origin is incident, without e^{-jkr}/r and with its phase referred
// to the origin.

#include <vector>

#include "Phasor.h"
#include "Vector3.h"

namespace orvo {

// The fringe field of the free edge from start to end of the first of the
// face's polygons (FaceExtent.h), lit on the side of the unit normal
// litNormal, whose face vector faceVector (in the plane, across the edge)
// points into that polygon, for the wave travelling along the unit vector
// propagation, towards the unit vector direction.
Phasor FreeEdgeFringeField(const std::vector<std::vector<Vector3>>& face, const Vector3& litNormal,
                           const Vector3& faceVector, const Vector3& start, const Vector3& end,
                           const Vector3& propagation, const Phasor& incident,
                           const Vector3& direction);

}  // namespace orvo
