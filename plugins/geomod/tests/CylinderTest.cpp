// Cylinders: the struct, the side surface, the editor, the transforms and
// the structure-file record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Cylinder.h"
#include "GeometryFunctions.h"
#include "GeomodHost.h"
#include "HostArray.h"
#include "MatlabArrays.h"
#include "MexBridge.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::HostTest;
using test::Rows;
using test::Struct;

MatlabValue Cap(double active, double elevation) {
    return Struct(
        {{"active", MatlabValue::Scalar(active)}, {"elevation", MatlabValue::Scalar(elevation)}});
}

MatlabValue CylinderStruct() {
    return Struct({{"location", Rows(1, 3, {1, 2, 3})},
                   {"orientation", Rows(1, 3, {0, 0, 90})},
                   {"length", MatlabValue::Scalar(4)},
                   {"xRadius", MatlabValue::Scalar(2)},
                   {"yRadius", MatlabValue::Scalar(1)},
                   {"top", Cap(0.9, 10)},
                   {"bottom", Cap(1.7, -5)}});
}

// Coordinates are computed in double from exact inputs; 1e-9 m leaves room
// for the rounding of the sines and square roots.
constexpr double kTolerance = 1e-9;

class CylinderTest : public HostTest {};

TEST_F(CylinderTest, StructCentresTheBodyOnItsLocation) {
    Cylinder cylinder(CylinderStruct());
    EXPECT_EQ(cylinder.GetTop(), 2);
    EXPECT_EQ(cylinder.GetBottom(), -2);
    EXPECT_EQ(cylinder.GetXRadius(), 2);
    EXPECT_EQ(cylinder.GetYRadius(), 1);
    // The fraction of active is dropped.
    EXPECT_EQ(cylinder.IsTopActive(), 0);
    EXPECT_EQ(cylinder.IsBottomActive(), 1);
    EXPECT_EQ(cylinder.GetTopElevation(), 10);
    EXPECT_EQ(cylinder.GetBottomElevation(), -5);
    EXPECT_TRUE(cylinder.GetLocation() == Vector3(1, 2, 3));
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

TEST_F(CylinderTest, MissingAndMiscountedFieldsAreWarnedAbout) {
    Cylinder cylinder(Struct({{"location", Rows(1, 2, {1, 2})},
                              {"length", Rows(1, 2, {1, 2})},
                              {"xRadius", MatlabValue::Scalar(2)},
                              {"top", Struct({{"elevation", Rows(1, 2, {1, 2})}})}}));
    EXPECT_EQ(cylinder.GetXRadius(), 2);
    EXPECT_EQ(
        Dialogs(TakeCalls()),
        std::vector<std::string>({"Cylinder: Incorrect number of values in ExtractLocation (2)",
                                  "Cylinder: Could not find orientation field in Matlab struct",
                                  "Cylinder: Incorrect number of values in Constructor (2)",
                                  "Cylinder: yRadius parameter not specified",
                                  "Cylinder: Incorrect number of values in ExtractTop (2)",
                                  "Cylinder: Active for top parameter not specified",
                                  "Cylinder: Could not find bottom field in Matlab struct"}));
}

TEST_F(CylinderTest, SideSurfaceRunsFromMinusToPlusXRadiusInTheLocalFrame) {
    Cylinder cylinder(Vector3(), 4, 2, 1, 0, 0, 1, 1);
    const auto facets = cylinder.Facets(20);
    ASSERT_EQ(facets.size(), 40u);
    for (int half : {0, 20}) {
        EXPECT_NEAR(facets[half][0].x, -2, kTolerance);
        EXPECT_NEAR(facets[half][0].y, 0, kTolerance);
        EXPECT_NEAR(facets[half + 19][3].x, 2, kTolerance);
        EXPECT_NEAR(facets[half + 19][3].y, 0, kTolerance);
    }
    // Flat caps: every top corner at top and every bottom corner at bottom;
    // the upper half has y >= 0 and the lower one y <= 0 on the ellipse.
    for (std::size_t k = 0; k < facets.size(); ++k) {
        EXPECT_NEAR(facets[k][0].z, 2, kTolerance);
        EXPECT_NEAR(facets[k][1].z, -2, kTolerance);
        const Vector3& p = facets[k][0];
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1, kTolerance);
        EXPECT_TRUE(k < 20 ? p.y >= 0 : p.y <= 0) << k;
    }
}

