/*
 * Measures, compares, orders and interpolates points, and matches junction records whichever way
 * round their two curves are stored. Equals and LessThan read the tolerance from the shared
 * settings at each call, so their answers change when it does.
 */
#include "Point.h"

#include <cmath>

#include "ReportError.h"
#include "Settings.h"

namespace orvsig {

double Point::Distance(const Point& other) const {
    const double dx = double(x) - other.x, dy = double(y) - other.y, dz = double(z) - other.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int Point::Equals(const Point& other) const {
    const float tolerance = GridSettings().distanceTolerance;
    return std::fabs(x - other.x) < tolerance && std::fabs(y - other.y) < tolerance &&
           std::fabs(z - other.z) < tolerance;
}

// Differences within the tolerance pass the decision to the next axis, so ties do not chain: with
// tolerance 1, z values 0 and 0.8 tie, 0.8 and 1.6 tie, yet 0 is below 1.6.
int Point::LessThan(const Point& other) const {
    const float tolerance = GridSettings().distanceTolerance;
    if (std::fabs(z - other.z) > tolerance) return z < other.z;
    if (std::fabs(y - other.y) > tolerance) return y < other.y;
    if (std::fabs(x - other.x) > tolerance) return x < other.x;
    return 0;
}

void Point::SwapYZ() {
    const float swap = y;
    y = z;
    z = swap;
}

Point* Point::interpolate(const Point& other, double t) const {
    const double d = Distance(other);
    // The bounds leave slack for rounding: at d = 10, t passes up to about 10.01. The caller owns
    // the point returned on either path.
    if (0.999 * t > d || t < -0.001) {
        ReportError("Point", "method interpolate is extrapolating");
        return new Point(*this);
    }
    // A zero distance gives 0/0, as the ordering of zero-length segments
    // expects (they compare neither below nor above any other).
    const double f = t / d;
    return new Point(float(x + (double(other.x) - x) * f), float(y + (double(other.y) - y) * f),
                     float(z + (double(other.z) - z) * f), 0);
}

int JunctionPoint::SamePair(const JunctionPoint& other) const {
    return (curveA == other.curveA && curveB == other.curveB) ||
           (curveA == other.curveB && curveB == other.curveA);
}

int JunctionPoint::SameDetails(const JunctionPoint& other) const {
    return (endA == other.endA && endB == other.endB) || (endA == other.endB && endB == other.endA);
}

}  // namespace orvsig
