#include "RimPassage.h"

#include <cmath>

#include "Constants.h"
#include "Edge.h"
#include "KnifeEdge.h"
#include "Plate.h"

namespace orvo {

namespace {

// A leg closer to parallel with the plate than this (the sine of the
// angle) runs along it: it crosses no edge.
constexpr double kAlongPlane = 1e-9;
// A diffraction point this near (wavelengths) an edge lies on it (the
// searches move points 1e-5 along an edge, and off it by 1e-4 for the
// shadow test only).
constexpr double kOnEdge = 1e-3;

}  // namespace

bool CrossesPlane(const Plate& plate, const Vector3& start, const Vector3& leg, Vector3& crossing) {
    const double length = leg.Length();
    const Vector3& normal = plate.Normal();
    const double across = leg.Dot(normal);
    if (!(length > 0.0) || std::fabs(across) <= kAlongPlane * length) return false;
    const double tPlane = (plate.GetSide(1)->Start() - start).Dot(normal) / across;
    if (!(tPlane > 0.0 && tPlane < 1.0)) return false;
    crossing = start + leg * tPlane;
    return true;
}

bool RimPassage(const Plate& plate, const Vector3& start, const Vector3& end, const Vector3& met,
                double travelled, Complex& share) {
    const Vector3 leg = end - start;
    const double length = leg.Length();
    // Where the leg crosses the plate's plane, and the nearest point of the
    // rim to that: it must lie beside the edge the path diffracted at.
    Vector3 crossing;
    if (!CrossesPlane(plate, start, leg, crossing)) return false;
    const Edge* edge = nullptr;
    double nearest = 0.0;
    Vector3 rim;
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        Vector3 foot;
        const double distance = plate.GetSide(e)->Distance(crossing, foot);
        if (edge == nullptr || distance < nearest) {
            edge = plate.GetSide(e);
            nearest = distance;
            rim = foot;
        }
    }
    Vector3 onEdge;
    if (!(edge->Distance(met, onEdge) < kOnEdge) || rim.Distance(edge->Start()) < kOnEdge ||
        rim.Distance(edge->End()) < kOnEdge) {
        return false;
    }
    // Where the leg passes the edge's line nearest: start + t leg (within
    // the leg: the wave goes past the edge on its way).
    const Vector3& along = edge->Direction();
    const Vector3 direction = leg / length;
    const double cosine = direction.Dot(along);
    const double sine2 = 1.0 - cosine * cosine;
    const Vector3 w0 = start - edge->Start();
    const double t = (cosine * w0.Dot(along) - w0.Dot(direction)) / sine2 / length;
    if (!(t > 0.0 && t < 1.0)) return false;
    const double u = w0.Dot(along) + length * t * cosine;
    const double offset = (start + leg * t).Distance(edge->Start() + along * u);
    const bool over = plate.Contains(crossing) != 0;
    const double w = over ? -offset : offset;
    const double s1 = travelled + length * t;
    const double s2 = length * (1.0 - t);
    const double nu = w * std::sqrt(2.0 * (s1 + s2) / (s1 * s2));
    if (!(std::fabs(nu) < kRimZone)) return false;
    share = RimZoneShare(nu, std::fabs(nu) / kRimZone);
    return true;
}

Complex RimZoneShare(double nu, double reach) {
    // cos^2 taper from the knife edge at the edge to the plain test.
    const double taper = std::cos(0.5 * PI * reach);
    const Complex plain(nu > 0.0 ? 1.0 : 0.0, 0.0);
    return plain + (KnifeEdgeFactor(nu) - plain) * (taper * taper);
}

Vector3 IntoPlate(const Plate& plate, const Edge& rim, const Vector3& point) {
    Vector3 mean;
    for (int i = 1; i <= plate.EdgeCount(); ++i) mean += plate.GetSide(i)->Start();
    mean = mean / static_cast<double>(plate.EdgeCount());
    const Vector3 inward = plate.Normal().Cross(rim.Direction()).Normalized();
    return inward.Dot(mean - point) < 0.0 ? -inward : inward;
}

double PassingDistance(const Vector3& start, const Vector3& direction, const Vector3& point,
                       const Vector3& along) {
    const Vector3 normal = direction.Cross(along);
    const Vector3 offset = start - point;
    if (normal.Length() > 1e-9) return std::fabs(offset.Dot(normal.Normalized()));
    return (offset - along * offset.Dot(along)).Length();
}

}  // namespace orvo
