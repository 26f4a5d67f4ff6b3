#include "FringeWave.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "Constants.h"
#include "CubicStep.h"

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
// A wedge's fringe field turns to its value along its own line, and fades
// behind its faces, over this sine of the angle from the line or from a
// face's plane: its coefficients have no answer there (the direction about
// the edge is undefined on the line; the infinite wedge says nothing behind
// its faces), and the turn is kept wide enough that a pattern cut in steps
// of a degree crosses it without a kink.
constexpr double kWedgeTransition = 0.2;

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

// A plane wave in a wedge lighting one of its faces: its angle from that
// face and the sign its soft part has taken in the reflections before.
struct FaceWave {
    double angle;
    double softSign;
};

// The waves that light each face of a wedge of exterior angle n pi for a
// wave from phiPrime (from the o-face), on the faces that carry currents:
// the incident wave and, in a concave fold (n below 1), those reflected
// from face to face. A wave from psi lights the o-face for psi in (0, pi)
// and leaves it as from -psi; it lights the n-face for psi in (n pi - pi,
// n pi) and leaves it as from 2 n pi - psi; the soft part turns its sign at
// each. For n of 1 and above the chains end after the incident wave.
struct LitFaces {
    std::vector<FaceWave> oFace;
    std::vector<FaceWave> nFace;
};

LitFaces WavesOnFaces(double n, double phiPrime, bool oFace, bool nFace) {
    LitFaces lit;
    // The two chains: first off the o-face, first off the n-face.
    for (const bool oFirst : {true, false}) {
        double psi = phiPrime;
        double sign = 1.0;
        bool onOFace = oFirst;
        for (int reflections = 0; reflections < kMostFoldWaves; ++reflections) {
            const bool isLit =
                onOFace ? psi > 0.0 && psi < PI : psi > (n - 1.0) * PI && psi < n * PI;
            if (!isLit) break;
            if (onOFace && oFace) lit.oFace.push_back({psi, sign});
            if (!onOFace && nFace) lit.nFace.push_back({n * PI - psi, sign});
            psi = onOFace ? -psi : 2.0 * n * PI - psi;
            sign = -sign;
            onOFace = !onOFace;
        }
    }
    return lit;
}

// A concave fold's terms at a complex angle of observation, on whose real
// axis they have their poles.
struct FoldTerms {
    std::complex<double> soft;
    std::complex<double> hard;
};

// Keller's coefficient of a fold (n < 1) less the physical-optics
// coefficients of every plane wave in it (WavesOnFaces) on each face it
// lights.
FoldTerms FoldSum(double n, double phiPrime, std::complex<double> phi, const LitFaces& lit) {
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
    const auto subtract = [&terms](const FaceWave& wave, Cx phiFace) {
        const Cx sum = std::cos(phiFace) + std::cos(wave.angle);
        terms.soft += wave.softSign * std::sin(wave.angle) / sum;
        terms.hard -= std::sin(phiFace) / sum;
    };
    for (const FaceWave& wave : lit.oFace) subtract(wave, phi);
    for (const FaceWave& wave : lit.nFace) subtract(wave, n * PI - phi);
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
    const LitFaces lit = WavesOnFaces(n, phiPrime, oFace, nFace);
    const FoldTerms near = FoldSum(n, phiPrime, {phi, kFoldOffset}, lit);
    const FoldTerms far = FoldSum(n, phiPrime, {phi, 2.0 * kFoldOffset}, lit);
    return {(4.0 * near.soft.real() - far.soft.real()) / 3.0,
            (4.0 * near.hard.real() - far.hard.real()) / 3.0};
}

