// The reflection check's record: where segments, plates and cylinders lie
// relative to the three coordinate planes, against octants and quarter-
// planes worked out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "Cylinder.h"
#include "PVector.h"
#include "Plate.h"
#include "Segment.h"
#include "SymmetrySectors.h"

namespace {

using geomod::Segment;
using geomod::SymmetrySectors;

const Vector3 kX(1, 0, 0);
const Vector3 kY(0, 1, 0);
const Vector3 kZ(0, 0, 1);
// A thousandth of a metre wavelength.
constexpr double kTolerance = 0.001;

std::set<int> Marked(const SymmetrySectors& sectors, int count, bool octants) {
    std::set<int> marked;
    for (int i = 1; i <= count; ++i) {
        if ((octants ? sectors.CurrentOctant(i) : sectors.CurrentQuarterPlane(i)) == 1)
            marked.insert(i);
    }
    return marked;
}

struct SegmentCase {
    std::string name;
    Vector3 end1;
    Vector3 end2;
    std::set<int> octants;
    std::set<int> quarterPlanes;
    // The verdicts for the planes x = 0, y = 0, z = 0.
    int x;
    int y;
    int z;
};

// The case's name in gtest's messages.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

class SegmentSectors : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentSectors, MarksAndVerdicts) {
    const SegmentCase& c = GetParam();
    const Segment segment(c.end1, c.end2, 0.001, 1e10);
    SymmetrySectors sectors;
    EXPECT_EQ(segment.CheckReflection(sectors, kX, kTolerance), c.x);
    EXPECT_EQ(Marked(sectors, 8, true), c.octants);
    EXPECT_EQ(Marked(sectors, 12, false), c.quarterPlanes);
    EXPECT_EQ(segment.CheckReflection(sectors, kY, kTolerance), c.y);
    EXPECT_EQ(segment.CheckReflection(sectors, kZ, kTolerance), c.z);
}

INSTANTIATE_TEST_SUITE_P(
    SymmetrySectors, SegmentSectors,
    ::testing::Values(
        SegmentCase{"InOneOctant", {1, 1, 1}, {2, 1, 1}, {1}, {}, 0, 0, 0},
        SegmentCase{"AlongPositiveX", {1, 0, 0}, {2, 0, 0}, {1, 4, 5, 8}, {4, 8, 9}, 0, 22, 22},
        SegmentCase{"AcrossX", {-1, 1, 1}, {1, 1, 1}, {1, 2}, {}, 21, 0, 0},
        SegmentCase{"InPlaneX", {0, 1, 0.5}, {0, 2, 1.5}, {1, 2}, {1}, 22, 0, 0},
        SegmentCase{"OneEndOnPlaneX", {0, 1, 0.5}, {1, 1, 0.5}, {1, 2}, {}, 21, 0, 0},
        SegmentCase{"BelowInOctantSeven", {-1, -1, -1}, {-2, -3, -1}, {7}, {}, 0, 0, 0},
        SegmentCase{"AcrossZ", {1, 1, -1}, {1, 1, 1}, {1, 5}, {}, 0, 0, 21}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return info.param.name; });

TEST(SymmetrySectors, PointOnTheZAxisReachesTheOctantsBesideTheXAxis) {
    SymmetrySectors sectors;
    sectors.AddPoint(geomod::Azimuth(Vector3(0, 0, 2)), 2);
    EXPECT_EQ(Marked(sectors, 8, true), (std::set<int>{1, 4}));
}

// Each element's check clears only its own marks: two elements on either
// side of x = 0 pass one by one, and the whole selection does not.
TEST(SymmetrySectors, AccumulatedMarksSeeTheWholeSelection) {
    SymmetrySectors sectors;
    const Segment right(Vector3(1, 1, 1), Vector3(2, 1, 1), 0.001, 1e10);
    const Segment left(Vector3(-1, 1, 1), Vector3(-2, 1, 1), 0.001, 1e10);
    EXPECT_EQ(right.CheckReflection(sectors, kX, kTolerance), 0);
    EXPECT_EQ(left.CheckReflection(sectors, kX, kTolerance), 0);
    EXPECT_EQ(sectors.CheckAll(kX), SymmetrySectors::kBothSides);
    EXPECT_EQ(sectors.CheckAll(kY), SymmetrySectors::kClear);
    sectors.Clear();
    EXPECT_EQ(sectors.CheckAll(kX), SymmetrySectors::kClear);
}

geomod::Plate* SquarePlate(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    PVector<geomod::Edge> edges(5);
    const Vector3 corners[5] = {a, b, c, d, a};
    for (int i = 1; i <= 4; ++i) edges[i] = new geomod::Edge(corners[i - 1], corners[i]);
    return new geomod::Plate(4, 0, edges);
}

// A plate in the plane x = 0 lies in that mirror plane; one standing
// across y = 0 has corners on both sides of it; one clear of both passes.
TEST(SymmetrySectors, PlateChecks) {
    SymmetrySectors sectors;
    std::unique_ptr<geomod::Plate> inPlane(SquarePlate({0, 1, 1}, {0, 2, 1}, {0, 2, 2}, {0, 1, 2}));
    std::unique_ptr<geomod::Plate> across(
        SquarePlate({1, -1, 1}, {2, -1, 1}, {2, 1, 1}, {1, 1, 1}));
    EXPECT_EQ(inPlane->CheckReflection(sectors, kX, kTolerance), SymmetrySectors::kInPlane);
    EXPECT_EQ(inPlane->CheckReflection(sectors, kY, kTolerance), SymmetrySectors::kClear);
    EXPECT_EQ(across->CheckReflection(sectors, kY, kTolerance), SymmetrySectors::kBothSides);
    EXPECT_EQ(across->CheckReflection(sectors, kX, kTolerance), SymmetrySectors::kClear);
}

// A cylinder of radius 0.5 round an axis at x = 2 is clear of x = 0; one
// round the z axis reaches across it.
TEST(SymmetrySectors, CylinderChecks) {
    SymmetrySectors sectors;
    const geomod::Cylinder clear(Vector3(2, 2, 1), 1.0, 0.5, 0.5, 0, 0, 1, 1);
    const geomod::Cylinder across(Vector3(0, 2, 1), 1.0, 0.5, 0.5, 0, 0, 1, 1);
    EXPECT_EQ(clear.CheckReflection(sectors, kX, kTolerance), SymmetrySectors::kClear);
    EXPECT_EQ(across.CheckReflection(sectors, kX, kTolerance), SymmetrySectors::kBothSides);
}

}  // namespace
