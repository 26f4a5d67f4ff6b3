#include "DifEdgeRayNF.h"

#include "EdgeIncidence.h"
#include "EdgePathSteps.h"
#include "EdgeReflectionRay.h"
#include "ElecField.h"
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
    groundEnd_ = ground_ != nullptr ? EdgeReflectionRay::UprightEnd(*edge, *ground_) : 0;
    // A segment's field at itself through the edge leaves and returns across
    // it: the Keller point is the foot of the source on the edge's line.
    Vector3 d = edge_.DiffractionPoint(source, observer);
    if (edge_.IsImageCorner()) return 0;
    if (!edge_.SpansFoot(d)) {
        // Beyond an end only the corners diffract, through the nearer end
        // moved 1e-5 inwards: their fields carry the edge's on across the
        // boundary where the Keller point leaves the edge. That boundary is
        // exact, as the corner's own side of it is (Edge::CornerField): a
        // Keller point a rounding tolerance beyond the end, taken as on the
        // edge, added the edge's full field to the corner's given beyond.
        onEdge_ = 0;
        if (cornerDiffraction_ == 0) return 0;
        d = NearerEnd(edge_, d);
        edge_.DisplaceAlongEdge(d);
    }
    if (d.Length() > kFarPoint || d.Distance(source) < kMinRayLength ||
        d.Distance(observer) < kMinRayLength) {
        return 0;
    }
    // Where a wire's end rests on the rim and the plate reflects the ray
    // there, the plate is the wire's face, which does not diffract; near the
    // rim on the face the diffraction grows back (Plate::RimDiffractionWeight).
    weight_ = plate.RimDiffractionWeight(edgeNumber, d, source, observer);
    if (weight_ == 0.0) return 0;
    grazing_.Find(plate, edgeNumber, edge_.InteriorAngle() == 0.0, d, observer);
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    path.AddPoint(d);
    path.AddPoint(observer);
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

int DifEdgeRayNF::UsesPlate(const Plate& plate, int s) const {
    return &plate == plate_ || (s == 2 && grazing_.Passes(plate)) ? 1 : 0;
}

void DifEdgeRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const bool corners = cornerDiffraction_ != 0;
    EdgeIncidence incidence(source, edge_, path, path.GetPoint(3), ObservationRadius(),
                            onEdge_ != 0, corners, slopeDiffraction_ != 0);
    incidence.Diffract(edge_, slopeDiffraction_, cornerDiffraction_, onEdge_);
    ElecField& field = incidence.Main();
    field.Multiply(grazing_.Share(0));
    if (corners) {
        incidence.Start()->Multiply(groundEnd_ == 1 ? Complex(0.0, 0.0) : grazing_.Share(1));
        incidence.End()->Multiply(groundEnd_ == 2 ? Complex(0.0, 0.0) : grazing_.Share(2));
        incidence.Start()->Add(*incidence.End());
        PrintLabel(field, *incidence.Start());
        field.Add(*incidence.Start());
    } else {
        PrintLabel(field, field);
    }
    path.TransmitEField(field, nullptr, 2);
    if (weight_ != 1.0) field.Multiply(Complex(weight_, 0.0));
    h = PathHField(source, field, 1);
    e = incidence.TakeMain();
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
