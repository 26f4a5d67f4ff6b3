#include "ImageFields.h"

#include "ImagePlane.h"
#include "Plate.h"

namespace orvo {

namespace {

// The plate's plane; the point halfway between the origin and its mirror
// image lies on it.
ImagePlane PlaneOf(const Plate& plate) {
    return ImagePlane(plate.Normal(), plate.MirrorPoint(Vector3()) * 0.5);
}

}  // namespace

void MirrorToImage(ElecField& field, const Plate& plate, const Vector3& point) {
    PlaneOf(plate).ToImage(field, point);
}

void MirrorToImage(MagneticField& field, const Plate& plate, const Vector3& point) {
    PlaneOf(plate).ToImage(field, point);
}

}  // namespace orvo
