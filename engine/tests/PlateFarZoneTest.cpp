// The pieces of the plates' far zone under a plane wave: the closed-form
// phase integrals over segments and polygons, the fringe coefficients of a
// wedge and of faces that end, and the depth of a face behind its edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "Complex.h"
#include "Constants.h"
#include "FaceExtent.h"
#include "FreeEdgeFringe.h"
#include "FringeWave.h"
#include "PhaseIntegral.h"
#include "Phasor.h"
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

// K(x) = e^{j x^2} int_x^inf e^{-j t^2} dt against the Fresnel integrals of
// M. Abramowitz and I. A. Stegun, Handbook of Mathematical Functions, 1964,
// table 7.7: int_0^x e^{-j t^2} dt = sqrt(pi/2) (C(z) - j S(z)), z = x
// sqrt(2/pi); and, far out, against the asymptotic series 1 / (2jx) (1 -
// 1 / (2j x^2) + 3 / (2j x^2)^2 - 15 / (2j x^2)^3 + 105 / (2j x^2)^4 - ...).
TEST(FringeWaveTest, FresnelTailFollowsTheTabulatedIntegrals) {
    struct Row {
        double z;
        double c;
        double s;
    };
    const Row table[] = {{0.5, 0.4923442, 0.0647324}, {1.0, 0.7798934, 0.4382591},
                         {1.5, 0.4452612, 0.6975050}, {2.0, 0.4882534, 0.3434157},
                         {3.0, 0.6057208, 0.4963130}, {4.5, 0.5260259, 0.4342730},
                         {5.0, 0.5636312, 0.4991914}};
    using C = std::complex<double>;
    const C kZero = std::sqrt(PI) / 2.0 * std::polar(1.0, -0.25 * PI);
    for (const Row& row : table) {
        const double x = row.z * std::sqrt(0.5 * PI);
        const C expected =
            std::polar(1.0, x * x) * (kZero - std::sqrt(0.5 * PI) * C(row.c, -row.s));
        const Complex actual = FresnelTail(x);
        // The table's seven decimals.
        EXPECT_NEAR(actual.re, expected.real(), 2e-7) << row.z;
        EXPECT_NEAR(actual.im, expected.imag(), 2e-7) << row.z;
    }
    for (const double x : {30.0, 300.0}) {
        const C u = 1.0 / C(0.0, 2.0 * x * x);
        const C expected =
            1.0 / C(0.0, 2.0 * x) * (1.0 - u * (1.0 - 3.0 * u * (1.0 - 5.0 * u * (1.0 - 7.0 * u))));
        const Complex actual = FresnelTail(x);
        // The next term, 945 |u|^5, is below 1e-13 of the value here.
        EXPECT_NEAR(actual.re, expected.real(), 1e-14) << x;
        EXPECT_NEAR(actual.im, expected.imag(), 1e-14) << x;
    }
    const Complex atZero = FresnelTail(0.0);
    EXPECT_NEAR(atZero.re, kZero.real(), 1e-15);
    EXPECT_NEAR(atZero.im, kZero.imag(), 1e-15);
}

