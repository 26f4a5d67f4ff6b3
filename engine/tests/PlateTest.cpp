// Plates: geometry, frequency scaling, copies, joins, flatness and the exact
// print-out and "PG:" lines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "DielectricLayer.h"
#include "Edge.h"
#include "Line.h"
#include "Plate.h"
#include "PrintCapture.h"
#include "ReportError.h"
#include "RotationMatrix.h"
#include "RunOutput.h"

namespace orvo {
namespace {

// Builds small plates with known corners and layers, then compares what Plate reports with values
// worked out by hand. The tests obtain their plates from MakePlate, which turns a corner list into
// a closed ring of edges. Most checks read a result back through the plate, its sides or its
// layers, while the join, flatness and print tests also compare text gathered by OutputCapture or
// Captured. A capture has to exist before the call whose output it collects. Sides, corners and
// layers are numbered from 1, so side i starts at corner i.
struct LayerValues {
    double thickness, conductivity, permittivity, permeability;
};

// A plate on the corners in order; layers as given.
std::unique_ptr<Plate> MakePlate(int number, const std::vector<Vector3>& corners,
                                 const std::vector<LayerValues>& layerValues = {},
                                 int transparent = 0) {
    const int n = static_cast<int>(corners.size());
    // Edges are numbered from 1, so the array has one slot more than there are corners and slot 0
    // is never filled here.
    PVector<Edge> edges(static_cast<std::size_t>(n + 1));
    for (int i = 1; i <= n; ++i) {
        // The modulo closes the polygon: with four corners, edge 4 runs from corners[3] to
        // corners[4 % 4], which is corners[0]. An empty corner list skips the loop, so there is no
        // modulo by zero.
        edges[i] = new Edge(corners[i - 1], corners[i % n]);
    }
    // Layers use the same numbering from 1. A plate without layers still gets an array with the
    // single slot 0.
    PVector<DielectricLayer> layers(layerValues.size() + 1);
    for (std::size_t i = 0; i < layerValues.size(); ++i) {
        const LayerValues& v = layerValues[i];
        layers[static_cast<std::int64_t>(i + 1)] =
            new DielectricLayer(v.thickness, v.conductivity, v.permittivity, v.permeability);
    }
    // The counts passed on are the real numbers of edges and layers, without the extra slot 0 of
    // each array.
    return std::make_unique<Plate>(number, n, edges, static_cast<int>(layerValues.size()), layers,
                                   transparent);
}

// The corners run counter-clockwise seen from positive z, so the right-hand rule gives the normal
// (0, 0, 1). Reversing the order would flip the normal and renumber the edges that the tests refer
// to.
const std::vector<Vector3> kUnitSquare = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0),
                                          Vector3(0, 1, 0)};

using test::Captured;
using test::OutputCapture;

// Coordinates of order 1 to a few roundings.
void ExpectPoint(const Vector3& expected, const Vector3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-14);
    EXPECT_NEAR(expected.y, actual.y, 1e-14);
    EXPECT_NEAR(expected.z, actual.z, 1e-14);
}

TEST(PlateGeometry, CornersNormalAndContainment) {
    const auto plate = MakePlate(3, kUnitSquare);
    ExpectPoint(Vector3(0, 0, 1), plate->Normal());
    for (const Vector3& corner : kUnitSquare) EXPECT_EQ(1, plate->IsCorner(corner));
    EXPECT_EQ(0, plate->IsCorner(Vector3(0.5, 0.5, 0.0)));
    // A height of 1e-5 above a corner must already count as a miss, which puts an upper bound on
    // the tolerance IsCorner may use.
    EXPECT_EQ(0, plate->IsCorner(Vector3(1.0, 1.0, 1e-5)));
    EXPECT_EQ(1, plate->Contains(Vector3(0.5, 0.5, 0.0)));
    EXPECT_EQ(0, plate->Contains(Vector3(1.5, 0.5, 0.0)));
    // This line pierces the plane z = 0 at (0.3, 0.3), inside the square. The next one pierces it
    // at (1.3, 0.3), so it meets the plane but not the plate.
    EXPECT_EQ(1, plate->Intersects(Line(Vector3(0.3, 0.3, -1), Vector3(0.3, 0.3, 1))));
    EXPECT_EQ(0, plate->Intersects(Line(Vector3(1.3, 0.3, -1), Vector3(1.3, 0.3, 1))));
    EXPECT_EQ(0, plate->HasLayers());
    EXPECT_EQ(0, plate->IsTransparent());
    ExpectPoint(Vector3(1, 0, 0), plate->GetSide(2)->Start());
    // An edge that has not been joined counts one face, its own plate. The join tests start from
    // this value.
    EXPECT_EQ(1, plate->GetSide(1)->FaceCount());
}

