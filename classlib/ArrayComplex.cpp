/*
 * Does complex vector arithmetic through raw element pointers, leaving storage and count checks to
 * NumericArray. Element-wise addition and subtraction compare sizes first and report a mismatch
 * through ReportError, while the dot product and the norms bound their loops with CheckedCount.
 * The compound operators work in place; the free ones fill a new array of their array operand's
 * size.
 */
#include "ArrayComplex.h"

#include <cmath>

// Stops the build if Complex gains a field or padding, so n elements occupy exactly 2n doubles.
static_assert(sizeof(Complex) == 2 * sizeof(double), "Complex must be two adjacent doubles");

ArrayComplex::ArrayComplex(std::size_t size) : NumericArray<Complex>(size, "ArrayComplex", true) {}

// Delegates first, so that AssignFrom works on a constructed array that already has the other's
// size.
ArrayComplex::ArrayComplex(const ArrayComplex& other) : ArrayComplex(other.Size()) {
    AssignFrom(other);
}

ArrayComplex& ArrayComplex::operator=(const ArrayComplex& other) {
    AssignFrom(other);
    return *this;
}

void ArrayComplex::Resize(std::size_t size) { Reallocate(size); }

ArrayComplex& ArrayComplex::operator*=(double factor) {
    Complex* data = Data();
    for (std::size_t i = 0; i < Size(); ++i) data[i] = data[i] * factor;
    return *this;
}

ArrayComplex& ArrayComplex::operator+=(const ArrayComplex& other) {
    if (other.Size() != Size()) {
        ReportError(Context(), "operator += : Arrays not of same dimension");
        // Returns before any element is touched, so a mismatch leaves this array as it was.
        return *this;
    }
    Complex* data = Data();
    const Complex* added = other.Data();
    for (std::size_t i = 0; i < Size(); ++i) data[i] += added[i];
    return *this;
}

Complex ArrayComplex::ConjugateDot(const ArrayComplex& other) const {
    // This array sets the length, but other is the one asked to check it, since it may be shorter.
    const std::size_t count = other.CheckedCount(Size());
    const Complex* a = Data();
    const Complex* b = other.Data();
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        // conj(a) b = (a.re b.re + a.im b.im) + j (a.re b.im - a.im b.re)
        re += a[i].re * b[i].re + a[i].im * b[i].im;
        // For a = 1 + 2j and b = 3 + 4j the sums gain re = 3 + 8 = 11 and im = 4 - 6 = -2.
        im += a[i].re * b[i].im - a[i].im * b[i].re;
    }
    return Complex(re, im);
}

double ArrayComplex::Norm(std::int64_t count) const {
    // Must precede the cast: a negative count would turn into a huge unsigned one.
    if (count <= 0) return 0.0;
    const std::size_t checked = CheckedCount(static_cast<std::size_t>(count));
    const Complex* a = Data();
    double sum = 0.0;
    for (std::size_t i = 0; i < checked; ++i) {
        sum += a[i].re * a[i].re + a[i].im * a[i].im;
    }
    return std::sqrt(sum);
}

double ArrayComplex::DifferenceNorm(const ArrayComplex& other, std::int64_t count) const {
    if (count <= 0) return 0.0;
    // The count passes this array's check and then the other's, because the loop reads both.
    const std::size_t checked = other.CheckedCount(CheckedCount(static_cast<std::size_t>(count)));
    const Complex* a = Data();
    const Complex* b = other.Data();
    double sum = 0.0;
    for (std::size_t i = 0; i < checked; ++i) {
        const double re = a[i].re - b[i].re;
        const double im = a[i].im - b[i].im;
        sum += re * re + im * im;
    }
    return std::sqrt(sum);
}

void ArrayComplex::Print(std::FILE* stream) const {
    const Complex* a = Data();
    for (std::size_t i = 0; i < Size(); ++i) {
        std::fprintf(stream, "array[%zu] = %f %f \n", i, a[i].re, a[i].im);
    }
}

ArrayComplex operator+(const ArrayComplex& a, const ArrayComplex& b) {
    ArrayComplex sum(a.Size());
    if (a.Size() != b.Size()) {
        ReportError("ArrayComplex", "ArrayComplex operator+ arrays of different dimensions");
        return sum;
    }
    for (std::size_t i = 0; i < a.Size(); ++i) sum.Data()[i] = a.Data()[i] + b.Data()[i];
    return sum;
}

ArrayComplex operator-(const ArrayComplex& a, const ArrayComplex& b) {
    ArrayComplex difference(a.Size());
    if (a.Size() != b.Size()) {
        ReportError("ArrayComplex", "ArrayComplex operator- arrays of different dimensions");
        return difference;
    }
    for (std::size_t i = 0; i < a.Size(); ++i) {
        difference.Data()[i] = a.Data()[i] - b.Data()[i];
    }
    return difference;
}

ArrayComplex operator*(const Complex& factor, const ArrayComplex& a) {
    ArrayComplex product(a.Size());
    for (std::size_t i = 0; i < a.Size(); ++i) product.Data()[i] = factor * a.Data()[i];
    return product;
}

// Adds the moduli themselves, unlike Norm: 3 + 4j and 5 + 12j give 5 + 13 = 18, not sqrt(25 +
// 169).
double SumAbs(const ArrayComplex& a) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.Size(); ++i) {
        const Complex& element = a.Data()[i];
        sum += std::sqrt(element.re * element.re + element.im * element.im);
    }
    return sum;
}
