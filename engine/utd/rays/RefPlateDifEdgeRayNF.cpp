// The incident field of the edge is the field of the radiator's mirror image
// in the reflecting plate (ImageFields.h), read at the mirror point of each
// point the edge diffracts from, so the radiator is never moved. That field
// travels along the incident section extended, so the transparent plates
// the incident section crosses act on it before it is mirrored; the
// reflection weights it in the image's frame, and the edge then diffracts
// it as the field of a source at the image.
#include "RefPlateDifEdgeRayNF.h"

#include "EMSource.h"
#include "EdgeIncidence.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "ImageFields.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

constexpr double kShadowOffset = 1e-4;

}  // namespace

RefPlateDifEdgeRayNF::RefPlateDifEdgeRayNF(double frequency, int slopeDiffraction,
                                           int cornerDiffraction)
    : EdgeReflectionRay(frequency, 3, slopeDiffraction, cornerDiffraction) {}

int RefPlateDifEdgeRayNF::FindPaths(const Plate& reflectingPlate, const Plate& edgePlate,
                                    int edgeNumber, const Vector3& source, const Vector3& observer,
                                    double radius) {
    if (!TakeEdge(edgePlate, edgeNumber, reflectingPlate, radius)) return 0;
    const Vector3 image = reflectingPlate.MirrorPoint(source);
    Vector3 d;
    Vector3 reflection;
    if (!FindDiffractionPoint(image, observer, nullptr, d) ||
        !FindReflectionPoint(d, image, reflection)) {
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
    return UsesPlateInTurn(plate, s, reflectingPlate_, edgePlate_, "RefPlateDifEdgeRayNF");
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
        // The mirrored point lies on the straight ray the path unfolds to.
        const double pathLength = mirrored.Distance(p1) + path.GetPoint(4).Distance(point);
        field = UnfoldedIncidentField(source, mirrored, pathLength, ObservationRadius());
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
    PrintLabelLines("RPDE ED (%i, %i, %i)  ", "RPDE CD (%i, %i, %i)  ", reflectingPlate_->Number(),
                    edgePlate_->Number(), edgeNumber_, edgeField, cornerField);
}

}  // namespace orvo
