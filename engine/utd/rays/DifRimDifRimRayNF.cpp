#include "DifRimDifRimRayNF.h"

#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "EndCap.h"
#include "FieldStore.h"
#include "MagneticField.h"

namespace orvo {

DifRimDifRimRayNF::DifRimDifRimRayNF(double frequency) : Ray(frequency, 8) {}

int DifRimDifRimRayNF::FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                                 const Vector3& observer, double radius) {
    Reset();
    cylinder_ = &cylinder;
    cap_ = &cap;
    SetObservationRadius(radius);
    if (source == observer) return 0;
    const int count = cap.FindDoubleDiffractionPaths(source, observer, first_, second_);
    SetPathCount(count);
    for (int i = 1; i <= count; ++i) {
        RayPath& path = *GetPath(i);
        path.AddPoint(source);
        path.AddPoint(cap.RimPoint(first_[static_cast<std::size_t>(i)]));
        path.AddPoint(cap.RimPoint(second_[static_cast<std::size_t>(i)]));
        path.AddPoint(observer);
        path.SetValid(1);
    }
    if (count == 0) return 0;
    TestFarField(observer);
    SetFound(1);
    return 1;
}

int DifRimDifRimRayNF::UsesCylinder(const Cylinder& cylinder, int) const {
    return &cylinder == cylinder_ ? 1 : 0;
}

void DifRimDifRimRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    for (int i = 1; i <= PathCount(); ++i) {
        const RayPath& path = *GetPath(i);
        if (path.IsValid() == 0) continue;
        const std::size_t slot = static_cast<std::size_t>(i);
        LentField<ElecField> field(source.Field(path.GetPoint(2), 0.0));
        path.TransmitEField(*field, nullptr, 1);
        cap_->RimDiffractedField(*field, path.GetPoint(1), path.GetPoint(3), first_[slot], 1, 0);
        // The second rim is met along the cap face: the grazing form.
        if (field->GetSourceKind() != 0) {
            cap_->RimDiffractedField(*field, path.GetPoint(2), path.GetPoint(4), second_[slot], 1,
                                     1);
        }
        path.TransmitEField(*field, nullptr, 3);
        const LentField<MagneticField> pathH(PathHField(source, *field, i));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabelLine("DL-DL   (%i, %i, %i)  ", cylinder_->Number(), cap_->EndNumber(), 0, *sumE);
    e = sumE.Take();
    h = sumH.Take();
}

}  // namespace orvo
