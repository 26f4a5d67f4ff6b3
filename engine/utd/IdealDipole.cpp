#include "IdealDipole.h"

#include <cmath>

#include "ArrayComplex.h"
#include "ColumnPrint.h"
#include "Constants.h"
#include "ElecField.h"
#include "FarZone.h"
#include "FieldVector.h"
#include "GeometryFunctions.h"
#include "MagneticField.h"
#include "Surface.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
// Closer than this (wavelengths) the point is the element itself.
constexpr double kAtElement = 1e-15;

}  // namespace

IdealDipole::IdealDipole(PathFinder* pathFinder, Environment* environment, FieldStore* store,
                         const Vector3& position, const Vector3& axis, double moment)
    : IlluminatingSource(pathFinder, environment, store),
      position_(position),
      positionMetres_(position),
      momentMetres_(moment),
      axis_(axis),
      moment_(moment) {}

// From the metres each time, never from the frequency before: a chain of
// rescalings would carry its roundings on, and the results at a frequency
// would depend on the frequencies solved before it.
void IdealDipole::SetFrequency(double frequency) {
    const double ratio = frequency / SPEED_OF_LIGHT;
    position_ = positionMetres_ * ratio;
    moment_ = momentMetres_ * (ratio * ratio);
    StoreFrequency(frequency);
}

ComplexVector IdealDipole::NearField(const Vector3& point) const {
    const Vector3 offset = point - position_;
    const double r = offset.Length();
    if (r < kAtElement) return ComplexVector();
    const Vector3 n = offset / r;
    const double cosA = n.Dot(axis_);
    const double sinA = std::fabs(cosA) > 0.999999 ? 0.0 : std::sqrt(1.0 - cosA * cosA);
    Vector3 rho = n - axis_ * cosA;
    rho = rho.Length() < 1e-30 ? Vector3(1.0, 0.0, 0.0) : rho.Normalized();
    // D = (eta0 / 2 pi) x moment, with eta0 to all its digits so that the
    // gain comes out as 1.5 exactly; the radial and the angular terms of the
    // Hertzian dipole with r in wavelengths.
    const double d = ETA0 / (2.0 * PI) * moment_;
    const Complex phase = Exp(Complex(0.0, -kWaveNumber * r));
    const double r2 = r * r;
    const double r3 = r2 * r;
    const Complex radial = Complex(1.0 / r2, -1.0 / (kWaveNumber * r3)) * phase * (d * cosA);
    const Complex angular =
        Complex(1.0 / r2, kWaveNumber / r - 1.0 / (kWaveNumber * r3)) * phase * (0.5 * d * sinA);
    const Complex alongRho = radial * sinA + angular * cosA;
    const Complex alongAxis = radial * cosA - angular * sinA;
    return ComplexVector(alongRho * rho.x + alongAxis * axis_.x,
                         alongRho * rho.y + alongAxis * axis_.y,
                         alongRho * rho.z + alongAxis * axis_.z);
}

ElecField* IdealDipole::ThinWireField(const Vector3& point, double) {
    ElecField* field = GetElecField();
    SetSourcePart(*field, NearField(point));
    DescribeWave(*field, point, position_, 2);
    return field;
}

ElecField* IdealDipole::Field(const Vector3& point, double radius) {
    return ThinWireField(point, radius);
}

ElecField* IdealDipole::FieldAlong(const Vector3& point, const Vector3& e1, const Vector3& e2,
                                   double) {
    ElecField* field = GetElecField();
    const Vector3 offset = point - position_;
    const double distance = offset.Length();
    if (distance < kAtElement) return field;
    const Vector3 n = offset / distance;
    const double psi = SafeAcos(axis_.Dot(n));
    const double cosA = std::cos(psi);
    const double sinA = std::sin(psi);
    Vector3 u1(1.0, 0.0, 0.0);
    Vector3 u2(0.0, 1.0, 0.0);
    if (cosA <= 0.999) {
        u1 = n.Cross(n.Cross(axis_)).Normalized();
        u2 = n.Cross(u1).Normalized();
    }
    // The array factor of a uniform current over the element's length.
    const double w = kWaveNumber * kElementLength * cosA / 2.0;
    const double s = std::fabs(w) < 0.001 ? 1.0 : std::sin(w) / w;
    const double t = std::fabs(cosA) < 0.001 ? 0.0 : (s - std::cos(w)) * sinA / cosA;
    const double f1 = sinA * t + cosA * s;
    const double f2 = cosA * s;
    double alpha = PlanarAngle(-e1.Dot(n), -e2.Dot(n));
    if (alpha < 0.0) alpha += 2.0 * PI;
    const Vector3 along = e1 * std::cos(alpha) - e2 * std::sin(alpha);
    const Vector3 v = (u1 * (f1 * along.Dot(u1)) + u2 * (f2 * along.Dot(u2))) *
                      (30.0 * kWaveNumber * kElementLength);
    const Complex g = Exp(Complex(0.0, -kWaveNumber * distance)) / distance;
    const Complex jg = Complex(0.0, 1.0) * g;
    SetSourcePart(*field, ComplexVector(jg * v.x, jg * v.y, jg * v.z));
    // The current of the element: its moment over its length.
    field->Scale(moment_ / kElementLength);
    return field;
}

