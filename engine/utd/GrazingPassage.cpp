#include "GrazingPassage.h"

#include <cmath>

#include "Constants.h"
#include "Edge.h"
#include "FarZone.h"
#include "KnifeEdge.h"
#include "KnifeEdgePassage.h"
#include "PlanarSurface.h"
#include "Plate.h"
#include "RimPassage.h"

namespace orvo {

namespace {

// A path closer to the plate's normal than this (the sine of its angle to
// the normal) leaves it, not across it.
constexpr double kAcrossPlane = 1e-6;
// A side nearer than this (wavelengths) to the path's start runs through
// it: the start is a corner of that side.
constexpr double kNearRim = 1e-3;

// The mean of the plate's corners.
Vector3 Centre(const Plate& plate) {
    Vector3 centre;
    for (int e = 1; e <= plate.EdgeCount(); ++e) centre = centre + plate.GetSide(e)->Start();
    return centre / plate.EdgeCount();
}

// The course of a path over the plate, as its projection on the plate's
// plane runs.
struct RimCourse {
    // The far rim it leaves the plate across (edge number, 1-based; 0: it
    // leaves outwards across its own edge), how far along the projection,
    // 0 for a side through the start that it leaves across at once.
    int far = 0;
    double along = 0.0;
    // A side through the start (the start a corner) that it turns from over
    // the plate (0: none), and the sine of the angle between the two.
    int corner = 0;
    double cornerSine = 1.0;
};

RimCourse FarRim(const Plate& plate, int edgeNumber, const Vector3& d, const Vector3& direction) {
    RimCourse course;
    const Vector3& normal = plate.Normal();
    const Vector3 inPlane = direction - normal * direction.Dot(normal);
    const double inPlaneLength = inPlane.Length();
    if (inPlaneLength < kAcrossPlane) return course;
    const Vector3 centre = Centre(plate);
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        if (e == edgeNumber) continue;
        const Edge& side = *plate.GetSide(e);
        Vector3 foot;
        if (side.Distance(d, foot) < kNearRim) {
            // A side through d: the path leaves across it at once when it
            // turns away from the plate's side of it.
            Vector3 inward = normal.Cross(side.Direction());
            if (inward.Dot(centre - side.Start()) < 0.0) inward = -inward;
            const double turn = inPlane.Dot(inward) / inPlaneLength;
            if (turn < 0.0) {
                course.far = e;
                course.along = 0.0;
                course.corner = 0;
                return course;
            }
            course.corner = e;
            course.cornerSine = turn;
            continue;
        }
        const Vector3 span = side.End() - side.Start();
        // d + t inPlane meets the side's line where (d + t inPlane - start) x
        // span has no component along the normal.
        const double turn = inPlane.Cross(span).Dot(normal);
        if (turn == 0.0) continue;
        const double t = (side.Start() - d).Cross(span).Dot(normal) / turn;
        const double tau = (d + inPlane * t - side.Start()).Dot(span) / span.Dot(span);
        if (!(t > 0.0) || tau < 0.0 || tau > 1.0) continue;
        if (course.far == 0 || t * inPlaneLength < course.along) {
            course.far = e;
            course.along = t * inPlaneLength;
        }
    }
    return course;
}

// True when the leg from a to b meets surface: it crosses the surface's
// plane between its ends at a point the surface holds.
bool LegMeets(const PlanarSurface& surface, const Vector3& a, const Vector3& b) {
    const Vector3& normal = surface.Normal();
    const Vector3 onPlane = surface.GetEdge(1)->Start();
    const double from = (a - onPlane).Dot(normal);
    const double to = (b - onPlane).Dot(normal);
    if (!(from * to < 0.0)) return false;
    return surface.Contains(a + (b - a) * (from / (from - to))) != 0;
}

// The Fresnel parameter nu = w sqrt(2 (s1 + s2) / (s1 s2)) of the path of
// the given length from d along direction where it passes rim's line
// nearest; kRimZone when that point lies outside the path.
double RimParameter(const Edge& rim, const Vector3& d, const Vector3& direction, double length) {
    const Vector3& rimDirection = rim.Direction();
    const double cosine = direction.Dot(rimDirection);
    const double sine2 = 1.0 - cosine * cosine;
    if (!(sine2 > 0.0)) return kRimZone;
    const Vector3 w0 = d - rim.Start();
    // The nearest point is d + t direction.
    const double t = (cosine * w0.Dot(rimDirection) - w0.Dot(direction)) / sine2;
    if (!(t > 0.0 && t < length)) return kRimZone;
    const Vector3 foot = rim.Start() + rimDirection * (w0.Dot(rimDirection) + t * cosine);
    const double w = (d + direction * t).Distance(foot);
    return w * std::sqrt(2.0 * length / (t * (length - t)));
}

// What of a wave on the path from d to target passes blocker, a plate joined
// at the rim that stands in its way (null: none, and all of it passes): by
// the knife edges of its rims where passJoined is set (PlateRimShare), else
// nothing.
Complex JoinedPassage(bool passJoined, const PlanarSurface* blocker, const Vector3& d,
                      const Vector3& target) {
    if (blocker == nullptr) return Complex(1.0, 0.0);
    Complex share(0.0, 0.0);
    const Plate* plate = dynamic_cast<const Plate*>(blocker);
    if (passJoined && plate != nullptr) PlateRimShare(*plate, d, target, 0.0, 0.0, share);
    return share;
}

// The share of the field on the path from d to target past rim of plate,
// nu its Fresnel parameter there and taper the tapers' product (the knife
// edge's weight against the plain test); the plate joined at the rim that
// blocks the path's own wave into passed (null: none). atOnce: the path
// leaves across the rim at d, and a plate joined there blocks the wave on
// its side near the plate's plane, while the plain test, which the share
// goes over to, lets the path pass; otherwise a joined plate blocks the
// wave whose path meets it.
// passJoined: each wave passes the rims of the joined plate in its way by
// their knife edges (PlateRimShare) instead of being blocked whole. through: the plate
// in which target is an image (null: none): the path reflects on it, where
// it meets it past the rim or, leaving across a rim joined to it at once,
// at its start, so that it never stands in the path's way.
Complex RimShare(const Plate& plate, const Edge& rim, bool bothFaces, bool atOnce, bool passJoined,
                 const PlanarSurface* through, const Vector3& d, const Vector3& target, double nu,
                 double taper, const PlanarSurface*& passed) {
    // The other wave's path: the mirror image of the path in the plate's
    // plane.
    const Vector3 mirrored = plate.MirrorPoint(target);
    const double side = (target - d).Dot(plate.Normal());
    const Edge* holder = rim.JoinedInto() != nullptr ? rim.JoinedInto() : &rim;
    passed = nullptr;
    const PlanarSurface* otherBlocker = nullptr;
    for (int i = 1; i <= holder->FaceCount(); ++i) {
        const PlanarSurface* face = holder->FacePlate(i);
        if (face == nullptr || face == &plate || face == through) continue;
        const double faceSide = holder->FaceVector(i).Dot(plate.Normal()) * side;
        if (atOnce ? faceSide > 0.0 : LegMeets(*face, d, target)) passed = face;
        if (atOnce ? faceSide < 0.0 : LegMeets(*face, d, mirrored)) otherBlocker = face;
    }
    // Each wave passes the rim by its knife edge, times what passes the
    // joined plate in its way.
    const Complex joined = JoinedPassage(passJoined, passed, d, target);
    // A path leaving across a rim at once starts on the joined plate's
    // rim, which its plain shadow test does not cross.
    const Complex plain = atOnce ? Complex(1.0, 0.0) : joined;
    Complex knife = KnifeEdgeFactor(nu) * joined;
    if (bothFaces) {
        knife = knife - KnifeEdgeFactor(-nu) * JoinedPassage(passJoined, otherBlocker, d, mirrored);
    }
    return plain + (knife - plain) * taper;
}

}  // namespace