// The part of a wedge's hard fringe coefficient that the currents of one
// face radiate (Ufimtsev 2007, ch. 4: Keller's four terms are two for each
// face, those with that face's shadow and reflection boundaries), over the
// sine of the observer's angle phi from the face, at a = pi - phi, complex
// for ray cosines below -1: Keller's part
//     (1 / n) [sin(a / n) / sin a] / (cos(phi'/n) - cos(a / n))
// less 1 / (cos psi - cos a) for each wave from psi lighting the face.
// Both are functions of cos phi alone.
std::complex<double> FaceHardOverSine(double n, double facePhiPrime,
                                      const std::vector<FaceWave>& waves, std::complex<double> a) {
    using Cx = std::complex<double>;
    // sin(a / n) / sin a, 1 / n at 0.
    const Cx ratio = std::abs(a) < 1e-6 ? Cx(1.0 / n, 0.0) : std::sin(a / n) / std::sin(a);
    Cx hard = ratio / (n * (std::cos(facePhiPrime / n) - std::cos(a / n)));
    for (const FaceWave& wave : waves) hard -= 1.0 / (std::cos(wave.angle) - std::cos(a));
    return hard;
}

// FaceHardOverSine at the ray cosine mu (cos phi on the Keller cone, at
// most 1). Its terms have poles on the real axis of a that cancel; there
// it is summed off the axis, as a fold's terms (FoldFringe).
double FaceSheetHard(double n, double facePhiPrime, const std::vector<FaceWave>& waves, double mu) {
    using Cx = std::complex<double>;
    if (mu < -1.0) return FaceHardOverSine(n, facePhiPrime, waves, Cx(0.0, std::acosh(-mu))).real();
    const double a = std::acos(std::min(1.0, -mu));
    const Cx near = FaceHardOverSine(n, facePhiPrime, waves, Cx(a, kFoldOffset));
    const Cx far = FaceHardOverSine(n, facePhiPrime, waves, Cx(a, 2.0 * kFoldOffset));
    return (4.0 * near.real() - far.real()) / 3.0;
}

FringeCoefficients HalfPlaneFringe(double phiPrime, double phi) {
    const double cPlus = std::cos((PI - phi - phiPrime) / 4.0);
    const double cMinus = std::cos((PI - phi + phiPrime) / 4.0);
    const double scale = 0.5 / (cPlus * cMinus);
    return {std::sin(0.5 * phiPrime) * scale, std::cos(0.5 * phi) * scale};
}

// Below this argument FresnelTail sums the power series of the Fresnel
// integral (its largest term is e^{x^2} / x^2 below 30: 2e-14 lost); from it
// on, the continued fraction of erfc to 4 + 250 / x^2 levels (at most 40),
// which keeps 1e-13 (checked against the integral to 30 digits).
constexpr double kSeriesLimit = 2.5;
constexpr double kFractionScale = 250.0;
constexpr int kFewestLevels = 4;
constexpr int kMostLevels = 40;
// p = cos(phi'/2) is kept at least this far from 0, where the truncated
// coefficients' expression (finite there) divides 0 by 0; it moves them by
// about this times s.
constexpr double kLeastCosine = 1e-9;
// Closer than this (in s |p - q|) the difference quotient of K is its
// derivative at the midpoint (off by (s |p - q|)^2 / 24 of the next one).
constexpr double kQuotientStep = 1e-4;
// An observer closer than this (radians) to a face's plane sees the edge
// from that plane.
constexpr double kOnFace = 1e-9;
// The transition of a face's tail (TailWeight).
constexpr double kNearSide = 0.3;
constexpr double kFarSide = 1.0;

Complex Times(const Complex& a, double re, double im) { return a * Complex(re, im); }

// (1 / x) int_0^x e^{-j t^2} dt = sum (-j)^m x^{2m} / (m! (2m + 1)), 1 at 0;
// the term (-j)^m x^{2m} / m! is kept as its real and imaginary parts.
Complex FresnelSeriesRatio(double x) {
    const double x2 = x * x;
    double termRe = 1.0;
    double termIm = 0.0;
    double sumRe = 0.0;
    double sumIm = 0.0;
    for (int m = 0; m < 200; ++m) {
        const double weight = 1.0 / (2.0 * m + 1.0);
        sumRe += termRe * weight;
        sumIm += termIm * weight;
        if (m > x2 && (std::fabs(termRe) + std::fabs(termIm)) * weight < 1e-17) break;
        const double factor = x2 / (m + 1.0);
        const double re = termIm * factor;
        termIm = -termRe * factor;
        termRe = re;
    }
    return Complex(sumRe, sumIm);
}

