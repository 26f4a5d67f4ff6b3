#include "DifCylRayNF.h"

#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"

namespace orvo {

DifCylRayNF::DifCylRayNF(double frequency) : Ray(frequency, 2) {}

int DifCylRayNF::FindPaths(const Cylinder& cylinder, const Vector3& source, const Vector3& observer,
                           double radius) {
    Reset();
    cylinder_ = &cylinder;
    SetObservationRadius(radius);
    SetPathCount(2);
    // A point observer at the source has no tangent lines of its own.
    const Vector3 searched = source == observer ? observer + Vector3(radius, 0.0, 0.0) : observer;
    int found = 0;
    for (int i = 1; i <= 2; ++i) {
        SetPathValid(i, 0);
        Vector3 attachment, launch;
        const int counterClockwise = i == 1 ? 1 : 0;
        if (cylinder.FindDiffractionPoints(source, searched, attachment, launch,
                                           counterClockwise) == 0) {
            continue;
        }
        RayPath& path = *GetPath(i);
        path.AddPoint(source);
        path.AddPoint(attachment);
        path.AddPoint(launch);
        path.AddPoint(observer);
        path.SetValid(1);
        found = 1;
    }
    if (found != 0) TestFarField(observer);
    SetFound(found);
    return found;
}

int DifCylRayNF::UsesCylinder(const Cylinder& cylinder, int) const {
    return &cylinder == cylinder_ ? 1 : 0;
}

void DifCylRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    for (int i = 1; i <= 2; ++i) {
        const RayPath& path = *GetPath(i);
        if (path.IsValid() == 0) continue;
        LentField<ElecField> field(source.Field(path.GetPoint(2), 0.0));
        path.TransmitEField(*field, nullptr, 1);
        cylinder_->DiffractedField(*field, path.GetPoint(1), path.GetPoint(2), path.GetPoint(3),
                                   path.GetPoint(4), i == 1 ? 1 : 0, 1);
        path.TransmitEField(*field, nullptr, 3);
        const LentField<MagneticField> pathH(PathHField(source, *field, i));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabelLine("DIFCYL  (%i, %i, %i)  ", cylinder_->Number(), 0, 0, *sumE);
    e = sumE.Take();
    h = sumH.Take();
}

}  // namespace orvo