TEST_F(CylinderTest, TiltedTopCapRisesWithX) {
    Cylinder cylinder(Vector3(), 4, 2, 1, 45, 0, 1, 1);
    const auto facets = cylinder.Facets(8);
    // z = top + x / tan(45 deg): the corner at x = -2 is at 0.
    EXPECT_NEAR(facets[0][0].z, 0, kTolerance);
}

// Each of the 40 facets is two triangles: the gnuplot toolkit fills no
// face of four corners in 3-D.
TEST_F(CylinderTest, DrawsOnePatchOfFortyFacetsWithTheClickCallback) {
    Cylinder cylinder(CylinderStruct());
    TakeCalls();
    cylinder.Display();
    const std::vector<mexhost::HostFunctionCall> calls = TakeCalls();
    ASSERT_EQ(cylinder.GetHandleCount(), 1);
    const double patch = cylinder.GetHandle(1);
    EXPECT_EQ(Graphics().TypeOf(patch), "patch");
    ASSERT_EQ(calls[0].name, "patch");
    ASSERT_GE(calls[0].arguments.size(), 4u);
    EXPECT_EQ(calls[0].arguments[0]->characters, "Faces");
    EXPECT_EQ(calls[0].arguments[1]->dimensions, std::vector<mwSize>({80, 3}));
    EXPECT_EQ(calls[0].arguments[2]->characters, "Vertices");
    EXPECT_EQ(calls[0].arguments[3]->dimensions, std::vector<mwSize>({160, 3}));
    EXPECT_EQ(ColourOf(patch, "FaceColor"), std::vector<double>({0, 0, 255}));
    EXPECT_EQ(Graphics().PropertyOf(patch, "ButtonDownFcn")->characters,
              "orvoincb ('SelectByHandle')");
}

TEST_F(CylinderTest, EditorGetsTheLengthOfTheStoredEndsAndItsAnswerCentresTheBody) {
    // An uneven body as a structure file may hold it: ends -1 and 3.
    std::FILE* record = std::tmpfile();
    std::fputs("1 \n1\nNULL\n1 0 0 0 \n1 \n0 0 5 0 0 0 \n1 1 -1 3 1 1 0 0 \n", record);
    std::rewind(record);
    Cylinder uneven(record);
    std::fclose(record);
    uneven.Display();
    TakeCalls();
    Script("orvrun", CylinderStruct());
    EXPECT_EQ(uneven.EditCallback(), 1);
    const std::vector<mexhost::HostFunctionCall> calls = TakeCalls();
    const mexhost::HostFunctionCall* run = nullptr;
    for (const auto& call : calls) {
        if (call.name == "orvrun") run = &call;
    }
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->arguments[0]->characters, "orvcyl");
    const MatlabValue sent = plugin::FromMex(run->arguments[1].get());
    EXPECT_EQ(plugin::ExtractDouble(sent.Field(0, "length")), 4);
    EXPECT_EQ(sent.FieldNames(), std::vector<std::string>({"location", "orientation", "length",
                                                           "xRadius", "yRadius", "top", "bottom"}));
    EXPECT_EQ(sent.Field(0, "top").FieldNames(), std::vector<std::string>({"active", "elevation"}));
    EXPECT_EQ(uneven.GetTop(), 2);
    EXPECT_EQ(uneven.GetBottom(), -2);
}

