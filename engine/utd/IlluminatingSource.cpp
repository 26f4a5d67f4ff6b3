#include "IlluminatingSource.h"

#include <cmath>

#include "ArrayComplex.h"
#include "ElecField.h"
#include "MagneticField.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PathFinder.h"

namespace orvo {

void IlluminatingSource::DescribeWave(ElecField& field, const Vector3& point,
                                      const Vector3& reference, int kind) {
    const Vector3 toReference = reference - point;
    const double distance = toReference.Length();
    // At the reference itself there is no direction: the frame stays zero.
    const Vector3 d = distance > 0.0 ? toReference / distance : Vector3();
    const Vector3 across =
        std::fabs(d.y) > 0.999 ? Vector3(0.0, d.z, -d.y) : Vector3(-d.z, 0.0, d.x);
    const Vector3 e = across.Normalized();
    const Vector3 a = d.Cross(e).Normalized();
    field.SetSource(kind, a, e, distance, distance);
    field.SetPoint(point);
}

void IlluminatingSource::SetSourcePart(ElecField& field, const ComplexVector& value) {
    field.PartVector(field.GetKind()) = value;
}

MagneticField* IlluminatingSource::TravellingHField(const Vector3& point, double radius,
                                                    const Vector3& direction) {
    LentField<ElecField> e(Field(point, radius));
    MagneticField* h = GetMagneticField();
    h->SetFromFarEField(*e, direction);
    return h;
}

void IlluminatingSource::SubtractFieldAtSegments(ArrayComplex& rhs) {
    PathFinder& pathFinder = *GetPathFinder();
    const NECSegST& structure = *pathFinder.Structure();
    for (int i = 1; i <= structure.SegmentCount(); ++i) {
        const NECSeg& segment = *structure.GetSegment(i);
        const LentField<ElecField> field(pathFinder.EField(*this, segment.Location(), 0.0));
        field->ComputeTangential(segment.UnitVector());
        const std::size_t row = static_cast<std::size_t>(i);
        rhs[row] = rhs[row] - field->TotalTangential();
    }
}

}  // namespace orvo
