// Plate: the places where wire ends rest on its rim, and what the rays
// make of them. An end within kOnPlane of an edge or a corner rests there,
// whichever side of the rim the deck's rounding puts it; the decisions the
// rays take at that rim are taken one way within that tolerance too.
#include <algorithm>
#include <cmath>

#include "Edge.h"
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

bool Plate::MeetsAtRim(const Line& segment) const {
    // Where the segment's line meets the plane: the shadow test asks this of
    // a segment that crosses the plate, after the crossing test.
    const Vector3& u = segment.Direction();
    const double along = Normal().Dot(u);
    if (!(std::fabs(along) > 1e-9)) return false;
    const Vector3 crossing =
        segment.Start() - u * ((segment.Start() - GetEdge(1)->Start()).Dot(Normal()) / along);
    if (NearRimContact(crossing)) return true;
    const double resolution = CornerResolution();
    for (int i = 1; i <= EdgeCount(); ++i) {
        if (!DiffractsAlone(i)) continue;
        Vector3 foot;
        const double distance = GetEdge(i)->Distance(crossing, foot);
        if (distance <= resolution || (distance <= kOnPlane && CarriesRimContact(i))) return true;
    }
    return false;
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
