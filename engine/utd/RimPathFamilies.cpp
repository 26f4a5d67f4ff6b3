#include "RimPathFamilies.h"

#include <cmath>

#include "Constants.h"
#include "EndCap.h"
#include "GeometryFunctions.h"

namespace orvo {

namespace {

// |observer - point| - |observer| without the loss of digits of a distant
// observer (the far field's is 10^4 wavelengths away).
double RangeChange(const Vector3& observer, double range, const Vector3& point) {
    const double far = (observer - point).Length();
    return (point.Dot(point) - 2.0 * observer.Dot(point)) / (far + range);
}

}  // namespace

Vector3 LocalRimPoint(const EndCap& cap, double alpha) {
    const double x = cap.RadiusX() * std::cos(alpha);
    return Vector3(x, cap.RadiusY() * std::sin(alpha), cap.AxialPosition() + x / std::tan(cap.Tilt()));
}

Vector3 LocalRimTangent(const EndCap& cap, double alpha) {
    const double sinAlpha = std::sin(alpha);
    const double a = cap.RadiusX();
    return Vector3(-a * sinAlpha, cap.RadiusY() * std::cos(alpha),
                   -a * sinAlpha / std::tan(cap.Tilt()));
}

double StraightEdgeCurvature(const EndCap& cap, double alpha, const Vector3& observer,
                             double before) {
    const Vector3 rim = LocalRimPoint(cap, alpha);
    const Vector3 out = observer - rim;
    const double after = out.Length();
    const double c = LocalRimTangent(cap, alpha).Normalized().Dot(out / after);
    return (1.0 - c * c) * (1.0 / before + 1.0 / after);
}

Vector3 SeenObserver(const Vector3& from, const Vector3& observer, const Vector3& farDirection) {
    if (farDirection.Length() == 0.0) return observer;
    return from + farDirection * (observer - from).Length();
}

SingleRimPaths::SingleRimPaths(const EndCap& cap, const Vector3& source, const Vector3& observer,
                               const Vector3& farDirection)
    : cap_(cap),
      globalSource_(source),
      globalObserver_(observer),
      farDirection_(farDirection),
      source_(cap.ToLocal(source, 1)),
      observer_(cap.ToLocal(observer, 1)),
      observerRange_(observer_.Length()) {}

double SingleRimPaths::PathLength(double alpha) const {
    const Vector3 rim = LocalRimPoint(cap_, alpha);
    return (rim - source_).Length() + RangeChange(observer_, observerRange_, rim);
}

double SingleRimPaths::ArcRate(double alpha) const {
    return LocalRimTangent(cap_, alpha).Length();
}

double SingleRimPaths::ReferenceCurvature(double alpha) const {
    return StraightEdgeCurvature(cap_, alpha, observer_,
                                 (LocalRimPoint(cap_, alpha) - source_).Length());
}

bool SingleRimPaths::Lit(double alpha) const {
    const Vector3 rim = cap_.RimPoint(RadToDeg(alpha));
    return cap_.RimPathIsOpen(globalSource_, SeenObserver(rim, globalObserver_, farDirection_),
                              alpha);
}

DoubleRimPaths::DoubleRimPaths(const EndCap& cap, const Vector3& source, const Vector3& observer,
                               const Vector3& farDirection)
    : cap_(cap),
      globalSource_(source),
      globalObserver_(observer),
      farDirection_(farDirection),
      source_(cap.ToLocal(source, 1)),
      observer_(cap.ToLocal(observer, 1)),
      observerRange_(observer_.Length()) {}

double DoubleRimPaths::SecondAngle(double alpha) const {
    return cap_.DoubleDiffractionAngle(globalSource_, alpha, 0);
}

double DoubleRimPaths::PathLength(double alpha) const {
    const Vector3 first = LocalRimPoint(cap_, alpha);
    const Vector3 second = LocalRimPoint(cap_, SecondAngle(alpha));
    return (first - source_).Length() + (second - first).Length() +
           RangeChange(observer_, observerRange_, second);
}

double DoubleRimPaths::ArcRate(double alpha) const {
    const double h = 1e-4;
    double turn = SecondAngle(alpha + h) - SecondAngle(alpha - h);
    turn -= 2.0 * PI * std::round(turn / (2.0 * PI));
    return LocalRimTangent(cap_, SecondAngle(alpha)).Length() * std::fabs(turn) / (2.0 * h);
}

double DoubleRimPaths::ReferenceCurvature(double alpha) const {
    const Vector3 first = LocalRimPoint(cap_, alpha);
    const double beta = SecondAngle(alpha);
    const double before =
        (first - source_).Length() + (LocalRimPoint(cap_, beta) - first).Length();
    return StraightEdgeCurvature(cap_, beta, observer_, before);
}

bool DoubleRimPaths::Lit(double alpha) const {
    const double beta = SecondAngle(alpha);
    const Vector3 second = cap_.RimPoint(RadToDeg(beta));
    return cap_.RimPathIsOpen(globalSource_, second, alpha) &&
           cap_.RimPathIsOpen(cap_.RimPoint(RadToDeg(alpha)),
                              SeenObserver(second, globalObserver_, farDirection_), beta);
}

}  // namespace orvo
