#include "MagneticField.h"

#include <initializer_list>

#include "Constants.h"
#include "Current.h"
#include "ElecField.h"
#include "GeometryFunctions.h"
#include "ReportError.h"

namespace orvo {

namespace {

// 1 / (120 pi): the admittance of free space with which the ray paths turn a
// travelling electric field into a magnetic one.
constexpr double kFarFieldAdmittance = 1.0 / (PI * 120.0);

// d x p with complex products, component by component.
ComplexVector Cross(const Vector3& d, const ComplexVector& p) {
    return ComplexVector(d.y * p.z - d.z * p.y, d.z * p.x - d.x * p.z, d.x * p.y - d.y * p.x);
}

void AddTo(ComplexVector& target, const ComplexVector& source) {
    target.x += source.x;
    target.y += source.y;
    target.z += source.z;
}

}  // namespace

void MagneticField::Error(const char* message) const {
    ReportError("MagneticField", "MagneticField Error - %s ", message);
}

void MagneticFieldCSC::Clear() {
    sineFactor_ = cosineFactor_ = constantFactor_ = Complex();
    constant_ = sine_ = cosine_ = ComplexVector();
}

void MagneticFieldCSC::SetFromFarEField(ElecField& field, const Vector3& d) {
    const Complex admittance(kFarFieldAdmittance, 0.0);
    for (int part = 1; part <= 3; ++part) {
        Part(part) = Cross(d, field.PartVector(part)) * admittance;
    }
}

void MagneticFieldCSC::SetCrossProduct(const Vector3& a, const Vector3& v) {
    const Vector3 w = a.Cross(v);
    constant_ = w * constantFactor_;
    sine_ = w * sineFactor_;
    cosine_ = w * cosineFactor_;
}

ComplexVector& MagneticFieldCSC::Part(int part) {
    switch (part) {
        case 1:
            return constant_;
        case 2:
            return sine_;
        case 3:
            return cosine_;
        default: {
            Error("Illegal current component requested \n");
            static ComplexVector scratch;
            scratch = ComplexVector();
            return scratch;
        }
    }
}

Complex& MagneticFieldCSC::Component1(int part) { return Part(part).x; }

Complex& MagneticFieldCSC::Component2(int part) { return Part(part).y; }

Complex& MagneticFieldCSC::Component3(int part) { return Part(part).z; }

void MagneticFieldCSC::ChangeFrame(const Vector3& a1, const Vector3& a2, const Vector3& b1,
                                   const Vector3& b2) {
    ToLocalFrame(a1, a2);
    FromLocalFrame(b1, b2);
}

void MagneticFieldCSC::ToLocalFrame(const Vector3& a1, const Vector3& a2) {
    for (ComplexVector* p : {&constant_, &sine_, &cosine_}) {
        *p = ComplexVector(Dot(*p, a1), Dot(*p, a2), Complex());
    }
}

void MagneticFieldCSC::FromLocalFrame(const Vector3& b1, const Vector3& b2) {
    for (ComplexVector* p : {&constant_, &sine_, &cosine_}) {
        const Complex local1 = p->x;
        const Complex local2 = p->y;
        *p = ComplexVector(local1 * b1.x + local2 * b2.x, local1 * b1.y + local2 * b2.y,
                           local1 * b1.z + local2 * b2.z);
    }
}

void MagneticFieldCSC::CopyFrom(const MagneticField& other) {
    const auto& csc = static_cast<const MagneticFieldCSC&>(other);
    sineFactor_ = csc.sineFactor_;
    cosineFactor_ = csc.cosineFactor_;
    constantFactor_ = csc.constantFactor_;
    constant_ = csc.constant_;
    sine_ = csc.sine_;
    cosine_ = csc.cosine_;
}

void MagneticFieldCSC::Add(const MagneticField& other) {
    const auto& csc = static_cast<const MagneticFieldCSC&>(other);
    AddTo(constant_, csc.constant_);
    AddTo(sine_, csc.sine_);
    AddTo(cosine_, csc.cosine_);
}

void MagneticFieldCSC::ScaleComponents(const Complex& a, const Complex& b, const Complex& c) {
    constant_ = ComplexVector(constantFactor_ * a, constantFactor_ * b, constantFactor_ * c);
    sine_ = ComplexVector(sineFactor_ * a, sineFactor_ * b, sineFactor_ * c);
    cosine_ = ComplexVector(cosineFactor_ * a, cosineFactor_ * b, cosineFactor_ * c);
}

void MagneticFieldCSC::Multiply(const Complex& f) {
    constant_ *= f;
    sine_ *= f;
    cosine_ *= f;
    constantFactor_ = constantFactor_ * f;
    sineFactor_ = sineFactor_ * f;
    cosineFactor_ = cosineFactor_ * f;
}

void MagneticFieldCSC::MultiplyByCurrent(const Current& current) {
    // The wire fields serve the constant + sine + cosine currents only.
    const auto& csc = static_cast<const CurrentCSC&>(current);
    constant_ *= csc.A();
    sine_ *= csc.B();
    cosine_ *= csc.C();
    constantFactor_ = constantFactor_ * csc.A();
    sineFactor_ = sineFactor_ * csc.B();
    cosineFactor_ = cosineFactor_ * csc.C();
}

void MagneticFieldCSC::ApplyReflectionCoefficients(const Vector3& u, const Vector3& /*w*/,
                                                   const Complex& r1, const Complex& r2) {
    for (ComplexVector* p : {&constant_, &sine_, &cosine_}) {
        const Complex alongU = (r2 - r1) * Dot(*p, u);
        *p = ComplexVector(r1 * p->x + alongU * u.x, r1 * p->y + alongU * u.y,
                           r1 * p->z + alongU * u.z);
    }
}

void MagneticFieldCSC::PrintNearFieldRow(std::FILE* file) const {
    const Complex x = TotalX();
    const Complex y = TotalY();
    const Complex z = TotalZ();
    const Vector3& point = GetPoint();
    std::fprintf(file, "   %9.4f  %9.4f  %9.4f    %11.3E  %7.2f   %11.3E  %7.2f   %11.3E  %7.2f \n",
                 point.x, point.y, point.z, Abs(x), PhaseDegrees(x), Abs(y), PhaseDegrees(y),
                 Abs(z), PhaseDegrees(z));
}

void MagneticFieldCSC::SetFactors(const Complex& cosine, const Complex& sine,
                                  const Complex& constant) {
    cosineFactor_ = cosine;
    sineFactor_ = sine;
    constantFactor_ = constant;
}

Complex MagneticFieldCSC::TotalX() const { return constant_.x + sine_.x + cosine_.x; }

Complex MagneticFieldCSC::TotalY() const { return constant_.y + sine_.y + cosine_.y; }

Complex MagneticFieldCSC::TotalZ() const { return constant_.z + sine_.z + cosine_.z; }

}  // namespace orvo
