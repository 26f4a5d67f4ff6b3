// The plane that fits a plate's corners best, against closed forms: corners
// that lie in a plane give that plane back and keep their values, and a
// parallelogram with one corner lifted off its plane by d moves every corner
// by d/4 onto the fitted plane.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BestFitPlane.h"

namespace orvo {
namespace {

// A parallelogram (corner, corner + u, corner + u + v, corner + v) and the
// unit normal of its plane, u x v normalised.
struct Parallelogram {
    const char* name;
    Vector3 corner;
    Vector3 u;
    Vector3 v;

    std::vector<Vector3> Corners() const {
        return {corner, corner + u, corner + u + v, corner + v};
    }
    Vector3 Normal() const { return u.Cross(v).Normalized(); }
};

const Parallelogram kShapes[] = {
    {"square lying at z = 0.5", Vector3(0, 0, 0.5), Vector3(1, 0, 0), Vector3(0, 1, 0)},
    // A tilted rectangle of a plate card (metres).
    {"tilted rectangle", Vector3(0.4, -0.5, 0.5004), Vector3(0, 1, 0.3), Vector3(0.5, 0, 0.3)},
    {"rhombus turned about every axis", Vector3(-3, 2, 7), Vector3(0.8, -0.3, 0.5),
     Vector3(0.1, 0.9, -0.4)},
};

TEST(BestFitPlaneTest, CornersInAPlaneGiveThatPlane) {
    for (const Parallelogram& shape : kShapes) {
        const BestFitPlane plane(shape.Corners());
        // Unit vectors, rounded in the last digits.
        EXPECT_NEAR(std::fabs(plane.Normal().Dot(shape.Normal())), 1.0, 1e-14) << shape.name;
        double largestMove = -1.0;
        const std::vector<Vector3> corners = CornersInOnePlane(shape.Corners(), largestMove);
        EXPECT_EQ(largestMove, 0.0) << shape.name;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vector3 given = shape.Corners()[i];
            EXPECT_TRUE(corners[i].x == given.x && corners[i].y == given.y &&
                        corners[i].z == given.z)
                << shape.name << " corner " << i + 1;
        }
    }
}

// The heights h of the corners over the plane of the other three, h = (d, 0,
// 0, 0) with corner k lifted: the least-squares plane's heights are affine in
// the parallelogram's coordinates (s, t), taking (0,0), (1,0), (1,1), (0,1)
// at the corners, so the residual is h projected onto the one direction
// orthogonal to 1, s and t, (1, -1, 1, -1)/2: d/4 at every corner, of
// alternating sign. Lifted by 1e-3 of the size, the fitted plane tilts by
// about 1e-3, which changes the distances along its normal by a relative
// 1e-6: the tolerance.
TEST(BestFitPlaneTest, OneLiftedCornerMovesEveryCornerAQuarterOfTheLift) {
    for (const Parallelogram& shape : kShapes) {
        const double d = 1e-3 * shape.u.Length();
        for (std::size_t lifted = 0; lifted < 4; ++lifted) {
            std::vector<Vector3> card = shape.Corners();
            card[lifted] += shape.Normal() * d;
            double largestMove = 0.0;
            const std::vector<Vector3> solved = CornersInOnePlane(card, largestMove);
            EXPECT_NEAR(largestMove, 0.25 * d, 1e-6 * d) << shape.name << " corner " << lifted + 1;
            for (std::size_t i = 0; i < 4; ++i) {
                const double move = (solved[i] - card[i]).Dot(shape.Normal());
                const double sign = (i + lifted) % 2 == 0 ? -1.0 : 1.0;
                EXPECT_NEAR(move, sign * 0.25 * d, 1e-6 * d)
                    << shape.name << " lifted " << lifted + 1 << " corner " << i + 1;
            }
            // The corners moved lie in one plane: their own fit moves them
            // by no more than the doubles' rounding.
            const BestFitPlane refit(solved);
            for (const Vector3& corner : solved) {
                EXPECT_LT(std::fabs(refit.Height(corner)), 1e-14 * (1.0 + corner.Length()))
                    << shape.name;
            }
        }
    }
}

}  // namespace
}  // namespace orvo
