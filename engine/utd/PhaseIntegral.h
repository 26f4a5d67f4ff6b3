#pragma once
// The integrals of a plane-wave phase e^{j q . r} over a straight segment and
// over a flat polygon: the radiation integrals of currents that follow the
// phase of an incident plane wave, q being k (s - k_i) for the direction s
// of observation and the direction k_i in which the wave travels. Lengths in
// wavelengths and q in radians per wavelength, or any consistent pair.

#include <vector>

#include "Complex.h"
#include "Vector3.h"

namespace orvo {

// The integral of e^{j q . r} along the segment from a to b:
// |b - a| e^{j q . m} sinc(q . (b - a) / 2), m the midpoint.
Complex SegmentPhaseIntegral(const Vector3& a, const Vector3& b, const Vector3& q);

// The integral of e^{j q . r} over the flat polygon with these corners, in
// order (either sense of turn; convex or not, but not self-crossing).
// Exact in closed form by the divergence theorem in the polygon's plane
// (W. B. Gordon, "Far-field approximations to the Kirchhoff-Helmholtz
// representations of scattered fields", IEEE Trans. Antennas Propag. 23,
// 1975): with q_t the part of q in the plane and nu_m the outward normal of
// side m in the plane, the integral is
//     sum over the sides of -j (q_t . nu_m) / |q_t|^2 times the side's
//     SegmentPhaseIntegral,
// and its series about the centroid to second order where q_t is so small
// that the sum would lose its digits. A degenerate polygon gives 0.
Complex PolygonPhaseIntegral(const std::vector<Vector3>& corners, const Vector3& q);

}  // namespace orvo
