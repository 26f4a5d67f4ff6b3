#include "EdgePairRay.h"

#include <algorithm>

#include "EdgePathSteps.h"

namespace orvo {

EdgePairRay::EdgePairRay(double frequency, unsigned pathCount)
    : MultiEdgeRay(frequency, pathCount) {}

namespace {

// How far (wavelengths) a span is widened for the roundings, and for the
// settled iteration's estimate of D2 that D1 is found from.
constexpr double kSpanMargin = 1e-3;

// A span of positions along an edge's line (wavelengths from its start).
struct Span {
    double low;
    double high;
};

// Narrows span, of a point on edge, to the Keller points of rays to target
// from within offset of from's points in fromSpan; false when none is left.
bool Narrow(Span& span, const Edge& edge, const Edge& from, const Span& fromSpan, double offset,
            const Vector3& target) {
    const Vector3& d = from.Direction();
    double low = 0.0;
    double high = 0.0;
    if (!KellerSpan(from.Start() + d * fromSpan.low, from.Start() + d * fromSpan.high, offset, edge,
                    target, low, high)) {
        return true;
    }
    span.low = std::max(span.low, low - kSpanMargin);
    span.high = std::min(span.high, high + kSpanMargin);
    return span.low <= span.high;
}

}  // namespace

bool EdgePairRay::PairReachable(const Edge& first, const Edge& second, const Vector3& source,
                                const Vector3& target, double offset) const {
    const EndReach reach1 = FadeReach(corners_.first, kMinSpacing);
    const EndReach reach2 = FadeReach(corners_.second, kMinSpacing);
    Span span1{-reach1.start, first.Length() + reach1.end};
    Span span2{-reach2.start, second.Length() + reach2.end};
    // D1 first: the searches that ask for a pair have mostly found already
    // that D2 can reach its observer from D1's whole span (ObserverReach).
    return Narrow(span1, first, second, span2, kSpanMargin, source) &&
           Narrow(span2, second, first, span1, offset, target);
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
