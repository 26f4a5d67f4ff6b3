// Rays that meet a fold of two plates, turned and opened anyhow: whether
// the other plate blocks them is decided from the geometry, never by the
// roundings. A path that reflects at the corner two plates share at the
// end of their fold, and a ray along one plate's face through the fold. The corner paths of
// an edge that ends on a fold reflect there: the image of a radiator
// mirrored in the fold's two plates reaches the fold's end straight, so
// every reflection point of that path lies on the end itself.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "PrintCapture.h"
#include "RayTestSupport.h"

namespace orvo {
namespace test {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// v turned by angle (radians) about the unit axis k (Rodrigues' formula).
Vector3 Turned(const Vector3& v, const Vector3& k, double angle) {
    return v * std::cos(angle) + k.Cross(v) * std::sin(angle) +
           k * (k.Dot(v) * (1.0 - std::cos(angle)));
}

// Two plates 1 wide and 1.5 along their fold (on z, from -0.75 to 0.75),
// the space between them 2 half wide (radians), turned about a seeded
// random axis by up to 3 radians and moved up to 1 off the origin.
struct TurnedCorner {
    TurnedCorner(double half, std::mt19937& random)
        : side1(std::cos(half), std::sin(half), 0.0), side2(std::cos(half), -std::sin(half), 0.0) {
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        axis = Vector3(unit(random), unit(random), unit(random)).Normalized();
        angle = 3.0 * unit(random);
        offset = Vector3(unit(random), unit(random), unit(random));
        low = Placed(kAlong * -0.75);
        high = Placed(kAlong * 0.75);
        const Vector3 far1 = Placed(kAlong * 0.75 + side1) - high;
        const Vector3 far2 = Placed(kAlong * 0.75 + side2) - high;
        first.reset(MakePlate(1, {low, low + far1, high + far1, high}));
        second.reset(MakePlate(2, {low, high, high + far2, low + far2}));
    }
    // A point given in the upright corner, turned and moved as the plates.
    Vector3 Placed(const Vector3& v) const { return Turned(v, axis, angle) + offset; }

