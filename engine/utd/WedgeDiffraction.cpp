#include "WedgeDiffraction.h"

#include <cmath>

#include "Constants.h"

namespace orvo {

namespace {

struct TablePoint {
    float x;
    Complex value;
    Complex slope;  // used from the point above the argument downwards
};

// F at its table points, with the slope towards the point below.
const TablePoint kTable[8] = {
    {0.3f, Complex(0.5729f, 0.2677f), Complex()},
    {0.5f, Complex(0.6768f, 0.2682f), Complex(0.5195f, 0.0025f)},
    {0.7f, Complex(0.7439f, 0.2549f), Complex(0.3355f, -0.0665f)},
    {1.0f, Complex(0.8095f, 0.2322f), Complex(0.2187f, -0.0757f)},
    {1.5f, Complex(0.873f, 0.1982f), Complex(0.127f, -0.068f)},
    {2.3f, Complex(0.924f, 0.1577f), Complex(0.0638f, -0.0506f)},
    {4.0f, Complex(0.9658f, 0.1073f), Complex(0.0246f, -0.0296f)},
    {5.5f, Complex(0.9797f, 0.0828f), Complex(0.0093f, -0.0163f)},
};

Complex TransitionOfMagnitude(float a) {
    if (a > 5.5f) return Complex(1.0f - 0.75f / (a * a), 0.5f / a);
    if (a > 0.3f) {
        int i = 7;
        for (int candidate = 1; candidate <= 6; ++candidate) {
            if (kTable[candidate].x > a) {
                i = candidate;
                break;
            }
        }
        return kTable[i].value + kTable[i].slope * (a - kTable[i].x);
    }
    const float root = 1.253f * std::sqrt(a);
    return Complex(root - 0.6667f * a * a, root - 2.0f * a) * Complex(std::cos(a), std::sin(a));
}

// Integer part of a + sign(a)/2: rounds half away from zero.
float NearestN(float a) {
    const float sign = a > 0.0f ? 1.0f : -1.0f;
    return std::trunc(a + 0.5f * sign);
}

struct TermFactors {
    Complex k;
    Complex slope;
};

// K and Ks of one term; x = k L a, theta = (pi + m beta) / (2n).
TermFactors Factors(float x, float theta, float kL, float n, float beta, float m, float bigN) {
    TermFactors f;
    if (std::fabs(x) >= 1e-9f) {
        const Complex F = TransitionFunction(x);
        f.k = F / std::tan(theta);
        Complex slope(2.0f * x * F.Imag(), 2.0f * x * (1.0f - F.Real()));
        if (std::fabs(x) > 1000.0f) slope = Complex(1.0f, 0.0f);
        const float sinTheta = std::sin(theta);
        f.slope = slope / (sinTheta * sinTheta);
        return f;
    }
    if (std::fabs(std::cos(theta)) < 0.001f) return f;
    // On this term's shadow or reflection boundary: the limit of F / tan.
    const float epsilon = PI - m * (2.0f * PI * n * bigN - beta);
    const float G = std::sqrt(2.0f * PI * kL);
    const float g = (PI + m * beta) > 0.0f ? 1.0f : -1.0f;
    const Complex ePlus(std::cos(0.25f * PI), std::sin(0.25f * PI));
    f.k = ePlus * (n * g * G) - Complex(0.0f, 2.0f * n * kL * epsilon);
    f.slope = Complex(0.0f, 4.0f * n * n * kL) * (1.0f - ePlus * (epsilon * G / 2.0f));
    return f;
}

}  // namespace

Complex TransitionFunction(float x) {
    const Complex f = TransitionOfMagnitude(std::fabs(x));
    return x < 0.0f ? Conj(f) : f;
}

WedgeTerms WedgeDiffraction(const WaveNumber& wave, float phiPrime, float phi, float sinBeta0,
                            float n, const std::array<float, 4>& distances) {
    // P = -sqrt(lambda) e^{-j pi/4} / (4 pi n sin beta0); slope prefactor P / (2n).
    const Complex eMinus(std::cos(-0.25f * PI), std::sin(-0.25f * PI));
    const Complex prefactor = eMinus * (-std::sqrt(wave.wavelength) / (4.0f * PI * n * sinBeta0));
    const Complex slopePrefactor = prefactor / (2.0f * n);
    const float betaMinus = phi - phiPrime;
    const float betaPlus = phi + phiPrime;
    const float betas[4] = {betaMinus, betaMinus, betaPlus, betaPlus};
    const float ms[4] = {1.0f, -1.0f, 1.0f, -1.0f};
    const float signs[4] = {1.0f, 1.0f, -1.0f, -1.0f};

    WedgeTerms result;
    for (int i = 0; i < 4; ++i) {
        const float beta = betas[i];
        const float m = ms[i];
        const float bigN = NearestN((beta + m * PI) / (2.0f * PI * n));
        const float half = std::cos((2.0f * PI * n * bigN - beta) / 2.0f);
        const float a = 2.0f * half * half;
        const float kL = wave.k * distances[i];
        const float x = kL * a;
        const float theta = (PI + m * beta) / (2.0f * n);
        result.arguments[i] = a * distances[i] / wave.wavelength;
        const TermFactors f = Factors(x, theta, kL, n, beta, m, bigN);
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