// The truncated half plane is the far field of the half plane's fringe
// currents radiated up to the face's far side, rho = reach / k across the
// edge. The currents (the Sommerfeld solution less physical optics, k = 1,
// incidence from phi', G(x) = 1 - c e^{-j x^2} K(x), c = e^{j pi/4} /
// sqrt(pi), x = sqrt(2 rho) cos(phi'/2)) are integrated here directly, by
// Simpson's rule in u = sqrt(rho), which takes out the soft current's
// 1 / sqrt(rho) at the edge:
//     soft: j sin phi' e^{j rho cos phi'} (2G - 2) + c sqrt 2 sin(phi'/2)
//           e^{-j rho} / sqrt(rho),
//     hard: 2 e^{j rho cos phi'} (2G - 2), its field taken by -j sin(phi) / 2,
// both times e^{j rho cos phi}. The cases graze the face with the incident
// wave, the observer or both, where the soft tail is taken out whole.
TEST(FringeWaveTest, TruncatedHalfPlaneIsTheCurrentsUpToTheFarSide) {
    using C = std::complex<double>;
    const C c = std::polar(1.0 / std::sqrt(PI), 0.25 * PI);
    struct Case {
        double phiPrime;
        double phi;
        double reach;
    };
    const Case cases[] = {
        {3.0, 6.2, 12.0}, {3.1, 0.15, 20.0}, {1.0, 6.25, 12.0}, {3.05, 2.0, 8.0}, {3.0, 6.2, 0.5}};
    for (const Case& k : cases) {
        const double p = std::cos(0.5 * k.phiPrime);
        const auto nonuniform = [&](double rho) {
            const Complex tail = FresnelTail(std::sqrt(2.0 * rho) * p);
            const C g = 1.0 - c * std::polar(1.0, -2.0 * rho * p * p) * C(tail.re, tail.im);
            return (2.0 * g - 2.0) *
                   std::polar(1.0, rho * (std::cos(k.phiPrime) + std::cos(k.phi)));
        };
        const int steps = 20000;
        const double h = std::sqrt(k.reach) / steps;
        C soft;
        C hard;
        for (int i = 0; i <= steps; ++i) {
            const double u = i * h;
            const double rho = u * u;
            const double weight = (i == 0 || i == steps ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0)) * h / 3.0;
            // d rho = 2u du; the soft current's edge term times 2u is finite.
            soft += weight * (C(0.0, 1.0) * std::sin(k.phiPrime) * nonuniform(rho) * 2.0 * u +
                              c * std::sqrt(2.0) * std::sin(0.5 * k.phiPrime) * 2.0 *
                                  std::polar(1.0, -rho * (1.0 - std::cos(k.phi))));
            hard += weight * 2.0 * nonuniform(rho) * 2.0 * u;
        }
        hard *= C(0.0, -0.5 * std::sin(k.phi));
        const TruncatedFringe f =
            TruncatedHalfPlaneFringe(k.phiPrime, k.phi, std::sin(0.5 * k.phi), k.reach);
        // Simpson's rule with 20000 steps: 1e-6 and better here.
        const double scale = 1e-5 * (1.0 + std::abs(soft) + std::abs(hard));
        EXPECT_NEAR(f.soft.re, soft.real(), scale) << k.phiPrime << " " << k.phi;
        EXPECT_NEAR(f.soft.im, soft.imag(), scale) << k.phiPrime << " " << k.phi;
        EXPECT_NEAR(f.hard.re, hard.real(), scale) << k.phiPrime << " " << k.phi;
        EXPECT_NEAR(f.hard.im, hard.imag(), scale) << k.phiPrime << " " << k.phi;
    }
}

// Where the wave grazes a face and the observer looks along it, the infinite
// face's coefficients grow as 1 / (grazing angles); those of a face that
// ends stay of the order of s = sqrt(2 reach), and tend to the infinite
// face's away from grazing as the face grows. On the face's plane the hard
// coefficient vanishes from both sides (currents in a plane radiate no
// field polarised across it into it).
TEST(FringeWaveTest, TruncatedHalfPlaneIsBoundedAtGrazing) {
    const double reach = 2.0 * PI * 2.0;  // a face two wavelengths deep
    const double s = std::sqrt(2.0 * reach);
    for (const double angle : {1e-2, 1e-4, 1e-7}) {
        const double phiPrime = PI - angle;
        const double phi = 2.0 * PI - angle;
        const FringeCoefficients whole = WedgeFringe(2.0, phiPrime, phi, true, false);
        const TruncatedFringe cut =
            TruncatedHalfPlaneFringe(phiPrime, phi, std::sin(0.5 * phi), reach);
        EXPECT_GT(std::fabs(whole.soft), 0.9 / angle) << angle;
        // The limit at grazing is 2c s for the soft coefficient, 0 for the
        // hard; the bound leaves room for the approach.
        EXPECT_LT(Abs(cut.soft), 1.2 * 2.0 * s / std::sqrt(PI)) << angle;
        EXPECT_LT(Abs(cut.hard), 1.0) << angle;
    }
    for (const double phi : {1e-9, 2.0 * PI - 1e-9}) {
        const TruncatedFringe inPlane =
            TruncatedHalfPlaneFringe(1.0, phi, std::sin(0.5 * phi), reach);
        EXPECT_LT(Abs(inPlane.hard), 1e-6) << phi;
    }
    // Away from grazing the far side's share falls as the face grows.
    double previous = 1e9;
    for (const double depth : {4.0, 16.0, 64.0, 256.0}) {
        const TruncatedFringe cut =
            TruncatedHalfPlaneFringe(1.2, 4.0, std::sin(2.0), 2.0 * PI * depth);
        const FringeCoefficients whole = WedgeFringe(2.0, 1.2, 4.0, true, false);
        const double difference = Abs(cut.hard - Complex(whole.hard, 0.0));
        EXPECT_LT(difference, previous) << depth;
        previous = difference;
    }
    EXPECT_LT(previous, 0.02);
}

