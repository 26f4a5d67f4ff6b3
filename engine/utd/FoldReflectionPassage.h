#pragma once
// A reflection whose point leaves the reflecting plate across the side it
// shares with another plate, where the side diffracts nothing (a fold whose
// images are the field inside the corner) and so no searched path carries
// the reflected field on past it. That happens where the ray to the
// reflection comes from the other plate's edge and runs along that plate's
// plane: the reflection point then reaches the fold exactly as the
// direction crosses the other plate's plane, for every source at once, and
// the reflected field would switch off there. Near the fold the reflection
// passes it by Fresnel's knife edge instead (KnifeEdge.h), the physical
// optics of the reflecting plate's aperture: the share K(nu), 1/2 on the
// fold, for nu = w sqrt(2 (s1 + s2) / (lambda s1 s2)), w the distance of the
// line to the observer's image from the fold's line where they pass nearest
// (negative beyond the fold), s1 and s2 the distances along that line from
// its start to the reflecting plane and on to its end, each at least a
// quarter wavelength. The share goes over to the plain test (1 on the
// plate, 0 off it) by kRimZone (RimPassage.h). Beyond the fold the line
// leaves the edge on the other face of the edge's half plane, whose wave
// has the opposite sign (the half plane's coefficient changes sign by a turn
// of 2 pi, as in GrazingPassage.h): there the share is -K(nu), which carries
// on the wave of the face the reflecting plate stands on, so that both sides
// meet at K(0) = 1/2 of it. Lengths in wavelengths.

#include "Complex.h"
#include "Vector3.h"

namespace orvo {

class Plate;

// The reflection on reflecting of the line from `from` (a point on an edge
// of joined) to `to` (the observer's image in reflecting) beside the side
// of reflecting that it shares with joined: where the line crosses
// reflecting's plane into crossing, and the share that passes the fold into
// share. bothFaces: the edge is a half plane. False, the plain rule then
// deciding, when the edge is not a half plane, when the plates share no side
// or that side diffracts, when the line does not cross the plane between
// its ends, when the crossing lies off the plate other than just beyond the
// fold (mirrored back across the fold's line it lies off the plate too), and
// outside the knife edge's zone.
bool FoldReflectionPassage(const Plate& reflecting, const Plate& joined, bool bothFaces,
                           const Vector3& from, const Vector3& to, Vector3& crossing,
                           Complex& share);

}  // namespace orvo
