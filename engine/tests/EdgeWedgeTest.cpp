// Edges as wedges: wedge factor and angles of plates joined along an edge,
// the Keller-cone diffraction point, reflection and frequency scaling.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Edge.h"
#include "PlanarSurface.h"
#include "ReportError.h"

namespace orvo {
namespace {

// A unit square in z = 0 whose edge 1 runs along the x axis from 0 to 1.
PlanarSurface Floor() {
    return PlanarSurface({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)});
}

// A square leaving the x axis at angle alpha (radians) from +y about the x
// axis; its edge 1 runs from (1,0,0) to (0,0,0).
PlanarSurface Flap(double alpha) {
    const Vector3 f(0, std::cos(alpha), std::sin(alpha));
    return PlanarSurface({Vector3(1, 0, 0), Vector3(0, 0, 0), f, Vector3(1, 0, 0) + f});
}

TEST(EdgeWedgeTest, FreeEdgeIsHalfPlane) {
    PlanarSurface floor = Floor();
    Edge& edge = *floor.GetEdge(1);
    edge.AttachToPlate(floor);
    EXPECT_EQ(edge.FaceVector(1), Vector3(0, 1, 0));  // into the polygon
    for (const Vector3& source : {Vector3(0.5, -1, 1), Vector3(0.5, 2, -3)}) {
        edge.ComputeWedgeNormals(source, Vector3(0.5, 0, 5));
        EXPECT_EQ(edge.N(), 2.0);
        EXPECT_EQ(edge.ExteriorAngle(), 360.0);
        Vector3 o;
        Vector3 n;
        edge.WedgeNormals(o, n);
        EXPECT_EQ(o, Vector3(0, 0, source.z > 0 ? 1.0 : -1.0));
        EXPECT_EQ(n, o);
    }
}

// Two plates joined along the x axis with an interior (material) angle
// alpha: n = 2 - alpha/pi for a source in the free space.
TEST(EdgeWedgeTest, JoinedPlatesGiveWedgeFactor) {
    struct Case {
        double interiorDegrees;
        double n;
    };
    const Case cases[] = {{90.0, 1.5}, {180.0, 1.0}, {45.0, 1.75}, {120.0, 4.0 / 3.0}};
    for (const Case& c : cases) {
        const double alpha = c.interiorDegrees * PI / 180.0;
        PlanarSurface floor = Floor();
        PlanarSurface flap = Flap(alpha);
        Edge& edge = *floor.GetEdge(1);
        edge.AttachToPlate(floor);
        flap.GetEdge(1)->AttachToPlate(flap);
        edge.JoinFace(flap, 1);
        EXPECT_FALSE(flap.GetEdge(1)->IsActive());
        // Source in the free space, bisecting the exterior angle.
        const double beta = alpha + (2.0 * PI - alpha) / 2.0;
        const Vector3 source(0.5, 2 * std::cos(beta), 2 * std::sin(beta));
        edge.ComputeWedgeNormals(source, Vector3(0.5, 0, -3));
        // A few double roundings (in degrees: of values up to 360).
        EXPECT_NEAR(edge.N(), c.n, 1e-14) << c.interiorDegrees;
        EXPECT_NEAR(edge.ExteriorAngle(), 360.0 - c.interiorDegrees, 1e-12);
        EXPECT_NEAR(edge.InteriorAngle(), alpha, 1e-14);
        // Both normals point into the free space that holds the source.
        Vector3 o;
        Vector3 n;
        edge.WedgeNormals(o, n);
        EXPECT_NEAR(o.Length(), 1.0, 4e-15);
        EXPECT_GT(o.Dot(source), 0.0);
        EXPECT_GT(n.Dot(source), 0.0);
    }
}

TEST(EdgeWedgeTest, DiffractionPointObeysKellerCone) {
    Edge edge(0, 0, 0, 10, 0, 0);
    const Vector3 p1(1, 2, 0);
    const Vector3 p2(7, 0, -4);
    const Vector3 d = edge.DiffractionPoint(p1, p2);
    // Equal angles: (d - 1)/2 = (7 - d)/4 -> d = 3.
    EXPECT_NEAR(d.x, 3.0, 1e-14);
    EXPECT_EQ(edge.CheckDiffractionLaw(p1, d, p2), 1);
    EXPECT_EQ(edge.CheckDiffractionLaw(p1, Vector3(4, 0, 0), p2), 0);
    // Both points on the edge line: far outside any segment.
    EXPECT_GT(edge.DiffractionPoint(Vector3(1, 0, 0), Vector3(2, 0, 0)).x, 1e8);
}

TEST(EdgeWedgeTest, ReflectRefusesCrossingEdges) {
    Edge inPlane(0, 0, 0, 1, 2, 3);
    inPlane.Reflect(Vector3(-1, 1, 1));
    EXPECT_EQ(inPlane.End(), Vector3(-1, 2, 3));
    EXPECT_EQ(inPlane.Direction(), (Vector3(-1, 2, 3)).Normalized());
    struct Case {
        Vector3 signs;
        const char* message;
    };
    const Case cases[] = {
        {Vector3(-1, 1, 1), "Reflecting an edge in zy-plane that crosses zy-plane"},
        {Vector3(1, -1, 1), "Reflecting an edge in zx-plane that crosses zx-plane"},
        {Vector3(1, 1, -1), "Reflecting an edge in xy-plane that crosses xy-plane"},
    };
    for (const Case& c : cases) {
        Edge crossing(-1, -1, -1, 1, 1, 1);
        try {
            crossing.Reflect(c.signs);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const FatalError& error) {
            EXPECT_EQ(error.Context(), "Edge");
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_EQ(crossing.Start(), Vector3(-1, -1, -1));
    }
}

TEST(EdgeWedgeTest, FrequencyRescalesAndCopyDropsFaces) {
    PlanarSurface floor = Floor();
    Edge& edge = *floor.GetEdge(2);
    edge.AttachToPlate(floor);
    edge.SetFrequency(2.0 * SPEED_OF_LIGHT);
    EXPECT_EQ(edge.Start(), Vector3(2, 0, 0));
    EXPECT_EQ(edge.End(), Vector3(2, 2, 0));
    EXPECT_EQ(edge.Wave().wavelength, 1.0);
    const Edge copy(edge);
    EXPECT_EQ(copy.FaceCount(), 0);
    EXPECT_EQ(copy.Wave().frequencyMHz, 2.0 * SPEED_OF_LIGHT);
}

TEST(EdgeWedgeTest, DisplaceMovesOffTheMaterial) {
    PlanarSurface floor = Floor();
    Edge& edge = *floor.GetEdge(1);
    edge.AttachToPlate(floor);
    Vector3 p(0.5, 0, 0);
    edge.Displace(p, 1e-4);
    EXPECT_NEAR(p.y, -1e-4, 1e-15);  // off the plate, in its plane
    Vector3 q(0.2, 0, 0);
    edge.DisplaceAlongEdge(&q);
    EXPECT_NEAR(q.x, 0.2 + 1e-5, 1e-15);  // away from the nearer start
}

// Everything a wedge state holds, for bitwise comparison.
std::vector<double> WedgeState(const Edge& edge) {
    Vector3 o;
    Vector3 n;
    edge.WedgeNormals(o, n);
    std::vector<double> state = {edge.N(), edge.InteriorAngle(), edge.ExteriorAngle()};
    for (const Vector3& v : {o, n}) state.insert(state.end(), {v.x, v.y, v.z});
    state.push_back(edge.OFace());
    state.push_back(edge.NFace());
    return state;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// A ray's working copy keeps the wedges it computed lately, and the copy of
// another edge between two questions, a wedge of other faces, a source seen
// through another point when it lies in a face plane, or more sources than
// it keeps, must not bring back a wedge that is not the one asked for: every
// answer is the one a fresh copy computes, bit for bit. Two edges along the
// x axis, each the floor joined to a flap of 90 or 120 degrees.
TEST(EdgeWedgeTest, KeptWedgesAreTheOnesComputedAfresh) {
    PlanarSurface floors[2] = {Floor(), Floor()};
    PlanarSurface flaps[2] = {Flap(0.5 * PI), Flap(2.0 * PI / 3.0)};
    for (int k = 0; k < 2; ++k) {
        floors[k].GetEdge(1)->AttachToPlate(floors[k]);
        flaps[k].GetEdge(1)->AttachToPlate(flaps[k]);
        floors[k].GetEdge(1)->JoinFace(flaps[k], 1);
    }
    // Six sources (more than a copy keeps); the last lies in the floor's
    // plane, where the observer decides: the first observer lies in the free
    // space of both wedges, the second inside their material.
    const Vector3 sources[] = {Vector3(0.5, -1, 1),   Vector3(0.2, -2, -0.5), Vector3(0.7, 1, -2),
                               Vector3(0.1, -0.5, 3), Vector3(0.9, -3, -3),   Vector3(0.4, 2, 0)};
    const Vector3 observers[] = {Vector3(0.5, -1, -4), Vector3(0.5, 1, 4)};
    Edge working(Vector3(0, 0, 0), Vector3(1, 0, 0));
    for (int round = 0; round < 3; ++round) {
        for (const Vector3& source : sources) {
            for (int k = 0; k < 2; ++k) {
                for (const Vector3& observer : observers) {
                    const Edge& wedge = *floors[k].GetEdge(1);
                    working.CopyWedge(wedge);
                    working.ComputeWedgeNormals(source, observer);
                    Edge fresh(Vector3(0, 0, 0), Vector3(1, 0, 0));
                    fresh.CopyWedge(wedge);
                    fresh.ComputeWedgeNormals(source, observer);
                    EXPECT_TRUE(SameBits(WedgeState(working), WedgeState(fresh)))
                        << "round " << round << ", wedge " << k << ", source " << source.x << " "
                        << source.y << " " << source.z << ", observer z " << observer.z;
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvo
