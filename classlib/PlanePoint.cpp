/*
 * Decides whether two plane segments cross or touch, from the side of each segment on which the
 * other's end points lie.
 */
#include "PlanePoint.h"

#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

// For c on the line of a and b: true when it lies within their box, widened
// by tolerance.
bool WithinBox(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, double tolerance) {
    return c.u >= std::min(a.u, b.u) - tolerance && c.u <= std::max(a.u, b.u) + tolerance &&
           c.v >= std::min(a.v, b.v) - tolerance && c.v <= std::max(a.v, b.v) + tolerance;
}

}  // namespace

double Orientation(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                   double tolerance) {
    const double area = Turn(a, b, c);
    // The limit grows with the length of a-b. If a and b coincide it is 0, and only an area of
    // exactly 0 counts as zero.
    return std::fabs(area) <= tolerance * std::hypot(b.u - a.u, b.v - a.v) ? 0.0 : area;
}

bool SegmentsMeet(const PlanePoint& p1, const PlanePoint& p2, const PlanePoint& q1,
                  const PlanePoint& q2, double tolerance) {
    const double o1 = Orientation(p1, p2, q1, tolerance);
    const double o2 = Orientation(p1, p2, q2, tolerance);
    const double o3 = Orientation(q1, q2, p1, tolerance);
    const double o4 = Orientation(q1, q2, p2, tolerance);
    if (o1 * o2 < 0.0 && o3 * o4 < 0.0) return true;
    // Orientation returns exactly 0.0 within tolerance, so these comparisons are reliable. For p
    // from (0,0) to (4,0), q1 = (2,0) touches, while q1 = (6,0) is in line but outside the box.
    return (o1 == 0.0 && WithinBox(p1, p2, q1, tolerance)) ||
           (o2 == 0.0 && WithinBox(p1, p2, q2, tolerance)) ||
           (o3 == 0.0 && WithinBox(q1, q2, p1, tolerance)) ||
           (o4 == 0.0 && WithinBox(q1, q2, p2, tolerance));
}

}  // namespace orvo