MagneticField* IdealDipole::HField(const Vector3& point, double radius) {
    return TravellingHField(point, radius, (point - position_).Normalized());
}

FieldVector* IdealDipole::FarField(double theta, double phi) {
    const Vector3 n = FarZone::Direction(theta, phi);
    const double cosA = n.Dot(axis_);
    // The far-zone limit of NearField: r E -> j k (D / 2) sin(psi) times
    // the unit vector of increasing psi, cos(psi) rho - sin(psi) axis, that
    // is j k (D / 2) (cos(psi) n - axis), with the phase e^{jk n . position}
    // of the element's place; the radial term falls as 1/r^2.
    const Vector3 along = n * cosA - axis_;
    const double d = ETA0 / (2.0 * PI) * moment_;
    const Complex amplitude =
        Complex(0.0, kWaveNumber * 0.5 * d) * Exp(Complex(0.0, kWaveNumber * n.Dot(position_)));
    FieldVector* far = GetFieldVector();
    far->SetFromComplexVector(
        ComplexVector(amplitude * along.x, amplitude * along.y, amplitude * along.z));
    return far;
}

void IdealDipole::ReflectIn(const Surface& surface) {
    position_ = surface.MirrorPoint(position_);
    axis_ = surface.MirrorDirection(axis_);
}

Complex IdealDipole::EvaluateG(Complex& result, double, double, double) {
    ReportError("IdealDipole", "Call to EvaluateG");
    result = Complex();
    return result;
}

void IdealDipole::FillExcitationVector(ArrayComplex& rhs) { SubtractFieldAtSegments(rhs); }

double IdealDipole::MomentMetres() const {
    const double wavelength = SPEED_OF_LIGHT / GetFrequency();
    return wavelength * wavelength * moment_;
}

double IdealDipole::RadiatedPower() const {
    // 40 pi^2 (I l / lambda)^2, written with the engine's impedance of free
    // space (pi eta0 / 3 = 40 pi^2 for eta0 = 120 pi), so that the pattern's
    // gain comes out as 1.5 exactly.
    const double relativeMoment = moment_ * SPEED_OF_LIGHT / GetFrequency();
    return PI * ETA0 / 3.0 * relativeMoment * relativeMoment;
}

void IdealDipole::GetPower(int directive, double wavelength, double, double powerLoss,
                           double& patternFactor, double& powerFactor) const {
    const double power = RadiatedPower();
    patternFactor = 2.0 * PI * wavelength * wavelength / (power * ETA0);
    powerFactor = patternFactor;
    if (directive != 0 && power > powerLoss)
        powerFactor = power * patternFactor / (power - powerLoss);
}

void IdealDipole::Print(std::FILE* out) const {
    const double wavelength = SPEED_OF_LIGHT / GetFrequency();
    double fromZ = SafeAtan2(std::sqrt(axis_.x * axis_.x + axis_.y * axis_.y), axis_.z);
    if (fromZ < 0.0) fromZ += PI;
    PrintInColumns(
        out,
        "                              POSITION (METERS)              ORIENTATION (DEG) "
        "\n                           X            Y            Z          ALPHA     BETA "
        "   DIPOLE MOMENT \n\n   CURRENT SOURCE    %10.5f   %10.5f   %10.5f    %7.2f   "
        "%7.2f    %8.3f \n",
        position_.x * wavelength, position_.y * wavelength, position_.z * wavelength,
        90.0 - RadToDeg(fromZ), RadToDeg(SafeAtan2(axis_.y, axis_.x)), MomentMetres());
}

std::unique_ptr<EMSource> IdealDipole::ThreadCopy() const {
    std::unique_ptr<IdealDipole> copy(new IdealDipole(*this));
    copy->original_ = this;
    return copy;
}

// Everything that ReflectIn changes.
void IdealDipole::RestoreCopy() {
    if (original_ == nullptr) return;
    const IdealDipole& dipole = *original_;
    position_ = dipole.position_;
    axis_ = dipole.axis_;
}

}  // namespace orvo
