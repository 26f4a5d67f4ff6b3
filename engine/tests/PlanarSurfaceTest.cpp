// Planar polygons: normal, containment, segment crossing and mirroring against
// plain geometry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Constants.h"
#include "Edge.h"
#include "GeometryFunctions.h"
#include "Line.h"
#include "PlanarSurface.h"
#include "RotationMatrix.h"

namespace orvo {
namespace {

// The unit square in z = 0, counter-clockwise about +z.
PlanarSurface UnitSquare() {
    return PlanarSurface({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)});
}

TEST(PlanarSurfaceTest, NormalFollowsCornerOrder) {
    EXPECT_EQ(UnitSquare().Normal(), Vector3(0, 0, 1));
    const PlanarSurface clockwise(
        {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0)});
    EXPECT_EQ(clockwise.Normal(), Vector3(0, 0, -1));
    // A triangle in the plane x + y + z = 1.
    const PlanarSurface tilted({Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)});
    const double c = 1.0 / std::sqrt(3.0);
    EXPECT_EQ(tilted.Normal(), Vector3(c, c, c));
}

TEST(PlanarSurfaceTest, CollinearCornersGiveZeroNormalAndPlaneDistance) {
    const PlanarSurface flat({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)});
    EXPECT_EQ(flat.Normal(), Vector3());
    EXPECT_EQ(flat.DistanceToPlane(Vector3(5, 7, 9)), 0.0);
}

TEST(PlanarSurfaceTest, Containment) {
    const PlanarSurface square = UnitSquare();
    struct Case {
        Vector3 p;
        int inside;
    };
    const Case cases[] = {
        {Vector3(0.5, 0.5, 0), 1},    {Vector3(0.01, 0.99, 0), 1},  {Vector3(1.5, 0.5, 0), 0},
        {Vector3(-0.2, -0.2, 0), 0},  {Vector3(0.5, 0.5, 5e-5), 1},  // within the plane tolerance
        {Vector3(0.5, 0.5, 1e-4), 0},  // 1e-4 off the plane is never inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(square.Contains(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
    // An L-shaped (non-convex) polygon: the notch is outside.
    const PlanarSurface ell({Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(1, 1, 0),
                             Vector3(1, 2, 0), Vector3(0, 2, 0)});
    EXPECT_EQ(ell.Contains(Vector3(0.5, 1.5, 0)), 1);
    EXPECT_EQ(ell.Contains(Vector3(1.5, 1.5, 0)), 0);
    // Off a tilted plane within its tolerance, beside a corner: the point
    // lies beyond the corners' box (x > 1) and still inside the polygon.
    const PlanarSurface tilted({Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)});
    const Vector3 nearCorner = Vector3(1.0 - 2e-5, 1e-5, 1e-5) + tilted.Normal() * 9e-5;
    ASSERT_GT(nearCorner.x, 1.0);
    EXPECT_EQ(tilted.Contains(nearCorner), 1);
}