// A right-angled wedge (n = 1.5, a cylinder's rim) whose n-face is grazed:
// the fringe coefficients of the infinite faces grow as the wave and the
// observer come to graze the face (the ones here average over 0.01 radian
// beside poles, which caps them near 1 / 0.01), and jump as the face turns
// from lit to unlit. With the face ending two wavelengths from the edge
// they stay bounded; lit and unlit differ only by the face's own physical
// optics, whose hard part radiates across the face's plane as the sine of
// the observer's angle from it (s^2 / 2 times it, 12.6 here), so that they
// meet where the observer looks along the face.
TEST(FringeWaveTest, TruncatedWedgeIsBoundedAndContinuousAtGrazing) {
    const double n = 1.5;
    const double reach = 2.0 * PI * 2.0;
    const auto at = [&](double grazing, double observer) {
        // From the n-face: incidence pi - grazing, observation observer.
        return TruncatedWedgeFringe(n, n * PI - (PI - grazing), n * PI - observer, true, true,
                                    reach, reach);
    };
    for (const double observer : {0.05, 5e-3, 5e-4}) {
        for (const double grazing : {1e-2, 1e-3, -1e-3, -1e-2}) {
            const TruncatedFringe cut = at(grazing, observer);
            const FringeCoefficients whole =
                WedgeFringe(n, n * PI - (PI - grazing), n * PI - observer, true, true);
            if (std::fabs(grazing) + observer < 0.02) {
                EXPECT_GT(std::fabs(whole.soft), 10.0) << grazing << " " << observer;
            }
            EXPECT_LT(Abs(cut.soft) + Abs(cut.hard), 6.0) << grazing << " " << observer;
        }
        const TruncatedFringe lit = at(1e-3, observer);
        const TruncatedFringe unlit = at(-1e-3, observer);
        // The soft coefficients' slope near grazing is below 10 per radian
        // (measured 2.6); the hard ones differ by 12.6 times the observer's
        // angle, and by the same slope.
        EXPECT_LT(Abs(lit.soft - unlit.soft), 0.02) << observer;
        EXPECT_LT(Abs(lit.hard - unlit.hard), 14.0 * observer + 0.02) << observer;
    }
}

// The depth of a face behind its edge along a ray into it: across a
// rectangle, through a corner, and on across a coplanar neighbour joined
// side to side, but not across a gap.
TEST(FaceExtentTest, RunsAcrossThePolygonAndItsNeighbours) {
    const Vector3 normal(0.0, 0.0, 1.0);
    const FaceExtent::Polygon square = {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 2, 0),
                                        Vector3(0, 2, 0)};
    const FaceExtent::Polygon neighbour = {Vector3(0, 2, 0), Vector3(2, 2, 0), Vector3(2, 3, 0),
                                           Vector3(0, 3, 0)};
    const FaceExtent::Polygon apart = {Vector3(0, 2.5, 0), Vector3(2, 2.5, 0), Vector3(2, 3, 0),
                                       Vector3(0, 3, 0)};
    const Vector3 along(1.0, 0.0, 0.0);
    const Vector3 slant = Vector3(1.0, 1.0, 0.0).Normalized();
    // Straight across: 2 everywhere, no corner on the way.
    const FaceExtent straight({square}, normal, Vector3(), along, 2.0, Vector3(0, 1, 0));
    EXPECT_NEAR(straight.Distance(0.7), 2.0, 1e-12);
    EXPECT_EQ(straight.Breaks().size(), 2u);
    // At 45 degrees: out through the far side (x < 0) or the right one,
    // the corner (2, 2) between.
    const FaceExtent slanted({square}, normal, Vector3(), along, 2.0, slant);
    EXPECT_NEAR(slanted.Distance(0.0), 2.0 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(slanted.Distance(0.5), 1.5 * std::sqrt(2.0), 1e-12);
    ASSERT_EQ(slanted.Breaks().size(), 2u);
    // Across the joined neighbour, and not across the gap.
    const FaceExtent joined({square, neighbour}, normal, Vector3(), along, 2.0, Vector3(0, 1, 0));
    EXPECT_NEAR(joined.Distance(1.0), 3.0, 1e-9);
    const FaceExtent gap({square, apart}, normal, Vector3(), along, 2.0, Vector3(0, 1, 0));
    EXPECT_NEAR(gap.Distance(1.0), 2.0, 1e-9);
    // The neighbour's corners break the side where its far corners' rays
    // start: (2, 3) and (0, 3) seen along the slant come from x = -1 and -3,
    // outside; (2, 2) from 0, the side's end.
    const FaceExtent slantedJoined({square, neighbour}, normal, Vector3(), along, 2.0, slant);
    EXPECT_NEAR(slantedJoined.Distance(0.5), 1.5 * std::sqrt(2.0), 1e-9);
}

