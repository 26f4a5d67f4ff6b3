#include "KnifeEdgePassage.h"

#include <algorithm>
#include <cmath>

#include "CubicStep.h"
#include "Cylinder.h"
#include "Edge.h"
#include "Plate.h"
#include "RimPassage.h"

namespace orvo {

namespace {

// Within this distance (wavelengths) of either end of the section, the
// place where it passes the rim widens the Fresnel parameter towards the
// plain test's verdict: a section that turns away from the rim behind its
// start passes it whole, and the share must meet that as the place reaches
// the start. Widening nu (not fading the share) keeps the share's value on
// the rim, where the verdict flips.
constexpr double kLead = 1.0;

// Below this sine of the angle between two of a plate's edges they run
// parallel.
constexpr double kParallelSides = 1e-6;

// nu = w sqrt(2 (s1 + s2) / (s1 s2)) for the section passing w from the
// rim, s1 from the path's start and s2 before the section's end, divided by
// the lead fade for lead, the distance of the passing place from the nearer
// end of the section; kRimZone or more (the plain test) where the fade is 0.
double FresnelParameter(double w, double s1, double s2, double lead) {
    const double fade = CubicStep(lead / kLead);
    const double nu = w * std::sqrt(2.0 * (s1 + s2) / (s1 * s2));
    if (!(std::fabs(nu) < kRimZone * fade)) return nu < 0.0 ? -kRimZone : kRimZone;
    return nu / fade;
}

// How far along the section from start (unit direction, length long) it
// passes nearest the edge's line, kept within the section. A section that
// crosses the plate's plane is never parallel to an edge in that plane.
double PassingPlace(const Edge& edge, const Vector3& start, const Vector3& direction,
                    double length) {
    const Vector3& along = edge.Direction();
    const double cosine = direction.Dot(along);
    const Vector3 w0 = start - edge.Start();
    const double t = (cosine * w0.Dot(along) - w0.Dot(direction)) / (1.0 - cosine * cosine);
    return std::min(std::max(t, 0.0), length);
}

// The middle of the plate's corners: inside a convex polygon.
Vector3 CornerMean(const Plate& plate) {
    Vector3 sum;
    for (int e = 1; e <= plate.EdgeCount(); ++e) sum = sum + plate.GetSide(e)->Start();
    return sum / static_cast<double>(plate.EdgeCount());
}

// The edge after e (1-based) that runs parallel to it, across the plate
// from it; 0 when none does.
int OppositeEdge(const Plate& plate, int e) {
    const Vector3& along = plate.GetSide(e)->Direction();
    for (int f = e + 1; f <= plate.EdgeCount(); ++f) {
        if (along.Cross(plate.GetSide(f)->Direction()).Length() < kParallelSides) return f;
    }
    return 0;
}

// True when an edge before e (1-based) runs parallel to it: e bounds that
// edge's strip.
bool PairedBefore(const Plate& plate, int e) {
    for (int f = 1; f < e; ++f) {
        if (OppositeEdge(plate, f) == e) return true;
    }
    return false;
}

// How a section passes a plate's plane: where it crosses it, and the
// lengths the knife edges' Fresnel zones take.
struct PlaneCrossing {
    Vector3 start, direction, crossing, middle;
    double length, acrossPlane, crossingLead, travelled, remaining;
};

// The share of the section that edge e's half plane blocks, alone: K(-nu),
// 1/2 on its edge, or the plain test's 0 or 1 beyond the knife edge's
// zone; near is set when the edge lies within it.
Complex HalfPlaneBlock(const Plate& plate, int e, const PlaneCrossing& c, bool& near) {
    const Edge& edge = *plate.GetSide(e);
    Vector3 inward = plate.Normal().Cross(edge.Direction());
    if (inward.Dot(c.middle - edge.Start()) < 0.0) inward = inward * -1.0;
    // Positive within the edge's half plane, which blocks.
    const double depth = (c.crossing - edge.Start()).Dot(inward);
    const double w = -depth * c.acrossPlane / c.direction.Cross(edge.Direction()).Length();
    const double s1 = PassingPlace(edge, c.start, c.direction, c.length);
    const double s2 = c.length - s1;
    const double nu =
        FresnelParameter(w, c.travelled + s1, s2 + c.remaining, std::min({s1, s2, c.crossingLead}));
    if (!(std::fabs(nu) < kRimZone)) return Complex(depth > 0.0 ? 1.0 : 0.0, 0.0);
    near = true;
    return RimZoneShare(-nu, std::fabs(nu) / kRimZone);
}

}  // namespace

bool PlateRimShare(const Plate& plate, const Vector3& start, const Vector3& end, double travelled,
                   double remaining, Complex& share) {
    const Vector3 leg = end - start;
    Vector3 crossing;
    if (!CrossesPlane(plate, start, leg, crossing)) return false;
    const double length = leg.Length();
    const Vector3 direction = leg / length;
    // The section's distance from an edge's line is the crossing's distance
    // d from it in the plane times |u . n| / |u x e| (u the section's
    // direction, e the edge's, n the plate's normal). The Fresnel zone is
    // that of the place where the section passes the edge's line: for a
    // section running nearly in the plate's plane, the crossing lies far
    // beyond an edge it passes close by. A section that crosses the plane
    // within the lead of an end meets the plate there (that end on the
    // plate, a corner shared with it, to within rounding): the rims it
    // passes beyond the crossing do not carry it round, and it takes the
    // plain test's verdict as near the section's ends.
    const double acrossPlane = std::fabs(direction.Dot(plate.Normal()));
    const double crossingLead = std::min(crossing.Distance(start), crossing.Distance(end));
    const PlaneCrossing c{start,       direction,    crossing,  CornerMean(plate), length,
                          acrossPlane, crossingLead, travelled, remaining};
    // Two parallel edges bound a strip, which blocks the Fresnel integral
    // across its width, K(-nu1) + K(-nu2) - 1: 1 where both block whole,
    // the one's share where the other does, and 0 as the strip narrows to
    // a line (a plate seen edge-on). The strips and the edges without a
    // parallel partner multiply (Kirchhoff's integral over a rectangle
    // separates into its two strips).
    Complex blocked(1.0, 0.0);
    bool near = false;
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        if (PairedBefore(plate, e)) continue;
        const Complex own = HalfPlaneBlock(plate, e, c, near);
        const int f = OppositeEdge(plate, e);
        blocked =
            blocked * (f == 0 ? own : own + HalfPlaneBlock(plate, f, c, near) - Complex(1.0, 0.0));
    }
    if (!near) return false;
    share = Complex(1.0, 0.0) - blocked;
    return true;
}