// Contains decides by the sum of the angles the edges subtend: inside when
// it reaches pi in magnitude. It may skip the sum's arc tangents where the
// sum surely reaches pi; its answer must still be the sum's, bit for bit of
// the same terms, everywhere: deep inside, at and beside edges and corners
// (where a subtended angle nears pi and its sign rests on a rounding), off
// the plane within its tolerance (where the angles near a corner shrink and
// the sum falls short of pi though every edge turns the same way), on a
// plate bent within its 2 degrees, on non-convex and on clockwise polygons.
TEST(PlanarSurfaceTest, ContainmentIsTheAngleSumsEverywhere) {
    const auto polygon = [](const std::vector<Vector3>& corners) {
        PVector<Edge> edges(corners.size() + 1);
        const int n = static_cast<int>(corners.size());
        for (int i = 0; i < n; ++i) {
            edges[i + 1] = new Edge(corners[static_cast<std::size_t>(i)],
                                    corners[static_cast<std::size_t>((i + 1) % n)]);
        }
        return std::make_unique<PlanarSurface>(n, edges);
    };
    // The decision without shortcuts: the plane's tolerance, the corners'
    // box widened by 2e-4, and the angle sum.
    const auto angleSum = [](const PlanarSurface& s, const Vector3& p) {
        if (!(s.DistanceToPlane(p) < 1e-4)) return 0;
        Vector3 low = s.GetEdge(1)->Start();
        Vector3 high = low;
        for (int i = 2; i <= s.EdgeCount(); ++i) {
            const Vector3& c = s.GetEdge(i)->Start();
            low.Set(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
            high.Set(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
        }
        const double m = 2e-4;
        if (p.x < low.x - m || p.x > high.x + m || p.y < low.y - m || p.y > high.y + m ||
            p.z < low.z - m || p.z > high.z + m) {
            return 0;
        }
        double sum = 0.0;
        for (int i = 1; i <= s.EdgeCount(); ++i) {
            const Vector3 a = s.GetEdge(i)->Start() - p;
            const Vector3 b = s.GetEdge(i)->End() - p;
            sum += PlanarAngle(a.Cross(b).Dot(s.Normal()), a.Dot(b));
        }
        return std::fabs(sum) >= PI ? 1 : 0;
    };
    const double bend = std::tan(1.9 * PI / 180.0);
    const std::vector<std::vector<Vector3>> shapes = {
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0)},
        {Vector3(-2, -1, 0), Vector3(2, -1, 0), Vector3(2, 1, 0), Vector3(-2, 1, 0)},
        {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(1, 1, 0), Vector3(1, 2, 0),
         Vector3(0, 2, 0)},
        {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 0.3, 0), Vector3(1, 2, 0)},
        {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, bend), Vector3(0, 1, 0)},
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1e-3, 0), Vector3(0, 1e-3, 0)},
        {Vector3(0, 0, 0), Vector3(1, 0, 0.010013853147789926), Vector3(0.9626059462494176, 1, 0)},
    };
    // Offsets from a corner or from an edge's middle, across and along, and
    // heights off the plane within and at its tolerance.
    const double steps[] = {0.0, 1e-12, 1e-9, 1e-7, 3e-7, 1e-5, 3e-4, 0.01, 0.3};
    const double heights[] = {0.0, 1e-9, 3e-5, 9e-5};
    int inside = 0;
    int outside = 0;
    for (const auto& corners : shapes) {
        const auto s = polygon(corners);
        const Vector3 n = s->Normal();
        for (int i = 1; i <= s->EdgeCount(); ++i) {
            const Edge& edge = *s->GetEdge(i);
            const Vector3 across = n.Cross(edge.Direction());
            for (const Vector3& from :
                 {edge.Start(), edge.Start() + (edge.End() - edge.Start()) * 0.5}) {
                for (const double u : steps) {
                    for (const double v : steps) {
                        for (const double h : heights) {
                            for (const double sign : {1.0, -1.0}) {
                                const Vector3 p =
                                    from + edge.Direction() * u + across * (sign * v) + n * h;
                                const int expected = angleSum(*s, p);
                                EXPECT_EQ(s->Contains(p), expected)
                                    << "edge " << i << " of a polygon of " << corners.size()
                                    << " corners, u " << u << ", v " << sign * v << ", h " << h;
                                inside += expected;
                                outside += 1 - expected;
                            }
                        }
                    }
                }
            }
        }
    }
    // Beside the last triangle's first corner, 3e-5 off its plane: every
    // edge turns the same way, one is seen under more than a right angle,
    // and the sum stays below pi.
    const auto triangle = polygon(shapes.back());
    const Vector3 nearCorner(-3.095176568647951e-07, 2.988238309170801e-07, 3.0992036484110564e-05);
    EXPECT_EQ(angleSum(*triangle, nearCorner), 0);
    EXPECT_EQ(triangle->Contains(nearCorner), 0);
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

TEST(PlanarSurfaceTest, SegmentCrossing) {
    const PlanarSurface square = UnitSquare();
    struct Case {
        Line segment;
        int hit;
    };
    const Case cases[] = {
        {Line(0.5, 0.5, 1, 0.5, 0.5, -1), 1},
        {Line(0.5, 0.5, 1, 0.5, 0.5, 0), 1},    // ends on the polygon
        {Line(0.5, 0.5, 0, 0.5, 0.5, -1), 0},   // starts on it
        {Line(0.5, 0.5, 1, 0.5, 0.5, 0.5), 0},  // stops short
        {Line(0.5, 0.5, 1, 0.5, 0.5, 2), 0},    // points away
        {Line(0.2, 0.2, 0, 0.8, 0.8, 0), 0},    // lies in the plane
        {Line(2, 2, 1, 2, 2, -1), 0},           // misses the polygon
    };
    for (const Case& c : cases) {
        Vector3 point;
        EXPECT_EQ(square.IntersectLine(c.segment, point), c.hit);
    }
    Vector3 point;
    ASSERT_EQ(square.IntersectLine(Line(0, 0, 2, 1, 1, -2), point), 1);
    EXPECT_EQ(point, Vector3(0.5, 0.5, 0));
    // The crossing is written even when it lies outside the polygon.
    EXPECT_EQ(square.IntersectLine(Line(3, 4, 1, 3, 4, -1), point), 0);
    EXPECT_EQ(point, Vector3(3, 4, 0));
}