TEST(PlateGeometry, SideOutsideRangeIsFatal) {
    const auto plate = MakePlate(7, kUnitSquare);
    // These are the nearest invalid numbers on either side of the valid range 1 to 4.
    for (int side : {0, 5}) {
        try {
            plate->GetSide(side);
            // Reached when GetSide returns instead of throwing. ADD_FAILURE records the failure
            // without leaving the loop, so the other side number is still tried.
            ADD_FAILURE() << "side " << side;
        } catch (const FatalError& error) {
            EXPECT_EQ("Plate", error.Context());
            EXPECT_EQ(
                "Requesting side " + std::to_string(side) + " of plate 7 with only 4 sides \n",
                error.Message());
        }
    }
}

// A valid reflection needs both points on the same side of the plate and equal angles at r. In the
// first case the path arrives along (0.5, 0, -1) and leaves along (0.5, 0, 1), so just the normal
// component changes sign. The third case leaves along (1.5, 0, 1), which is too shallow, and the
// fourth goes straight through to z = -1.
TEST(PlateGeometry, ReflectionLaw) {
    const auto plate = MakePlate(1, kUnitSquare);
    struct Case {
        Vector3 p1, r, p2;
        int expected;
    };
    const Case cases[] = {
        {Vector3(0, 0, 1), Vector3(0.5, 0, 0), Vector3(1, 0, 1), 1},
        {Vector3(0, 0, 1), Vector3(0.5, 0.5, 0), Vector3(1, 1, 1), 1},
        {Vector3(0, 0, 1), Vector3(0.5, 0, 0), Vector3(2, 0, 1), 0},
        {Vector3(0, 0, 1), Vector3(0.5, 0, 0), Vector3(1, 0, -1), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, plate->CheckReflectionLaw(c.p1, c.r, c.p2));
}

TEST(PlateGeometry, FrequencyScalesCornersAndLayers) {
    auto plate = MakePlate(1, kUnitSquare, {{0.3, 0.0, 4.0, 1.0}}, 1);
    // Lengths are scaled by frequency over the speed of light, which expresses them in
    // wavelengths. The factor is 2 here, so corner 3 moves from (1, 1, 0) to (2, 2, 0) and the
    // layer grows from 0.3 to 0.6.
    plate->SetFrequency(2.0 * SPEED_OF_LIGHT);
    ExpectPoint(Vector3(2, 2, 0), plate->GetSide(3)->Start());
    // 0.6 wavelengths: thicker than half a wavelength, and still a slab.
    EXPECT_NEAR(0.6, plate->GetLayer(1)->Thickness(), 1e-15);
    // A second call must start from the unscaled geometry. Multiplying the current values by the
    // new factor of 1 would leave the corner at (2, 2, 0).
    plate->SetFrequency(SPEED_OF_LIGHT);
    ExpectPoint(Vector3(1, 1, 0), plate->GetSide(3)->Start());
    EXPECT_NEAR(0.3, plate->GetLayer(1)->Thickness(), 1e-15);
}

TEST(PlateGeometry, CopyReflectAndRotate) {
    const auto plate = MakePlate(2, kUnitSquare, {{0.1, 0.0, 3.0, 1.0}});
    Plate mirrored(*plate);
    // The vector holds one sign per axis, so this flips z, and the second argument is added to the
    // plate number: 2 + 10 = 12.
    mirrored.Reflect(Vector3(1, 1, -1), 10);
    EXPECT_EQ(12, mirrored.Number());
    EXPECT_EQ(1, mirrored.LayerCount());
    // The copy must have its own layer objects. With shared ones, rescaling one plate would change
    // the other.
    EXPECT_NE(plate->GetLayer(1), mirrored.GetLayer(1));
    // Mirroring in z = 0 leaves a plate in that plane where it was, normal
    // included.
    ExpectPoint(Vector3(1, 1, 0), mirrored.GetSide(3)->Start());
    ExpectPoint(Vector3(0, 0, 1), mirrored.Normal());

    Plate turned(*plate);
    turned.Rotate(RotationMatrix(90.0, 0.0, 0.0), 5);
    EXPECT_EQ(7, turned.Number());
    // 90 degrees about x: (x, y, z) -> (x, -z, y).
    ExpectPoint(Vector3(1, 0, 1), turned.GetSide(3)->Start());
    // The normal turns with the corners: (0, 0, 1) becomes (0, -1, 0) under the mapping above.
    ExpectPoint(Vector3(0, -1, 0), turned.Normal());
    // The original is read again after both copies were changed, to show that its edges are not
    // shared with them.
    ExpectPoint(Vector3(1, 1, 0), plate->GetSide(3)->Start());
}

TEST(PlateGeometry, ReflectingAStraddlingPlateIsFatal) {
    // The corners have x from -1 to 1, so the plate crosses the plane x = 0 in which it is to be
    // mirrored.
    auto plate = MakePlate(1, {Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)});
    EXPECT_THROW(plate->Reflect(Vector3(-1, 1, 1), 1), FatalError);
}

