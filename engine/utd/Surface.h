#pragma once
// The abstract flat surface in which a radiator can be mirrored: the base of
// the planar polygons (plates), the cylinder end caps and the grounds' plane.
// Coordinates are those of the owner (wavelengths while a solution runs).

#include "Vector3.h"

class RotationMatrix;

namespace orvo {

class Surface {
public:
    virtual ~Surface() = default;

    // Rotates, then translates the surface.
    virtual void Transform(const RotationMatrix& rotation, const Vector3& translation) = 0;
    // The mirror image of a point in the surface's plane.
    virtual Vector3 MirrorPoint(const Vector3& point) const = 0;
    // The mirror image of a direction: its component along the normal changes
    // sign; mirroring twice restores it.
    virtual Vector3 MirrorDirection(const Vector3& direction) const = 0;

protected:
    Surface() = default;
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;
};

}  // namespace orvo
