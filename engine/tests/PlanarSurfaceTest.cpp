// Planar polygons: normal, containment, segment crossing and mirroring against
// plain geometry.

#include <gtest/gtest.h>

#include <cmath>

#include "Edge.h"
#include "Line.h"
#include "PlanarSurface.h"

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

}  // namespace
}  // namespace orvo