TEST(PlateJoin, SharedEdgeAndSurface) {
    auto first = MakePlate(1, kUnitSquare);
    // An L-shaped plate whose first edge runs along the square's second edge
    // in the opposite direction.
    auto second = MakePlate(2, {Vector3(1, 1, 0), Vector3(1, 0, 0), Vector3(3, 0, 0),
                                Vector3(3, 2, 0), Vector3(2, 2, 0), Vector3(2, 1, 0)});
    // A small plate standing on the square, one edge inside its surface.
    auto standing = MakePlate(3, {Vector3(0.2, 0.5, 0), Vector3(0.8, 0.5, 0), Vector3(0.8, 0.5, 1),
                                  Vector3(0.2, 0.5, 1)});
    // The joins report each connection as they make it, so the capture has to be in place before
    // the first one.
    OutputCapture capture;
    first->JoinEdges(*second);
    standing->JoinToSurface(*first);
    // The two plates lie in the same plane and touch along an edge already joined. This call must
    // add no connection, which is why the expected text has just two lines.
    first->JoinToSurface(*second);
    EXPECT_EQ(
        "\t\tPlate 1 edge 2 joined to plate 2 edge 1\n"
        "\t\tPlate 3 edge 1 joined to surface of plate 1\n",
        capture.Text());
    // The shared edge is kept once: the plate that called JoinEdges holds it with two faces, and
    // the matching edge of the other plate becomes inactive. An edge resting inside a surface
    // counts three instead.
    EXPECT_EQ(2, first->GetSide(2)->FaceCount());
    EXPECT_FALSE(second->GetSide(1)->IsActive());
    EXPECT_EQ(3, standing->GetSide(1)->FaceCount());
    const std::string data = Captured([&](std::FILE* f) { second->PrintData(f); });
    // The status printed beside a corner is that of the edge starting there, so the inactive edge
    // 1 shows up at corner 1.
    EXPECT_NE(std::string::npos, data.find("corner 1 :   1.00   1.00   0.00  inactive\n"));
}

// A 90-degree fold along the z axis (plate 1 along u1, plate 2 along u2,
// as typed to 8 decimals, joined on plate 1's fold edge) moved by offset.
// Sections in plate 2's plane from a point on plate 2 across the fold line
// to beyond it run along plate 2's face and past the fold on its free side:
// plate 1 lets them pass on its rim, and they do not pass through the fold
// between its faces, wherever the fold lies. Before, the roundings decided
// on which side of plate 2's face such a section ran, and moved 1000
// wavelengths a fold's double diffraction along that face came and went. A
// section that crosses the fold line off both faces' planes, from inside the
// corner out through its back, passes through the fold.
TEST(PlateJoin, SectionAlongAFoldsFaceRunsPastTheFoldWhereverItLies) {
    const Vector3 u1(0.70710678, 0.70710678, 0.0);
    const Vector3 u2(0.70710678, -0.70710678, 0.0);
    const Vector3 z(0.0, 0.0, 1.0);
    struct Section {
        Vector3 from, to;
        bool alongFace;
    };
    // End points are relative to the middle of the fold. The first section reaches the fold line
    // after 0.1707 / 0.2812 of its length, at z of about 0.16, well within the fold's range of
    // -0.75 to 0.75.
    const Section sections[] = {
        {u2 * 0.1707 - z * 0.75, u2 * -0.1105 + z * 0.75, true},
        {u2 * 0.9 + z * 0.3, u2 * -0.31 - z * 0.2, true},
        {u2 * 0.41 + z * 0.01, u2 * -0.5 + z * 0.01, true},
        {u2 * 0.63 - z * 0.47, u2 * -0.07 + z * 0.29, true},
        {(u1 + u2) * 0.3 + z * 0.1, (u1 + u2) * -0.3 - z * 0.1, false},
    };
    // The components square to 0.36 + 0.2304 + 0.4096 = 1, so distance is the true length of the
    // move. As no component is zero, all three coordinates pick up rounding.
    const Vector3 skew(0.6, 0.48, 0.64);
    for (const double distance : {0.0, 0.37, 10.0, 1000.0, 1e5}) {
        const Vector3 offset = skew * distance;
        const Vector3 low = offset - z * 0.75;
        const Vector3 high = offset + z * 0.75;
        // The fold is edge 4 here, from high to low, and edge 1 of the second plate, from low to
        // high. The checks on side 4 depend on this corner order.
        auto first = MakePlate(1, {low, low + u1, high + u1, high});
        auto second = MakePlate(2, {low, high, high + u2, low + u2});
        OutputCapture capture;
        first->JoinEdges(*second);
        // An assertion that stops the test, because the section checks below mean nothing unless
        // the two plates share the fold edge.
        ASSERT_EQ(2, first->GetSide(4)->FaceCount());
        int k = 0;
        for (const Section& section : sections) {
            ++k;
            const Line line(section.from + offset, section.to + offset);
            EXPECT_EQ(section.alongFace, first->MeetsAtRim(line))
                << "moved " << distance << ", section " << k;
            // The two queries must give opposite answers for these sections. The tolerance grows
            // with the section: the first is about 1.53 long, which allows about 1.5e-9.
            EXPECT_EQ(!section.alongFace,
                      first->PassesThroughFold(line.Start(), line.End(), 1e-9 * line.Length()))
                << "moved " << distance << ", section " << k;
        }
    }
}

