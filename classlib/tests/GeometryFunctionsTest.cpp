#include <gtest/gtest.h>

#include <cmath>

#include "Complex.h"
#include "GeometryFunctions.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

TEST(GeometryFunctions, SafeAcosSnapsNearThePoles) {
    EXPECT_EQ(SafeAcos(0.995f), 0.0f);
    EXPECT_EQ(SafeAcos(0.99f), 0.0f);
    EXPECT_EQ(SafeAcos(-0.995f), kPi);
    EXPECT_EQ(SafeAcos(1.5f), 0.0f);
    EXPECT_FLOAT_EQ(SafeAcos(0.5f), kPi / 3.0f);
    EXPECT_FLOAT_EQ(SafeAcos(-0.5f), 2.0f * kPi / 3.0f);
}

struct AngleCase {
    float y;
    float x;
    float planar;
    float safe;
};

TEST(GeometryFunctions, PlanarAngleAndSafeAtan2Guards) {
    const AngleCase cases[] = {
        {1.0f, 1.0f, kPi / 4.0f, kPi / 4.0f},
        {-1.0f, -1.0f, -3.0f * kPi / 4.0f, -3.0f * kPi / 4.0f},
        {2.0f, 0.0f, kPi / 2.0f, kPi / 2.0f},
        {-2.0f, 1e-11f, -kPi / 2.0f, std::atan2(-2.0f, 1e-11f)},
        {0.0f, 0.0f, 0.0f, 0.0f},
        {5e-11f, -5e-11f, 0.0f, 0.0f},
        // Both at the guard: not above 1e-10 for PlanarAngle, but at least
        // 1e-10 for SafeAtan2.
        {1e-10f, 1e-10f, 0.0f, kPi / 4.0f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_FLOAT_EQ(PlanarAngle(c.y, c.x), c.planar) << c.y << " " << c.x;
        EXPECT_FLOAT_EQ(SafeAtan2(c.y, c.x), c.safe) << c.y << " " << c.x;
    }
}

TEST(GeometryFunctions, WrapAngleIntoOneTurn) {
    EXPECT_NEAR(WrapAngle(-0.1f), kTwoPi - 0.1f, 1e-6f);
    EXPECT_EQ(WrapAngle(6.2831850f), 0.0f);
    EXPECT_EQ(WrapAngle(kTwoPi), 0.0f);
    EXPECT_NEAR(WrapAngle(3.0f * kTwoPi + 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(WrapAngle(-5.0f * kTwoPi + 2.0f), 2.0f, 1e-5f);
}

TEST(GeometryFunctions, WrapAngleOfHugeAngleTerminates) {
    // Repeated subtraction of 2 pi would never change 1e30f.
    const float wrapped = WrapAngle(1e30f);
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, kTwoPi);
}

TEST(GeometryFunctions, NormalizeAnglesFoldsThetaBeyondPi) {
    float theta = 4.0f;
    float phi = 1.0f;
    NormalizeAngles(theta, phi);
    EXPECT_NEAR(theta, kTwoPi - 4.0f, 1e-6f);
    EXPECT_NEAR(phi, 1.0f + kPi, 1e-6f);
    // The direction is the same one: (sin t cos p, sin t sin p, cos t).
    EXPECT_NEAR(std::sin(theta) * std::cos(phi), std::sin(4.0f) * std::cos(1.0f), 1e-6f);
    EXPECT_NEAR(std::cos(theta), std::cos(4.0f), 1e-6f);
    theta = -0.5f;
    phi = 6.0f;
    NormalizeAngles(theta, phi);
    EXPECT_NEAR(theta, 0.5f, 1e-6f);
    EXPECT_NEAR(phi, 6.0f + kPi - kTwoPi, 1e-5f);
}

TEST(GeometryFunctions, DecibelsPhaseAndConversions) {
    EXPECT_FLOAT_EQ(ToDecibels(0.0f), -999.99f);
    EXPECT_FLOAT_EQ(ToDecibels(100.0f), 20.0f);
    EXPECT_FLOAT_EQ(ToDecibels(0.5f), 10.0f * std::log10(0.5f));
    EXPECT_FLOAT_EQ(PhaseDegrees(Complex(0.0f, 0.0f)), 0.0f);
    EXPECT_FLOAT_EQ(PhaseDegrees(Complex(1e-21f, -1e-21f)), 0.0f);
    EXPECT_FLOAT_EQ(PhaseDegrees(Complex(-1.0f, 1.0f)), 135.0f);
    EXPECT_FLOAT_EQ(RadToDeg(kPi), 180.0f);
    EXPECT_NEAR(DegToRad(90.0f), kPi / 2.0f, 1e-6f);
    EXPECT_EQ(ApplySign(2.0f, 1), 2.0f);
    EXPECT_EQ(ApplySign(2.0f, 0), -2.0f);
    EXPECT_EQ(ApplySign(-2.0f, -3), 2.0f);
}

TEST(GeometryFunctions, RoundTruncatesThenRoundsHalfUp) {
    const struct {
        float x;
        int rounded;
    } cases[] = {{2.5f, 3}, {2.49f, 2}, {-1.7f, -1}, {-0.4f, 0}, {0.0f, 0}, {7.0f, 7}};
    for (const auto& c : cases) EXPECT_EQ(Round(c.x), c.rounded) << c.x;
}

}  // namespace
