#include "PlaneWave.h"

#include <cmath>

#include "ArrayComplex.h"
#include "ColumnPrint.h"
#include "Constants.h"
#include "ElecField.h"
#include "FieldVector.h"
#include "GeometryFunctions.h"
#include "MagneticField.h"
#include "Surface.h"

namespace orvo {

namespace {

// The point the wave comes from lies this many wavelengths away.
constexpr double kReferenceDistance = 10000.0;
// The wavefront of the incident field is described as seen from this many
// wavelengths away in the direction of incidence.
constexpr double kWavefrontDistance = 1000.0;

// The unit vector of the direction (theta, phi).
Vector3 Direction(double theta, double phi) {
    return Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                   std::cos(theta));
}

}  // namespace

PlaneWave::PlaneWave(PathFinder* pathFinder, Environment* environment, FieldStore* store,
                     int thetaCount, int phiCount, double theta0, double phi0, double eta,
                     double thetaStep, double phiStep, double axialRatio, int type)
    : IlluminatingSource(pathFinder, environment, store),
      type_(type),
      thetaCount_(thetaCount),
      phiCount_(phiCount),
      directionCount_(thetaCount * phiCount),
      eta_(DegToRad(eta)),
      theta0_(DegToRad(theta0)),
      phi0_(DegToRad(phi0)),
      thetaStep_(DegToRad(thetaStep)),
      phiStep_(DegToRad(phiStep)),
      axialRatio_(type == kLinear ? 0.0 : axialRatio) {
    SetDirection(theta0_, phi0_);
}

void PlaneWave::SetDirection(double theta, double phi) {
    theta_ = theta;
    phi_ = phi;
    const Vector3 from = Direction(theta, phi);
    sourcePoint_ = from * kReferenceDistance;
    propagation_ = from * -1.0;
}

void PlaneWave::NextDirection() {
    if (directionCount_ <= 0) return;
    const int i = nextDirection_;
    SetDirection(theta0_ + (i % thetaCount_) * thetaStep_, phi0_ + (i / thetaCount_) * phiStep_);
    nextDirection_ = i + 1 < directionCount_ ? i + 1 : 0;
}

void PlaneWave::SetNextDirection(int index) {
    if (index >= 0 && index < directionCount_) nextDirection_ = index;
}

ComplexVector PlaneWave::IncidentField(const Vector3& point) const {
    const Vector3 thetaHat(std::cos(theta_) * std::cos(phi_), std::cos(theta_) * std::sin(phi_),
                           -std::sin(theta_));
    const Vector3 phiHat(-std::sin(phi_), std::cos(phi_), 0.0);
    const Vector3 e0 = thetaHat * std::cos(eta_) + phiHat * std::sin(eta_);
    // The quadrature component of an elliptic wave; its sense sets the
    // handedness.
    const double sense = type_ == kRightHanded ? -1.0 : 1.0;
    const Vector3 quadrature = propagation_.Cross(e0) * (axialRatio_ * sense);
    const Complex phase = Exp(Complex(0.0, -2.0 * PI * propagation_.Dot(point)));
    return ComplexVector(e0, quadrature) * phase;
}

ElecField* PlaneWave::ThinWireField(const Vector3& point, double) {
    ElecField* field = GetElecField();
    SetSourcePart(*field, IncidentField(point));
    DescribeWave(*field, point, Direction(theta_, phi_) * kWavefrontDistance, 1);
    return field;
}

ElecField* PlaneWave::Field(const Vector3& point, double radius) {
    return ThinWireField(point, radius);
}

ElecField* PlaneWave::FieldAlong(const Vector3&, const Vector3&, const Vector3&, double) {
    return GetElecField();
}

MagneticField* PlaneWave::HField(const Vector3& point, double radius) {
    // The wave travels along its propagation direction everywhere.
    return TravellingHField(point, radius, propagation_);
}

FieldVector* PlaneWave::FarField(double, double) { return GetFieldVector(); }

Vector3 PlaneWave::UnitVector() const {
    ReportError("PlaneWave", "Getting unit vector");
    return Vector3();
}

void PlaneWave::ReflectIn(const Surface& surface) {
    if (type_ != kLinear) type_ = type_ == kRightHanded ? kLeftHanded : kRightHanded;
    propagation_ = surface.MirrorDirection(propagation_);
    sourcePoint_ = surface.MirrorPoint(sourcePoint_);
    // A plane wave is mirrored only in the grounds, whose plane is
    // horizontal: the image comes from pi - theta at the same phi. phi is
    // kept rather than found again from the direction, since on the axis
    // (theta 0 or pi) the direction no longer fixes it while theta-hat and
    // phi-hat, and with them the polarisation, still turn with it. theta
    // comes from the mirrored direction, so that mirroring twice gives the
    // same wave whatever the rounding. The mirror reverses theta-hat and
    // keeps phi-hat: eta becomes pi - eta.
    theta_ = std::atan2(std::hypot(propagation_.x, propagation_.y), -propagation_.z);
    eta_ = PI - eta_;
}

Complex PlaneWave::EvaluateG(Complex& result, double, double, double) {
    ReportError("PlaneWave", "Calling EvaluateG method");
    result = Complex();
    return result;
}

void PlaneWave::FillExcitationVector(ArrayComplex& rhs) {
    NextDirection();
    SubtractFieldAtSegments(rhs);
}

void PlaneWave::GetPower(int, double, double, double, double& patternFactor,
                         double& powerFactor) const {
    patternFactor = 4.0 * PI / (1.0 + axialRatio_ * axialRatio_);
    powerFactor = patternFactor;
}

void PlaneWave::Print(std::FILE* out) const {
    const double theta = RadToDeg(theta_);
    const double phi = RadToDeg(phi_);
    const double eta = RadToDeg(eta_);
    if (type_ == kLinear) {
        PrintInColumns(out,
                       "   PLANE WAVE    THETA= %6.2f DEG,  PHI= %6.2f DEG,  ETA= %6.2f DEG,  TYPE "
                       "-LINEAR  AXIAL RATIO=  0.000 \n",
                       theta, phi, eta);
        return;
    }
    PrintInColumns(
        out,
        "   PLANE WAVE    THETA= %6.2f DEG,  PHI= %6.2f DEG,  ETA= %6.2f DEG,  TYPE -%5s  "
        "  AXIAL RATIO= %5.3f \n",
        theta, phi, eta, type_ == kRightHanded ? "RIGHT" : "LEFT ", axialRatio_);
}

std::unique_ptr<EMSource> PlaneWave::ThreadCopy() const {
    std::unique_ptr<PlaneWave> copy(new PlaneWave(*this));
    copy->original_ = this;
    return copy;
}

// Everything that ReflectIn changes.
void PlaneWave::RestoreCopy() {
    if (original_ == nullptr) return;
    const PlaneWave& wave = *original_;
    type_ = wave.type_;
    theta_ = wave.theta_;
    phi_ = wave.phi_;
    eta_ = wave.eta_;
    sourcePoint_ = wave.sourcePoint_;
    propagation_ = wave.propagation_;
}

}  // namespace orvo
