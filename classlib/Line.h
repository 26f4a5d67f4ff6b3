#pragma once
// A straight 3-D segment with its unit direction and the closest-approach
// computations of the segment checkers and the plate edges (which derive from
// it). Coordinates in metres or wavelengths, as the owner's context says.

#include "Vector3.h"

class RotationMatrix;

class Line {
public:
    Line(double x1, double y1, double z1, double x2, double y2, double z2);
    Line(const Vector3& start, const Vector3& end);
    Line(const Line&) = default;
    Line& operator=(const Line&) = default;
    virtual ~Line() = default;

    // The end point; derived classes may override it, so callers that may
    // hold a derived line read the end through it.
    virtual Vector3 End() const;
    // start = r start + t, end = r end + t; the direction is recomputed.
    virtual void Transform(const RotationMatrix& r, const Vector3& t);

    const Vector3& Start() const { return start_; }
    // The unit vector from start to end; zero for a line of zero length.
    const Vector3& Direction() const { return direction_; }

    double Length() const;
    // Multiplies the coordinates of both end points by factor; the direction
    // is kept.
    void Scale(double factor);

    // True when both lines have the same end points, in either order, each pair
    // within 1e-6.
    bool IsSame(const Line& other) const;
    // True when each coordinate of p lies between those of the end points,
    // widened by 1e-6 on both sides.
    bool InBox(const Vector3& p) const;
    // True when the foot of p on the infinite line lies between the end
    // points, either included, by the exact parameter along the line (no
    // widening).
    bool SpansFoot(const Vector3& p) const;
    // True when p lies strictly inside the segment: InBox holds and the unit
    // vectors p -> start and end -> p agree (dot product in (0.99, 1.001]). An
    // end point itself is not contained.
    bool Contains(const Vector3& p) const;
    // The distance from p to the segment; foot receives the nearest point of
    // the segment (the perpendicular foot when it lies inside, else the nearer
    // end point, the end on a tie).
    double Distance(const Vector3& p, Vector3& foot) const;
    // True when the two lines (not parallel) pass within 1e-4 of each other at
    // a point inside both boxes; point receives the closest point on other.
    bool Intersect(const Line& other, Vector3& point) const;
    // The shortest segment joining this segment and other; its length is the
    // spacing the segment checkers compare.
    Line ShortestLine(const Line& other) const;

#ifdef CLASSLIB_GEOMOD
    // Mirrors both end points in the coordinate plane normal to the first
    // non-zero component of axis (x, then y, then z) and recomputes the
    // direction; an axis of three zeros is an error and changes nothing.
    void Reflect(const Vector3& axis);
#endif

protected:
    // Recomputes the unit direction from the end points.
    void UpdateDirection();

    Vector3 start_;
    Vector3 end_;
    Vector3 direction_;

private:
    // Parameters t and s of the closest points start + t d1 and other.start +
    // s d2 of the two infinite lines; false when they are not unique.
    bool ClosestParameters(const Line& other, double& t, double& s) const;
    // The segment between the feet of point on this line and on other.
    Line FeetLine(const Line& other, const Vector3& point) const;
    // The parallel case of ShortestLine; false when it does not decide.
    bool ParallelShortestLine(const Line& other, Line& result) const;
    // The end-point case of ShortestLine.
    Line EndPointShortestLine(const Line& other) const;
};
