// The Norton surface wave of the ground base class: the attenuation function,
// Norton's field of a current element over the ground, and the field near the
// ground that the ground-wave pattern asks for.

#include <cmath>
#include <complex>

#include "Constants.h"
#include "EMSource.h"
#include "FieldVector.h"
#include "Ground.h"

namespace orvo {

namespace {

using ComplexD = std::complex<double>;

constexpr double kSqrtPi = 1.7724538509055160;
constexpr double kTwoOverSqrtPi = 1.1283791670955126;
// |z| above which the asymptotic expansion replaces the series.
constexpr double kSeriesLimit = 3.0;
// The series stops after the term whose squared modulus is below this
// fraction of the sum's: double precision.
constexpr double kSeriesTolerance = 1e-32;
// A numerical distance whose imaginary part is below this fraction of its
// negative real part lies on the branch cut (rounding).
constexpr double kOnBranchCut = 1e-6;

// 1 - sqrt(pi) z exp(z^2) erfc(z) by the power series of erf, which converges
// for every z. erfc(z) is the small difference of 1 and the series near
// |z| = 3 (2e-5 at z = 3, multiplied back by exp(z^2) = 8e3), so the terms
// are summed in double until they no longer change a double sum.
ComplexD AttenuationBySeries(const ComplexD& z) {
    const ComplexD q = z * z;
    ComplexD sum = z;
    ComplexD w = z;
    for (int i = 1; i <= 100; ++i) {
        w = -w * q / static_cast<double>(i);
        const ComplexD term = w / static_cast<double>(2 * i + 1);
        sum += term;
        if (std::norm(term) <= kSeriesTolerance * std::norm(sum)) break;
    }
    return 1.0 - (1.0 - sum * kTwoOverSqrtPi) * z * std::exp(q) * kSqrtPi;
}

// The asymptotic expansion for large |z|; for Re z < 0 the reflection
// erfc(-z) = 2 - erfc(z) adds the exponential term.
ComplexD AttenuationAsymptotic(ComplexD z) {
    const bool reflected = z.real() < 0.0;
    if (reflected) z = -z;
    const ComplexD q = 0.5 / (z * z);
    ComplexD sum = 0.0;
    ComplexD term = 1.0;
    for (int k = 1; k <= 11; k += 2) {
        term = -term * static_cast<double>(k) * q;
        sum += term;
    }
    if (reflected) sum -= 2.0 * kSqrtPi * z * std::exp(z * z);
    return -sum;
}

Complex ToComplex(const ComplexD& value) { return Complex(value.real(), value.imag()); }

// The cosine squared of an angle from its sine, kept off 0 so that the
// terms that divide by it stay finite at grazing incidence.
double CosineSquared(double sine) {
    const double value = 1.0 - sine * sine;
    return value < 1e-10 ? 1e-10 : value;
}

}  // namespace

Complex Ground::NortonAttenuation(const Complex& p) {
    ComplexD distance(p.re, p.im);
    // The negative real axis is the branch cut of the root. A nearly perfect
    // ground puts the numerical distance on it, with an imaginary part that
    // is rounding noise; the side above the cut would make F grow like
    // exp(|p|) (an overflow). A lossy ground lies below the cut, so the limit
    // from below is taken.
    if (distance.real() < 0.0 && std::fabs(distance.imag()) <= kOnBranchCut * -distance.real()) {
        distance = ComplexD(distance.real(), -0.0);
    }
    // z = j sqrt(p), the principal root.
    const ComplexD z = ComplexD(0.0, 1.0) * std::sqrt(distance);
    return ToComplex(std::abs(z) <= kSeriesLimit ? AttenuationBySeries(z)
                                                 : AttenuationAsymptotic(z));
}

NortonTerms Ground::NortonFieldTerms(const Complex& u, const Complex& x1, const Complex& x2,
                                     double r1, double r2, double zmh, double zph) {
    const double twoPi = 2.0 * PI;
    const double s1 = zmh / r1;
    const double c1sq = CosineSquared(s1);
    const double c1 = std::sqrt(c1sq);
    const double s2 = zph / r2;
    const double c2sq = CosineSquared(s2);
    const double c2 = std::sqrt(c2sq);

    const Complex k1(0.0, -twoPi * r1);
    const Complex k2(0.0, -twoPi * r2);
    const Complex u2 = u * u;
    const Complex t1 = 1.0 - u2 * c2sq;
    const Complex t2 = Sqrt(t1);
    const Complex t3 = (1.0 - 1.0 / k1) / k1;
    const Complex t4 = (1.0 - 1.0 / k2) / k2;

    // Vertical polarisation: reflection coefficient and attenuation.
    const Complex p1 = k2 * u2 * t1 / (2.0 * c2sq);
    const Complex rv = (s2 - u * t2) / (s2 + u * t2);
    // 1 - rv in its stable form 2 u t2 / (s2 + u t2): over a nearly perfect
    // ground rv rounds to 1 and the difference would keep only noise.
    const Complex omr = 2.0 * u * t2 / (s2 + u * t2);
    const Complex f = NortonAttenuation(4.0 * p1 / (omr * omr));
    // Horizontal polarisation.
    const Complex q1 = k2 * t1 / (2.0 * u2 * c2sq);
    const Complex rh = (t2 - u * s2) / (t2 + u * s2);
    const Complex onePlusRh = 1.0 + rh;
    const Complex g = NortonAttenuation(4.0 * q1 / (onePlusRh * onePlusRh));

    const Complex xr1 = x1 / r1;
    const Complex xr2 = x2 / r2;
    const Complex ec(0.0, -188.367);

    NortonTerms terms;
    terms.ezv =
        (c1sq * xr1 + rv * c2sq * xr2 + omr * c2sq * f * xr2 - 2.0 * u * t2 * s2 * xr2 / k2 -
         xr1 * t3 * (1.0 - 3.0 * s1 * s1) - xr2 * t4 * (1.0 - 3.0 * s2 * s2)) *
        ec;

    const Complex a1 = s1 * c1 * xr1;
    const Complex a2 = rv * s2 * c2 * xr2;
    const Complex a3 = c2 * omr * u * t2 * f * xr2;
    const Complex a4 = s2 * c2 * omr * xr2 / k2;
    const Complex a5 = 3.0 * s1 * c1 * t3 * xr1;
    const Complex a6 = 0.5 * c2 * u * t2 * omr * xr2 / k2;
    const Complex a7 = 3.0 * s2 * c2 * t4 * xr2;
    terms.erv = -(a1 + a2 - a3 + a4 - a5 + a6 - a7) * ec;
    terms.ezh = -(a1 - a2 + a3 - a4 - a5 - a6 + a7) * ec;

    const Complex b = 1.0 - u2 * (1.0 + rv) - u2 * omr * f;
    const Complex d = f * (u2 * t1 - s2 * s2 - 1.0 / k2) + 1.0 / k2;
    terms.erh = (s1 * s1 * xr1 - rv * s2 * s2 * xr2 - u2 * t1 * omr * f * xr2 -
                 t3 * (1.0 - 3.0 * c1sq) * xr1 + t4 * (1.0 - 3.0 * c2sq) * b * xr2 +
                 u2 * c2sq * omr * (1.0 - 1.0 / k2) * d * xr2) *
                ec;
    terms.eph = -(xr1 - rh * xr2 + onePlusRh * g * xr2 - t3 * xr1 + t4 * b * xr2 +
                  0.5 * u2 * omr * d * xr2 / k2) *
                ec;
    return terms;
}

FieldVector* Ground::FindSurfaceWaveField(EMSource& radiator, double rho, double phi, double z) {
    FieldVector* result = radiator.GetFieldVector();
    const Vector3 axis = radiator.UnitVector();
    const Vector3 source = radiator.Location();

    // Horizontal unit vector from the element to the point.
    const double rx = rho * std::cos(phi) - source.x;
    const double ry = rho * std::sin(phi) - source.y;
    const double h = std::sqrt(rx * rx + ry * ry);
    double hx = 1.0;
    double hy = 0.0;
    if (h >= 1e-6) {
        hx = rx / h;
        hy = ry / h;
    }

    // ca: the horizontal length of the axis; cph, sph: cosine and sine of the
    // angle from the axis's horizontal direction to the point.
    double ca = 1.0 - axis.z * axis.z;
    double cph = hx;
    double sph = hy;
    if (ca >= 1e-6) {
        ca = std::sqrt(ca);
        const double cb = axis.x / ca;
        const double sb = axis.y / ca;
        cph = hx * cb + hy * sb;
        sph = hy * cb - hx * sb;
    }

    const double zmh = z - source.z;
    const double zph = z + source.z;
    const double r1 = std::sqrt(h * h + zmh * zmh);
    const double r2 = std::sqrt(h * h + zph * zph);

    Complex x1;
    radiator.EvaluateG(x1, rho, phi, z);
    Complex x2;
    radiator.ReflectIn(*this);
    radiator.EvaluateG(x2, rho, phi, z);
    radiator.ReflectIn(*this);

    const NortonTerms t = NortonFieldTerms(GetImpedanceRatio(), x1, x2, r1, r2, zmh, zph);
    const Complex er = t.erh * (cph * ca) + t.erv * axis.z;
    const Complex ephi = t.eph * (sph * ca);
    const Complex ez = t.ezh * (cph * ca) + t.ezv * axis.z;
    result->Set(er * hx - ephi * hy, er * hy + ephi * hx, ez);
    return result;
}

}  // namespace orvo
