#include "DifEdgeDifEdgeRayNF.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "EdgeIncidence.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "Plate.h"
#include "RunOutput.h"
#include "ShadowBoundaryWaves.h"

namespace orvo {

namespace {

// own blended with whole by weight (0 to 1); own alone where whole is not
// a positive number.
double Blend(double own, double whole, double weight) {
    if (!(std::isfinite(whole) && whole > 0.0)) return own;
    return own + weight * (whole - own);
}

// How far D1 moves off edge 1 to be the source of edge 2's cone in the
// iteration, and how far the shadow test moves it, as does the second
// diffraction where it does not take D1 itself (CarryField).
constexpr double kIterationOffset = 0.01;
constexpr double kShadowOffset = 0.02;

}  // namespace

DifEdgeDifEdgeRayNF::DifEdgeDifEdgeRayNF(double frequency, int slopeDiffraction, int)
    : EdgePairRay(frequency), slopeDiffraction_(slopeDiffraction) {}

int DifEdgeDifEdgeRayNF::FindPaths(const Plate& plate1, const Plate& plate2, int edge1, int edge2,
                                   const Vector3& source, const Vector3& observer, double) {
    if (!Begin(plate1, plate2, edge1, edge2, source, observer)) return 0;
    DifEdgeDifEdgeRayNF* const self = this;
    Settle(&self, 1);
    return PathCount();
}

bool DifEdgeDifEdgeRayNF::Begin(const Plate& plate1, const Plate& plate2, int edge1, int edge2,
                                const Vector3& source, const Vector3& observer) {
    plate1_ = &plate1;
    plate2_ = &plate2;
    // Edge pairs whose points cannot both lie within the fade of their
    // edges' ends carry no path. D2's cone aims at target (the far zone's
    // for a far-field observer).
    Vector3 target;
    const auto reachable = [&](const Edge& first, const Edge& second) {
        target = GetFarZone().KellerTarget(observer, second);
        return PairReachable(first, second, source, target, kIterationOffset);
    };
    if (!TakeEdges(plate1, edge1, plate2, edge2, source, observer, reachable)) return false;
    source_ = source;
    observer_ = observer;
    // The iteration asks for the points only; the one wedge state it needs,
    // edge 1's for moving D1 off a wedge of several faces (a single face
    // needs none), depends on X only when the source lies in a face plane:
    // it is set in every pass then, else in the first alone. The step off
    // the edge follows it; the source's foot on edge 1 and the observer's on
    // edge 2 stay put.
    wedgeSet_ = edge1_.FaceCount() <= 1;
    if (wedgeSet_) step_ = edge1_.Displacement(kIterationOffset);
    sourceFoot_ = edge1_.FootOf(source);
    observerFoot_ = edge2_.FootOf(target);
    iteration_.emplace(edge2_, StartOn(edge2_, edge1_), TightlySettled(), kTightPasses);
    return true;
}

bool DifEdgeDifEdgeRayNF::Pass() {
    const Vector3& x = iteration_->Estimate();
    if (!wedgeSet_) {
        wedgeSet_ = !edge1_.SetWedge(source_, x);
        step_ = edge1_.Displacement(kIterationOffset);
    }
    d1_ = edge1_.KellerPoint(sourceFoot_, edge1_.FootOf(x));
    off_ = d1_ + step_;
    d2_ = edge2_.KellerPoint(edge2_.FootOf(off_), observerFoot_);
    return iteration_->Next(d1_, d2_);
}

void DifEdgeDifEdgeRayNF::End() {
    if (!iteration_->Settled()) return;
    // Where a wire's end rests on edge 1's rim, its plate is the wire's
    // face there and edge 1 diffracts no more than its single diffraction
    // does (Plate::RimDiffractionWeight).
    const double share = Fades(source_, d1_, d2_, observer_) *
                         plate1_->RimDiffractionWeight(edgeNumber1_, d1_, source_, d2_);
    if (share == 0.0) return;
    // Edge 2's wedge as the second diffraction sees it, for the shadow test.
    edge2_.ComputeWedgeNormals(off_, observer_);
    KeepPath({source_, d1_, d2_, observer_}, share);
}

void DifEdgeDifEdgeRayNF::Settle(DifEdgeDifEdgeRayNF* const* rays, int count) {
    for (int first = 0; first < count; first += kSettledTogether) {
        const int group = std::min(kSettledTogether, count - first);
        std::array<bool, kSettledTogether> going{};
        going.fill(true);
        for (bool any = true; any;) {
            any = false;
            for (int k = 0; k < group; ++k) {
                if (!going[k]) continue;
                going[k] = rays[first + k]->Pass();
                any = any || going[k];
            }
        }
    }
    for (int k = 0; k < count; ++k) rays[k]->End();
}

Line DifEdgeDifEdgeRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0) return Ray::GetSection(i, s, displaced);
    return SectionOffEdges(s, kShadowOffset);
}

