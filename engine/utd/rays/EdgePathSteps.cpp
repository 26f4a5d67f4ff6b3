#include "EdgePathSteps.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "Edge.h"
#include "ElecField.h"
#include "ImageFields.h"
#include "Plate.h"
#include "RimCaustics.h"
#include "Wavefront.h"

namespace orvo {

namespace {

// The transition function's argument (k L a) over which a ray's nearness
// to a shadow boundary falls by 1/e (ShadowBoundaryNearness): a tenth of a
// degree off the boundary for L of a wavelength, a degree for L = 0.01.
constexpr double kNearnessWidth = 1.0;
// A half plane's point moves this far (wavelengths) back along the ray.
constexpr double kBackOffset = 0.001;
// Two points of a path this near (wavelengths) coincide within the
// rounding of the points that found them.
constexpr double kCoincident = 1e-9;
// The ray kinds of a spherical wave and of an edge's diffracted wave
// (ElecField's ray data).
constexpr int kSphericalWave = 2;
constexpr int kEdgeDiffractedWave = 4;

}  // namespace

bool NextEdgeReachable(const Line& previous, const Line& next, const Vector3& target, double offset,
                       double beyond, double along) {
    return NextEdgeReachable(previous, {along, along}, next, {beyond, beyond}, target, offset);
}

bool NextEdgeReachable(const Line& previous, const EndReach& along, const Line& next,
                       const EndReach& beyond, const Vector3& target, double offset) {
    const Vector3& e = next.Direction();
    const Vector3& s = next.Start();
    const Vector3& d = previous.Direction();
    const double a = (previous.Start() - d * along.start - s).Dot(e);
    const double b = (previous.End() + d * along.end - s).Dot(e);
    const double foot = (target - s).Dot(e);
    const double low = std::min(std::min(a, b) - offset, foot);
    const double high = std::max(std::max(a, b) + offset, foot);
    return high >= -beyond.start && low <= next.Length() + beyond.end;
}

namespace {

// The part of v across the unit direction e.
Vector3 Across(const Vector3& v, const Vector3& e) { return v - e * v.Dot(e); }

}  // namespace

// With e next's direction, s its start and T the target, the Keller point of
// a ray from P lies at u = a + rho (W - a) / (rho + rho2) along the line from
// s, where a = (P - s).e, rho is P's distance from the line, W = (T - s).e
// and rho2 is T's distance. For fixed rho, u grows with a; for fixed a it is
// monotonic in rho, growing where a < W: over a box of (a, rho) it is
// extreme at a corner of the box. Over the segment a and rho are extreme at
// its ends, rho smallest at its nearest approach to the line, and the step
// off it changes each by at most offset.
bool KellerSpan(const Vector3& p0, const Vector3& p1, double offset, const Line& next,
                const Vector3& target, double& low, double& high) {
    // Below this sum of the two distances from the line (wavelengths) the
    // Keller point is not formed.
    constexpr double kOnLine = 1e-6;
    const Vector3& e = next.Direction();
    const Vector3& s = next.Start();
    const Vector3 from0 = p0 - s;
    const Vector3 from1 = p1 - s;
    const double aLow = std::min(from0.Dot(e), from1.Dot(e)) - offset;
    const double aHigh = std::max(from0.Dot(e), from1.Dot(e)) + offset;
    const Vector3 across0 = Across(from0, e);
    const Vector3 across1 = Across(from1, e);
    const Vector3 span = across1 - across0;
    const double spanSquared = span.Dot(span);
    const double nearest =
        spanSquared > 0.0 ? std::clamp(-across0.Dot(span) / spanSquared, 0.0, 1.0) : 0.0;
    const double rhoLow = std::max(0.0, (across0 + span * nearest).Length() - offset);
    const double rhoHigh = std::max(across0.Length(), across1.Length()) + offset;
    const Vector3 toTarget = target - s;
    const double w = toTarget.Dot(e);
    const double rho2 = Across(toTarget, e).Length();
    if (rhoLow + rho2 < kOnLine) return false;
    // The least u at aLow, the greatest at aHigh, each at the rho that the
    // sign of W - a picks.
    const auto u = [&](double a, double rho) { return a + rho * (w - a) / (rho + rho2); };
    low = u(aLow, w >= aLow ? rhoLow : rhoHigh);
    high = u(aHigh, w >= aHigh ? rhoHigh : rhoLow);
    return true;
}

namespace {

// True when other's line lies in the plane of one of edge's faces, within
// the cards' digits.
bool InFacePlane(const Edge& edge, const Line& other) {
    constexpr double kInPlane = 1e-6;  // radians
    for (int i = 1; i <= edge.FaceCount(); ++i) {
        const Vector3 normal = edge.Direction().Cross(edge.FaceVector(i));
        if (std::fabs(normal.Dot(other.Direction())) <= kInPlane * normal.Length()) return true;
    }
    return false;
}

// True when first and second meet at a corner across free space: neither
// lies in a plane of the other's faces.
bool AcrossFreeSpace(const Edge& first, const Edge& second) {
    return !InFacePlane(first, second) && !InFacePlane(second, first);
}

// The fade of a point at an end of edge (inside: how far inside the edge;
// negative beyond it), shared across free space or not.
double EndFade(double inside, bool shared, double minimum) {
    if (shared) return SmoothStep((inside + minimum) / minimum);
    return SmoothStep((inside + kFadeWidth) / (2.0 * kFadeWidth));
}

// How far beyond an end EndFade stays above 0, with the margin of
// kFadeReach.
double EndReachOf(bool shared, double minimum) {
    constexpr double kMargin = kFadeReach - kFadeWidth;
    return shared ? minimum + kMargin : kFadeReach;
}

}  // namespace

CornerMeeting MeetingAtCorners(const Edge& first, const Edge& second) {
    // Each end of one edge against each of the other's (the test is
    // symmetric).
    const Vector3 firstEnd = first.End();
    const Vector3 secondEnd = second.End();
    const bool startStart = first.Start() == second.Start();
    const bool startEnd = first.Start() == secondEnd;
    const bool endStart = firstEnd == second.Start();
    const bool endEnd = firstEnd == secondEnd;
    if (!(startStart || startEnd || endStart || endEnd)) {
        return {{false, false}, {false, false}, EdgeMeeting::kApart};
    }
    if (!AcrossFreeSpace(first, second)) {
        return {{false, false}, {false, false}, EdgeMeeting::kAlongFace};
    }
    return {{startStart || startEnd, endStart || endEnd},
            {startStart || endStart, startEnd || endEnd},
            EdgeMeeting::kAcrossFreeSpace};
}

EndReach FadeReach(const SharedEnds& shared, double minimum) {
    return {EndReachOf(shared.start, minimum), EndReachOf(shared.end, minimum)};
}

double CornerFade(const Edge& edge, const Vector3& d, const SharedEnds& shared, double minimum) {
    const double along = (d - edge.Start()).Dot(edge.Direction());
    return std::min(EndFade(along, shared.start, minimum),
                    EndFade(edge.Length() - along, shared.end, minimum));
}

double SpacingFade(EdgeMeeting meeting, const Vector3& d1, const Vector3& d2, double minimum) {
    const double spacing = d1.Distance(d2);
    switch (meeting) {
        case EdgeMeeting::kApart:
            return spacing < minimum ? 0.0 : 1.0;
        case EdgeMeeting::kAcrossFreeSpace:
            return SmoothStep(2.0 * spacing / minimum - 1.0);
        case EdgeMeeting::kAlongFace:
            break;
    }
    return SmoothStep((spacing - minimum) / kFadeWidth);
}

Vector3 StartOn(const Edge& next, const Edge& previous) {
    const Vector3& start = next.Start();
    return start == previous.Start() || start == previous.End() ? next.End() : start;
}

bool ConsecutivelyApart(std::initializer_list<Vector3> points, double minimum) {
    const Vector3* before = nullptr;
    for (const Vector3& p : points) {
        if (before != nullptr && before->Distance(p) < minimum) return false;
        before = &p;
    }
    return true;
}

int TouchesSection(std::initializer_list<bool> touching, int s) {
    int k = 1;
    for (const bool touches : touching) {
        if (touches && (s == k || s == k + 1)) return 1;
        ++k;
    }
    return 0;
}

Vector3 OffEdgeSource(const Edge& previous, const Vector3& point, const Vector3& before,
                      double distance) {
    if (previous.InteriorAngle() == 0.0) return point - (point - before).Normalized() * kBackOffset;
    Vector3 off = point;
    previous.Displace(off, distance);
    return off;
}

bool OffFacePlanes(const Edge& edge, const Vector3& point) {
    for (int i = 1; i <= edge.FaceCount(); ++i) {
        const Vector3 normal = edge.Direction().Cross(edge.FaceVector(i)).Normalized();
        if (std::fabs(normal.Dot(point - edge.Start())) <= kBackOffset) return false;
    }
    return true;
}

Vector3 SameSideTarget(Edge& previous, const Vector3& at, const Vector3& point,
                       const Vector3& before) {
    const Vector3 along = (point - at).Normalized();
    if (previous.InteriorAngle() == 0.0) {
        const Vector3 back = (before - at).Normalized() * kBackOffset;
        return point + back - along * along.Dot(back);
    }
    // A ray within kInFace (radians; the cards' digits) of a face's plane,
    // on the face's side of the edge, runs along that face.
    constexpr double kInFace = 1e-6;
    previous.ComputeWedgeNormals(before, point);
    Vector3 oNormal;
    Vector3 nNormal;
    previous.WedgeNormals(oNormal, nNormal);
    const Vector3 faces[2] = {previous.FaceVector(previous.OFace()),
                              previous.FaceVector(previous.NFace())};
    const Vector3 normals[2] = {oNormal, nNormal};
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(normals[k].Dot(along)) <= kInFace && faces[k].Dot(along) > 0.0) {
            return point + normals[k] * kBackOffset;
        }
    }
    return point;
}

