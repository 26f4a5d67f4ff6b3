// The pieces of the plates' illumination in the plane-wave far zone: the
// Fresnel integrals of the knife edge, convex regions cutting polygons, a
// plate's convex pieces, and a reflected beam spreading onto the next plate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Constants.h"
#include "ConvexRegion.h"
#include "KnifeEdge.h"
#include "PlateIllumination.h"
#include "PlateOutline.h"
#include "RayTestSupport.h"

namespace orvo {
namespace {

using Polygon = ConvexRegion::Polygon;
using test::HorizontalPlate;
using test::MakePlate;

double Area(const Polygon& polygon) {
    Vector3 twice;
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        twice += (polygon[i] - polygon[0]).Cross(polygon[i + 1] - polygon[0]);
    }
    return 0.5 * twice.Length();
}

double TotalArea(const std::vector<Polygon>& pieces) {
    double total = 0.0;
    for (const Polygon& piece : pieces) total += Area(piece);
    return total;
}

// The square [x0, x0 + side] x [y0, y0 + side] in the plane z = z0.
Polygon Square(double x0, double y0, double side, double z0 = 0.0) {
    return {Vector3(x0, y0, z0), Vector3(x0 + side, y0, z0), Vector3(x0 + side, y0 + side, z0),
            Vector3(x0, y0 + side, z0)};
}

// C(x) and S(x) by Simpson's rule over 20000 intervals (error below 1e-12
// for |x| <= 4).
void FresnelBySimpson(double x, double& c, double& s) {
    const int intervals = 20000;
    const double h = x / intervals;
    c = 0.0;
    s = 0.0;
    for (int i = 0; i <= intervals; ++i) {
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        const double t = i * h;
        c += weight * std::cos(0.5 * PI * t * t);
        s += weight * std::sin(0.5 * PI * t * t);
    }
    c *= h / 3.0;
    s *= h / 3.0;
}

// K(nu) = ((1 + j) / 2) ((1/2 + C(nu)) - j (1/2 + S(nu))), on both sides of
// the boundary and on both sides of the tail's switch from its series to its
// continued fraction (nu sqrt(pi / 2) = 2.5: nu = 1.99).
TEST(KnifeEdgeTest, FactorMatchesFresnelIntegralsByQuadrature) {
    for (const double nu : {0.0, 0.3, -0.9, 1.49, 1.98, 2.0, -2.2, 3.7}) {
        double c = 0.0;
        double s = 0.0;
        FresnelBySimpson(nu, c, s);
        const Complex expected = Complex(0.5, 0.5) * Complex(0.5 + c, -(0.5 + s));
        EXPECT_NEAR(Abs(KnifeEdgeFactor(nu) - expected), 0.0, 1e-11) << nu;
    }
}

// K is half the wave on the boundary; the lit side and the dark side add to
// the whole wave (K(nu) + K(-nu) = 1: the two integrals cover the line);
// deep inside K tends to 1, deep in the dark to 0, as e^{-j pi nu^2 / 2} /
// (j pi nu) times e^{j pi/4}-free terms of size 1 / (pi |nu|).
TEST(KnifeEdgeTest, HalfOnTheBoundaryWholeAcrossIt) {
    EXPECT_NEAR(Abs(KnifeEdgeFactor(0.0) - Complex(0.5, 0.0)), 0.0, 1e-15);
    for (const double nu : {0.2, 0.8, 1.5, 2.5, 6.0}) {
        EXPECT_NEAR(Abs(KnifeEdgeFactor(nu) + KnifeEdgeFactor(-nu) - Complex(1.0, 0.0)), 0.0, 1e-12)
            << nu;
    }
    EXPECT_NEAR(Abs(KnifeEdgeFactor(30.0) - Complex(1.0, 0.0)), 0.0, 1.0 / (PI * 30.0));
    EXPECT_NEAR(Abs(KnifeEdgeFactor(-30.0)), 0.0, 1.0 / (PI * 30.0));
    // The first bright fringe just inside the boundary overshoots: |K| =
    // 1.17 at nu = 1.22 (Born and Wolf's Cornu spiral).
    EXPECT_NEAR(Abs(KnifeEdgeFactor(1.2172)), 1.1708, 1e-3);
}

// The prism that a square throws along an oblique direction cuts a plane
// below it in a square of the same size, moved along the direction; what it
// cuts from another square and what it leaves of it are the overlap and the
// rest.
TEST(ConvexRegionTest, BeamCutsAndLeavesTheOverlap) {
    const Vector3 direction = Vector3(0.6, 0.0, -0.8);
    // The square at z = 2 reaches z = 0 moved by 1.5 along x: [1.5, 2.5] x
    // [0, 1]; the target [2, 4] x [0.5, 1.5] overlaps it in 0.5 x 0.5.
    const ConvexRegion beam = ConvexRegion::Beam(Square(0.0, 0.0, 1.0, 2.0), direction);
    const Polygon target = {Vector3(2.0, 0.5, 0.0), Vector3(4.0, 0.5, 0.0), Vector3(4.0, 1.5, 0.0),
                            Vector3(2.0, 1.5, 0.0)};
    EXPECT_NEAR(Area(beam.Clip(target)), 0.25, 1e-12);
    EXPECT_NEAR(TotalArea(beam.Subtract(target)), 2.0 - 0.25, 1e-12);
    // Nothing lies behind the square, against the direction.
    const ConvexRegion back = ConvexRegion::Beam(Square(0.0, 0.0, 1.0, 2.0), -direction);
    EXPECT_TRUE(back.Clip(target).empty());
    EXPECT_NEAR(TotalArea(back.Subtract(target)), 2.0, 1e-12);
}

// A square beside another in the same plane is neither cut by the other's
// shadow nor counted twice: it lies on the shadow's plane, which counts as
// inside that half space only (two coplanar halves of a plate scatter as the
// whole plate).
TEST(ConvexRegionTest, APolygonOnTheShadowsPlaneIsCountedOnce) {
    const ConvexRegion shadow = ConvexRegion::Beam(Square(0.0, 0.0, 1.0), Vector3(0.0, 0.6, -0.8));
    const std::vector<Polygon> rest = shadow.Subtract(Square(-1.0, 0.0, 1.0));
    EXPECT_NEAR(TotalArea(rest), 1.0, 1e-12);
}

// An L-shaped plate (three unit squares) in convex pieces that cover it once.
TEST(PlateOutlineTest, ConvexPiecesCoverANonConvexPlate) {
    std::unique_ptr<Plate> plate(
        MakePlate(1, {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(1, 1, 0),
                      Vector3(1, 2, 0), Vector3(0, 2, 0)}));
    EXPECT_FALSE(IsConvex(*plate));
    const std::vector<Polygon> pieces = ConvexPieces(*plate);
    EXPECT_NEAR(TotalArea(pieces), 3.0, 1e-12);
    for (const Polygon& piece : pieces) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const Vector3 turn =
                (piece[(i + 1) % piece.size()] - piece[i])
                    .Cross(piece[(i + 2) % piece.size()] - piece[(i + 1) % piece.size()]);
            EXPECT_GE(turn.Dot(plate->Normal()), -1e-12);
        }
    }
}