double FaceAngle(const Plate& plate, int edgeNumber, const Vector3& d, const Vector3& direction) {
    const Vector3& along = plate.GetSide(edgeNumber)->Direction();
    const Vector3& normal = plate.Normal();
    const Vector3 across = direction - along * direction.Dot(along);
    const Vector3 inPlane = across - normal * across.Dot(normal);
    if (!(inPlane.Dot(Centre(plate) - d) > 0.0)) return 0.5 * PI;
    return std::atan2(std::fabs(across.Dot(normal)), inPlane.Length());
}

double Onset(double x, double zone) {
    if (!(x < zone)) return 1.0;
    const double s = std::sin(0.5 * PI * x / zone);
    return s * s;
}

bool GrazingPassage(const Plate& plate, int edgeNumber, bool bothFaces, bool passJoined,
                    const PlanarSurface* through, const Vector3& d, const Vector3& target,
                    GrazingShare& result) {
    const Vector3 leg = target - d;
    const double length = leg.Length();
    if (!(length >= kFarPath)) return false;
    const Vector3 direction = leg / length;
    const double faceAngle = FaceAngle(plate, edgeNumber, d, direction);
    if (!(faceAngle < kFaceZone)) return false;
    const RimCourse course = FarRim(plate, edgeNumber, d, direction);
    if (course.far == 0) return false;
    // cos^2 tapers from the knife edge at the plane to the plain test.
    const double faceTaper = 1.0 - Onset(faceAngle, kFaceZone);
    const Edge& rim = *plate.GetSide(course.far);
    const double nu = course.along > 0.0 ? RimParameter(rim, d, direction, length) : 0.0;
    result.knife = faceTaper * (1.0 - Onset(nu, kRimZone));
    result.share = RimShare(plate, rim, bothFaces, course.along == 0.0, passJoined, through, d,
                            target, nu, result.knife, result.passed[0]);
    result.passed[1] = nullptr;
    if (course.corner != 0) {
        // From a corner over the plate: the path leaves along the corner's
        // other side, across it at once, and turns over the plate by the
        // knife edge of that side, at its distance from the side where it
        // meets the far rim.
        const Complex atOnce =
            RimShare(plate, *plate.GetSide(course.corner), bothFaces, true, passJoined, through, d,
                     target, 0.0, faceTaper, result.passed[1]);
        const double nuSide = course.cornerSine * std::sqrt(2.0 * course.along);
        result.share = atOnce + (result.share - atOnce) * Onset(nuSide, kRimZone);
    }
    return true;
}

void EdgeGrazing::Find(const Plate& plate, int edgeNumber, bool bothFaces, const Vector3& d,
                       const Vector3& target, const PlanarSurface* through) {
    Clear();
    if (!on_) return;
    const Edge& edge = *plate.GetSide(edgeNumber);
    GrazingPassage(plate, edgeNumber, bothFaces, false, through, d, target, shares_[0]);
    GrazingPassage(plate, edgeNumber, bothFaces, true, through, edge.Start(), target, shares_[1]);
    GrazingPassage(plate, edgeNumber, bothFaces, true, through, edge.End(), target, shares_[2]);
}

bool EdgeGrazing::Passes(const PlanarSurface& plate) const {
    for (const GrazingShare& share : shares_) {
        if (share.passed[0] == &plate || share.passed[1] == &plate) return true;
    }
    return false;
}

}  // namespace orvo
