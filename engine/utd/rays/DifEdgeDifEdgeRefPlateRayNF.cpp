// The second diffraction forms its field at the observer's image in the
// reflecting plate, so that spreading and phase cover the unfolded path; the
// reflection then mirrors it to the observer and weights it by the plate's
// coefficients (EdgePathSteps.h).
#include "DifEdgeDifEdgeRefPlateRayNF.h"

#include <cstdio>

#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FoldReflectionPassage.h"
#include "Plate.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// How far D1 moves off edge 1 as the source of edge 2's cone, in the
// iteration, the second diffraction and the shadow test.
constexpr double kOffset = 0.001;

}  // namespace

DifEdgeDifEdgeRefPlateRayNF::DifEdgeDifEdgeRefPlateRayNF(double frequency)
    : EdgePairRay(frequency) {}

int DifEdgeDifEdgeRefPlateRayNF::FindPaths(const Plate& plateA, const Plate& plateB,
                                           const Plate& plateC, int edge1, int edge2,
                                           const Vector3& source, const Vector3& observer,
                                           double radius) {
    plateA_ = &plateA;
    plateB_ = &plateB;
    plateC_ = &plateC;
    SetObservationRadius(radius);
    const Vector3 image = plateC.MirrorPoint(observer);
    const auto reachable = [&](const Edge& first, const Edge& second) {
        return PairReachable(first, second, source, image, kOffset);
    };
    if (!TakeEdges(plateA, edge1, plateB, edge2, source, observer, reachable)) return 0;
    const auto pass = [&](const Vector3& x, Vector3& d1, Vector3& d2) {
        d1 = edge1_.DiffractionPoint(source, x);
        Vector3 off = d1;
        edge1_.Displace(off, kOffset);
        d2 = edge2_.DiffractionPoint(off, image);
    };
    Vector3 d1;
    Vector3 d2;
    Vector3 reflection;
    if (!SettleTightly(StartOn(edge2_, edge1_), pass, d1, d2) ||
        !ReflectionPoint(plateB, plateC, d2, image, reflection) ||
        !ConsecutivelyApart({d2, reflection, observer}, kMinSpacing)) {
        return 0;
    }
    // The doubly diffracted ray's own fades, as its path to the observer's
    // image would have them (DifEdgeDifEdgeRayNF).
    const double share = Fades(source, d1, d2, image);
    if (share == 0.0) return 0;
    return KeepPath({source, d1, d2, reflection, observer}, share);
}

bool DifEdgeDifEdgeRefPlateRayNF::ReflectionPoint(const Plate& plateB, const Plate& plateC,
                                                  const Vector3& d2, const Vector3& image,
                                                  Vector3& reflection) {
    foldShare_ = Complex(1.0, 0.0);
    return FoldReflectionPassage(plateC, plateB, HalfPlane2(), d2, image, reflection, foldShare_) ||
           plateC.IntersectLine(Line(d2, image), reflection) != 0;
}

Line DifEdgeDifEdgeRefPlateRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || s > 3) return Ray::GetSection(i, s, displaced);
    return SectionOffEdges(s, kOffset);
}

int DifEdgeDifEdgeRefPlateRayNF::UsesPlate(const Plate& plate, int s) const {
    return TouchesSection(
        {&plate == plateA_ && HalfPlane1(), &plate == plateB_ && HalfPlane2(), &plate == plateC_},
        s);
}

bool DifEdgeDifEdgeRefPlateRayNF::CarryField(EMSource& source, ElecField& field) {
    const RayPath& path = *GetPath(1);
    const Vector3 p1 = path.GetPoint(1);
    const Vector3 d1 = path.GetPoint(2);
    const Vector3 d2 = path.GetPoint(3);
    const Vector3 p2 = path.GetPoint(5);
    const Vector3 image = plateC_->MirrorPoint(p2);
    // The double diffraction towards the image, as the path over the two
    // edges to the image of the end in free space takes it (without slope
    // terms: this ray has no slope switch).
    const bool apart = corners_.meeting == EdgeMeeting::kApart && OffFacePlanes(edge2_, d1);
    if (!DiffractTwice(source, field, path, p1, d1, d2, OffEdgeSource(edge1_, d1, p1, kOffset), d2,
                       image, apart, false)) {
        return false;
    }
    ReflectFormedImage(*plateC_, field, image, d2, path.GetPoint(4), p2);
    path.TransmitEField(field, nullptr, 4);
    if (foldShare_.re != 1.0 || foldShare_.im != 0.0) field.Multiply(foldShare_);
    return true;
}

void DifEdgeDifEdgeRefPlateRayNF::PrintLabel(const ElecField& field) const {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), "DE-DE-RP (%i, %i, %i, %i, %i)  ", plateA_->Number(), edgeNumber1_,
                 plateB_->Number(), edgeNumber2_, plateC_->Number());
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
