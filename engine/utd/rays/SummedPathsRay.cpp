#include "SummedPathsRay.h"

#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"

namespace orvo {

void SummedPathsRay::SetPath(int i, std::initializer_list<Vector3> points) {
    RayPath& path = *GetPath(i);
    path.Reset();
    for (const Vector3& p : points) path.AddPoint(p);
    path.SetValid(1);
    SetFound(1);
}

void SummedPathsRay::SumPaths(EMSource& source, ElecField*& e, MagneticField*& h,
                              const std::function<ElecField*(const RayPath&, int)>& pathField,
                              const char* label, int a, int b, int c) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    for (int i = 1; i <= PathCount(); ++i) {
        const RayPath& path = *GetPath(i);
        if (path.IsValid() == 0) continue;
        const LentField<ElecField> field(pathField(path, i));
        path.TransmitEField(*field, nullptr, path.SectionCount());
        const LentField<MagneticField> pathH(PathHField(source, *field, i));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabelLine(label, a, b, c, *sumE);
    e = sumE.Take();
    h = sumH.Take();
}

}  // namespace orvo
