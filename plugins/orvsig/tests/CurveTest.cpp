/*
 * Checks the geometry of Curve against short curves worked out by hand: lookup by arc length,
 * division into points, junctions, and the wires written across a face, along with KeepSegment and
 * the tags of XSection. The fixture resets the shared settings before each test, and MakeCurve and
 * ExpectPoint build the curves and compare points to within 1e-6. Requests that cannot be met are
 * expected to throw HostCallError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Curve.h"
#include "ReportError.h"
#include "SegStructure.h"
#include "Settings.h"
#include "XSection.h"

namespace orvsig {
namespace {

class CurveTest : public ::testing::Test {
protected:
    // Keeps the symmetry plane that one test switches on from changing how later tests divide
    // their curves.
    void SetUp() override { ResetSettings(); }
};

// Copies each point into a shared_ptr of its own, so the curve does not depend on the caller's
// list.
std::unique_ptr<Curve> MakeCurve(std::initializer_list<Point> points) {
    auto curve = std::make_unique<Curve>(1, 1);
    for (const Point& p : points) curve->Add(std::make_shared<Point>(p));
    return curve;
}

void ExpectPoint(const Point& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
    EXPECT_NEAR(p.z, z, 1e-6);
}

TEST_F(CurveTest, ArcLengthLookupAndDivision) {
    // Two sides of length 1, so arc length 1.5 is half way up the second side, at (1, 0.5). The
    // end at 2.0 is still on the curve, while 2.1 is past it and throws.
    const auto curve = MakeCurve({Point(0, 0, 0), Point(1, 0, 0), Point(1, 1, 0)});
    EXPECT_DOUBLE_EQ(curve->Length(), 2.0);
    ExpectPoint(*curve->FindCoordOnCurveAt(1.5), 1, 0.5, 0);
    ExpectPoint(*curve->FindCoordOnCurveAt(2.0), 1, 1, 0);
    EXPECT_THROW(curve->FindCoordOnCurveAt(2.1), HostCallError);
    // The argument counts points, not segments: three points over length 2 lie 2 / (3 - 1) = 1
    // apart, so the middle one falls on the corner.
    const auto divided = curve->Divide(3);
    ASSERT_EQ(divided->Count(), 3);
    ExpectPoint(divided->GetCoord(1), 1, 0, 0);
    ExpectPoint(divided->GetCoord(2), 1, 1, 0);
}

TEST_F(CurveTest, SegmentRedividesWithFixedEnds) {
    const auto curve = MakeCurve({Point(0, 0, 0), Point(1, 0, 0)});
    // Changes the curve in place. 1 / 0.3 = 3.33 gives three segments of 1/3 each, hence four
    // points.
    curve->Segment(0.3);
    ASSERT_EQ(curve->Count(), 4);
    for (int i = 0; i < 4; ++i) ExpectPoint(curve->GetCoord(i), i / 3.0, 0, 0);
    EXPECT_EQ(curve->GetCoord(0).fixed, 1);
    EXPECT_EQ(curve->GetCoord(3).fixed, 1);
}

// An end on an active symmetry plane gets half a segment there.
TEST_F(CurveTest, HalfSegmentAtSymmetryPlane) {
    GridSettings().xzSymmetry = 1;
    const auto curve = MakeCurve({Point(0, 0, 0), Point(0, 1, 0)});
    // The curve starts at y = 0, on the plane, so its first segment is 0.3 / 2 = 0.15 long; the
    // other 0.85 takes three segments, which makes five points.
    curve->Segment(0.3);
    ASSERT_EQ(curve->Count(), 5);
    ExpectPoint(curve->GetCoord(0), 0, 0, 0);
    ExpectPoint(curve->GetCoord(1), 0, 0.15, 0);
    ExpectPoint(curve->GetCoord(4), 0, 1, 0);
}

TEST_F(CurveTest, InnerJunctionOfTwoCurvesIsAnError) {
    auto a = MakeCurve({Point(0, 0, 0), Point(1, 0, 0), Point(2, 0, 0)});
    auto b = std::make_unique<Curve>(2, 1);
    // The curves cross at (1, 0, 0), which is the middle point of both and an end of neither.
    for (const Point& p : {Point(1, -1, 0), Point(1, 0, 0), Point(1, 1, 0)}) {
        b->Add(std::make_shared<Point>(p));
    }
    JunctionList junctions;
    EXPECT_THROW(a->FindJunctions(*b, junctions), HostCallError);
}

TEST_F(CurveTest, InterpolateRejectsExtrapolation) {
    const Point a(0, 0, 0), b(1, 0, 0);
    // A factor slightly above 1 is tolerated, so rounding at a curve's end does no harm. The
    // caller owns the returned point, hence the delete.
    EXPECT_NO_THROW(delete a.interpolate(b, 1.0005));
    EXPECT_THROW(a.interpolate(b, 1.002), HostCallError);
}

// A straight curve of length 1 at segment length 0.25: four wires of one
// segment each, radius 0.25 / 2 pi times the radius factor.
TEST_F(CurveTest, TransverseWiresAlongStraightCurve) {
    const auto curve = MakeCurve({Point(0, 0, 0), Point(1, 0, 0)});
    SegStructure list;
    const GridCut cut{0.25f, 0, 0, 9e9f, 9e9f, 9e9f, 9e9f, 2.0f};
    curve->WriteTransverseSegments(cut, "011", list);
    ASSERT_EQ(list.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(list.At(i).Length(), 0.25, 1e-6);
        EXPECT_NEAR(list.At(i).Radius(), 0.25 / (2 * M_PI) * 2.0, 1e-6);
        EXPECT_EQ(list.At(i).Tag(), "011");
    }
}

// Cutting angles drop wires with an end strictly inside the angle range.
TEST_F(CurveTest, CuttingAnglesDropWires) {
    const GridCut cut{1.0f, 10.0f, 80.0f, 9e9f, 9e9f, 9e9f, 9e9f, 1.0f};
    const Point at10(std::cos(10.5 * M_PI / 180), std::sin(10.5 * M_PI / 180), 0);
    const Point at5(std::cos(5 * M_PI / 180), std::sin(5 * M_PI / 180), 0);
    const Point at100(std::cos(100 * M_PI / 180), std::sin(100 * M_PI / 180), 0);
    // The first wire has an end at 10.5 degrees, inside the range of 10 to 80, and is dropped. The
    // second runs from 5 to 100 degrees and is kept although it spans the range, since only the
    // ends count.
    EXPECT_EQ(KeepSegment(at5, at10, cut, 0.01), 0);
    EXPECT_EQ(KeepSegment(at5, at100, cut, 0.01), 1);
}

TEST_F(CurveTest, MakeTagTakesTwoDigitsOfSectionAndOneOfCurve) {
    const GridCut cut{1.0f, 0, 0, 9e9f, 9e9f, 9e9f, 9e9f, 1.0f};
    // Section 7 is padded to 07, curve 10 leaves the digit 0, and section 100 leaves 00.
    EXPECT_EQ(XSection(7, cut).MakeTag(2), "072");
    EXPECT_EQ(XSection(42, cut).MakeTag(10), "420");
    EXPECT_EQ(XSection(100, cut).MakeTag(1), "001");
}

}  // namespace
}  // namespace orvsig
