#include "EndCap.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "ElecField.h"
#include "FixedPolynomial.h"
#include "GeometryFunctions.h"
#include "Line.h"
#include "MagneticField.h"
#include "ReportError.h"

namespace orvo {

double EllipseRadiusAlong(double a, double b, double x, double y) {
    // The ellipse point (a cos u, b sin u) lies on the ray through (x, y).
    const double u = std::atan2(a * y, b * x);
    const double cosU = std::cos(u);
    const double sinU = std::sin(u);
    return std::sqrt(a * a * cosU * cosU + b * b * sinU * sinU);
}

Vector3 EllipseNormal(double a, double b, double t) {
    return Vector3(b * std::cos(t), a * std::sin(t), 0.0).Normalized();
}

Vector3 EllipseTangent(double a, double b, double t) {
    return Vector3(-a * std::sin(t), b * std::cos(t), 0.0).Normalized();
}

double EllipseCurvatureRadius(double a, double b, double t) {
    const double c = std::cos(t);
    const double s = std::sin(t);
    const double q = a * a * s * s + b * b * c * c;
    return q * std::sqrt(q) / (a * b);
}

void SetNonZeroCoefficients(FixedPolynomial& polynomial, const Complex* coefficients, int degree) {
    int top = degree;
    while (top > 0 && coefficients[top].re == 0.0 && coefficients[top].im == 0.0) {
        --top;
    }
    // The root finder takes a value above 1e9 for an overflow, and the
    // coefficients grow with the cube of the cylinder's size and the
    // distances of the points: scaled to a largest magnitude of 1, they have
    // the same roots at any size.
    double largest = 0.0;
    for (int k = 0; k <= top; ++k) largest = std::max(largest, Abs(coefficients[k]));
    const double scale = largest > 0.0 ? 1.0 / largest : 1.0;
    for (int k = 0; k <= top; ++k) {
        polynomial.SetCoefficient(k, coefficients[k] * scale);
    }
}

int ReflectionAxisIndex(const Vector3& axis) {
    const Vector3 units[3] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        if (axis == units[i]) {
            return i;
        }
    }
    return -1;
}

EndCap::EndCap(int endNumber, const Vector3& centre, const Vector3& normal, double zc, double a,
               double b, double tilt)
    : centre_(centre),
      normal_(normal),
      a_(a),
      b_(b),
      tilt_(tilt),
      sinTilt_(std::sin(tilt)),
      cotTilt_(1.0 / std::tan(tilt)),
      zc_(zc),
      endNumber_(endNumber),
      rimDiffraction_(1) {}

Vector3 CylinderFrameToLocal(const RotationMatrix& orientation, const Vector3& centre,
                             const Vector3& v, int isPoint) {
    Vector3 local = isPoint ? v - centre : v;
    orientation.InverseRotate(local);
    return local;
}

Vector3 CylinderFrameToGlobal(const RotationMatrix& orientation, const Vector3& centre,
                              const Vector3& v, int isPoint) {
    Vector3 global = v;
    orientation.Rotate(global);
    return isPoint ? global + centre : global;
}

Vector3 EndCap::ToLocal(const Vector3& v, int isPoint) const {
    return CylinderFrameToLocal(orientation_, centre_, v, isPoint);
}

Vector3 EndCap::ToGlobal(const Vector3& v, int isPoint) const {
    return CylinderFrameToGlobal(orientation_, centre_, v, isPoint);
}

RotationMatrix EndCap::CapRotation() const {
    return RotationMatrix(0.0, RadToDeg(tilt_) - 90.0, 0.0);
}

Vector3 EndCap::CylinderToCap(const Vector3& v) const {
    Vector3 cap(v.x, v.y, v.z - zc_);
    CapRotation().InverseRotate(cap);
    return cap;
}

Vector3 EndCap::CapToCylinder(const Vector3& v) const {
    Vector3 cylinder = v;
    CapRotation().Rotate(cylinder);
    cylinder.z += zc_;
    return cylinder;
}

Vector3 EndCap::LocalRimPoint(double alpha) const {
    const double x = a_ * std::cos(alpha);
    return Vector3(x, b_ * std::sin(alpha), zc_ + x * cotTilt_);
}