bool CylinderOutlineShare(const Cylinder& cylinder, const Vector3& start, const Vector3& end,
                          double travelled, double remaining, Complex& share) {
    const double length = (end - start).Length();
    if (!(length > 0.0)) return false;
    const Vector3 s = cylinder.ToLocal(start, 1);
    const Vector3 d = cylinder.ToLocal((end - start) / length, 0);
    const double planar2 = d.x * d.x + d.y * d.y;
    if (!(planar2 > 1e-12)) return false;
    // The nearest approach to the axis across it: s + t d.
    const double t = -(s.x * d.x + s.y * d.y) / planar2;
    if (!(t > 0.0 && t < length)) return false;
    const Vector3 nearest = s + d * t;
    if (cylinder.IsBetweenCaps(nearest) == 0) return false;
    // The section's distance from the axis across it, less the
    // cross-section's reach along that line (its support function): the
    // distance from the tangent line on the surface parallel to the axis.
    const double rho = std::sqrt(nearest.x * nearest.x + nearest.y * nearest.y);
    const double a = cylinder.RadiusX();
    const double b = cylinder.RadiusY();
    const double reach =
        rho > 0.0 ? std::sqrt(a * a * nearest.x * nearest.x + b * b * nearest.y * nearest.y) / rho
                  : std::fmax(a, b);
    const double nu =
        FresnelParameter(rho - reach, travelled + t, length - t + remaining, std::min(t, length - t));
    if (!(std::fabs(nu) < kRimZone)) return false;
    share = RimZoneShare(nu, std::fabs(nu) / kRimZone);
    return true;
}

}  // namespace orvo
