#include "ImageFields.h"

#include "ComplexVector.h"
#include "ElecField.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

// sign (v - 2 (v . n) n): the mirror image of a complex vector in a plane of
// unit normal n, times sign.
ComplexVector Mirrored(const ComplexVector& v, const Vector3& n, double sign) {
    const Complex twiceNormal = (v.x * n.x + v.y * n.y + v.z * n.z) * 2.0;
    return ComplexVector((v.x - twiceNormal * n.x) * sign, (v.y - twiceNormal * n.y) * sign,
                         (v.z - twiceNormal * n.z) * sign);
}

}  // namespace

void MirrorToImage(ElecField& field, const Plate& plate, const Vector3& point) {
    const Vector3& n = plate.Normal();
    for (int part = 1; part <= field.GetKind(); ++part) {
        field.PartVector(part) = Mirrored(field.PartVector(part), n, 1.0);
    }
    if (field.GetSourceKind() != 0) {
        field.GetSourcePoint() = plate.MirrorPoint(field.GetSourcePoint());
        field.GetSourceAxis() = plate.MirrorDirection(field.GetSourceAxis());
    }
    field.SetPoint(point);
}

void MirrorToImage(MagneticField& field, const Plate& plate, const Vector3& point) {
    const Vector3& n = plate.Normal();
    for (int part = 1; part <= field.GetKind(); ++part) {
        const ComplexVector v = Mirrored(
            ComplexVector(field.Component1(part), field.Component2(part), field.Component3(part)),
            n, -1.0);
        field.Component1(part) = v.x;
        field.Component2(part) = v.y;
        field.Component3(part) = v.z;
    }
    field.SetPoint(point.x, point.y, point.z);
}

}  // namespace orvo
