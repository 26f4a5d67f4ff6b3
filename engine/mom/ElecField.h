#pragma once
// The electric field that one radiator produces at one observation point,
// split by the parts of the radiator's current basis (1 constant, 2 sine,
// 3 cosine), with the tangential projections that the matrix fill needs and
// the description of a ray tube (kind, two radii of curvature, an axis and a
// point) that the ray classes propagate. Components are numbered 1 x, 2 y,
// 3 z; lengths are in wavelengths.
//
// Fields are lent by the model's pool: the pool clears a field and marks it
// lent; the borrower hands it back with Release and never deletes it. Only
// Clone makes a field that the caller owns.

#include <array>
#include <cstdio>
#include <memory>

#include "Complex.h"
#include "ComplexVector.h"
#include "Vector3.h"

class RotationMatrix;

namespace orvo {

class BasisTermCSC;
class Current;

class ElecField {
public:
    virtual ~ElecField() = default;

    // Zeroes the observation point and the ray kind.
    virtual void Clear();
    virtual void SetPoint(const Vector3& point);
    virtual void SetPoint(double x, double y, double z);
    // Copies the point and the ray data; the number of parts is the class's
    // own.
    virtual void CopyFrom(const ElecField& other);
    // ToLocalFrame (a1, a2), then FromLocalFrame (b1, b2).
    virtual void ChangeFrame(const Vector3& a1, const Vector3& a2, const Vector3& b1,
                             const Vector3& b2) = 0;
    // Every part P becomes (P . a1, P . a2, P . a3), a3 = a1 x a2 normalised.
    virtual void ToLocalFrame(const Vector3& a1, const Vector3& a2) = 0;
    // Every part (p1, p2, p3) becomes p1 a1 + p2 a2 + p3 a3, a3 = a1 x a2
    // normalised.
    virtual void FromLocalFrame(const Vector3& a1, const Vector3& a2) = 0;
    // Every part P becomes (P . a1, P . a2, P . a3).
    virtual void FromAxes(const Vector3& a1, const Vector3& a2, const Vector3& a3) = 0;
    // The tangential value of every part along u.
    virtual void ComputeTangential(const Vector3& u) = 0;
    // With the parts in a segment's local frame (a1 axial, a2 radial), the
    // tangential values along u of the field of current: FromLocalFrame,
    // MultiplyByCurrent and ComputeTangential in one, for TestBasisTerm
    // alone (the parts themselves may stay in the local frame).
    virtual void TangentialFromLocalFrame(const Vector3& a1, const Vector3& a2, const Vector3& u,
                                          const Current& current);
    // Turns the parts, the ray axis and the ray point (not the observation
    // point).
    virtual void Rotate(const RotationMatrix& rotation) = 0;
    virtual void InverseRotate(const RotationMatrix& rotation) = 0;
    // Adds the other field's parts and tangential values.
    virtual void Add(const ElecField& other) = 0;
    virtual void Add(const ElecField* other) = 0;
    virtual void Subtract(const ElecField& other) = 0;
    virtual void Subtract(const ElecField* other) = 0;
    // Parts and tangential values times a real factor.
    virtual void Scale(double factor) = 0;
    // Each part and its tangential value times the term's coefficient.
    virtual void MultiplyByTerm(const BasisTermCSC& term) = 0;
    // Parts and tangential values times one complex factor.
    virtual void Multiply(const Complex& factor) = 0;
    // The x, y, z components of every part times cx, cy, cz.
    virtual void ScaleComponents(const Complex& cx, const Complex& cy, const Complex& cz) = 0;
    // Each part and its tangential value times the current's coefficient.
    virtual void MultiplyByCurrent(const Current& current) = 0;
    // The number of parts.
    virtual int GetKind() const { return partCount_; }
    // Each part of result becomes u times component k (1..3) of the same part
    // of this field.
    virtual void Component(ElecField& result, const Vector3& u, int k) const = 0;
    // The x, y or z component of part 1..3, modifiable.
    virtual Complex& E1Component(int part) = 0;
    virtual Complex& E2Component(int part) = 0;
    virtual Complex& E3Component(int part) = 0;
    // The sum of the parts.
    virtual ComplexVector TotalVector() const = 0;
    virtual void TotalComponents(Complex& x, Complex& y, Complex& z) const = 0;
    // Part 1..3, modifiable.
    virtual ComplexVector& PartVector(int part) = 0;
    // The sum of the tangential values.
    virtual Complex TotalTangential() const = 0;
    // A copy outside the pool, owned by the caller.
    virtual std::unique_ptr<ElecField> Clone() const = 0;
    // Every part P becomes cRest P + (cU - cRest)(P . u) u; v is not used.
    virtual void ApplyReflectionCoefficients(const Vector3& u, const Vector3& v, const Complex& cU,
                                             const Complex& cRest) = 0;
    // Moves a ray field to point: spreading and phase over the distance, the
    // radii grow by it, and point becomes the observation point.
    virtual void propagate(const Vector3& point) = 0;
    // Magnitude and phase of the constant part's components into file.
    virtual void PrintMagnitudePhase(std::FILE* file) const = 0;
    // The same with a total, into the run's output file.
    virtual void PrintPartsMagnitudePhase() const = 0;
    // One row of the near-field print-out (point and total components) into
    // file.
    virtual void PrintNearFieldRow(std::FILE* file) const = 0;
    // Mode 1 lists the components of every part, any other mode the
    // tangential values, into the run's output file.
    virtual void Print(int mode) const = 0;

