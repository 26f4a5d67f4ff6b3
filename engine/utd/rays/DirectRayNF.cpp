#include "DirectRayNF.h"

#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"

namespace orvo {

DirectRayNF::DirectRayNF(double frequency) : Ray(frequency, 1) {}

int DirectRayNF::FindPaths(const Vector3& location, const Vector3& point, double radius) {
    Reset();
    SetPathCount(1);
    RayPath& path = *GetPath(1);
    path.AddPoint(location);
    path.AddPoint(point);
    SetObservationRadius(radius);
    SetFound(1);
    return 1;
}

void DirectRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> held(EField(source));
    h = HField(source);
    e = held.Take();
}

ElecField* DirectRayNF::EField(EMSource& source) const {
    const RayPath& path = *GetPath(1);
    LentField<ElecField> e(source.ThinWireField(path.GetPoint(2), ObservationRadius()));
    path.TransmitEField(*e, nullptr, 1);
    PrintLabelLine("DF      (%i, %i, %i)  ", 0, 0, 0, *e);
    return e.Take();
}

MagneticField* DirectRayNF::HField(EMSource& source) const {
    const RayPath& path = *GetPath(1);
    LentField<MagneticField> h(source.HField(path.GetPoint(2), ObservationRadius()));
    path.TransmitHField(*h, 1);
    return h.Take();
}

}  // namespace orvo
