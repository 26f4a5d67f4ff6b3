// The single rim-diffraction points of an end cap: the law of edge
// diffraction on the rim ellipse, squared into a polynomial in exp(j alpha),
// then refined by Newton's method. Lengths in wavelengths.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ArrayComplex.h"
#include "ArrayDouble.h"
#include "Complex.h"
#include "Console.h"
#include "EndCap.h"
#include "FixedPolynomial.h"
#include "GeometryFunctions.h"
#include "ProgressLine.h"

namespace orvo {

namespace {

constexpr int kMaxRimPoints = 4;
constexpr int kMaxCandidates = 8;
constexpr double kNoAngle = -1000.0;
// Farther than this from the source (wavelengths) an observer counts as a
// direction.
constexpr double kFarObserver = 999.0;
// Rim angles (degrees) this close are one rim point.
constexpr double kSameRimPoint = 0.01;

// A Laurent polynomial in z with the powers -6..6.
struct Laurent {
    Complex c[13];
    Complex& operator[](int power) { return c[power + 6]; }
    Complex operator[](int power) const { return c[power + 6]; }
};

Laurent Multiply(const Laurent& x, const Laurent& y) {
    Laurent product;
    for (int i = -6; i <= 6; ++i) {
        for (int j = -6; j <= 6; ++j) {
            if (i + j >= -6 && i + j <= 6) {
                product[i + j] += x[i] * y[j];
            }
        }
    }
    return product;
}

// x + factor y.
Laurent Sum(const Laurent& x, const Laurent& y, double factor) {
    Laurent sum;
    for (int i = -6; i <= 6; ++i) {
        sum[i] = x[i] + y[i] * factor;
    }
    return sum;
}

// X = 2 (conj(h) z - h / z) - o (z^2 - 1/z^2).
Laurent KellerX(const Complex& h, double o) {
    Laurent x;
    x[1] = 2.0 * Conj(h);
    x[-1] = -2.0 * h;
    x[2] = Complex(-o, 0.0);
    x[-2] = Complex(o, 0.0);
    return x;
}

// Y = u - 2 (conj(h) z + h / z) + (o / 2)(z^2 + 1/z^2).
Laurent KellerY(const Complex& h, double o, double u) {
    Laurent y;
    y[0] = Complex(u, 0.0);
    y[1] = -2.0 * Conj(h);
    y[-1] = -2.0 * h;
    y[2] = Complex(0.5 * o, 0.0);
    y[-2] = Complex(0.5 * o, 0.0);
    return y;
}

}  // namespace

// The rim problem in the cap-plane frame: the rim (A cos alpha, b sin alpha, 0),
// the source P and the observer Q (a direction in far mode).
struct EndCap::RimProblem {
    double A = 0.0;
    double b = 0.0;
    double o = 0.0;  // A^2 - b^2, 0 for a circular rim
    Vector3 P;
    Vector3 Q;
    bool farMode = false;
};

double EndCap::KellerResidual(const RimProblem& problem, double alpha, double* derivative) {
    const double cosAlpha = std::cos(alpha);
    const double sinAlpha = std::sin(alpha);
    const Vector3 R(problem.A * cosAlpha, problem.b * sinAlpha, 0.0);
    const Vector3 e(-problem.A * sinAlpha, problem.b * cosAlpha, 0.0);
    const Vector3 eDerivative(-R.x, -R.y, 0.0);
    const double eLength = e.Length();
    const Vector3 toRim = R - problem.P;
    const double sourceDistance = toRim.Length();
    const Vector3 uP = toRim / sourceDistance;
    const double e2 = eLength * eLength;
    // N = e . uP - e . uQ and its derivative in alpha.
    double n = e.Dot(uP);
    double nDerivative = eDerivative.Dot(uP) + (e2 - e.Dot(uP) * e.Dot(uP)) / sourceDistance;
    if (problem.farMode) {
        n -= e.Dot(problem.Q);
        nDerivative -= eDerivative.Dot(problem.Q);
    } else {
        const Vector3 toObserver = problem.Q - R;
        const double observerDistance = toObserver.Length();
        const Vector3 uQ = toObserver / observerDistance;
        n -= e.Dot(uQ);
        nDerivative -= eDerivative.Dot(uQ) - (e2 - e.Dot(uQ) * e.Dot(uQ)) / observerDistance;
    }
    if (derivative) {
        *derivative = nDerivative / eLength - n * e.Dot(eDerivative) / (e2 * eLength);
    }
    return n / eLength;
}

void EndCap::BuildRimPolynomial(const RimProblem& problem, FixedPolynomial& polynomial) {
    const double A = problem.A;
    const double b = problem.b;
    const Vector3& P = problem.P;
    const Vector3& Q = problem.Q;
    const Complex h(A * P.x, b * P.y);
    const double u = 2.0 * P.Dot(P) + A * A + b * b;
    const Laurent xP = KellerX(h, problem.o);
    const Laurent yP = KellerY(h, problem.o, u);
    Laurent keller;
    if (problem.farMode) {
        // XP^2 + 2 (g z + conj(g) / z)^2 YP = -16 F.
        const Complex g(b * Q.y, A * Q.x);
        Laurent gTerm;
        gTerm[1] = g;
        gTerm[-1] = Conj(g);
        keller = Sum(Multiply(xP, xP), Multiply(Multiply(gTerm, gTerm), yP), 2.0);
    } else {
        // XP^2 YQ - XQ^2 YP = -32 F.
        const Complex hQ(A * Q.x, b * Q.y);
        const double v = 2.0 * Q.Dot(Q) + A * A + b * b;
        const Laurent xQ = KellerX(hQ, problem.o);
        const Laurent yQ = KellerY(hQ, problem.o, v);
        keller = Sum(Multiply(Multiply(xP, xP), yQ), Multiply(Multiply(xQ, xQ), yP), -1.0);
    }
    // The powers -4..4 (the higher ones cancel), times z^4.
    Complex coefficients[9];
    for (int k = 0; k <= 8; ++k) {
        coefficients[k] = keller[k - 4];
    }
    SetNonZeroCoefficients(polynomial, coefficients, 8);
}

int EndCap::RimCandidates(const FixedPolynomial& polynomial, double* candidates) {
    FixedPolynomial::RootArray roots;
    const int rootCount = polynomial.Roots(roots);
    int count = 0;
    for (int i = 0; i < rootCount && count < kMaxCandidates; ++i) {
        const double modulus = Abs(roots[i]);
        if (modulus < 0.1 || std::fabs(modulus - 1.0) > 0.1) {
            continue;
        }
        // The root's own angle: rounding to whole degrees and dropping a
        // candidate within 2 degrees of another would lose one of two rim
        // points that come close (near a caustic of the rays).
        candidates[count++] = std::atan2(roots[i].im, roots[i].re);
    }
    return count;
}

int EndCap::FindRimDiffractionPoints(const Vector3& source, const Vector3& observer, int farMode,
                                     ArrayDouble& angles) const {
    // An observer this far from the source sees the rim in the direction
    // from the source; the distance, not a place, decides, so the rim points
    // move with the structure.
    if (farMode == 0 && observer.Distance(source) > kFarObserver) {
        return FindRimDiffractionPoints(source, observer - source, 1, angles);
    }
    const Vector3 target = farMode != 0 ? observer.Normalized() : observer;
    for (std::size_t i = 1; i <= kMaxRimPoints; ++i) {
        angles[i] = kNoAngle;
    }
    RimProblem problem;
    problem.A = a_ / sinTilt_;
    problem.b = b_;
    problem.o = std::fabs(problem.A - b_) < 10.0 * 1e-9 * wave_.wavelength
                    ? 0.0
                    : problem.A * problem.A - b_ * b_;
    problem.P = CylinderToCap(ToLocal(source, 1));
    problem.farMode = farMode != 0;
    if (problem.farMode) {
        Vector3 direction = ToLocal(target, 0);
        CapRotation().InverseRotate(direction);
        problem.Q = direction;
    } else {
        problem.Q = CylinderToCap(ToLocal(target, 1));
    }
    FixedPolynomial polynomial;
    BuildRimPolynomial(problem, polynomial);
    double candidates[kMaxCandidates];
    const int candidateCount = RimCandidates(polynomial, candidates);

    int count = 0;
    for (int c = 0; c < candidateCount; ++c) {
        double alpha = candidates[c];
        double slope = 0.0;
        const double residual = KellerResidual(problem, alpha, &slope);
        if (std::fabs(residual) >= 1e-6) {
            const double step = residual / slope;
            if (!(std::fabs(step) <= DegToRad(2.0))) {
                continue;
            }
            alpha -= step;
        }
        if (std::fabs(KellerResidual(problem, alpha, nullptr)) > 0.001) {
            continue;
        }
        const double degrees = RadToDeg(WrapAngle(alpha));
        // A rim point found from two roots of the polynomial counts once.
        bool repeated = false;
        for (int j = 1; j <= count; ++j) {
            double apart = std::fabs(degrees - angles[static_cast<std::size_t>(j)]);
            apart = std::min(apart, 360.0 - apart);
            repeated = repeated || apart < kSameRimPoint;
        }
        if (repeated) {
            continue;
        }
        if (count == kMaxRimPoints) {
            // Console lines of their own, also in the middle of a fill's marks.
            BreakProgressLine();
            ConsolePrint("Help, found more than 4 diffraction points on cylinder end \n");
            ConsolePrint("Ignoring the last one \n");
            continue;
        }
        angles[static_cast<std::size_t>(++count)] = degrees;
    }
    return count;
}

}  // namespace orvo
