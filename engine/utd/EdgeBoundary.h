#pragma once
// The shadow and reflection boundaries that a straight edge casts. A ray (or
// the line from an image through the observer) lies on one when its line
// meets the edge's line. The geometric-optics paths and the diffraction
// coefficients ask this one question, so that where a path grazes a rim
// both take the same side of the boundary, whatever the rounding: the paths
// count the grazing ray as lit, and the coefficients take their lit-side
// limit (WedgeDiffraction). Only differences of points enter, so the answer
// does not depend on where the structure stands. Coordinates in wavelengths.

#include "Vector3.h"

namespace orvo {

// How near (wavelengths) the two lines must pass: far above the rounding of
// the points a path is built from (1e-16 of their distances), far below any
// offset a pattern step or a near-field grid makes (1e-6 and more).
constexpr double kOnEdgeLine = 1e-9;

// True when the line through p and q meets the line through the edge's ends
// a and b within kOnEdgeLine; false for parallel lines.
bool MeetsEdgeLine(const Vector3& p, const Vector3& q, const Vector3& a, const Vector3& b);

}  // namespace orvo
