// Double diffraction across an end cap: a ray from the source diffracts at
// one rim point, runs straight across the cap face and diffracts at a second
// rim point towards the observer. The cap-plane frame holds the rim as the
// ellipse (x/A)^2 + (y/b)^2 = 1, A = a / sin(th). Lengths in wavelengths.

#include <algorithm>
#include <cmath>

#include "ArrayDouble.h"
#include "Constants.h"
#include "EndCap.h"
#include "GeometryFunctions.h"
#include "ReportError.h"

namespace orvo {

namespace {

constexpr double kResidual = 0.001;
constexpr int kPathSlots = 8;
// The rim is searched in intervals of 15 degrees of the first rim angle:
// one of 45 degrees may hold two paths, whose residuals at its ends then
// share a sign (the paths over a cap beside the one across its diameter).
constexpr int kIntervals = 24;
// The width (radians of the first rim angle) to which a crossing of the
// residual is followed, in at most kRootSteps steps.
constexpr double kRootWidth = 1e-8;
constexpr int kRootSteps = 60;
// First rim angles (degrees) closer than this belong to one path.
constexpr double kSamePath = 0.1;

bool SameSign(double a, double b) { return (a < 0.0) == (b < 0.0); }

}  // namespace

Vector3 EndCap::CrossingDirection(double alpha, double w, int warn) const {
    const double bigA = a_ / sinTilt_;
    const Vector3 f = Vector3(-bigA * std::sin(alpha), b_ * std::cos(alpha), 0.0).Normalized();
    // v . f = w with |v| = 1: vy^2 + p vy + (w^2 - fx^2) = 0.
    const double p = -2.0 * f.y * w;
    double discriminant = p * p - 4.0 * (w * w - f.x * f.x);
    if (std::fabs(discriminant) < 1e-6) discriminant = std::fabs(discriminant);
    if (discriminant < 0.0) {
        ReportError("EndCap", "Root negative number finding double diffraction rays");
        return Vector3();
    }
    const Vector3 r1(bigA * std::cos(alpha), b_ * std::sin(alpha), 0.0);
    Vector3 best;
    // Of the unit vectors with vy a root and either sign of vx (the law
    // alone cannot tell the signs apart where f runs along y, at the rim
    // angles 0 and pi): those that obey the law, of these those that run
    // into the cap (against the rim's outward normal), of these the one
    // that obeys it best.
    const Vector3 outward(r1.x / (bigA * bigA), r1.y / (b_ * b_), 0.0);
    double bestResidual = 0.0;
    int bestRank = -1;
    for (double vy : {(std::sqrt(discriminant) - p) / 2.0, -(std::sqrt(discriminant) + p) / 2.0}) {
        vy = std::clamp(vy, -1.0, 1.0);
        for (const double sign : {1.0, -1.0}) {
            const Vector3 v(sign * std::sqrt(1.0 - vy * vy), vy, 0.0);
            const double residual = std::fabs(w - v.Dot(f));
            const int rank = (residual <= kResidual ? 2 : 0) + (v.Dot(outward) < 0.0 ? 1 : 0);
            if (rank > bestRank || (rank == bestRank && residual < bestResidual)) {
                best = v;
                bestResidual = residual;
                bestRank = rank;
            }
        }
    }
    if (warn != 0 && std::fabs(w - best.Dot(f)) > kResidual) {
        ReportWarning("EndCap", "Computation of double diffraction direction failed");
    }
    return best;
}

double EndCap::CrossingAngle(const Vector3& capSource, double alpha, int warn) const {
    const double bigA = a_ / sinTilt_;
    const Vector3 r1(bigA * std::cos(alpha), b_ * std::sin(alpha), 0.0);
    const Vector3 f = Vector3(-bigA * std::sin(alpha), b_ * std::cos(alpha), 0.0).Normalized();
    const Vector3 v = CrossingDirection(alpha, (r1 - capSource).Normalized().Dot(f), warn);
    if (v.Length() == 0.0) return alpha;  // after the fatal error: no crossing
    // R1 + lambda v on the rim ellipse.
    const double b2 = b_ * b_;
    const double a2 = bigA * bigA;
    const double qa = b2 * v.x * v.x + a2 * v.y * v.y;
    const double qb = 2.0 * (a2 * v.y * r1.y + b2 * v.x * r1.x);
    const double qc = b2 * r1.x * r1.x + a2 * r1.y * r1.y - a2 * b2;
    double discriminant = qb * qb - 4.0 * qa * qc;
    if (discriminant < 0.0) {
        if (warn != 0) ReportWarning("EndCap", "Double diffraction angle computation failed");
        discriminant = 0.0;
    }
    const double root = std::sqrt(discriminant);
    const Vector3 first = r1 + v * ((-qb + root) / (2.0 * qa));
    const Vector3 r2 = (first - r1).Length() > 0.001 ? first : r1 + v * ((-qb - root) / (2.0 * qa));
    return std::atan2(bigA * r2.y, b_ * r2.x);
}

double EndCap::SecondRimAngle(const Vector3& capSource, double alpha) const {
    return CrossingAngle(capSource, alpha, 0);
}

// The source and observer of a double-diffraction search, in the cylinder
// frame and (the source) the cap-plane frame.
struct EndCap::CrossingProblem {
    Vector3 source;
    Vector3 capSource;
    Vector3 observer;
};

// A first rim angle with its second rim angle and the residual there.
struct EndCap::CrossingSample {
    double alpha = 0.0;
    double beta = 0.0;
    double residual = 0.0;
};

double EndCap::SecondAngle(const CrossingProblem& problem, double alpha) const {
    double beta = CrossingAngle(problem.capSource, alpha, 1);
    // The law at the first rim point, in space.
    const Vector3 e = LocalRimTangent(alpha).Normalized();
    const Vector3 rim1 = LocalRimPoint(alpha);
    const Vector3 i = (rim1 - problem.source).Normalized();
    Vector3 o = (LocalRimPoint(beta) - rim1).Normalized();
    if (std::fabs(e.Dot(o) + e.Dot(i)) < kResidual && std::fabs(e.Dot(i) - e.Dot(o)) > kResidual) {
        beta = -beta;
        o = (LocalRimPoint(beta) - rim1).Normalized();
    }
    if (std::fabs(e.Dot(i) - e.Dot(o)) > kResidual) {
        ReportWarning("EndCap", "Computation of double diffraction direction failed");
    }
    return beta;
}

double EndCap::SecondResidual(const Vector3& observer, double alpha, double beta) const {
    const Vector3 r1 = LocalRimPoint(alpha);
    const Vector3 r2 = LocalRimPoint(beta);
    const Vector3 e2 = LocalRimTangent(beta).Normalized();
    return e2.Dot((r2 - r1).Normalized()) - e2.Dot((observer - r2).Normalized());
}

double EndCap::DoubleDiffractionAngle(const Vector3& source, double alpha) const {
    const Vector3 local = ToLocal(source, 1);
    return SecondAngle({local, CylinderToCap(local), Vector3()}, alpha);
}

double EndCap::DoubleDiffractionResidual(const Vector3& observer, double alpha, double beta) const {
    return SecondResidual(ToLocal(observer, 1), alpha, beta);
}

bool EndCap::FindDoubleDiffractionAngle(const CrossingProblem& problem, const CrossingSample& low,
                                        const CrossingSample& high, double& alpha,
                                        double& beta) const {
    // No crossing inside: no path. (A root at an end is a crossing of one
    // of the two intervals that share it; an end merely near a root, where
    // the residual is flat, would be a second path a few degrees off the
    // first, and two roots that touch without crossing are a caustic, which
    // the rim integral takes over.)
    if (SameSign(low.residual, high.residual)) return false;
    // A crossing is followed down to kRootWidth, not only until the residual
    // is below kResidual: where the ray crosses the cap near a diameter the
    // residual is flat, and a point 1.5 degrees off the root already meets
    // it (the path and its reverse then diffract at different rim points).
    // False position with the Illinois halving keeps the crossing bracketed
    // and converges in a few steps.
    CrossingSample a = low, b = high, estimate = low;
    int kept = 0;
    for (int step = 0; step < kRootSteps && b.alpha - a.alpha >= kRootWidth; ++step) {
        double middle = b.alpha - b.residual * (b.alpha - a.alpha) / (b.residual - a.residual);
        if (!(middle > a.alpha && middle < b.alpha)) middle = 0.5 * (a.alpha + b.alpha);
        const double previous = estimate.alpha;
        estimate.alpha = middle;
        estimate.beta = SecondAngle(problem, middle);
        estimate.residual = SecondResidual(problem.observer, middle, estimate.beta);
        if (estimate.residual == 0.0 || std::fabs(middle - previous) < kRootWidth) break;
        if (SameSign(estimate.residual, a.residual)) {
            a = estimate;
            if (kept == 1) b.residual *= 0.5;
            kept = 1;
        } else {
            b = estimate;
            if (kept == 2) a.residual *= 0.5;
            kept = 2;
        }
    }
    alpha = estimate.alpha;
    beta = estimate.beta;
    // A jump of the residual (where the second rim point wraps) is no root.
    return std::fabs(estimate.residual) < kResidual;
}

int EndCap::FindDoubleDiffractionPaths(const Vector3& source, const Vector3& observer,
                                       ArrayDouble& first, ArrayDouble& second) const {
    int count = 0;
    double residuals[kPathSlots + 1] = {};
    const double width = 2.0 * PI / kIntervals;
    const Vector3 local = ToLocal(source, 1);
    const CrossingProblem problem{local, CylinderToCap(local), ToLocal(observer, 1)};
    CrossingSample ends[kIntervals + 1];
    for (int j = 0; j <= kIntervals; ++j) {
        ends[j].alpha = (j + 0.5) * width;
        ends[j].beta = SecondAngle(problem, ends[j].alpha);
        ends[j].residual = SecondResidual(problem.observer, ends[j].alpha, ends[j].beta);
    }
    for (int j = 1; j <= kIntervals; ++j) {
        double alpha = 0.0, beta = 0.0;
        if (!FindDoubleDiffractionAngle(problem, ends[j - 1], ends[j], alpha, beta) ||
            std::fabs(alpha - beta) <= 0.001) {
            continue;
        }
        const double residual = std::fabs(SecondResidual(problem.observer, alpha, beta));
        alpha = WrapAngle(alpha);
        beta = WrapAngle(beta);
        // One path found from the ends of two intervals counts once, also
        // where the ends are 0 and 2 pi; of two bisections that end within
        // kSamePath of each other the better one stays.
        int known = 0;
        for (int k = 1; k <= count; ++k) {
            double apart = std::fabs(first[static_cast<std::size_t>(k)] - RadToDeg(alpha));
            apart = std::min(apart, 360.0 - apart);
            if (apart < kSamePath) known = k;
        }
        if (known != 0 && residuals[known] <= residual) continue;
        if (known == 0 && count == kPathSlots) continue;
        const int slot = known != 0 ? known : ++count;
        first[static_cast<std::size_t>(slot)] = RadToDeg(alpha);
        second[static_cast<std::size_t>(slot)] = RadToDeg(beta);
        residuals[slot] = residual;
    }
    return count;
}

}  // namespace orvo
