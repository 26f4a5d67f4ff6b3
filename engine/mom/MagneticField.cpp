/*
 * Keeps a radiator's magnetic field as separate parts, one per basis function, and does the vector
 * algebra on them. Parts are filled either from the scalar factors, through SetCrossProduct or
 * ScaleComponents, or from an electric field through SetFromFarEField. They can then be turned
 * between frames, reflected, scaled or added part by part, and the Total methods sum them into one
 * vector. Factors must be set before a part is built from them. The template holds the code that
 * does not depend on the basis; applying a current is left to the concrete classes.
 */
#include "MagneticField.h"

#include "Constants.h"
#include "Current.h"
#include "ElecField.h"
#include "ReportError.h"

namespace orvo {

namespace {

// 1 / (120 pi): the admittance of free space with which the ray paths turn a
// travelling electric field into a magnetic one.
constexpr double kFarFieldAdmittance = 1.0 / (PI * 120.0);

// d x p with complex products, component by component.
ComplexVector Cross(const Vector3& d, const ComplexVector& p) {
    // Only p is complex, so a phase common to its components passes through. For d = (0, 0, 1) and
    // p = (1, 0, 0) the result is (0, 1, 0).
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

// ---- MagneticFieldParts ---------------------------------------------------------

template <int PartCount>
void MagneticFieldParts<PartCount>::Clear() {
    factors_.fill(Complex());
    parts_.fill(ComplexVector());
}

template <int PartCount>
void MagneticFieldParts<PartCount>::SetFromFarEField(ElecField& field, const Vector3& d) {
    const Complex admittance(kFarFieldAdmittance, 0.0);
    for (int part = 1; part <= PartCount; ++part) {
        // The order d x E fixes the sign of the field. The factor is about 0.00265, so a part of
        // magnitude 377 at right angles to d becomes about 1.
        Part(part) = Cross(d, field.PartVector(part)) * admittance;
    }
}

template <int PartCount>
void MagneticFieldParts<PartCount>::SetCrossProduct(const Vector3& a, const Vector3& v) {
    const Vector3 w = a.Cross(v);
    // The real vector w is common to the parts, so they differ only by their factors; earlier part
    // values are overwritten.
    for (int i = 0; i < PartCount; ++i) parts_[i] = w * factors_[i];
}

template <int PartCount>
ComplexVector& MagneticFieldParts<PartCount>::Part(int part) {
    if (part >= 1 && part <= PartCount) return parts_[part - 1];
    Error("Illegal current component requested \n");
    static ComplexVector scratch;
    // The scratch vector is shared by all fields with this PartCount, so each bad request zeroes
    // it and nothing written through an earlier reference is read back.
    scratch = ComplexVector();
    return scratch;
}

template <int PartCount>
Complex& MagneticFieldParts<PartCount>::Component1(int part) {
    return Part(part).x;
}

template <int PartCount>
Complex& MagneticFieldParts<PartCount>::Component2(int part) {
    return Part(part).y;
}

template <int PartCount>
Complex& MagneticFieldParts<PartCount>::Component3(int part) {
    return Part(part).z;
}

template <int PartCount>
void MagneticFieldParts<PartCount>::ChangeFrame(const Vector3& a1, const Vector3& a2,
                                                const Vector3& b1, const Vector3& b2) {
    // This step keeps only the projections on a1 and a2, so whatever a part has at right angles to
    // both is gone before the second step.
    ToLocalFrame(a1, a2);
    FromLocalFrame(b1, b2);
}

template <int PartCount>
void MagneticFieldParts<PartCount>::ToLocalFrame(const Vector3& a1, const Vector3& a2) {
    for (ComplexVector& p : parts_) p = ComplexVector(Dot(p, a1), Dot(p, a2), Complex());
}

template <int PartCount>
void MagneticFieldParts<PartCount>::FromLocalFrame(const Vector3& b1, const Vector3& b2) {
    for (ComplexVector& p : parts_) {
        const Complex local1 = p.x;
        const Complex local2 = p.y;
        // The local z component is not read; ToLocalFrame sets it to 0. With b1 = (0, 1, 0) and b2
        // = (0, 0, 1), local (2, 3, 0) becomes (0, 2, 3).
        p = ComplexVector(local1 * b1.x + local2 * b2.x, local1 * b1.y + local2 * b2.y,
                          local1 * b1.z + local2 * b2.z);
    }
}

template <int PartCount>
void MagneticFieldParts<PartCount>::CopyFrom(const MagneticField& other) {
    const MagneticFieldParts* same = SameBasis(other);
    if (same == nullptr) return;
    factors_ = same->factors_;
    parts_ = same->parts_;
}

template <int PartCount>
void MagneticFieldParts<PartCount>::Add(const MagneticField& other) {
    const MagneticFieldParts* same = SameBasis(other);
    if (same == nullptr) return;
    // From here on the parts need not match this field's factors, so rebuilding them from the
    // factors would drop what was added.
    for (int i = 0; i < PartCount; ++i) AddTo(parts_[i], same->parts_[i]);
}

template <int PartCount>
void MagneticFieldParts<PartCount>::ScaleComponents(const Complex& a, const Complex& b,
                                                    const Complex& c) {
    for (int i = 0; i < PartCount; ++i) {
        parts_[i] = ComplexVector(factors_[i] * a, factors_[i] * b, factors_[i] * c);
    }
}

template <int PartCount>
void MagneticFieldParts<PartCount>::Multiply(const Complex& f) {
    for (int i = 0; i < PartCount; ++i) {
        parts_[i] *= f;
        // The factors follow the parts, so a later rebuild from the factors still carries f.
        factors_[i] = factors_[i] * f;
    }
}

template <int PartCount>
void MagneticFieldParts<PartCount>::ApplyReflectionCoefficients(const Vector3& u,
                                                                const Vector3& /*w*/,
                                                                const Complex& r1,
                                                                const Complex& r2) {
    // The electric field's rule with the roles of the coefficients exchanged.
    for (ComplexVector& p : parts_) p = ReflectPart(p, u, r2, r1);
}

template <int PartCount>
ComplexVector MagneticFieldParts<PartCount>::TotalVector() const {
    return ComplexVector(TotalX(), TotalY(), TotalZ());
}

template <int PartCount>
void MagneticFieldParts<PartCount>::PrintNearFieldRow(std::FILE* file) const {
    const ComplexVector total = TotalVector();
    WriteNearFieldRow(file, GetPoint(), total.x, total.y, total.z);
}

template <int PartCount>
Complex MagneticFieldParts<PartCount>::TotalX() const {
    // Starting from the first part suits both bases: with PartCount 1 the loop adds nothing.
    Complex total = parts_[0].x;
    for (int i = 1; i < PartCount; ++i) total += parts_[i].x;
    return total;
}

template <int PartCount>
Complex MagneticFieldParts<PartCount>::TotalY() const {
    Complex total = parts_[0].y;
    for (int i = 1; i < PartCount; ++i) total += parts_[i].y;
    return total;
}

template <int PartCount>
Complex MagneticFieldParts<PartCount>::TotalZ() const {
    Complex total = parts_[0].z;
    for (int i = 1; i < PartCount; ++i) total += parts_[i].z;
    return total;
}

// The constant basis and the constant + sine + cosine basis.
template class MagneticFieldParts<1>;
// The template bodies are visible only in this source file, so a basis with another number of
// parts needs its own instantiation here to link.
template class MagneticFieldParts<3>;

// ---- MagneticFieldCSC -----------------------------------------------------------

void MagneticFieldCSC::MultiplyByCurrent(const Current& current) {
    // The wire fields serve the constant + sine + cosine currents only.
    const auto& csc = static_cast<const CurrentCSC&>(current);
    // The order must match the storage order constant, sine, cosine. Each part has its own
    // coefficient, so the common-factor Multiply cannot serve here. The cast is unchecked: the
    // caller must pass a CurrentCSC.
    const Complex coefficients[] = {csc.A(), csc.B(), csc.C()};
    for (int i = 0; i < 3; ++i) {
        parts_[i] *= coefficients[i];
        factors_[i] = factors_[i] * coefficients[i];
    }
}

void MagneticFieldCSC::SetFactors(const Complex& cosine, const Complex& sine,
                                  const Complex& constant) {
    // The arguments arrive in the reverse of the storage order. The parts keep their old values
    // until they are rebuilt from these factors.
    factors_ = {constant, sine, cosine};
}

}  // namespace orvo
