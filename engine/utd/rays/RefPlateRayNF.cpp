#include "RefPlateRayNF.h"

#include "ComplexVector.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

// Holds a radiator mirrored in a surface for the length of a scope: its
// image radiates meanwhile, and the second mirroring restores it also when a
// fatal error unwinds the stack.
class MirroredRadiator {
public:
    MirroredRadiator(EMSource& source, const Surface& surface)
        : source_(source), surface_(surface) {
        source_.ReflectIn(surface_);
    }
    ~MirroredRadiator() { source_.ReflectIn(surface_); }
    MirroredRadiator(const MirroredRadiator&) = delete;
    MirroredRadiator& operator=(const MirroredRadiator&) = delete;

private:
    EMSource& source_;
    const Surface& surface_;
};

// v - 2 (v . n) n: the mirror image of a complex vector in a plane of unit
// normal n.
ComplexVector Mirrored(const ComplexVector& v, const Vector3& n) {
    const Complex twiceNormal = (v.x * n.x + v.y * n.y + v.z * n.z) * 2.0;
    return ComplexVector(v.x - twiceNormal * n.x, v.y - twiceNormal * n.y, v.z - twiceNormal * n.z);
}

void MirrorParts(ElecField& field, const Vector3& n) {
    for (int part = 1; part <= field.GetKind(); ++part) {
        field.PartVector(part) = Mirrored(field.PartVector(part), n);
    }
}

void MirrorParts(MagneticField& field, const Vector3& n) {
    for (int part = 1; part <= field.GetKind(); ++part) {
        const ComplexVector v = Mirrored(
            ComplexVector(field.Component1(part), field.Component2(part), field.Component3(part)),
            n);
        field.Component1(part) = v.x;
        field.Component2(part) = v.y;
        field.Component3(part) = v.z;
    }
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

template <typename Field, typename Evaluation>
Field* RefPlateRayNF::OfImage(EMSource& source, Evaluation evaluate) const {
    const MirroredRadiator image(source, *plate_);
    return evaluate();
}

// The image's field at the observer is the mirror image of the radiator's
// own field at the observer's mirror image, which travels along the
// incident section: the plates that section crosses act on the field in that
// frame, between two mirrorings. (Applied to the image's field directly,
// they would split it by the wrong plane of incidence.)
template <typename Field, typename Transmit>
void RefPlateRayNF::TransmitIncidentSection(Field& field, Transmit transmit) const {
    if (!GetPath(1)->CrossesPlates()) return;
    MirrorParts(field, plate_->Normal());
    transmit();
    MirrorParts(field, plate_->Normal());
}

void RefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    LentField<ElecField> field(OfImage<ElecField>(
        source, [&] { return source.ThinWireField(path.GetPoint(3), ObservationRadius()); }));
    TransmitIncidentSection(*field, [&] { path.TransmitEField(*field, nullptr, 1); });
    plate_->ReflectIncidentEField(*field, IncidentDirection(), ReflectedDirection());
    path.TransmitEField(*field, nullptr, 2);
    h = PathHField(source, *field, 1);
    PrintLabel(*field);
    e = field.Take();
}

MagneticField* RefPlateRayNF::PathHField(EMSource& source, ElecField&, int i) {
    const RayPath& path = *GetPath(i);
    LentField<MagneticField> field(OfImage<MagneticField>(
        source, [&] { return source.HField(path.GetPoint(3), ObservationRadius()); }));
    TransmitIncidentSection(*field, [&] { path.TransmitHField(*field, 1); });
    plate_->ReflectHField(*field, IncidentDirection(), ReflectedDirection());
    path.TransmitHField(*field, 2);
    return field.Take();
}

void RefPlateRayNF::PrintLabel(const ElecField& field) const {
    PrintLabelLine("RP      (%i, %i, %i)  ", plate_->Number(), 0, 0, field);
}

}  // namespace orvo