TEST(PlateFlatness, OneToTwoDegreesWarnsMoreIsFatal) {
    // Corner 3 lifted by tan(degrees): every edge leaves the polygon's mean
    // plane by a fraction of that angle.
    auto lifted = [](double degrees) {
        // With corner 3 raised by dz, the mean normal is along (-dz/2, -dz/2, 1), so an edge
        // leaves the plane by about half the given angle. A lift of 2.5 degrees gives about 88.75
        // degrees between normal and edge, a warning, and 5 degrees gives about 87.5, which is
        // fatal.
        const double dz = std::tan(degrees * PI / 180.0);
        return MakePlate(4,
                         {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, dz), Vector3(0, 1, 0)});
    };
    {
        // Each case has its own capture, so text from one cannot satisfy or spoil the check of
        // another.
        OutputCapture capture;
        EXPECT_EQ(1, MakePlate(4, kUnitSquare)->CheckFlatness());
        EXPECT_EQ("", capture.Text());
    }
    {
        OutputCapture capture;
        // A warning is also reported through the return value: 0 here, against 1 for the flat
        // square, and the call still returns normally.
        EXPECT_EQ(0, lifted(2.5)->CheckFlatness());
        EXPECT_NE(std::string::npos,
                  capture.Text().find("Plate 4 edge 2 is not flat angle between normal and edge "
                                      "tangent between 88 and 89 degrees\n"));
    }
    OutputCapture capture;
    try {
        lifted(5.0)->CheckFlatness();
        ADD_FAILURE() << "a plate bent by more than 2 degrees passed";
    } catch (const FatalError& error) {
        EXPECT_EQ("PlanarSurface", error.Context());
        EXPECT_EQ("Plate 4 edge 1 is not flat angle between normal and edge tangent < 88 degrees",
                  error.Message());
    }
    // The fatal text must reach the output as well as the exception. The printed form ends in a
    // newline, which the exception's message does not have.
    EXPECT_NE(std::string::npos, capture.Text().find("tangent < 88 degrees\n"));
}

TEST(PlatePrint, GeometryBlockOfACoatedPlate) {
    auto plate = MakePlate(1, kUnitSquare, {{0.01, 0.5, 4.0, 1.0}});
    // Switching off edge 2 makes the block show both states, with corner 2 as the inactive one.
    plate->GetSide(2)->SetActive(false);
    EXPECT_EQ(
        "\n"
        "\t -------------------------- UTD PLATE GEOMETRY -------------------------- \n\n"
        "\t\tDielectric covered plate \n"
        "\t\t\tDielectric layer number : 1\n"
        "\t\t\tThickness                      = 0.010000 \n"
        "\t\t\tConductivity                   = 0.500000 \n"
        "\t\t\tRelative permittivity          = 4.000000 \n"
        "\t\t\tRelative permeability          = 1.000000 \n"
        "\n"
        "\t\tPlate has 4 edges \n"
        "\t\tCoordinates of corner 1 : ( 0.00,  0.00,  0.00) active\n"
        "\t\tCoordinates of corner 2 : ( 1.00,  0.00,  0.00) inactive\n"
        "\t\tCoordinates of corner 3 : ( 1.00,  1.00,  0.00) active\n"
        "\t\tCoordinates of corner 4 : ( 0.00,  1.00,  0.00) active\n"
        "\n"
        "\t ------------------------------------------------------------------------ \n\n",
        Captured([&](std::FILE* f) { plate->PrintGeometry(f); }));
}

