#include "KnifeEdge.h"

#include <cmath>
#include <complex>
#include <limits>

#include "Constants.h"

namespace orvo {

namespace {

// Where the series gives way to the continued fraction.
constexpr double kSeriesLimit = 1.5;
constexpr double kTolerance = 1e-13;
constexpr int kMostTerms = 200;
// Below this sine of the angle between the edge and the beam the beam runs
// along the edge.
constexpr double kAlongEdge = 1e-6;

// C and S of x >= 0 from their power series, summed term by term:
// C = sum (-1)^n (pi/2)^{2n} x^{4n+1} / ((2n)! (4n+1)),
// S = sum (-1)^n (pi/2)^{2n+1} x^{4n+3} / ((2n+1)! (4n+3)).
void FresnelSeries(double x, double& c, double& s) {
    const double factor = 0.5 * PI * x * x;
    double term = x;  // (pi x^2 / 2)^m x / m!
    c = x;
    s = 0.0;
    for (int m = 1; m < kMostTerms; ++m) {
        term *= factor / m;
        const double contribution = term / (2 * m + 1);
        // m = 2n + 1 feeds S, m = 2n feeds C; signs alternate by pairs.
        const double sign = (m / 2) % 2 == 0 ? 1.0 : -1.0;
        if (m % 2 == 1) {
            s += sign * contribution;
        } else {
            c += sign * contribution;
        }
        if (term < kTolerance * std::fabs(c) && term < kTolerance) break;
    }
}

// C + j S of x > 1.5 from the continued fraction of erfc (Numerical Recipes'
// modified Lentz evaluation of it, written with std::complex).
void FresnelContinuedFraction(double x, double& c, double& s) {
    using Cx = std::complex<double>;
    const double tiny = std::numeric_limits<double>::min() / std::numeric_limits<double>::epsilon();
    const double pix2 = PI * x * x;
    Cx b(1.0, -pix2);
    Cx cc = 1.0 / tiny;
    Cx d = 1.0 / b;
    Cx h = d;
    int n = -1;
    for (int k = 2; k < kMostTerms; ++k) {
        n += 2;
        const double a = -static_cast<double>(n) * (n + 1);
        b += 4.0;
        d = 1.0 / (a * d + b);
        cc = b + a / cc;
        const Cx del = cc * d;
        h *= del;
        if (std::fabs(del.real() - 1.0) + std::fabs(del.imag()) < kTolerance) break;
    }
    h *= Cx(x, -x);
    const Cx cs = Cx(0.5, 0.5) * (1.0 - Cx(std::cos(0.5 * pix2), std::sin(0.5 * pix2)) * h);
    c = cs.real();
    s = cs.imag();
}

}  // namespace

void FresnelIntegrals(double x, double& c, double& s) {
    const double magnitude = std::fabs(x);
    if (magnitude <= kSeriesLimit) {
        FresnelSeries(magnitude, c, s);
    } else {
        FresnelContinuedFraction(magnitude, c, s);
    }
    if (x < 0.0) {
        c = -c;
        s = -s;
    }
}

Complex KnifeEdgeFactor(double nu) {
    double c = 0.0;
    double s = 0.0;
    FresnelIntegrals(nu, c, s);
    // The integral from -inf is 1/2 (1 - j) + C - j S; e^{j pi/4} / sqrt 2
    // = (1 + j) / 2.
    return Complex(0.5, 0.5) * Complex(0.5 + c, -(0.5 + s));
}

Complex KnifeEdgeFactor(const Vector3& point, const Vector3& edge, const Vector3& inward,
                        const Vector3& direction, const Vector3& x) {
    const Vector3 across = edge.Cross(direction);
    const double sinBeta0 = across.Length();
    if (sinBeta0 < kAlongEdge) return Complex(1.0, 0.0);
    // The beam's boundary is the plane through the edge along direction;
    // its normal points into the beam.
    const Vector3 boundaryNormal =
        across.Dot(inward) < 0.0 ? -across / sinBeta0 : across / sinBeta0;
    const Vector3 offset = x - point;
    const double w = offset.Dot(boundaryNormal);
    const double rho = (offset - edge * offset.Dot(edge)).Length();
    if (rho <= 0.0) return Complex(0.5, 0.0);
    return KnifeEdgeFactor(w * std::sqrt(2.0 * sinBeta0 / rho));
}

}  // namespace orvo
