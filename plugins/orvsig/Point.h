#pragma once
// A point of the gridding (metres) and the junction record of two curves.

namespace orvsig {

class Point {
public:
    Point(float x, float y, float z, int fixed = 0) : x(x), y(y), z(z), fixed(fixed) {}
    virtual ~Point() = default;
    Point(const Point&) = default;
    Point& operator=(const Point&) = default;

    // Euclidean distance, computed in double.
    double Distance(const Point& other) const;
    // 1 when every coordinate differs by less than the distance tolerance.
    int Equals(const Point& other) const;
    // Order by z, then y, then x, each beyond the distance tolerance.
    int LessThan(const Point& other) const;
    void SwapYZ();
    // A new point at distance t from this one toward other (not fixed);
    // t beyond the distance is an error.
    Point* interpolate(const Point& other, double t) const;
    // The coordinates and the fixed flag of other.
    void CopyValues(const Point& other) { *this = other; }

    float x, y, z;
    // 1 for a point that re-division keeps (curve ends, junctions).
    int fixed;
};

// Where two curves of one cross-section meet, or a free curve end (curveB 0,
// endB 99). End codes: -1 first point, 1 last point, 0 inner point.
class JunctionPoint : public Point {
public:
    JunctionPoint(const Point& position, int curveA, int endA, int curveB, int endB)
        : Point(position), curveA(curveA), endA(endA), curveB(curveB), endB(endB) {}
    // 1 when both join the same two curves, in either order.
    int SamePair(const JunctionPoint& other) const;
    // 1 when the unordered end details are the same.
    int SameDetails(const JunctionPoint& other) const;

    int curveA, endA, curveB, endB;
};

}  // namespace orvsig
