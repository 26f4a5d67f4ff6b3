// The reflected field is the field of the radiator's mirror image in the
// plate (ImageFields.h), weighted by the plate's reflection coefficients.
// The radiator's field at the mirror point travels along the incident
// section extended, so the transparent plates that section crosses act on it
// in its own frame before it is mirrored.
#include "RefPlateRayNF.h"

#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "ImageFields.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

RefPlateRayNF::RefPlateRayNF(double frequency) : Ray(frequency, 1) {}

int RefPlateRayNF::FindPaths(const Plate& plate, const Vector3& source, const Vector3& observer,
                             double radius) {
    Reset();
    SetObservationRadius(radius);
    plate_ = &plate;
    const Vector3 image = plate.MirrorPoint(source);
    Vector3 reflection;
    // The image construction obeys the reflection law by itself. Where a
    // wire's end rests on the rim the reflection there counts even a
    // rounding off the plate (Plate::ReflectsAtRimContact); so does one on
    // an edge's reflection boundary (Plate::ReflectsOnRim).
    if (plate.IntersectLine(Line(image, observer), reflection) == 0 &&
        !plate.ReflectsAtRimContact(source, observer, reflection) &&
        !plate.ReflectsOnRim(image, observer, reflection)) {
        return 0;
    }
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