TEST(PlanarSurfaceTest, EdgesAndCorners) {
    const PlanarSurface square = UnitSquare();
    EXPECT_EQ(square.IsOnEdge(Vector3(0.5, 0, 0)), 1);
    EXPECT_EQ(square.IsOnEdge(Vector3(1, 0, 0)), 0);       // a corner is not on an edge
    EXPECT_EQ(square.HasEdge(Line(1, 1, 0, 1, 0, 0)), 1);  // reversed edge 2
    EXPECT_EQ(square.HasEdge(Line(0, 0, 0, 1, 1, 0)), 0);
}

TEST(PlanarSurfaceTest, MirrorInTiltedPlane) {
    // Plane z = x + 1 through (0,0,1): normal (-1, 0, 1)/sqrt 2.
    const PlanarSurface plane(
        {Vector3(0, 0, 1), Vector3(1, 0, 2), Vector3(1, 1, 2), Vector3(0, 1, 1)});
    // The normal's 1 / sqrt 2 rounds: a few roundings remain.
    const Vector3 image = plane.MirrorPoint(Vector3(0, 0, 0));
    EXPECT_NEAR(image.x, -1.0, 4e-15);
    EXPECT_NEAR(image.z, 1.0, 4e-15);
    const Vector3 d = plane.MirrorDirection(Vector3(0, 0, 1));
    EXPECT_NEAR(d.x, 1.0, 4e-15);
    EXPECT_NEAR(d.z, 0.0, 4e-15);
    EXPECT_EQ(plane.MirrorPoint(plane.MirrorPoint(Vector3(3, 2, 1))), Vector3(3, 2, 1));
}

// The shape checks of a plate's corners against plain geometry: corners on
// one line, an edge out of the plane by more than 2 degrees, and edges that
// cross, touch or fold back (a bow tie's edges turn both ways so that its
// normal vanishes: it was taken for corners on one line).
TEST(PlanarSurfaceTest, ShapeChecksFindLinesBendsAndCrossings) {
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        bool oneLine;
        int bentEdge;
        int first;  // the crossing edges, 0 for none
        int second;
    };
    // Corner 3 of the unit square lifted by tan(degrees): its edges leave
    // the mean plane by a fraction of that angle (2.5: less than 2 degrees,
    // 5: more).
    const auto lifted = [](double degrees) {
        return std::vector<Vector3>{Vector3(0, 0, 0), Vector3(1, 0, 0),
                                    Vector3(1, 1, std::tan(degrees * PI / 180.0)),
                                    Vector3(0, 1, 0)};
    };
    const Case cases[] = {
        {"square",
         {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)},
         false,
         0,
         0,
         0},
        {"L shape",
         {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(1, 1, 0), Vector3(1, 2, 0),
          Vector3(0, 2, 0)},
         false,
         0,
         0,
         0},
        {"corner in a side",
         {Vector3(0, 0, 0), Vector3(0.5, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)},
         false,
         0,
         0,
         0},
        {"tilted triangle", {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}, false, 0, 0, 0},
        {"slightly bent", lifted(2.5), false, 0, 0, 0},
        {"bent", lifted(5.0), false, 1, 0, 0},
        // Directions that differ in their last bits: the edges' turns leave
        // a normal of rounding noise.
        {"line", {Vector3(0, 0, 0), Vector3(0.1, 0.2, 0.3), Vector3(0.3, 0.6, 0.9)}, true, 0, 0, 0},
        {"bow tie",
         {Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)},
         false,
         0,
         1,
         3},
        {"uneven bow tie",
         {Vector3(0, 0, 0), Vector3(2, 2, 0), Vector3(2, 0, 0), Vector3(0, 1, 0)},
         false,
         0,
         1,
         3},
        {"fold back",
         {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)},
         false,
         0,
         1,
         2},
        // Corner 4 lies on edge 1.
        {"touching",
         {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)},
         false,
         0,
         1,
         3},
    };
    for (const Case& c : cases) {
        PVector<Edge> edges(c.corners.size() + 1);
        const int n = static_cast<int>(c.corners.size());
        for (int i = 0; i < n; ++i) {
            edges[i + 1] = new Edge(c.corners[static_cast<std::size_t>(i)],
                                    c.corners[static_cast<std::size_t>((i + 1) % n)]);
        }
        const PlanarSurface polygon(n, edges);
        EXPECT_EQ(polygon.CornersOnOneLine(), c.oneLine) << c.name;
        if (c.oneLine) continue;
        EXPECT_EQ(polygon.BentEdge(), c.bentEdge) << c.name;
        if (c.bentEdge != 0) continue;
        int first = 0;
        int second = 0;
        EXPECT_EQ(polygon.CrossingEdges(first, second), c.first != 0) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
    }
}

