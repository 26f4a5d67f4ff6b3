#pragma once
// One straight piece of thin wire: its two end points, the derived centre,
// unit direction and length, its radius, tag and number, and the NEC geometry
// transforms. The ends are always in metres; the centre, length and radius
// are in metres until the structure is connected and in wavelengths at the
// current frequency afterwards (see NECSeg).

#include <cstdio>

#include "Transformable.h"
#include "Vector3.h"

namespace orvo {

class Segment : public Transformable {
public:
    // A segment from end1 to end2 (metres) of the given radius (metres); tag 0
    // means untagged; number 0 until the structure is numbered.
    Segment(const Vector3& end1, const Vector3& end2, double radius, int tag);
    Segment(const Segment&) = default;
    Segment& operator=(const Segment&) = delete;
    ~Segment() override = default;

    // Mirrors both ends in the coordinate plane of the first non-zero
    // component of axis (x, then y, then z). A segment lying in that plane, or
    // crossing it, cannot be mirrored and is a fatal error.
    void Reflect(const Vector3& axis, int tagIncrement) override;
    void Rotate(double angle, int tagIncrement) override;
    void Transform(const RotationMatrix& rotation, const Vector3& translation,
                   int tagIncrement) override;
    // Ends and radius times factor; the tag stays.
    void Scale(double factor) override;

    // True when point lies inside the wire: within 0.5001 lengths of the
    // centre along the axis and within sqrt(0.9) radii of the axis. The point
    // is in the units of the centre.
    bool Contains(const Vector3& point) const;

    const Vector3& GetEnd1() const { return end1_; }
    const Vector3& GetEnd2() const { return end2_; }
    const Vector3& GetCentre() const { return centre_; }
    // Unit vector from end 1 to end 2.
    const Vector3& GetDirection() const { return direction_; }
    double GetLength() const { return length_; }
    double GetRadius() const { return radius_; }
    int GetTag() const override { return tag_; }
    // The absolute number 1..N, 0 before the GE card.
    int GetNumber() const { return number_; }

    // Moves an end (metres) and recomputes centre, direction and length.
    void SetEnd1(const Vector3& end1);
    void SetEnd2(const Vector3& end2);
    void SetNumber(int number) { number_ = number; }

    // centre = (end 1 + end 2) / 2, length = |end 2 - end 1|, direction the
    // normalised difference.
    void UpdateGeometry();

    // The elevation of the direction above the xy plane, degrees.
    double ElevationDegrees() const;
    // The azimuth of the direction from the x axis, degrees.
    double AzimuthDegrees() const;
    // The segment's line of a Basic Scattering Code deck: centre, length (as
    // held), elevation and azimuth (degrees).
    void Print(std::FILE* file) const;

protected:
    // For the frequency scaling of the derived segment (see NECSeg).
    void ScaleCentreAndLength(double factor);
    void SetRadius(double radius) { radius_ = radius; }
    // Overrides the centre and direction for the mirror operations of the
    // radiator; the ends are not touched.
    void SetCentreAndDirection(const Vector3& centre, const Vector3& direction);

private:
    // Refuses a segment that lies in, or crosses, the plane of symmetry of the
    // axis whose component is exactly 1; true when it may be mirrored.
    bool CanReflect(const Vector3& axis) const;
    void IncrementTag(int tagIncrement);

    Vector3 end1_;
    Vector3 end2_;
    Vector3 centre_;
    Vector3 direction_;
    double length_;
    double radius_;
    int tag_;
    int number_;
};

}  // namespace orvo