// K(0) = sqrt(pi) e^{-j pi/4} / 2.
Complex FresnelTailAtZero() {
    return Complex(0.5 * std::sqrt(0.5 * PI), -0.5 * std::sqrt(0.5 * PI));
}

// K(x), x at least kSeriesLimit: e^{-j pi/4} / (2 (z + (1/2) / (z + 1 /
// (z + (3/2) / (z + ...))))), z = e^{j pi/4} x (e^{z^2} erfc(z) = 1 /
// (sqrt(pi) (z + ...))), the fraction's convergent A / B from the forward
// recurrence A_m = z A_{m-1} + (m/2) A_{m-2} (B alike): one division.
Complex FresnelFraction(double x) {
    const Complex z(x * std::sqrt(0.5), x * std::sqrt(0.5));
    const int levels = std::min(
        kMostLevels, kFewestLevels + static_cast<int>(std::ceil(kFractionScale / (x * x))));
    Complex numeratorBefore(1.0, 0.0);
    Complex numerator = z;
    Complex denominatorBefore;
    Complex denominator(1.0, 0.0);
    for (int m = 1; m <= levels; ++m) {
        const Complex nextNumerator = z * numerator + numeratorBefore * (0.5 * m);
        const Complex nextDenominator = z * denominator + denominatorBefore * (0.5 * m);
        numeratorBefore = numerator;
        numerator = nextNumerator;
        denominatorBefore = denominator;
        denominator = nextDenominator;
    }
    return Complex(std::sqrt(0.125), -std::sqrt(0.125)) * denominator / numerator;
}

// K(x) and (1 / x) int_0^x e^{-j t^2} dt = (K(0) - e^{-j x^2} K(x)) / x.
struct FresnelValues {
    Complex tail;
    Complex ratio;
};

FresnelValues Fresnel(double x) {
    if (x < kSeriesLimit) {
        const Complex ratio = FresnelSeriesRatio(x);
        return {(FresnelTailAtZero() - ratio * x) * Exp(Complex(0.0, x * x)), ratio};
    }
    const Complex tail = FresnelFraction(x);
    return {tail, (FresnelTailAtZero() - Exp(Complex(0.0, -x * x)) * tail) / x};
}

// (K(s p) - K(s q)) / (p - q), and its limit s K'(s m) where p and q meet
// (K'(x) = 2 j x K(x) - 1).
Complex TailQuotient(double s, double p, double q, const Complex& kp, const Complex& kq) {
    if (s * std::fabs(p - q) >= kQuotientStep) return (kp - kq) / (p - q);
    const double x = 0.5 * s * (p + q);
    return (Times(FresnelTail(x), 0.0, 2.0 * x) - 1.0) * s;
}

// The truncated half plane as a sheet for phiPrime in [0, pi] and q (the
// hard coefficient over sin(phi) and the sheet's ends, FringeSheet). The
// hard coefficient's sin(phi) / (2 q) is cos(phi/2) on the Keller cone;
// (K(0) - e^{-j s^2 q^2} D_h) / q is taken as
// s (1 / sq) int_0^{sq} e^{-j t^2} dt + e^{-j s^2 q^2} (K(sp) - K(sq)) / (p - q),
// finite where q is 0.
FringeSheet LitHalfPlaneSheet(double phiPrime, double q, double reach) {
    const double p = std::max(std::cos(0.5 * phiPrime), kLeastCosine);
    const double s = std::sqrt(2.0 * reach);
    const Complex kp = FresnelTail(s * p);
    const FresnelValues atQ = Fresnel(s * q);
    const Complex& kq = atQ.tail;
    const Complex quotient = TailQuotient(s, p, q, kp, kq);
    const Complex far = Exp(Complex(0.0, -2.0 * reach * q * q));
    // 2c, c = e^{j pi/4} / sqrt(pi).
    const Complex twoC = Complex(1.0, 1.0) * std::sqrt(2.0 / PI);
    const Complex scale = twoC * (1.0 / (p + q));
    return {scale * (FresnelTailAtZero() - far * (kp + quotient * q)) * std::sin(0.5 * phiPrime),
            scale * (atQ.ratio * s + far * quotient) * 0.5, Complex(1.0, 0.0) - twoC * kp * far};
}