    // Stores the ray data: kind, axis (the direction of radius 1), point and
    // the two principal radii of curvature (wavelengths).
    virtual void SetSource(int kind, const Vector3& axis, const Vector3& point, double radius1,
                           double radius2);
    virtual int GetSourceKind() const { return rayKind_; }
    virtual Vector3& GetSourceAxis() { return rayAxis_; }
    virtual Vector3& GetSourcePoint() { return rayPoint_; }
    virtual double GetRadius1() const { return radius1_; }
    virtual double GetRadius2() const { return radius2_; }
    // The radius of curvature of the ray tube in the plane that contains u.
    virtual double EffectiveRadius(const Vector3& u) const;
    // A EtanConst + B EtanSin + C EtanCos of the term.
    virtual Complex TestBasisTerm(const BasisTermCSC& term) const = 0;

    const Vector3& GetPoint() const { return point_; }

    // The pool's mark: 1 free, 0 lent.
    int FreeMark() const { return freeMark_; }
    void MarkLent() { freeMark_ = 0; }
    // Hands the field back to its pool.
    void Release() { freeMark_ = 1; }

protected:
    explicit ElecField(int partCount) : partCount_(partCount) {}
    ElecField(const ElecField&) = default;
    ElecField& operator=(const ElecField&) = default;

    // The print-outs over parts[0..count-1] (constant, sine, cosine) and
    // their tangential values, into the run's output file.
    static void PrintConstantMagnitudePhase(std::FILE* file, const ComplexVector& constant);
    static void PrintConstantWithTotal(const ComplexVector& constant);
    static void PrintListing(const ComplexVector* parts, const Complex* tangential, int count,
                             int mode);

private:
    int partCount_;
    Vector3 point_;
    int rayKind_ = 0;
    double radius1_ = 0.0;
    double radius2_ = 0.0;
    Vector3 rayAxis_;
    Vector3 rayPoint_;
    int freeMark_ = 1;
};

// cRest p + (cU - cRest)(p . u) u: the reflection of one part of a field,
// shared by the electric and magnetic fields.
ComplexVector ReflectPart(const ComplexVector& p, const Vector3& u, const Complex& cU,
                          const Complex& cRest);

// Whether a field of otherPartCount parts may be combined with one of
// partCount parts: only when the counts agree; otherwise a fatal error with
// context className. Shared by the electric and magnetic fields.
bool IsSameBasis(int partCount, int otherPartCount, const char* className);

// One row of the near-field print-out: the point and the magnitude and phase
// (degrees) of the three total components, into file. Shared by the electric
// and magnetic fields. A component that is not a finite number is a fatal
// error instead, naming the point.
void WriteNearFieldRow(std::FILE* file, const Vector3& point, const Complex& x, const Complex& y,
                       const Complex& z);

// What the fields of every basis share: PartCount parts (1 constant, 2 sine,
// 3 cosine; the first PartCount of them) with one tangential value each.
// className names the concrete class in fatal errors.
template <int PartCount>
class ElecFieldParts : public ElecField {
public:
    void Clear() override;
    // Also copies the parts and tangential values when other has as many
    // parts.
    void CopyFrom(const ElecField& other) override;
    void ChangeFrame(const Vector3& a1, const Vector3& a2, const Vector3& b1,
                     const Vector3& b2) override;
    void ToLocalFrame(const Vector3& a1, const Vector3& a2) override;
    void FromLocalFrame(const Vector3& a1, const Vector3& a2) override;
    void FromAxes(const Vector3& a1, const Vector3& a2, const Vector3& a3) override;
    void ComputeTangential(const Vector3& u) override;
    void Rotate(const RotationMatrix& rotation) override;
    void InverseRotate(const RotationMatrix& rotation) override;
    // A field of another number of parts is a fatal error; the field stays.
    void Add(const ElecField& other) override;
    void Add(const ElecField* other) override { Add(*other); }
    void Subtract(const ElecField& other) override;
    void Subtract(const ElecField* other) override { Subtract(*other); }
    void Scale(double factor) override;
    void Multiply(const Complex& factor) override;
    void ScaleComponents(const Complex& cx, const Complex& cy, const Complex& cz) override;
    void Component(ElecField& result, const Vector3& u, int k) const override;
    Complex& E1Component(int part) override;
    Complex& E2Component(int part) override;
    Complex& E3Component(int part) override;
    ComplexVector TotalVector() const override;
    void TotalComponents(Complex& x, Complex& y, Complex& z) const override;
    ComplexVector& PartVector(int part) override;
    Complex TotalTangential() const override;
    void ApplyReflectionCoefficients(const Vector3& u, const Vector3& v, const Complex& cU,
                                     const Complex& cRest) override;
    void propagate(const Vector3& point) override;
    void PrintMagnitudePhase(std::FILE* file) const override;
    void PrintPartsMagnitudePhase() const override;
    void PrintNearFieldRow(std::FILE* file) const override;
    void Print(int mode) const override;

protected:
    explicit ElecFieldParts(const char* className) : ElecField(PartCount), className_(className) {}

