// Cylinder reflection: the specular point from the polynomial root search
// against the law of reflection solved independently, the shadow and axis
// exclusions, the curvature and distance parameters, and the Fock functions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Cylinder.h"
#include "ElecField.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::ExpectNear;

constexpr double kPi = 3.14159265358979323846;

struct Point2 {
    double x, y;
};

// The specular point on the ellipse (a cos t, b sin t) seen from S and O in the
// cross-section: the angle t at which the unit vectors to S and to O make equal
// angles with the outward normal (their sum is along the normal), among the
// points that both see. Found by scanning and bisection in double precision.
double SpecularAngle(double a, double b, Point2 s, Point2 o) {
    auto sideways = [&](double t) {
        const double qx = a * std::cos(t), qy = b * std::sin(t);
        const double nx = b * std::cos(t), ny = a * std::sin(t);
        const double sx = s.x - qx, sy = s.y - qy, ox = o.x - qx, oy = o.y - qy;
        const double ls = std::hypot(sx, sy), lo = std::hypot(ox, oy);
        const double sumX = sx / ls + ox / lo, sumY = sy / ls + oy / lo;
        const bool seen = nx * sx + ny * sy > 0.0 && nx * ox + ny * oy > 0.0;
        return std::make_pair(seen, nx * sumY - ny * sumX);
    };
    const int steps = 20000;
    for (int i = 0; i < steps; ++i) {
        double lo = -kPi + 2.0 * kPi * i / steps;
        double hi = lo + 2.0 * kPi / steps;
        const auto fl = sideways(lo);
        const auto fh = sideways(hi);
        if (!fl.first || !fh.first || fl.second * fh.second > 0.0) continue;
        for (int k = 0; k < 60; ++k) {
            const double mid = 0.5 * (lo + hi);
            if (sideways(mid).second * fl.second > 0.0) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        return 0.5 * (lo + hi);
    }
    return 1e9;
}

struct ReflectionCase {
    double a, b;
    Vector3 source, observer;
};

TEST(CylinderReflection, SpecularPointObeysTheLawOfReflection) {
    const ReflectionCase cases[] = {
        {1, 1, Vector3(2, 0, 0), Vector3(0, 2, 0)},
        {1, 1, Vector3(2, 0, -1), Vector3(2, 0, 3)},
        {1, 1, Vector3(3, 1, 0.5), Vector3(-0.5, 4, 2)},
        {1, 1, Vector3(-5, -2, 1), Vector3(-1, -6, -3)},
        {2, 1, Vector3(4, 1, 0), Vector3(1, 3, 1)},
        {2, 1, Vector3(0, 3, -2), Vector3(3, 2, 2)},
        {0.5, 1.5, Vector3(2, 2, 0), Vector3(-1, 3, 4)},
    };
    for (const ReflectionCase& c : cases) {
        const Cylinder cylinder(1, Vector3(), 20.0, c.a, c.b, 0.0, 0.0, 1, 1);
        Vector3 r;
        ASSERT_EQ(1, cylinder.FindReflectionPoints(c.source, c.observer, r))
            << c.observer.x << " " << c.observer.y;
        const double t =
            SpecularAngle(c.a, c.b, {c.source.x, c.source.y}, {c.observer.x, c.observer.y});
        const double qx = c.a * std::cos(t), qy = c.b * std::sin(t);
        // Unfolding the path about the axis: the height divides the height
        // difference in the ratio of the two lengths in the cross-section.
        const double ds = std::hypot(c.source.x - qx, c.source.y - qy);
        const double dO = std::hypot(c.observer.x - qx, c.observer.y - qy);
        const double z = c.source.z + (c.observer.z - c.source.z) * ds / (ds + dO);
        // The point comes from the polynomial root finder, whose iteration
        // stops within about 1e-7 (6.9e-8 seen).
        ExpectNear(Vector3(qx, qy, z), r, 1e-6);
        EXPECT_EQ(1, cylinder.IsOnSurface(r));
        EXPECT_EQ(1, cylinder.CheckReflectionLaw(c.source, r, c.observer));
    }
}

TEST(CylinderReflection, CircularCasesFromClosedForm) {
    const Cylinder circle(1, Vector3(), 20.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    Vector3 r;
    ASSERT_EQ(1, circle.FindReflectionPoints(Vector3(2, 0, 0), Vector3(0, 2, 0), r));
    // The root finder's 1e-7, as above.
    ExpectNear(Vector3(std::sqrt(0.5), std::sqrt(0.5), 0), r, 1e-6);
    ASSERT_EQ(1, circle.FindReflectionPoints(Vector3(2, 0, -1), Vector3(2, 0, 3), r));
    ExpectNear(Vector3(1, 0, 1), r, 1e-6);
}

// Regression: the coefficients of the ray polynomial grow with the cube of
// the radius, and above 1e9 the root finder took them for an overflow, so
// cylinders of a few hundred wavelengths had no specular point. Source and
// observer symmetric about the plane x = 0 meet the circle of radius r at
// its top, (0, 0, z) here; 1e-6 as above.
TEST(CylinderReflection, LargeCylindersFindTheirSpecularPoint) {
    for (const double radius : {200.0, 1000.0, 1e5}) {
        const Cylinder large(1, Vector3(0, -radius, 0), 400.0, radius, radius, 0.0, 0.0, 1, 1);
        Vector3 r;
        ASSERT_EQ(1, large.FindReflectionPoints(Vector3(-3, 2, 0.5), Vector3(3, 2, 0.5), r))
            << radius;
        ExpectNear(Vector3(0, 0, 0.5), r, 1e-6);
    }
}

TEST(CylinderReflection, MovedCylinderReflectsInGlobalCoordinates) {
    Cylinder circle(1, Vector3(), 20.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    // Axis along global x, centre at (0, 4, 0).
    circle.Transform(RotationMatrix(0.0, 90.0, 0.0), Vector3(0, 4, 0));
    Vector3 r;
    ASSERT_EQ(1, circle.FindReflectionPoints(Vector3(-1, 6, 0), Vector3(3, 6, 0), r));
    ExpectNear(Vector3(1, 5, 0), r, 1e-6);
}

TEST(CylinderReflection, NoReflectionInShadowInsideOrNearTheAxis) {
    const Cylinder circle(1, Vector3(), 20.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    Vector3 r;
    // Observer behind the cylinder: the straight ray passes through it.
    EXPECT_EQ(1, circle.Blocks(Vector3(3, 0, 0), Vector3(-3, 0.5, 0), 1));
    EXPECT_EQ(0, circle.FindReflectionPoints(Vector3(3, 0, 0), Vector3(-3, 0.5, 0), r));
    // Source inside the cross-section.
    EXPECT_EQ(0, circle.FindReflectionPoints(Vector3(0.5, 0, 0), Vector3(3, 0, 0), r));
    // Observer on the source's shadow boundary: the tangent line from (2, 0)
    // continued past its touching point at 60 degrees.
    const Vector3 touch(0.5, 0.8660254, 0.0);
    const Vector3 beyond = touch + (touch - Vector3(2, 0, 0)).Normalized() * 2.0;
    EXPECT_EQ(0, circle.FindReflectionPoints(Vector3(2, 0, 0), beyond, r));
    // Within 0.005 rad of the local +z axis: none; near -z: a reflection.
    EXPECT_EQ(0, circle.FindReflectionPoints(Vector3(3, 0, 0), Vector3(2, 0, 1000), r));
    EXPECT_EQ(1, circle.FindReflectionPoints(Vector3(3, 0, 0), Vector3(2, 0, -1000), r));
}

TEST(CylinderReflection, ShadowAngleIsPiOnTheBoundaryAndBelowInTheLitRegion) {
    const Cylinder circle(1, Vector3(), 2.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    Vector3 d1, d2;
    double t1 = 0.0, t2 = 0.0;
    circle.TangentPoints(Vector3(2, 0, 0), d1, d2, t1, t2);
    const Vector3 touch = circle.SurfacePoint(t1, 0.0);
    // An angle near pi from acos: rounding of 1.1e-16 in its argument can
    // move it by 1.5e-8.
    EXPECT_NEAR(circle.ShadowAngle(touch + d1 * 3.0, d1, t1), kPi, 1e-7);
    EXPECT_LT(circle.ShadowAngle(Vector3(2, 2, 0), d1, t1), kPi - 0.1);
    EXPECT_GT(circle.ShadowAngle(Vector3(-2, 0.5, 0), d1, t1), kPi + 0.1);
}

TEST(CylinderReflection, LawCheckRejectsAWrongPoint) {
    const Cylinder circle(1, Vector3(), 20.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    EXPECT_EQ(0, circle.CheckReflectionLaw(Vector3(2, 0, 0), Vector3(1, 0, 0), Vector3(0, 2, 0)));
}

TEST(CylinderReflection, DistanceParameterOfASphericalWave) {
    // With rhoR = s' (a plane reflector of a point source) the UTD distance
    // parameter of a spherical wave is s s' / (s + s').
    const double sourceDistance = 3.0;
    const double s = 5.0;
    // A few roundings of values of order 3.
    EXPECT_NEAR(Cylinder::DistanceParameter(sourceDistance, sourceDistance, sourceDistance, s, 1),
                s * sourceDistance / (s + sourceDistance), 1e-14);
    EXPECT_NEAR(Cylinder::DistanceParameter(2.0, 6.0, 4.0, s, 0), 3.0, 1e-14);
}

// On a large cylinder far from grazing the coefficients approach those of a
// perfectly conducting plane: +1 for the hard and -1 for the soft polarisation.
TEST(CylinderReflection, CoefficientsReachTheOpticalLimit) {
    const Cylinder cylinder(1, Vector3(), 2.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    struct Case {
        double rho, cosTheta, L;
    };
    const Case cases[] = {{1e4, 0.8, 10.0}, {1e3, 1.0, 50.0}, {1e6, 0.3, 5.0}, {1e12, 0.9, 100.0}};
    for (const Case& c : cases) {
        Complex hard, soft;
        cylinder.ReflectionCoefficients(c.rho, c.cosTheta, c.L, hard, soft);
        EXPECT_NEAR(hard.re, 1.0, 0.02) << c.rho;
        EXPECT_NEAR(hard.im, 0.0, 0.02) << c.rho;
        EXPECT_NEAR(soft.re, -1.0, 0.02) << c.rho;
        EXPECT_NEAR(soft.im, 0.0, 0.02) << c.rho;
    }
    // Towards grazing on a small cylinder they depart from the plane values.
    Complex hard, soft;
    cylinder.ReflectionCoefficients(0.5, 0.05, 1.0, hard, soft);
    EXPECT_GT(Abs(soft + Complex(1.0, 0.0)), 0.05);
}

// A spherical wave from S (distance s' to R) reflected at R = (a, 0, 0) of a circular cylinder in
// the cross-section plane at angle theta from the normal. Closed forms: the
// reflected radii are 1/rho1 = 1/s' + 2/(a cos theta) (the circular mirror) and
// rho2 = s' (straight along the axis), the divergence factor
// sqrt(rho1 rho2 / ((rho1 + s)(rho2 + s))), and on a large cylinder the
// coefficients are -1 across and +1 in the plane of incidence.
TEST(CylinderReflection, ReflectedFieldDivergenceOfACircularCylinder) {
    struct Case {
        double a, theta, sourceDistance, s;
    };
    const Case cases[] = {{200, 0.0, 10, 20}, {200, 0.6, 15, 40}, {500, 1.0, 30, 7}};
    for (const Case& c : cases) {
        const Cylinder cylinder(1, Vector3(), 1000.0, c.a, c.a, 0.0, 0.0, 1, 1);
        const Vector3 r(c.a, 0, 0);
        const Vector3 source =
            r + Vector3(std::cos(c.theta), std::sin(c.theta), 0) * c.sourceDistance;
        const Vector3 observer = r + Vector3(std::cos(c.theta), -std::sin(c.theta), 0) * c.s;
        const double cosTheta = std::cos(c.theta);
        const double rho1 = 1.0 / (1.0 / c.sourceDistance + 2.0 / (c.a * cosTheta));
        const double rho2 = c.sourceDistance;
        const double divergence = std::sqrt(rho1 * rho2 / ((rho1 + c.s) * (rho2 + c.s)));
        const double phase = -2.0 * kPi * c.s;

        const Vector3 incident = (r - source).Normalized();
        const Vector3 reflected = (observer - r).Normalized();
        const Vector3 axis(0, 0, 1);
        struct Polarisation {
            Vector3 in, out;
            double coefficient;
        };
        const Polarisation polarisations[] = {{axis, axis, -1.0},
                                              {axis.Cross(incident), axis.Cross(reflected), 1.0}};
        for (const Polarisation& p : polarisations) {
            ElecFieldCSC field;
            field.PartVector(1) = p.in * Complex(1.0, 0.0);
            // Principal directions of the incident wave: across the ray in the
            // cross-section, and along the axis.
            field.SetSource(1, axis.Cross(incident), axis, c.sourceDistance, c.sourceDistance);
            cylinder.ReflectedField(field, source, r, observer, 1);
            Complex x, y, z;
            field.TotalComponents(x, y, z);
            const double factor = p.coefficient * divergence;
            const Complex scale(factor * std::cos(phase), factor * std::sin(phase));
            const Complex want[3] = {scale * p.out.x, scale * p.out.y, scale * p.out.z};
            const Complex got[3] = {x, y, z};
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(want[k].re, got[k].re, 0.02 * divergence) << c.theta << " " << k;
                EXPECT_NEAR(want[k].im, got[k].im, 0.02 * divergence) << c.theta << " " << k;
            }
            // The stored wavefront radii are those at the observer: the
            // closed forms to the rounding of the geometry, amplified by
            // cylinder radii of up to 500 wavelengths (3e-13 seen).
            const double r1 = field.GetRadius1(), r2 = field.GetRadius2();
            EXPECT_NEAR(std::min(r1, r2), std::min(rho1, rho2) + c.s, 1e-10 * (rho2 + c.s));
            EXPECT_NEAR(std::max(r1, r2), std::max(rho1, rho2) + c.s, 1e-10 * (rho2 + c.s));
        }
    }
}

TEST(CylinderReflection, ReflectedFieldClearsBehindTheTangentPlane) {
    const Cylinder cylinder(1, Vector3(), 100.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    ElecFieldCSC field;
    field.PartVector(1) = Vector3(0, 0, 1) * Complex(1.0, 0.0);
    field.SetSource(1, Vector3(0, 1, 0), Vector3(0, 0, 1), 5.0, 5.0);
    cylinder.ReflectedField(field, Vector3(3, 0, 0), Vector3(1, 0, 0), Vector3(-3, 0, 0), 1);
    Complex x, y, z;
    field.TotalComponents(x, y, z);
    EXPECT_EQ(0.0, Abs(z));
}

// The two regimes meet the table within its accuracy.
TEST(CylinderReflection, FockFunctionsAreContinuousAcrossRegimes) {
    for (auto fock : {&Cylinder::SoftFock, &Cylinder::HardFock}) {
        for (double edge : {-3.0, 2.0}) {
            const Complex below = fock(edge - 1e-4);
            const Complex at = fock(edge);
            EXPECT_NEAR(below.re, at.re, 0.03) << edge;
            EXPECT_NEAR(below.im, at.im, 0.03) << edge;
        }
        // Inside the table: linear between its nodes.
        const Complex left = fock(0.0);
        const Complex right = fock(0.1);
        const Complex middle = fock(0.05);
        EXPECT_NEAR(middle.re, 0.5 * (left.re + right.re), 4e-15);
        EXPECT_NEAR(middle.im, 0.5 * (left.im + right.im), 4e-15);
    }
    // Just below 2 the interpolation stays inside the table.
    const Complex nearTop = Cylinder::SoftFock(std::nextafter(2.0, 0.0));
    EXPECT_NEAR(nearTop.re, 0.144, 1e-3);
    EXPECT_NEAR(nearTop.im, 0.01, 1e-3);
}

}  // namespace
}  // namespace orvo