Vector3 EndCap::LocalRimTangent(double alpha) const {
    const double sinAlpha = std::sin(alpha);
    return Vector3(-a_ * sinAlpha, b_ * std::cos(alpha), -a_ * sinAlpha * cotTilt_);
}

Vector3 EndCap::RimPoint(double alphaDegrees) const {
    return ToGlobal(LocalRimPoint(DegToRad(alphaDegrees)), 1);
}

Vector3 EndCap::RimTangent(double alphaDegrees) const {
    return ToGlobal(LocalRimTangent(DegToRad(alphaDegrees)).Normalized(), 0);
}

void EndCap::ReflectEField(ElecField& field) { field.Multiply(Complex(-1.0, 0.0)); }

void EndCap::ReflectHField(MagneticField& field) { field.Multiply(Complex(-1.0, 0.0)); }

int EndCap::IsOnCap(const Vector3& p, int isCapRelative) const {
    Vector3 v = p;
    if (!isCapRelative) {
        v = ToLocal(p, 1);
        v.z -= zc_;
    }
    if (std::fabs(normal_.Dot(v)) >= 1e-6) {
        return 0;
    }
    const double r = v.Length();
    if (r > a_ && r > b_) {
        return 0;
    }
    if (r <= a_ && r <= b_) {
        return 1;
    }
    return r <= EllipseRadiusAlong(a_, b_, v.x, v.y) ? 1 : 0;
}

int EndCap::IntersectLine(const Line& section, Vector3& point) const {
    const Vector3 d = ToLocal(section.Direction(), 0);
    const Vector3 s = ToLocal(section.Start(), 1);
    const Vector3 s0(s.x, s.y, s.z - zc_);
    const double g = normal_.Dot(d);
    const double h = normal_.Dot(s0);
    // Parallel, moving away from the plane, or starting on it.
    if (g * h >= 0.0 || std::fabs(h) <= kOnCapPlane) {
        return 0;
    }
    point = s - d * (h / g);
    if (!IsOnCap(Vector3(point.x, point.y, point.z - zc_), 1)) {
        return 0;
    }
    return section.Length() > (s - point).Length() ? 1 : 0;
}

int EndCap::BlocksLine(const Line& section) const {
    Vector3 crossing;
    return IntersectLine(section, crossing);
}

void EndCap::Transform(const RotationMatrix& rotation, const Vector3& translation) {
    rotation.MultiplyInto(orientation_);
    rotation.Transform(centre_, translation);
}

Vector3 EndCap::MirrorPoint(const Vector3& point) const {
    Vector3 cap = CylinderToCap(ToLocal(point, 1));
    cap.z = -cap.z;
    return ToGlobal(CapToCylinder(cap), 1);
}

Vector3 EndCap::MirrorDirection(const Vector3& direction) const {
    return MirrorPoint(direction) - MirrorPoint(Vector3());
}

void EndCap::Rotate(const RotationMatrix& rotation) {
    rotation.MultiplyInto(orientation_);
    rotation.Rotate(centre_);
}

void EndCap::ReflectAlongAxis(const Vector3& axis) {
    orientation_.ReflectAlongAxis(axis);
    const int index = ReflectionAxisIndex(axis);
    if (index < 0) {
        ReportError("EndCap", "Illegal axis in ReflectAlongAxis");
        return;
    }
    double* coordinates[3] = {&centre_.x, &centre_.y, &centre_.z};
    *coordinates[index] = -*coordinates[index];
}

void EndCap::Scale(double factor) {
    centre_ *= factor;
    zc_ *= factor;
    a_ *= factor;
    b_ *= factor;
}

// From the metres each time (see Cylinder::SetFrequency).
void EndCap::SetFrequency(double megahertz) {
    if (wave_.frequencyMHz == SPEED_OF_LIGHT) metres_ = {centre_, zc_, a_, b_};
    centre_ = metres_.centre;
    zc_ = metres_.zc;
    a_ = metres_.a;
    b_ = metres_.b;
    Scale(megahertz / SPEED_OF_LIGHT);
    wave_ = orvo::WaveNumber();
    wave_.frequencyMHz = megahertz;
}

}  // namespace orvo
