#include "FreeEdgeFringe.h"

#include <cmath>

#include "Constants.h"
#include "FaceExtent.h"
#include "FringeWave.h"
#include "PhaseIntegral.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
// Incidence along the edge's line (sin^2 beta' below this) sends no wave
// off the edge.
constexpr double kAlongEdge = 1e-12;
// A depth that changes by less than this (wavelengths) over a piece of the
// edge is constant there.
constexpr double kSteadyDepth = 1e-9;
// The most phase (radians) that the integrand turns by over one piece of
// the Gauss-Legendre rule (PhaseIntegral.h: within about 1e-5; the printed
// gains move by at most 0.01 dB against a rule of 1 radian).
constexpr double kPiecePhase = 2.0;

}  // namespace

Phasor FreeEdgeFringeField(const std::vector<std::vector<Vector3>>& face, const Vector3& litNormal,
                           const Vector3& faceVector, const Vector3& start, const Vector3& end,
                           const Vector3& propagation, const Phasor& incident,
                           const Vector3& direction) {
    const double length = start.Distance(end);
    const Vector3 e = (end - start) / length;
    const double cosBeta = e.Dot(propagation);
    const double sin2Beta = 1.0 - cosBeta * cosBeta;
    if (sin2Beta < kAlongEdge) return {};
    const Vector3 ray = e * cosBeta + faceVector * std::sqrt(sin2Beta);
    const FaceExtent extent(face, litNormal, start, e, length, ray);
    const double phiPrime = AngleFromFace(litNormal, faceVector, -propagation);
    const Vector3 q = (direction - propagation) * kWaveNumber;
    // The observer's phase along the ray fixes the coefficients' q.
    const double rayQ = std::sqrt(std::max(0.0, 1.0 - direction.Dot(ray)) / (2.0 * sin2Beta));
    // The currents per unit length at l, without the phase of their point.
    const auto currents = [&](double l) {
        const double reach = kWaveNumber * sin2Beta * extent.Distance(l);
        return FringeSheetField(e, faceVector, litNormal, propagation, incident, direction,
                                TruncatedHalfPlaneSheet(phiPrime, rayQ, reach));
    };
    const std::vector<double>& breaks = extent.Breaks();
    Phasor field;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double first = breaks[i];
        const double last = breaks[i + 1];
        const double span = last - first;
        // Linear between the breaks: its slope from two inner points.
        const double change =
            2.0 * (extent.Distance(first + 0.75 * span) - extent.Distance(first + 0.25 * span));
        if (std::fabs(change) < kSteadyDepth) {
            field = field + currents(first + 0.5 * span) *
                                SegmentPhaseIntegral(start + e * first, start + e * last, q);
            continue;
        }
        // The truncated coefficients' phase turns by at most 2 k sin^2 beta'
        // per wavelength of depth, the incident and observed phase by q . e
        // per wavelength of edge.
        const double turn =
            std::fabs(q.Dot(e)) * span + 2.0 * kWaveNumber * sin2Beta * std::fabs(change);
        const auto integrand = [&](double l) {
            return currents(l) * Exp(Complex(0.0, q.Dot(start + e * l)));
        };
        field = field +
                GaussLegendreIntegral(integrand, first, last, PiecesOfAtMost(turn, kPiecePhase));
    }
    return field;
}

}  // namespace orvo
