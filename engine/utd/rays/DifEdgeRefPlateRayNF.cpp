#include "DifEdgeRefPlateRayNF.h"

#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {

namespace {

// The diffraction point nearer than this (wavelengths) to the source, the
// observer's image or the reflection point gives no path.
constexpr double kMinRayLength = 0.001;
constexpr double kShadowOffset = 1e-4;

Vector3 Unit(const Vector3& v) { return v.Normalized(); }

}  // namespace

DifEdgeRefPlateRayNF::DifEdgeRefPlateRayNF(double frequency, int slopeDiffraction,
                                           int cornerDiffraction)
    : MultiBounceRay(frequency, 1),
      cornerDiffraction_(cornerDiffraction),
      slopeDiffraction_(slopeDiffraction) {}

int DifEdgeRefPlateRayNF::FindPaths(const Plate& edgePlate, int edgeNumber,
                                    const Plate& reflectingPlate, const Vector3& source,
                                    const Vector3& observer, double radius) {
    Reset();
    edgePlate_ = &edgePlate;
    reflectingPlate_ = &reflectingPlate;
    edgeNumber_ = edgeNumber;
    SetObservationRadius(radius);
    onEdge_ = 1;
    const Edge* edge = edgePlate.GetSide(edgeNumber);
    if (edge == nullptr || !edge->IsActive()) return 0;
    edge_.CopyWedge(*edge);
    const Vector3 image = reflectingPlate.MirrorPoint(observer);
    const Vector3 keller = edge_.DiffractionPoint(source, image);
    // The point the path diffracts at: the Keller point on the edge, else
    // the nearer end moved 1e-5 inwards (only corner fields then), unless
    // that end is a corner of the reflecting plate itself.
    Vector3 d = keller;
    if (!edge_.InBox(keller)) {
        onEdge_ = 0;
        if (cornerDiffraction_ == 0) return 0;
        d = keller.Distance(edge_.Start()) > keller.Distance(edge_.End()) ? edge_.End()
                                                                          : edge_.Start();
        if (reflectingPlate.IsCorner(d) != 0) return 0;
        edge_.DisplaceAlongEdge(d);
    }
    if (keller.Distance(source) < kMinRayLength || keller.Distance(image) < kMinRayLength) return 0;
    Vector3 reflection;
    if (reflectingPlate.IntersectLine(Line(d, image), reflection) == 0 ||
        d.Distance(reflection) < kMinRayLength) {
        return 0;
    }
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    path.AddPoint(d);
    path.AddPoint(reflection);
    path.AddPoint(observer);
    SetPathCount(1);
    SetFound(1);
    return 1;
}

Line DifEdgeRefPlateRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || s == 3) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(1);
    Vector3 d = path.GetPoint(2);
    edge_.Displace(d, kShadowOffset);
    return s == 1 ? Line(path.GetPoint(1), d) : Line(d, path.GetPoint(3));
}

int DifEdgeRefPlateRayNF::UsesPlate(const Plate& plate, int s) const {
    const bool edgePlate = &plate == edgePlate_;
    const bool reflecting = &plate == reflectingPlate_;
    switch (s) {
        case 1:
            return edgePlate ? 1 : 0;
        case 2:
            return edgePlate || reflecting ? 1 : 0;
        case 3:
            return reflecting ? 1 : 0;
        default:
            ReportError("DifEdgeRefPlateRayNF", "UsesPlate sectionNo = %i", s);
            return 0;
    }
}

void DifEdgeRefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const Vector3 p1 = path.GetPoint(1);
    const Vector3 d = path.GetPoint(2);
    const Vector3 r = path.GetPoint(3);
    const Vector3 p2 = path.GetPoint(4);
    const Plate& plate = *reflectingPlate_;
    const Vector3 image = plate.MirrorPoint(p2);
    Vector3 oFaceNormal;
    Vector3 nFaceNormal;
    edge_.WedgeNormals(oFaceNormal, nFaceNormal);
    const Vector3& t = edge_.IlluminatedFace();
    const bool corners = cornerDiffraction_ != 0;
    const bool slopes = slopeDiffraction_ != 0;
    const Vector3& start = edge_.Start();
    const Vector3& end = edge_.End();
    LentField<ElecField> field(source.Field(d, 0.0));
    LentField<ElecField> startField(corners ? source.Field(start, 0.0) : nullptr);
    LentField<ElecField> endField(corners ? source.Field(end, 0.0) : nullptr);
    LentField<ElecField> slope(slopes ? source.FieldAlong(d, oFaceNormal, t, 0.0) : nullptr);
    LentField<ElecField> startSlope(
        slopes && corners ? source.FieldAlong(start, oFaceNormal, t, 0.0) : nullptr);
    LentField<ElecField> endSlope(slopes && corners ? source.FieldAlong(end, oFaceNormal, t, 0.0)
                                                    : nullptr);
    path.TransmitEField(*field, slope.operator->(), 1);
    if (corners) {
        path.TransmitEField(*startField, startSlope.operator->(), 1);
        path.TransmitEField(*endField, endSlope.operator->(), 1);
    }
    // Diffracted to the observer's image, then reflected towards the
    // observer.
    edge_.DiffractedField(*field, startField.operator->(), endField.operator->(),
                          slope.operator->(), startSlope.operator->(), endSlope.operator->(), p1, d,
                          image, 1, slopeDiffraction_, cornerDiffraction_, onEdge_);
    path.TransmitEField(*field, nullptr, 2);
    plate.ReflectEField(*field, Unit(r - d), Unit(p2 - r));
    if (corners) {
        plate.ReflectEField(*startField, Unit(image - start), Unit(p2 - plate.MirrorPoint(start)));
        plate.ReflectEField(*endField, Unit(image - end), Unit(p2 - plate.MirrorPoint(end)));
        startField->Add(*endField);
        PrintLabel(*field, *startField);
        field->Add(*startField);
    } else {
        PrintLabel(*field, *field);
    }
    path.TransmitEField(*field, nullptr, 3);
    h = PathHField(source, *field, 1);
    e = field.Take();
}

void DifEdgeRefPlateRayNF::PrintLabel(const ElecField& edgeField,
                                      const ElecField& cornerField) const {
    if (onEdge_ != 0) {
        PrintLabelLine("DERP ED (%i, %i, %i)  ", edgePlate_->Number(), edgeNumber_,
                       reflectingPlate_->Number(), edgeField);
    }
    if (cornerDiffraction_ != 0) {
        PrintLabelLine("DERP CD (%i, %i, %i)  ", edgePlate_->Number(), edgeNumber_,
                       reflectingPlate_->Number(), cornerField);
    }
}

}  // namespace orvo
