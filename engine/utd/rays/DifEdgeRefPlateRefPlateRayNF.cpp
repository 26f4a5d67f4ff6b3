// The field is diffracted to the observer's image behind both plates, so
// that spreading and phase cover the whole unfolded path; each reflection
// then mirrors it one plate nearer the observer and weights it by that
// plate's coefficients (EdgePathSteps.h).
#include "DifEdgeRefPlateRefPlateRayNF.h"

#include "EMSource.h"
#include "EdgeIncidence.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

// Consecutive points of the path nearer than this (wavelengths) give no
// path; a diffraction point farther than kFarPoint from the origin neither.
constexpr double kMinSpacing = 0.001;
constexpr double kFarPoint = 1e6;
constexpr double kShadowOffset = 1e-4;

}  // namespace

DifEdgeRefPlateRefPlateRayNF::DifEdgeRefPlateRefPlateRayNF(double frequency) : Ray(frequency, 1) {}

Vector3 DifEdgeRefPlateRefPlateRayNF::FirstImage(const Vector3& observer) const {
    return second_->MirrorPoint(observer);
}

Vector3 DifEdgeRefPlateRefPlateRayNF::SecondImage(const Vector3& observer) const {
    return first_->MirrorPoint(FirstImage(observer));
}

int DifEdgeRefPlateRefPlateRayNF::FindPaths(const Plate& edgePlate, int edgeNumber,
                                            const Plate& first, const Plate& second,
                                            const Vector3& source, const Vector3& observer,
                                            double radius) {
    Reset();
    edgePlate_ = &edgePlate;
    first_ = &first;
    second_ = &second;
    edgeNumber_ = edgeNumber;
    SetObservationRadius(radius);
    const Edge* edge = edgePlate.GetSide(edgeNumber);
    if (source == observer || edge == nullptr || !edge->IsActive()) return 0;
    edge_.CopyWedge(*edge);
    const Vector3 image1 = FirstImage(observer);
    const Vector3 image2 = SecondImage(observer);
    const Vector3 d = edge_.DiffractionPoint(source, image2);
    if (!edge_.InBox(d) || d.Length() > kFarPoint) return 0;
    Vector3 r1;
    Vector3 r2;
    if (first.IntersectLine(Line(d, image2), r1) == 0 ||
        second.IntersectLine(Line(r1, image1), r2) == 0 ||
        !ConsecutivelyApart({source, d, r1, r2, observer}, kMinSpacing)) {
        return 0;
    }
    RayPath& path = *GetPath(1);
    for (const Vector3& p : {source, d, r1, r2, observer}) path.AddPoint(p);
    SetPathCount(1);
    SetFound(1);
    return 1;
}

Line DifEdgeRefPlateRefPlateRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || s > 2) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(1);
    Vector3 d = path.GetPoint(2);
    edge_.Displace(d, kShadowOffset);
    return s == 1 ? Line(path.GetPoint(1), d) : Line(d, path.GetPoint(3));
}

int DifEdgeRefPlateRefPlateRayNF::UsesPlate(const Plate& plate, int s) const {
    return TouchesSection(
        {&plate == edgePlate_ && edge_.InteriorAngle() == 0.0, &plate == first_, &plate == second_},
        s);
}

void DifEdgeRefPlateRefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const Vector3 p1 = path.GetPoint(1);
    const Vector3 d = path.GetPoint(2);
    const Vector3 r1 = path.GetPoint(3);
    const Vector3 r2 = path.GetPoint(4);
    const Vector3 p2 = path.GetPoint(5);
    const Vector3 image2 = SecondImage(p2);
    LentField<ElecField> field(
        UnfoldedIncidentField(source, d, path.Length(), ObservationRadius()));
    path.TransmitEField(*field, nullptr, 1);
    DiffractAt(edge_, *field, p1, d, image2, 1);
    path.TransmitEField(*field, nullptr, 2);
    ReflectFormedImage(*first_, *field, image2, d, r1, r2);
    path.TransmitEField(*field, nullptr, 3);
    ReflectFormedImage(*second_, *field, FirstImage(p2), r1, r2, p2);
    path.TransmitEField(*field, nullptr, 4);
    h = PathHField(source, *field, 1);
    e = field.Take();
}

}  // namespace orvo
