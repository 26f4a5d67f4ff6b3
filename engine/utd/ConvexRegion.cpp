#include "ConvexRegion.h"

#include <cmath>

namespace orvo {

namespace {

// A direction whose sine with a polygon's plane is below this grazes it and
// makes no beam.
constexpr double kGrazing = 1e-9;

// A piece cut off with less than this part of the polygon's area is a sliver
// of rounding (a corner that lies on a cutting plane), and is dropped.
constexpr double kSliver = 1e-12;

// The unit normal of a polygon's plane; zero for a degenerate polygon.
Vector3 PlaneNormal(const ConvexRegion::Polygon& polygon) {
    const Vector3 area = ConvexRegion::TwiceAreaVector(polygon);
    const double length = area.Length();
    return length > 0.0 ? area / length : Vector3();
}

// piece, or nothing when it is only a sliver of whole.
ConvexRegion::Polygon WithoutSliver(ConvexRegion::Polygon piece,
                                    const ConvexRegion::Polygon& whole) {
    if (piece.empty()) return piece;
    if (ConvexRegion::TwiceAreaVector(piece).Length() <=
        kSliver * ConvexRegion::TwiceAreaVector(whole).Length()) {
        return {};
    }
    return piece;
}

}  // namespace

Vector3 ConvexRegion::TwiceAreaVector(const Polygon& polygon) {
    Vector3 area;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        area += (polygon[i] - polygon[0]).Cross(polygon[i + 1] - polygon[0]);
    }
    return area;
}

ConvexRegion ConvexRegion::Beam(const Polygon& convex, const Vector3& direction,
                                const std::vector<bool>& open) {
    ConvexRegion beam;
    const Vector3 normal = PlaneNormal(convex);
    const double cosine = normal.Dot(direction);
    if (std::fabs(cosine) < kGrazing) {
        beam.empty_ = true;
        return beam;
    }
    beam.AddHalfSpace(convex[0], cosine > 0.0 ? normal : -normal);
    // Each side and the direction span a face of the prism, whose inward
    // normal is direction x side or its opposite, towards the corners' mean
    // (inside a convex polygon).
    Vector3 middle;
    for (const Vector3& corner : convex) middle += corner;
    middle /= static_cast<double>(convex.size());
    for (std::size_t m = 0; m < convex.size(); ++m) {
        if (!open.empty() && open[m]) continue;
        const Vector3& a = convex[m];
        const Vector3 inward = direction.Cross(convex[(m + 1) % convex.size()] - a);
        beam.AddHalfSpace(a, inward.Dot(middle - a) < 0.0 ? -inward : inward);
    }
    return beam;
}

void ConvexRegion::AddHalfSpace(const Vector3& point, const Vector3& normal) {
    halfSpaces_.push_back({point, normal});
}

ConvexRegion::Polygon ConvexRegion::ClipToHalfSpace(const Polygon& polygon, const HalfSpace& half,
                                                    bool open) {
    Polygon clipped;
    const std::size_t count = polygon.size();
    const auto inside = [open](double distance) { return open ? distance > 0.0 : distance >= 0.0; };
    for (std::size_t m = 0; m < count; ++m) {
        const Vector3& a = polygon[m];
        const Vector3& b = polygon[(m + 1) % count];
        const double da = (a - half.point).Dot(half.normal);
        const double db = (b - half.point).Dot(half.normal);
        if (inside(da)) clipped.push_back(a);
        if (inside(da) != inside(db)) clipped.push_back(a + (b - a) * (da / (da - db)));
    }
    if (clipped.size() < 3) clipped.clear();
    return clipped;
}

ConvexRegion::Polygon ConvexRegion::Clip(const Polygon& polygon) const {
    if (empty_) return {};
    Polygon clipped = polygon;
    for (const HalfSpace& half : halfSpaces_) {
        if (clipped.empty()) break;
        clipped = ClipToHalfSpace(clipped, half);
    }
    return WithoutSliver(std::move(clipped), polygon);
}

std::vector<ConvexRegion::Polygon> ConvexRegion::Subtract(const Polygon& polygon) const {
    if (empty_) return {polygon};
    std::vector<Polygon> pieces;
    Polygon inside = polygon;
    for (const HalfSpace& half : halfSpaces_) {
        Polygon outside =
            WithoutSliver(ClipToHalfSpace(inside, {half.point, -half.normal}, true), polygon);
        if (!outside.empty()) pieces.push_back(std::move(outside));
        inside = WithoutSliver(ClipToHalfSpace(inside, half), polygon);
        if (inside.empty()) break;
    }
    return pieces;
}

}  // namespace orvo
