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
#include <vector>

#include "CubicStep.h"
#include "Edge.h"
#include "EdgeBoundary.h"
#include "Line.h"
#include "Plate.h"

namespace orvo {

namespace {

// How far (the plate's units when the ends are noted: metres) from an edge
// an end on the face is noted for the edge's fade: as far as the fade
// reaches at 3 MHz.
constexpr double kFaceEndReach = 100.0 * (PlanarSurface::kOnPlane + Plate::kRimFade);

// How far (wavelengths) beyond the line of a wire's end on the face,
// parallel to an edge, a ray crossing the plate counts as crossing on that
// line (FaceEndPassage): far above the rounding of a crossing point, far
// below the rim band.
constexpr double kStripRounding = 1e-9;

// The unit vector in the plane of surface, across edge i, into the polygon
// (the corners run counter-clockwise about the normal).
Vector3 Inward(const PlanarSurface& surface, int i) {
    return surface.Normal().Cross(surface.GetEdge(i)->Direction());
}

// The edges (1-based) of surface within tolerance of point, which lies
// within tolerance of its plane: one on an edge, two at a corner; none off
// the rim.
std::vector<int> EdgesAt(const PlanarSurface& surface, const Vector3& point, double tolerance) {
    std::vector<int> edges;
    if (!(surface.DistanceToPlane(point) <= tolerance)) return edges;
    for (int i = 1; i <= surface.EdgeCount(); ++i) {
        if (surface.NearEdge(i, point, tolerance)) edges.push_back(i);
    }
    return edges;
}

// The direction in the plane of surface from a point on the edges, into the
// polygon: across the edge, or at a corner along the sum of its two edges'
// inward vectors, which bisects the (convex) corner. A step along it leaves
// every edge at the point; across one edge of a corner it would run along
// the other, on the rim.
Vector3 IntoPolygon(const PlanarSurface& surface, const std::vector<int>& edges) {
    Vector3 into;
    for (const int i : edges) into += Inward(surface, i);
    return into;
}

// True when the step from a point on the edges of surface lies inwards of
// every one of them: into the polygon.
bool StepsInwards(const PlanarSurface& surface, const std::vector<int>& edges,
                  const Vector3& step) {
    return std::all_of(edges.begin(), edges.end(),
                       [&](int i) { return step.Dot(Inward(surface, i)) > 0.0; });
}

}  // namespace

Plate::RimSpot Plate::AddRimContact(const Vector3& point) {
    RimSpot spot;
    if (!(DistanceToPlane(point) <= kOnPlane)) return spot;
    AddFaceEnd(point);
    // The end rests on every edge within the band (both near a corner), and
    // the spot is the nearest's.
    double distance = kOnPlane;
    for (int i = 1; i <= EdgeCount(); ++i) {
        const Edge& edge = *GetEdge(i);
        Vector3 foot;
        const double d = edge.Distance(point, foot);
        if (!(d <= kOnPlane)) continue;
        const double length = edge.Length();
        const double scale = length > 0.0 ? 1.0 / length : 0.0;
        rimContacts_.push_back({i, (foot - edge.Start()).Dot(edge.Direction()) * scale,
                                (point - foot).Dot(Inward(*this, i)) * scale});
        if (d <= distance) {
            spot.edge = i;
            distance = d;
        }
    }
    if (spot.edge == 0) return spot;
    const Edge& edge = *GetEdge(spot.edge);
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
    constexpr double kAlongFace = 1e-6;  // radians
    const Edge& edge = *GetEdge(i);
    const Vector3 across = (q - p).Cross(edge.Direction());
    const double off = kAlongFace * across.Length();
    bool above = false;
    bool below = false;
    for (int f = 1; f <= edge.FaceCount(); ++f) {
        const double side = edge.FaceVector(f).Dot(across);
        above = above || side > off;
        below = below || side < -off;
    }
    return above && below;
}

bool Plate::HoldsInJoinedFace(int i, const Line& segment) const {
    const Edge& edge = *GetEdge(i);
    const double reach = kInFacePlane * segment.Length();
    for (int f = 1; f <= edge.FaceCount(); ++f) {
        const Vector3 normal = edge.FaceVector(f).Cross(edge.Direction());
        if (std::fabs((segment.Start() - edge.Start()).Dot(normal)) <= reach &&
            std::fabs((segment.End() - edge.Start()).Dot(normal)) <= reach &&
            std::fabs(normal.Dot(Normal())) < 1.0 - kInFacePlane) {
            return true;
        }
    }
    return false;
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
        if (GetEdge(i)->FaceCount() > 1 && NearEdge(i, crossing, kOnPlane) &&
            HoldsInJoinedFace(i, segment)) {
            return true;
        }
    }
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

bool Plate::BlocksFromRim(const Plate& reflecting, const Vector3& rimPoint, const Vector3& toward,
                          double tolerance) const {
    const std::vector<int> own = EdgesAt(*this, rimPoint, tolerance);
    const std::vector<int> other = EdgesAt(reflecting, rimPoint, tolerance);
    if (own.empty() || other.empty()) return false;
    // The path moved onto reflecting by delta off its rim, starting at
    // rimPoint + delta onto, meets this plane at delta (onto + t d), t =
    // -(onto . normal) / (d . normal) > 0; inside where that lies inwards.
    const Vector3 onto = IntoPolygon(reflecting, other);
    const Vector3 d = toward - rimPoint;
    const double ontoHeight = onto.Dot(Normal());
    const double height = d.Dot(Normal());
    if (!(ontoHeight * height < 0.0)) return false;
    return StepsInwards(*this, own, onto - d * (ontoHeight / height));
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
    return Inwards(contact.edge, contact.share, 0.0);
}

Vector3 Plate::Inwards(int i, double share, double depth) const {
    const Edge& edge = *GetEdge(i);
    return edge.Start() + (edge.End() - edge.Start()) * share +
           Inward(*this, i) * (depth * edge.Length());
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

bool Plate::CrossesAtRimContact(const Vector3& p, const Vector3& q) const {
    if (rimContacts_.empty() || !CrossesBetween(p, q, 0.0)) return false;
    Vector3 crossing;
    return PlaneCrossing(p, q, crossing) && NearRimContact(crossing);
}

bool Plate::MirrorCrossing(const Vector3& source, const Vector3& observer,
                           Vector3& reflection) const {
    const Vector3 image = MirrorPoint(source);
    const Vector3& onPlane = GetEdge(1)->Start();
    const double imageHeight = (image - onPlane).Dot(Normal());
    const double observerHeight = (observer - onPlane).Dot(Normal());
    if (!(imageHeight * observerHeight < 0.0)) return false;
    reflection = image + (observer - image) * (imageHeight / (imageHeight - observerHeight));
    return true;
}

bool Plate::ReflectsAtRimContact(const Vector3& source, const Vector3& observer,
                                 Vector3& reflection) const {
    return !rimContacts_.empty() && MirrorCrossing(source, observer, reflection) &&
           std::any_of(rimContacts_.begin(), rimContacts_.end(), [&](const RimPoint& contact) {
               return reflection.Distance(Inwards(contact.edge, contact.share, contact.depth)) <=
                      kOnPlane;
           });
}

void Plate::AddFaceEnd(const Vector3& point) {
    if (Contains(point) == 0) return;
    for (int i = 1; i <= EdgeCount(); ++i) {
        const Edge& edge = *GetEdge(i);
        Vector3 foot;
        const double distance = edge.Distance(point, foot);
        const double length = edge.Length();
        if (distance > kOnPlane && distance < kFaceEndReach && length > 0.0 && DiffractsAlone(i)) {
            faceEnds_.push_back(
                {i, (foot - edge.Start()).Dot(edge.Direction()) / length, distance / length});
        }
    }
}

double Plate::RimDiffractionWeight(int i, const Vector3& d, const Vector3& source,
                                   const Vector3& observer) const {
    Vector3 reflection;
    if (NearRimContact(d) && ReflectsAtRimContact(source, observer, reflection)) return 0.0;
    if (faceEnds_.empty() || !MirrorCrossing(source, observer, reflection)) return 1.0;
    double weight = 1.0;
    for (const FaceEnd& end : faceEnds_) {
        if (end.edge != i) continue;
        if (d.Distance(Inwards(i, end.share, 0.0)) > kOnPlane ||
            reflection.Distance(Inwards(i, end.share, end.depth)) > kOnPlane) {
            continue;
        }
        weight = std::min(weight, FadeWeight(end));
    }
    return weight;
}

double Plate::FaceEndPassage(const Vector3& p, const Vector3& q, const Line* edge) const {
    Vector3 crossing;
    if (faceEnds_.empty() || !CrossesBetween(p, q, 0.0) || !PlaneCrossing(p, q, crossing)) {
        return 0.0;
    }
    double passage = 0.0;
    for (const FaceEnd& end : faceEnds_) {
        const Edge& side = *GetEdge(end.edge);
        if (edge != nullptr && !side.IsSame(*edge)) continue;
        const double depth = end.depth * side.Length();
        // Only on the plate's side of the edge: beyond it the ray passes
        // whole, and the edge's diffraction takes the side its angles give.
        const bool inside =
            (crossing - side.Start()).Dot(Inward(*this, end.edge)) >= -kStripRounding;
        if (inside && NearEdge(end.edge, crossing, depth + kStripRounding)) {
            passage = std::max(passage, 1.0 - FadeWeight(end));
        }
    }
    return passage;
}

double Plate::FadeWeight(const FaceEnd& end) const {
    const double depth = end.depth * GetEdge(end.edge)->Length();
    return CubicStep((depth - kOnPlane) / kRimFade);
}

}  // namespace orvo