// A wire segment against the unit square in z = 0 (wavelengths): one that
// ends or starts on it, passes beside it or through its rim is apart; one
// that lies in it along a stretch, or passes through it between its ends,
// is not. 1e-4 off the plane or the rim is the plane's tolerance.
TEST(PlanarSurfaceTest, SegmentsLyingInOrCrossingThePolygon) {
    using Meeting = PlanarSurface::SegmentMeeting;
    struct Case {
        const char* name;
        Vector3 a;
        Vector3 b;
        Meeting meeting;
    };
    const Case cases[] = {
        {"through", Vector3(0.5, 0.5, -0.1), Vector3(0.5, 0.5, 0.1), Meeting::kCrosses},
        {"slanting through", Vector3(0.2, 0.3, 0.1), Vector3(0.9, 0.6, -0.3), Meeting::kCrosses},
        {"ends on it", Vector3(0.5, 0.5, 0.1), Vector3(0.5, 0.5, 0), Meeting::kApart},
        {"starts on it", Vector3(0.5, 0.5, 0), Vector3(0.5, 0.5, -0.1), Meeting::kApart},
        {"beside it", Vector3(1.5, 0.5, -0.1), Vector3(1.5, 0.5, 0.1), Meeting::kApart},
        {"through its rim", Vector3(1, 0.5, -0.1), Vector3(1, 0.5, 0.1), Meeting::kApart},
        {"above it", Vector3(0.2, 0.5, 0.1), Vector3(0.8, 0.5, 0.1), Meeting::kApart},
        {"in it", Vector3(0.2, 0.5, 0), Vector3(0.8, 0.5, 0), Meeting::kLiesIn},
        {"into it", Vector3(1.5, 0.5, 0), Vector3(0.5, 0.5, 0), Meeting::kLiesIn},
        {"across it", Vector3(-1, 0.5, 0), Vector3(2, 0.5, 0), Meeting::kLiesIn},
        {"in its plane outside", Vector3(1.2, 0.5, 0), Vector3(1.8, 0.5, 0), Meeting::kApart},
        {"along its rim", Vector3(0.2, 0, 0), Vector3(0.8, 0, 0), Meeting::kApart},
        {"within the tolerance", Vector3(0.2, 0.5, -9e-5), Vector3(0.8, 0.5, 9e-5),
         Meeting::kLiesIn},
        {"just beyond it", Vector3(0.2, 0.5, -2e-4), Vector3(0.8, 0.5, 2e-4), Meeting::kCrosses},
    };
    const PlanarSurface square = UnitSquare();
    for (const Case& c : cases) EXPECT_EQ(square.MeetsSegment(c.a, c.b), c.meeting) << c.name;
    // The notch of an L is outside: a segment across it only is apart.
    const PlanarSurface ell({Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(1, 1, 0),
                             Vector3(1, 2, 0), Vector3(0, 2, 0)});
    EXPECT_EQ(ell.MeetsSegment(Vector3(1.9, 1.2, 0), Vector3(1.2, 1.9, 0)), Meeting::kApart);
    EXPECT_EQ(ell.MeetsSegment(Vector3(1.5, 0.5, 0), Vector3(1.5, 1.5, 0)), Meeting::kLiesIn);
}

TEST(PlanarSurfaceTest, TakesOverEdgesAndCopiesDeeply) {
    PVector<Edge> edges(4);
    edges[1] = new Edge(0, 0, 0, 1, 0, 0);
    edges[2] = new Edge(1, 0, 0, 0, 1, 0);
    edges[3] = new Edge(0, 1, 0, 0, 0, 0);
    PlanarSurface triangle(3, edges);
    EXPECT_EQ(edges[1], nullptr);
    EXPECT_EQ(triangle.Normal(), Vector3(0, 0, 1));
    PlanarSurface copy(triangle);
    triangle.Scale(2.0);
    EXPECT_EQ(copy.GetEdge(1)->End(), Vector3(1, 0, 0));
    EXPECT_EQ(triangle.GetEdge(1)->End(), Vector3(2, 0, 0));
    EXPECT_EQ(copy.GetEdge(4), nullptr);
}

