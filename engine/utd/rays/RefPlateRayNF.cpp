#include "RefPlateRayNF.h"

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

void RefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    LentField<ElecField> field(OfImage<ElecField>(
        source, [&] { return source.ThinWireField(path.GetPoint(3), ObservationRadius()); }));
    path.TransmitEField(*field, nullptr, 1);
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
    path.TransmitHField(*field, 1);
    plate_->ReflectHField(*field, IncidentDirection(), ReflectedDirection());
    path.TransmitHField(*field, 2);
    return field.Take();
}

void RefPlateRayNF::PrintLabel(const ElecField& field) const {
    PrintLabelLine("RP      (%i, %i, %i)  ", plate_->Number(), 0, 0, field);
}

}  // namespace orvo
