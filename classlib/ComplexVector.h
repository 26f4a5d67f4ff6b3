#pragma once
// A 3-vector of complex components: the electric or magnetic field at a point,
// or any phasor-valued direction. A plain value of six doubles (x.re, x.im,
// y.re, y.im, z.re, z.im). The operations that mix it with Vector3 are
// declared in Vector3.h.

#include "Complex.h"

class Vector3;

class ComplexVector {
public:
    // The zero vector.
    ComplexVector() = default;
    ComplexVector(const Complex& xValue, const Complex& yValue, const Complex& zValue)
        : x(xValue), y(yValue), z(zValue) {}
    // The vector real + j imaginary, component by component.
    ComplexVector(const Vector3& real, const Vector3& imaginary);

    ComplexVector operator*(const Complex& factor) const {
        return ComplexVector(x * factor, y * factor, z * factor);
    }
    ComplexVector& operator*=(const Complex& factor) {
        x = x * factor;
        y = y * factor;
        z = z * factor;
        return *this;
    }

    Complex x;
    Complex y;
    Complex z;
};