// The quick tests that spare the shadow tests their exact ones never spare
// what the exact ones find. NearEdge asks the edge's box before
// Line::Distance: the same answer at every reach. StaysClear says a segment
// stays farther than the reach from the polygon: then no point along it
// lies within the reach of the polygon or its rim (sampled finely, and the
// exact crossing test both ways). Segments from corners and rims, grazing
// ones, and ends as far as a far-field observer; seeded.
TEST(PlanarSurfaceTest, QuickTestsNeverSpareWhatTheExactOnesFind) {
    const double bend = std::tan(1.9 * PI / 180.0);
    const std::vector<PlanarSurface> shapes = {
        PlanarSurface({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)}),
        PlanarSurface({Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}),
        PlanarSurface({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, bend), Vector3(0, 1, 0)}),
        PlanarSurface({Vector3(-2, -1, 3), Vector3(2, -1, 3), Vector3(2, 1, 3.5), Vector3(-2, 1, 3.5)}),
    };
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const auto around = [&](const Vector3& p, double size) {
        return p + Vector3(unit(random), unit(random), unit(random)) * size;
    };
    const double sizes[] = {1e-9, 1e-6, 1e-4, 3e-4, 0.01, 1.0, 1e4};
    const double reaches[] = {0.0, 1e-9, 1e-4, 2e-4, 0.1};
    int spared = 0;
    int tested = 0;
    for (const PlanarSurface& s : shapes) {
        for (int trial = 0; trial < 4000; ++trial) {
            // An end on a corner or an edge, or anywhere near the polygon.
            const Edge& edge = *s.GetEdge(1 + trial % s.EdgeCount());
            const double along = trial % 3 == 0 ? 0.0 : (unit(random) + 1.0) / 2.0;
            const Vector3 onRim = edge.Start() + (edge.End() - edge.Start()) * along;
            const Vector3 p = around(onRim, sizes[trial % 7]);
            const Vector3 q = around(onRim, sizes[(trial / 7) % 7]);
            for (int i = 1; i <= s.EdgeCount(); ++i) {
                for (const double reach : reaches) {
                    Vector3 foot;
                    EXPECT_EQ(s.NearEdge(i, p, reach), s.GetEdge(i)->Distance(p, foot) <= reach);
                }
            }
            const double reach = reaches[trial % 5];
            ++tested;
            if (!s.StaysClear(p, q, reach)) continue;
            ++spared;
            Vector3 crossing;
            EXPECT_EQ(s.IntersectLine(Line(p, q), crossing), 0);
            EXPECT_EQ(s.IntersectLine(Line(q, p), crossing), 0);
            for (int k = 0; k <= 200; ++k) {
                const Vector3 point = p + (q - p) * (k / 200.0);
                ASSERT_FALSE(s.Touches(point, reach)) << "trial " << trial << ", share " << k;
            }
        }
    }
    // Both answers are given often.
    EXPECT_GT(spared, tested / 10);
    EXPECT_LT(spared, tested - tested / 10);
}

// The corners' box that the containment test asks first follows the
// corners wherever they move.
TEST(PlanarSurfaceTest, CornerBoxFollowsTheCorners) {
    PlanarSurface square = UnitSquare();
    square.Transform(RotationMatrix(), Vector3(10, 0, 0));
    EXPECT_EQ(square.Contains(Vector3(10.5, 0.5, 0)), 1);
    EXPECT_EQ(square.Contains(Vector3(0.5, 0.5, 0)), 0);
    square.Scale(2.0);
    EXPECT_EQ(square.Contains(Vector3(21.5, 1.5, 0)), 1);
    EXPECT_EQ(square.Contains(Vector3(10.5, 0.5, 0)), 0);
    EXPECT_FALSE(square.StaysClear(Vector3(21.5, 1.5, 1), Vector3(21.5, 1.5, -1), 0.0));
    EXPECT_TRUE(square.StaysClear(Vector3(10.5, 0.5, 1), Vector3(10.5, 0.5, -1), 0.0));
}

}  // namespace
}  // namespace orvo