int DifEdgeDifEdgeRayNF::UsesPlate(const Plate& plate, int s) const {
    return TouchesSection({&plate == plate1_ && HalfPlane1(), &plate == plate2_ && HalfPlane2()},
                          s);
}

bool DifEdgeDifEdgeRayNF::CarryField(EMSource& source, ElecField& field) {
    const RayPath& path = *GetPath(1);
    const Vector3 p1 = path.GetPoint(1);
    const Vector3 d1 = path.GetPoint(2);
    const Vector3 d2 = path.GetPoint(3);
    const Vector3 p2 = path.GetPoint(4);
    ShadowBoundaryWaves waves(edge1_, field, p1, d1, d2);
    waves.Diffract(edge2_, d1, d2, p2);
    // Where edge 2 cuts off edge 1's single diffraction (near edge 2's
    // shadow boundary of edge 1's wave), the double diffraction makes up for
    // that diffraction's field at the path's end, which takes edge 1's
    // distance parameter of the whole path to the end: edge 1 takes it too.
    // Each edge takes the distance parameter of the whole path by the
    // nearness of the other edge's shadow boundary (ShadowBoundaryNearness)
    // and keeps its own elsewhere, so that the path and its reverse (whose
    // edges swap) agree edge by edge, as reciprocity asks.
    const double before = p1.Distance(d1);
    const double leg = d1.Distance(d2);
    const double after = d2.Distance(p2);
    const double near1 = ShadowBoundaryNearness(p1, d1, d2);
    const double near2 = ShadowBoundaryNearness(d1, d2, p2);
    const double whole1 = DistanceParameterOver(edge1_, field, p1, d1, leg + after) /
                          DistanceParameterOver(edge1_, field, p1, d1, leg);
    const double factor1 = Blend(waves.DistanceFactor(), whole1, near2 * (1.0 - near1 * near1));
    // For edges apart, with D1 off edge 2's face planes, D1 is edge 2's
    // source as it stands: edge 2's shadow boundary then lies where the
    // straight ray from D1 past edge 2, which the shadow test of edge 1's own
    // diffraction follows, meets it, and the double diffraction takes over
    // where edge 2's plate cuts that diffraction off (to within the shadow
    // test's step off edge 1). Edges that meet
    // at a corner keep the source moved back: near the corner edge 1's field
    // is carried by the corner's diffraction, whose shadow test does not
    // follow the edge's rays.
    const bool straight = corners_.meeting == EdgeMeeting::kApart && OffFacePlanes(edge2_, d1);
    const Vector3 target = straight ? d2 : SameSideTarget(edge1_, d1, d2, p1);
    const LentField<ElecField> slope(CutSlope(source, path, p1, d1, target, near2));
    DiffractAt(edge1_, field, p1, d1, target, 1, factor1, slope.operator->());
    path.TransmitEField(field, nullptr, 2);
    if (field.GetSourceKind() == 0) return false;
    const Vector3 source2 = straight ? d1 : OffEdgeSource(edge1_, d1, p1, kShadowOffset);
    // Edge 2's distance parameter of the whole path: that of a spherical
    // wave from p1 (edge 1 unfolded) over before + leg, towards p2.
    const double whole2 = (before + leg) * after / (before + leg + after) /
                          DistanceParameterOver(edge2_, field, source2, d2, after);
    DiffractAt(edge2_, field, source2, d2, p2, 1,
               Blend(1.0, whole2, near1 * (1.0 - near2 * near2)));
    path.TransmitEField(field, nullptr, 3);
    return true;
}

ElecField* DifEdgeDifEdgeRayNF::CutSlope(EMSource& source, const RayPath& path,
                                         const Vector3& p1, const Vector3& d1,
                                         const Vector3& target, double cut) {
    // Below this weight the slope term is left out: its field is smaller
    // than the roundings of the rest, and the source's slope field costs.
    constexpr double kNegligible = 1e-6;
    if (slopeDiffraction_ == 0 || cut < kNegligible) return nullptr;
    edge1_.ComputeWedgeNormals(p1, target);
    ElecField* slope = SlopeAt(source, edge1_, d1);
    path.TransmitEField(*slope, nullptr, 1);
    slope->Multiply(Complex(cut, 0.0));
    return slope;
}

void DifEdgeDifEdgeRayNF::PrintLabel(const ElecField& field) const {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), "DE-DE (%i, %i, %i, %i)  ", plate1_->Number(), edgeNumber1_,
                 plate2_->Number(), edgeNumber2_);
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
