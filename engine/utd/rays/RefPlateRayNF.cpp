// The reflected field is the field of the radiator's mirror image in the
// plate, weighted by the plate's reflection coefficients. The image's field
// at the observer is the mirror image of the radiator's own field at the
// observer's mirror point (Maxwell's equations keep their form under a
// reflection; the magnetic field, a pseudovector, changes sign besides), so
// the radiator itself is never moved: a search only reads it, and no
// rounding of repeated mirrorings creeps into its geometry. The radiator's
// field at the mirror point travels along the incident section extended, so
// the transparent plates that section crosses act on it in its own frame
// before it is mirrored.
#include "RefPlateRayNF.h"

#include "ComplexVector.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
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

// The field of the radiator's mirror image at point, from the radiator's
// field at point's mirror image: every part mirrored, and the wavefront's
// point and axis when it describes one.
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

}  // namespace

RefPlateRayNF::RefPlateRayNF(double frequency) : Ray(frequency, 1) {}

int RefPlateRayNF::FindPaths(const Plate& plate, const Vector3& source, const Vector3& observer,
                             double radius) {
    Reset();
    SetObservationRadius(radius);
    plate_ = &plate;
    const Vector3 image = plate.MirrorPoint(source);
    Vector3 reflection;
    // The image construction obeys the reflection law by itself.
    if (plate.IntersectLine(Line(image, observer), reflection) == 0) return 0;
    TestFarField(observer);
    SetPathCount(1);
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    path.AddPoint(reflection);
    path.AddPoint(observer);
    SetFound(1);
    return 1;
}

int RefPlateRayNF::UsesPlate(const Plate& plate, int) const { return &plate == plate_ ? 1 : 0; }

Vector3 RefPlateRayNF::IncidentDirection() const { return GetPath(1)->SectionDirection(1); }

Vector3 RefPlateRayNF::ReflectedDirection() const { return GetPath(1)->SectionDirection(2); }

void RefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const Vector3 observer = path.GetPoint(3);
    LentField<ElecField> field(
        source.ThinWireField(plate_->MirrorPoint(observer), ObservationRadius()));
    path.TransmitEField(*field, nullptr, 1);
    MirrorToImage(*field, *plate_, observer);
    plate_->ReflectIncidentEField(*field, IncidentDirection(), ReflectedDirection());
    path.TransmitEField(*field, nullptr, 2);
    h = PathHField(source, *field, 1);
    PrintLabel(*field);
    e = field.Take();
}

MagneticField* RefPlateRayNF::PathHField(EMSource& source, ElecField&, int i) {
    const RayPath& path = *GetPath(i);
    const Vector3 observer = path.GetPoint(3);
    LentField<MagneticField> field(
        source.HField(plate_->MirrorPoint(observer), ObservationRadius()));
    path.TransmitHField(*field, 1);
    MirrorToImage(*field, *plate_, observer);
    plate_->ReflectHField(*field, IncidentDirection(), ReflectedDirection());
    path.TransmitHField(*field, 2);
    return field.Take();
}

void RefPlateRayNF::PrintLabel(const ElecField& field) const {
    PrintLabelLine("RP      (%i, %i, %i)  ", plate_->Number(), 0, 0, field);
}

}  // namespace orvo
