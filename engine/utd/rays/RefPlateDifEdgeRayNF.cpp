// The incident field of the edge is the field of the radiator's mirror image
// in the reflecting plate (ImageFields.h), read at the mirror point of each
// point the edge diffracts from, so the radiator is never moved. That field
// travels along the incident section extended, so the transparent plates
// the incident section crosses act on it before it is mirrored; the
// reflection weights it in the image's frame, and the edge then diffracts
// it as the field of a source at the image.
#include "RefPlateDifEdgeRayNF.h"

#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "ImageFields.h"
#include "MagneticField.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {

namespace {

// The diffraction point nearer than this (wavelengths) to the image, the
// observer or the reflection point gives no path.
constexpr double kMinRayLength = 0.001;
constexpr double kShadowOffset = 1e-4;

// Where the line from q to image meets plate's plane (q itself when the line
// runs along the plane).
Vector3 PlaneCrossing(const Plate& plate, const Vector3& q, const Vector3& image) {
    const Vector3 onPlane = plate.GetSide(1)->Start();
    const double heightQ = plate.Normal().Dot(q - onPlane);
    const double heightImage = plate.Normal().Dot(image - onPlane);
    const double drop = heightQ - heightImage;
    if (drop == 0.0) return q;
    return q + (image - q) * (heightQ / drop);
}

}  // namespace

RefPlateDifEdgeRayNF::RefPlateDifEdgeRayNF(double frequency, int slopeDiffraction,
                                           int cornerDiffraction)
    : MultiBounceRay(frequency, 3),
      cornerDiffraction_(cornerDiffraction),
      slopeDiffraction_(slopeDiffraction) {}

int RefPlateDifEdgeRayNF::FindPaths(const Plate& reflectingPlate, const Plate& edgePlate,
                                    int edgeNumber, const Vector3& source, const Vector3& observer,
                                    double radius) {
    Reset();
    reflectingPlate_ = &reflectingPlate;
    edgePlate_ = &edgePlate;
    edgeNumber_ = edgeNumber;
    SetObservationRadius(radius);
    onEdge_ = 1;
    const Edge* edge = edgePlate.GetSide(edgeNumber);
    if (edge == nullptr || !edge->IsActive()) return 0;
    edge_.CopyWedge(*edge);
    const Vector3 image = reflectingPlate.MirrorPoint(source);
    const Vector3 keller = edge_.DiffractionPoint(image, observer);
    // The point the path diffracts at: the Keller point on the edge, else
    // the nearer end moved 1e-5 inwards (only corner fields then).
    Vector3 d = keller;
    if (!edge_.InBox(keller)) {
        onEdge_ = 0;
        if (cornerDiffraction_ == 0) return 0;
        d = keller.Distance(edge_.Start()) > keller.Distance(edge_.End()) ? edge_.End()
                                                                          : edge_.Start();
        edge_.DisplaceAlongEdge(d);
    }
    if (keller.Distance(image) < kMinRayLength || keller.Distance(observer) < kMinRayLength) {
        return 0;
    }
    Vector3 reflection;
    if (reflectingPlate.IntersectLine(Line(d, image), reflection) == 0 ||
        d.Distance(reflection) < kMinRayLength) {
        return 0;
    }
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    path.AddPoint(reflection);
    path.AddPoint(d);
    path.AddPoint(observer);
    SetPathCount(1);
    if (cornerDiffraction_ != 0) {
        // The corner paths meet the plate's plane where the ray from the
        // image to the corner does; only the shadow test reads them.
        for (int corner = 1; corner <= 2; ++corner) {
            const Vector3 q = edge_.GetEndPoint(corner);
            RayPath& cornerPath = *GetPath(corner + 1);
            cornerPath.AddPoint(source);
            cornerPath.AddPoint(PlaneCrossing(reflectingPlate, q, image));
            cornerPath.AddPoint(q);
            cornerPath.AddPoint(observer);
        }
        SetPathCount(3);
    }
    SetFound(1);
    return 1;
}

Line RefPlateDifEdgeRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || i < 1 || i > PathCount()) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(i);
    if (s == 1) return Line(path.GetPoint(1), GetPath(1)->GetPoint(2));
    Vector3 d = path.GetPoint(3);
    edge_.Displace(d, kShadowOffset);
    return s == 2 ? Line(path.GetPoint(2), d) : Line(d, path.GetPoint(4));
}