    // The class name for fatal errors.
    const char* ClassName() const { return className_; }
    // other as a field of this basis; null after a fatal error when its
    // number of parts differs.
    const ElecFieldParts* SameBasis(const ElecField& other) const {
        return IsSameBasis(PartCount, other.GetKind(), className_)
                   ? static_cast<const ElecFieldParts*>(&other)
                   : nullptr;
    }

    // Index part - 1: constant, sine, cosine.
    std::array<ComplexVector, PartCount> parts_{};
    std::array<Complex, PartCount> tangential_{};

private:
    // Part 1..PartCount; an illegal part is a fatal error and gives a scratch
    // vector.
    ComplexVector& Part(int part);
    const ComplexVector& Part(int part) const;

    const char* className_;
};

// The field of the constant + sine + cosine basis.
class ElecFieldCSC : public ElecFieldParts<3> {
public:
    // Three parts, all zero.
    ElecFieldCSC() : ElecFieldParts("ElecFieldCSC") {}

    void MultiplyByTerm(const BasisTermCSC& term) override;
    void MultiplyByCurrent(const Current& current) override;
    // Every part's tangential value straight from the local frame: the
    // matrix fill's shortcut (a third of an element's work done the long way).
    void TangentialFromLocalFrame(const Vector3& a1, const Vector3& a2, const Vector3& u,
                                  const Current& current) override;
    std::unique_ptr<ElecField> Clone() const override;
    Complex TestBasisTerm(const BasisTermCSC& term) const override;

    // The parts in a segment's local frame (axial first, radial second, 0
    // third): cosine (c1, c2, 0), sine (s1, s2, 0), constant (k1, k2, 0).
    // The tangential values stay.
    void SetLocalComponents(const Complex& c1, const Complex& s1, const Complex& k1,
                            const Complex& c2, const Complex& s2, const Complex& k2);
    // The x, y, z components of the sine part, then of the cosine part, then
    // of the constant part.
    void SetComponents(const Complex& sx, const Complex& sy, const Complex& sz, const Complex& cx,
                       const Complex& cy, const Complex& cz, const Complex& kx, const Complex& ky,
                       const Complex& kz);
    // The sine, cosine and constant parts, in this order.
    void SetParts(const ComplexVector& sine, const ComplexVector& cosine,
                  const ComplexVector& constant);

    // The tangential values of the constant, sine and cosine parts.
    const Complex& EtanConst() const { return tangential_[0]; }
    const Complex& EtanSin() const { return tangential_[1]; }
    const Complex& EtanCos() const { return tangential_[2]; }
};

}  // namespace orvo
