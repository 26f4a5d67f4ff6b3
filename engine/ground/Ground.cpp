#include "Ground.h"

#include <cmath>
#include <cstdio>

#include "ColumnPrint.h"
#include "Constants.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldVector.h"
#include "MagneticField.h"
#include "ReportError.h"
#include "RotationMatrix.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// Below this incidence (radians) the plane of incidence is undefined and the
// vertical coefficient alone applies.
constexpr double kNearNormalIncidence = 0.01;

double ZeroIfTiny(double value) { return std::fabs(value) < 1e-10 ? 0.0 : value; }

ReflectionCoefficients Negated(const ReflectionCoefficients& c) {
    return ReflectionCoefficients{-c.vertical, -c.horizontal};
}

}  // namespace

Ground::Ground(int circular, double innerBound, double outerBound)
    : circular_(circular), inner_(innerBound), outer_(outerBound) {}

Ground::Ground(int circular, double innerBound, double outerBound, double epsr, double sigma)
    : circular_(circular), inner_(innerBound), outer_(outerBound), epsr_(epsr), sigma_(sigma) {}

void Ground::Transform(const RotationMatrix& rotation, const Vector3& translation) {
    rotation.Transform(planePoint_, translation);
    rotation.Rotate(normal_);
    normal_.Normalize();
}

Vector3 Ground::MirrorPoint(const Vector3& point) const {
    return point + normal_ * (2.0 * (planePoint_ - point).Dot(normal_));
}

Vector3 Ground::MirrorDirection(const Vector3& direction) const {
    return direction - normal_ * (2.0 * direction.Dot(normal_));
}

double Ground::ReflectionPhase(double /*theta*/) const { return 0.0; }

Vector3 Ground::ReflectionPoint(const Vector3& source, const Vector3& observation) const {
    const double heightSum = source.z + observation.z;
    // Both points on the ground: the limit of equal heights going to 0 is the
    // midpoint of the two points.
    if (heightSum == 0.0) {
        return Vector3(0.5 * (source.x + observation.x), 0.5 * (source.y + observation.y), 0.0);
    }
    return Vector3((source.z * observation.x + observation.z * source.x) / heightSum,
                   (source.z * observation.y + observation.z * source.y) / heightSum, 0.0);
}

Vector3 Ground::FarFieldReflectionPoint(const Vector3& point, double theta, double phi) const {
    const double t = std::tan(theta) * point.z;
    return Vector3(point.x + t * std::cos(phi), point.y + t * std::sin(phi), 0.0);
}

Complex Ground::GetImpedanceRatioAt(const Vector3& /*groundPoint*/) const {
    return impedanceRatio_;
}

Complex Ground::GetImpedanceRatio() const { return impedanceRatio_; }

void Ground::SetFrequency(double frequency) {
    const double wavelength = SPEED_OF_LIGHT / frequency;
    scaledInner_ = inner_ / wavelength;
    scaledOuter_ = outer_ / wavelength;
    scaled_ = 1;
}

void Ground::SetRegion(int circular, double innerBound, double outerBound) {
    circular_ = circular;
    inner_ = innerBound;
    outer_ = outerBound;
    scaled_ = 0;
}

int Ground::IsCircular() const { return circular_; }

double Ground::GetInnerBound() const { return inner_; }

double Ground::GetRelativePermittivity() const { return epsr_; }

double Ground::GetConductivity() const { return sigma_; }

void Ground::Display() const { ReportWarning("Ground", "Display not implemented"); }

int Ground::IsInRegion(double x, double y) const {
    if (!scaled_) {
        ReportError("Ground", "Ground not freuqency scaled");
        return 0;
    }
    const double distance = circular_ ? std::sqrt(x * x + y * y) : x;
    return (scaledInner_ <= distance && distance <= scaledOuter_) ? 1 : 0;
}

ReflectionCoefficients Ground::FresnelCoefficients(double theta, const Complex& z) const {
    const ReflectionCoefficients perfect{Complex(1.0, 0.0), Complex(1.0, 0.0)};
    if (!scaled_) {
        ReportError("Ground", "Ground not freuqency scaled");
        return perfect;
    }
    if (perfectConductor_) return perfect;
    const double c = std::cos(theta);
    // S = sqrt(1 - sin^2(theta) Z^2): the cosine of the transmitted angle.
    const Complex s = Sqrt(1.0 - (1.0 - c * c) * (z * z));
    const Complex zs = z * s;
    const Complex zc = z * c;
    return ReflectionCoefficients{(c - zs) / (c + zs), (s - zc) / (s + zc)};
}

Complex Ground::SetGroundConstants(double frequency) {
    const double wavelength = SPEED_OF_LIGHT / frequency;
    const Complex eps(epsr_, -59.96 * wavelength * sigma_);
    // The principal root is the polar form sqrt(|eps|) e^(j arg(eps) / 2).
    impedanceRatio_ = 1.0 / Sqrt(eps);
    return eps;
}

