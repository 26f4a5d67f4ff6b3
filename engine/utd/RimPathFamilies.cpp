#include "RimPathFamilies.h"

#include <cmath>

#include "Constants.h"
#include "EndCap.h"

namespace orvo {

namespace {

// |observer - point| - |observer| without the loss of digits of a distant
// observer (the far field's is 10^4 wavelengths away).
double RangeChange(const Vector3& observer, double range, const Vector3& point) {
    const double far = (observer - point).Length();
    return (point.Dot(point) - 2.0 * observer.Dot(point)) / (far + range);
}

// The law-of-diffraction residual e . (i - d) at a rim point of unit
// tangent e for the ray that arrives along the unit vector i and leaves
// along d.
double Keller(const Vector3& tangent, const Vector3& in, const Vector3& out) {
    return tangent.Normalized().Dot(in - out);
}

// sin^2(beta) (1/before + 1/after) of a straight edge along the tangent for
// the ray that leaves it along the unit vector out.
double StraightEdge(const Vector3& tangent, const Vector3& out, double before, double after) {
    const double c = tangent.Normalized().Dot(out);
    return (1.0 - c * c) * (1.0 / before + 1.0 / after);
}

}  // namespace

Vector3 SeenObserver(const Vector3& from, const Vector3& observer, const Vector3& farDirection) {
    if (farDirection.Length() == 0.0) return observer;
    return from + farDirection * (observer - from).Length();
}

SingleRimPaths::SingleRimPaths(const EndCap& cap, const Vector3& source, const Vector3& observer,
                               const Vector3& farDirection)
    : cap_(cap),
      source_(cap.ToLocal(source, 1)),
      observer_(cap.ToLocal(observer, 1)),
      farDirection_(cap.ToLocal(farDirection, 0)),
      observerRange_(observer_.Length()) {}

double SingleRimPaths::PathLength(double alpha) const {
    const Vector3 rim = cap_.LocalRimPoint(alpha);
    return (rim - source_).Length() + RangeChange(observer_, observerRange_, rim);
}

double SingleRimPaths::ArcRate(double alpha) const {
    return cap_.LocalRimTangent(alpha).Length();
}

double SingleRimPaths::Residual(double alpha) const {
    const Vector3 rim = cap_.LocalRimPoint(alpha);
    return Keller(cap_.LocalRimTangent(alpha), (rim - source_).Normalized(),
                  (observer_ - rim).Normalized());
}

double SingleRimPaths::ReferenceCurvature(double alpha) const {
    const Vector3 rim = cap_.LocalRimPoint(alpha);
    const Vector3 out = observer_ - rim;
    return StraightEdge(cap_.LocalRimTangent(alpha), out.Normalized(), (rim - source_).Length(),
                        out.Length());
}

double SingleRimPaths::Light(double alpha) const {
    const Vector3 rim = cap_.LocalRimPoint(alpha);
    return cap_.RimPathLight(source_, SeenObserver(rim, observer_, farDirection_), alpha);
}

DoubleRimPaths::DoubleRimPaths(const EndCap& cap, const Vector3& source, const Vector3& observer,
                               const Vector3& farDirection)
    : cap_(cap),
      source_(cap.ToLocal(source, 1)),
      capSource_(cap.CylinderToCap(source_)),
      observer_(cap.ToLocal(observer, 1)),
      farDirection_(cap.ToLocal(farDirection, 0)),
      observerRange_(observer_.Length()) {}

double DoubleRimPaths::SecondAngle(double alpha) const {
    return cap_.SecondRimAngle(capSource_, alpha);
}

double DoubleRimPaths::PathLength(double alpha) const {
    const Vector3 first = cap_.LocalRimPoint(alpha);
    const Vector3 second = cap_.LocalRimPoint(SecondAngle(alpha));
    return (first - source_).Length() + (second - first).Length() +
           RangeChange(observer_, observerRange_, second);
}

double DoubleRimPaths::ArcRate(double alpha) const {
    const double h = 1e-4;
    return std::fabs(ArcBetween(alpha - h, alpha + h)) / (2.0 * h);
}

double DoubleRimPaths::ArcBetween(double alpha1, double alpha2) const {
    // The chord between the two second rim points, signed by the sense in
    // which the second rim point moves: it may turn back where rays across
    // the cap from neighbouring first rim points meet the rim together.
    const double beta1 = SecondAngle(alpha1);
    const double beta2 = SecondAngle(alpha2);
    double turn = beta2 - beta1;
    turn -= 2.0 * PI * std::round(turn / (2.0 * PI));
    const double chord = (cap_.LocalRimPoint(beta2) - cap_.LocalRimPoint(beta1)).Length();
    return turn < 0.0 ? -chord : chord;
}

double DoubleRimPaths::Residual(double alpha) const {
    // The residual at the second rim point is dPhi/dl there: the first one
    // obeys the law for every alpha.
    const double beta = SecondAngle(alpha);
    const Vector3 first = cap_.LocalRimPoint(alpha);
    const Vector3 second = cap_.LocalRimPoint(beta);
    return Keller(cap_.LocalRimTangent(beta), (second - first).Normalized(),
                  (observer_ - second).Normalized());
}

double DoubleRimPaths::ReferenceCurvature(double alpha) const {
    const Vector3 first = cap_.LocalRimPoint(alpha);
    const double beta = SecondAngle(alpha);
    const Vector3 second = cap_.LocalRimPoint(beta);
    const Vector3 out = observer_ - second;
    return StraightEdge(cap_.LocalRimTangent(beta), out.Normalized(),
                        (first - source_).Length() + (second - first).Length(), out.Length());
}

double DoubleRimPaths::Light(double alpha) const {
    const double beta = SecondAngle(alpha);
    const Vector3 first = cap_.LocalRimPoint(alpha);
    const Vector3 second = cap_.LocalRimPoint(beta);
    return cap_.RimPathLight(source_, second, alpha) *
           cap_.RimPathLight(first, SeenObserver(second, observer_, farDirection_), beta);
}

}  // namespace orvo
