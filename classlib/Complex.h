#pragma once
// A complex number in double precision: the value type of every electrical
// quantity (currents, voltages, impedances, matrix elements, field
// components). A plain value of two adjacent doubles, real part first, so that
// arrays of them can be written and read as one block.

class Complex {
public:
    // Zero.
    Complex() : re(0.0), im(0.0) {}
    Complex(double real, double imaginary) : re(real), im(imaginary) {}

    double Real() const { return re; }
    double Imag() const { return im; }

    Complex& operator+=(const Complex& other) {
        re += other.re;
        im += other.im;
        return *this;
    }

    // 1 when both parts are exactly equal.
    bool operator==(const Complex& other) const { return re == other.re && im == other.im; }

    double re;
    double im;
};

inline Complex operator+(const Complex& a, const Complex& b) {
    return Complex(a.re + b.re, a.im + b.im);
}
inline Complex operator-(const Complex& a, const Complex& b) {
    return Complex(a.re - b.re, a.im - b.im);
}
inline Complex operator-(const Complex& a) { return Complex(-a.re, -a.im); }
inline Complex operator+(double x, const Complex& a) { return Complex(x + a.re, a.im); }
inline Complex operator+(const Complex& a, double x) { return Complex(a.re + x, a.im); }
inline Complex operator-(const Complex& a, double x) { return Complex(a.re - x, a.im); }
inline Complex operator-(double x, const Complex& a) { return Complex(x - a.re, -a.im); }

inline Complex operator*(const Complex& a, const Complex& b) {
    return Complex(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re);
}
inline Complex operator*(const Complex& a, double x) { return Complex(a.re * x, a.im * x); }
inline Complex operator*(double x, const Complex& a) { return Complex(x * a.re, x * a.im); }

// No guard against a zero divisor: the floating-point result (inf or nan)
// stands, as for real division.
Complex operator/(const Complex& a, const Complex& b);
inline Complex operator/(const Complex& a, double x) { return Complex(a.re / x, a.im / x); }
Complex operator/(double x, const Complex& a);

// The modulus.
double Abs(const Complex& a);
// True when both parts are finite numbers.
bool IsFinite(const Complex& a);
// atan2(im, re) in radians, in (-pi, pi]; 0 when both parts are below 1e-20
// in magnitude, so that rounding noise around zero has no direction.
double Arg(const Complex& a);
Complex Conj(const Complex& a);
Complex Exp(const Complex& a);
Complex Sin(const Complex& a);
Complex Cos(const Complex& a);
// The principal root: sqrt(Abs) times exp(j Arg / 2), so its real part is
// never negative.
Complex Sqrt(const Complex& a);
