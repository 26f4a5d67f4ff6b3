// The pieces of the plates' far zone under a plane wave: the closed-form
// phase integrals over segments and polygons, and the fringe coefficients of
// a wedge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Complex.h"
#include "Constants.h"
#include "FringeWave.h"
#include "PhaseIntegral.h"
#include "Vector3.h"

namespace orvo {
namespace {

double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; }

// The integral of e^{j q . r} over the rectangle [x0, x1] x [y0, y1] in the
// plane z = z0, by separation: a product of two segment integrals.
Complex RectangleIntegral(double x0, double x1, double y0, double y1, double z0, const Vector3& q) {
    const double phase = q.x * 0.5 * (x0 + x1) + q.y * 0.5 * (y0 + y1) + q.z * z0;
    const double magnitude =
        (x1 - x0) * (y1 - y0) * Sinc(0.5 * q.x * (x1 - x0)) * Sinc(0.5 * q.y * (y1 - y0));
    return Exp(Complex(0.0, phase)) * magnitude;
}

testing::AssertionResult Close(const Complex& actual, const Complex& expected, double tolerance) {
    if (Abs(actual - expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.re << ", " << actual.im << ") is not within " << tolerance << " of ("
           << expected.re << ", " << expected.im << ")";
}

// q of every size: zero, within the centroid series' range and just above
// it, and several wavelengths' worth of phase, along and across the sides.
const Vector3 kPhaseGradients[] = {
    Vector3(0.0, 0.0, 0.0),    Vector3(3e-7, -2e-7, 4.0), Vector3(3e-5, 1e-5, -1.0),
    Vector3(2e-4, -1e-4, 0.0), Vector3(1.3, 0.0, 2.0),    Vector3(0.0, -7.9, 0.5),
    Vector3(4.4, 9.1, -3.0),   Vector3(-12.6, 6.3, 12.6), Vector3(2.0 * PI, PI, 0.0),
};

// A rectangle off the origin, its corners in either sense, against the
// closed form sinc x sinc of physical optics.
TEST(PhaseIntegralTest, RectangleIsAProductOfSincs) {
    const std::vector<Vector3> counterClockwise = {
        Vector3(0.5, -1.0, 0.25), Vector3(2.5, -1.0, 0.25), Vector3(2.5, 0.5, 0.25),
        Vector3(0.5, 0.5, 0.25)};
    const std::vector<Vector3> clockwise(counterClockwise.rbegin(), counterClockwise.rend());
    for (const Vector3& q : kPhaseGradients) {
        const Complex expected = RectangleIntegral(0.5, 2.5, -1.0, 0.5, 0.25, q);
        // Rounding of Gordon's sum (1e-16 of terms up to 1e4 times the area)
        // and the centroid series' (|q| size)^3 / 6 below 2e-4: 1e-12.
        EXPECT_TRUE(Close(PolygonPhaseIntegral(counterClockwise, q), expected, 1e-10))
            << q.x << " " << q.y;
        EXPECT_TRUE(Close(PolygonPhaseIntegral(clockwise, q), expected, 1e-10))
            << q.x << " " << q.y;
    }
}

// An L-shaped (concave) polygon is the sum of the two rectangles it is made
// of; a triangle and its mirror image make up their rectangle.
TEST(PhaseIntegralTest, PolygonsAddUpLikeTheirParts) {
    const std::vector<Vector3> shape = {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0),
                                        Vector3(1, 1, 0), Vector3(1, 3, 0), Vector3(0, 3, 0)};
    const std::vector<Vector3> lower = {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0)};
    const std::vector<Vector3> upper = {Vector3(0, 0, 0), Vector3(2, 1, 0), Vector3(0, 1, 0)};
    for (const Vector3& q : kPhaseGradients) {
        const Vector3 inPlane(q.x, q.y, 0.0);
        const Complex lShape =
            RectangleIntegral(0, 2, 0, 1, 0, inPlane) + RectangleIntegral(0, 1, 1, 3, 0, inPlane);
        EXPECT_TRUE(Close(PolygonPhaseIntegral(shape, inPlane), lShape, 1e-10)) << q.x;
        EXPECT_TRUE(
            Close(PolygonPhaseIntegral(lower, inPlane) + PolygonPhaseIntegral(upper, inPlane),
                  RectangleIntegral(0, 2, 0, 1, 0, inPlane), 1e-10))
            << q.x;
    }
}

// A tilted polygon (the plane x + y + z = 1): only the part of q in its
// plane spreads the phase; the whole of q along the normal is a constant
// phase. Seen along its normal, the integral is the area (sqrt 3 / 2) with
// the phase at the plane.
TEST(PhaseIntegralTest, PhaseAlongTheNormalIsConstant) {
    const std::vector<Vector3> triangle = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    const Vector3 normal = Vector3(1, 1, 1).Normalized();
    const double distance = 1.0 / std::sqrt(3.0);
    for (const double k : {0.0, 1.0, 5.0}) {
        EXPECT_TRUE(Close(PolygonPhaseIntegral(triangle, normal * k),
                          Exp(Complex(0.0, k * distance)) * (0.5 * std::sqrt(3.0)), 1e-12))
            << k;
    }
    EXPECT_EQ(Abs(PolygonPhaseIntegral({Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)},
                                       Vector3(1, 2, 3))),
              0.0);
}

