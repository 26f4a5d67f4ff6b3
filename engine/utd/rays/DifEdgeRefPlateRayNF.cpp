#include "DifEdgeRefPlateRayNF.h"

#include "EdgeIncidence.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

constexpr double kShadowOffset = 1e-4;

}  // namespace

DifEdgeRefPlateRayNF::DifEdgeRefPlateRayNF(double frequency, int slopeDiffraction,
                                           int cornerDiffraction)
    : EdgeReflectionRay(frequency, 1, slopeDiffraction, cornerDiffraction) {}

int DifEdgeRefPlateRayNF::FindPaths(const Plate& edgePlate, int edgeNumber,
                                    const Plate& reflectingPlate, const Vector3& source,
                                    const Vector3& observer, double radius) {
    if (!TakeEdge(edgePlate, edgeNumber, reflectingPlate, radius)) return 0;
    const Vector3 image = reflectingPlate.MirrorPoint(observer);
    // An end the path would run through that is a corner of the reflecting
    // plate itself gives no path.
    Vector3 d;
    Vector3 reflection;
    if (!FindDiffractionPoint(source, image, &reflectingPlate, d) ||
        !FindReflectionPoint(d, image, reflection, true)) {
        return 0;
    }
    CopyEdge(source, image);
    grazing_.Find(edgePlate, edgeNumber, edge_.InteriorAngle() == 0.0, d, image);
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
    if (s == 2 && grazing_.Passes(plate)) return 1;
    return UsesPlateInTurn(plate, s, edgePlate_, reflectingPlate_, "DifEdgeRefPlateRayNF");
}

void DifEdgeRefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const Vector3 d = path.GetPoint(2);
    const Vector3 r = path.GetPoint(3);
    const Vector3 p2 = path.GetPoint(4);
    const Plate& plate = *reflectingPlate_;
    const Vector3 image = plate.MirrorPoint(p2);
    const bool corners = cornerDiffraction_ != 0;
    // Diffracted to the observer's image, then reflected towards the
    // observer.
    EdgeIncidence incidence(source, edge_, path, image, ObservationRadius(), onEdge_ != 0, corners,
                            slopeDiffraction_ != 0);
    incidence.Diffract(edge_, slopeDiffraction_, cornerDiffraction_, onEdge_);
    ElecField& field = incidence.Main();
    field.Multiply(grazing_.Share(0) * RimShare());
    if (corners) {
        incidence.Start()->Multiply(grazing_.Share(1) * RimShare());
        incidence.End()->Multiply(grazing_.Share(2) * RimShare());
    }
    path.TransmitEField(field, nullptr, 2);
    // Reflected as the image of the plate reflection is: the part along the
    // ray that a point radiator's field brings turns as the mirror turns it.
    ReflectFormedImage(plate, field, image, d, r, p2);
    if (corners) {
        const auto reflectCorner = [&](ElecField& corner, const Vector3& q) {
            ReflectFormedImage(plate, corner, image, q, PlaneCrossing(plate, q, image), p2);
        };
        ElecField& startField = *incidence.Start();
        reflectCorner(startField, edge_.Start());
        reflectCorner(*incidence.End(), edge_.End());
        startField.Add(*incidence.End());
        PrintLabel(field, startField);
        field.Add(startField);
    } else {
        PrintLabel(field, field);
    }
    path.TransmitEField(field, nullptr, 3);
    h = PathHField(source, field, 1);
    e = incidence.TakeMain();
}

void DifEdgeRefPlateRayNF::PrintLabel(const ElecField& edgeField,
                                      const ElecField& cornerField) const {
    PrintLabelLines("DERP ED (%i, %i, %i)  ", "DERP CD (%i, %i, %i)  ", edgePlate_->Number(),
                    edgeNumber_, reflectingPlate_->Number(), edgeField, cornerField);
}

}  // namespace orvo