// A square of 3 wavelengths tilted 45 degrees reflects a wave falling along
// -z into +x, onto a plate of 12 x 12 wavelengths 3 wavelengths away. The
// beam's cross-section is 3 x 2.12; spreading past the square's edges it
// lights more of the plate, more weakly, but the light the plate catches,
// the integral of the envelope, stays the beam's (each edge's Fresnel
// transition integrates to the step it smooths). The transitions' tails
// beyond the plate's own edges, of relative size 1 / (pi nu) and
// oscillating, and their sampling by the cells leave a few per cent (2 to 4
// % for plates of 10 to 14 wavelengths).
TEST(PlateIlluminationTest, ReflectedBeamKeepsItsLight) {
    UTDStructure utd;
    const double c = std::sqrt(0.5);
    const double h = 1.5;
    utd.AddPlate(MakePlate(1, {Vector3(-h * c, -h, h * c), Vector3(-h * c, h, h * c),
                               Vector3(h * c, h, -h * c), Vector3(h * c, -h, -h * c)}));
    utd.AddPlate(
        MakePlate(2, {Vector3(3, -6, -6), Vector3(3, 6, -6), Vector3(3, 6, 6), Vector3(3, -6, 6)}));
    const Phasor incident(Vector3(0, 1, 0), Vector3());
    const PlateIllumination illumination(utd, Vector3(0, 0, -1), incident, 2);
    const PlateIllumination::Patch* beam = nullptr;
    for (const PlateIllumination::Patch& patch : illumination.Patches()) {
        if (patch.order == 2) beam = &patch;
    }
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->plate, utd.GetPlate(2));
    EXPECT_NEAR(beam->propagation.Distance(Vector3(1, 0, 0)), 0.0, 1e-12);
    const double footprint = 2.0 * h * 2.0 * h * c;
    // The plate catches more than the geometrical footprint ...
    EXPECT_GT(TotalArea(beam->pieces), 4.0 * footprint);
    // ... but no more light.
    const Complex light = beam->PhaseIntegral(Vector3());
    EXPECT_NEAR(light.re, footprint, 0.05 * footprint);
    EXPECT_NEAR(light.im, 0.0, 0.05 * footprint);
}

