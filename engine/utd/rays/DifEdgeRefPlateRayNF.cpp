#include "DifEdgeRefPlateRayNF.h"

#include "EMSource.h"
#include "EdgeIncidence.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

constexpr double kShadowOffset = 1e-4;
// A corner this near (wavelengths) to its own reflection point lies in the
// reflecting plate's plane.
constexpr double kInPlate = 0.001;

}  // namespace

DifEdgeRefPlateRayNF::DifEdgeRefPlateRayNF(double frequency, int slopeDiffraction,
                                           int cornerDiffraction)
    : EdgeReflectionRay(frequency, 3, slopeDiffraction, cornerDiffraction) {}

int DifEdgeRefPlateRayNF::FindPaths(const Plate& edgePlate, int edgeNumber,
                                    const Plate& reflectingPlate, const Vector3& source,
                                    const Vector3& observer, double radius) {
    if (!TakeEdge(edgePlate, edgeNumber, reflectingPlate, radius)) return 0;
    handOverEnd_ = HandOverEnd(reflectingPlate);
    const Vector3 image = reflectingPlate.MirrorPoint(observer);
    // An end the path would run through that is a corner of the reflecting
    // plate itself gives no path.
    Vector3 d;
    Vector3 reflection;
    if (!FindDiffractionPoint(source, image, &reflectingPlate, d, handOverEnd_)) return 0;
    if (handOverEnd_ != 0 &&
        !FollowMirroredHandOver(handOverEnd_, reflectingPlate.MirrorPoint(source), observer, d)) {
        return 0;
    }
    // Where the edge path's reflection misses the plate beyond its rim, its
    // corners still reflect on it wherever their own reflection points lie
    // on it: the path then carries those corner fields alone, through the
    // plane's crossing, which only the shadow test reads.
    edgeReflects_ =
        FindReflectionPoint(d, image, reflection, true, GetFarZone().IsObserver(observer));
    if (!edgeReflects_) {
        if (!MissesBeyondRim(d, image)) return 0;
        reflection = PlaneCrossing(reflectingPlate, d, image);
        onEdge_ = 0;
    }
    for (int corner = 1; corner <= 2; ++corner) {
        Vector3 point;
        cornerReflects_[static_cast<std::size_t>(corner - 1)] =
            edgeReflects_ ||
            ReflectsFrom(reflectingPlate, taken_->GetEndPoint(corner), image, point);
    }
    if (!cornerReflects_[0] && !cornerReflects_[1]) return 0;
    cornerKnife_.fill(Complex(1.0, 0.0));
    CopyEdge(source, image);
    PassFarRim(d, image, &reflectingPlate);
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    path.AddPoint(d);
    path.AddPoint(reflection);
    path.AddPoint(observer);
    SetPathCount(1);
    if (cornerDiffraction_ != 0) {
        // Only the shadow test reads the corner paths. A corner in the
        // plate's plane reflects at itself, where its path is the single
        // diffraction's, whose corner fields go with the edge path's: so
        // does its own.
        for (int corner = 1; corner <= 2; ++corner) {
            const Vector3 q = edge_.GetEndPoint(corner);
            const Vector3 crossing = PlaneCrossing(reflectingPlate, q, image);
            const bool inPlane = crossing.Distance(q) < kInPlate;
            RayPath& cornerPath = *GetPath(corner + 1);
            cornerPath.AddPoint(source);
            cornerPath.AddPoint(inPlane ? d : q);
            cornerPath.AddPoint(inPlane ? reflection : crossing);
            cornerPath.AddPoint(observer);
        }
        SetPathCount(3);
    }
    SetFound(1);
    return 1;
}

Line DifEdgeRefPlateRayNF::GetSection(int i, int s, int displaced) const {
    if (i < 1 || i > PathCount()) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(i);
    // Where the edge path reflects on the plate, the corner fields leave it
    // along the edge path's last section, and pass what it passes.
    if (s == 3) {
        return Line(edgeReflects_ ? GetPath(1)->GetPoint(3) : path.GetPoint(3), path.GetPoint(4));
    }
    if (displaced == 0) return Ray::GetSection(i, s, displaced);
    Vector3 d = path.GetPoint(2);
    edge_.Displace(d, kShadowOffset);
    return s == 1 ? Line(path.GetPoint(1), d) : Line(d, path.GetPoint(3));
}

int DifEdgeRefPlateRayNF::UsesPlate(const Plate& plate, int s) const {
    if (s == 2 && grazing_.Passes(plate)) return 1;
    return UsesPlateInTurn(plate, s, edgePlate_, reflectingPlate_, "DifEdgeRefPlateRayNF");
}

bool DifEdgeRefPlateRayNF::CornerAdds(int corner) const {
    return corner != handOverEnd_ && cornerReflects_[static_cast<std::size_t>(corner - 1)] &&
           corner + 1 <= PathCount() && GetPath(corner + 1)->IsValid() != 0;
}

int DifEdgeRefPlateRayNF::CornerKnifeSection() const {
    return cornerDiffraction_ != 0 && PathCount() == 3 &&
                   GetFarZone().IsObserver(GetPath(1)->GetPoint(4))
               ? 2
               : 0;
}

void DifEdgeRefPlateRayNF::TakeCornerKnifeShare(int i, const Complex& share) {
    cornerKnife_[static_cast<std::size_t>(i - 2)] = share;
}

void DifEdgeRefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const bool edgeOpen = path.IsValid() != 0;
    if (!edgeOpen && !CornerAdds(1) && !CornerAdds(2)) {
        e = source.GetElecField();
        h = source.GetMagneticField();
        return;
    }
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
    field.Multiply(edgeOpen ? grazing_.Share(0) * RimShare() : Complex());
    path.TransmitEField(field, nullptr, 2);
    // Reflected as the image of the plate reflection is: the part along the
    // ray that a point radiator's field brings turns as the mirror turns it.
    ReflectFormedImage(plate, field, image, d, r, p2);
    if (corners) {
        const LentField<ElecField> cornerField(source.GetElecField());
        for (int corner = 1; corner <= 2; ++corner) {
            if (!CornerAdds(corner)) continue;
            ElecField& diffracted = corner == 1 ? *incidence.Start() : *incidence.End();
            const Vector3 q = edge_.GetEndPoint(corner);
            diffracted.Multiply(grazing_.Share(corner) * RimShare() * CornerShare(corner) *
                                cornerKnife_[static_cast<std::size_t>(corner - 1)]);
            ReflectFormedImage(plate, diffracted, image, q, PlaneCrossing(plate, q, image), p2);
            cornerField->Add(diffracted);
        }
        PrintLabel(field, *cornerField);
        field.Add(*cornerField);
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
