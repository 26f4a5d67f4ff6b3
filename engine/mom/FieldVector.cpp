/*
 * Holds a complex field vector as Cartesian components, which are set, summed and reflected, and
 * as spherical ones derived from them. ToSpherical has to run after the last Cartesian change,
 * because the phases, gains, power density and polarisation read the spherical set.
 * ComputePolarisation comes after that and stores the ellipse axes that the major and minor axis
 * gains use. The gain and power factors are kept apart and applied when a result is read.
 */
#include "FieldVector.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "GeometryFunctions.h"
#include "RunOutput.h"

namespace orvo {

namespace {

constexpr double kRadiansToDegrees = 180.0 / PI;
constexpr double kDegreesToRadians = PI / 180.0;
// Spherical components below this magnitude are rounding noise.
constexpr double kComponentFloor = 1e-15;
// Squared magnitudes that count as no field at all.
constexpr double kNoField = 1e-20;
// Squared axes below this count as zero.
constexpr double kAxisFloor = 1e-10;
// Both arguments of the tilt's atan2 below this give no direction.
constexpr double kAngleFloor = 1e-10;
// Axial ratios up to this are linear polarisation.
constexpr double kLinearLimit = 0.0001;
constexpr double kMaxAxialRatio = 999.0;

double SquaredMagnitude(const Complex& c) { return c.re * c.re + c.im * c.im; }

// The phase in degrees, 0 when both parts are below 1e-20.
double PhaseOf(const Complex& c) {
    // The angle of two parts this small would be set by rounding alone, so it counts as 0.
    if (std::fabs(c.re) < 1e-20 && std::fabs(c.im) < 1e-20) return 0.0;
    return std::atan2(c.im, c.re) * kRadiansToDegrees;
}

Complex ZeroBelowFloor(const Complex& c) { return Abs(c) < kComponentFloor ? Complex() : c; }

// The phase difference brought into [-180, 180] degrees.
double WrapDegrees(double difference) {
    // Each phase lies within 180 degrees of zero, so the difference is at most 360 in size and one
    // turn is enough: 170 - (-170) = 340 becomes -20.
    if (difference > 180.0) return difference - 360.0;
    if (difference < -180.0) return difference + 360.0;
    return difference;
}

}  // namespace

void FieldVector::Clear() {
    state_ = kCartesian;
    ex_ = ey_ = ez_ = Complex();
    eTheta_ = ePhi_ = eRadial_ = Complex();
}

void FieldVector::Set(const Complex& ex, const Complex& ey, const Complex& ez) {
    state_ = kCartesian;
    ex_ = ex;
    ey_ = ey;
    ez_ = ez;
}

void FieldVector::SetFromComplexVector(const ComplexVector& v) { Set(v.x, v.y, v.z); }

void FieldVector::Add(const FieldVector& other) {
    ex_ += other.ex_;
    ey_ += other.ey_;
    ez_ += other.ez_;
}

void FieldVector::AddComponents(const Complex& cx, const Complex& cy, const Complex& cz) {
    state_ = kCartesian;
    ex_ += cx;
    ey_ += cy;
    ez_ += cz;
}

void FieldVector::ToSpherical(double theta, double phi, double r) {
    NormalizeAngles(theta, phi);
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    // Projects the Cartesian field on the spherical unit vectors. For theta = 90 and phi = 0
    // degrees this gives eTheta = -ez, ePhi = ey and a radial part of ex.
    eTheta_ = ex_ * (cosTheta * cosPhi) + ey_ * (cosTheta * sinPhi) - ez_ * sinTheta;
    ePhi_ = ey_ * cosPhi - ex_ * sinPhi;
    // An r of 0 or less drops the radial part.
    eRadial_ = r > 0.0 ? ex_ * (sinTheta * cosPhi) + ey_ * (sinTheta * sinPhi) + ez_ * cosTheta
                       : Complex();
    eTheta_ = ZeroBelowFloor(eTheta_);
    ePhi_ = ZeroBelowFloor(ePhi_);
    state_ = kSpherical;
}

// Both component sets are scaled, so a spherical set that matched the Cartesian one still does
// without a new ToSpherical. The stored ellipse axes are not scaled; ComputePolarisation has to
// run afterwards.
void FieldVector::Multiply(const Complex& c) {
    ex_ = ex_ * c;
    ey_ = ey_ * c;
    ez_ = ez_ * c;
    eTheta_ = eTheta_ * c;
    ePhi_ = ePhi_ * c;
    eRadial_ = eRadial_ * c;
}

void FieldVector::SetPowerFactors(double gainFactor, double powerFactor) {
    gainFactor_ = gainFactor;
    powerFactor_ = powerFactor;
}

double FieldVector::ThetaPhase() const { return PhaseDegrees(eTheta_); }

double FieldVector::PhiPhase() const { return PhaseDegrees(ePhi_); }

double FieldVector::RadialPhase() const { return PhaseDegrees(eRadial_); }

double FieldVector::MajorAxisGain() const {
    // The axis is an amplitude and is squared here because the gain factor applies to power. Its
    // value is that of the last ComputePolarisation.
    return ToDecibels(majorAxis_ * majorAxis_ * gainFactor_);
}

double FieldVector::MinorAxisGain() const {
    return ToDecibels(minorAxis_ * minorAxis_ * gainFactor_);
}

double FieldVector::VerticalGain() const {
    return ToDecibels(SquaredMagnitude(eTheta_) * gainFactor_);
}

double FieldVector::HorizontalGain() const {
    return ToDecibels(SquaredMagnitude(ePhi_) * gainFactor_);
}

double FieldVector::TotalGain() const {
    return ToDecibels((SquaredMagnitude(eTheta_) + SquaredMagnitude(ePhi_)) * gainFactor_);
}

bool FieldVector::IsFinite() const {
    for (const Complex* c : {&ex_, &ey_, &ez_, &eTheta_, &ePhi_, &eRadial_}) {
        // The leading :: picks the free function; without it the name would resolve to this
        // member, which takes no argument.
        if (!::IsFinite(*c)) return false;
    }
    return std::isfinite(gainFactor_) && std::isfinite(powerFactor_);
}

double FieldVector::PowerDensity() const {
    return (SquaredMagnitude(eTheta_) + SquaredMagnitude(ePhi_)) * powerFactor_;
}

// The minor axis is a difference of terms of the size of the major axis:
// rounding of the field components shows in it directly.
void FieldVector::ComputePolarisation() {
    const double thetaSquared = SquaredMagnitude(eTheta_);
    const double phiSquared = SquaredMagnitude(ePhi_);
    if (thetaSquared <= kNoField && phiSquared <= kNoField) {
        tilt_ = axialRatio_ = majorAxis_ = minorAxis_ = 0.0;
        sense_ = "N/A   ";
        return;
    }
    const double difference = WrapDegrees(PhaseOf(ePhi_) - PhaseOf(eTheta_));
    // The cross term of the ellipse, largest when both components are in phase and zero at 90
    // degrees apart.
    const double q = 2.0 * std::sqrt(thetaSquared) * std::sqrt(phiSquared) *
                     std::cos(difference * kDegreesToRadians);
    // a is twice the tilt of the major axis from the theta direction.
    const double a =
        std::fabs(q) < kAngleFloor && std::fabs(thetaSquared - phiSquared) < kAngleFloor
            ? 0.0
            : std::atan2(q, thetaSquared - phiSquared);
    // Since a lies within 180 degrees of zero, the tilt stays between -90 and 90. Equal components
    // in phase give a = 90 and a tilt of 45 degrees.
    tilt_ = a / 2.0 * kRadiansToDegrees;
    const double e = std::sin(a / 2.0);
    const double f = e * e * (thetaSquared - phiSquared);
    const double g = std::cos(a / 2.0) * e * q;
    // Rotates the squared magnitudes onto the ellipse axes; before the clamps, minor plus major
    // equals thetaSquared + phiSquared. Two unit components in phase give q = 2, f = 0 and g = 1,
    // hence minor 0 and major 2.
    double minorSquared = phiSquared + f - g;
    // Rounding can push the difference slightly below zero, which the square roots below could not
    // take.
    if (minorSquared < kAxisFloor) minorSquared = 0.0;
    const double majorSquared = std::max(thetaSquared + g - f, 0.0);
    // A major axis at or below the floor gives ratio 0 instead of a division by almost nothing,
    // and the sense then reads LINEAR.
    const double ratio = majorSquared > kAxisFloor ? std::sqrt(minorSquared / majorSquared) : 0.0;
    axialRatio_ = std::min(ratio, kMaxAxialRatio);
    if (axialRatio_ <= kLinearLimit) {
        sense_ = "LINEAR";
    } else {
        // The sign of the phi phase minus the theta phase decides: unit components with phi at -90
        // degrees have axial ratio 1 and read RIGHT.
        sense_ = difference <= 0.0 ? "RIGHT " : "LEFT  ";
    }
    majorAxis_ = std::sqrt(majorSquared);
    minorAxis_ = std::sqrt(minorSquared);
}

void FieldVector::ApplyReflectionCoefficients(const Vector3& u, const Vector3& /*v*/,
                                              const Complex& cU, const Complex& cRest) {
    // Splits the field into its part along u, scaled by cU, and the rest, scaled by cRest. This
    // needs u of unit length: with u = (1, 0, 0), ex is multiplied by cU, ey and ez by cRest. The
    // projection is taken first because the next lines overwrite the components it reads.
    const Complex alongU = (cU - cRest) * (ex_ * u.x + ey_ * u.y + ez_ * u.z);
    ex_ = cRest * ex_ + alongU * u.x;
    ey_ = cRest * ey_ + alongU * u.y;
    ez_ = cRest * ez_ + alongU * u.z;
}

void FieldVector::PrintCartesian() const {
    std::FILE* out = OutputFile();
    // Reads the Cartesian set, so no ToSpherical is needed before this print.
    std::fprintf(out, "(%9.6e  % 8.3f)    ", Abs(ex_), PhaseDegrees(ex_));
    std::fprintf(out, "(%9.6e  % 8.3f)    ", Abs(ey_), PhaseDegrees(ey_));
    std::fprintf(out, "(%9.6e  % 8.3f)  \n", Abs(ez_), PhaseDegrees(ez_));
}

}  // namespace orvo