// The same with the hard coefficient whole, for phi in [0, 2 pi].
TruncatedFringe LitHalfPlane(double phiPrime, double phi, double q, double reach) {
    const FringeSheet sheet = LitHalfPlaneSheet(phiPrime, q, reach);
    return {sheet.soft, sheet.hard * std::sin(phi)};
}

// The half plane's closed form less its truncated form on the Keller cone:
// what its face would radiate beyond where it ends, for phiPrime in [0, pi].
TruncatedFringe LitHalfPlaneTail(double phiPrime, double phi, double reach) {
    const FringeCoefficients whole = HalfPlaneFringe(phiPrime, phi);
    const TruncatedFringe truncated =
        LitHalfPlane(phiPrime, phi, std::max(std::sin(0.5 * phi), 0.0), reach);
    return {Complex(whole.soft, 0.0) - truncated.soft, Complex(whole.hard, 0.0) - truncated.hard};
}

// The share of a face's tail that is taken out for x = s min(p, q) (a
// plate's soft tail) or s max(p, q) (a wedge's tails): 1 below kNearSide, 0
// above kFarSide, a cubic step between.
double TailWeight(double x) { return CubicStep((kFarSide - x) / (kFarSide - kNearSide)); }

// phiPrime and phi seen from the face's other side (phiPrime and phi taken
// as 2 pi less them), for a wave that comes from there.
void FromOtherSide(double& phiPrime, double& phi) {
    phiPrime = 2.0 * PI - phiPrime;
    phi = 2.0 * PI - phi;
}

// The weight of the tail of a face, whose angles facePhiPrime and facePhi
// are measured from it, as a half plane in its plane lit from the side that
// the wave lights or from behind (lit false); reach as for the half plane.
// The angles are left as that half plane's.
double FaceTailWeight(double& facePhiPrime, double& facePhi, bool lit, double reach) {
    if (!lit) FromOtherSide(facePhiPrime, facePhi);
    const double p = std::cos(0.5 * facePhiPrime);
    const double q = std::max(std::sin(0.5 * facePhi), 0.0);
    return TailWeight(std::sqrt(2.0 * reach) * std::max(p, q));
}

// How a wedge's faces end, for TruncatedTerms.
struct FaceEnds {
    bool oEnds;
    bool nEnds;
    double oReach;
    double nReach;
};

// The wedge's summed terms less half the weighted tails of the faces whose
// currents end at the edge; each tail is that of a half plane in the face's
// plane (a face the wave does not light is lit from behind: its terms in
// the sum are those of the half plane lit from there). Away from the
// grazing singularity the tail is left in: beyond a convex wedge's faces
// the surface goes on around the body, and the far side's diffraction of
// the fringe currents that reach it, the tail's counterpart, is not
// modelled.
TruncatedFringe TruncatedTerms(double n, double phiPrime, double phi, bool oFace, bool nFace,
                               const FaceEnds& ends, double& nearestPole) {
    WedgeTerms terms = SummedTerms(n, phiPrime, phi, oFace, nFace);
    nearestPole = terms.nearestPole;
    TruncatedFringe sum{Complex(terms.value.soft, 0.0), Complex(terms.value.hard, 0.0)};
    const auto takeTail = [&sum](double facePhiPrime, double facePhi, bool lit, double reach) {
        const double half = 0.5 * FaceTailWeight(facePhiPrime, facePhi, lit, reach);
        if (half == 0.0) return;
        const TruncatedFringe tail = LitHalfPlaneTail(facePhiPrime, facePhi, reach);
        sum.soft = sum.soft - tail.soft * half;
        sum.hard = sum.hard - tail.hard * half;
    };
    if (ends.oEnds) takeTail(phiPrime, phi, phiPrime < PI, ends.oReach);
    if (ends.nEnds) {
        takeTail(n * PI - phiPrime, n * PI - phi, phiPrime > (n - 1.0) * PI, ends.nReach);
    }
    return sum;
}

