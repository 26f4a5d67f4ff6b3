/*
 * Reflects points, directions and field vectors in a plane held as a unit normal and one point on
 * it. Both ToImage overloads rewrite in place a field already evaluated at the observer's mirror
 * point, and only then label it with the real observation point.
 */
#include "ImagePlane.h"

#include "ComplexVector.h"
#include "ElecField.h"
#include "MagneticField.h"

namespace orvo {

namespace {

// sign (v - 2 (v . n) n).
ComplexVector Mirrored(const ComplexVector& v, const Vector3& n, double sign) {
    // A plain sum without conjugation, since n is real. With n = (0, 0, 1) and sign 1, (a, b, c)
    // becomes (a, b, -c).
    const Complex twiceNormal = (v.x * n.x + v.y * n.y + v.z * n.z) * 2.0;
    return ComplexVector((v.x - twiceNormal * n.x) * sign, (v.y - twiceNormal * n.y) * sign,
                         (v.z - twiceNormal * n.z) * sign);
}

}  // namespace

ImagePlane::ImagePlane(const Vector3& normal, const Vector3& pointOnPlane)
    : normal_(normal), pointOnPlane_(pointOnPlane) {}

Vector3 ImagePlane::MirrorPoint(const Vector3& point) const {
    // Holds only for a unit normal. For the plane z = 1, a point at z = 3 lies 2 above it and
    // lands at z = 3 - 4 = -1.
    return point - normal_ * (2.0 * normal_.Dot(point - pointOnPlane_));
}

Vector3 ImagePlane::MirrorDirection(const Vector3& direction) const {
    return direction - normal_ * (2.0 * normal_.Dot(direction));
}

void ImagePlane::ToImage(ElecField& field, const Vector3& point) const {
    for (int part = 1; part <= field.GetKind(); ++part) {
        field.PartVector(part) = Mirrored(field.PartVector(part), normal_, 1.0);
    }
    if (field.GetSourceKind() != 0) {
        // The wavefront's two principal directions (ElecField::SetSource):
        // directions, mirrored whatever the plane's place.
        field.GetSourcePoint() = MirrorDirection(field.GetSourcePoint());
        field.GetSourceAxis() = MirrorDirection(field.GetSourceAxis());
    }
    field.SetPoint(point);
}

void ImagePlane::ToImage(MagneticField& field, const Vector3& point) const {
    for (int part = 1; part <= field.GetKind(); ++part) {
        // Each mirrored component needs all three old ones, so v is complete before the writes
        // below start.
        const ComplexVector v = Mirrored(
            ComplexVector(field.Component1(part), field.Component2(part), field.Component3(part)),
            normal_, -1.0);
        field.Component1(part) = v.x;
        field.Component2(part) = v.y;
        field.Component3(part) = v.z;
    }
    field.SetPoint(point.x, point.y, point.z);
}

}  // namespace orvo
