#include <gtest/gtest.h>

#include <cmath>

#include "Constants.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each constant against its definition, to the double's own precision.
TEST(Constants, MatchTheirDefinitions) {
    InitConstants();
    const struct {
        const char* name;
        double value;
        double exact;
    } cases[] = {
        {"PI", PI, kPi},
        {"SQRT_PI", SQRT_PI, std::sqrt(kPi)},
        {"TWO_OVER_SQRT_PI", TWO_OVER_SQRT_PI, 2.0 / std::sqrt(kPi)},
        {"HALF_PI", HALF_PI, kPi / 2.0},
        {"DEG_TO_RAD", DEG_TO_RAD, kPi / 180.0},
        {"EULER_GAMMA", EULER_GAMMA, 0.57721566490153286},
        {"TWO_PI_ETA0", TWO_PI_ETA0, 2.0 * kPi * ETA0},
        {"ETA0_OVER_TWO_PI", ETA0_OVER_TWO_PI, ETA0 / (2.0 * kPi)},
        {"J_TWO_PI", J_TWO_PI.Imag(), 2.0 * kPi},
        {"MINUS_J_HALF_ETA0", MINUS_J_HALF_ETA0.Imag(), -ETA0 / 2.0},
        {"J_ETA_OVER_8PI2", J_ETA_OVER_8PI2.Imag(), ETA0 / (8.0 * kPi * kPi)},
    };
    for (const auto& c : cases) {
        // The tabulated values are rounded to five or six digits.
        EXPECT_NEAR(c.value, c.exact, 2e-5 * std::fabs(c.exact)) << c.name;
    }
    // ETA0 is close to sqrt(mu0 / eps0) and the speed of light to 1 / sqrt(mu0 eps0).
    const double mu0 = 4e-7 * kPi;
    EXPECT_NEAR(ETA0, std::sqrt(mu0 / 8.854187817e-12), 0.01);
    EXPECT_NEAR(SPEED_OF_LIGHT, 1e-6 / std::sqrt(mu0 * 8.854187817e-12), 0.01);
    EXPECT_NEAR(EPS0, 8.85e-12, 1e-18);
    EXPECT_TRUE(J_ONE == Complex(0.0, 1.0));
    EXPECT_EQ(J_TWO_PI.Real(), 0.0);
    EXPECT_EQ(MINUS_J_HALF_ETA0.Real(), 0.0);
    EXPECT_EQ(J_ETA_OVER_8PI2.Real(), 0.0);
}

}  // namespace
