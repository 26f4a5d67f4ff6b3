#include "Cylinder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "Console.h"
#include "Constants.h"
#include "EndCap.h"
#include "GeometryFunctions.h"
#include "Line.h"
#include "ProgressLine.h"
#include "ReportError.h"

namespace orvo {

namespace {

constexpr double kNoTangentPoints = -1e9;
constexpr double kGrazingChord = 1e-3;
constexpr int kGaussPairs = 16;

struct GaussRule {
    std::array<double, kGaussPairs> nodes;  // positive nodes on [-1, 1]
    std::array<double, kGaussPairs> weights;
};

// The 32-point Gauss-Legendre rule: its 16 positive nodes (roots of P32, found
// by Newton's method from the Chebyshev estimates) and their weights.
GaussRule MakeGaussRule() {
    constexpr int n = 2 * kGaussPairs;
    constexpr double pi = PI;
    GaussRule rule{};
    for (int i = 0; i < kGaussPairs; ++i) {
        double x = std::cos(pi * (i + 0.75) / (n + 0.5));
        double derivative = 1.0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1.0;
            double p1 = x;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = n * (x * p1 - p0) / (x * x - 1.0);
            const double step = p1 / derivative;
            x -= step;
            if (std::fabs(step) < 1e-15) {
                break;
            }
        }
        rule.nodes[i] = x;
        rule.weights[i] = 2.0 / ((1.0 - x * x) * derivative * derivative);
    }
    return rule;
}

// The 32-point Gauss-Legendre integral of f over [t1, t2], signed by the
// order of the limits.
template <typename F>
double GaussIntegral(double t1, double t2, F f) {
    static const GaussRule rule = MakeGaussRule();
    const double middle = 0.5 * (t1 + t2);
    const double half = 0.5 * (t2 - t1);
    double sum = 0.0;
    for (int i = 0; i < kGaussPairs; ++i) {
        const double offset = half * rule.nodes[i];
        sum += rule.weights[i] * (f(middle + offset) + f(middle - offset));
    }
    return sum * half;
}

// |dp/dt| of the ellipse point p = (a cos t, b sin t).
double ArcSpeed(double a, double b, double t) {
    const double s = std::sin(t);
    const double c = std::cos(t);
    return std::sqrt(a * a * s * s + b * b * c * c);
}

// The polar angle of a direction (x, y) in the plane, 0 when both are tiny.
double PolarAngle(double x, double y) { return SafeAtan2(y, x); }

}  // namespace

Cylinder::Cylinder(int number, const Vector3& location, double length, double radiusX,
                   double radiusY, double elevation1, double elevation2, int topDiffraction,
                   int bottomDiffraction)
    : z2_(-0.5 * length),
      z1_(0.5 * length),
      centre_(location),
      a_(radiusX),
      b_(radiusY),
      number_(number) {
    const double th1 = (90.0 - elevation1) * (PI / 180.0);
    const double th2 = (90.0 - elevation2) * (PI / 180.0);
    endCap1_ = std::make_unique<EndCap>(1, centre_, Vector3(-std::cos(th1), 0.0, std::sin(th1)),
                                        z1_, a_, b_, th1);
    endCap2_ = std::make_unique<EndCap>(2, centre_, Vector3(std::cos(th2), 0.0, -std::sin(th2)),
                                        z2_, a_, b_, th2);
    if (topDiffraction == 0) {
        endCap1_->SetRimDiffraction(0);
    }
    if (bottomDiffraction == 0) {
        endCap2_->SetRimDiffraction(0);
    }
}

bool Cylinder::CapsMeet(double length, double radiusX, double elevation1, double elevation2) {
    if (!(length > 0.0) || !(radiusX > 0.0) || !(std::fabs(elevation1) < 90.0) ||
        !(std::fabs(elevation2) < 90.0)) {
        return false;
    }
    // Cap k lies in z = zk + x tan(elevation k): the caps' gap along the axis
    // at x is length + x (tan elevation1 - tan elevation2), least at the rim.
    const double spread =
        std::tan(elevation1 * (PI / 180.0)) - std::tan(elevation2 * (PI / 180.0));
    return length <= radiusX * std::fabs(spread);
}

Cylinder::Cylinder(const Cylinder& other)
    : endCap1_(std::make_unique<EndCap>(*other.endCap1_)),
      endCap2_(std::make_unique<EndCap>(*other.endCap2_)),
      z2_(other.z2_),
      z1_(other.z1_),
      centre_(other.centre_),
      orientation_(other.orientation_),
      a_(other.a_),
      b_(other.b_),
      number_(other.number_),
      wave_(other.wave_),
      metres_(other.metres_) {}

