#include "WedgeDiffraction.h"

#include <cmath>

#include "Constants.h"

namespace orvo {

namespace {

struct TablePoint {
    double x;
    Complex value;
    Complex slope;  // used from the point above the argument downwards
};

// F at its table points, with the slope towards the point below.
const TablePoint kTable[8] = {
    {0.3, Complex(0.5729, 0.2677), Complex()},
    {0.5, Complex(0.6768, 0.2682), Complex(0.5195, 0.0025)},
    {0.7, Complex(0.7439, 0.2549), Complex(0.3355, -0.0665)},
    {1.0, Complex(0.8095, 0.2322), Complex(0.2187, -0.0757)},
    {1.5, Complex(0.873, 0.1982), Complex(0.127, -0.068)},
    {2.3, Complex(0.924, 0.1577), Complex(0.0638, -0.0506)},
    {4.0, Complex(0.9658, 0.1073), Complex(0.0246, -0.0296)},
    {5.5, Complex(0.9797, 0.0828), Complex(0.0093, -0.0163)},
};

Complex TransitionOfMagnitude(double a) {
    if (a > 5.5) return Complex(1.0 - 0.75 / (a * a), 0.5 / a);
    if (a > 0.3) {
        int i = 7;
        for (int candidate = 1; candidate <= 6; ++candidate) {
            if (kTable[candidate].x > a) {
                i = candidate;
                break;
            }
        }
        return kTable[i].value + kTable[i].slope * (a - kTable[i].x);
    }
    const double root = 1.253 * std::sqrt(a);
    return Complex(root - 0.6667 * a * a, root - 2.0 * a) * Complex(std::cos(a), std::sin(a));
}

// Integer part of a + sign(a)/2: rounds half away from zero.
double NearestN(double a) {
    const double sign = a > 0.0 ? 1.0 : -1.0;
    return std::trunc(a + 0.5 * sign);
}

struct TermFactors {
    Complex k;
    Complex slope;
};

// K and Ks of one term; x = k L a, theta = (pi + m beta) / (2n), epsilon the
// term's angle offset from its boundary (positive on the lit side), side the
// side whose limit the term takes: 1 the lit side, -1 the shadow side, and
// between them the blend of the two limits, (1 + side) / 2 of the lit one.
TermFactors Factors(double x, double theta, double kL, double n, double epsilon, double side) {
    TermFactors f;
    if (std::fabs(x) >= 1e-9) {
        const Complex F = TransitionFunction(x);
        // cot theta is odd in epsilon about the boundary, F even.
        f.k = F / std::tan(theta);
        f.k = f.k * (epsilon > 0.0 ? side : -side);
        Complex slope(2.0 * x * F.Imag(), 2.0 * x * (1.0 - F.Real()));
        if (std::fabs(x) > 1000.0) slope = Complex(1.0, 0.0);
        const double sinTheta = std::sin(theta);
        f.slope = slope / (sinTheta * sinTheta);
        return f;
    }
    if (std::fabs(std::cos(theta)) < 0.001) return f;
    // On this term's shadow or reflection boundary: the limit of F / tan,
    // n (sgn(epsilon) sqrt(2 pi k L) e^{j pi/4} - 2 j k L epsilon).
    const double G = std::sqrt(2.0 * PI * kL);
    const Complex ePlus(std::cos(0.25 * PI), std::sin(0.25 * PI));
    f.k = ePlus * (n * side * G) - Complex(0.0, 2.0 * n * kL * epsilon);
    f.slope = Complex(0.0, 4.0 * n * n * kL) * (1.0 - ePlus * (epsilon * G / 2.0));
    return f;
}

}  // namespace

Complex TransitionFunction(double x) {
    const Complex f = TransitionOfMagnitude(std::fabs(x));
    return x < 0.0 ? Conj(f) : f;
}

WedgeTerms WedgeDiffraction(const WaveNumber& wave, double phiPrime, double phi, double sinBeta0,
                            double n, const std::array<double, 4>& distances,
                            const BoundaryLight& light) {
    // P = -sqrt(lambda) e^{-j pi/4} / (4 pi n sin beta0); slope prefactor P / (2n).
    const Complex eMinus(std::cos(-0.25 * PI), std::sin(-0.25 * PI));
    const Complex prefactor = eMinus * (-std::sqrt(wave.wavelength) / (4.0 * PI * n * sinBeta0));
    const Complex slopePrefactor = prefactor / (2.0 * n);
    const double betaMinus = phi - phiPrime;
    const double betaPlus = phi + phiPrime;
    const double betas[4] = {betaMinus, betaMinus, betaPlus, betaPlus};
    const double ms[4] = {1.0, -1.0, 1.0, -1.0};
    const double signs[4] = {1.0, 1.0, -1.0, -1.0};

    WedgeTerms result;
    for (int i = 0; i < 4; ++i) {
        const double beta = betas[i];
        const double m = ms[i];
        const double bigN = NearestN((beta + m * PI) / (2.0 * PI * n));
        const double half = std::cos((2.0 * PI * n * bigN - beta) / 2.0);
        const double a = 2.0 * half * half;
        const double kL = wave.k * distances[i];
        const double x = kL * a;
        const double theta = (PI + m * beta) / (2.0 * n);
        result.arguments[i] = a * distances[i] / wave.wavelength;
        const double epsilon = PI - m * (2.0 * PI * n * bigN - beta);
        const double side = std::fabs(epsilon) < light.within[i] ? 2.0 * light.share[i] - 1.0
                            : epsilon > 0.0                      ? 1.0
                                                                 : -1.0;
        const TermFactors f = Factors(x, theta, kL, n, epsilon, side);
        result.terms[i] = prefactor * f.k;
        result.slopeTerms[i] = slopePrefactor * f.slope * (signs[i] * m);
    }
    return result;
}

Complex SoftCoefficient(const std::array<Complex, 4>& terms) {
    return terms[0] + terms[1] - terms[2] - terms[3];
}

Complex HardCoefficient(const std::array<Complex, 4>& terms) {
    return terms[0] + terms[1] + terms[2] + terms[3];
}

}  // namespace orvo
