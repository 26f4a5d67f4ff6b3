#include "Complex.h"

#include <cmath>

namespace {

// Arg of a value within rounding of zero: none.
double ArgOf(const Complex& a) {
    if (std::fabs(a.re) < 1e-20 && std::fabs(a.im) < 1e-20) return 0.0;
    return std::atan2(a.im, a.re);
}

}  // namespace

// Quotients by Smith's method and moduli through hypot: the squares of the
// parts overflow or underflow long before the result does.

Complex operator/(const Complex& a, const Complex& b) {
    if (std::fabs(b.re) >= std::fabs(b.im)) {
        const double ratio = b.im / b.re;
        const double denominator = b.re + b.im * ratio;
        return Complex((a.re + a.im * ratio) / denominator, (a.im - a.re * ratio) / denominator);
    }
    const double ratio = b.re / b.im;
    const double denominator = b.re * ratio + b.im;
    return Complex((a.re * ratio + a.im) / denominator, (a.im * ratio - a.re) / denominator);
}

Complex operator/(double x, const Complex& a) { return Complex(x, 0.0) / a; }

double Abs(const Complex& a) { return std::hypot(a.re, a.im); }

bool IsFinite(const Complex& a) { return std::isfinite(a.re) && std::isfinite(a.im); }

double Arg(const Complex& a) { return ArgOf(a); }

Complex Conj(const Complex& a) { return Complex(a.re, -a.im); }

Complex Exp(const Complex& a) {
    const double magnitude = std::exp(a.re);
    return Complex(magnitude * std::cos(a.im), magnitude * std::sin(a.im));
}

// sin(a + jb) = (e^-b + e^b) sin a / 2 + j (e^b - e^-b) cos a / 2.
Complex Sin(const Complex& a) {
    const double growing = std::exp(a.im);
    const double decaying = std::exp(-a.im);
    return Complex((decaying + growing) * std::sin(a.re) / 2.0,
                   (growing - decaying) * std::cos(a.re) / 2.0);
}

// cos(a + jb) = (e^-b + e^b) cos a / 2 + j (e^-b - e^b) sin a / 2.
Complex Cos(const Complex& a) {
    const double growing = std::exp(a.im);
    const double decaying = std::exp(-a.im);
    return Complex((decaying + growing) * std::cos(a.re) / 2.0,
                   (decaying - growing) * std::sin(a.re) / 2.0);
}

Complex Sqrt(const Complex& a) {
    const double root = std::sqrt(Abs(a));
    const double halfAngle = ArgOf(a) / 2.0;
    return Complex(root * std::cos(halfAngle), root * std::sin(halfAngle));
}
