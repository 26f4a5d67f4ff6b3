#pragma once
// Where the ray fields of a pattern are observed. The observer of a
// direction stands a whole number of wavelengths from the centre of the
// structure, far against the structure's size, so that every ray finds the
// same paths, lit or shadowed, at the same points of the objects wherever the
// structure stands: only the phase of the result depends on its position.
// The field there times that distance, its phase carried from the centre to
// the origin, is the far field of the rays, referred to the origin as the
// radiators' own far fields are (E = F e^{-jkr} / r).
//
// Lengths in wavelengths. A value type: the container of the objects makes
// one per frequency, and every ray object keeps a copy.

#include "Line.h"
#include "Vector3.h"

namespace orvo {

class ElecField;
class FieldVector;

class FarZone {
public:
    // The least distance (wavelengths) of the observers from the centre.
    static constexpr double kLeastDistance = 10000.0;

    // The zone around the origin, kLeastDistance away.
    FarZone() = default;
    // The zone of a structure lying within radius of centre (wavelengths).
    FarZone(const Vector3& centre, double radius);

    // The unit direction of (theta, phi), radians.
    static Vector3 Direction(double theta, double phi);

    const Vector3& Centre() const { return centre_; }
    double Distance() const { return distance_; }
    // The observer in the unit direction.
    Vector3 Observer(const Vector3& direction) const { return centre_ + direction * distance_; }
    // True when point lies within 0.1 wavelength of the observers' distance
    // from the centre: it is then the observer of DirectionOf(point).
    bool IsObserver(const Vector3& point) const;
    // The unit direction in which point lies from the centre.
    Vector3 DirectionOf(const Vector3& point) const { return (point - centre_).Normalized(); }
    // The point a Keller point on line (its start and unit direction) is
    // found towards: an observer moved across the line by the centre's
    // offset from it, so that its distance from the line is the distance
    // times the sine of its direction's angle with the line, as at infinity;
    // any other point as it is. Else, for a direction along the line, the
    // offset would stand in for that sine and put the Keller point of a ray
    // arriving a little off the line at distance times its angle along it.
    Vector3 KellerTarget(const Vector3& point, const Line& line) const;
    // Adds into far the far field of e, the field at the observer of the unit
    // direction: e times the distance (e^{-jk distance} is 1 at a whole
    // number of wavelengths) times e^{jk direction . centre}.
    void AddFarField(FieldVector& far, const ElecField& e, const Vector3& direction) const;

    bool operator==(const FarZone& other) const {
        return centre_.x == other.centre_.x && centre_.y == other.centre_.y &&
               centre_.z == other.centre_.z && distance_ == other.distance_;
    }
    bool operator!=(const FarZone& other) const { return !(*this == other); }

private:
    Vector3 centre_;
    double distance_ = kLeastDistance;
};

}  // namespace orvo
