#include "DifEdgeDifEdgeDifEdgeRayNF.h"

#include <algorithm>
#include <cstdio>

#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FixedPointStep.h"
#include "Plate.h"
#include "RunOutput.h"
#include "ShadowBoundaryWaves.h"

namespace orvo {

namespace {

// How far a diffraction point moves off its edge as the source of the next
// edge's cone, in the iteration and in the evaluation.
constexpr double kOffset = 0.02;
constexpr double kShadowOffset = 1e-4;

}  // namespace

DifEdgeDifEdgeDifEdgeRayNF::DifEdgeDifEdgeDifEdgeRayNF(double frequency)
    : MultiEdgeRay(frequency) {}

int DifEdgeDifEdgeDifEdgeRayNF::FindPaths(const Plate& plateA, const Plate& plateB,
                                          const Plate& plateC, int edge1, int edge2, int edge3,
                                          const Vector3& source, const Vector3& observer,
                                          double radius) {
    Reset();
    plates_ = {&plateA, &plateB, &plateC};
    edgeNumbers_ = {edge1, edge2, edge3};
    SetObservationRadius(radius);
    const Edge* given[3] = {plateA.GetSide(edge1), plateB.GetSide(edge2), plateC.GetSide(edge3)};
    if (source == observer) return 0;
    for (const Edge* edge : given) {
        if (edge == nullptr || !edge->IsActive()) return 0;
    }
    if (given[0] == given[1] || given[1] == given[2]) return 0;
    // Triples whose points cannot all lie within the fades of their edges'
    // ends carry no path.
    const CornerMeeting meetings[2] = {MeetingAtCorners(*given[0], *given[1]),
                                       MeetingAtCorners(*given[1], *given[2])};
    // Edge 2's ends shared across free space with either neighbour.
    const SharedEnds shared[3] = {meetings[0].first,
                                  {meetings[0].second.start || meetings[1].first.start,
                                   meetings[0].second.end || meetings[1].first.end},
                                  meetings[1].second};
    const EndReach reach[3] = {FadeReach(shared[0], kMinSpacing), FadeReach(shared[1], kMinSpacing),
                               FadeReach(shared[2], kMinSpacing)};
    // D3's cone aims at target (the far zone's for a far-field observer).
    const Vector3 target = GetFarZone().KellerTarget(observer, *given[2]);
    if (!NextEdgeReachable(*given[1], reach[1], *given[2], reach[2], target, kOffset) ||
        !NextEdgeReachable(*given[1], reach[1], *given[0], reach[0], source, 0.0)) {
        return 0;
    }
    for (int k = 0; k < 3; ++k) edges_[k].CopyWedge(*given[k]);
    std::array<Vector3, 3> d;
    if (!SettlePoints(source, target, d)) return 0;
    if (!ConsecutivelyApart({source, d[0]}, kMinSpacing) ||
        !ConsecutivelyApart({d[2], observer}, kMinSpacing)) {
        return 0;
    }
    double share = SpacingFade(meetings[0].meeting, d[0], d[1], kMinSpacing) *
                   SpacingFade(meetings[1].meeting, d[1], d[2], kMinSpacing);
    share *= CornerFade(edges_[0], d[0], shared[0], kMinSpacing) *
             CornerFade(edges_[1], d[1], shared[1], kMinSpacing) *
             CornerFade(edges_[2], d[2], shared[2], kMinSpacing);
    if (share == 0.0) return 0;
    return KeepPath({source, d[0], d[1], d[2], observer}, share);
}

bool DifEdgeDifEdgeDifEdgeRayNF::SettlePoints(const Vector3& source, const Vector3& target,
                                              std::array<Vector3, 3>& points) {
    // The estimates of D2 and D3 that each pass maps to new ones.
    std::array<Vector3, 2> estimates{StartOn(edges_[1], edges_[0]), StartOn(edges_[2], edges_[1])};
    FixedPointStep<2> step({&edges_[1], &edges_[2]});
    double longest = 0.0;
    for (const Edge& edge : edges_) longest = std::max(longest, edge.Length());
    const double settled = kTightlySettled * longest;
    Vector3 previous(1e9, 0.0, 0.0);
    for (int pass = 1; pass <= kTightPasses; ++pass) {
        points[0] = edges_[0].DiffractionPoint(source, estimates[0]);
        for (int k = 1; k < 3; ++k) {
            Vector3 off = points[k - 1];
            edges_[k - 1].Displace(off, kOffset);
            points[k] = edges_[k].DiffractionPoint(off, k == 2 ? target : estimates[1]);
        }
        const bool moving = points[0].Distance(previous) >= settled ||
                            points[1].Distance(estimates[0]) >= settled ||
                            points[2].Distance(estimates[1]) >= settled;
        if (!moving) return true;
        previous = points[0];
        step.Next(estimates, {points[1], points[2]});
    }
    return false;
}

Line DifEdgeDifEdgeDifEdgeRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || s < 1 || s > 4) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(1);
    Vector3 from = path.GetPoint(s);
    Vector3 to = path.GetPoint(s + 1);
    if (s > 1) edges_[s - 2].Displace(from, kShadowOffset);
    if (s < 4) edges_[s - 1].Displace(to, kShadowOffset);
    return Line(from, to);
}

int DifEdgeDifEdgeDifEdgeRayNF::UsesPlate(const Plate& plate, int s) const {
    const auto touches = [&](int k) {
        return &plate == plates_[k] && edges_[k].InteriorAngle() == 0.0;
    };
    return TouchesSection({touches(0), touches(1), touches(2)}, s);
}

bool DifEdgeDifEdgeDifEdgeRayNF::CarryField(EMSource& /*source*/, ElecField& field) {
    const RayPath& path = *GetPath(1);
    // Point k + 1 of the path is diffraction point k.
    Vector3 from = path.GetPoint(1);
    for (int k = 1; k <= 3 && (k == 1 || field.GetSourceKind() != 0); ++k) {
        const Vector3 d = path.GetPoint(k + 1);
        const Vector3 next = path.GetPoint(k + 2);
        const Vector3 aim = k < 3 ? SameSideTarget(edges_[k - 1], d, next, path.GetPoint(k)) : next;
        DiffractAt(edges_[k - 1], field, from, d, aim, 1, DistanceFactor(k, field, from));
        path.TransmitEField(field, nullptr, k + 1);
        from = OffEdgeSource(edges_[k - 1], d, path.GetPoint(k), kOffset);
    }
    return field.GetSourceKind() != 0;
}

double DifEdgeDifEdgeDifEdgeRayNF::DistanceFactor(int k, ElecField& incident,
                                                  const Vector3& from) const {
    const RayPath& path = *GetPath(1);
    ShadowBoundaryWaves waves(edges_[k - 1], incident, from, path.GetPoint(k + 1),
                              path.GetPoint(k + 2));
    for (int j = k + 1; j <= 3; ++j) {
        waves.Diffract(edges_[j - 1], path.GetPoint(j), path.GetPoint(j + 1), path.GetPoint(j + 2));
    }
    return waves.DistanceFactor();
}

void DifEdgeDifEdgeDifEdgeRayNF::PrintLabel(const ElecField& field) const {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), "DE-DE-DE (%i, %i, %i, %i, %i, %i)  ", plates_[0]->Number(),
                 edgeNumbers_[0], plates_[1]->Number(), edgeNumbers_[1], plates_[2]->Number(),
                 edgeNumbers_[2]);
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