void DiffractAt(Edge& edge, ElecField& field, const Vector3& p1, const Vector3& d,
                const Vector3& p2, int onEdge, double distanceFactor, ElecField* slope) {
    edge.ComputeWedgeNormals(p1, p2);
    // A wedge without exterior (n = 0) is an edge whose own face lies on a
    // coplanar plate's face, seen along that plane: there is no edge in the
    // metal there, and from off the plane the same faces make a flat wedge
    // (n = 1) that diffracts nothing. That limit is taken.
    if (!(edge.N() > 0.0)) {
        field.Clear();
        return;
    }
    edge.DiffractedField(field, nullptr, nullptr, slope, nullptr, nullptr, p1, d, p2, 1,
                         slope != nullptr ? 1 : 0, 0, onEdge, distanceFactor);
}

double ShadowBoundaryNearness(const Vector3& before, const Vector3& d, const Vector3& after) {
    const Vector3 in = d - before;
    const Vector3 out = after - d;
    const double a = in.Length();
    const double b = out.Length();
    if (!(a > 0.0) || !(b > 0.0)) return 0.0;
    const double x = 2.0 * PI * (a * b / (a + b)) * (1.0 - in.Dot(out) / (a * b));
    return std::exp(-x / kNearnessWidth);
}

double DistanceParameterOver(const Edge& edge, const ElecField& incident, const Vector3& p1,
                             const Vector3& d, double s) {
    // beta-hat' lies in the edge-fixed plane of incidence, across the
    // incident ray; its sign does not enter the wavefront's radius.
    const Vector3 sHatPrime = (d - p1).Normalized();
    const Vector3 across = edge.Direction() - sHatPrime * edge.Direction().Dot(sHatPrime);
    if (!(across.Length() > 0.0)) return 0.0;
    return Edge::EdgeDistanceParameter(incident, across.Normalized(), s, 1.0);
}

