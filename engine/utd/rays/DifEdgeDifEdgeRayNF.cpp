#include "DifEdgeDifEdgeRayNF.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "EdgePathSteps.h"
#include "ElecField.h"
#include "GrazingPassage.h"
#include "Plate.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// How far D1 moves off edge 1 to be the source of edge 2's cone in the
// iteration, and how far the shadow test moves it, as does the second
// diffraction where it does not take D1 itself (CarryField).
constexpr double kIterationOffset = 0.01;
constexpr double kShadowOffset = 0.02;

// The point of edge nearest to d: d itself on the edge, its nearer end for
// a Keller point within the fade beyond an end, whose path leaves across
// the plate as the corner's does.
Vector3 OnEdge(const Edge& edge, const Vector3& d) {
    Vector3 foot;
    edge.Distance(d, foot);
    return foot;
}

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
    const Vector3 p2 = path.GetPoint(4);
    if (!DiffractTwice(source, field, path, p1, d1,
                       straight ? d2 : SameSideTarget(edge1_, d1, d2, p1),
                       straight ? d1 : OffEdgeSource(edge1_, d1, p1, kShadowOffset), d2, p2,
                       straight, slopeDiffraction_ != 0)) {
        return false;
    }
    if (passFarRims_) field.Multiply(Complex(FarRimShare(d1, p2), 0.0) * SecondRimShare(d2, p2));
    return true;
}

double DifEdgeDifEdgeRayNF::FarRimShare(const Vector3& d1, const Vector3& p2) const {
    // Where edge 1's own field leaves across its plate and passes the far
    // rim by the knife edge, the knife edge carries the field that the
    // plate's other edges diffract there too: the wave past the rim counts
    // once.
    GrazingShare single;
    if (plate1_ != plate2_ || !GrazingPassage(*plate1_, edgeNumber1_, HalfPlane1(), false, nullptr,
                                              OnEdge(edge1_, d1), p2, single)) {
        return 1.0;
    }
    return 1.0 - single.knife;
}

Complex DifEdgeDifEdgeRayNF::SecondRimShare(const Vector3& d2, const Vector3& p2) const {
    GrazingShare rim;
    if (!GrazingPassage(*plate2_, edgeNumber2_, HalfPlane2(), false, nullptr, OnEdge(edge2_, d2),
                        p2, rim)) {
        return Complex(1.0, 0.0);
    }
    return rim.share;
}

void DifEdgeDifEdgeRayNF::PrintLabel(const ElecField& field) const {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), "DE-DE (%i, %i, %i, %i)  ", plate1_->Number(), edgeNumber1_,
                 plate2_->Number(), edgeNumber2_);
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
