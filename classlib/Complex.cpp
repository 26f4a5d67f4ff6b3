#include "Complex.h"

#include <cmath>

namespace {

// Arg in double, so that Sqrt's half angle of a negative real stays below
// pi/2 and its real part is not pushed negative by the double rounding of pi.
double ArgDouble(const Complex& a) {
    if (std::fabs(a.re) < 1e-20 && std::fabs(a.im) < 1e-20) return 0.0;
    return std::atan2(double(a.im), double(a.re));
}

}  // namespace

// Quotients and moduli are formed in double: re squared + im squared of a
// double overflows or underflows long before the result does.

Complex operator/(const Complex& a, const Complex& b) {
    const double denominator = double(b.re) * b.re + double(b.im) * b.im;
    return Complex(static_cast<double>((double(a.re) * b.re + double(a.im) * b.im) / denominator),
                   static_cast<double>((double(a.im) * b.re - double(a.re) * b.im) / denominator));
}

Complex operator/(double x, const Complex& a) {
    const double denominator = double(a.re) * a.re + double(a.im) * a.im;
    return Complex(static_cast<double>(double(x) * a.re / denominator),
                   static_cast<double>(-double(x) * a.im / denominator));
}

double Abs(const Complex& a) {
    return static_cast<double>(std::sqrt(double(a.re) * a.re + double(a.im) * a.im));
}

double Arg(const Complex& a) { return static_cast<double>(ArgDouble(a)); }

Complex Conj(const Complex& a) { return Complex(a.re, -a.im); }

Complex Exp(const Complex& a) {
    const double magnitude = std::exp(double(a.re));
    return Complex(static_cast<double>(magnitude * std::cos(double(a.im))),
                   static_cast<double>(magnitude * std::sin(double(a.im))));
}

// sin(a + jb) = (e^-b + e^b) sin a / 2 + j (e^b - e^-b) cos a / 2.
Complex Sin(const Complex& a) {
    const double growing = std::exp(double(a.im));
    const double decaying = std::exp(-double(a.im));
    return Complex(static_cast<double>((decaying + growing) * std::sin(double(a.re)) / 2.0),
                   static_cast<double>((growing - decaying) * std::cos(double(a.re)) / 2.0));
}

// cos(a + jb) = (e^-b + e^b) cos a / 2 + j (e^-b - e^b) sin a / 2.
Complex Cos(const Complex& a) {
    const double growing = std::exp(double(a.im));
    const double decaying = std::exp(-double(a.im));
    return Complex(static_cast<double>((decaying + growing) * std::cos(double(a.re)) / 2.0),
                   static_cast<double>((decaying - growing) * std::sin(double(a.re)) / 2.0));
}

Complex Sqrt(const Complex& a) {
    const double root = std::sqrt(std::sqrt(double(a.re) * a.re + double(a.im) * a.im));
    const double halfAngle = ArgDouble(a) / 2.0;
    return Complex(static_cast<double>(root * std::cos(halfAngle)),
                   static_cast<double>(root * std::sin(halfAngle)));
}
