#include "ReflectionBeam.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "Constants.h"
#include "Edge.h"
#include "PlanePoint.h"
#include "Plate.h"

namespace orvo {

namespace {

// The widening of the beam, relative to the distance from the apex, as a
// multiple of the plates' image-corner tolerance (Plate::
// ImageCornerTolerance): far above the rounding of the image construction
// (about 1e-15 of it per mirroring), and above the distance within which
// the ray counts a pass near the fold of a corner of pi/m (RPMultiRayNF: up
// to 1.5 times 2 pi times the tolerance of the nearer end's distance from
// the fold, in a corner that far from pi/m); far below any beam that holds
// a path.
constexpr double kSlackPerTolerance = 4.0 * PI;
// Lengths below this share of the window's size give no direction: the apex
// in the window's plane, an edge of the window too short, a window too thin
// to tell its sides.
constexpr double kFlat = 1e-9;

double SquaredDistance(const PlanePoint& a, const PlanePoint& b) {
    return (b.u - a.u) * (b.u - a.u) + (b.v - a.v) * (b.v - a.v);
}

}  // namespace

// The gift wrap: from the corner lowest in u, each step takes the corner
// that leaves no corner to its right (the farthest of several in line).
void ReflectionBeam::ConvexHull(const Plate& plate, std::vector<Vector3>& hull) {
    hull.clear();
    const int count = plate.EdgeCount();
    if (count < 1) return;
    const Vector3 origin = plate.GetSide(1)->Start();
    const Vector3 u = plate.GetSide(1)->Direction();
    const Vector3 v = plate.Normal().Cross(u);
    const auto corner = [&plate](int i) { return plate.GetSide(i)->Start(); };
    const auto at = [&](int i) { return InPlane(corner(i), origin, u, v); };
    int first = 1;
    for (int i = 2; i <= count; ++i) {
        const PlanePoint p = at(i);
        const PlanePoint lowest = at(first);
        if (p.u < lowest.u || (p.u == lowest.u && p.v < lowest.v)) first = i;
    }
    int current = first;
    // A hull has at most every corner; the bound also ends a wrap that
    // rounding would keep going round.
    for (int step = 0; step < count; ++step) {
        hull.push_back(corner(current));
        int next = current == 1 ? 2 : 1;
        for (int j = 1; j <= count; ++j) {
            if (j == current) continue;
            const double turn = Turn(at(current), at(next), at(j));
            if (turn < 0.0 || (turn == 0.0 && SquaredDistance(at(current), at(j)) >
                                                  SquaredDistance(at(current), at(next)))) {
                next = j;
            }
        }
        current = next;
        if (current == first) break;
    }
}

void ReflectionBeam::Start(const Vector3& point, const Plate& plate,
                           const std::vector<Vector3>& hull) {
    window_ = hull;
    slack_ = kSlackPerTolerance * plate.ImageCornerTolerance();
    Settle(plate.MirrorPoint(point), plate);
}

bool ReflectionBeam::Continue(const ReflectionBeam& beam, const Plate& plate,
                              const std::vector<Vector3>& hull) {
    window_ = hull;
    if (beam.bounded_) {
        double size = 0.0;
        for (const Vector3& corner : hull) size = std::max(size, corner.Distance(beam.apex_));
        for (const Bound& bound : beam.bounds_) {
            Clip(bound, beam.slack_ * size);
            if (window_.empty()) return false;
        }
    }
    slack_ = std::max(beam.slack_, kSlackPerTolerance * plate.ImageCornerTolerance());
    Settle(plate.MirrorPoint(beam.apex_), plate);
    return true;
}

bool ReflectionBeam::Reaches(const Vector3& point) const {
    if (!bounded_) return true;
    const double slack = slack_ * point.Distance(apex_);
    for (const Bound& bound : bounds_) {
        if (bound.normal.Dot(point - bound.onPlane) < -slack) return false;
    }
    return true;
}

void ReflectionBeam::Settle(const Vector3& apex, const Plate& plate) {
    apex_ = apex;
    bounds_.clear();
    bounded_ = false;
    if (window_.empty()) return;
    double size = 0.0;
    Vector3 centre;
    for (const Vector3& corner : window_) {
        size = std::max(size, corner.Distance(apex_));
        centre += corner;
    }
    centre = centre * (1.0 / static_cast<double>(window_.size()));
    // The rays leave the window on the side away from the apex.
    const Vector3 onPlane = plate.GetSide(1)->Start();
    const double height = plate.Normal().Dot(apex_ - onPlane);
    bounded_ = std::fabs(height) > kFlat * size;
    if (!bounded_) return;
    bounds_.push_back(Bound{plate.Normal() * (height > 0.0 ? -1.0 : 1.0), onPlane});
    const std::size_t count = window_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& a = window_[i];
        const Vector3& b = window_[(i + 1) % count];
        if (a.Distance(b) <= kFlat * size) continue;
        Vector3 normal = (a - apex_).Cross(b - apex_).Normalized();
        const double side = normal.Dot(centre - apex_);
        if (std::fabs(side) <= kFlat * size) continue;
        if (side < 0.0) normal = normal * -1.0;
        bounds_.push_back(Bound{normal, apex_});
    }
}

void ReflectionBeam::Clip(const Bound& bound, double slack) {
    clipped_.clear();
    const std::size_t count = window_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& a = window_[i];
        const Vector3& b = window_[(i + 1) % count];
        const double ha = bound.normal.Dot(a - bound.onPlane) + slack;
        const double hb = bound.normal.Dot(b - bound.onPlane) + slack;
        if (ha >= 0.0) clipped_.push_back(a);
        if ((ha >= 0.0) != (hb >= 0.0)) clipped_.push_back(a + (b - a) * (ha / (ha - hb)));
    }
    std::swap(window_, clipped_);
}

}  // namespace orvo
