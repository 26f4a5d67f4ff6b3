#include "FaceExtent.h"

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

// Sides and rays closer to parallel than this (sine of their angle) do not
// cross; crossings nearer than this (relative to the side) to the ray's
// start or a side's ends are the start itself or a corner.
constexpr double kParallel = 1e-12;
constexpr double kNear = 1e-9;
// The ray is followed this far (wavelengths) past a side to find the
// polygon it enters, and across at most this many polygons.
constexpr double kBeyond = 1e-7;
constexpr int kMostCrossings = 64;

}  // namespace

FaceExtent::FaceExtent(const std::vector<Polygon>& polygons, const Vector3& normal,
                       const Vector3& start, const Vector3& along, double length,
                       const Vector3& ray)
    : polygons_(polygons), normal_(normal), start_(start), along_(along), ray_(ray) {
    breaks_.push_back(0.0);
    const double det = along.Cross(ray).Dot(normal);
    if (std::fabs(det) > kParallel) {
        // corner = start + l along + t ray, solved for l and t.
        for (const Polygon& polygon : polygons) {
            for (const Vector3& corner : polygon) {
                const Vector3 w = corner - start;
                const double l = w.Cross(ray).Dot(normal) / det;
                const double t = along.Cross(w).Dot(normal) / det;
                if (t > 0.0 && l > kNear * length && l < (1.0 - kNear) * length) {
                    breaks_.push_back(l);
                }
            }
        }
    }
    breaks_.push_back(length);
    std::sort(breaks_.begin(), breaks_.end());
}

double FaceExtent::Distance(double l) const {
    Vector3 point = start_ + along_ * l;
    std::size_t current = 0;
    double total = 0.0;
    for (int crossing = 0; crossing < kMostCrossings; ++crossing) {
        const double exit = ExitDistance(polygons_[current], point);
        if (exit == 0.0) break;
        total += exit;
        point = point + ray_ * exit;
        const Vector3 beyond = point + ray_ * kBeyond;
        std::size_t next = current;
        for (std::size_t i = 0; i < polygons_.size() && next == current; ++i) {
            if (i != current && Inside(polygons_[i], beyond)) next = i;
        }
        if (next == current) break;
        current = next;
    }
    return total;
}

double FaceExtent::ExitDistance(const Polygon& polygon, const Vector3& point) const {
    double nearest = 0.0;
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& a = polygon[i];
        const Vector3 side = polygon[(i + 1) % count] - a;
        const double det = ray_.Cross(side).Dot(normal_);
        if (std::fabs(det) <= kParallel * side.Length()) continue;
        // point + t ray = a + u side.
        const Vector3 w = a - point;
        const double t = w.Cross(side).Dot(normal_) / det;
        const double u = w.Cross(ray_).Dot(normal_) / det;
        if (t <= kNear * side.Length() || u < -kNear || u > 1.0 + kNear) continue;
        if (nearest == 0.0 || t < nearest) nearest = t;
    }
    return nearest;
}

bool FaceExtent::Inside(const Polygon& polygon, const Vector3& point) const {
    // Crossing number of the ray from point along along_ in the plane.
    const Vector3 across = normal_.Cross(along_);
    const double y = across.Dot(point);
    bool inside = false;
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& a = polygon[i];
        const Vector3& b = polygon[(i + 1) % count];
        const double ya = across.Dot(a);
        const double yb = across.Dot(b);
        if ((ya > y) == (yb > y)) continue;
        const double xa = along_.Dot(a);
        const double xb = along_.Dot(b);
        const double x = xa + (y - ya) / (yb - ya) * (xb - xa);
        if (x > along_.Dot(point)) inside = !inside;
    }
    return inside;
}

}  // namespace orvo
