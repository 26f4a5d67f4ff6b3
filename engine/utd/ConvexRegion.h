#pragma once
// A convex region of space, the intersection of closed half spaces, that cuts
// flat polygons: the beam of a plane wave that a convex piece of a plate
// reflects, and the shadow that such a piece casts, both prisms along the
// wave's direction. Lengths in wavelengths or any unit; polygons are their
// corners in order (either sense of turn), flat, not self-crossing.

#include <vector>

#include "Vector3.h"

namespace orvo {

class ConvexRegion {
public:
    using Polygon = std::vector<Vector3>;

    // All of space.
    ConvexRegion() = default;

    // Twice the area vector of a flat polygon (from the fan of triangles
    // about its first corner): twice the area long, along the normal about
    // which the corners turn counter-clockwise.
    static Vector3 TwiceAreaVector(const Polygon& polygon);

    // The points that a wave travelling along the unit vector direction
    // reaches after crossing the convex polygon: y + t direction for y on
    // the polygon and t > 0. Empty when the direction lies in the polygon's
    // plane. Side m (from corner m to the next) bounds the beam unless
    // open[m] (when open is not empty): the beam spreads past an open side
    // without bound.
    static ConvexRegion Beam(const Polygon& convex, const Vector3& direction,
                             const std::vector<bool>& open = {});

    // Narrows the region to the points x with (x - point) . normal >= 0.
    void AddHalfSpace(const Vector3& point, const Vector3& normal);

    // The part of polygon inside the region; empty when none is, or only a
    // sliver of rounding (a millionth of a millionth of its area, cut off
    // by a plane through its side). Cut corners may repeat, which adds
    // nothing to an integral over the polygon.
    Polygon Clip(const Polygon& polygon) const;

    // The part of polygon outside the region, as pieces that do not overlap:
    // the part outside the first half space, the part inside it and outside
    // the second, and so on, slivers dropped. A polygon on the plane of a
    // half space counts as inside it. Convex pieces of a convex
    // polygon.
    std::vector<Polygon> Subtract(const Polygon& polygon) const;

private:
    struct HalfSpace {
        Vector3 point;
        Vector3 normal;
    };

    // The part of polygon in the half space (Sutherland-Hodgman), closed or
    // open: a polygon on its plane lies in the closed half space of either
    // side, in neither open one.
    static Polygon ClipToHalfSpace(const Polygon& polygon, const HalfSpace& half,
                                   bool open = false);

    std::vector<HalfSpace> halfSpaces_;
    // True once a half space excludes everything.
    bool empty_ = false;
};

}  // namespace orvo
