#include "GeometryFunctions.h"

#include <cmath>

#include "Complex.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kRadiansToDegrees = 57.29577951f;
constexpr float kDegreesToRadians = 0.01745329f;

// Parts below this are rounding noise around zero.
constexpr float kPhaseFloor = 1e-20f;
// Arguments below this have no reliable direction.
constexpr float kAngleFloor = 1e-10f;

}  // namespace

float PhaseDegrees(const Complex& c) {
    if (std::fabs(c.re) < kPhaseFloor && std::fabs(c.im) < kPhaseFloor) return 0.0f;
    return std::atan2(c.im, c.re) * kRadiansToDegrees;
}

float SafeAcos(float x) {
    if (x >= 0.99f) return 0.0f;
    if (x <= -0.99f) return kPi;
    return std::acos(x);
}

float PlanarAngle(float y, float x) {
    if (std::fabs(x) > kAngleFloor) return std::atan2(y, x);
    if (std::fabs(y) > kAngleFloor) return y > 0.0f ? kHalfPi : -kHalfPi;
    return 0.0f;
}

float SafeAtan2(float y, float x) {
    if (std::fabs(y) >= kAngleFloor || std::fabs(x) >= kAngleFloor) return std::atan2(y, x);
    return 0.0f;
}

float ApplySign(float x, int s) { return s > 0 ? x : -x; }

float WrapAngle(float x) {
    // fmod instead of repeated subtraction of 2 pi: the same value, but a huge
    // or infinite angle cannot loop forever.
    float wrapped = std::fmod(x, kTwoPi);
    if (wrapped < 0.0f) wrapped += kTwoPi;
    if (std::fabs(wrapped - kTwoPi) < 1e-6f) wrapped = 0.0f;
    return wrapped;
}

void NormalizeAngles(float& theta, float& phi) {
    theta = WrapAngle(theta);
    if (theta > kPi) {
        theta = kTwoPi - theta;
        phi += kPi;
    }
    phi = WrapAngle(phi);
}

float ToDecibels(float x) {
    if (x < 1e-20f) return -999.99f;
    return 10.0f * std::log10(x);
}

float RadToDeg(float x) { return x * kRadiansToDegrees; }

float DegToRad(float x) { return x * kDegreesToRadians; }

int Round(float x) {
    const int whole = static_cast<int>(x);
    return x - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
}
