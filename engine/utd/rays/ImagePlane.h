#pragma once
// The mirror image in a plane of a point, a direction and a radiator's
// field. A radiator's image field at a point is the mirror image of the
// radiator's own field at the point's mirror image (Maxwell's equations keep
// their form under a reflection), so a ray that needs the image of its
// radiator reads the radiator's field and never moves the radiator: rays
// evaluated by several threads share one radiator per thread only for reading.
// Lengths in wavelengths.

#include "Vector3.h"

namespace orvo {

class ElecField;
class MagneticField;

class ImagePlane {
public:
    // The plane through pointOnPlane with the given unit normal.
    ImagePlane(const Vector3& normal, const Vector3& pointOnPlane);

    Vector3 MirrorPoint(const Vector3& point) const;
    Vector3 MirrorDirection(const Vector3& direction) const;
    // Turns field, the radiator's field at MirrorPoint(point), into the image
    // radiator's field at point: every part mirrored, and the wavefront's two
    // principal directions (ElecField::SetSource's axis and point) when it
    // describes one. The field is borrowed.
    void ToImage(ElecField& field, const Vector3& point) const;
    // The same for the magnetic field, a pseudovector: mirrored and negated.
    void ToImage(MagneticField& field, const Vector3& point) const;

private:
    Vector3 normal_;
    Vector3 pointOnPlane_;
};

}  // namespace orvo
