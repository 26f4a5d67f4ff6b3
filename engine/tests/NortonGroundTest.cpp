// The Norton surface wave of the ground base class: the attenuation function
// against its integral representation, and the field near a well-conducting
// ground against the doubling of image theory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "Constants.h"
#include "GndFinite.h"
#include "GroundTestSupport.h"

namespace orvo {
namespace test {
namespace {

// F(p) = 1 - sqrt(pi) z e^{z^2} erfc(z), z = j sqrt(p), through
// e^{z^2} erfc(z) = 2/sqrt(pi) Integral(0..inf) exp(-t^2 - 2 z t) dt, by
// Simpson's rule in double.
Cd AttenuationByIntegral(Cd p) {
    const Cd z = Cd(0.0, 1.0) * std::sqrt(p);
    // The integrand peaks at t = -Re z when that is positive and oscillates
    // at 2 Im z: the interval and the step follow.
    const double end = 12.0 + 2.0 * std::max(0.0, -z.real());
    const int intervals = 2 * static_cast<int>(std::max(10000.0, 100.0 * end * std::abs(z)));
    const double h = end / intervals;
    Cd sum = 0.0;
    for (int i = 0; i <= intervals; ++i) {
        const double t = i * h;
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        sum += weight * std::exp(-t * t - 2.0 * z * t);
    }
    return 1.0 - 2.0 * z * sum * (h / 3.0);
}

struct AttenuationCase {
    double re;
    double im;
    // Absolute tolerance: the series and Simpson's rule agree to 1.5e-12
    // inside |z| = 3; the asymptotic form of six terms just beyond it is good
    // to a few 1e-4.
    double tolerance;
};

TEST(NortonAttenuationTest, MatchesTheIntegralRepresentation) {
    InitConstants();
    const AttenuationCase cases[] = {
        // Series, |z| <= 3.
        {0.0, 0.0, 1e-11},
        {0.01, 0.0, 1e-11},
        {0.5, 0.5, 1e-11},
        {2.0, -1.0, 1e-11},
        {0.0, 4.0, 1e-11},
        {-3.0, 4.0, 1e-11},
        {8.0, -3.0, 1e-11},
        // Asymptotic, |z| > 3; Im p > 0 gives Re z < 0 and the exponential
        // correction.
        {9.5, -2.0, 1e-3},
        {20.0, 10.0, 2e-4},
        {30.0, -10.0, 1e-4},
        {100.0, 50.0, 1e-6},
        {1e4, -3e3, 1e-8},
    };
    for (const AttenuationCase& c : cases) {
        const Cd p(c.re, c.im);
        ExpectNear(AttenuationByIntegral(p), Ground::NortonAttenuation(Complex(c.re, c.im)),
                   c.tolerance, 1e-13, "F(p)");
    }
}

// Far out, F(p) ~ -1/(2p): the ground wave falls as 1/R^2.
TEST(NortonAttenuationTest, LargeNumericalDistanceLimit) {
    const Cd p(400.0, -250.0);
    ExpectNear(-1.0 / (2.0 * p), Ground::NortonAttenuation(Complex(400.0, -250.0)), 0.0, 1e-2,
               "F(p) large");
}

// A numerical distance on the negative real axis with a rounding-size
// imaginary part of either sign (a nearly perfect ground) is taken from the
// lossy side: F ~ -1/(2p), not an overflow.
TEST(NortonAttenuationTest, NegativeRealDistanceIsTakenFromTheLossySide) {
    for (const double noise : {1e-4, 0.0, -1e-4}) {
        const Complex f = Ground::NortonAttenuation(Complex(-3.7e5, noise));
        EXPECT_TRUE(std::isfinite(f.re) && std::isfinite(f.im));
        ExpectNear(Cd(1.0 / (2.0 * 3.7e5), 0.0), f, 1e-9, 1e-3, "F on the cut");
    }
    // Clearly above the cut the exponential term of the reflection stays:
    // |F| grows like |z exp(z^2)| = sqrt(|p|) exp(-Re p).
    const Complex above = Ground::NortonAttenuation(Complex(-20.0, 5.0));
    EXPECT_GT(Abs(above), 1e6);
}

// On either side of the switch at |z| = 3 (|p| = 9), for every phase of p:
// just inside, the series agrees with the integral to 1e-9 (9.4e-10 at the
// phase where its terms cancel most); just outside, the six-term asymptotic
// form is within its truncation error, which is largest (about 4e-3) for a
// real positive p.
TEST(NortonAttenuationTest, BothFormsHoldAtTheSwitch) {
    for (const double phase : {-3.0, -2.0, -1.0, -0.3, 0.0, 0.6, 1.5, 2.5}) {
        const Cd inside = std::polar(8.95, phase);
        ExpectNear(AttenuationByIntegral(inside),
                   Ground::NortonAttenuation(Complex(inside.real(), inside.imag())), 5e-9, 1e-13,
                   "F(p) inside the switch");
        const Cd outside = std::polar(9.05, phase);
        ExpectNear(AttenuationByIntegral(outside),
                   Ground::NortonAttenuation(Complex(outside.real(), outside.imag())), 5e-3, 1e-5,
                   "F(p) outside the switch");
    }
}

// A vertical element on a nearly perfect ground: at the surface, far out,
// the vertical field is twice the direct one (image in phase, attenuation
// 1), and the radial (tangential) field vanishes.
TEST(SurfaceWaveFieldTest, VerticalElementOnAConductorDoublesTheDirectField) {
    InitConstants();
    TestFieldStore store;
    GndFinite ground(1e7, 1.0, 0, -1e10, 1e10);
    ground.SetFrequency(299.7925);
    ElementRadiator radiator(&store, Vector3(0, 0, 0), Vector3(0, 0, 1), 0.01);
    for (const double rho : {20.0, 50.0}) {
        for (const double phi : {0.0, 1.0}) {
            const CVec e = Take(ground.FindSurfaceWaveField(radiator, rho, phi, 0.0));
            Complex g;
            radiator.EvaluateG(g, rho, phi, 0.0);
            // Ec X / R, Ec = -j 188.367.
            const double direct = 188.367 * Abs(g) / rho;
            EXPECT_NEAR(2.0 * direct, std::abs(e[2]), 0.01 * direct);
            EXPECT_LT(std::hypot(std::abs(e[0]), std::abs(e[1])), 1e-3 * std::abs(e[2]));
        }
    }
    EXPECT_EQ(0, store.OnLoan());
}

}  // namespace
}  // namespace test
}  // namespace orvo