// The half plane's closed form against Keller's coefficient minus the
// face's physical optics summed as they stand (the general wedge at n just
// below 2): both express the same fringe wave.
TEST(FringeWaveTest, HalfPlaneClosedFormIsKellerLessPhysicalOptics) {
    for (const double phiPrime : {0.2, 0.9, 1.6, 2.7}) {
        for (const double phi : {0.1, 1.0, 2.2, 3.5, 4.9, 6.0}) {
            const FringeCoefficients closed = WedgeFringe(2.0, phiPrime, phi, true, false);
            const FringeCoefficients summed = WedgeFringe(2.0 - 1e-9, phiPrime, phi, true, false);
            // n off by 1e-9 moves the terms by about 1e-8.
            EXPECT_NEAR(closed.soft, summed.soft, 1e-6) << phiPrime << " " << phi;
            EXPECT_NEAR(closed.hard, summed.hard, 1e-6) << phiPrime << " " << phi;
        }
    }
}

// At the reflection boundary (phi = pi - phi') and the shadow boundary
// (phi = pi + phi') both Keller's and the face's coefficients are infinite;
// the fringe wave is finite and continuous through them, for a half plane
// and for a right-angled wedge (n = 1.5) lit on both faces or one.
TEST(FringeWaveTest, FiniteAndContinuousAcrossTheBoundaries) {
    struct Case {
        double n;
        double phiPrime;
        double boundary;
    };
    const Case cases[] = {{2.0, 0.7, PI - 0.7},       {2.0, 0.7, PI + 0.7},
                          {2.0, 2.9, PI - 2.9},       {1.5, 0.7, PI - 0.7},
                          {1.5, 0.7, PI + 0.7},       {1.5, 2.0, PI - 2.0},
                          {1.5, 2.0, 2.0 * PI - 2.0}, {1.5, 4.0, 2.0 * PI - 4.0}};
    for (const Case& c : cases) {
        const FringeCoefficients at = WedgeFringe(c.n, c.phiPrime, c.boundary, true, true);
        for (const double step : {-5e-3, -1e-4, 1e-4, 5e-3}) {
            const FringeCoefficients near =
                WedgeFringe(c.n, c.phiPrime, c.boundary + step, true, true);
            // A smooth function changes by its slope times the step; the
            // slope stays below 10 (steepest near grazing incidence, phi' =
            // 2.9), and the mean taken near the boundary is off by 1e-4.
            const double tolerance = 10.0 * std::fabs(step) + 2e-4;
            EXPECT_NEAR(near.soft, at.soft, tolerance) << c.n << " " << c.phiPrime << " " << step;
            EXPECT_NEAR(near.hard, at.hard, tolerance) << c.n << " " << c.phiPrime << " " << step;
        }
        EXPECT_LT(std::fabs(at.soft) + std::fabs(at.hard), 10.0) << c.n << " " << c.phiPrime;
    }
}

