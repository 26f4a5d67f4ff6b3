#include "DifEdgeRayNF.h"

#include <cmath>

#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

// A diffraction point nearer than this (wavelengths) to the source or the
// observer gives no path; farther than kFarPoint from the origin, none
// either (the Keller cone of a ray along the edge).
constexpr double kMinRayLength = 0.001;
constexpr double kFarPoint = 1e6;
// How far (wavelengths) the shadow test moves the diffraction point off the
// edge.
constexpr double kShadowOffset = 1e-4;

}  // namespace

DifEdgeRayNF::DifEdgeRayNF(double frequency, int slopeDiffraction, int cornerDiffraction)
    : Ray(frequency, 1),
      cornerDiffraction_(cornerDiffraction),
      slopeDiffraction_(slopeDiffraction) {}

int DifEdgeRayNF::FindPaths(const Plate& plate, int edgeNumber, const Vector3& source,
                            const Vector3& observer, double radius) {
    Reset();
    plate_ = &plate;
    edgeNumber_ = edgeNumber;
    SetObservationRadius(radius);
    onEdge_ = 1;
    const Edge* edge = plate.GetSide(edgeNumber);
    if (edge == nullptr || !edge->IsActive()) return 0;
    edge_.CopyWedge(*edge);
    // A segment's field at itself through the edge: the Keller cone needs two
    // distinct points, so the observer moves by the wire radius.
    Vector3 target = observer;
    if (source == observer) target.x += radius;
    const Vector3 d = edge_.DiffractionPoint(source, target);
    if (!edge_.InBox(d)) {
        onEdge_ = 0;
        return 0;
    }
    if (d.Length() > kFarPoint || d.Distance(source) < kMinRayLength ||
        d.Distance(observer) < kMinRayLength) {
        return 0;
    }
    TestFarField(observer);
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    path.AddPoint(d);
    path.AddPoint(IsFarField() != 0 ? d + FarFieldDirection() * kFarFieldDistance : observer);
    SetPathCount(1);
    SetFound(1);
    return 1;
}

Line DifEdgeRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(1);
    Vector3 d = path.GetPoint(2);
    edge_.Displace(d, kShadowOffset);
    return s == 1 ? Line(path.GetPoint(1), d) : Line(d, path.GetPoint(3));
}

int DifEdgeRayNF::UsesPlate(const Plate& plate, int) const { return &plate == plate_ ? 1 : 0; }

void DifEdgeRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const Vector3 p1 = path.GetPoint(1);
    const Vector3 d = path.GetPoint(2);
    const Vector3 p2 = path.GetPoint(3);
    Vector3 oFaceNormal;
    Vector3 nFaceNormal;
    edge_.WedgeNormals(oFaceNormal, nFaceNormal);
    const Vector3& t = edge_.IlluminatedFace();
    const bool corners = cornerDiffraction_ != 0;
    const bool slopes = slopeDiffraction_ != 0;
    // Only the fields a switch asks for are computed: the others would be
    // cleared unread.
    LentField<ElecField> field(source.ThinWireField(d, ObservationRadius()));
    LentField<ElecField> startField(corners ? source.Field(edge_.Start(), 0.0) : nullptr);
    LentField<ElecField> endField(corners ? source.Field(edge_.End(), 0.0) : nullptr);
    LentField<ElecField> slope(slopes ? source.FieldAlong(d, oFaceNormal, t, 0.0) : nullptr);
    LentField<ElecField> startSlope(
        slopes && corners ? source.FieldAlong(edge_.Start(), oFaceNormal, t, 0.0) : nullptr);
    LentField<ElecField> endSlope(
        slopes && corners ? source.FieldAlong(edge_.End(), oFaceNormal, t, 0.0) : nullptr);
    path.TransmitEField(*field, slope.operator->(), 1);
    if (corners) {
        path.TransmitEField(*startField, startSlope.operator->(), 1);
        path.TransmitEField(*endField, endSlope.operator->(), 1);
    }
    edge_.DiffractedField(*field, startField.operator->(), endField.operator->(),
                          slope.operator->(), startSlope.operator->(), endSlope.operator->(), p1, d,
                          p2, 1, slopeDiffraction_, cornerDiffraction_, onEdge_);
    if (corners) {
        startField->Add(*endField);
        PrintLabel(*field, *startField);
        field->Add(*startField);
    } else {
        PrintLabel(*field, *field);
    }
    path.TransmitEField(*field, nullptr, 2);
    if (IsFarField() != 0) {
        // The path ends 10000 wavelengths beyond d, so its phase is referred
        // to d; every far field is referred to the origin: e^{+jk rhat . d}.
        const double phase = edge_.Wave().k * FarFieldDirection().Dot(d);
        field->Multiply(Complex(std::cos(phase), std::sin(phase)));
    }
    h = PathHField(source, *field, 1);
    e = field.Take();
}

void DifEdgeRayNF::PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const {
    if (onEdge_ != 0) {
        PrintLabelLine("DE   ED (%i, %i, %i)  ", plate_->Number(), edgeNumber_, 0, edgeField);
    }
    if (cornerDiffraction_ != 0) {
        PrintLabelLine("DE   CD (%i, %i, %i)  ", plate_->Number(), edgeNumber_, 0, cornerField);
    }
}

}  // namespace orvo