namespace {

// The ratio of the spreading factor of wave, diffracted at a corner (its
// caustics rho1 = s away, at the edge, and rho2 = rho + s), to the one of
// a corner's field taken as diffracted from a spherical wave of radius
// sPrime at the corner, sqrt (sPrime / (s (sPrime + s))). A wave that has
// passed a caustic turns by a quarter period.
Complex EdgeSpreadingOverSpherical(const Wavefront& wave, double sPrime) {
    const double s = wave.rho1;
    const double ratio =
        (wave.rho2 - wave.rho1) / (wave.rho1 * wave.rho2) / (sPrime / (s * (sPrime + s)));
    if (ratio < 0.0) return Complex(0.0, std::sqrt(-ratio));
    return Complex(std::sqrt(ratio), 0.0);
}

}  // namespace

void DiffractAtCorner(Edge& edge, int end, ElecField& corner, ElecField& lend, bool fromPoint,
                      const Vector3& p1, const Vector3& target, const Vector3& p2) {
    edge.ComputeWedgeNormals(p1, p2);
    if (!(edge.N() > 0.0)) {
        corner.Clear();
        return;
    }
    const Vector3 d = edge.KellerPoint(p1, target);
    const bool onEdge = edge.InBox(d);
    if (fromPoint || lend.GetSourceKind() == kSphericalWave) {
        const double radius = d.Distance(p1);
        lend.SetSource(kSphericalWave, lend.GetSourceAxis(), lend.GetSourcePoint(), radius, radius);
    }
    // The wave the edge would diffract at the corner from the incident one
    // there: caustics at the edge's line and at the incident wave's radius
    // in the edge-fixed plane behind it.
    const Vector3 q = edge.GetEndPoint(end);
    Wavefront edgeWave;
    Wavefront undiffracted;
    edge.DiffractedWavefront(corner, p1, q, p2, edgeWave, undiffracted);
    edge.DiffractedField(lend, end == 1 ? &corner : nullptr, end == 1 ? nullptr : &corner, nullptr,
                         nullptr, nullptr, p1, d, p2, 1, 0, 1, onEdge ? 1 : 0);
    if (corner.GetSourceKind() == 0) return;
    corner.Multiply(EdgeSpreadingOverSpherical(edgeWave, q.Distance(p1)));
    corner.SetSource(kEdgeDiffractedWave, edgeWave.x1, edgeWave.x2, edgeWave.rho1, edgeWave.rho2);
}

Vector3 NearerEnd(const Edge& edge, const Vector3& point) {
    return point.Distance(edge.Start()) > point.Distance(edge.End()) ? edge.End() : edge.Start();
}

Vector3 PlaneCrossing(const Plate& plate, const Vector3& q, const Vector3& image) {
    const Vector3 onPlane = plate.GetSide(1)->Start();
    const double heightQ = plate.Normal().Dot(q - onPlane);
    const double heightImage = plate.Normal().Dot(image - onPlane);
    const double drop = heightQ - heightImage;
    if (drop == 0.0) return q;
    return q + (image - q) * (heightQ / drop);
}

void ReflectFormedImage(const Plate& plate, ElecField& field, const Vector3& formedAt,
                        const Vector3& before, const Vector3& at, const Vector3& after) {
    MirrorToImage(field, plate, plate.MirrorPoint(formedAt));
    // A reflection point that coincides with the point before it (a path
    // through the corner where an upright edge's paths hand over) is met
    // along the line towards the image, which holds both.
    const Vector3 leg = at - before;
    const Vector3 incident = leg.Length() > kCoincident ? leg : formedAt - before;
    plate.ReflectIncidentEField(field, incident.Normalized(), (after - at).Normalized());
}

}  // namespace orvo
