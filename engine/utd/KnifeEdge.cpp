#include "KnifeEdge.h"

#include <cmath>

#include "Constants.h"
#include "FringeWave.h"

namespace orvo {

namespace {

// Below this sine of the angle between the edge and the beam the beam runs
// along the edge.
constexpr double kAlongEdge = 1e-6;

}  // namespace

// With x = nu sqrt(pi / 2), K(nu) = ((1 + j) / 2) sqrt(2 / pi) int_-inf^x
// e^{-j t^2} dt; the integral is e^{-j x^2} FresnelTail(-x) below the
// boundary and sqrt(pi) e^{-j pi/4} less the tail beyond x above it (where
// the whole line's integral makes K = 1).
Complex KnifeEdgeFactor(double nu) {
    const double x = nu * std::sqrt(0.5 * PI);
    const Complex tail = Exp(Complex(0.0, -x * x)) * FresnelTail(std::fabs(x));
    const Complex scale = Complex(0.5, 0.5) * std::sqrt(2.0 / PI);
    return x < 0.0 ? scale * tail : Complex(1.0, 0.0) - scale * tail;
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
