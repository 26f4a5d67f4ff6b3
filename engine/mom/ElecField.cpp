#include "ElecField.h"

#include <cmath>

#include "BasisTerm.h"
#include "Constants.h"
#include "Current.h"
#include "ReportError.h"
#include "RotationMatrix.h"

namespace orvo {

namespace {

constexpr double kTwoPi = 2.0 * PI;

void AddTo(ComplexVector& target, const ComplexVector& source) {
    target.x += source.x;
    target.y += source.y;
    target.z += source.z;
}

void SubtractFrom(ComplexVector& target, const ComplexVector& source) {
    target.x = target.x - source.x;
    target.y = target.y - source.y;
    target.z = target.z - source.z;
}

ComplexVector Sum(const ComplexVector& a, const ComplexVector& b, const ComplexVector& c) {
    return ComplexVector(a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z);
}

// (p . a1, p . a2, p . a3): p expressed on the three axes.
ComplexVector Project(const ComplexVector& p, const Vector3& a1, const Vector3& a2,
                      const Vector3& a3) {
    return ComplexVector(Dot(p, a1), Dot(p, a2), Dot(p, a3));
}

// p1 a1 + p2 a2 + p3 a3: local components turned into a vector.
ComplexVector Combine(const ComplexVector& p, const Vector3& a1, const Vector3& a2,
                      const Vector3& a3) {
    return ComplexVector(p.x * a1.x + p.y * a2.x + p.z * a3.x, p.x * a1.y + p.y * a2.y + p.z * a3.y,
                         p.x * a1.z + p.y * a2.z + p.z * a3.z);
}

// cRest p + (cU - cRest)(p . u) u.
ComplexVector Reflect(const ComplexVector& p, const Vector3& u, const Complex& cU,
                      const Complex& cRest) {
    const Complex alongU = (cU - cRest) * Dot(p, u);
    return ComplexVector(cRest * p.x + alongU * u.x, cRest * p.y + alongU * u.y,
                         cRest * p.z + alongU * u.z);
}

}  // namespace

// ---- ElecField ---------------------------------------------------------------

void ElecField::Clear() {
    point_ = Vector3();
    rayKind_ = 0;
}

void ElecField::SetPoint(const Vector3& point) { point_ = point; }

void ElecField::SetPoint(double x, double y, double z) { point_ = Vector3(x, y, z); }

void ElecField::CopyFrom(const ElecField& other) {
    partCount_ = other.partCount_;
    point_ = other.point_;
    rayKind_ = other.rayKind_;
    radius1_ = other.radius1_;
    radius2_ = other.radius2_;
    rayAxis_ = other.rayAxis_;
    rayPoint_ = other.rayPoint_;
}

void ElecField::SetSource(int kind, const Vector3& axis, const Vector3& point, double radius1,
                          double radius2) {
    rayKind_ = kind;
    rayAxis_ = axis;
    rayPoint_ = point;
    radius1_ = radius1;
    radius2_ = radius2;
}

double ElecField::EffectiveRadius(const Vector3& u) const {
    if (radius1_ == radius2_) return radius1_;
    // t is the angle between the ray axis and u; cos t is taken directly, so
    // rounding of the dot product beyond 1 cannot produce a NaN.
    const double cosine = rayAxis_.Dot(u);
    const double cosineSquared = cosine * cosine;
    return 1.0 / ((1.0 - cosineSquared) / radius2_ + cosineSquared / radius1_);
}

// ---- ElecFieldCSC: parts and frames -------------------------------------------

void ElecFieldCSC::Clear() {
    ElecField::Clear();
    sine_ = cosine_ = constant_ = ComplexVector();
    etanCos_ = etanSin_ = etanConst_ = Complex();
}

void ElecFieldCSC::CopyFrom(const ElecField& other) {
    ElecField::CopyFrom(other);
    if (other.GetKind() != 3) return;
    const auto& csc = static_cast<const ElecFieldCSC&>(other);
    sine_ = csc.sine_;
    cosine_ = csc.cosine_;
    constant_ = csc.constant_;
    etanCos_ = csc.etanCos_;
    etanSin_ = csc.etanSin_;
    etanConst_ = csc.etanConst_;
}

void ElecFieldCSC::ChangeFrame(const Vector3& a1, const Vector3& a2, const Vector3& b1,
                               const Vector3& b2) {
    ToLocalFrame(a1, a2);
    FromLocalFrame(b1, b2);
}

void ElecFieldCSC::ToLocalFrame(const Vector3& a1, const Vector3& a2) {
    const Vector3 a3 = a1.Cross(a2).Normalized();
    ForEachPart([&](ComplexVector& p) { p = Project(p, a1, a2, a3); });
}

void ElecFieldCSC::FromLocalFrame(const Vector3& a1, const Vector3& a2) {
    const Vector3 a3 = a1.Cross(a2).Normalized();
    ForEachPart([&](ComplexVector& p) { p = Combine(p, a1, a2, a3); });
}

void ElecFieldCSC::FromAxes(const Vector3& a1, const Vector3& a2, const Vector3& a3) {
    ForEachPart([&](ComplexVector& p) { p = Project(p, a1, a2, a3); });
}

void ElecFieldCSC::ComputeTangential(const Vector3& u) {
    etanConst_ = Dot(constant_, u);
    etanSin_ = Dot(sine_, u);
    etanCos_ = Dot(cosine_, u);
}

void ElecFieldCSC::Rotate(const RotationMatrix& rotation) {
    ForEachPart([&](ComplexVector& p) { rotation.Rotate(p); });
    rotation.Rotate(GetSourceAxis());
    rotation.Rotate(GetSourcePoint());
}

void ElecFieldCSC::InverseRotate(const RotationMatrix& rotation) {
    ForEachPart([&](ComplexVector& p) { rotation.InverseRotate(p); });
    rotation.InverseRotate(GetSourceAxis());
    rotation.InverseRotate(GetSourcePoint());
}

// ---- ElecFieldCSC: arithmetic ---------------------------------------------------

void ElecFieldCSC::Add(const ElecField& other) {
    const auto& csc = static_cast<const ElecFieldCSC&>(other);
    AddTo(sine_, csc.sine_);
    AddTo(cosine_, csc.cosine_);
    AddTo(constant_, csc.constant_);
    etanCos_ += csc.etanCos_;
    etanSin_ += csc.etanSin_;
    etanConst_ += csc.etanConst_;
}

void ElecFieldCSC::Subtract(const ElecField& other) {
    const auto& csc = static_cast<const ElecFieldCSC&>(other);
    SubtractFrom(sine_, csc.sine_);
    SubtractFrom(cosine_, csc.cosine_);
    SubtractFrom(constant_, csc.constant_);
    etanCos_ = etanCos_ - csc.etanCos_;
    etanSin_ = etanSin_ - csc.etanSin_;
    etanConst_ = etanConst_ - csc.etanConst_;
}

void ElecFieldCSC::Scale(double factor) { Multiply(Complex(factor, 0.0)); }

void ElecFieldCSC::MultiplyByTerm(const BasisTermCSC& term) {
    constant_ *= Complex(term.a, 0.0);
    sine_ *= Complex(term.b, 0.0);
    cosine_ *= Complex(term.c, 0.0);
    etanConst_ = etanConst_ * term.a;
    etanSin_ = etanSin_ * term.b;
    etanCos_ = etanCos_ * term.c;
}

void ElecFieldCSC::Multiply(const Complex& factor) {
    ForEachPart([&](ComplexVector& p) { p *= factor; });
    etanCos_ = etanCos_ * factor;
    etanSin_ = etanSin_ * factor;
    etanConst_ = etanConst_ * factor;
}

void ElecFieldCSC::ScaleComponents(const Complex& cx, const Complex& cy, const Complex& cz) {
    ForEachPart([&](ComplexVector& p) {
        p.x = p.x * cx;
        p.y = p.y * cy;
        p.z = p.z * cz;
    });
}

void ElecFieldCSC::MultiplyByCurrent(const Current& current) {
    // The wire fields serve the constant + sine + cosine currents only.
    const auto& csc = static_cast<const CurrentCSC&>(current);
    constant_ *= csc.A();
    sine_ *= csc.B();
    cosine_ *= csc.C();
    etanConst_ = etanConst_ * csc.A();
    etanSin_ = etanSin_ * csc.B();
    etanCos_ = etanCos_ * csc.C();
}

void ElecFieldCSC::ApplyReflectionCoefficients(const Vector3& u, const Vector3& /*v*/,
                                               const Complex& cU, const Complex& cRest) {
    ForEachPart([&](ComplexVector& p) { p = Reflect(p, u, cU, cRest); });
}

void ElecFieldCSC::propagate(const Vector3& point) {
    const double distance = (point - GetPoint()).Length();
    const double radius1 = GetRadius1();
    const double radius2 = GetRadius2();
    const double spreading =
        std::sqrt(radius1 * radius2 / ((radius1 + distance) * (radius2 + distance)));
    const double phase = kTwoPi * distance;
    // Tangential values belong to the observation segment, not to the ray:
    // they stay.
    const Complex factor(spreading * std::cos(phase), -spreading * std::sin(phase));
    ForEachPart([&](ComplexVector& p) { p *= factor; });
    SetSource(GetSourceKind(), GetSourceAxis(), GetSourcePoint(), radius1 + distance,
              radius2 + distance);
    SetPoint(point);
}

Complex ElecFieldCSC::TestBasisTerm(const BasisTermCSC& term) const {
    return etanConst_ * term.a + etanSin_ * term.b + etanCos_ * term.c;
}

// ---- ElecFieldCSC: access -------------------------------------------------------

ComplexVector& ElecFieldCSC::Part(int part) {
    switch (part) {
        case 1:
            return constant_;
        case 2:
            return sine_;
        case 3:
            return cosine_;
        default: {
            ReportError("ElecFieldCSC", "Illegal current component requested \n");
            static ComplexVector scratch;
            scratch = ComplexVector();
            return scratch;
        }
    }
}

const ComplexVector& ElecFieldCSC::Part(int part) const {
    return const_cast<ElecFieldCSC*>(this)->Part(part);
}

Complex& ElecFieldCSC::E1Component(int part) { return Part(part).x; }

Complex& ElecFieldCSC::E2Component(int part) { return Part(part).y; }

Complex& ElecFieldCSC::E3Component(int part) { return Part(part).z; }

ComplexVector& ElecFieldCSC::PartVector(int part) { return Part(part); }

void ElecFieldCSC::Component(ElecField& result, const Vector3& u, int k) const {
    if (k < 1 || k > 3) {
        ReportError("ElecFieldCSC", "Invalid component number in Component");
        return;
    }
    for (int part = 1; part <= 3; ++part) {
        const ComplexVector& p = Part(part);
        const Complex& value = k == 1 ? p.x : (k == 2 ? p.y : p.z);
        result.PartVector(part) = u * value;
    }
}

ComplexVector ElecFieldCSC::TotalVector() const { return Sum(constant_, sine_, cosine_); }

void ElecFieldCSC::TotalComponents(Complex& x, Complex& y, Complex& z) const {
    const ComplexVector total = TotalVector();
    x = total.x;
    y = total.y;
    z = total.z;
}

Complex ElecFieldCSC::TotalTangential() const { return etanConst_ + etanSin_ + etanCos_; }

std::unique_ptr<ElecField> ElecFieldCSC::Clone() const {
    auto copy = std::make_unique<ElecFieldCSC>();
    copy->CopyFrom(*this);
    return copy;
}

void ElecFieldCSC::SetLocalComponents(const Complex& c1, const Complex& s1, const Complex& k1,
                                      const Complex& c2, const Complex& s2, const Complex& k2) {
    cosine_ = ComplexVector(c1, c2, Complex());
    sine_ = ComplexVector(s1, s2, Complex());
    constant_ = ComplexVector(k1, k2, Complex());
}

void ElecFieldCSC::SetComponents(const Complex& sx, const Complex& sy, const Complex& sz,
                                 const Complex& cx, const Complex& cy, const Complex& cz,
                                 const Complex& kx, const Complex& ky, const Complex& kz) {
    sine_ = ComplexVector(sx, sy, sz);
    cosine_ = ComplexVector(cx, cy, cz);
    constant_ = ComplexVector(kx, ky, kz);
}

void ElecFieldCSC::SetParts(const ComplexVector& sine, const ComplexVector& cosine,
                            const ComplexVector& constant) {
    sine_ = sine;
    cosine_ = cosine;
    constant_ = constant;
}

}  // namespace orvo