// A sliver lit by the beam of the tilted square above: a triangle 0.02
// wavelengths wide at one end and 141 long across the plate x = 3, its
// first side the short one, so that the rectangle around it along that side
// is 100 x 100 wavelengths (a million cells of 0.1). Its grid stays near
// the cells of a large face, and the light it catches is the one of the same
// triangle with its long side first, whose thin rectangle takes cells of
// 0.1 along it.
TEST(PlateIlluminationTest, SliverAcrossALargePlateKeepsItsGridSmall) {
    const double c = std::sqrt(0.5);
    const double h = 1.5;
    const Vector3 a(3, -0.5, -0.5);
    const Vector3 b(3, -0.48, -0.5);
    const Vector3 tip(3, 99.5, 99.5);
    const auto light = [&](const std::vector<Vector3>& corners, int& cells) {
        UTDStructure utd;
        utd.AddPlate(MakePlate(1, {Vector3(-h * c, -h, h * c), Vector3(-h * c, h, h * c),
                                   Vector3(h * c, h, -h * c), Vector3(h * c, -h, -h * c)}));
        utd.AddPlate(MakePlate(2, corners));
        const PlateIllumination illumination(utd, Vector3(0, 0, -1),
                                             Phasor(Vector3(0, 1, 0), Vector3()), 2);
        cells = 0;
        Complex sum;
        for (const PlateIllumination::Patch& patch : illumination.Patches()) {
            if (patch.order != 2) continue;
            for (const PlateIllumination::CellGrid& grid : patch.grids) {
                cells += grid.uCount * grid.vCount;
            }
            sum += patch.PhaseIntegral(Vector3());
        }
        return sum;
    };
    int across = 0;
    int along = 0;
    const Complex coarse = light({a, b, tip}, across);
    const Complex fine = light({b, tip, a}, along);
    EXPECT_LE(across, 50001);
    EXPECT_GT(along, 1000);
    EXPECT_GT(Abs(fine), 0.01);
    EXPECT_NEAR(Abs(coarse - fine), 0.0, 0.03 * Abs(fine));
}

// A plate in the shadow of another is lit only where it sticks out of the
// shadow: two plates above each other under normal incidence.
TEST(PlateIlluminationTest, ShadowedPlateIsDark) {
    UTDStructure utd;
    utd.AddPlate(HorizontalPlate(1, -1, 1, -1, 1, 1.0));
    utd.AddPlate(HorizontalPlate(2, -0.5, 0.5, -0.5, 1.5, 0.0));
    const PlateIllumination illumination(utd, Vector3(0, 0, -1), Phasor(Vector3(1, 0, 0), {}), 1);
    ASSERT_EQ(illumination.Patches().size(), 2u);
    // The lower one sticks out 0.5 beyond the upper one's edge at y = 1.
    EXPECT_EQ(illumination.Patches()[1].plate, utd.GetPlate(2));
    EXPECT_NEAR(TotalArea(illumination.Patches()[1].pieces), 0.5, 1e-12);
}

}  // namespace
}  // namespace orvo
