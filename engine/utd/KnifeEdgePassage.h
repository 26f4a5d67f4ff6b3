#pragma once
// A ray's section that passes near a plate's rim, or near the outline of a
// cylinder's curved surface, where the path that would carry the ray's field
// on past that rim (a diffraction there after the ray's own interactions) is
// not searched. Blocked or passed whole, the field would switch off where the
// section crosses the rim, and as each wire segment's paths cross it at their
// own direction, the pattern would draw a staircase. Near the rim the section
// passes by Fresnel's knife edge instead (KnifeEdge.h): the share K(nu), 1/2
// on the rim, for nu = w sqrt(2 (s1 + s2) / (lambda s1 s2)), w the distance
// of the section from the rim's line (negative on the blocking side), s1 the
// path's length from its start to where the section passes the rim and s2
// from there to the path's end (the same for the path taken backwards). The wave is taken as spherical from the path's
// start: exact after a plate's reflection (the image's wave), and in the
// plane of the axis after a cylinder's. The share goes smoothly over to the
// plain test (0 blocked, 1 passed) by kRimZone (RimPassage.h), and within a
// wavelength of either end of the section, where a section that turns away
// from the rim behind its start passes whole. Lengths in wavelengths.

#include "Complex.h"
#include "Vector3.h"

namespace orvo {

class Cylinder;
class Plate;

// The share of the field on the section from start to end (the path having
// travelled `travelled` before start, and going on `remaining` after end)
// that passes plate. A plate's polygon blocks where the section lies
// inside each edge's half plane: two parallel edges bound a strip, which
// blocks K(-nu1) + K(-nu2) - 1 (the Fresnel integral across its width),
// and the strips' and the other edges' blocked shares multiply
// (Kirchhoff's integral over a rectangle separates into its two strips),
// so that the share runs on round a corner, and, for a section running
// nearly along the plate's face, which passes the edges along it far off
// nearly on their lines, on to the whole share of the section along the
// face (the strip between them narrows to a line in Fresnel's measure,
// where two half planes would each block half). False (share untouched)
// when the section does not cross the plate's plane between its ends, or
// passes kRimZone or more from every edge's line: the plain crossing test
// then holds.
bool PlateRimShare(const Plate& plate, const Vector3& start, const Vector3& end, double travelled,
                   double remaining, Complex& share);

// The same for the curved surface of cylinder, whose outline seen along the
// section is the line on the surface parallel to the axis that the section
// passes nearest. False (share untouched) when the section's nearest
// approach to the axis lies outside the section or beyond the caps, when
// the section runs along the axis, or when it passes kRimZone or more from
// the outline: the plain test then holds.
bool CylinderOutlineShare(const Cylinder& cylinder, const Vector3& start, const Vector3& end,
                          double travelled, double remaining, Complex& share);

}  // namespace orvo
