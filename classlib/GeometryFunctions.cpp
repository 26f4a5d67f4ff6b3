#include "GeometryFunctions.h"

#include <cmath>

#include "Complex.h"
#include "Constants.h"

namespace {

constexpr double kTwoPi = 2.0 * PI;
constexpr double kHalfPi = PI / 2.0;
constexpr double kRadiansToDegrees = 180.0 / PI;
constexpr double kDegreesToRadians = PI / 180.0;

// Parts below this are rounding noise around zero.
constexpr double kPhaseFloor = 1e-20;
// Arguments below this have no reliable direction.
constexpr double kAngleFloor = 1e-10;

}  // namespace

double PhaseDegrees(const Complex& c) {
    if (std::fabs(c.re) < kPhaseFloor && std::fabs(c.im) < kPhaseFloor) return 0.0;
    return std::atan2(c.im, c.re) * kRadiansToDegrees;
}

double SafeAcos(double x) {
    if (x >= 0.99) return 0.0;
    if (x <= -0.99) return PI;
    return std::acos(x);
}

double PlanarAngle(double y, double x) {
    if (std::fabs(x) > kAngleFloor) return std::atan2(y, x);
    if (std::fabs(y) > kAngleFloor) return y > 0.0 ? kHalfPi : -kHalfPi;
    return 0.0;
}

double SafeAtan2(double y, double x) {
    if (std::fabs(y) >= kAngleFloor || std::fabs(x) >= kAngleFloor) return std::atan2(y, x);
    return 0.0;
}

double ApplySign(double x, int s) { return s > 0 ? x : -x; }

double WrapAngle(double x) {
    // fmod instead of repeated subtraction of 2 pi: the same value, but a huge
    // or infinite angle cannot loop forever.
    double wrapped = std::fmod(x, kTwoPi);
    if (wrapped < 0.0) wrapped += kTwoPi;
    if (std::fabs(wrapped - kTwoPi) < 1e-6) wrapped = 0.0;
    return wrapped;
}

void NormalizeAngles(double& theta, double& phi) {
    theta = WrapAngle(theta);
    if (theta > PI) {
        theta = kTwoPi - theta;
        phi += PI;
    }
    phi = WrapAngle(phi);
}

double ToDecibels(double x) {
    if (x < 1e-20) return -999.99;
    return 10.0 * std::log10(x);
}

double RadToDeg(double x) { return x * kRadiansToDegrees; }

double DegToRad(double x) { return x * kDegreesToRadians; }

int Round(double x) {
    const int whole = static_cast<int>(x);
    return x - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}
