#pragma once
// A point of a plane by its coordinates along two orthogonal unit vectors u
// and v of the plane, and the two-dimensional geometry of a plate's corners
// taken in its own plane.

#include "Vector3.h"

namespace orvo {

struct PlanePoint {
    double u;
    double v;
};

// The coordinates of point along u and v, from origin.
inline PlanePoint InPlane(const Vector3& point, const Vector3& origin, const Vector3& u,
                          const Vector3& v) {
    const Vector3 d = point - origin;
    return PlanePoint{d.Dot(u), d.Dot(v)};
}

// Twice the signed area of the triangle a, b, c: positive when c lies to the
// left of the line from a to b.
inline double Turn(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

}  // namespace orvo
