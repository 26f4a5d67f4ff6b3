#include "PhaseIntegral.h"

#include <cmath>

namespace orvo {

namespace {

// Below this |q_t| times the polygon's size the series about the centroid
// to second order is exact to about (2e-4)^3 / 6, while Gordon's sum, whose
// terms grow as 1 / |q_t|, keeps all but about 1e-16 / 2e-4 of the area.
constexpr double kSmallPhaseSpread = 2e-4;

// sin x / x, from its series where x is small.
double Sinc(double x) {
    if (std::fabs(x) < 1e-4) return 1.0 - x * x / 6.0;
    return std::sin(x) / x;
}

// The integral over the polygon (unit normal normal, corners counter-
// clockwise or not) as e^{j q . c} (A - 1/2 integral of (q . (r - c))^2),
// c the centroid: the series to second order, the first-order term being 0
// about the centroid. Per triangle of the fan about the first corner, with
// signed area a and f linear, the integral of f^2 is a (f1^2 + f2^2 + f3^2 +
// f1 f2 + f2 f3 + f3 f1) / 6.
Complex CentroidSeries(const std::vector<Vector3>& corners, const Vector3& normal,
                       const Vector3& q) {
    std::vector<double> areas;
    double area = 0.0;
    Vector3 weighted;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        areas.push_back(0.5 *
                        (corners[i] - corners[0]).Cross(corners[i + 1] - corners[0]).Dot(normal));
        area += areas.back();
        weighted += (corners[0] + corners[i] + corners[i + 1]) * (areas.back() / 3.0);
    }
    const Vector3 centroid = weighted / area;
    double second = 0.0;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const double f1 = q.Dot(corners[0] - centroid);
        const double f2 = q.Dot(corners[i] - centroid);
        const double f3 = q.Dot(corners[i + 1] - centroid);
        second += areas[i - 1] * (f1 * f1 + f2 * f2 + f3 * f3 + f1 * f2 + f2 * f3 + f3 * f1) / 6.0;
    }
    return Exp(Complex(0.0, q.Dot(centroid))) * (area - 0.5 * second);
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
    if (spread * size < kSmallPhaseSpread) return CentroidSeries(corners, normal, q);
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
