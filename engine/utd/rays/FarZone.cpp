#include "FarZone.h"

#include <algorithm>
#include <cmath>

#include "Complex.h"
#include "Constants.h"
#include "ElecField.h"
#include "FieldVector.h"

namespace orvo {

namespace {

// How far (wavelengths) a point may lie from the observers' distance and
// still be taken for an observer.
constexpr double kObserverTolerance = 0.1;
// The distance is at least this times the square of the structure's radius
// (wavelengths): the far-zone phase error k r^2 / (2 distance) of a point r
// from the centre then stays below 0.03 radian.
constexpr double kRadiusSquares = 100.0;
// The distance never exceeds this (wavelengths), so that the phases along
// the rays keep their digits.
constexpr double kGreatestDistance = 1e9;

}  // namespace

FarZone::FarZone(const Vector3& centre, double radius)
    : centre_(centre),
      distance_(std::clamp(std::ceil(kRadiusSquares * radius * radius), kLeastDistance,
                           kGreatestDistance)) {}

Vector3 FarZone::Direction(double theta, double phi) {
    return Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                   std::cos(theta));
}

bool FarZone::IsObserver(const Vector3& point) const {
    return std::fabs(point.Distance(centre_) - distance_) < kObserverTolerance;
}

Vector3 FarZone::KellerTarget(const Vector3& point, const Line& line) const {
    if (!IsObserver(point)) return point;
    const Vector3& along = line.Direction();
    const Vector3 offset = centre_ - line.Start();
    return point - (offset - along * offset.Dot(along));
}

void FarZone::AddFarField(FieldVector& far, const ElecField& e, const Vector3& direction) const {
    Complex x;
    Complex y;
    Complex z;
    e.TotalComponents(x, y, z);
    const Complex scale =
        Exp(Complex(0.0, 2.0 * PI * direction.Dot(centre_))) * Complex(distance_, 0.0);
    far.AddComponents(x * scale, y * scale, z * scale);
}

}  // namespace orvo
