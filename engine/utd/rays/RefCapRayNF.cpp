#include "RefCapRayNF.h"

#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "EndCap.h"
#include "FieldStore.h"
#include "ImagePlane.h"
#include "MagneticField.h"

namespace orvo {

RefCapRayNF::RefCapRayNF(double frequency) : Ray(frequency, 1) {}

int RefCapRayNF::FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                           const Vector3& observer, double radius) {
    Reset();
    SetObservationRadius(radius);
    cylinder_ = &cylinder;
    cap_ = &cap;
    Vector3 crossing;  // cylinder frame
    if (cap.IntersectLine(Line(cap.MirrorPoint(source), observer), crossing) == 0) return 0;
    // An observer behind the cap plane, on the cylinder's side, sees no
    // reflection even where the image line crosses the cap.
    if (cap.Normal().Dot((cap.ToLocal(observer, 1) - crossing).Normalized()) <= 0.0) return 0;
    TestFarField(observer);
    SetPathCount(1);
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    path.AddPoint(cap.ToGlobal(crossing, 1));
    path.AddPoint(observer);
    SetFound(1);
    return 1;
}

int RefCapRayNF::UsesCylinder(const Cylinder& cylinder, int) const {
    return &cylinder == cylinder_ ? 1 : 0;
}

ImagePlane RefCapRayNF::CapPlane() const {
    return ImagePlane(cap_->ToGlobal(cap_->Normal(), 0),
                      cap_->ToGlobal(Vector3(0.0, 0.0, cap_->AxialPosition()), 1));
}

void RefCapRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const Vector3 observer = path.GetPoint(3);
    const ImagePlane plane = CapPlane();
    LentField<ElecField> field(
        source.ThinWireField(plane.MirrorPoint(observer), ObservationRadius()));
    path.TransmitEField(*field, nullptr, 1);
    plane.ToImage(*field, observer);
    EndCap::ReflectEField(*field);
    path.TransmitEField(*field, nullptr, 2);
    h = PathHField(source, *field, 1);
    PrintLabelLine("REFCAP  (%i, %i, %i)  ", cylinder_->Number(), cap_->EndNumber(), 0, *field);
    e = field.Take();
}

MagneticField* RefCapRayNF::PathHField(EMSource& source, ElecField&, int i) {
    const RayPath& path = *GetPath(i);
    const Vector3 observer = path.GetPoint(3);
    const ImagePlane plane = CapPlane();
    LentField<MagneticField> field(source.HField(plane.MirrorPoint(observer), ObservationRadius()));
    path.TransmitHField(*field, 1);
    plane.ToImage(*field, observer);
    EndCap::ReflectHField(*field);
    path.TransmitHField(*field, 2);
    return field.Take();
}

}  // namespace orvo
