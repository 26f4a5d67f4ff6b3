#pragma once
// The record of a reflection check: which of the 8 octants and the 12
// quarter-planes (the halves of the planes x = 0 and y = 0 split at z = 0,
// and the quadrants of z = 0) an element reaches, and which any element of
// the check has reached so far. A point is placed by its azimuth (radians,
// from the +x axis) and its z (metres). Arrays are 1-based: octants 1 to 4
// above z = 0 counter-clockwise from the +x axis, 5 to 8 below; quarter-
// planes 1 to 4 the vertical half-planes above (phi = pi/2, pi, -pi/2, 0),
// 5 to 8 the same below, 9 to 12 the quadrants of z = 0.

#include "ArrayInt.h"
#include "Vector3.h"

namespace geomod {

class SymmetrySectors {
public:
    // The verdicts of a plane test.
    static constexpr int kClear = 0;
    static constexpr int kBothSides = 21;
    static constexpr int kInPlane = 22;

    SymmetrySectors();

    void Clear();
    // Forgets the element under test; the accumulated marks stay.
    void ClearCurrent();
    // Adds the current marks to the accumulated ones.
    void Accumulate();
    // Marks the octants of one point; a point on a boundary of the vertical
    // planes reaches the octants on both sides of it.
    void AddPoint(double azimuth, double z);
    // Marks the quarter-planes in which the straight segment lies; 1 when
    // it lies in one of the planes. tolerance (metres) is how far from z = 0
    // both ends may be to lie in that plane.
    int AddLineSectors(double azimuth1, double azimuth2, double z1, double z2, double tolerance);
    // The octants of both points, then Accumulate.
    void AddPoints(const Vector3& p1, const Vector3& p2, double tolerance);
    // The quarter-planes of the segment p1-p2 and the octants of its ends,
    // then Accumulate.
    void AddLine(const Vector3& p1, const Vector3& p2, double tolerance);
    // The plane test for each component of axis that is exactly 1 (x, y, z
    // in turn, the last that fires wins), on the current or accumulated
    // marks: kInPlane, kBothSides or kClear.
    int CheckCurrent(const Vector3& axis) const;
    int CheckAll(const Vector3& axis) const;

    // The marks, 1-based; 1 when marked.
    int CurrentOctant(int i) const { return currentOctants_[i]; }
    int CurrentQuarterPlane(int i) const { return currentQuarterPlanes_[i]; }

private:
    static int CheckPlanes(const ArrayInt& octants, const ArrayInt& quarterPlanes,
                           const Vector3& axis);

    ArrayInt currentOctants_;
    ArrayInt currentQuarterPlanes_;
    ArrayInt allOctants_;
    ArrayInt allQuarterPlanes_;
};

// The azimuth of point in (-pi, pi] radians; 0 on the z axis (|x| and |y|
// below 1e-10).
double Azimuth(const Vector3& point);

}  // namespace geomod