void Ground::SetMedium(double epsr, double sigma) {
    epsr_ = epsr;
    sigma_ = sigma;
}

Complex Ground::NearFieldImpedanceRatio(EMSource& /*radiator*/, const Vector3& groundPoint) const {
    return GetImpedanceRatioAt(groundPoint);
}

Ground::HorizontalDirection Ground::HorizontalDirectionOf(double dx, double dy, double rho,
                                                          double ax, double ay) {
    HorizontalDirection d{1.0, 0.0, 0.0, 0.0};
    if (rho > 0.0) {
        d.x = dx / rho;
        d.y = dy / rho;
    }
    // Below 1e-10 rounding noise would give a direction.
    d.cosine = ZeroIfTiny(d.x * ax + d.y * ay);
    d.sine = ZeroIfTiny(d.y * ax - d.x * ay);
    return d;
}

const char* Ground::Indent() { return "                                       "; }

void Ground::PrintMediumLines() const {
    std::FILE* out = OutputFile();
    const Complex dielectric = 1.0 / (impedanceRatio_ * impedanceRatio_);
    PrintInColumns(out, "%sRELATIVE DIELECTRIC CONST.= %6.3f \n", Indent(), epsr_);
    std::fprintf(out, "%sCONDUCTIVITY= %10.3E MHOS/METER \n", Indent(), sigma_);
    std::fprintf(out, "%sCOMPLEX DIELECTRIC CONSTANT= %12.5E %12.5E \n", Indent(), dielectric.re,
                 dielectric.im);
}

namespace {

// The geometry of a near-field reflection: the incidence angle from the
// normal, the normal of the plane of incidence, and the reflection point.
struct Incidence {
    double theta;
    Vector3 planeNormal;
    Vector3 direction;
    Vector3 point;
};

Incidence NearFieldIncidence(const Ground& ground, const Vector3& normal, const Vector3& source,
                             const Vector3& observation) {
    Incidence incidence;
    incidence.point = ground.ReflectionPoint(source, observation);
    incidence.direction = (incidence.point - source).Normalized();
    double cosine = normal.Dot(incidence.direction);
    if (cosine > 1.0) cosine = 1.0;
    if (cosine < -1.0) cosine = -1.0;
    incidence.theta = std::acos(cosine);
    if (incidence.theta > HALF_PI) incidence.theta = PI - incidence.theta;
    incidence.planeNormal = normal.Cross(incidence.direction).Normalized();
    return incidence;
}

// The reflected near field from the image's field: near normal incidence the
// plane of incidence is undefined and the vertical coefficient alone
// applies, otherwise each polarisation gets its own. The magnetic field
// takes the coefficients in the same order and applies them in exchanged
// roles: its component across the plane of incidence belongs to the vertical
// polarisation.
template <typename Field>
Field* WeightImageField(Field* field, const Incidence& incidence, const ReflectionCoefficients& r) {
    if (incidence.theta < kNearNormalIncidence) {
        field->Multiply(r.vertical);
    } else {
        field->ApplyReflectionCoefficients(incidence.planeNormal, incidence.direction, r.horizontal,
                                           r.vertical);
    }
    return field;
}

}  // namespace

ElecField* Ground::FindEField(EMSource& radiator, Vector3 point, double radius) {
    const Incidence incidence = NearFieldIncidence(*this, normal_, radiator.Location(), point);
    radiator.ReflectIn(*this);
    ElecField* field = radiator.ThinWireField(point, radius);
    radiator.ReflectIn(*this);
    return WeightImageField(
        field, incidence,
        Negated(FresnelCoefficients(incidence.theta,
                                    NearFieldImpedanceRatio(radiator, incidence.point))));
}

MagneticField* Ground::FindHField(EMSource& radiator, Vector3 point, double radius) {
    const Incidence incidence = NearFieldIncidence(*this, normal_, radiator.Location(), point);
    radiator.ReflectIn(*this);
    MagneticField* field = radiator.HField(point, radius);
    radiator.ReflectIn(*this);
    return WeightImageField(
        field, incidence,
        Negated(FresnelCoefficients(incidence.theta, GetImpedanceRatioAt(incidence.point))));
}

FieldVector* Ground::FindFarEField(EMSource& radiator, double theta, double phi) {
    const Vector3 groundPoint = FarFieldReflectionPoint(radiator.Location(), theta, phi);
    const ReflectionCoefficients r =
        Negated(FresnelCoefficients(theta, GetImpedanceRatioAt(groundPoint)));
    radiator.ReflectIn(*this);
    FieldVector* field = radiator.FarField(theta, phi);
    radiator.ReflectIn(*this);
    const double phase = ReflectionPhase(theta);
    field->Multiply(Complex(std::cos(phase), std::sin(phase)));
    const Vector3 horizontal(-std::sin(phi), std::cos(phi), 0.0);
    field->ApplyReflectionCoefficients(horizontal, Vector3(), r.horizontal, r.vertical);
    return field;
}

}  // namespace orvo
