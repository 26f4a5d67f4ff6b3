#pragma once
// A point of a plane by its coordinates along two orthogonal unit vectors u
// and v of the plane, and the two-dimensional geometry of a plate's corners
// taken in its own plane: the engine's checks of a plate's shape and the
// model editor's share it.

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

// Turn(a, b, c), or 0 when c lies within tolerance of the line through a
// and b.
double Orientation(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, double tolerance);

// True when the segments p1 p2 and q1 q2 cross or come within tolerance of
// each other.
bool SegmentsMeet(const PlanePoint& p1, const PlanePoint& p2, const PlanePoint& q1,
                  const PlanePoint& q2, double tolerance);

}  // namespace orvo