    static inline const Vector3 kAlong{0.0, 0.0, 1.0};
    Vector3 side1;  // along plate 1, away from the fold (upright)
    Vector3 side2;  // along plate 2
    Vector3 axis;
    double angle = 0.0;
    Vector3 offset;
    Vector3 low;   // the fold's ends, placed
    Vector3 high;
    std::unique_ptr<Plate> first;
    std::unique_ptr<Plate> second;
};

struct FoldCornerCase {
    const char* name;
    double degrees;  // the free space between the plates
};

std::string FoldCornerName(const testing::TestParamInfo<FoldCornerCase>& info) {
    return info.param.name;
}

void PrintTo(const FoldCornerCase& c, std::ostream* out) { *out << c.name; }

class FoldEndReflection : public testing::TestWithParam<FoldCornerCase> {};

// Two plates 1 wide and 1.5 along their fold, the space between them the
// case's angle wide, turned about 40 seeded random axes by random angles
// and moved off the origin. A path reflecting on either plate at the
// fold's upper end towards a point between the plates passes the other
// plate; towards a point behind the other plate, which the path moved
// onto the reflecting plate would cross, it is blocked. Before, the path
// was moved onto the reflecting plate across its upper edge alone, which
// runs straight down the fold, in the other plate's plane: the roundings
// decided, and a 60-degree corner reflector's impedance toggled by 3.4e-4
// between openings 2e-6 radian apart.
TEST_P(FoldEndReflection, BlockedFromTheGeometryInEveryTurn) {
    const FoldCornerCase& c = GetParam();
    const double half = 0.5 * c.degrees * kDegree;
    const Vector3 along = TurnedCorner::kAlong;
    // Unit normals of the planes, towards the space between the plates.
    const Vector3 in1(std::sin(half), -std::cos(half), 0.0);
    const Vector3 in2(std::sin(half), std::cos(half), 0.0);
    const Vector3 between(0.5, 0.03, 0.1);
    std::mt19937 random(72);
    for (int turn = 0; turn < 40; ++turn) {
        const TurnedCorner corner(half, random);
        const auto placed = [&](const Vector3& v) { return corner.Placed(v); };
        const Vector3& high = corner.high;
        const Plate* first = corner.first.get();
        const Plate* second = corner.second.get();
        const Vector3 behind1 = placed(along * 0.45 + corner.side1 * 0.5 - in1 * 0.2);
        const Vector3 behind2 = placed(along * 0.45 + corner.side2 * 0.5 - in2 * 0.2);
        const double tolerance = 1e-9 * high.Distance(placed(between));
        EXPECT_FALSE(second->BlocksFromRim(*first, high, placed(between), tolerance))
            << "turn " << turn << ": off plate 1 between the plates";
        EXPECT_FALSE(first->BlocksFromRim(*second, high, placed(between), tolerance))
            << "turn " << turn << ": off plate 2 between the plates";
        EXPECT_TRUE(second->BlocksFromRim(*first, high, behind2, tolerance))
            << "turn " << turn << ": off plate 1 behind plate 2";
        EXPECT_TRUE(first->BlocksFromRim(*second, high, behind1, tolerance))
            << "turn " << turn << ": off plate 2 behind plate 1";
    }
}

INSTANTIATE_TEST_SUITE_P(Corner, FoldEndReflection,
                         testing::Values(FoldCornerCase{"FortyFive", 45.0},
                                         FoldCornerCase{"Sixty", 60.0},
                                         FoldCornerCase{"SixtyOpenedByAMicroradian",
                                                        60.0 + 1e-6 / kDegree},
                                         FoldCornerCase{"RightAngle", 90.0},
                                         FoldCornerCase{"HundredTwenty", 120.0}),
                         FoldCornerName);

// The corner reflector's plates at a right angle opened by 1e-3, turned
// as above. A ray along plate 2's face, from beside the fold's lower end
// to beyond its upper edge (a path between plate 2's two edges there,
// moved off them by a step), meets plate 1's plane on the fold's line:
// it grazes the fold, and plate 1 does not block it, though it lies up to
// 1e-8 off plate 2's plane (the roundings of its points: 3e-9 on the
// corner turned 37.3 degrees). A ray 1e-4 or 1e-3 beside the face, on
// plate 1's side, crosses plate 1 there and is blocked. Before, a ray more than 1e-9 off the fold's line
// was blocked wherever the roundings put its crossing inside plate 1, and
// the double diffraction between those edges came and went between
// openings 2e-6 radian apart: 0.59 dB in the turned corner's pattern.
TEST(FoldFaceGrazing, RayAlongTheJoinedFaceMeetsTheFold) {
    const double half = 0.5 * (90.0 * kDegree + 1e-3);
    const Vector3 along = TurnedCorner::kAlong;
    const Vector3 in2(std::sin(half), std::cos(half), 0.0);
    std::mt19937 random(37);
    for (int turn = 0; turn < 40; ++turn) {
        const TurnedCorner corner(half, random);
        const auto placed = [&](const Vector3& v) { return corner.Placed(v); };
        Plate* first = corner.first.get();
        const Plate* second = corner.second.get();
        {
            OutputCapture capture;
            first->JoinEdges(*second);
        }
        ASSERT_EQ(2, first->GetSide(4)->FaceCount());
        // From the lower edge 0.3 out, through the fold's line at 0.6 up.
        const Vector3 start = corner.side2 * 0.3 - along * 0.77;
        const Vector3 through = along * 0.6;
        const Vector3 end = start + (through - start) * 1.05;
        for (const double off : {-1e-8, -3e-9, 0.0, 3e-9, 1e-8}) {
            const Line ray(placed(start + in2 * off), placed(end + in2 * off));
            EXPECT_TRUE(first->MeetsAtRim(ray)) << "turn " << turn << ", " << off << " off";
        }
        for (const double off : {1e-4, 1e-3}) {
            const Line ray(placed(start + in2 * off), placed(end + in2 * off));
            EXPECT_NE(0, first->Intersects(ray)) << "turn " << turn << ", " << off << " off";
            EXPECT_FALSE(first->MeetsAtRim(ray)) << "turn " << turn << ", " << off << " off";
        }
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