// A mirrored cylinder is the mirror image of the original, drawn and read
// back from its record alike, in a frame that rotation angles can hold: a
// frame with the mirror matrix's determinant -1 came back from the record
// (and the deck's MC card) as some other turn, mirrored in y whatever the
// plane.
TEST_F(CylinderTest, MirrorImageInEachPlaneIsTheSameBodyInARotatedFrame) {
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Vector3& axis : axes) {
        SCOPED_TRACE(axis.x == 1 ? "x" : axis.y == 1 ? "y" : "z");
        // Turned about every axis, so that no mirror plane holds an axis
        // of its frame; the caps tilted.
        MatlabValue turned = CylinderStruct();
        turned.Field(0, "orientation") = Rows(1, 3, {30, 20, 50});
        const Cylinder original(turned);
        Cylinder mirrored(turned);
        mirrored.ReflectAlongAxis(axis);
        const auto image = [&axis](Vector3 point) {
            return point - axis * (2.0 * point.Dot(axis));
        };
        EXPECT_TRUE(mirrored.GetLocation() == image(original.GetLocation()));
        const RotationMatrix& frame = mirrored.GetOrientation();
        const double determinant =
            frame(0, 0) * (frame(1, 1) * frame(2, 2) - frame(1, 2) * frame(2, 1)) -
            frame(0, 1) * (frame(1, 0) * frame(2, 2) - frame(1, 2) * frame(2, 0)) +
            frame(0, 2) * (frame(1, 0) * frame(2, 1) - frame(1, 1) * frame(2, 0));
        EXPECT_NEAR(determinant, 1, kTolerance);
        // The side surface: every corner drawn is the image of a corner of
        // the original (the facets come in another order).
        const auto originalFacets = original.Facets(20);
        std::FILE* file = std::tmpfile();
        mirrored.Write(file);
        std::rewind(file);
        const Cylinder reopened(file);
        std::fclose(file);
        const Cylinder* drawings[] = {&mirrored, &reopened};
        for (const Cylinder* drawn : drawings) {
            for (const auto& facet : drawn->Facets(20)) {
                for (const Vector3& corner : facet) {
                    double nearest = 1e9;
                    for (const auto& other : originalFacets) {
                        for (const Vector3& point : other)
                            nearest = std::min(nearest, corner.Distance(image(point)));
                    }
                    // The record's angles have nine digits.
                    EXPECT_LT(nearest, 1e-7);
                }
            }
        }
        EXPECT_TRUE(Dialogs(TakeCalls()).empty());
    }
}

TEST_F(CylinderTest, IllegalReflectionAxisIsReportedAndLeavesTheCylinder) {
    Cylinder cylinder(CylinderStruct());
    cylinder.ReflectAlongAxis(Vector3(0, 0, 2));
    EXPECT_TRUE(cylinder.GetLocation() == Vector3(1, 2, 3));
    EXPECT_NEAR(RadToDeg(cylinder.GetOrientation().AngleZ()), 90, 1e-9);
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>({"RotationMatrix: Reflecting matrix along illegal axis",
                                        "Cylinder: Illegal axis in ReflectAlongAxis"}));
}

TEST_F(CylinderTest, RotationTurnsAboutTheModelOrigin) {
    Cylinder cylinder(Vector3(1, 0, 0), 2, 1, 1, 0, 0, 1, 1);
    cylinder.Rotate(RotationMatrix(0, 0, 90));
    EXPECT_TRUE(cylinder.GetLocation() == Vector3(0, 1, 0));
    EXPECT_NEAR(RadToDeg(cylinder.GetOrientation().AngleZ()), 90, 1e-9);
}

TEST_F(CylinderTest, RecordRoundTripsEveryValue) {
    Cylinder written(CylinderStruct());
    std::FILE* file = std::tmpfile();
    written.Write(file);
    std::rewind(file);
    Cylinder read(file);
    std::fclose(file);
    EXPECT_TRUE(read.GetLocation() == written.GetLocation());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Angles are written with nine digits.
            EXPECT_NEAR(read.GetOrientation()(row, column), written.GetOrientation()(row, column),
                        1e-8);
        }
    }
    EXPECT_EQ(read.GetTop(), 2);
    EXPECT_EQ(read.GetBottom(), -2);
    EXPECT_EQ(read.GetXRadius(), 2);
    EXPECT_EQ(read.GetYRadius(), 1);
    EXPECT_EQ(read.GetTopElevation(), 10);
    EXPECT_EQ(read.GetBottomElevation(), -5);
    EXPECT_EQ(read.IsTopActive(), 0);
    EXPECT_EQ(read.IsBottomActive(), 1);
}

}  // namespace
}  // namespace geomod
