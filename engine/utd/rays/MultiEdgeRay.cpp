/*
 * Sums the fields of rays that diffract at several edges. KeepPath stores the path a search has
 * settled on together with its share; Evaluate later takes each path that CarriesPath accepts,
 * starts from the incident field at the path's second point and lets CarryPathField bring it to
 * the observer.
 */
#include "MultiEdgeRay.h"

#include "EMSource.h"
#include "Edge.h"
#include "EdgeIncidence.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"

namespace orvo {

MultiEdgeRay::MultiEdgeRay(double frequency, unsigned pathCount)
    : MultiBounceRay(frequency, pathCount) {}

double MultiEdgeRay::EndShare(const Edge& edge, const Vector3& d) {
    constexpr double kEndZone = 1e-6;
    // Only the distance to the two ends is looked at, so d must already be known to lie on the
    // edge.
    const bool atEnd = d.Distance(edge.Start()) <= kEndZone || d.Distance(edge.End()) <= kEndZone;
    return atEnd ? 0.5 : 1.0;
}

int MultiEdgeRay::KeepPath(std::initializer_list<Vector3> points, double share) {
    share_ = share;
    RayPath& path = *GetPath(1);
    for (const Vector3& p : points) path.AddPoint(p);
    SetPathCount(1);
    SetFound(1);
    return 1;
}

void MultiEdgeRay::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    for (int i = 1; i <= PathCount(); ++i) {
        if (!CarriesPath(i)) continue;
        const RayPath& path = *GetPath(i);
        LentField<ElecField> field(
            UnfoldedIncidentField(source, path.GetPoint(2), path.Length(), ObservationRadius()));
        path.TransmitEField(*field, nullptr, 1);
        if (!CarryPathField(source, i, *field)) continue;
        const Complex share = PathShare(i);
        if (share.re != 1.0 || share.im != 0.0) field->Multiply(share);
        // Worked out from the electric field after the share is applied, so the share reaches both
        // sums.
        const LentField<MagneticField> pathH(PathHField(source, *field, i));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabel(*sumE);
    e = sumE.Take();
    h = sumH.Take();
}

}  // namespace orvo
