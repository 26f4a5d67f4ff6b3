#include "RimPassage.h"

#include <cmath>

#include "Constants.h"
#include "Edge.h"
#include "GrazingPassage.h"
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

// Where the leg from start to start + leg passes the line of edge nearest:
// start + t leg, t in (0, 1), at offset from the line (towards the leg).
// False when that point lies outside the leg or the leg runs along the
// edge.
bool PassesLine(const Edge& edge, const Vector3& start, const Vector3& leg, double& t,
                Vector3& offset) {
    const double length = leg.Length();
    const Vector3& along = edge.Direction();
    const Vector3 direction = leg / length;
    const double cosine = direction.Dot(along);
    const double sine2 = 1.0 - cosine * cosine;
    if (!(sine2 > 0.0)) return false;
    const Vector3 w0 = start - edge.Start();
    t = (cosine * w0.Dot(along) - w0.Dot(direction)) / sine2 / length;
    if (!(t > 0.0 && t < 1.0)) return false;
    offset = start + leg * t - (edge.Start() + along * (w0.Dot(along) + length * t * cosine));
    return true;
}

// The side of plate met lies on (1-based; 0 when none within kOnEdge, or
// when met lies within kOnEdge of a corner).
int SideThrough(const Plate& plate, const Vector3& met) {
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        const Edge& side = *plate.GetSide(e);
        Vector3 foot;
        if (!(side.Distance(met, foot) < kOnEdge)) continue;
        if (foot.Distance(side.Start()) < kOnEdge || foot.Distance(side.End()) < kOnEdge) return 0;
        return e;
    }
    return 0;
}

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
    if (!(edge->Distance(met, onEdge) < kOnEdge) ||
        (rim.Distance(edge->Start()) < kOnEdge && !(met.Distance(edge->Start()) < kOnEdge)) ||
        (rim.Distance(edge->End()) < kOnEdge && !(met.Distance(edge->End()) < kOnEdge))) {
        return false;
    }
    // Where the leg passes the edge's line nearest (within the leg: the
    // wave goes past the edge on its way).
    double t = 0.0;
    Vector3 offset;
    if (!PassesLine(*edge, start, leg, t, offset)) return false;
    const bool over = plate.Contains(crossing) != 0;
    const double w = over ? -offset.Length() : offset.Length();
    const double s1 = travelled + length * t;
    const double s2 = length * (1.0 - t);
    const double nu = w * std::sqrt(2.0 * (s1 + s2) / (s1 * s2));
    if (!(std::fabs(nu) < kRimZone)) return false;
    share = RimZoneShare(nu, std::fabs(nu) / kRimZone);
    return true;
}

bool FaceReturnPassage(const Plate& plate, const Vector3& start, const Vector3& end,
                       const Vector3& met, const Vector3& left, double travelled, Complex& share) {
    const Vector3 leg = end - start;
    const double length = leg.Length();
    if (!(length >= kFarPath)) return false;
    const int edgeNumber = SideThrough(plate, met);
    if (edgeNumber == 0) return false;
    const Edge& edge = *plate.GetSide(edgeNumber);
    if (edge.JoinedInto() != nullptr) return false;
    const Vector3 leaving = left - met;
    const double faceAngle = FaceAngle(plate, edgeNumber, met, leaving.Normalized());
    if (!(faceAngle < kFaceZone)) return false;
    double t = 0.0;
    Vector3 offset;
    if (!PassesLine(edge, start, leg, t, offset)) return false;
    const Vector3& normal = plate.Normal();
    const bool ownSide = (offset.Dot(normal) < 0.0) == (leaving.Dot(normal) < 0.0);
    const double s1 = travelled + length * t;
    const double s2 = length * (1.0 - t);
    const double w = ownSide ? offset.Length() : -offset.Length();
    const double nu = w * std::sqrt(2.0 * (s1 + s2) / (s1 * s2));
    if (!(std::fabs(nu) < kRimZone)) return false;
    Vector3 crossing;
    const bool crosses = CrossesPlane(plate, start, leg, crossing) && plate.Contains(crossing) != 0;
    const Complex plain(crosses ? 0.0 : 1.0, 0.0);
    const Complex knife = KnifeEdgeFactor(nu) - KnifeEdgeFactor(-nu);
    const double taper =
        (1.0 - Onset(faceAngle, kFaceZone)) * (1.0 - Onset(std::fabs(nu), kRimZone));
    share = plain + (knife - plain) * taper;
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
