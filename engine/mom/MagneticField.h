#pragma once
// The magnetic field that one radiator produces at one observation point,
// split into the parts of the radiator's current basis (1 constant, 2 sine,
// 3 cosine), so that it can be built per unit coefficient,
// turned, reflected and summed before the actual current is applied. The
// kernel fills the azimuthal strength of each part (the factors); the segment
// turns them into vectors. Lengths in wavelengths.
//
// Fields are lent by the model's pool; the borrower hands one back with
// Release and never deletes it.

#include <array>
#include <cstdio>

#include "Complex.h"
#include "ComplexVector.h"
#include "Vector3.h"

namespace orvo {

class Current;
class ElecField;

// Declared with the electric fields.
bool IsSameBasis(int partCount, int otherPartCount, const char* className);

class MagneticField {
public:
    // Virtual, so that the pool can delete its fields through this class.
    virtual ~MagneticField() = default;

    // A fatal error (context "MagneticField") with the message "MagneticField Error - "
    // followed by message.
    virtual void Error(const char* message) const;
    // Factors and parts 0.
    virtual void Clear() = 0;
    // Part i = (d x E part i) / (120 pi): the field of a wave travelling in
    // the unit direction d; the factors stay.
    virtual void SetFromFarEField(ElecField& field, const Vector3& d) = 0;
    // Part i = factor i times a x v.
    virtual void SetCrossProduct(const Vector3& a, const Vector3& v) = 0;
    // The x, y or z component of part 1..3, modifiable; another part is an
    // Error.
    virtual Complex& Component1(int part) = 0;
    virtual Complex& Component2(int part) = 0;
    virtual Complex& Component3(int part) = 0;
    // ToLocalFrame (a1, a2), then FromLocalFrame (b1, b2).
    virtual void ChangeFrame(const Vector3& a1, const Vector3& a2, const Vector3& b1,
                             const Vector3& b2) = 0;
    // Each part P becomes (P . a1, P . a2, 0).
    virtual void ToLocalFrame(const Vector3& a1, const Vector3& a2) = 0;
    // Each part P becomes P.x b1 + P.y b2.
    virtual void FromLocalFrame(const Vector3& b1, const Vector3& b2) = 0;
    // Copies the factors and the parts.
    virtual void CopyFrom(const MagneticField& other) = 0;
    // Adds the other field's parts; the factors stay.
    virtual void Add(const MagneticField& other) = 0;
    // Part i = factor i times (a, b, c).
    virtual void ScaleComponents(const Complex& a, const Complex& b, const Complex& c) = 0;
    // Parts and factors times f.
    virtual void Multiply(const Complex& f) = 0;
    // Part and factor of each basis part times the current's coefficient.
    virtual void MultiplyByCurrent(const Current& current) = 0;
    // Each part P becomes r1 P + (r2 - r1)(P . u) u; w is not read. The
    // coefficients enter in the roles exchanged against the electric field's.
    virtual void ApplyReflectionCoefficients(const Vector3& u, const Vector3& w, const Complex& r1,
                                             const Complex& r2) = 0;
    // The sum of the parts.
    virtual ComplexVector TotalVector() const = 0;
    // One row of the near-field print-out (point and total components) into
    // file.
    virtual void PrintNearFieldRow(std::FILE* file) const = 0;

    // The observation point (set for the print-out).
    void SetPoint(double x, double y, double z) { point_ = Vector3(x, y, z); }
    const Vector3& GetPoint() const { return point_; }
    int GetKind() const { return partCount_; }

    // The pool's mark: 1 free, 0 lent.
    int FreeMark() const { return freeMark_; }
    void MarkLent() { freeMark_ = 0; }
    // Hands the field back to its pool.
    void Release() { freeMark_ = 1; }

protected:
    explicit MagneticField(int partCount) : partCount_(partCount) {}

private:
    int partCount_;
    Vector3 point_;
    int freeMark_ = 1;
};

// What the fields of every basis share: PartCount parts (1 constant, 2 sine,
// 3 cosine; the first PartCount of them), each with its factor. className
// names the concrete class in fatal errors.
template <int PartCount>
class MagneticFieldParts : public MagneticField {
public:
    void Clear() override;
    // Takes parts 1..PartCount of field.
    void SetFromFarEField(ElecField& field, const Vector3& d) override;
    void SetCrossProduct(const Vector3& a, const Vector3& v) override;
    Complex& Component1(int part) override;
    Complex& Component2(int part) override;
    Complex& Component3(int part) override;
    void ChangeFrame(const Vector3& a1, const Vector3& a2, const Vector3& b1,
                     const Vector3& b2) override;
    void ToLocalFrame(const Vector3& a1, const Vector3& a2) override;
    void FromLocalFrame(const Vector3& b1, const Vector3& b2) override;
    // A field of another number of parts is a fatal error (CopyFrom, Add);
    // this field stays.
    void CopyFrom(const MagneticField& other) override;
    void Add(const MagneticField& other) override;
    void ScaleComponents(const Complex& a, const Complex& b, const Complex& c) override;
    void Multiply(const Complex& f) override;
    void ApplyReflectionCoefficients(const Vector3& u, const Vector3& w, const Complex& r1,
                                     const Complex& r2) override;
    ComplexVector TotalVector() const override;
    void PrintNearFieldRow(std::FILE* file) const override;

    // The sums of the x, y and z components of the parts.
    Complex TotalX() const;
    Complex TotalY() const;
    Complex TotalZ() const;

protected:
    explicit MagneticFieldParts(const char* className)
        : MagneticField(PartCount), className_(className) {}

    const char* ClassName() const { return className_; }

    // Index part - 1: constant, sine, cosine.
    std::array<Complex, PartCount> factors_{};
    std::array<ComplexVector, PartCount> parts_{};

private:
    // Part 1..PartCount; another part is an Error and gives a scratch vector.
    ComplexVector& Part(int part);
    // other as a field of this basis; null after a fatal error when its
    // number of parts differs.
    const MagneticFieldParts* SameBasis(const MagneticField& other) const {
        return IsSameBasis(PartCount, other.GetKind(), className_)
                   ? static_cast<const MagneticFieldParts*>(&other)
                   : nullptr;
    }

    const char* className_;
};

// The magnetic field of the constant + sine + cosine basis.
class MagneticFieldCSC : public MagneticFieldParts<3> {
public:
    // Factors and parts 0.
    MagneticFieldCSC() : MagneticFieldParts("MagneticFieldCSC") {}

    void MultiplyByCurrent(const Current& current) override;

    // The azimuthal strengths per unit coefficient, in the order cosine, sine,
    // constant.
    void SetFactors(const Complex& cosine, const Complex& sine, const Complex& constant);
    const Complex& ConstantFactor() const { return factors_[0]; }
    const Complex& SineFactor() const { return factors_[1]; }
    const Complex& CosineFactor() const { return factors_[2]; }
};

}  // namespace orvo