Cylinder::~Cylinder() = default;

Vector3 Cylinder::ToLocal(const Vector3& v, int isPoint) const {
    return CylinderFrameToLocal(orientation_, centre_, v, isPoint);
}

Vector3 Cylinder::ToGlobal(const Vector3& v, int isPoint) const {
    return CylinderFrameToGlobal(orientation_, centre_, v, isPoint);
}

double Cylinder::LowestHeight() const { return ExtremeHeight(-1.0); }

double Cylinder::HighestHeight() const { return ExtremeHeight(1.0); }

// The body is convex, so its lowest and highest points lie on a rim.
double Cylinder::ExtremeHeight(double side) const {
    const double first = RimHeight(*endCap1_, side);
    const double second = RimHeight(*endCap2_, side);
    return side < 0.0 ? std::min(first, second) : std::max(first, second);
}

// A rim point is affine in the cosine and sine of its angle, c + u cos +
// v sin, whose heights span c.z -+ |(u.z, v.z)|.
double Cylinder::RimHeight(const EndCap& cap, double side) const {
    const Vector3 start = ToGlobal(cap.LocalRimPoint(0.0), 1);
    const Vector3 opposite = ToGlobal(cap.LocalRimPoint(PI), 1);
    const Vector3 centre = (start + opposite) * 0.5;
    const Vector3 quarter = ToGlobal(cap.LocalRimPoint(0.5 * PI), 1) - centre;
    return centre.z + side * std::hypot(start.z - centre.z, quarter.z);
}

double Cylinder::EllipticalAngle(const Vector3& local) const {
    return std::atan2(local.y / b_, local.x / a_);
}

Vector3 Cylinder::SurfacePoint(double t, double z) const {
    return Vector3(a_ * std::cos(t), b_ * std::sin(t), z);
}

Vector3 Cylinder::NormalAtAngle(double t) const { return EllipseNormal(a_, b_, t); }

Vector3 Cylinder::TangentAtAngle(double t) const { return EllipseTangent(a_, b_, t); }

Vector3 Cylinder::SurfaceNormal(const Vector3& global) const {
    return ToGlobal(NormalAtAngle(EllipticalAngle(ToLocal(global, 1))), 0);
}

bool Cylinder::IsInsideCrossSection(const Vector3& local) const {
    const double r = std::sqrt(local.x * local.x + local.y * local.y);
    if (r < a_ && r < b_) {
        return true;
    }
    if (r > a_ && r > b_) {
        return false;
    }
    return r < EllipseRadiusAlong(a_, b_, local.x, local.y);
}

void Cylinder::CheckTangent(const Vector3& local, const Vector3& touch, const Vector3& direction,
                            double t, const char* format) const {
    const Vector3 toPoint = Vector3(local.x - touch.x, local.y - touch.y, 0.0).Normalized();
    const double residual = (toPoint + direction).Length();
    if (residual > 0.001) {
        // A console line of its own, also in the middle of a fill's marks.
        BreakProgressLine();
        ConsolePrint(format, RadToDeg(t), residual);
    }
}

double Cylinder::TangentPoints(const Vector3& local, Vector3& d1, Vector3& d2, double& t1,
                               double& t2) const {
    if (IsInsideCrossSection(local)) {
        return kNoTangentPoints;
    }
    const double x0 = local.x;
    const double y0 = local.y;
    const double h = (b_ * x0) * (b_ * x0) + (a_ * y0) * (a_ * y0);
    const double ab2 = a_ * a_ * b_ * b_;
    if (ab2 >= h) {
        return kNoTangentPoints;
    }
    const double g = ab2 / h;
    const double w = std::sqrt(h - ab2) / h;
    t1 = std::atan2(a_ * (w * b_ * b_ * x0 + g * y0), b_ * (g * x0 - w * a_ * a_ * y0));
    t2 = std::atan2(a_ * (g * y0 - w * b_ * b_ * x0), b_ * (g * x0 + w * a_ * a_ * y0));
    const Vector3 flat(x0, y0, 0.0);
    const Vector3 touch1 = SurfacePoint(t1, 0.0);
    if ((flat - touch1).Length() < 1e-6) {
        return kNoTangentPoints;
    }
    d1 = TangentAtAngle(t1);
    d2 = -TangentAtAngle(t2);
    CheckTangent(local, touch1, d1, t1,
                 "Error in compute tangent vectors : ellipticalAngle1 = %f and e1 = %10.8E != 0\n");
    CheckTangent(local, SurfacePoint(t2, 0.0), d2, t2,
                 "Error in compute tangent vectors : ellipticalAngle2 = %f and e1 = %10.8E != 0\n");
    return d1.Dot(d2);
}