// A flat continuation (n = 1, both faces lit) is no edge at all; nothing is
// diffracted into the wedge's material (phi beyond n pi).
TEST(FringeWaveTest, NoFringeWithoutAnEdgeOrBehindTheFaces) {
    for (const double phiPrime : {0.3, 1.2, 2.8}) {
        for (const double phi : {0.2, 1.0, 2.0, 3.0}) {
            const FringeCoefficients flat = WedgeFringe(1.0, phiPrime, phi, true, true);
            EXPECT_NEAR(flat.soft, 0.0, 1e-9) << phiPrime << " " << phi;
            EXPECT_NEAR(flat.hard, 0.0, 1e-9) << phiPrime << " " << phi;
        }
        const FringeCoefficients hidden = WedgeFringe(1.5, phiPrime, 1.6 * PI, true, true);
        EXPECT_EQ(hidden.soft, 0.0);
        EXPECT_EQ(hidden.hard, 0.0);
    }
}

// A fold of angle pi / m (n = 1 / m) holds the incident wave and its images
// alone: Keller's coefficient is zero, and so is the fringe wave, which
// takes away the physical optics of every reflected wave as well. Near such
// a fold (n off by 1e-7) Keller's coefficient and the reflected waves'
// physical optics still cancel: a wrong angle, sign or lit face in the
// chain of reflections would leave a term of order 1.
TEST(FringeWaveTest, FoldNearAnImageCornerHasAlmostNoFringe) {
    for (const int m : {2, 3, 4}) {
        const double image = 1.0 / m;
        for (double phiPrime = 0.1; phiPrime < image * PI - 0.1; phiPrime += 0.05) {
            for (double phi = 0.0; phi <= image * PI; phi += 0.01) {
                const FringeCoefficients exact = WedgeFringe(image, phiPrime, phi, true, true);
                EXPECT_EQ(exact.soft, 0.0);
                EXPECT_EQ(exact.hard, 0.0);
                const FringeCoefficients near =
                    WedgeFringe(image + 1e-7, phiPrime, phi, true, true);
                // The terms move by about 1e-7 times their size (1e2 at
                // most, a hundredth of a radian from their poles), and the
                // sum taken off the real axis is off by 1e-4 of its size.
                EXPECT_NEAR(near.soft, 0.0, 1e-3) << m << " " << phiPrime << " " << phi;
                EXPECT_NEAR(near.hard, 0.0, 1e-3) << m << " " << phiPrime << " " << phi;
            }
        }
    }
}

// Folds of 120 and 75 degrees diffract. In them the incident wave is
// reflected from face to face, and Keller's coefficient has a pole on every
// reflected wave's boundary; the fringe wave takes away the reflected
// waves' physical optics with their poles, and stays finite and continuous
// as the direction of observation sweeps the fold. Lit along its bisector,
// the 120-degree fold reflects from each face a wave that grazes the other;
// its physical optics is large for an observer near that face, where two
// poles meet (each coefficient about 60 a hundredth of a radian from the
// face, at the scale 1 / eta of the sum taken off the real axis).
TEST(FringeWaveTest, FoldFringeIsFiniteAndContinuous) {
    struct Case {
        double n;
        double phiPrime;
        double bound;
    };
    const Case cases[] = {{2.0 / 3.0, 0.2 * PI / 3.0, 5.0},
                          {2.0 / 3.0, 0.6 * PI / 3.0, 5.0},
                          {2.0 / 3.0, PI / 3.0, 200.0},
                          {5.0 / 12.0, 0.1 * PI, 20.0},
                          {5.0 / 12.0, 0.2 * PI, 20.0}};
    for (const Case& c : cases) {
        FringeCoefficients previous = WedgeFringe(c.n, c.phiPrime, 0.0, true, true);
        for (double phi = 1e-3; phi <= c.n * PI; phi += 1e-3) {
            const FringeCoefficients f = WedgeFringe(c.n, c.phiPrime, phi, true, true);
            EXPECT_LT(std::fabs(f.soft) + std::fabs(f.hard), c.bound)
                << c.n << " " << c.phiPrime << " " << phi;
            // The fringe wave's slope stays below 100 per radian; where the
            // poles meet it grows as 2 / d^2 at the angle d from the face
            // (up to 1.3e4 a hundredth of a radian from it).
            const double d = std::max(std::min(phi, c.n * PI - phi), 0.01);
            const double step = 1e-3 * (c.bound > 50.0 ? 100.0 + 4.0 / (d * d) : 100.0);
            EXPECT_NEAR(f.soft, previous.soft, step) << c.n << " " << c.phiPrime << " " << phi;
            EXPECT_NEAR(f.hard, previous.hard, step) << c.n << " " << c.phiPrime << " " << phi;
            previous = f;
        }
    }
}

}  // namespace
}  // namespace orvo
