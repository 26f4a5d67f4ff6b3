// The first diffraction forms its field at D2's image in the reflecting
// plate, so that spreading and phase cover the unfolded path; the
// reflection mirrors it, wavefront included, to D2 and weights it by the
// plate's coefficients (EdgePathSteps.h); edge 2 then diffracts it as the
// field of a ray from D1's image.
#include "DifEdgeRefPlateDifEdgeRayNF.h"

#include <cstdio>

#include "EdgePathSteps.h"
#include "ElecField.h"
#include "Plate.h"
#include "RunOutput.h"
#include "ShadowBoundaryWaves.h"

namespace orvo {

namespace {

constexpr double kShadowOffset = 1e-4;

}  // namespace

DifEdgeRefPlateDifEdgeRayNF::DifEdgeRefPlateDifEdgeRayNF(double frequency)
    : EdgePairRay(frequency) {}

int DifEdgeRefPlateDifEdgeRayNF::FindPaths(const Plate& plateA, const Plate& plateB,
                                           const Plate& plateC, int edge1, int edge2,
                                           const Vector3& source, const Vector3& observer,
                                           double radius) {
    plateA_ = &plateA;
    plateB_ = &plateB;
    plateC_ = &plateC;
    SetObservationRadius(radius);
    // Edge pairs whose points cannot both lie on their edges (D2 aimed from
    // D1's image, D1 from D2's image once the iteration settles) carry no
    // path. D2's cone aims at target (the far zone's for a far-field
    // observer).
    Vector3 target;
    const auto reachable = [&](const Edge& first, const Edge& second) {
        const Line firstImage(plateB.MirrorPoint(first.Start()), plateB.MirrorPoint(first.End()));
        const Line secondImage(plateB.MirrorPoint(second.Start()),
                               plateB.MirrorPoint(second.End()));
        target = GetFarZone().KellerTarget(observer, second);
        return NextEdgeReachable(firstImage, second, target, 0.0) &&
               NextEdgeReachable(secondImage, first, source, kSettled);
    };
    if (!TakeEdges(plateA, edge1, plateC, edge2, source, observer, reachable)) return 0;
    Vector3 image1;
    const auto pass = [&](const Vector3& x, Vector3& d1, Vector3& d2) {
        d1 = edge1_.DiffractionPoint(source, plateB.MirrorPoint(x));
        image1 = plateB.MirrorPoint(d1);
        d2 = edge2_.DiffractionPoint(image1, target);
    };
    Vector3 d1;
    Vector3 d2;
    SettlePoints(edge2_.Start(), pass, d1, d2);
    Vector3 reflection;
    if (!OnEdges(d1, d2) || plateB.IntersectLine(Line(image1, d2), reflection) == 0 ||
        !ConsecutivelyApart({source, d1, reflection, d2, observer}, kMinSpacing)) {
        return 0;
    }
    return KeepPath({source, d1, reflection, d2, observer}, EndShares(d1, d2));
}

Line DifEdgeRefPlateDifEdgeRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || s == 3) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(1);
    if (s == 4) {
        Vector3 d2 = path.GetPoint(4);
        edge2_.Displace(d2, kShadowOffset);
        return Line(d2, path.GetPoint(5));
    }
    Vector3 d1 = path.GetPoint(2);
    edge1_.Displace(d1, kShadowOffset);
    return s == 1 ? Line(path.GetPoint(1), d1) : Line(d1, path.GetPoint(3));
}

int DifEdgeRefPlateDifEdgeRayNF::UsesPlate(const Plate& plate, int s) const {
    return TouchesSection(
        {&plate == plateA_ && HalfPlane1(), &plate == plateB_, &plate == plateC_ && HalfPlane2()},
        s);
}

bool DifEdgeRefPlateDifEdgeRayNF::CarryField(ElecField& field) {
    const RayPath& path = *GetPath(1);
    const Vector3 d1 = path.GetPoint(2);
    const Vector3 d2 = path.GetPoint(4);
    const Vector3 image1 = plateB_->MirrorPoint(d1);
    const Vector3 image2 = plateB_->MirrorPoint(d2);
    const Vector3 p2 = path.GetPoint(5);
    ShadowBoundaryWaves waves(edge1_, field, path.GetPoint(1), d1, image2);
    waves.Mirror(*plateB_);
    waves.Diffract(edge2_, image1, d2, p2);
    DiffractAt(edge1_, field, path.GetPoint(1), d1, image2, 1, waves.DistanceFactor());
    path.TransmitEField(field, nullptr, 2);
    ReflectFormedImage(*plateB_, field, image2, d1, path.GetPoint(3), d2);
    path.TransmitEField(field, nullptr, 3);
    if (field.GetSourceKind() == 0) return false;
    DiffractAt(edge2_, field, image1, d2, p2, 1);
    path.TransmitEField(field, nullptr, 4);
    return true;
}

void DifEdgeRefPlateDifEdgeRayNF::PrintLabel(const ElecField& field) const {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), "DE-RP-DE (%i, %i, %i, %i, %i)  ", plateA_->Number(), edgeNumber1_,
                 plateC_->Number(), plateB_->Number(), edgeNumber2_);
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