// A free edge along z, its face the plane y = 0 on the side x > 0, for the
// equivalent currents of a unit length of it (the edge from z = -0.5 to
// 0.5, so that on the Keller cone the currents' phase is that of the
// origin). Directions are given by their angle beta with the edge and
// their turn phi about it from the face (+x) towards +y.
Vector3 FromEdge(double beta, double phi) {
    return Vector3(std::sin(beta) * std::cos(phi), std::sin(beta) * std::sin(phi), std::cos(beta));
}

// An incident wave travelling along propagation with eta the angle of its
// field from the part across the plane of propagation and the edge.
Phasor IncidentAcross(const Vector3& propagation, double eta) {
    const Vector3 across = Vector3(0.0, 0.0, 1.0).Cross(propagation).Normalized();
    const Vector3 inPlane = propagation.Cross(across);
    return Phasor(across * std::cos(eta) + inPlane * std::sin(eta), Vector3());
}

// The field r E of the currents of the face x >= 0 (depth depth, height
// 2 depth) along the edge from z = -half to half, lit from the side of
// litNormal.
Phasor FreeEdgeField(double depth, double half, const Vector3& litNormal,
                     const Vector3& propagation, const Phasor& incident, const Vector3& direction) {
    const std::vector<Vector3> face = {Vector3(0.0, 0.0, -depth), Vector3(depth, 0.0, -depth),
                                       Vector3(depth, 0.0, depth), Vector3(0.0, 0.0, depth)};
    return FreeEdgeFringeField({face}, litNormal, Vector3(1.0, 0.0, 0.0), Vector3(0.0, 0.0, -half),
                               Vector3(0.0, 0.0, half), propagation, incident, direction);
}

double Magnitude(const Phasor& v) { return std::sqrt(v.re.Dot(v.re) + v.im.Dot(v.im)); }

