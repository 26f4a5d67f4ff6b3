#pragma once
// 1-based, zero-filled array of Complex values that grows on demand: the
// right-hand sides, solutions and currents of the linear systems. Errors use
// the context "ArrayComplex".

#include <cstdint>
#include <cstdio>

#include "Complex.h"
#include "NumericArray.h"

class ArrayComplex : public NumericArray<Complex> {
public:
    // size zero elements.
    explicit ArrayComplex(std::size_t size);
    ArrayComplex(const ArrayComplex& other);

    // Takes the other array's elements; grows to its size when smaller and
    // zeroes the rest when larger, so the larger size is kept.
    ArrayComplex& operator=(const ArrayComplex& other);

    // Discards the contents and holds size zero elements.
    void Resize(std::size_t size);

    ArrayComplex& operator*=(double factor);
    // Element-wise; arrays of different sizes are a fatal error.
    ArrayComplex& operator+=(const ArrayComplex& other);

    // The sum of conj(this[i]) x other[i] over all elements of this array.
    Complex ConjugateDot(const ArrayComplex& other) const;
    // The 2-norm of the first count elements; 0 when count <= 0.
    double Norm(std::int64_t count) const;
    // The 2-norm of this - other over the first count elements.
    double DifferenceNorm(const ArrayComplex& other, std::int64_t count) const;

    // size x 8 bytes, each element real part first, no header; true when
    // complete.
    using NumericArray<Complex>::BinaryWrite;
    using NumericArray<Complex>::BinaryRead;

    // One line per element: "array[%i] = %f %f \n" with the 0-based index.
    void Print(std::FILE* stream) const;
};

// New arrays of a's size, element-wise; arrays of different sizes are a fatal
// error (a zero array of a's size is given then).
ArrayComplex operator+(const ArrayComplex& a, const ArrayComplex& b);
ArrayComplex operator-(const ArrayComplex& a, const ArrayComplex& b);
// Every element times factor.
ArrayComplex operator*(const Complex& factor, const ArrayComplex& a);

// The sum of the moduli of all elements.
double SumAbs(const ArrayComplex& a);
