#include "PhaseIntegral.h"

#include <cmath>

namespace orvo {

namespace {

// Below this |q_t| times the polygon's size the centroid form is exact to
// about (1e-6)^2, while Gordon's sum, whose terms grow as 1 / |q_t|, would
// keep only about ten of its sixteen digits.
constexpr double kSmallPhaseSpread = 1e-6;

// sin x / x, from its series where x is small.
double Sinc(double x) {
    if (std::fabs(x) < 1e-4) return 1.0 - x * x / 6.0;
    return std::sin(x) / x;
}

}  // namespace

Complex SegmentPhaseIntegral(const Vector3& a, const Vector3& b, const Vector3& q) {
    const Vector3 side = b - a;
    const Vector3 middle = (a + b) * 0.5;
    return Exp(Complex(0.0, q.Dot(middle))) * (side.Length() * Sinc(0.5 * q.Dot(side)));
}

Complex PolygonPhaseIntegral(const std::vector<Vector3>& corners, const Vector3& q) {
    const std::size_t count = corners.size();
    if (count < 3) return Complex();
    // Twice the area vector, from the fan of triangles about the first corner.
    Vector3 areaVector;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        areaVector += (corners[i] - corners[0]).Cross(corners[i + 1] - corners[0]);
    }
    const double twiceArea = areaVector.Length();
    if (twiceArea == 0.0) return Complex();
    const Vector3 normal = areaVector / twiceArea;
    const Vector3 tangential = q - normal * q.Dot(normal);
    double size = 0.0;
    for (const Vector3& corner : corners) size = std::fmax(size, corner.Distance(corners[0]));
    const double spread = tangential.Length();
    if (spread * size < kSmallPhaseSpread) {
        // The centroid: the triangles' centroids weighted by their signed
        // areas.
        Vector3 weighted;
        for (std::size_t i = 1; i + 1 < count; ++i) {
            const double area =
                (corners[i] - corners[0]).Cross(corners[i + 1] - corners[0]).Dot(normal);
            weighted += (corners[0] + corners[i] + corners[i + 1]) * area;
        }
        return Exp(Complex(0.0, q.Dot(weighted / (3.0 * twiceArea)))) * (0.5 * twiceArea);
    }
    // The corners turn counter-clockwise about normal, so side x normal
    // points out of the polygon.
    Complex sum;
    for (std::size_t m = 0; m < count; ++m) {
        const Vector3& a = corners[m];
        const Vector3& b = corners[(m + 1) % count];
        const Vector3 outward = (b - a).Normalized().Cross(normal);
        sum += SegmentPhaseIntegral(a, b, q) * tangential.Dot(outward);
    }
    return sum * Complex(0.0, -1.0 / (spread * spread));
}

}  // namespace orvo