// On the Keller cone of a half plane's edge the physical optics of its face
// and its fringe currents together diffract as Keller's coefficients say,
// for both polarisations and at oblique incidence. Per unit length of edge
// (the EEC normalisation of FringeWave.h):
//   Keller: -1 / (2 pi sin^2 beta') [d_s (E . e) e_across
//                                    + d_h (E . (e x k_i)) sin beta' / sin beta (e x s)],
//   d = (1/4) [cot((pi + b-)/4) + cot((pi - b-)/4) -/+ (cot((pi + b+)/4) + cot((pi - b+)/4))];
//   the face's physical optics, J = 2 n x H_i over rho >= 0 with the phase
//   e^{jk (s - k_i) . f rho}: r E = (eta J)_across / (4 pi (s - k_i) . f).
// The hard current's sheet also radiates across the Keller cone; its ends
// take away the physical optics' own cross-polarised part, 2j H_i . e cot
// beta' / k, which Keller's coefficient has not. A face a million
// wavelengths deep stands for the half plane (its far side's share is
// below 1e-4).
TEST(FringeWaveTest, FaceAndFringeCurrentsDiffractAsKellerOnTheCone) {
    struct Case {
        double betaPrime;  // the incident wave's angle with the edge
        double phiPrime;   // the source's turn from the face
        double phi;        // the observer's
        double eta;
    };
    const Case cases[] = {{0.5 * PI, 1.0, 2.5, 0.3}, {1.1, 1.0, 4.0, 0.0},
                          {1.1, 1.0, 4.0, 0.5 * PI}, {0.6, 2.2, 0.7, 1.0},
                          {2.3, 0.4, 5.0, 0.8},      {0.8, 5.5, 1.5, 0.5 * PI},
                          {2.6, 4.0, 2.0, 2.0}};
    const Vector3 e(0.0, 0.0, 1.0);
    const Vector3 f(1.0, 0.0, 0.0);
    for (const Case& c : cases) {
        const Vector3 propagation = FromEdge(c.betaPrime, c.phiPrime) * -1.0;
        const Vector3 direction = FromEdge(PI - c.betaPrime, c.phi);
        const Phasor incident = IncidentAcross(propagation, c.eta);
        // The lit side and the angles measured from the face towards it.
        const bool fromAbove = c.phiPrime < PI;
        const Vector3 lit = fromAbove ? Vector3(0.0, 1.0, 0.0) : Vector3(0.0, -1.0, 0.0);
        const double phiPrime = fromAbove ? c.phiPrime : 2.0 * PI - c.phiPrime;
        const double phi = fromAbove ? c.phi : 2.0 * PI - c.phi;
        const auto cot = [](double x) { return std::cos(x) / std::sin(x); };
        const auto pair = [&](double b) { return cot((PI + b) / 4.0) + cot((PI - b) / 4.0); };
        const double soft = 0.25 * (pair(phi - phiPrime) - pair(phi + phiPrime));
        const double hard = 0.25 * (pair(phi - phiPrime) + pair(phi + phiPrime));
        const double sinBeta = std::sin(c.betaPrime);
        // On the cone sin beta = sin beta'.
        const Vector3 across = e - direction * e.Dot(direction);
        const Phasor keller =
            (Along(across, incident.Dot(e) * soft) +
             Along(e.Cross(direction), incident.Dot(e.Cross(propagation)) * hard)) *
            (-1.0 / (2.0 * PI * sinBeta * sinBeta));
        const Phasor etaJ = Cross(lit, Cross(propagation, incident)) * 2.0;
        const Phasor face =
            Transverse(etaJ, direction) * (1.0 / (4.0 * PI * (direction - propagation).Dot(f)));
        const Phasor fringe = FreeEdgeField(1e6, 0.5, lit, propagation, incident, direction);
        const Phasor difference = face + fringe - keller;
        // The far side's share, a millionth of a wavelength's worth of phase
        // per piece: 1e-4 of the field.
        EXPECT_LT(Magnitude(difference), 1e-3 * Magnitude(keller))
            << c.betaPrime << " " << c.phiPrime << " " << c.phi << " " << c.eta;
    }
}

// Along the edge's own line the direction about the edge is undefined; the
// fringe field there is the limit of the field beside it from every side.
// (A magnetic edge current as 1 / sin beta radiates e x s / sin beta along
// the line, a unit vector that turns with the side it is seen from.)
TEST(FringeWaveTest, FreeEdgeFieldAlongItsLineIsTheSameFromEverySide) {
    const Vector3 lit(0.0, 1.0, 0.0);
    for (const double betaPrime : {0.5 * PI, 1.0, 2.4}) {
        // The soft currents radiate nothing along the line; H_i . e drives
        // the field there.
        for (const double eta : {0.0, 0.6}) {
            const Vector3 propagation = FromEdge(betaPrime, 0.8) * -1.0;
            const Phasor incident = IncidentAcross(propagation, eta);
            for (const double line : {0.0, PI}) {
                // A plate 1.5 wavelengths deep, 0.7 along the edge.
                const Phasor on =
                    FreeEdgeField(1.5, 0.35, lit, propagation, incident, FromEdge(line, 0.0));
                double largest = Magnitude(on);
                double step = 0.0;
                for (const double side : {0.0, 1.3, 3.0, 4.4}) {
                    // 2e-4 radian off the line the field changes by its
                    // slope (a few per radian) times that.
                    const Vector3 beside = FromEdge(std::fabs(line - 2e-4), side);
                    const Phasor near =
                        FreeEdgeField(1.5, 0.35, lit, propagation, incident, beside);
                    largest = std::max(largest, Magnitude(near));
                    step = std::max(step, Magnitude(near - on));
                }
                EXPECT_LT(step, 0.01 * largest) << betaPrime << " " << eta << " " << line;
            }
        }
    }
}

