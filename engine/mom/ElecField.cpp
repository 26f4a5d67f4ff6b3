/*
 * Stores one field vector per current part and, beside it, that part's projection on an
 * observation direction, and carries both through frame changes, scaling and summing. In the usual
 * path the parts are set in a segment's local frame, turned into global axes, multiplied by the
 * current's coefficients, projected by ComputeTangential and then weighted by TestBasisTerm. The
 * projections are stored values, not recomputed on reading: operations that turn or reshape the
 * parts leave them as they were, so ComputeTangential has to follow before they are read. The ray
 * data matter to propagate and EffectiveRadius, and SetSource must fill them first.
 */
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

// (p . a1, p . a2, p . a3): p expressed on the three axes.
ComplexVector Project(const ComplexVector& p, const Vector3& a1, const Vector3& a2,
                      const Vector3& a3) {
    return ComplexVector(Dot(p, a1), Dot(p, a2), Dot(p, a3));
}

// p1 a1 + p2 a2 + p3 a3: local components turned into a vector.
ComplexVector Combine(const ComplexVector& p, const Vector3& a1, const Vector3& a2,
                      const Vector3& a3) {
    // The transpose of Project: for orthonormal axes, each of the two undoes the other.
    return ComplexVector(p.x * a1.x + p.y * a2.x + p.z * a3.x, p.x * a1.y + p.y * a2.y + p.z * a3.y,
                         p.x * a1.z + p.y * a2.z + p.z * a3.z);
}

}  // namespace

bool IsSameBasis(int partCount, int otherPartCount, const char* className) {
    if (otherPartCount == partCount) return true;
    ReportError(className, "Fields of %i and %i parts cannot be combined", partCount,
                otherPartCount);
    return false;
}

ComplexVector ReflectPart(const ComplexVector& p, const Vector3& u, const Complex& cU,
                          const Complex& cRest) {
    // The component along u ends up with cRest + (cU - cRest) = cU and the rest with cRest, which
    // holds for a unit u. With p = (1, 0, 1), u = (0, 0, 1), cU = -1 and cRest = 0.5, alongU is
    // -1.5 and the result is (0.5, 0, -1).
    const Complex alongU = (cU - cRest) * Dot(p, u);
    return ComplexVector(cRest * p.x + alongU * u.x, cRest * p.y + alongU * u.y,
                         cRest * p.z + alongU * u.z);
}

// ---- ElecField ---------------------------------------------------------------

void ElecField::Clear() {
    // The radii, ray axis and ray point keep their earlier values until SetSource or CopyFrom
    // replaces them.
    point_ = Vector3();
    rayKind_ = 0;
}

void ElecField::SetPoint(const Vector3& point) { point_ = point; }

void ElecField::SetPoint(double x, double y, double z) { point_ = Vector3(x, y, z); }