// What an observer towards phi sees of a wedge's fringe wave: the share of
// it and the direction (seen) whose coefficients stand for it. Beyond the
// faces (phi above n pi) the wedge hides its edge, except where a face's
// currents radiate along it near grazing (its tail's weight): the field of
// currents in a face's plane goes on across that plane, as in the mirror
// direction on the near face's open side. In a face's plane, the mean of
// the two sides.
struct SeenFringe {
    double share;
    double phi;
};

SeenFringe Seen(double n, double phiPrime, double phi, const FaceEnds& ends) {
    const auto weight = [](double facePhiPrime, double facePhi, bool lit, bool faceEnds,
                           double reach) {
        return faceEnds ? FaceTailWeight(facePhiPrime, facePhi, lit, reach) : 0.0;
    };
    const bool oLit = phiPrime < PI;
    const bool nLit = phiPrime > (n - 1.0) * PI;
    if (phi > n * PI) {
        // Mirrored in the nearer face's plane.
        if (phi - n * PI < 2.0 * PI - phi) {
            const double seen = 2.0 * n * PI - phi;
            return {weight(n * PI - phiPrime, n * PI - seen, nLit, ends.nEnds, ends.nReach), seen};
        }
        const double seen = 2.0 * PI - phi;
        return {weight(phiPrime, seen, oLit, ends.oEnds, ends.oReach), seen};
    }
    if (phi < kOnFace) {
        return {0.5 * (1.0 + weight(phiPrime, phi, oLit, ends.oEnds, ends.oReach)), phi};
    }
    if (phi > n * PI - kOnFace) {
        return {
            0.5 * (1.0 + weight(n * PI - phiPrime, n * PI - phi, nLit, ends.nEnds, ends.nReach)),
            phi};
    }
    return {1.0, phi};
}

// An observer behind a wedge's faces (phi above n pi), where the wedge
// hides its edge, sees the fringe wave of the nearer face's plane fading
// over kWedgeTransition, the sine of the true angle from that plane (sin
// beta times the sine of the turn about the edge): continuous through the
// faces' planes and, where the planes meet, along the edge's line.
SeenFringe FadedBehindFaces(double n, double phi, double sinBeta) {
    if (phi <= n * PI) return {1.0, phi};
    const bool nearN = phi - n * PI < 2.0 * PI - phi;
    const double behind = std::sin(nearN ? phi - n * PI : 2.0 * PI - phi);
    return {1.0 - CubicStep(sinBeta * behind / kWedgeTransition), nearN ? n * PI : 0.0};
}

// A wedge's faces: their vectors, the o-face's normal into the free space,
// the exterior angle over pi and the incidence from the o-face.
struct WedgeFaces {
    Vector3 oFaceVector;
    Vector3 oNormal;
    Vector3 nFaceVector;
    double n;
    double phiPrime;
};

// The field of a wedge's fringe currents (as FringeCurrentField) along its
// own line, towards direction (+e or -e; taken as the nearer): each face's
// hard sheet (WedgeFaceSheets) radiates G sin beta' along its face vector
// there, whatever the side it is seen from; the soft currents and the
// sheets' ends, all along e, radiate nothing along it.
Phasor WedgeLineField(const Vector3& edge, const WedgeFaces& faces, const Vector3& propagation,
                      const Phasor& incident, const Vector3& direction, bool oFaceCurrents,
                      bool nFaceCurrents) {
    const Vector3 across = edge.Cross(propagation);
    const double sin2BetaPrime = across.Dot(across);
    if (sin2BetaPrime < kAlongEdge) return {};
    // s . t = +-cos beta' along the line: the ray cosine is cos beta' / (1 +
    // cos beta') towards +e, -cos beta' / (1 - cos beta') towards -e.
    const double cosBetaPrime = edge.Dot(propagation);
    const double sense = edge.Dot(direction) < 0.0 ? -1.0 : 1.0;
    const double mu = sense * cosBetaPrime / (1.0 + sense * cosBetaPrime);
    const WedgeSheets sheets =
        WedgeFaceSheets(faces.n, faces.phiPrime, mu, mu, oFaceCurrents, nFaceCurrents);
    // -sigma for each face (FringeSheetField): phi turns from the o-face
    // towards its normal, the n-face's angle the other way.
    const double turn = faces.oNormal.Dot(faces.oFaceVector.Cross(edge)) < 0.0 ? -1.0 : 1.0;
    const Vector3 line = (faces.oFaceVector * sheets.oFace - faces.nFaceVector * sheets.nFace) *
                         (turn * std::sqrt(sin2BetaPrime));
    return Along(line, incident.Dot(across)) * (-1.0 / (2.0 * PI * sin2BetaPrime));
}

}  // namespace

