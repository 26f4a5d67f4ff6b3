#pragma once
// The base of the rays that diffract at two plate edges, with or without a
// plate reflection on the way (DifEdgeDifEdgeRayNF,
// DifEdgeDifEdgeRefPlateRayNF, DifEdgeRefPlateDifEdgeRayNF): the edges'
// working copies with the path's wedge states and their numbers, and the
// search steps the three share: taking the edges, the iteration that
// settles the two diffraction points, and the sections moved off the edges.
// Lengths in wavelengths; edge numbers and sections 1-based.

#include <algorithm>
#include <array>
#include <initializer_list>

#include "Edge.h"
#include "EdgePathSteps.h"
#include "FixedPointStep.h"
#include "MultiEdgeRay.h"
#include "Plate.h"

namespace orvo {

class EdgePairRay : public MultiEdgeRay {
protected:
    // The state of the iteration that settles D1 and D2 between its passes:
    // the estimate of D2 the next pass starts from, D1 of the pass before
    // and Broyden's step along edge 2 (FixedPointStep).
    class PairIteration {
    public:
        // first: the first estimate of D2, on second; the points have
        // settled when no point moves by settled (wavelengths), and passes
        // is the most the iteration makes.
        PairIteration(const Line& second, const Vector3& first, double settled = kSettled,
                      int passes = kMaxPasses)
            : step_({&second}), x_(first), settled_(settled), maxPasses_(passes) {}
        const Vector3& Estimate() const { return x_; }
        // After a pass from Estimate() gave d1 and d2: false when the
        // iteration ends (the points have settled, or its passes are done),
        // else moves the estimate on.
        bool Next(const Vector3& d1, const Vector3& d2) {
            ++passes_;
            done_ = d1.Distance(previous_) < settled_ && d2.Distance(x_) < settled_;
            if (done_ || passes_ == maxPasses_) return false;
            previous_ = d1;
            std::array<Vector3, 1> estimate{x_};
            step_.Next(estimate, {d2});
            x_ = estimate[0];
            return true;
        }
        // True once the last pass left the points settled.
        bool Settled() const { return done_; }

    private:
        FixedPointStep<1> step_;
        Vector3 x_;
        Vector3 previous_{1e9, 0.0, 0.0};
        double settled_;
        int maxPasses_;
        int passes_ = 0;
        bool done_ = false;
    };

    // frequency in MHz; pathCount paths made (the edge path first).
    explicit EdgePairRay(double frequency, unsigned pathCount = 1);

