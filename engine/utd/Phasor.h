#pragma once
// A complex vector held as its real and imaginary parts: the currents and
// fields of the far zone under a plane wave, which take cross and dot
// products with real directions and with each other. Units are the caller's.

#include "Complex.h"
#include "ComplexVector.h"
#include "Vector3.h"

namespace orvo {

struct Phasor {
    Phasor() = default;
    Phasor(const Vector3& real, const Vector3& imaginary) : re(real), im(imaginary) {}
    explicit Phasor(const ComplexVector& v)
        : re(v.x.re, v.y.re, v.z.re), im(v.x.im, v.y.im, v.z.im) {}

    Phasor operator+(const Phasor& other) const { return {re + other.re, im + other.im}; }
    Phasor operator-(const Phasor& other) const { return {re - other.re, im - other.im}; }
    Phasor operator*(const Complex& c) const {
        return {re * c.re - im * c.im, re * c.im + im * c.re};
    }
    Phasor operator*(double factor) const { return {re * factor, im * factor}; }
    // The dot product with a real direction, without conjugation.
    Complex Dot(const Vector3& r) const { return Complex(re.Dot(r), im.Dot(r)); }
    ComplexVector ToComplexVector() const { return ComplexVector(re, im); }

    Vector3 re;
    Vector3 im;
};

// a x v for a real a.
inline Phasor Cross(const Vector3& a, const Phasor& v) { return {a.Cross(v.re), a.Cross(v.im)}; }

// a x b for two complex vectors.
inline Phasor Cross(const Phasor& a, const Phasor& b) {
    return {a.re.Cross(b.re) - a.im.Cross(b.im), a.re.Cross(b.im) + a.im.Cross(b.re)};
}

// The real direction r times c.
inline Phasor Along(const Vector3& r, const Complex& c) { return {r * c.re, r * c.im}; }

// The part of v across the unit direction s: v - (v . s) s.
inline Phasor Transverse(const Phasor& v, const Vector3& s) { return v - Along(s, v.Dot(s)); }

}  // namespace orvo