// Keller's four terms are two for each face of the wedge, and each face
// takes away the physical optics of the waves that light it: on the Keller
// cone the faces' hard sheets, sin(phi) times the o-face's at cos(phi) and
// sin(n pi - phi) times the n-face's at cos(n pi - phi), add up to the
// wedge's hard coefficient, for wedges lit on one face or both and for
// folds that reflect the wave between their faces.
TEST(FringeWaveTest, WedgeFaceSheetsAddUpToTheWedge) {
    struct Case {
        double n;
        double phiPrime;
        bool oFace;
        bool nFace;
    };
    const Case cases[] = {{2.0, 0.7, true, false},       {2.0, 2.5, true, false},
                          {1.5, 0.7, true, true},        {1.5, 2.0, true, true},
                          {1.5, 4.0, true, true},        {1.2, 1.0, true, true},
                          {2.0 / 3.0, 0.3, true, true},  {2.0 / 3.0, 1.2, true, true},
                          {5.0 / 12.0, 0.4, true, true}, {1.5, 4.0, false, true}};
    for (const Case& c : cases) {
        for (double phi = 0.2; phi < c.n * PI - 0.2; phi += 0.05) {
            const FringeCoefficients wedge = WedgeFringe(c.n, c.phiPrime, phi, c.oFace, c.nFace);
            const WedgeSheets sheets = WedgeFaceSheets(c.n, c.phiPrime, std::cos(phi),
                                                       std::cos(c.n * PI - phi), c.oFace, c.nFace);
            const double sum =
                std::sin(phi) * sheets.oFace + std::sin(c.n * PI - phi) * sheets.nFace;
            // Both sums are taken off the real axis near their poles (a
            // hundredth of a radian): 1e-3 of their size.
            EXPECT_NEAR(sum, wedge.hard, 1e-3 * (1.0 + std::fabs(wedge.hard)))
                << c.n << " " << c.phiPrime << " " << phi;
        }
    }
}

// A wedge's fringe field along its own line, and through the planes of its
// faces into the sector behind them where it hides its edge, is continuous:
// the same from every side of the line, and from either side of a face.
TEST(FringeWaveTest, WedgeFieldIsContinuousAlongItsLineAndThroughItsFaces) {
    const Vector3 e(0.0, 0.0, 1.0);
    struct Case {
        double n;         // faces at phi = 0 and n pi (o-face along +x)
        double phiPrime;  // the source's turn from the o-face
        double betaPrime;
    };
    const Case cases[] = {{1.5, 2.0, 1.0}, {1.5, 0.5, 2.2}, {2.0 / 3.0, 1.0, 1.2}};
    for (const Case& c : cases) {
        // phi turns from the o-face (+x) towards its normal (-y here).
        const auto from = [](double beta, double phi) { return FromEdge(beta, -phi); };
        const Vector3 oFace(1.0, 0.0, 0.0);
        const Vector3 oNormal(0.0, -1.0, 0.0);
        const Vector3 nFace = from(0.5 * PI, c.n * PI);
        const Vector3 propagation = from(c.betaPrime, c.phiPrime) * -1.0;
        const Phasor incident = IncidentAcross(propagation, 0.6);
        const auto field = [&](const Vector3& s) {
            return WedgeFringeField(e, oFace, oNormal, nFace, c.n, propagation, incident, s, true,
                                    true);
        };
        for (const double line : {0.0, PI}) {
            const Phasor on = field(from(line, 0.0));
            double largest = Magnitude(on);
            double step = 0.0;
            for (double side = 0.1; side < 2.0 * PI; side += 0.7) {
                const Phasor near = field(from(std::fabs(line - 1e-3), side));
                largest = std::max(largest, Magnitude(near));
                step = std::max(step, Magnitude(near - on));
            }
            // A milliradian off the line: the field changes by at most its
            // slope times that.
            EXPECT_LT(step, 0.01 * largest) << c.n << " " << line;
        }
        for (const double face : {0.0, c.n * PI}) {
            const Phasor before = field(from(1.0, face - 1e-4));
            const Phasor after = field(from(1.0, face + 1e-4));
            EXPECT_LT(Magnitude(after - before), 0.01 * Magnitude(before)) << c.n << " " << face;
        }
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
