#include <gtest/gtest.h>

#include <cmath>

#include "Complex.h"
#include "GeometryFunctions.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

TEST(GeometryFunctions, SafeAcosSnapsNearThePoles) {
    EXPECT_EQ(SafeAcos(0.995), 0.0);
    EXPECT_EQ(SafeAcos(0.99), 0.0);
    EXPECT_EQ(SafeAcos(-0.995), kPi);
    EXPECT_EQ(SafeAcos(1.5), 0.0);
    EXPECT_DOUBLE_EQ(SafeAcos(0.5), kPi / 3.0);
    EXPECT_DOUBLE_EQ(SafeAcos(-0.5), 2.0 * kPi / 3.0);
}

struct AngleCase {
    double y;
    double x;
    double planar;
    double safe;
};

TEST(GeometryFunctions, PlanarAngleAndSafeAtan2Guards) {
    const AngleCase cases[] = {
        {1.0, 1.0, kPi / 4.0, kPi / 4.0},
        {-1.0, -1.0, -3.0 * kPi / 4.0, -3.0 * kPi / 4.0},
        {2.0, 0.0, kPi / 2.0, kPi / 2.0},
        {-2.0, 1e-11, -kPi / 2.0, std::atan2(-2.0, 1e-11)},
        {0.0, 0.0, 0.0, 0.0},
        {5e-11, -5e-11, 0.0, 0.0},
        // Both at the guard: not above 1e-10 for PlanarAngle, but at least
        // 1e-10 for SafeAtan2.
        {1e-10, 1e-10, 0.0, kPi / 4.0},
    };
    for (const AngleCase& c : cases) {
        EXPECT_DOUBLE_EQ(PlanarAngle(c.y, c.x), c.planar) << c.y << " " << c.x;
        EXPECT_DOUBLE_EQ(SafeAtan2(c.y, c.x), c.safe) << c.y << " " << c.x;
    }
}

// Tolerances: fmod is exact; the arguments and the added 2 pi round by a few
// units of 4e-15 (the spacing of doubles near 30).
TEST(GeometryFunctions, WrapAngleIntoOneTurn) {
    EXPECT_NEAR(WrapAngle(-0.1), kTwoPi - 0.1, 1e-14);
    EXPECT_EQ(WrapAngle(6.2831850), 0.0);
    EXPECT_EQ(WrapAngle(kTwoPi), 0.0);
    EXPECT_NEAR(WrapAngle(3.0 * kTwoPi + 1.0), 1.0, 2e-14);
    EXPECT_NEAR(WrapAngle(-5.0 * kTwoPi + 2.0), 2.0, 2e-14);
}

TEST(GeometryFunctions, WrapAngleOfHugeAngleTerminates) {
    // Repeated subtraction of 2 pi would never change 1e30.
    const double wrapped = WrapAngle(1e30);
    EXPECT_GE(wrapped, 0.0);
    EXPECT_LT(wrapped, kTwoPi);
}

TEST(GeometryFunctions, NormalizeAnglesFoldsThetaBeyondPi) {
    double theta = 4.0;
    double phi = 1.0;
    NormalizeAngles(theta, phi);
    // A few double roundings of values below 2 pi.
    EXPECT_NEAR(theta, kTwoPi - 4.0, 1e-14);
    EXPECT_NEAR(phi, 1.0 + kPi, 1e-14);
    // The direction is the same one: (sin t cos p, sin t sin p, cos t).
    EXPECT_NEAR(std::sin(theta) * std::cos(phi), std::sin(4.0) * std::cos(1.0), 1e-14);
    EXPECT_NEAR(std::cos(theta), std::cos(4.0), 1e-14);
    theta = -0.5;
    phi = 6.0;
    NormalizeAngles(theta, phi);
    EXPECT_NEAR(theta, 0.5, 1e-14);
    EXPECT_NEAR(phi, 6.0 + kPi - kTwoPi, 1e-14);
}

TEST(GeometryFunctions, DecibelsPhaseAndConversions) {
    EXPECT_DOUBLE_EQ(ToDecibels(0.0), -999.99);
    EXPECT_DOUBLE_EQ(ToDecibels(100.0), 20.0);
    EXPECT_DOUBLE_EQ(ToDecibels(0.5), 10.0 * std::log10(0.5));
    EXPECT_DOUBLE_EQ(PhaseDegrees(Complex(0.0, 0.0)), 0.0);
    EXPECT_DOUBLE_EQ(PhaseDegrees(Complex(1e-21, -1e-21)), 0.0);
    EXPECT_DOUBLE_EQ(PhaseDegrees(Complex(-1.0, 1.0)), 135.0);
    EXPECT_DOUBLE_EQ(RadToDeg(kPi), 180.0);
    EXPECT_DOUBLE_EQ(DegToRad(90.0), kPi / 2.0);
    EXPECT_EQ(ApplySign(2.0, 1), 2.0);
    EXPECT_EQ(ApplySign(2.0, 0), -2.0);
    EXPECT_EQ(ApplySign(-2.0, -3), 2.0);
}

TEST(GeometryFunctions, RoundTruncatesThenRoundsHalfUp) {
    const struct {
        double x;
        int rounded;
    } cases[] = {{2.5, 3}, {2.49, 2}, {-1.7, -1}, {-0.4, 0}, {0.0, 0}, {7.0, 7}};
    for (const auto& c : cases) EXPECT_EQ(Round(c.x), c.rounded) << c.x;
}

}  // namespace