void ElecField::CopyFrom(const ElecField& other) {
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

void ElecField::TangentialFromLocalFrame(const Vector3& a1, const Vector3& a2, const Vector3& u,
                                         const Current& current) {
    // The parts must be in global axes before the projection, because u is a global direction.
    // This general route leaves the parts turned and multiplied, unlike the override in
    // ElecFieldCSC.
    FromLocalFrame(a1, a2);
    MultiplyByCurrent(current);
    ComputeTangential(u);
}

double ElecField::EffectiveRadius(const Vector3& u) const {
    // Equal radii curve alike in every plane, so the direction does not matter and the divisions
    // below are skipped.
    if (radius1_ == radius2_) return radius1_;
    // t is the angle between the ray axis and u; cos t is taken directly, so
    // rounding of the dot product beyond 1 cannot produce a NaN.
    const double cosine = rayAxis_.Dot(u);
    // Euler's formula for the curvature of a normal section, with u and the ray axis as unit
    // vectors. Radii 1 and 2 with u at 45 degrees to the axis give 1 / (0.5 / 2 + 0.5 / 1), about
    // 1.33.
    const double cosineSquared = cosine * cosine;
    return 1.0 / ((1.0 - cosineSquared) / radius2_ + cosineSquared / radius1_);
}

// ---- ElecFieldParts: parts and frames -----------------------------------------

template <int PartCount>
void ElecFieldParts<PartCount>::Clear() {
    ElecField::Clear();
    parts_.fill(ComplexVector());
    tangential_.fill(Complex());
}

template <int PartCount>
void ElecFieldParts<PartCount>::CopyFrom(const ElecField& other) {
    ElecField::CopyFrom(other);
    // With a different part count the point and ray data have already been taken over, while the
    // parts and tangential values stay. The equal count is also what justifies the cast below.
    if (other.GetKind() != PartCount) return;
    const auto& same = static_cast<const ElecFieldParts&>(other);
    parts_ = same.parts_;
    tangential_ = same.tangential_;
}

template <int PartCount>
void ElecFieldParts<PartCount>::ChangeFrame(const Vector3& a1, const Vector3& a2, const Vector3& b1,
                                            const Vector3& b2) {
    ToLocalFrame(a1, a2);
    FromLocalFrame(b1, b2);
}

template <int PartCount>
void ElecFieldParts<PartCount>::ToLocalFrame(const Vector3& a1, const Vector3& a2) {
    // Swapping a1 and a2 flips a3 and so the sign of the third component. The two must not be
    // parallel, and they must be perpendicular unit vectors if FromLocalFrame with the same pair
    // is to restore the parts.
    const Vector3 a3 = a1.Cross(a2).Normalized();
    for (ComplexVector& p : parts_) p = Project(p, a1, a2, a3);
}

template <int PartCount>
void ElecFieldParts<PartCount>::FromLocalFrame(const Vector3& a1, const Vector3& a2) {
    const Vector3 a3 = a1.Cross(a2).Normalized();
    for (ComplexVector& p : parts_) p = Combine(p, a1, a2, a3);
}

template <int PartCount>
void ElecFieldParts<PartCount>::FromAxes(const Vector3& a1, const Vector3& a2, const Vector3& a3) {
    // Projects onto the axes as ToLocalFrame does, but takes a3 from the caller, so the triple
    // need not be right-handed.
    for (ComplexVector& p : parts_) p = Project(p, a1, a2, a3);
}

template <int PartCount>
void ElecFieldParts<PartCount>::ComputeTangential(const Vector3& u) {
    for (int i = 0; i < PartCount; ++i) tangential_[i] = Dot(parts_[i], u);
}

template <int PartCount>
void ElecFieldParts<PartCount>::Rotate(const RotationMatrix& rotation) {
    for (ComplexVector& p : parts_) rotation.Rotate(p);
    // The getters return references, so the stored axis and point are turned in place. The
    // tangential values are not touched.
    rotation.Rotate(GetSourceAxis());
    rotation.Rotate(GetSourcePoint());
}

template <int PartCount>
void ElecFieldParts<PartCount>::InverseRotate(const RotationMatrix& rotation) {
    for (ComplexVector& p : parts_) rotation.InverseRotate(p);
    rotation.InverseRotate(GetSourceAxis());
    rotation.InverseRotate(GetSourcePoint());
}

// ---- ElecFieldParts: arithmetic -------------------------------------------------

template <int PartCount>
void ElecFieldParts<PartCount>::Add(const ElecField& other) {
    const ElecFieldParts* same = SameBasis(other);
    // After a basis mismatch the field is left exactly as it was.
    if (same == nullptr) return;
    for (int i = 0; i < PartCount; ++i) {
        AddTo(parts_[i], same->parts_[i]);
        // Projection is linear, so the sums stay consistent with the summed parts as long as both
        // fields were projected on the same direction. The point and ray data remain those of this
        // field.
        tangential_[i] += same->tangential_[i];
    }
}

template <int PartCount>
void ElecFieldParts<PartCount>::Subtract(const ElecField& other) {
    const ElecFieldParts* same = SameBasis(other);
    if (same == nullptr) return;
    for (int i = 0; i < PartCount; ++i) {
        SubtractFrom(parts_[i], same->parts_[i]);
        tangential_[i] = tangential_[i] - same->tangential_[i];
    }
}

template <int PartCount>
void ElecFieldParts<PartCount>::Scale(double factor) {
    Multiply(Complex(factor, 0.0));
}

template <int PartCount>
void ElecFieldParts<PartCount>::Multiply(const Complex& factor) {
    for (int i = 0; i < PartCount; ++i) {
        parts_[i] *= factor;
        // Scaling the projection by the same factor spares a new ComputeTangential.
        tangential_[i] = tangential_[i] * factor;
    }
}

template <int PartCount>
void ElecFieldParts<PartCount>::ScaleComponents(const Complex& cx, const Complex& cy,
                                                const Complex& cz) {
    // Separate factors per axis have no single equivalent for a projection, so the tangential
    // values are left alone and need ComputeTangential afterwards.
    for (ComplexVector& p : parts_) {
        p.x = p.x * cx;
        p.y = p.y * cy;
        p.z = p.z * cz;
    }
}

template <int PartCount>
void ElecFieldParts<PartCount>::ApplyReflectionCoefficients(const Vector3& u, const Vector3& /*v*/,
                                                            const Complex& cU,
                                                            const Complex& cRest) {
    for (ComplexVector& p : parts_) p = ReflectPart(p, u, cU, cRest);
}

template <int PartCount>
void ElecFieldParts<PartCount>::propagate(const Vector3& point) {
    // Measured from the stored observation point, which therefore has to be current before the
    // call and is replaced only at the end.
    const double distance = (point - GetPoint()).Length();
    const double radius1 = GetRadius1();
    const double radius2 = GetRadius2();
    // Amplitude falls as the tube's cross-section grows. With both radii 1 and a distance of 0.25
    // this is sqrt(1 / 1.5625) = 0.8; the phase is a quarter turn, so the factor below is (0,
    // -0.8).
    const double spreading =
        std::sqrt(radius1 * radius2 / ((radius1 + distance) * (radius2 + distance)));
    const double phase = kTwoPi * distance;
    // Tangential values belong to the observation segment, not to the ray:
    // they stay.
    const Complex factor(spreading * std::cos(phase), -spreading * std::sin(phase));
    for (ComplexVector& p : parts_) p *= factor;
    // Growing the radii makes successive moves along one straight ray multiply to the same factor
    // as a single long move.
    SetSource(GetSourceKind(), GetSourceAxis(), GetSourcePoint(), radius1 + distance,
              radius2 + distance);
    SetPoint(point);
}

// ---- ElecFieldParts: access -----------------------------------------------------

template <int PartCount>
ComplexVector& ElecFieldParts<PartCount>::Part(int part) {
    if (part >= 1 && part <= PartCount) return parts_[part - 1];
    ReportError(className_, "Illegal current component requested \n");
    // Callers need a reference even for an illegal part, so they get this shared vector, zeroed at
    // each such request; what they write to it never reaches the field.
    static ComplexVector scratch;
    scratch = ComplexVector();
    return scratch;
}

template <int PartCount>
const ComplexVector& ElecFieldParts<PartCount>::Part(int part) const {
    // The non-const overload picks a reference and writes nothing to the field, which is what
    // allows a const object through it. Keep it that way.
    return const_cast<ElecFieldParts*>(this)->Part(part);
}

template <int PartCount>
Complex& ElecFieldParts<PartCount>::E1Component(int part) {
    return Part(part).x;
}

template <int PartCount>
Complex& ElecFieldParts<PartCount>::E2Component(int part) {
    return Part(part).y;
}

template <int PartCount>
Complex& ElecFieldParts<PartCount>::E3Component(int part) {
    return Part(part).z;
}

template <int PartCount>
ComplexVector& ElecFieldParts<PartCount>::PartVector(int part) {
    return Part(part);
}

template <int PartCount>
void ElecFieldParts<PartCount>::Component(ElecField& result, const Vector3& u, int k) const {
    if (k < 1 || k > 3) {
        ReportError(className_, "Invalid component number in Component");
        return;
    }
    for (int part = 1; part <= PartCount; ++part) {
        const ComplexVector& p = Part(part);
        const Complex& value = k == 1 ? p.x : (k == 2 ? p.y : p.z);
        // With p = (1, 2, 3), k = 2 and u = (0, 0, 1) the part becomes (0, 0, 2). The result needs
        // at least PartCount parts, and its tangential values are not updated.
        result.PartVector(part) = u * value;
    }
}

template <int PartCount>
ComplexVector ElecFieldParts<PartCount>::TotalVector() const {
    // This is the field of the actual current only once the parts carry its coefficients; before
    // that it is the field for unit coefficients.
    ComplexVector total = parts_[0];
    for (int i = 1; i < PartCount; ++i) AddTo(total, parts_[i]);
    return total;
}

template <int PartCount>
void ElecFieldParts<PartCount>::TotalComponents(Complex& x, Complex& y, Complex& z) const {
    const ComplexVector total = TotalVector();
    x = total.x;
    y = total.y;
    z = total.z;
}

template <int PartCount>
Complex ElecFieldParts<PartCount>::TotalTangential() const {
    Complex total = tangential_[0];
    // Sums the stored projections, so it can differ from TotalVector projected on u if the parts
    // changed after ComputeTangential.
    for (int i = 1; i < PartCount; ++i) total += tangential_[i];
    return total;
}

// ---- ElecFieldParts: print-outs (formats in ElecField_Print.cpp) ----------------

template <int PartCount>
void ElecFieldParts<PartCount>::PrintMagnitudePhase(std::FILE* file) const {
    PrintConstantMagnitudePhase(file, parts_[0]);
}

template <int PartCount>
void ElecFieldParts<PartCount>::PrintPartsMagnitudePhase() const {
    PrintConstantWithTotal(parts_[0]);
}

template <int PartCount>
void ElecFieldParts<PartCount>::PrintNearFieldRow(std::FILE* file) const {
    const ComplexVector total = TotalVector();
    WriteNearFieldRow(file, GetPoint(), total.x, total.y, total.z);
}

template <int PartCount>
void ElecFieldParts<PartCount>::Print(int mode) const {
    PrintListing(parts_.data(), tangential_.data(), PartCount, mode);
}

// The constant basis and the constant + sine + cosine basis.
template class ElecFieldParts<1>;
// The member bodies live in this source file, so other sources can link only against the sizes
// instantiated here; a new part count needs its own line.
template class ElecFieldParts<3>;

// ---- ElecFieldCSC ---------------------------------------------------------------

void ElecFieldCSC::MultiplyByTerm(const BasisTermCSC& term) {
    // The order must match the part index: constant, sine, cosine.
    const double coefficients[] = {term.a, term.b, term.c};
    for (int i = 0; i < 3; ++i) {
        parts_[i] *= Complex(coefficients[i], 0.0);
        tangential_[i] = tangential_[i] * coefficients[i];
    }
}

void ElecFieldCSC::MultiplyByCurrent(const Current& current) {
    // The wire fields serve the constant + sine + cosine currents only.
    const auto& csc = static_cast<const CurrentCSC&>(current);
    const Complex coefficients[] = {csc.A(), csc.B(), csc.C()};
    for (int i = 0; i < 3; ++i) {
        parts_[i] *= coefficients[i];
        tangential_[i] = tangential_[i] * coefficients[i];
    }
}

void ElecFieldCSC::TangentialFromLocalFrame(const Vector3& a1, const Vector3& a2, const Vector3& u,
                                            const Current& current) {
    // The cast is unchecked, so the caller must pass a CurrentCSC.
    const auto& csc = static_cast<const CurrentCSC&>(current);
    const Complex coefficients[] = {csc.A(), csc.B(), csc.C()};
    // Since (p1 a1 + p2 a2 + p3 a3) . u = p1 (a1 . u) + p2 (a2 . u) + p3 (a3 . u), three real dot
    // products serve every part and no turned vector is built. With a1 = x, a2 = y, u = (0.6, 0.8,
    // 0), p = (1, 2, 0) and coefficient 2 the value is 4.4. The parts stay local and unmultiplied,
    // so TotalVector afterwards does not give the global field.
    const double axial = a1.Dot(u);
    const double radial = a2.Dot(u);
    const double normal = a1.Cross(a2).Normalized().Dot(u);
    for (int i = 0; i < 3; ++i) {
        const ComplexVector& p = parts_[i];
        tangential_[i] = (p.x * axial + p.y * radial + p.z * normal) * coefficients[i];
    }
}

Complex ElecFieldCSC::TestBasisTerm(const BasisTermCSC& term) const {
    // If the tangential values already include the source current's coefficients, the result does
    // too; the term adds only the testing weights.
    return tangential_[0] * term.a + tangential_[1] * term.b + tangential_[2] * term.c;
}

std::unique_ptr<ElecField> ElecFieldCSC::Clone() const {
    auto copy = std::make_unique<ElecFieldCSC>();
    // CopyFrom leaves out the pool mark, so the copy of a lent field is not itself marked lent.
    copy->CopyFrom(*this);
    return copy;
}

void ElecFieldCSC::SetLocalComponents(const Complex& c1, const Complex& s1, const Complex& k1,
                                      const Complex& c2, const Complex& s2, const Complex& k2) {
    // The arguments arrive grouped by component, cosine first, and are regrouped here by part in
    // the sine, cosine, constant order of SetParts.
    SetParts(ComplexVector(s1, s2, Complex()), ComplexVector(c1, c2, Complex()),
             ComplexVector(k1, k2, Complex()));
}

void ElecFieldCSC::SetComponents(const Complex& sx, const Complex& sy, const Complex& sz,
                                 const Complex& cx, const Complex& cy, const Complex& cz,
                                 const Complex& kx, const Complex& ky, const Complex& kz) {
    SetParts(ComplexVector(sx, sy, sz), ComplexVector(cx, cy, cz), ComplexVector(kx, ky, kz));
}

void ElecFieldCSC::SetParts(const ComplexVector& sine, const ComplexVector& cosine,
                            const ComplexVector& constant) {
    // Storage puts the constant first although the parameters put it last; the arithmetic and
    // projections above index by this storage order.
    parts_ = {constant, sine, cosine};
}

}  // namespace orvo