TEST(PlatePrint, DataMovedRotatedAndBSC) {
    // The negative coordinate checks the column width: its minus sign takes the place of the
    // padding blank, so the columns stay aligned.
    auto metal = MakePlate(5, {Vector3(0, 0, 0), Vector3(-2, 0, 0), Vector3(0, 1.5, 0)});
    EXPECT_EQ(
        "\t\tPlate 5 has 3 edges and 0 dielectric layers \n"
        "\t\tCoordinates of corner 1 :   0.00   0.00   0.00  active\n"
        "\t\tCoordinates of corner 2 :  -2.00   0.00   0.00  active\n"
        "\t\tCoordinates of corner 3 :   0.00   1.50   0.00  active\n"
        "\n",
        Captured([&](std::FILE* f) { metal->PrintData(f); }));
    EXPECT_EQ(
        "\n"
        "\t ----------------------- PLATE 5 HAS BEEN MOVED ------------------------ \n\n"
        "\t\tPlate has 3 edges \n"
        "\t\tNew coordinates of corner 1 : ( 0.00,  0.00,  0.00)  active\n"
        "\t\tNew coordinates of corner 2 : (-2.00,  0.00,  0.00)  active\n"
        "\t\tNew coordinates of corner 3 : ( 0.00,  1.50,  0.00)  active\n"
        "\n"
        "\t ------------------------------------------------------------------------ \n\n",
        Captured([&](std::FILE* f) { metal->PrintMoved(f); }));
    const std::string rotated = Captured([&](std::FILE* f) { metal->PrintRotated(f); });
    // Finding the text at position 0 compares just the beginning of the output, and the rest is
    // left unchecked.
    EXPECT_EQ(0u, rotated.find("\n\t ------------------ PLATE 5 GENERATED BY ROTATION "
                               "-------------------- \n\n\t\tPlate has 3 edges \n"
                               "\t\tPerfectly conducting metalic plate \n"));
    // The order differs from the rotated block: here the conductor line comes before the edge
    // count.
    const std::string reflected = Captured([&](std::FILE* f) { metal->PrintReflected(f); });
    EXPECT_EQ(0u,
              reflected.find("\n\t ------------------ PLATE 5 GENERATED BY REFLECTION "
                             "-------------------- \n\n"
                             "\t\tPerfectly conducting metalic plate \n\t\tPlate has 3 edges \n"));

    auto slab = MakePlate(6, kUnitSquare, {{0.02, 0.0, 2.5, 0.0}}, 1);
    EXPECT_EQ(0u, Captured([&](std::FILE* f) { slab->PrintData(f); })
                      .find("\t\tPlate 6 has 4 edges and 1 dielectric layers \n"
                            "\t\tPlate transparent : TRUE \n\n"
                            "\t\t\tDielectric layer number : 1\n"));
    // The whole record is compared, signs included. Formatted output keeps the minus of a negative
    // zero, so the third value in the layer line has to read -0.000000.
    EXPECT_EQ(
        "PG:\n"
        "4   1\n"
        "1\n"
        "0.020000   2.500000   -0.000000   1.000000   0.000000\n"
        "0.000000   0.000000   0.000000\n"
        "1.000000   0.000000   0.000000\n"
        "1.000000   1.000000   0.000000\n"
        "0.000000   1.000000   0.000000\n",
        Captured([&](std::FILE* f) { slab->WriteBSC(f); }));
    auto coated = MakePlate(7, kUnitSquare, {{0.02, 0.0, 2.5, 1.0}});
    // The second number on the size line tells the kinds of plate apart: 1 for the transparent
    // slab, -2 for this coated plate and 0 for bare metal.
    EXPECT_EQ(0u, Captured([&](std::FILE* f) { coated->WriteBSC(f); }).find("PG:\n4   -2\n1\n"));
    // Without layers, the layer count and layer lines are left out and the corners follow the size
    // line directly.
    EXPECT_EQ(0u, Captured([&](std::FILE* f) { metal->WriteBSC(f); }).find("PG:\n3   0\n0.000000"));
}

}  // namespace
}  // namespace orvo
