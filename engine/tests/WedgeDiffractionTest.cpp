// The wedge diffraction coefficient against closed forms: the transition
// function's asymptotes, Keller's half-plane coefficient far from the shadow
// boundaries, and continuity of the total field across a shadow boundary.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "Constants.h"
#include "WedgeDiffraction.h"

namespace orvo {
namespace {

std::complex<double> ToStd(const Complex& c) { return {c.Real(), c.Imag()}; }

TEST(TransitionFunctionTest, MatchesAsymptotesAndTable) {
    // Small argument: F ~ [sqrt(pi x) e^{j pi/4} - 2 j x - (2/3) x^2] e^{jx}.
    for (double x : {1e-4, 1e-3, 0.05}) {
        const std::complex<double> expected = (std::sqrt(M_PI * x) * std::polar(1.0, M_PI / 4.0) -
                                               std::complex<double>(0, 2 * x) - 2.0 / 3.0 * x * x) *
                                              std::polar(1.0, x);
        EXPECT_LT(std::abs(ToStd(TransitionFunction(x)) - expected), 2e-3 * std::abs(expected))
            << x;
    }
    // Large argument: F ~ 1 + j/(2x) - 3/(4x^2).
    for (double x : {10.0, 100.0}) {
        const Complex f = TransitionFunction(x);
        // The asymptote itself: a few roundings.
        EXPECT_NEAR(f.Real(), 1.0 - 0.75 / (x * x), 4e-15);
        EXPECT_NEAR(f.Imag(), 0.5 / x, 4e-15);
    }
    // Continuous at the table points and at the ends of the table; at 5.5
    // the two-term asymptote meets the table within the table's accuracy.
    for (double x : {0.3, 0.5, 0.7, 1.0, 1.5, 2.3, 4.0, 5.5}) {
        const Complex below = TransitionFunction(x * (1.0 - 1e-5));
        const Complex above = TransitionFunction(x * (1.0 + 1e-5));
        EXPECT_LT(Abs(below - above), x < 5.0 ? 2e-3 : 1e-2) << x;
    }
    const Complex at = TransitionFunction(0.5);
    EXPECT_NEAR(at.Real(), 0.6768, 1e-4);
    EXPECT_NEAR(at.Imag(), 0.2682, 1e-4);
    // F(-x) = conj F(x).
    for (double x : {0.1, 0.8, 3.0, 20.0}) {
        EXPECT_EQ(TransitionFunction(-x), Conj(TransitionFunction(x)));
    }
}

// Keller's half-plane coefficient, k = 2 pi, lambda = 1.
std::complex<double> KellerTerm(double beta, double m, double n, double sinBeta0) {
    const std::complex<double> p = -std::polar(1.0, -M_PI / 4.0) / (4.0 * M_PI * n * sinBeta0);
    return p / std::tan((M_PI + m * beta) / (2.0 * n));
}

TEST(WedgeDiffractionTest, HalfPlaneFarFromBoundariesIsKeller) {
    const WaveNumber wave;
    const double n = 2.0;
    const std::array<double, 4> distances{1e4, 1e4, 1e4, 1e4};
    struct Case {
        double phiPrimeDeg;
        double phiDeg;
        double sinBeta0;
    };
    const Case cases[] = {{30, 100, 1.0}, {60, 300, 1.0}, {45, 150, 0.7}, {120, 20, 0.9}};
    for (const Case& c : cases) {
        const double pp = c.phiPrimeDeg * M_PI / 180.0;
        const double p = c.phiDeg * M_PI / 180.0;
        const WedgeTerms w = WedgeDiffraction(wave, pp, p, c.sinBeta0, n, distances);
        const std::complex<double> t1 = KellerTerm(p - pp, 1, n, c.sinBeta0);
        const std::complex<double> t2 = KellerTerm(p - pp, -1, n, c.sinBeta0);
        const std::complex<double> t3 = KellerTerm(p + pp, 1, n, c.sinBeta0);
        const std::complex<double> t4 = KellerTerm(p + pp, -1, n, c.sinBeta0);
        const std::complex<double> soft = t1 + t2 - t3 - t4;
        const std::complex<double> hard = t1 + t2 + t3 + t4;
        EXPECT_LT(std::abs(ToStd(SoftCoefficient(w.terms)) - soft), 2e-3 * std::abs(soft))
            << c.phiPrimeDeg << " " << c.phiDeg;
        EXPECT_LT(std::abs(ToStd(HardCoefficient(w.terms)) - hard), 2e-3 * std::abs(hard));
    }
}

// Across the incident shadow boundary phi = phi' + pi the geometrical-optics
// field drops by the incident field; the term t2 (beta-, m = -1) must jump by exactly that,
// sqrt(L) in coefficient units (plane wave, lambda = 1), so that the total
// field stays continuous. On the boundary the term is finite: the limit
// from one side.
TEST(WedgeDiffractionTest, TotalFieldContinuousAcrossShadowBoundary) {
    const WaveNumber wave;
    for (double L : {1.0, 10.0, 100.0}) {
        const std::array<double, 4> distances{L, L, L, L};
        const double phiPrime = 0.5;
        const double boundary = phiPrime + PI;
        const double delta = 2e-3 / std::sqrt(L);
        auto term2 = [&](double phi) {
            return WedgeDiffraction(wave, phiPrime, phi, 1.0, 2.0, distances).terms[1];
        };
        const Complex lit = term2(boundary - delta);
        const Complex shadow = term2(boundary + delta);
        EXPECT_NEAR(Abs(shadow - lit), std::sqrt(L), 0.02 * std::sqrt(L)) << L;
        const Complex on = term2(boundary);
        EXPECT_LT(std::min(Abs(on - lit), Abs(on - shadow)), 0.02 * std::sqrt(L));
        EXPECT_TRUE(std::isfinite(on.Real()) && std::isfinite(on.Imag()));
    }
}

// Each boundary's own term keeps its side's value right up to the boundary,
// where the coefficient takes its small-angle limit (1e-7 radian off):
// that limit once took the n-face reflection boundary's lit side from both
// sides. A term the caller finds on its boundary (litWithin: its ray
// counted lit) takes the lit side's value, whatever side the angles give.
TEST(WedgeDiffractionTest, BoundaryTermsKeepTheirSideUpToTheBoundary) {
    struct BoundaryCase {
        const char* name;
        double phiPrime;
        double boundary;
        double towardsLit;  // the sign of phi's step into the lit side
        std::size_t term;
    };
    const BoundaryCase cases[] = {
        {"incident shadow boundary", 0.5, 0.5 + PI, -1.0, 1},
        {"o-face reflection boundary", 0.5, PI - 0.5, -1.0, 3},
        {"n-face reflection boundary", 2.0 * PI - 0.5, PI + 0.5, 1.0, 2},
    };
    const WaveNumber wave;
    for (const BoundaryCase& c : cases) {
        for (double L : {1.0, 10.0}) {
            const std::array<double, 4> distances{L, L, L, L};
            const auto term = [&](double offset, bool litOnBoundary) {
                BoundaryLight lit;
                lit.within[c.term] = litOnBoundary ? 1e-4 : 0.0;
                return WedgeDiffraction(wave, c.phiPrime, c.boundary + c.towardsLit * offset, 1.0,
                                        2.0, distances, lit)
                    .terms[c.term];
            };
            // 2e-3 / sqrt(L) off, the term moves by a hundredth of its
            // sqrt(L) jump on its way to the boundary.
            const double near = 1e-7;
            const double off = 2e-3 / std::sqrt(L);
            const double tolerance = 0.02 * std::sqrt(L);
            EXPECT_LT(Abs(term(near, false) - term(off, false)), tolerance) << c.name << " " << L;
            EXPECT_LT(Abs(term(-near, false) - term(-off, false)), tolerance)
                << c.name << " " << L;
            EXPECT_NEAR(Abs(term(near, false) - term(-near, false)), std::sqrt(L), tolerance)
                << c.name << " " << L;
            EXPECT_LT(Abs(term(-near, true) - term(near, false)), tolerance) << c.name << " " << L;
        }
    }
}

TEST(WedgeDiffractionTest, ArgumentsAreTransitionOverTwoPi) {
    const WaveNumber wave;
    const std::array<double, 4> distances{3, 3, 3, 3};
    const WedgeTerms w = WedgeDiffraction(wave, 0.4, 2.0, 1.0, 2.0, distances);
    // Term 1, N = 0: a = 2 cos^2(beta-/2).
    const double a = 2.0 * std::pow(std::cos((2.0 - 0.4) / 2.0), 2.0);
    EXPECT_NEAR(w.arguments[0], a * 3.0, 1e-14);
}

}  // namespace
}  // namespace orvo
