#include "EdgePairRay.h"

#include "EdgePathSteps.h"

namespace orvo {

EdgePairRay::EdgePairRay(double frequency) : MultiEdgeRay(frequency) {}

bool EdgePairRay::PairReachable(const Edge& first, const Edge& second, const Vector3& source,
                                const Vector3& target, double offset) const {
    const EndReach reach1 = FadeReach(shared1_, kMinSpacing);
    const EndReach reach2 = FadeReach(shared2_, kMinSpacing);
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
    return CornerFade(edge1_, d1, shared1_, kMinSpacing) *
           CornerFade(edge2_, d2, shared2_, kMinSpacing) * SpacingFade(meeting_, d1, d2, kMinSpacing);
}

Line EdgePairRay::SectionOffEdges(int s, double offset) const {
    const RayPath& path = *GetPath(1);
    Vector3 d1 = path.GetPoint(2);
    Vector3 d2 = path.GetPoint(3);
    edge1_.Displace(d1, offset);
    edge2_.Displace(d2, offset);
    if (s == 1) return Line(path.GetPoint(1), d1);
    if (s == 2) return Line(d1, d2);
    return Line(d2, path.GetPoint(4));
}

}  // namespace orvo