Complex FresnelTail(double x) { return Fresnel(x).tail; }

FringeSheet TruncatedHalfPlaneSheet(double phiPrime, double q, double reach) {
    const FringeSheet truncated = LitHalfPlaneSheet(phiPrime, q, reach);
    const double p = std::cos(0.5 * phiPrime);
    const double weight = TailWeight(std::sqrt(2.0 * reach) * std::min(p, q));
    if (weight == 1.0) return truncated;
    // The infinite face's soft coefficient, finite here: the weight is below
    // 1 only where s p and s q are both above kNearSide.
    const Complex whole(std::sin(0.5 * phiPrime) / (p + q), 0.0);
    return {truncated.soft * weight + whole * (1.0 - weight), truncated.hard, truncated.ends};
}

TruncatedFringe TruncatedHalfPlaneFringe(double phiPrime, double phi, double q, double reach) {
    if (phiPrime > PI) FromOtherSide(phiPrime, phi);
    const FringeSheet sheet = TruncatedHalfPlaneSheet(phiPrime, q, reach);
    return {sheet.soft, sheet.hard * std::sin(phi)};
}

TruncatedFringe TruncatedWedgeFringe(double n, double phiPrime, double phi, bool oFaceCurrents,
                                     bool nFaceCurrents, double oReach, double nReach) {
    const FaceEnds ends{oFaceCurrents, nFaceCurrents, oReach, nReach};
    const SeenFringe seen = Seen(n, phiPrime, phi, ends);
    if (seen.share == 0.0) return {};
    const bool oFace = oFaceCurrents && phiPrime < PI;
    const bool nFace = nFaceCurrents && phiPrime > (n - 1.0) * PI;
    double nearestPole = 1.0;
    const TruncatedFringe value =
        TruncatedTerms(n, phiPrime, seen.phi, oFace, nFace, ends, nearestPole);
    if (nearestPole >= kNearBoundary) return {value.soft * seen.share, value.hard * seen.share};
    double unused = 1.0;
    const TruncatedFringe before =
        TruncatedTerms(n, phiPrime, seen.phi - kBoundaryStep, oFace, nFace, ends, unused);
    const TruncatedFringe after =
        TruncatedTerms(n, phiPrime, seen.phi + kBoundaryStep, oFace, nFace, ends, unused);
    const double half = 0.5 * seen.share;
    return {(before.soft + after.soft) * half, (before.hard + after.hard) * half};
}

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

WedgeSheets WedgeFaceSheets(double n, double phiPrime, double oCosine, double nCosine,
                            bool oFaceCurrents, bool nFaceCurrents) {
    const bool oFace = oFaceCurrents && phiPrime < PI;
    const bool nFace = nFaceCurrents && phiPrime > (n - 1.0) * PI;
    if (n < 1.0 && oFace && nFace && IsImageCorner(n)) return {};
    const LitFaces lit = WavesOnFaces(n, phiPrime, oFace, nFace);
    return {FaceSheetHard(n, phiPrime, lit.oFace, oCosine),
            FaceSheetHard(n, n * PI - phiPrime, lit.nFace, nCosine)};
}

