#pragma once
// The integrals of a plane-wave phase e^{j q . r} over a straight segment and
// over a flat polygon: the radiation integrals of currents that follow the
// phase of an incident plane wave, q being k (s - k_i) for the direction s
// of observation and the direction k_i in which the wave travels. Lengths in
// wavelengths and q in radians per wavelength, or any consistent pair.

#include <array>
#include <cmath>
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

// The number of equal pieces, at least 1, that cut length into pieces no
// longer than piece; at most 2^18, a quarter of a million: a length beyond
// that (an edge some 10^5 wavelengths long, a cap tilted within a thousandth
// of a degree of the axis) is integrated coarser, in about a second per
// direction, rather than for hours.
inline int PiecesOfAtMost(double length, double piece) {
    constexpr int kMostPieces = 1 << 18;
    const double pieces = std::ceil(length / piece);
    if (!(pieces > 1.0)) return 1;
    return pieces < kMostPieces ? static_cast<int>(pieces) : kMostPieces;
}

// The integral of f over [first, last] by the 4-point Gauss-Legendre rule
// on each of pieces equal pieces: exact for polynomials of degree 7 on each,
// and within about 1e-6 of an integrand e^{j theta x} whose phase turns by
// 1.5 radians over a piece. f returns a value that adds and scales by a
// double (Complex, Phasor).
template <typename Integrand>
auto GaussLegendreIntegral(const Integrand& f, double first, double last, int pieces)
    -> decltype(f(first)) {
    static constexpr std::array<double, 4> kNodes = {-0.8611363115940526, -0.3399810435848563,
                                                     0.3399810435848563, 0.8611363115940526};
    static constexpr std::array<double, 4> kWeights = {0.3478548451374538, 0.6521451548625461,
                                                       0.6521451548625461, 0.3478548451374538};
    const double half = 0.5 * (last - first) / pieces;
    decltype(f(first)) sum{};
    for (int piece = 0; piece < pieces; ++piece) {
        const double middle = first + (2 * piece + 1) * half;
        for (std::size_t g = 0; g < kNodes.size(); ++g) {
            sum = sum + f(middle + half * kNodes[g]) * (half * kWeights[g]);
        }
    }
    return sum;
}

}  // namespace orvo
