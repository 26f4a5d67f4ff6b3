#pragma once
// The current on one wire segment, in parts of the segment's basis. The
// constant + sine + cosine current is A + B sin(2 pi s) + C cos(2 pi s), s in
// wavelengths from the segment centre, with complex A, B, C. Parts are
// numbered 1 constant, 2 sine, 3 cosine. During a matrix fill the parts are
// unit values, so that the field classes give the fields of the bare parts;
// after a solve the current holds the solved coefficients.

#include <cstdio>
#include <memory>

#include "Complex.h"

class ArrayComplex;
class ArrayDouble;

namespace orvo {

class BasisTermCSC;

class Current {
public:
    explicit Current(int partCount) : partCount_(partCount) {}
    virtual ~Current() = default;

    // A fatal error (context "Current") with the message "Current Error - "
    // followed by message.
    virtual void Error(const char* message) const;
    // The number of parts.
    virtual int GetKind() const { return partCount_; }
    // The number of parts, to size work arrays.
    virtual int GetPartCount() const { return partCount_; }

    // The current at the segment centre.
    virtual Complex CentreValue() const = 0;
    // The charge density for frequency f (MHz), from the current's slope.
    virtual Complex Charge(double frequency) const = 0;
    // The current at s (wavelengths from the centre).
    virtual Complex Value(double s) const = 0;
    // Adds x times the term's coefficients to the real parts.
    virtual void AddRealTerm(const BasisTermCSC& term, double x) = 0;
    // Adds factor times the term's coefficients.
    virtual void AddTerm(const BasisTermCSC& term, const Complex& factor) = 0;
    // "A = (%f, %f)\n", "B = (%f, %f)\n", "C = (%f, %f)\n\n" into file.
    virtual void Print(std::FILE* file) const = 0;
    // Part 1..3 of the current at s; another part is an Error.
    virtual Complex PartValue(int part, double s) const = 0;
    // The moment of part 1..3 for a segment of length x (wavelengths) relative
    // to the constant part; another part is an Error.
    virtual double PartMoment(int part, double x) const = 0;
    // The three parts at s into elements 1..3 of values.
    virtual void PartValues(double s, ArrayComplex& values) const = 0;
    // The three bare basis parts at s into elements 1..3 of values.
    virtual void BasisValues(double s, ArrayDouble& values) const = 0;
    // The slope B cos(2 pi s) - C sin(2 pi s) of the term (not of this current).
    virtual double Slope(const BasisTermCSC& term, double s) const = 0;
    // All coefficients 0.
    virtual void Clear() = 0;
    // All coefficients (1, 0).
    virtual void SetUnitParts() = 0;
    // A current of the same basis and coefficients; owned by the caller.
    virtual std::unique_ptr<Current> Clone() const = 0;

private:
    int partCount_;
};

// The constant + sine + cosine current.
class CurrentCSC : public Current {
public:
    CurrentCSC(const Complex& constant, const Complex& sine, const Complex& cosine)
        : Current(3), a_(constant), b_(sine), c_(cosine) {}

    Complex CentreValue() const override;
    // j (1e-6 / f) B.
    Complex Charge(double frequency) const override;
    Complex Value(double s) const override;
    void AddRealTerm(const BasisTermCSC& term, double x) override;
    void AddTerm(const BasisTermCSC& term, const Complex& factor) override;
    void Print(std::FILE* file) const override;
    Complex PartValue(int part, double s) const override;
    double PartMoment(int part, double x) const override;
    void PartValues(double s, ArrayComplex& values) const override;
    void BasisValues(double s, ArrayDouble& values) const override;
    double Slope(const BasisTermCSC& term, double s) const override;
    void Clear() override;
    void SetUnitParts() override;
    std::unique_ptr<Current> Clone() const override;

    // The coefficients of the constant, sine and cosine parts.
    const Complex& A() const { return a_; }
    const Complex& B() const { return b_; }
    const Complex& C() const { return c_; }

private:
    Complex a_;
    Complex b_;
    Complex c_;
};

}  // namespace orvo