Phasor WedgeFringeField(const Vector3& edge, const Vector3& oFaceVector, const Vector3& oNormal,
                        const Vector3& nFaceVector, double n, const Vector3& propagation,
                        const Phasor& incident, const Vector3& direction, bool oFaceCurrents,
                        bool nFaceCurrents) {
    const double phiPrime = AngleFromFace(oNormal, oFaceVector, -propagation);
    const double sinBeta = edge.Cross(direction).Length();
    const SeenFringe seen =
        FadedBehindFaces(n, AngleFromFace(oNormal, oFaceVector, direction), sinBeta);
    const FringeCoefficients fringe =
        WedgeFringe(n, phiPrime, seen.phi, oFaceCurrents, nFaceCurrents);
    const Phasor beside =
        FringeCurrentField(edge, propagation, incident, direction,
                           TruncatedFringe{Complex(fringe.soft, 0.0), Complex(fringe.hard, 0.0)}) *
        seen.share;
    if (sinBeta >= kWedgeTransition) return beside;
    const double weight = CubicStep(sinBeta / kWedgeTransition);
    const WedgeFaces faces{oFaceVector, oNormal, nFaceVector, n, phiPrime};
    return beside * weight + WedgeLineField(edge, faces, propagation, incident, direction,
                                            oFaceCurrents, nFaceCurrents) *
                                 (1.0 - weight);
}

double AngleFromFace(const Vector3& faceNormal, const Vector3& faceVector, const Vector3& d) {
    const double angle = std::atan2(faceNormal.Dot(d), faceVector.Dot(d));
    return angle < 0.0 ? angle + 2.0 * PI : angle;
}

double SinBeta(const Vector3& e, const Vector3& s) {
    return std::max(e.Cross(s).Length(), kAlongEdgeSine);
}

Phasor FringeCurrentField(const Vector3& edge, const Vector3& propagation, const Phasor& incident,
                          const Vector3& direction, const TruncatedFringe& fringe) {
    const Vector3 across = edge.Cross(propagation);
    const double sin2BetaPrime = across.Dot(across);
    if (sin2BetaPrime < kAlongEdge) return {};
    const Phasor radiated =
        Along(edge - direction * edge.Dot(direction), incident.Dot(edge) * fringe.soft) +
        Along(edge.Cross(direction) * (std::sqrt(sin2BetaPrime) / SinBeta(edge, direction)),
              incident.Dot(across) * fringe.hard);
    return radiated * (-1.0 / (2.0 * PI * sin2BetaPrime));
}

HardSheet HardSheetDirections(const Vector3& edge, const Vector3& faceVector,
                              const Vector3& litNormal, const Vector3& ray,
                              const Vector3& direction) {
    const double cosBetaPrime = edge.Dot(ray);
    const double sin2BetaPrime = 1.0 - cosBetaPrime * cosBetaPrime;
    const Vector3 w = ray - edge * (cosBetaPrime * (1.0 - direction.Dot(ray)) / sin2BetaPrime);
    const double sense = litNormal.Dot(edge.Cross(faceVector)) < 0.0 ? 1.0 : -1.0;
    return {(w - direction * w.Dot(direction)) * sense,
            (edge - direction * edge.Dot(direction)) * (sense * cosBetaPrime)};
}

Phasor FringeSheetField(const Vector3& edge, const Vector3& faceVector, const Vector3& litNormal,
                        const Vector3& propagation, const Phasor& incident,
                        const Vector3& direction, const FringeSheet& sheet) {
    const Vector3 across = edge.Cross(propagation);
    const double sin2BetaPrime = across.Dot(across);
    if (sin2BetaPrime < kAlongEdge) return {};
    const Vector3 ray = edge * edge.Dot(propagation) + faceVector * std::sqrt(sin2BetaPrime);
    const HardSheet hard = HardSheetDirections(edge, faceVector, litNormal, ray, direction);
    const Complex drive = incident.Dot(across);
    const Phasor radiated =
        Along(edge - direction * edge.Dot(direction), incident.Dot(edge) * sheet.soft) +
        Along(hard.sheet, drive * sheet.hard) + Along(hard.ends, drive * sheet.ends);
    return radiated * (-1.0 / (2.0 * PI * sin2BetaPrime));
}

}  // namespace orvo
