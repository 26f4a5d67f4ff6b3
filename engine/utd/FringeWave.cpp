#include "FringeWave.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "Constants.h"

namespace orvo {

namespace {

// Closer than this to a shadow or reflection boundary (in the sines and the
// cosine sums that vanish there), Keller's and the physical-optics terms are
// both too large to be subtracted as they stand ...
constexpr double kNearBoundary = 1e-3;
// ... and the fringe coefficient is taken as the mean of its values this far
// (radians) to either side: the poles cancel, and the mean of a smooth
// function is off by about a second derivative times this squared, 1e-4.
constexpr double kBoundaryStep = 1e-2;
// Incidence along an edge's line (sin^2 beta' below this) sends no wave
// off the edge.
constexpr double kAlongEdge = 1e-12;
// Observation closer than this (sine of the angle) to an edge's line is
// treated as at this angle.
constexpr double kAlongEdgeSine = 1e-3;
// A wave leaves a fold of angle n pi after about 1 / n reflections; a fold
// narrower than a fifth of a degree counts this many.
constexpr int kMostFoldWaves = 1000;
// How far off the real axis (radians) a fold's terms are summed.
constexpr double kFoldOffset = 1e-2;

// The terms of a wedge of exterior angle n pi and the boundaries near which
// they are not summed as they stand.
struct WedgeTerms {
    FringeCoefficients value;
    double nearestPole = 1.0;
};

// cot((pi + beta) / 2n) + cot((pi - beta) / 2n), noting how close its sines
// came to 0.
double KellerPair(double n, double beta, double& nearestPole) {
    const double plus = (PI + beta) / (2.0 * n);
    const double minus = (PI - beta) / (2.0 * n);
    nearestPole = std::min({nearestPole, std::fabs(std::sin(plus)), std::fabs(std::sin(minus))});
    return std::cos(plus) / std::sin(plus) + std::cos(minus) / std::sin(minus);
}

// Takes the physical-optics coefficients of a face from value, for angles
// measured from that face.
void SubtractFaceCurrents(double phiPrime, double phi, WedgeTerms& terms) {
    const double sum = std::cos(phi) + std::cos(phiPrime);
    terms.nearestPole = std::min(terms.nearestPole, std::fabs(sum));
    terms.value.soft += std::sin(phiPrime) / sum;
    terms.value.hard -= std::sin(phi) / sum;
}

WedgeTerms SummedTerms(double n, double phiPrime, double phi, bool oFace, bool nFace) {
    WedgeTerms terms;
    const double minus = KellerPair(n, phi - phiPrime, terms.nearestPole);
    const double plus = KellerPair(n, phi + phiPrime, terms.nearestPole);
    terms.value.soft = (minus - plus) / (2.0 * n);
    terms.value.hard = (minus + plus) / (2.0 * n);
    if (oFace) SubtractFaceCurrents(phiPrime, phi, terms);
    if (nFace) SubtractFaceCurrents(n * PI - phiPrime, n * PI - phi, terms);
    return terms;
}

// A concave fold's terms at a complex angle of observation, on whose real
// axis they have their poles.
struct FoldTerms {
    std::complex<double> soft;
    std::complex<double> hard;
};

// Keller's coefficient of a fold (n < 1) less the physical-optics
// coefficients of every plane wave in it, the incident one and those
// reflected from face to face, on each face it lights (the o-face a wave
// from psi in (0, pi), the n-face one from psi in (n pi - pi, n pi)). A
// reflection in the o-face takes psi to -psi, one in the n-face to 2 n pi -
// psi; each turns the soft part's sign and keeps the hard part's.
FoldTerms FoldSum(double n, double phiPrime, std::complex<double> phi, bool oFace, bool nFace) {
    using Cx = std::complex<double>;
    // cot((pi + beta) / 2n) + cot((pi - beta) / 2n).
    const auto kellerPair = [n](Cx beta) {
        return 1.0 / std::tan((PI + beta) / (2.0 * n)) + 1.0 / std::tan((PI - beta) / (2.0 * n));
    };
    const Cx minus = kellerPair(phi - phiPrime);
    const Cx plus = kellerPair(phi + phiPrime);
    FoldTerms terms{(minus - plus) / (2.0 * n), (minus + plus) / (2.0 * n)};
    // A face's physical optics for a wave from psi, observed at phi, both
    // from that face: soft -sin psi / (cos phi + cos psi), hard sin phi / (..).
    const auto subtract = [&terms](double psi, Cx phiFace, double sign) {
        const Cx sum = std::cos(phiFace) + std::cos(psi);
        terms.soft += sign * std::sin(psi) / sum;
        terms.hard -= std::sin(phiFace) / sum;
    };
    // The two chains: first off the o-face, first off the n-face.
    for (const bool oFirst : {true, false}) {
        double psi = phiPrime;
        double sign = 1.0;
        bool onOFace = oFirst;
        for (int reflections = 0; reflections < kMostFoldWaves; ++reflections) {
            const bool lit = onOFace ? psi > 0.0 && psi < PI : psi > (n - 1.0) * PI && psi < n * PI;
            if (!lit) break;
            if (onOFace && oFace) subtract(psi, phi, sign);
            if (!onOFace && nFace) subtract(n * PI - psi, n * PI - phi, sign);
            psi = onOFace ? -psi : 2.0 * n * PI - psi;
            sign = -sign;
            onOFace = !onOFace;
        }
    }
    return terms;
}

// True when the fold's angle is pi / m for a whole m: the field in it is the
// incident wave and its images, which the physical optics of the faces and
// of the waves reflected between them carries whole; nothing is diffracted.
bool IsImageCorner(double n) {
    const double m = 1.0 / n;
    return std::fabs(m - std::round(m)) < 1e-9 * m;
}

// The fold's fringe coefficients. The poles of its terms on the real axis
// cancel, so their sum f is real-analytic there, but the terms grow without
// bound near the poles, which close in on each other where a reflected wave
// grazes a face. Summed a little off the axis, at phi + j eta and phi + 2 j
// eta, they stay finite (at most 1 / eta^2 by a double pole), and
// (4 Re f(phi + j eta) - Re f(phi + 2 j eta)) / 3 is f(phi) less
// eta^4 f(4)(phi) / 6: one formula at every angle.
FringeCoefficients FoldFringe(double n, double phiPrime, double phi, bool oFace, bool nFace) {
    if (oFace && nFace && IsImageCorner(n)) return {};
    const FoldTerms near = FoldSum(n, phiPrime, {phi, kFoldOffset}, oFace, nFace);
    const FoldTerms far = FoldSum(n, phiPrime, {phi, 2.0 * kFoldOffset}, oFace, nFace);
    return {(4.0 * near.soft.real() - far.soft.real()) / 3.0,
            (4.0 * near.hard.real() - far.hard.real()) / 3.0};
}

FringeCoefficients HalfPlaneFringe(double phiPrime, double phi) {
    const double cPlus = std::cos((PI - phi - phiPrime) / 4.0);
    const double cMinus = std::cos((PI - phi + phiPrime) / 4.0);
    const double scale = 0.5 / (cPlus * cMinus);
    return {std::sin(0.5 * phiPrime) * scale, std::cos(0.5 * phi) * scale};
}

}  // namespace

FringeCoefficients WedgeFringe(double n, double phiPrime, double phi, bool oFaceCurrents,
                               bool nFaceCurrents) {
    if (phi > n * PI) return {};
    if (n < 1.0) return FoldFringe(n, phiPrime, phi, oFaceCurrents, nFaceCurrents);
    const bool oFace = oFaceCurrents && phiPrime < PI;
    const bool nFace = nFaceCurrents && phiPrime > (n - 1.0) * PI;
    if (n == 2.0 && oFace && !nFace) return HalfPlaneFringe(phiPrime, phi);
    const WedgeTerms terms = SummedTerms(n, phiPrime, phi, oFace, nFace);
    if (terms.nearestPole >= kNearBoundary) return terms.value;
    const FringeCoefficients before =
        SummedTerms(n, phiPrime, phi - kBoundaryStep, oFace, nFace).value;
    const FringeCoefficients after =
        SummedTerms(n, phiPrime, phi + kBoundaryStep, oFace, nFace).value;
    return {0.5 * (before.soft + after.soft), 0.5 * (before.hard + after.hard)};
}

double AngleFromFace(const Vector3& faceNormal, const Vector3& faceVector, const Vector3& d) {
    const double angle = std::atan2(faceNormal.Dot(d), faceVector.Dot(d));
    return angle < 0.0 ? angle + 2.0 * PI : angle;
}

double SinBeta(const Vector3& e, const Vector3& s) {
    return std::max(e.Cross(s).Length(), kAlongEdgeSine);
}

Phasor FringeCurrentField(const Vector3& edge, const Vector3& propagation, const Phasor& incident,
                          const Vector3& direction, const FringeCoefficients& fringe) {
    const Vector3 across = edge.Cross(propagation);
    const double sin2BetaPrime = across.Dot(across);
    if (sin2BetaPrime < kAlongEdge) return {};
    const Phasor radiated =
        Along(edge - direction * edge.Dot(direction), incident.Dot(edge) * fringe.soft) +
        Along(edge.Cross(direction) * (std::sqrt(sin2BetaPrime) / SinBeta(edge, direction)),
              incident.Dot(across) * fringe.hard);
    return radiated * (-1.0 / (2.0 * PI * sin2BetaPrime));
}

}  // namespace orvo
