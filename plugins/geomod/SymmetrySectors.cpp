/*
 * Sorts points and segments by azimuth and z into octants and quarter-planes, then tells whether
 * the marks lie in a coordinate plane or on both sides of it. AddPoint and AddLineSectors write
 * only the current marks; AddPoints and AddLine also merge them into the accumulated ones. Marks
 * are set to 1 and stay until cleared, so ClearCurrent has to come before each new element, or the
 * previous element's marks count for it too.
 */
#include "SymmetrySectors.h"

#include <cmath>

namespace geomod {

namespace {

constexpr double kPi = 3.14159265358979323846;
// How close (radians, about 0.01 degrees) an azimuth must be to a boundary
// of the vertical planes to lie on it.
constexpr float kAngleTolerance = 0.000175f;
constexpr int kNoBoundary = -1;

// The boundaries of the vertical planes, in the order they are tested:
// phi = 0, pi/2, +-pi, -pi/2.
int NearBoundary(double azimuth) {
    if (std::fabs(azimuth) <= kAngleTolerance) return 0;
    if (std::fabs(azimuth - kPi / 2.0) <= kAngleTolerance) return 1;
    // The azimuth jumps from pi to -pi here, so the absolute value catches both ends: -3.1415
    // differs from pi by about 0.00009 and gives 2, as 3.1415 does.
    if (std::fabs(std::fabs(azimuth) - kPi) <= kAngleTolerance) return 2;
    if (std::fabs(azimuth + kPi / 2.0) <= kAngleTolerance) return 3;
    return kNoBoundary;
}

// The two upper octants beside each boundary; the lower ones are 4 more.
constexpr int kBoundaryOctants[4][2] = {{1, 4}, {1, 2}, {2, 3}, {3, 4}};
// The upper quarter-plane on each boundary; the lower one is 4 more.
constexpr int kBoundaryQuarterPlane[4] = {4, 1, 2, 3};

// The upper octant of an azimuth away from the boundaries.
int UpperOctant(double azimuth) {
    if (azimuth >= 0.0) return azimuth < kPi / 2.0 ? 1 : 2;
    return azimuth < -kPi / 2.0 ? 3 : 4;
}

// The quadrant of the plane z = 0 that holds an azimuth.
int GroundQuadrant(double azimuth) {
    // Unlike NearBoundary these tests have no tolerance: 0 falls in quadrant 9, while -0.0001
    // falls in 12.
    if (azimuth >= 0.0 && azimuth < kPi / 2.0) return 9;
    if (azimuth >= kPi / 2.0) return 10;
    if (azimuth <= -kPi / 2.0) return 11;
    return 12;
}

// One coordinate plane: its quarter-planes and the octants on either side.
struct PlaneSides {
    int quarterPlanes[4];
    int oneSide[4];
    int otherSide[4];
};

// The rows must stay in x, y, z order, because CheckPlanes uses one index for both the row and the
// axis component.
constexpr PlaneSides kPlanes[3] = {
    {{1, 3, 5, 7}, {1, 4, 5, 8}, {2, 3, 6, 7}},     // x = 0
    {{2, 4, 6, 8}, {1, 2, 5, 6}, {3, 4, 7, 8}},     // y = 0
    {{9, 10, 11, 12}, {1, 2, 3, 4}, {5, 6, 7, 8}},  // z = 0
};

bool AnyMarked(const ArrayInt& marks, const int (&indices)[4]) {
    for (int index : indices) {
        if (marks[index] == 1) return true;
    }
    return false;
}

}  // namespace

double Azimuth(const Vector3& point) {
    // So close to the z axis the angle would be rounding noise; 0 puts the point on boundary 0.
    if (std::fabs(point.x) < 1e-10 && std::fabs(point.y) < 1e-10) return 0.0;
    return std::atan2(point.y, point.x);
}

SymmetrySectors::SymmetrySectors()
    : currentOctants_(8), currentQuarterPlanes_(12), allOctants_(8), allQuarterPlanes_(12) {}

void SymmetrySectors::Clear() {
    ClearCurrent();
    allOctants_.Zero();
    allQuarterPlanes_.Zero();
}

void SymmetrySectors::ClearCurrent() {
    currentOctants_.Zero();
    currentQuarterPlanes_.Zero();
}

// Marks are merged, not counted, so calling this twice for one element changes nothing, and the
// current marks remain readable.
void SymmetrySectors::Accumulate() {
    for (std::size_t i = 1; i <= 8; ++i) {
        if (currentOctants_[i] == 1) allOctants_[i] = 1;
    }
    for (std::size_t i = 1; i <= 12; ++i) {
        if (currentQuarterPlanes_[i] == 1) allQuarterPlanes_[i] = 1;
    }
}

void SymmetrySectors::AddPoint(double azimuth, double z) {
    const int boundary = NearBoundary(azimuth);
    if (boundary == kNoBoundary) {
        // Away from the boundaries, z = 0 counts as above.
        currentOctants_[UpperOctant(azimuth) + (z < 0.0 ? 4 : 0)] = 1;
        return;
    }
    // Both tests hold at z = 0, so a point at azimuth pi/2 and z = 0 marks octants 1, 5, 2 and 6.
    for (int octant : kBoundaryOctants[boundary]) {
        if (z >= 0.0) currentOctants_[octant] = 1;
        if (z <= 0.0) currentOctants_[octant + 4] = 1;
    }
}

int SymmetrySectors::AddLineSectors(double azimuth1, double azimuth2, double z1, double z2,
                                    double tolerance) {
    const int boundary = NearBoundary(azimuth1);
    const bool onBoundaryLine = boundary != kNoBoundary && NearBoundary(azimuth2) == boundary;
    if (std::fabs(z1) <= tolerance && std::fabs(z2) <= tolerance) {
        currentQuarterPlanes_[GroundQuadrant(azimuth1)] = 1;
        currentQuarterPlanes_[GroundQuadrant(azimuth2)] = 1;
        // A segment along an axis lies in a vertical plane as well. With both azimuths 0 and both
        // z 0 it marks quadrant 9 and quarter-planes 4 and 8.
        if (onBoundaryLine) {
            currentQuarterPlanes_[kBoundaryQuarterPlane[boundary]] = 1;
            currentQuarterPlanes_[kBoundaryQuarterPlane[boundary] + 4] = 1;
        }
        return 1;
    }
    if (!onBoundaryLine) return 0;
    // Each end marks its own half: at azimuth pi/2, z of 1 and -1 mark quarter-planes 1 and 5.
    for (double z : {z1, z2})
        currentQuarterPlanes_[kBoundaryQuarterPlane[boundary] + (z < 0.0 ? 4 : 0)] = 1;
    return 1;
}

void SymmetrySectors::AddPoints(const Vector3& p1, const Vector3& p2,
                                [[maybe_unused]] double tolerance) {
    AddPoint(Azimuth(p1), p1.z);
    AddPoint(Azimuth(p2), p2.z);
    Accumulate();
}

void SymmetrySectors::AddLine(const Vector3& p1, const Vector3& p2, double tolerance) {
    AddLineSectors(Azimuth(p1), Azimuth(p2), p1.z, p2.z, tolerance);
    AddPoint(Azimuth(p1), p1.z);
    AddPoint(Azimuth(p2), p2.z);
    Accumulate();
}

int SymmetrySectors::CheckCurrent(const Vector3& axis) const {
    return CheckPlanes(currentOctants_, currentQuarterPlanes_, axis);
}

int SymmetrySectors::CheckAll(const Vector3& axis) const {
    return CheckPlanes(allOctants_, allQuarterPlanes_, axis);
}

int SymmetrySectors::CheckPlanes(const ArrayInt& octants, const ArrayInt& quarterPlanes,
                                 const Vector3& axis) {
    const double components[3] = {axis.x, axis.y, axis.z};
    int result = kClear;
    for (int plane = 0; plane < 3; ++plane) {
        // The comparison is exact, so a component of -1 or 0.999 selects no plane.
        if (components[plane] != 1.0) continue;
        const PlaneSides& sides = kPlanes[plane];
        // The quarter-planes go first because the ends of a segment in a vertical plane also mark
        // octants on both sides of it, which would otherwise read as kBothSides.
        if (AnyMarked(quarterPlanes, sides.quarterPlanes)) {
            result = kInPlane;
        } else if (AnyMarked(octants, sides.oneSide) && AnyMarked(octants, sides.otherSide)) {
            result = kBothSides;
        }
    }
    return result;
}

}  // namespace geomod
