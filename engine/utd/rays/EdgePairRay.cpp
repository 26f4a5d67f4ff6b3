#include "EdgePairRay.h"

#include <algorithm>
#include <cmath>

#include "EdgeIncidence.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "RayPath.h"
#include "ShadowBoundaryWaves.h"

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

namespace {

// own blended with whole by weight (0 to 1); own alone where whole is not
// a positive number.
double Blend(double own, double whole, double weight) {
    if (!(std::isfinite(whole) && whole > 0.0)) return own;
    return own + weight * (whole - own);
}

// Below this weight the slope term is left out: its field is smaller than
// the roundings of the rest, and the source's slope field costs.
constexpr double kNegligibleSlope = 1e-6;

}  // namespace

bool EdgePairRay::DiffractTwice(EMSource& source, ElecField& field, const RayPath& path,
                                const Vector3& p1, const Vector3& d1, const Vector3& aim1,
                                const Vector3& from2, const Vector3& d2, const Vector3& end,
                                bool nearCut, bool slopes) {
    ShadowBoundaryWaves waves(edge1_, field, p1, d1, d2);
    waves.Diffract(edge2_, d1, d2, end);
    const double before = p1.Distance(d1);
    const double leg = d1.Distance(d2);
    const double after = d2.Distance(end);
    const double near1 = nearCut ? ShadowBoundaryNearness(p1, d1, d2) : 0.0;
    const double near2 = nearCut ? ShadowBoundaryNearness(d1, d2, end) : 0.0;
    const double whole1 = DistanceParameterOver(edge1_, field, p1, d1, leg + after) /
                          DistanceParameterOver(edge1_, field, p1, d1, leg);
    const double factor1 = Blend(waves.DistanceFactor(), whole1, near2 * (1.0 - near1 * near1));
    ElecField* slope = nullptr;
    if (slopes && near2 > kNegligibleSlope) {
        edge1_.ComputeWedgeNormals(p1, aim1);
        slope = SlopeAt(source, edge1_, d1);
        path.TransmitEField(*slope, nullptr, 1);
        slope->Multiply(Complex(near2, 0.0));
    }
    const LentField<ElecField> lentSlope(slope);
    DiffractAt(edge1_, field, p1, d1, aim1, 1, factor1, slope);
    path.TransmitEField(field, nullptr, 2);
    if (field.GetSourceKind() == 0) return false;
    // Edge 2's distance parameter of the whole path: that of a spherical
    // wave from p1 (edge 1 unfolded) over before + leg, towards end.
    const double whole2 = (before + leg) * after / (before + leg + after) /
                          DistanceParameterOver(edge2_, field, from2, d2, after);
    DiffractAt(edge2_, field, from2, d2, end, 1,
               Blend(1.0, whole2, near1 * (1.0 - near2 * near2)));
    path.TransmitEField(field, nullptr, 3);
    return true;
}

}  // namespace orvo
