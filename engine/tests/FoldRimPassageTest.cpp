// The reflection beside the end of a right-angle join passes the reflecting
// plate's rim by Fresnel's knife edge. Two plates meet along the z axis at a
// right angle: the reflecting plate in the plane x = 0 (y and z from 0 to
// 2), the edge's plate in the plane y = 0 (x and z from 0 to 2), whose
// bottom edge runs from the origin along x, upright on the reflecting plate.
// The reflecting plate's rim at that corner is its bottom side along y; its
// other side there is the fold. Lengths in wavelengths.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "FoldRimPassage.h"
#include "KnifeEdge.h"
#include "Plate.h"
#include "RayTestSupport.h"

namespace orvo {
namespace {

using test::MakePlate;

class FoldRimPassageTest : public testing::Test {
protected:
    // The share of the leg from the diffraction point d on the edge (x > 0)
    // to the point that crosses the reflecting plane at `crossing`, carried
    // on as far again: the leg's two parts are equally long. False when the
    // plain rule decides.
    bool Share(const Vector3& d, const Vector3& crossing, Complex& share,
               double depth = 1.0) const {
        const Vector3 to = crossing + (crossing - d);
        Vector3 met;
        const bool passes = FoldRimPassage(*reflecting_, *edgePlate_, Vector3(), Vector3(1, 0, 0),
                                           depth, d, to, met, share);
        if (passes) {
            EXPECT_LT(met.Distance(crossing), 1e-12);
        }
        return passes;
    }

    std::unique_ptr<Plate> reflecting_{MakePlate(
        1, {Vector3(0, 0, 0), Vector3(0, 2, 0), Vector3(0, 2, 2), Vector3(0, 0, 2)})};
    std::unique_ptr<Plate> edgePlate_{MakePlate(
        2, {Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(2, 0, 2), Vector3(2, 0, 0)})};
};

// Through the corner, on the rim's line, the knife edge lets half the field
// pass (K(0) = 1/2), from wherever on the edge the leg comes.
TEST_F(FoldRimPassageTest, HalfPassesAtTheCorner) {
    for (const Vector3& d : {Vector3(0.1, 0, 0.1), Vector3(0.002, 0, 0), Vector3(1.5, 0, 1.2)}) {
        Complex share;
        ASSERT_TRUE(Share(d, Vector3(), share)) << d.x;
        EXPECT_NEAR(share.Real(), 0.5, 1e-12) << d.x;
        EXPECT_NEAR(share.Imag(), 0.0, 1e-12) << d.x;
    }
}

// A leg a distance above the rim and its mirror image the same distance
// below pass shares that add to 1: Fresnel's half plane and its complement
// (K(nu) + K(-nu) = 1), the taper to the plain rule alike on both sides.
TEST_F(FoldRimPassageTest, ThePlateAndItsComplementShareTheField) {
    for (const double height : {0.001, 0.005, 0.02, 0.05}) {
        for (const double along : {0.01, 0.03}) {
            Complex above;
            Complex below;
            ASSERT_TRUE(Share(Vector3(0.05, 0, 0), Vector3(0, along, height), above));
            ASSERT_TRUE(Share(Vector3(0.05, 0, 0), Vector3(0, along, -height), below));
            EXPECT_NEAR((above + below).Real(), 1.0, 1e-12) << height << " " << along;
            EXPECT_NEAR((above + below).Imag(), 0.0, 1e-12) << height << " " << along;
            EXPECT_GT(Abs(above), 0.5) << height << " " << along;
            EXPECT_LT(Abs(below), 0.5) << height << " " << along;
        }
    }
}

// Swept through the corner, as the reflection point of the paths beside the
// join crosses the rim (inside the plate before, beside the fold beyond),
// in steps of 1e-4 wavelength, the share runs on without a jump: its change
// per step stays within a few times the knife edge's own slope (|K'(0)| =
// 1/sqrt 2 per unit nu, nu about 4 w here with the legs' distances taken as
// a quarter wavelength).
TEST_F(FoldRimPassageTest, ShareRunsOnThroughTheCorner) {
    const auto crossing = [](int i) { return Vector3(0, 0.5e-4 * std::abs(i), 1e-4 * i); };
    Complex last;
    ASSERT_TRUE(Share(Vector3(0.05, 0, 0), crossing(-200), last));
    for (int i = -199; i <= 200; ++i) {
        Complex share;
        ASSERT_TRUE(Share(Vector3(0.05, 0, 0), crossing(i), share)) << i;
        EXPECT_LT(Abs(share - last), 1e-3) << i;
        last = share;
    }
}

// Away from the corner, beyond the rim's knife-edge zone, past the fold, or
// with the diffraction point on the edge's image beyond the corner, the
// plain rule decides; and the knife edge fades into it as the join leaves
// the right angle (depth towards 0).
TEST_F(FoldRimPassageTest, PlainRuleDecidesOutsideTheCornersZone) {
    struct Case {
        const char* what;
        Vector3 d;
        Vector3 crossing;
    };
    const Case cases[] = {
        {"a tenth of a wavelength from the corner", Vector3(0.05, 0, 0), Vector3(0, 0.08, 0.07)},
        {"past the fold", Vector3(0.05, 0, 0), Vector3(0, -0.01, 0.01)},
        {"past the fold and the rim", Vector3(0.05, 0, 0), Vector3(0, -0.01, -0.01)},
        {"diffraction point beyond the corner", Vector3(-0.05, 0, 0), Vector3(0, 0.01, 0.01)},
        {"far beyond the rim", Vector3(0.05, 0, 0), Vector3(0, 0.01, -0.6)},
    };
    for (const Case& c : cases) {
        Complex share;
        EXPECT_FALSE(Share(c.d, c.crossing, share)) << c.what;
    }
    Complex faded;
    ASSERT_TRUE(Share(Vector3(0.05, 0, 0), Vector3(0, 0.01, -0.01), faded, 0.01));
    Complex full;
    ASSERT_TRUE(Share(Vector3(0.05, 0, 0), Vector3(0, 0.01, -0.01), full, 1.0));
    EXPECT_LT(Abs(faded), 0.01 * Abs(full) * 2.0);
}

}  // namespace
}  // namespace orvo