double Cylinder::ArcLength(double t1, double t2) const {
    const double a = a_;
    const double b = b_;
    return GaussIntegral(t1, t2, [a, b](double t) { return ArcSpeed(a, b, t); });
}

double Cylinder::InverseArcIntegral(double t1, double t2) const {
    const double a = a_;
    const double b = b_;
    return GaussIntegral(t1, t2, [a, b](double t) { return 1.0 / ArcSpeed(a, b, t); });
}

double Cylinder::LowerCapHeight(double x) const { return z2_ + x / std::tan(endCap2_->Tilt()); }

double Cylinder::UpperCapHeight(double x) const { return z1_ + x / std::tan(endCap1_->Tilt()); }

double Cylinder::SubtendedCosine(const Vector3& local, Vector3& d1, Vector3& d2) const {
    double t1 = 0.0;
    double t2 = 0.0;
    return TangentPoints(local, d1, d2, t1, t2);
}

int Cylinder::IsBetweenCaps(const Vector3& local) const {
    return LowerCapHeight(local.x) - kOnCapPlane <= local.z &&
                   local.z <= UpperCapHeight(local.x) + kOnCapPlane
               ? 1
               : 0;
}

int Cylinder::IsOnSurface(const Vector3& global) const {
    if (endCap1_->IsOnCap(global, 0) || endCap2_->IsOnCap(global, 0)) {
        return 1;
    }
    const Vector3 local = ToLocal(global, 1);
    const double q = local.x * local.x / (a_ * a_) + local.y * local.y / (b_ * b_);
    if (q < 1.0 - 0.001 || q > 1.0 + 0.001) {
        return 0;
    }
    return IsBetweenCaps(local);
}

int Cylinder::Blocks(const Vector3& p1, const Vector3& p2, int /*isPoint*/) const {
    const Vector3 local1 = ToLocal(p1, 1);
    const Vector3 local2 = ToLocal(p2, 1);
    if ((local2 - local1).Length() < 0.001) {
        return 0;
    }
    // The segment in coordinates (x/a, y/b), where the cross-section is the
    // unit circle: |P + lambda D|^2 = 1 for 0 <= lambda <= 1.
    const double px = local1.x / a_;
    const double py = local1.y / b_;
    const double dx = (local2.x - local1.x) / a_;
    const double dy = (local2.y - local1.y) / b_;
    const double quadratic = dx * dx + dy * dy;
    if (quadratic == 0.0) {
        return 0;  // a purely axial separation never crosses the section
    }
    const double half = (px * dx + py * dy) / quadratic;
    const double discriminant = half * half - (px * px + py * py - 1.0) / quadratic;
    if (discriminant <= 0.0) {
        return 0;
    }
    const double root = std::sqrt(discriminant);
    const double enter = std::max(-half - root, 0.0);
    const double leave = std::min(-half + root, 1.0);
    // A segment that only touches the section (a tangent ray, an end on the
    // surface) runs a chord shorter than the rounding of a surface point;
    // kGrazingChord is in units of the semi-axes.
    return (leave - enter) * std::sqrt(quadratic) > kGrazingChord ? 1 : 0;
}

int Cylinder::CapsBlockLine(const Line& section) const {
    if (endCap1_->BlocksLine(section)) {
        return 1;
    }
    return endCap2_->BlocksLine(section);
}

Vector3 Cylinder::NearestCrossing(const Vector3& start, double phi) const {
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    double tPlus = 0.0;
    double tMinus = 0.0;
    if (std::fabs(cosPhi) <= 1e-6) {
        // The line x = start.x.
        const double c = start.x / a_;
        const double rest = 1.0 - c * c;
        const double root = std::sqrt(rest > 0.0 ? rest : 1e-6);
        tPlus = std::atan2(root, c);
        tMinus = std::atan2(-root, c);
    } else {
        // a sin(phi) cos t - b cos(phi) sin t = c, that is R cos(t + delta) = c.
        const double c = sinPhi * start.x - cosPhi * start.y;
        const double p = a_ * sinPhi;
        const double q = b_ * cosPhi;
        const double delta = std::atan2(q, p);
        const double discriminant = std::max(p * p + q * q - c * c, 0.0);
        const double root = std::sqrt(discriminant);
        tPlus = std::atan2(root, c) - delta;
        tMinus = std::atan2(-root, c) - delta;
    }
    const Vector3 flat(start.x, start.y, 0.0);
    const Vector3 qPlus = SurfacePoint(tPlus, 0.0);
    const Vector3 qMinus = SurfacePoint(tMinus, 0.0);
    return (qMinus - flat).Length() < (qPlus - flat).Length() ? qMinus : qPlus;
}

