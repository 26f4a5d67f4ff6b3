#include "DifRimRayNF.h"

#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "EndCap.h"
#include "FieldStore.h"
#include "MagneticField.h"

namespace orvo {

DifRimRayNF::DifRimRayNF(double frequency) : Ray(frequency, 4) {}

int DifRimRayNF::FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                           const Vector3& observer, double radius) {
    Reset();
    cylinder_ = &cylinder;
    cap_ = &cap;
    SetObservationRadius(radius);
    const Vector3 searched = source == observer ? observer + Vector3(radius, 0.0, 0.0) : observer;
    const int count = cap.FindRimDiffractionPoints(source, searched, 0, angles_);
    SetPathCount(count);
    for (int i = 1; i <= count; ++i) {
        RayPath& path = *GetPath(i);
        path.AddPoint(source);
        path.AddPoint(cap.RimPoint(angles_[static_cast<std::size_t>(i)]));
        path.AddPoint(observer);
        path.SetValid(1);
    }
    if (count == 0) return 0;
    TestFarField(observer);
    SetFound(1);
    return 1;
}

int DifRimRayNF::UsesCylinder(const Cylinder& cylinder, int) const {
    return &cylinder == cylinder_ ? 1 : 0;
}

void DifRimRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    for (int i = 1; i <= PathCount(); ++i) {
        const RayPath& path = *GetPath(i);
        if (path.IsValid() == 0) continue;
        LentField<ElecField> field(source.Field(path.GetPoint(2), 0.0));
        path.TransmitEField(*field, nullptr, 1);
        cap_->RimDiffractedField(*field, path.GetPoint(1), path.GetPoint(3),
                                 angles_[static_cast<std::size_t>(i)], 1, 0);
        path.TransmitEField(*field, nullptr, 2);
        const LentField<MagneticField> pathH(PathHField(source, *field, i));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabelLine("ENDIF   (%i, %i, %i)  ", cylinder_->Number(), cap_->EndNumber(), 0, *sumE);
    e = sumE.Take();
    h = sumH.Take();
}

}  // namespace orvo
