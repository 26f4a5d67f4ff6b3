// Plate: the places where wire ends rest on its rim, and what the rays
// make of them. An end within kOnPlane of an edge or a corner rests there,
// whichever side of the rim the deck's rounding puts it; the decisions the
// rays take at that rim are taken one way within that tolerance too. And the
// rays that meet the rim elsewhere: on the shadow or reflection boundary an
// edge casts (EdgeBoundary.h) a ray is lit, as the edge's diffraction takes
// it, unless it passes through the corner of a fold, which blocks the rays
// beside it on either side.
#include <algorithm>
#include <cmath>

#include "Edge.h"
#include "EdgeBoundary.h"
#include "Line.h"
#include "Plate.h"

namespace orvo {

Plate::RimSpot Plate::AddRimContact(const Vector3& point) {
    RimSpot spot;
    if (!(DistanceToPlane(point) <= kOnPlane)) return spot;
    double distance = kOnPlane;
    Vector3 at;
    for (int i = 1; i <= EdgeCount(); ++i) {
        Vector3 foot;
        const double d = GetEdge(i)->Distance(point, foot);
        if (d <= distance) {
            spot.edge = i;
            distance = d;
            at = foot;
        }
    }
    if (spot.edge == 0) return spot;
    const Edge& edge = *GetEdge(spot.edge);
    const double length = edge.Length();
    rimContacts_.push_back(
        {spot.edge, length > 0.0 ? (at - edge.Start()).Dot(edge.Direction()) / length : 0.0});
    const int before = spot.edge > 1 ? spot.edge - 1 : EdgeCount();
    const int after = spot.edge < EdgeCount() ? spot.edge + 1 : 1;
    if (point.Distance(edge.Start()) <= kOnPlane) {
        spot.corner = spot.edge;
        spot.free = DiffractsAlone(spot.edge) || DiffractsAlone(before);
    } else if (point.Distance(edge.End()) <= kOnPlane) {
        spot.corner = after;
        spot.free = DiffractsAlone(spot.edge) || DiffractsAlone(after);
    } else {
        spot.free = DiffractsAlone(spot.edge);
    }
    return spot;
}

namespace {

// The edge (1-based) of surface within tolerance of point, which lies
// within tolerance of its plane; 0 when there is none.
int EdgeAt(const PlanarSurface& surface, const Vector3& point, double tolerance) {
    if (!(surface.DistanceToPlane(point) <= tolerance)) return 0;
    for (int i = 1; i <= surface.EdgeCount(); ++i) {
        if (surface.NearEdge(i, point, tolerance)) return i;
    }
    return 0;
}

// The unit vector in the plane of surface, across edge i, into the polygon
// (the corners run counter-clockwise about the normal).
Vector3 Inward(const PlanarSurface& surface, int i) {
    return surface.Normal().Cross(surface.GetEdge(i)->Direction());
}

}  // namespace

bool Plate::CrossesBetween(const Vector3& p, const Vector3& q, double tolerance) const {
    const Vector3& onPlane = GetEdge(1)->Start();
    const double heightP = (p - onPlane).Dot(Normal());
    const double heightQ = (q - onPlane).Dot(Normal());
    return heightP * heightQ < 0.0 && std::fabs(heightP) > tolerance &&
           std::fabs(heightQ) > tolerance;
}

bool Plate::PlaneCrossing(const Vector3& p, const Vector3& q, Vector3& crossing) const {
    const Vector3 u = (q - p).Normalized();
    const double along = Normal().Dot(u);
    if (!(std::fabs(along) > 1e-9)) return false;
    crossing = p - u * ((p - GetEdge(1)->Start()).Dot(Normal()) / along);
    return true;
}

int Plate::RimEdgeMet(const Vector3& p, const Vector3& q, Vector3& crossing) const {
    // A crossing off the corners' box lies off every edge.
    if (!PlaneCrossing(p, q, crossing) || !InCornerBox(crossing, kOnPlane)) return 0;
    for (int i = 1; i <= EdgeCount(); ++i) {
        const Edge& edge = *GetEdge(i);
        if (NearEdge(i, crossing, kOnPlane) && MeetsEdgeLine(p, q, edge.Start(), edge.End())) {
            return i;
        }
    }
    return 0;
}

bool Plate::FacesApart(int i, const Vector3& p, const Vector3& q) const {
    const Edge& edge = *GetEdge(i);
    const Vector3 across = (q - p).Cross(edge.Direction());
    bool above = false;
    bool below = false;
    for (int f = 1; f <= edge.FaceCount(); ++f) {
        const double side = edge.FaceVector(f).Dot(across);
        above = above || side > 0.0;
        below = below || side < 0.0;
    }
    return above && below;
}

bool Plate::MeetsAtRim(const Line& segment) const {
    Vector3 crossing;
    const int met = RimEdgeMet(segment.Start(), segment.End(), crossing);
    if (met != 0 && !FacesApart(met, segment.Start(), segment.End())) return true;
    // The shadow test asks this of a segment that crosses the plate, after
    // the crossing test.
    if (!PlaneCrossing(segment.Start(), segment.End(), crossing)) return false;
    if (NearRimContact(crossing)) return true;
    for (int i = 1; i <= EdgeCount(); ++i) {
        if (DiffractsAlone(i) && NearEdge(i, crossing, kOnPlane) && CarriesRimContact(i)) {
            return true;
        }
    }
    return false;
}

bool Plate::PassesThroughFold(const Vector3& p, const Vector3& q, double tolerance) const {
    if (!CrossesBetween(p, q, tolerance)) return false;
    // Whichever edge is met, a plate without folds is passed through at none.
    bool folded = false;
    for (int i = 1; i <= EdgeCount(); ++i) folded = folded || GetEdge(i)->FaceCount() > 1;
    if (!folded) return false;
    Vector3 crossing;
    const int met = RimEdgeMet(p, q, crossing);
    return met != 0 && GetEdge(met)->FaceCount() > 1 && FacesApart(met, p, q);
}

bool Plate::BlocksFromRim(const Plate& reflecting, const Vector3& rimPoint,
                          const Vector3& toward, double tolerance) const {
    const int own = EdgeAt(*this, rimPoint, tolerance);
    const int other = EdgeAt(reflecting, rimPoint, tolerance);
    if (own == 0 || other == 0) return false;
    // The path moved onto reflecting by delta across its edge, starting at
    // rimPoint + delta onto, meets this plane at delta (onto + t d), t =
    // -(onto . normal) / (d . normal) > 0; inside where that lies inwards.
    const Vector3 onto = Inward(reflecting, other);
    const Vector3 inward = Inward(*this, own);
    const Vector3 d = toward - rimPoint;
    const double ontoHeight = onto.Dot(Normal());
    const double height = d.Dot(Normal());
    if (!(ontoHeight * height < 0.0)) return false;
    return onto.Dot(inward) - d.Dot(inward) * (ontoHeight / height) > 0.0;
}

bool Plate::ReflectsOnRim(const Vector3& image, const Vector3& observer,
                          Vector3& reflection) const {
    return CrossesBetween(image, observer, kOnEdgeLine) &&
           RimEdgeMet(image, observer, reflection) != 0;
}

bool Plate::DiffractsAlone(int i) const {
    const Edge& edge = *GetEdge(i);
    return edge.IsActive() && edge.FaceCount() <= 1;
}

Vector3 Plate::RimPlace(const RimPoint& contact) const {
    const Edge& edge = *GetEdge(contact.edge);
    return edge.Start() + (edge.End() - edge.Start()) * contact.share;
}

bool Plate::CarriesRimContact(int i) const {
    const Edge& edge = *GetEdge(i);
    return std::any_of(rimContacts_.begin(), rimContacts_.end(), [&](const RimPoint& contact) {
        Vector3 foot;
        return edge.Distance(RimPlace(contact), foot) <= kOnPlane;
    });
}

bool Plate::NearRimContact(const Vector3& point) const {
    return std::any_of(rimContacts_.begin(), rimContacts_.end(), [&](const RimPoint& contact) {
        return point.Distance(RimPlace(contact)) <= kOnPlane;
    });
}

bool Plate::ReflectsAtRimContact(const Vector3& source, const Vector3& observer,
                                 Vector3& reflection) const {
    if (rimContacts_.empty()) return false;
    const Vector3 image = MirrorPoint(source);
    const Vector3& onPlane = GetEdge(1)->Start();
    const double imageHeight = (image - onPlane).Dot(Normal());
    const double observerHeight = (observer - onPlane).Dot(Normal());
    if (!(imageHeight * observerHeight < 0.0)) return false;
    reflection = image + (observer - image) * (imageHeight / (imageHeight - observerHeight));
    return NearRimContact(reflection);
}

}  // namespace orvo
