#pragma once
// The four NEC geometry transforms that every item of a wire structure
// answers, and the copy that the structure's transforms make of an item.
// Coordinates are in metres (the transforms run before the first solution).

class RotationMatrix;
class Vector3;

namespace orvo {

class Transformable {
public:
    virtual ~Transformable() = default;

    // Mirrors the item in the coordinate plane whose normal is axis; a
    // non-zero tag grows by tagIncrement.
    virtual void Reflect(const Vector3& axis, int tagIncrement) = 0;
    // Turns the item about the z axis by angle (radians); a non-zero tag grows
    // by tagIncrement.
    virtual void Rotate(double angle, int tagIncrement) = 0;
    // Each point p becomes rotation p + translation; a non-zero tag grows by
    // tagIncrement.
    virtual void Transform(const RotationMatrix& rotation, const Vector3& translation,
                           int tagIncrement) = 0;
    // Multiplies every length of the item by factor.
    virtual void Scale(double factor) = 0;
    // A new copy that the caller owns.
    virtual Transformable* Clone() const = 0;
    // The tag the transforms raise; 0 means untagged.
    virtual int GetTag() const = 0;
};

}  // namespace orvo