int Cylinder::CurvedSurfaceBlocksLine(const Line& section) const {
    const Vector3 start = ToLocal(section.Start(), 1);
    const Vector3 d = ToLocal(section.Direction(), 0);
    const Vector3 shifted = start + d * 1e-6;
    const double phi = PolarAngle(d.x, d.y);
    const Vector3 w(std::cos(phi), std::sin(phi), 0.0);
    // Moving away from the axis.
    if (w.x * shifted.x + w.y * shifted.y > 0.0) {
        return 0;
    }
    Vector3 d1;
    Vector3 d2;
    const double cs = SubtendedCosine(shifted, d1, d2);
    if (cs <= -1.5 || w.Dot(d1) < cs || w.Dot(d2) < cs) {
        return 0;
    }
    const Vector3 q = NearestCrossing(shifted, phi);
    const double planar = std::sqrt(d.x * d.x + d.y * d.y);
    const double lambda =
        (q - Vector3(shifted.x, shifted.y, 0.0)).Length() / std::max(planar, 1e-6);
    const double zQ = start.z + lambda * d.z;
    if (LowerCapHeight(q.x) <= zQ && zQ <= UpperCapHeight(q.x)) {
        const double reach = (Vector3(q.x, q.y, zQ) - start).Length() + 1e-6;
        return section.Length() >= reach ? 1 : 0;
    }
    return -1;
}

int Cylinder::BlocksLine(const Line& section) const {
    const Vector3 start = ToLocal(section.Start(), 1);
    const double r = std::sqrt(start.x * start.x + start.y * start.y) + 1e-6;
    const bool outside = (r > a_ && r > b_) ||
                         (!(r < a_ && r < b_) && EllipseRadiusAlong(a_, b_, start.x, start.y) < r);
    if (!outside) {
        return IsBetweenCaps(start) ? 1 : CapsBlockLine(section);
    }
    if (!(r > a_ && r > b_)) {
        // Between the radii and outside the ellipse.
        return 0;
    }
    const int curved = CurvedSurfaceBlocksLine(section);
    return curved >= 0 ? curved : CapsBlockLine(section);
}

void Cylinder::Transform(const RotationMatrix& rotation, const Vector3& translation) {
    rotation.MultiplyInto(orientation_);
    rotation.Transform(centre_, translation);
    endCap1_->Transform(rotation, translation);
    endCap2_->Transform(rotation, translation);
}

void Cylinder::Rotate(const RotationMatrix& rotation, int tagIncrement) {
    number_ += tagIncrement;
    rotation.MultiplyInto(orientation_);
    rotation.Rotate(centre_);
    endCap1_->Rotate(rotation);
    endCap2_->Rotate(rotation);
}

void Cylinder::ReflectAlongAxis(const Vector3& axis, int tagIncrement) {
    orientation_.ReflectAlongAxis(axis);
    const int index = ReflectionAxisIndex(axis);
    if (index < 0) {
        ReportError("Cylinder", "Illegal axis in ReflectAlongAxis");
        return;
    }
    number_ += tagIncrement;
    endCap1_->ReflectAlongAxis(axis);
    endCap2_->ReflectAlongAxis(axis);
    double* coordinates[3] = {&centre_.x, &centre_.y, &centre_.z};
    *coordinates[index] = -*coordinates[index];
}

void Cylinder::ScaleLengths(double factor) {
    z1_ *= factor;
    z2_ *= factor;
    centre_ *= factor;
    a_ *= factor;
    b_ *= factor;
}

void Cylinder::Scale(double factor) {
    ScaleLengths(factor);
    endCap1_->Scale(factor);
    endCap2_->Scale(factor);
}

// From the metres each time, never from the frequency before: a chain of
// rescalings would carry its roundings on, and the results at a frequency
// would depend on the frequencies solved before it.
void Cylinder::SetFrequency(double megahertz) {
    if (wave_.frequencyMHz == SPEED_OF_LIGHT) metres_ = {z1_, z2_, centre_, a_, b_};
    z1_ = metres_.z1;
    z2_ = metres_.z2;
    centre_ = metres_.centre;
    a_ = metres_.a;
    b_ = metres_.b;
    ScaleLengths(megahertz / SPEED_OF_LIGHT);
    wave_ = orvo::WaveNumber();
    wave_.frequencyMHz = megahertz;
    endCap1_->SetFrequency(megahertz);
    endCap2_->SetFrequency(megahertz);
}

}  // namespace orvo
