/*
 * Finds the shortest join between two straight segments and tests points against a segment. The
 * constructors, Transform and Reflect finish with UpdateDirection, so the projections below can
 * treat direction_ as a unit vector and read parameters along it as lengths. ShortestLine first
 * separates parallel directions from the rest. Other pairs are solved as infinite lines by
 * ClosestParameters, and the end-point search takes over when those closest points leave the
 * segments.
 */
#include "Line.h"

#include <cmath>
#include <initializer_list>

#include "ReportError.h"
#include "RotationMatrix.h"

namespace {

// Closer end points and coordinates than this count as the same.
constexpr double kPointTolerance = 1e-6;
// Directions whose |dot product| reaches this are parallel.
constexpr double kParallelLimit = 0.999999;
// Infinite lines closer than this intersect.
constexpr double kIntersectTolerance = 1e-4;

// Accepts a and b in either order. The margin gives a flat range some width: with a = b = 2,
// values from 1.999999 to 2.000001 pass.
bool Between(double value, double a, double b) {
    const double low = a < b ? a : b;
    const double high = a < b ? b : a;
    return value >= low - kPointTolerance && value <= high + kPointTolerance;
}

Vector3 PointAlong(const Vector3& origin, const Vector3& direction, double parameter) {
    return Vector3(origin.x + parameter * direction.x, origin.y + parameter * direction.y,
                   origin.z + parameter * direction.z);
}

double DotDouble(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Line::Line(double x1, double y1, double z1, double x2, double y2, double z2)
    : Line(Vector3(x1, y1, z1), Vector3(x2, y2, z2)) {}

Line::Line(const Vector3& start, const Vector3& end) : start_(start), end_(end) {
    UpdateDirection();
}

Vector3 Line::End() const { return end_; }

void Line::Transform(const RotationMatrix& r, const Vector3& t) {
    r.Transform(start_, t);
    r.Transform(end_, t);
    // The translation cancels in end_ - start_, so only the rotation affects the new direction.
    UpdateDirection();
}

void Line::UpdateDirection() { direction_ = (end_ - start_).Normalized(); }

double Line::Length() const { return start_.Distance(end_); }

// A positive factor moves both ends along their rays from the origin, so the unit direction still
// holds without UpdateDirection.
void Line::Scale(double factor) {
    start_ *= factor;
    end_ *= factor;
}

bool Line::IsSame(const Line& other) const {
    const Vector3 otherEnd = other.End();
    const bool sameOrder = start_.Distance(other.start_) <= kPointTolerance &&
                           end_.Distance(otherEnd) <= kPointTolerance;
    const bool reversed = start_.Distance(otherEnd) <= kPointTolerance &&
                          end_.Distance(other.start_) <= kPointTolerance;
    return sameOrder || reversed;
}

// This tests the box, not the line: for the segment (0,0,0) to (1,1,0) the point (1,0,0) passes.
// Callers need a point already known to be on or near the line.
bool Line::InBox(const Vector3& p) const {
    return Between(p.x, start_.x, end_.x) && Between(p.y, start_.y, end_.y) &&
           Between(p.z, start_.z, end_.z);
}

// For a zero-length line both the direction and Length() are zero, so the result is true whatever
// p is.
bool Line::SpansFoot(const Vector3& p) const {
    const double along = direction_.Dot(p - start_);
    return along >= 0.0 && along <= Length();
}

bool Line::Contains(const Vector3& p) const {
    if (!InBox(p)) return false;
    // On the segment from x = 0 to 10, p at 4 gives (-1,0,0) twice and a product of 1. Just past
    // an end, still within the box margin, the vectors oppose and give -1. At an end one
    // difference is zero, so the product is 0.
    const double alignment = (start_ - p).Normalized().Dot((p - end_).Normalized());
    return alignment > 0.99 && alignment <= 1.001;
}

double Line::Distance(const Vector3& p, Vector3& foot) const {
    const Vector3 perpendicularFoot = start_ + direction_ * direction_.Dot(p - start_);
    // For the segment (0,0,0) to (10,0,0), p = (4,3,0) has its foot at (4,0,0), distance 3. For p
    // = (13,4,0) the foot (13,0,0) is outside, so the end is taken, distance 5.
    if (Contains(perpendicularFoot)) {
        foot = perpendicularFoot;
    } else {
        foot = p.Distance(start_) < p.Distance(end_) ? start_ : end_;
    }
    return p.Distance(foot);
}

bool Line::ClosestParameters(const Line& other, double& t, double& s) const {
    // Normal equations of |start + t d1 - other.start - s d2| minimal, with
    // w = start - other.start and m = d1 . d2:
    //   t (d1 . d1) - s m = -(d1 . w),  t m - s (d2 . d2) = -(d2 . w).
    const Vector3& d1 = direction_;
    const Vector3& d2 = other.direction_;
    const Vector3 w = start_ - other.start_;
    const double a = DotDouble(d1, d1);
    const double m = DotDouble(d1, d2);
    const double c = DotDouble(d2, d2);
    const double d = DotDouble(d1, w);
    const double e = DotDouble(d2, w);
    // With unit directions this is 1 - m * m. Both callers turn away nearly parallel lines first,
    // which keeps it at about 2e-6 or more, so the exact zero test below is left with zero-length
    // lines.
    const double determinant = a * c - m * m;
    // Zero for a line of zero length: no unique closest point.
    if (determinant == 0.0) return false;
    // Example: start (0,0,0), d1 = (1,0,0), other.start (2,-3,1), d2 = (0,1,0) give m = 0, d = -2,
    // e = 3, hence t = 2 and s = 3.
    t = (m * e - c * d) / determinant;
    s = (a * e - m * d) / determinant;
    return true;
}

bool Line::Intersect(const Line& other, Vector3& point) const {
    if (std::fabs(DotDouble(direction_, other.direction_)) > kParallelLimit) return false;
    double t = 0.0;
    double s = 0.0;
    if (!ClosestParameters(other, t, s)) return false;
    const Vector3 onThis = PointAlong(start_, direction_, t);
    // point is overwritten here even if the tests below fail, so it has meaning only when the
    // result is true.
    point = PointAlong(other.start_, other.direction_, s);
    return onThis.Distance(point) < kIntersectTolerance && InBox(point) && other.InBox(point);
}

Line Line::FeetLine(const Line& other, const Vector3& point) const {
    Vector3 footHere;
    Vector3 footThere;
    Distance(point, footHere);
    other.Distance(point, footThere);
    return Line(footHere, footThere);
}

bool Line::ParallelShortestLine(const Line& other, Line& result) const {
    Vector3 crossing;
    // One pair of joining lines forms the diagonals between the segments; which pair depends on
    // whether the directions agree or oppose. For (0,0,0)-(4,0,0) and (0,2,0)-(4,2,0) the first
    // pair crosses at (2,1,0), and the feet (2,0,0) and (2,2,0) give length 2.
    if (Line(start_, other.end_).Intersect(Line(end_, other.start_), crossing) ||
        Line(end_, other.end_).Intersect(Line(start_, other.start_), crossing)) {
        result = FeetLine(other, crossing);
        return true;
    }
    // Collinear segments that overlap: an end point inside the other segment.
    const Vector3* candidates[4] = {&other.start_, &other.end_, &start_, &end_};
    const Line* hosts[4] = {this, this, &other, &other};
    for (int i = 0; i < 4; ++i) {
        if (hosts[i]->Contains(*candidates[i])) {
            result = Line(*candidates[i], *candidates[i]);
            return true;
        }
    }
    return false;
}

// Each end point is measured against the opposite segment, and a tie keeps the earlier candidate.
// The result runs from the winning end point to its foot, so it may start on either line.
Line Line::EndPointShortestLine(const Line& other) const {
    const Vector3* endPoints[4] = {&other.start_, &other.end_, &start_, &end_};
    const Line* hosts[4] = {this, this, &other, &other};
    int best = 0;
    Vector3 bestFoot;
    double bestDistance = hosts[0]->Distance(*endPoints[0], bestFoot);
    for (int i = 1; i < 4; ++i) {
        Vector3 foot;
        const double distance = hosts[i]->Distance(*endPoints[i], foot);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            bestFoot = foot;
        }
    }
    return Line(*endPoints[best], bestFoot);
}

Line Line::ShortestLine(const Line& other) const {
    if (std::fabs(DotDouble(direction_, other.direction_)) >= kParallelLimit) {
        Line result(start_, start_);
        if (ParallelShortestLine(other, result)) return result;
        return EndPointShortestLine(other);
    }
    double t = 0.0;
    double s = 0.0;
    if (ClosestParameters(other, t, s)) {
        const Vector3 onThis = PointAlong(start_, direction_, t);
        const Vector3 onOther = PointAlong(other.start_, other.direction_, s);
        if (InBox(onThis) && other.InBox(onOther)) return Line(onThis, onOther);
    }
    // If the closest points of the infinite lines are not both inside, the minimum involves an end
    // point of at least one segment.
    return EndPointShortestLine(other);
}

#ifdef CLASSLIB_GEOMOD
void Line::Reflect(const Vector3& axis) {
    Vector3 mirror(1.0, 1.0, 1.0);
    if (axis.x != 0.0) {
        mirror.x = -1.0;
    } else if (axis.y != 0.0) {
        mirror.y = -1.0;
    } else if (axis.z != 0.0) {
        mirror.z = -1.0;
    } else {
        ReportError("Line", "Invalid reflection vector");
        return;
    }
    // The list holds pointers, so the loop changes the members themselves and not copies.
    for (Vector3* point : {&start_, &end_}) {
        point->x *= mirror.x;
        point->y *= mirror.y;
        point->z *= mirror.z;
    }
    UpdateDirection();
}
#endif
