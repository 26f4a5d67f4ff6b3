// The pre-filters of the multi-edge searches against what they stand in
// for: the reach of a point's fade beyond an edge's end against the fade
// itself, scanned in fine steps, and the test that skips an edge before the
// iteration and the span of Keller points against Keller points found by
// Fermat's principle (the shortest path from a point to a target over the
// edge's line) from points all over the region a ray may come from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "Edge.h"
#include "EdgePathSteps.h"
#include "Line.h"
#include "Vector3.h"

namespace orvo {
namespace {

// A point within a wavelength of an edge's end keeps a share of its field
// only up to FadeReach beyond the end, at a shared end and a free one, for
// the double diffractions' nearest spacing and a wider one. The reach must
// also stay tight: a point nine tenths of the reach beyond the end still
// keeps a share, so that the searches skip the pairs whose points settle
// farther.
TEST(EdgePathStepsTest, FadeReachSparesNoPointWithAShare) {
    struct Case {
        const char* name;
        SharedEnds shared;
        double minimum;  // wavelengths
    };
    const Case cases[] = {
        {"free ends", {false, false}, 0.01},
        {"start shared", {true, false}, 0.01},
        {"end shared", {false, true}, 0.01},
        {"both shared, wider spacing", {true, true}, 0.05},
    };
    const Edge edge(Vector3(0.2, -0.1, 0.3), Vector3(1.5, 0.3, 0.1));
    for (const Case& c : cases) {
        const EndReach reach = FadeReach(c.shared, c.minimum);
        for (const bool atStart : {true, false}) {
            const Vector3 end = atStart ? edge.Start() : edge.End();
            const Vector3 outward = atStart ? -edge.Direction() : edge.Direction();
            const double limit = atStart ? reach.start : reach.end;
            for (int k = 0; k <= 10000; ++k) {
                const double beyond = 1e-4 * k;
                const double fade = CornerFade(edge, end + outward * beyond, c.shared, c.minimum);
                if (beyond > limit) {
                    EXPECT_EQ(fade, 0.0)
                        << c.name << (atStart ? ", start" : ", end") << ", " << beyond << " beyond";
                }
            }
            EXPECT_GT(CornerFade(edge, end + outward * (0.9 * limit), c.shared, c.minimum), 0.0)
                << c.name << (atStart ? ", start" : ", end");
        }
    }
}

// The point on line (start s, unit direction e) where the path from p to
// target over the line is shortest, by golden-section search: the path
// length is convex along the line.
double ShortestPathFoot(const Vector3& s, const Vector3& e, const Vector3& p, const Vector3& target,
                        bool far = false) {
    const auto length = [&](double u) {
        const Vector3 x = s + e * u;
        return x.Distance(p) + x.Distance(target);
    };
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    // A target far away draws the point no farther than its own distance.
    double low = far ? -2e4 : -100.0;
    double high = far ? 2e4 : 100.0;
    while (high - low > 1e-9 * (far ? 1e4 : 1.0)) {
        const double a = high - ratio * (high - low);
        const double b = low + ratio * (high - low);
        if (length(a) < length(b)) {
            high = b;
        } else {
            low = a;
        }
    }
    return 0.5 * (low + high);
}

// NextEdgeReachable with each end's own reach: seeded random previous
// edges and targets beside an end of the next edge (where the Keller points
// pass the end by a little), random offsets, and each end's reach either a
// shared corner's or a free end's. Wherever a ray from a point within offset
// of the previous edge, lengthened by its reaches, has its Keller point
// within the next edge's reaches, the test must keep the pair; and it must
// skip some.
TEST(EdgePathStepsTest, NextEdgeReachableKeepsEveryKellerPointWithinReach) {
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto across = [&] { return 2.0 * unit(random) - 1.0; };
    const Line next(Vector3(0.0, 0.0, 0.0), Vector3(1.2, 0.0, 0.0));
    // A point whose foot on next's line lies up to 0.8 beyond its start or
    // end (side), or up to 0.2 inside.
    const auto beside = [&](bool atStart) {
        const double x = atStart ? 0.2 - unit(random) : 1.0 + unit(random);
        return Vector3(x, across(), across());
    };
    const auto reach = [&] { return unit(random) < 0.5 ? 0.011 : 0.501; };
    int skipped = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const bool atStart = unit(random) < 0.5;
        const Line previous(beside(atStart), beside(atStart));
        const Vector3 target = beside(atStart);
        const double offset = 0.02 * unit(random);
        const EndReach along{reach(), reach()};
        const EndReach beyond{reach(), reach()};
        const bool reachable = NextEdgeReachable(previous, along, next, beyond, target, offset);
        skipped += reachable ? 0 : 1;
        const double length = previous.Length();
        for (int k = 0; k < 40; ++k) {
            const double t = -along.start + (length + along.start + along.end) * unit(random);
            Vector3 step(across(), across(), across());
            step = step * (offset * unit(random) / step.Length());
            const Vector3 p = previous.Start() + previous.Direction() * t + step;
            const double u = ShortestPathFoot(next.Start(), next.Direction(), p, target);
            const bool within = u >= -beyond.start && u <= next.Length() + beyond.end;
            EXPECT_TRUE(reachable || !within) << "trial " << trial << ", Keller point at " << u;
        }
    }
    EXPECT_GT(skipped, 0);
}

// KellerSpan: seeded random segments, offsets and targets near and far
// (a far-field observer 10^4 wavelengths away). The Keller point of the ray
// from every point within offset of the segment, found by Fermat's
// principle, must lie within the span; and the span must be narrower than
// the feet of the segment's ends and of the target (what it replaces).
TEST(EdgePathStepsTest, KellerSpanHoldsEveryKellerPoint) {
    std::mt19937 random(1217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto point = [&] {
        return Vector3(4.0 * unit(random) - 2.0, 4.0 * unit(random) - 2.0,
                       4.0 * unit(random) - 2.0);
    };
    const Line next(Vector3(-0.3, 0.2, 0.1), Vector3(0.9, -0.4, 0.5));
    int narrower = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const Vector3 p0 = point();
        const Vector3 p1 = point();
        const double offset = 0.05 * unit(random);
        const bool far = trial % 3 == 0;
        const Vector3 target = far ? point().Normalized() * 1e4 : point();
        double low = 0.0;
        double high = 0.0;
        ASSERT_TRUE(KellerSpan(p0, p1, offset, next, target, low, high)) << "trial " << trial;
        // Golden-section search finds the point to 1e-9 of its interval,
        // which is 1e-7 of the far target's distance.
        const double tolerance = far ? 1e-4 : 1e-7;
        for (int k = 0; k < 40; ++k) {
            Vector3 step = point();
            step = step * (offset * unit(random) / step.Length());
            const Vector3 p = p0 + (p1 - p0) * unit(random) + step;
            const double u = ShortestPathFoot(next.Start(), next.Direction(), p, target, far);
            EXPECT_GE(u, low - tolerance) << "trial " << trial;
            EXPECT_LE(u, high + tolerance) << "trial " << trial;
        }
        const auto foot = [&](const Vector3& q) {
            return (q - next.Start()).Dot(next.Direction());
        };
        const double hullLow = std::min({foot(p0), foot(p1), foot(target)}) - offset;
        const double hullHigh = std::max({foot(p0), foot(p1), foot(target)}) + offset;
        EXPECT_GE(low, hullLow - 1e-9);
        EXPECT_LE(high, hullHigh + 1e-9);
        narrower += high - low < 0.5 * (hullHigh - hullLow) ? 1 : 0;
    }
    EXPECT_GT(narrower, 0);
}

}  // namespace
}  // namespace orvo
