#include "EdgePairRay.h"

#include "EdgePathSteps.h"

namespace orvo {

EdgePairRay::EdgePairRay(double frequency) : MultiEdgeRay(frequency) {}

bool EdgePairRay::PairReachable(const Edge& first, const Edge& second, const Vector3& source,
                                const Vector3& target, double offset) const {
    const EndReach reach1 = FadeReach(corners_.first, kMinSpacing);
    const EndReach reach2 = FadeReach(corners_.second, kMinSpacing);
    return NextEdgeReachable(first, reach1, second, reach2, target, offset) &&
           NextEdgeReachable(second, reach2, first, reach1, source, 0.0);
}

bool EdgePairRay::OnEdges(const Vector3& d1, const Vector3& d2) const {
    const bool far = d1.Length() > kFarPoint || d2.Length() > kFarPoint;
    return edge1_.InBox(d1) && edge2_.InBox(d2) && !far;
}

double EdgePairRay::Fades(const Vector3& before, const Vector3& d1, const Vector3& d2,
                          const Vector3& after) const {
    if (!ConsecutivelyApart({before, d1}, kMinSpacing) ||
        !ConsecutivelyApart({d2, after}, kMinSpacing)) {
        return 0.0;
    }
    // A factor of 0 leaves the product 0 whatever the others.
    const double fade1 = CornerFade(edge1_, d1, corners_.first, kMinSpacing);
    if (fade1 == 0.0) return 0.0;
    const double fade2 = CornerFade(edge2_, d2, corners_.second, kMinSpacing);
    if (fade2 == 0.0) return 0.0;
    return fade1 * fade2 * SpacingFade(corners_.meeting, d1, d2, kMinSpacing);
}

Line EdgePairRay::SectionOffEdges(int s, double offset) const {
    const RayPath& path = *GetPath(1);
    // Point k of the path moved off edge.
    const auto moved = [&](const Edge& edge, int k) {
        Vector3 point = path.GetPoint(k);
        edge.Displace(point, offset);
        return point;
    };
    if (s == 1) return Line(path.GetPoint(1), moved(edge1_, 2));
    if (s == 2) return Line(moved(edge1_, 2), moved(edge2_, 3));
    return Line(moved(edge2_, 3), path.GetPoint(4));
}

}  // namespace orvo