    // Clears the last path and takes edge edge1 of plate1 and edge edge2 of
    // plate2 (numbers kept, and how they meet at their corners); their
    // wedges are copied when reachable (first, second), the given edges,
    // holds. False when source is observer, an edge is missing or does not
    // diffract, or reachable fails.
    template <typename Reachable>
    bool TakeEdges(const Plate& plate1, int edge1, const Plate& plate2, int edge2,
                   const Vector3& source, const Vector3& observer, Reachable reachable);
    // False when no path from source over first, then second (the edges
    // taken), to target, with D1 moved offset off first as the source of
    // second's cone, can keep a share of its field (Fades): each point lies
    // within its fade's reach of its edge (FadeReach), D1 where the rays
    // from D2's span meet first's Keller cones, and D2 where those from
    // D1's narrowed span meet second's (KellerSpan).
    bool PairReachable(const Edge& first, const Edge& second, const Vector3& source,
                       const Vector3& target, double offset) const;
    // Settles D1 and D2 by at most kMaxPasses passes of the iteration from
    // x, the first estimate of D2: pass (x, d1, d2) sets the points that the
    // estimate x gives.
    template <typename Pass>
    void SettlePoints(Vector3 x, Pass pass, Vector3& d1, Vector3& d2);
    // The same to TightlySettled() in at most kTightPasses passes; false
    // when the points do not settle.
    template <typename Pass>
    bool SettleTightly(Vector3 x, Pass pass, Vector3& d1, Vector3& d2);
    // True when D1 and D2 lie on their edges, within kFarPoint of the
    // origin.
    bool OnEdges(const Vector3& d1, const Vector3& d2) const;
    // The share of its field the path through D1 and D2 keeps (EndShare).
    double EndShares(const Vector3& d1, const Vector3& d2) const {
        return EndShare(edge1_, d1) * EndShare(edge2_, d2);
    }
    // The move (wavelengths) below which an iteration that must settle
    // tightly has settled: kTightlySettled of the longer edge, the
    // structure's own size (never the distance from the origin).
    double TightlySettled() const {
        return kTightlySettled * std::max(edge1_.Length(), edge2_.Length());
    }
    // The share of its field a path through D1 and D2 keeps, from before
    // (its source, or a point before) to after: CornerFade at D1 and D2 and
    // SpacingFade of the two, or none where D1 lies nearer than kMinSpacing
    // to before or D2 to after.
    double Fades(const Vector3& before, const Vector3& d1, const Vector3& d2,
                 const Vector3& after) const;
    // Section s (1 to 3) of a path whose points 2 and 3 are D1 and D2, both
    // moved offset off their edges.
    Line SectionOffEdges(int s, double offset) const;
    // Carries field, the incident field at D1 for the whole path, over both
    // edges and along path's sections 2 and 3: edge 1 diffracts at d1 the
    // ray from p1 towards aim1, edge 2 at d2 the ray from from2 towards end
    // (the path's end, or its mirror image in a plate that reflects it
    // after). Where edge 2 cuts off edge 1's single diffraction (near edge
    // 2's shadow boundary of edge 1's wave), the double diffraction makes up
    // for that diffraction's field at the end, which takes edge 1's slope
    // term and its distance parameter of the whole path: with nearCut set
    // (edges apart, edge 2 seeing D1 itself), edge 1 takes both by the
    // nearness of edge 2's shadow boundary (ShadowBoundaryNearness), the
    // slope term with slopes set, and each edge the whole path's distance
    // parameter by the nearness of the other's boundary, its own kept near
    // its own boundary, so that the path and its reverse (whose edges swap)
    // agree edge by edge. False when a diffraction leaves no ray.
    bool DiffractTwice(EMSource& source, ElecField& field, const RayPath& path,
                       const Vector3& p1, const Vector3& d1, const Vector3& aim1,
                       const Vector3& from2, const Vector3& d2, const Vector3& end,
                       bool nearCut, bool slopes);
    // True when edge 1 (edge 2) is a half plane.
    bool HalfPlane1() const { return edge1_.InteriorAngle() == 0.0; }
    bool HalfPlane2() const { return edge2_.InteriorAngle() == 0.0; }

    int edgeNumber1_ = 0;
    int edgeNumber2_ = 0;
    // How the edges meet, which the fades and their reach depend on.
    CornerMeeting corners_{{false, false}, {false, false}, EdgeMeeting::kApart};
    Edge edge1_{Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0)};
    Edge edge2_{Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0)};
};

template <typename Reachable>
bool EdgePairRay::TakeEdges(const Plate& plate1, int edge1, const Plate& plate2, int edge2,
                            const Vector3& source, const Vector3& observer, Reachable reachable) {
    Reset();
    edgeNumber1_ = edge1;
    edgeNumber2_ = edge2;
    const Edge* first = plate1.GetSide(edge1);
    const Edge* second = plate2.GetSide(edge2);
    if (source == observer || first == nullptr || second == nullptr || !first->IsActive() ||
        !second->IsActive()) {
        return false;
    }
    corners_ = MeetingAtCorners(*first, *second);
    if (!reachable(*first, *second)) return false;
    edge1_.CopyWedge(*first);
    edge2_.CopyWedge(*second);
    return true;
}

template <typename Pass>
void EdgePairRay::SettlePoints(Vector3 x, Pass pass, Vector3& d1, Vector3& d2) {
    PairIteration iteration(edge2_, x);
    do {
        pass(iteration.Estimate(), d1, d2);
    } while (iteration.Next(d1, d2));
}

template <typename Pass>
bool EdgePairRay::SettleTightly(Vector3 x, Pass pass, Vector3& d1, Vector3& d2) {
    PairIteration iteration(edge2_, x, TightlySettled(), kTightPasses);
    do {
        pass(iteration.Estimate(), d1, d2);
    } while (iteration.Next(d1, d2));
    return iteration.Settled();
}

}  // namespace orvo
