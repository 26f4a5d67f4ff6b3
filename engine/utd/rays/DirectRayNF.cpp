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
    share_ = Complex(1.0, 0.0);
    return 1;
}

bool DirectRayNF::TakePathShare(int, const Complex& passage) {
    share_ = passage;
    return true;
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
    if (share_.re != 1.0 || share_.im != 0.0) e->Multiply(share_);
    PrintLabelLine("DF      (%i, %i, %i)  ", 0, 0, 0, *e);
    return e.Take();
}

MagneticField* DirectRayNF::HField(EMSource& source) const {
    const RayPath& path = *GetPath(1);
    LentField<MagneticField> h(source.HField(path.GetPoint(2), ObservationRadius()));
    path.TransmitHField(*h, 1);
    if (share_.re != 1.0 || share_.im != 0.0) h->Multiply(share_);
    return h.Take();
}

}  // namespace orvo