int RefPlateDifEdgeRayNF::UsesPlate(const Plate& plate, int s) const {
    const bool reflecting = &plate == reflectingPlate_;
    const bool edgePlate = &plate == edgePlate_;
    switch (s) {
        case 1:
            return reflecting ? 1 : 0;
        case 2:
            return reflecting || edgePlate ? 1 : 0;
        case 3:
            return edgePlate ? 1 : 0;
        default:
            ReportError("RefPlateDifEdgeRayNF", "UsesPlate sectionNo = %i", s);
            return 0;
    }
}

ElecField* RefPlateDifEdgeRayNF::ImageField(EMSource& source, const Vector3& point, int i,
                                            bool slope) const {
    const Plate& plate = *reflectingPlate_;
    const RayPath& path = *GetPath(i);
    const Vector3 p1 = path.GetPoint(1);
    const Vector3 mirrored = plate.MirrorPoint(point);
    ElecField* field = nullptr;
    if (slope) {
        Vector3 oFaceNormal;
        Vector3 nFaceNormal;
        edge_.WedgeNormals(oFaceNormal, nFaceNormal);
        field = source.FieldAlong(mirrored, plate.MirrorDirection(oFaceNormal),
                                  plate.MirrorDirection(edge_.IlluminatedFace()), 0.0);
    } else {
        field = source.Field(mirrored, 0.0);
    }
    path.TransmitEField(*field, nullptr, 1);
    MirrorToImage(*field, plate, point);
    plate.ReflectIncidentEField(*field, (mirrored - p1).Normalized(),
                                (point - plate.MirrorPoint(p1)).Normalized());
    path.TransmitEField(*field, nullptr, 2);
    return field;
}

ElecField* RefPlateDifEdgeRayNF::CornerImageField(EMSource& source, int corner, bool slope) const {
    const int i = corner + 1;
    if (cornerDiffraction_ == 0 || (slope && slopeDiffraction_ == 0) || i > PathCount() ||
        GetPath(i)->IsValid() == 0) {
        return nullptr;
    }
    return ImageField(source, edge_.GetEndPoint(corner), i, slope);
}

void RefPlateDifEdgeRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    if (path.IsValid() == 0) {
        e = source.GetElecField();
        h = source.GetMagneticField();
        return;
    }
    const Vector3 image = reflectingPlate_->MirrorPoint(path.GetPoint(1));
    const Vector3 d = path.GetPoint(3);
    const Vector3 p2 = path.GetPoint(4);
    LentField<ElecField> field(ImageField(source, d, 1, false));
    LentField<ElecField> slope(slopeDiffraction_ != 0 ? ImageField(source, d, 1, true) : nullptr);
    LentField<ElecField> startField(CornerImageField(source, 1, false));
    LentField<ElecField> endField(CornerImageField(source, 2, false));
    LentField<ElecField> startSlope(CornerImageField(source, 1, true));
    LentField<ElecField> endSlope(CornerImageField(source, 2, true));
    edge_.DiffractedField(*field, startField.operator->(), endField.operator->(),
                          slope.operator->(), startSlope.operator->(), endSlope.operator->(), image,
                          d, p2, 1, slopeDiffraction_, cornerDiffraction_, onEdge_);
    if (cornerDiffraction_ != 0) {
        const LentField<ElecField> corners(source.GetElecField());
        if (startField.operator->() != nullptr) corners->Add(*startField);
        if (endField.operator->() != nullptr) corners->Add(*endField);
        PrintLabel(*field, *corners);
        field->Add(*corners);
    } else {
        PrintLabel(*field, *field);
    }
    path.TransmitEField(*field, nullptr, 3);
    h = PathHField(source, *field, 1);
    e = field.Take();
}

void RefPlateDifEdgeRayNF::PrintLabel(const ElecField& edgeField,
                                      const ElecField& cornerField) const {
    if (onEdge_ != 0) {
        PrintLabelLine("RPDE ED (%i, %i, %i)  ", reflectingPlate_->Number(), edgePlate_->Number(),
                       edgeNumber_, edgeField);
    }
    if (cornerDiffraction_ != 0) {
        PrintLabelLine("RPDE CD (%i, %i, %i)  ", reflectingPlate_->Number(), edgePlate_->Number(),
                       edgeNumber_, cornerField);
    }
}

}  // namespace orvo
