// Elliptic cylinder geometry: surface points, normals, curvature, tangent
// points, arc lengths, the on-surface and blocking tests, transforms and the
// print-outs, checked against closed forms of the ellipse and the circle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Cylinder.h"
#include "EndCap.h"
#include "Line.h"
#include "PrintCapture.h"
#include "ReportError.h"
#include "RotationMatrix.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::ExpectNear;

constexpr double kPi = 3.14159265358979323846;
// Closed forms of the ellipse against the geometry: a few double roundings
// of values of order 1 to 10.
constexpr double kRounding = 1e-13;

// A cylinder along the global z axis, caps perpendicular to it.
Cylinder Upright(double a, double b, double length = 2.0) {
    return Cylinder(1, Vector3(), length, a, b, 0.0, 0.0, 1, 1);
}

TEST(CylinderGeometry, SurfacePointsLieOnTheEllipseWithTheirNormalsAndTangents) {
    const double a = 2.0;
    const double b = 0.5;
    const Cylinder cylinder = Upright(a, b);
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const double t = degrees * kPi / 180.0;
        const Vector3 p = cylinder.SurfacePoint(t, 0.3);
        EXPECT_NEAR(p.x * p.x / (a * a) + p.y * p.y / (b * b), 1.0, kRounding) << degrees;
        EXPECT_DOUBLE_EQ(p.z, 0.3);
        EXPECT_NEAR(cylinder.EllipticalAngle(p), std::atan2(std::sin(t), std::cos(t)), kRounding);
        // The outward normal is the unit gradient (x / a^2, y / b^2).
        const Vector3 gradient = Vector3(p.x / (a * a), p.y / (b * b), 0.0).Normalized();
        ExpectNear(gradient, cylinder.NormalAtAngle(t), kRounding);
        // The tangent is the unit derivative dp/dt.
        const Vector3 derivative = Vector3(-a * std::sin(t), b * std::cos(t), 0.0).Normalized();
        ExpectNear(derivative, cylinder.TangentAtAngle(t), kRounding);
    }
}

TEST(CylinderGeometry, CircleNormalIsRadialInGlobalAxes) {
    Cylinder cylinder = Upright(1.5, 1.5);
    cylinder.Transform(RotationMatrix(90.0, 0.0, 0.0), Vector3(1.0, 2.0, 3.0));
    // After the turn about x the axis is global -y; a surface point at local
    // angle 30 degrees, height 0.4.
    const double t = kPi / 6.0;
    const Vector3 local = cylinder.SurfacePoint(t, 0.4);
    const Vector3 global = cylinder.ToGlobal(local, 1);
    ExpectNear(local, cylinder.ToLocal(global, 1), kRounding);
    const Vector3 axis = cylinder.ToGlobal(Vector3(0, 0, 1), 0);
    Vector3 radial = global - Vector3(1.0, 2.0, 3.0);
    radial -= axis * radial.Dot(axis);
    ExpectNear(radial.Normalized(), cylinder.SurfaceNormal(global), kRounding);
}

TEST(CylinderGeometry, CurvatureRadiiOfEllipseCircleAndHelix) {
    const double a = 3.0;
    const double b = 1.0;
    const Cylinder ellipse = Upright(a, b);
    const double halfPi = kPi / 2.0;
    // Ends of the major axis b^2 / a, of the minor axis a^2 / b.
    EXPECT_NEAR(ellipse.GeodesicRadius(0.0, halfPi), b * b / a, kRounding);
    EXPECT_NEAR(ellipse.GeodesicRadius(halfPi, halfPi), a * a / b, kRounding);
    const Cylinder circle = Upright(0.7, 0.7);
    for (double t : {0.0, 0.4, 2.0, -1.0}) {
        EXPECT_NEAR(circle.GeodesicRadius(t, halfPi), 0.7, kRounding);
    }
    // A helix at angle delta to the axis of a circular cylinder of radius a
    // has curvature sin^2(delta) / a.
    const double delta = 0.6;
    EXPECT_NEAR(circle.GeodesicRadius(1.0, delta), 0.7 / std::pow(std::sin(0.6), 2), kRounding);
}

// The tangent line at angle t satisfies x0 cos t / a + y0 sin t / b = 1.
TEST(CylinderGeometry, TangentPointsTouchTheEllipse) {
    struct Case {
        double a, b, x0, y0;
    };
    const Case cases[] = {
        {1, 1, 2, 0}, {1, 1, -3, 4}, {2, 0.5, 0, 3}, {2, 0.5, 5, -1}, {0.5, 2, 1, 1}};
    for (const Case& c : cases) {
        const Cylinder cylinder = Upright(c.a, c.b);
        Vector3 d1, d2;
        double t1 = 0.0, t2 = 0.0;
        const Vector3 p(c.x0, c.y0, 7.0);
        const double cs = cylinder.TangentPoints(p, d1, d2, t1, t2);
        for (double t : {t1, t2}) {
            EXPECT_NEAR(c.x0 * std::cos(t) / c.a + c.y0 * std::sin(t) / c.b, 1.0, kRounding)
                << c.x0 << " " << c.y0;
        }
        // d1 and d2 point from P to the two touching points.
        ExpectNear((cylinder.SurfacePoint(t1, 0) - Vector3(c.x0, c.y0, 0)).Normalized(), d1,
                   kRounding);
        ExpectNear((cylinder.SurfacePoint(t2, 0) - Vector3(c.x0, c.y0, 0)).Normalized(), d2,
                   kRounding);
        EXPECT_NEAR(cs, d1.Dot(d2), kRounding);
        // d1 runs on counter-clockwise: the tangent at t1 agrees with it.
        EXPECT_GT(d1.Dot(cylinder.TangentAtAngle(t1)), 0.999);
        EXPECT_GT(d2.Dot(-cylinder.TangentAtAngle(t2)), 0.999);
    }
}

TEST(CylinderGeometry, TangentPointsOfUnitCircleFromTwo) {
    const Cylinder circle = Upright(1.0, 1.0);
    Vector3 d1, d2;
    double t1 = 0.0, t2 = 0.0;
    const double cs = circle.TangentPoints(Vector3(2, 0, 0), d1, d2, t1, t2);
    EXPECT_NEAR(t1, kPi / 3.0, kRounding);
    EXPECT_NEAR(t2, -kPi / 3.0, kRounding);
    ExpectNear(Vector3(-std::sqrt(0.75), 0.5, 0), d1, kRounding);
    // Seen from distance d the circle subtends 2 asin(1/d): cos = 1 - 2/d^2.
    EXPECT_NEAR(cs, 0.5, kRounding);
    circle.TangentPoints(Vector3(0, 5, 0), d1, d2, t1, t2);
    EXPECT_NEAR(d1.Dot(d2), 1.0 - 2.0 / 25.0, kRounding);
}

TEST(CylinderGeometry, NoTangentPointsFromInsideOrOnTheEllipse) {
    const Cylinder cylinder = Upright(2.0, 1.0);
    Vector3 d1, d2;
    double t1 = 0.0, t2 = 0.0;
    const Vector3 points[] = {Vector3(0, 0, 0), Vector3(1.5, 0, 0), Vector3(0, 0.9, 0),
                              cylinder.SurfacePoint(0.7, 0)};
    for (const Vector3& p : points) {
        EXPECT_LE(cylinder.TangentPoints(p, d1, d2, t1, t2), -1.5) << p.x << " " << p.y;
    }
    // Just outside the major-axis end: the two directions are nearly opposite.
    EXPECT_LT(cylinder.TangentPoints(Vector3(2.001, 0, 0), d1, d2, t1, t2), -0.9);
}

// The complete elliptic integrals by the arithmetic-geometric mean, m = k^2.
double EllipticK(double m) {
    double a = 1.0, b = std::sqrt(1.0 - m);
    for (int i = 0; i < 30; ++i) {
        const double next = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = next;
    }
    return kPi / (2.0 * a);
}

TEST(CylinderGeometry, ArcLengthAndInverseArcIntegral) {
    const Cylinder circle = Upright(1.5, 1.5);
    EXPECT_NEAR(circle.ArcLength(0.2, 1.2), 1.5, kRounding);
    EXPECT_NEAR(circle.ArcLength(1.2, 0.2), -1.5, kRounding);
    EXPECT_NEAR(circle.InverseArcIntegral(-0.5, 0.5), 1.0 / 1.5, kRounding);
    const Cylinder ellipse = Upright(2.0, 1.0);
    // The perimeter of the ellipse with semi-axes 2 and 1. The 32-point
    // Gauss rule has converged on these smooth integrands: what is left is
    // rounding (8.9e-15 seen).
    EXPECT_NEAR(4.0 * ellipse.ArcLength(0.0, kPi / 2), 9.688448220547675, 1e-12);
    // Over a quarter, the integral of dt / sqrt(a^2 sin^2 + b^2 cos^2) is
    // K(1 - b^2/a^2) / a.
    EXPECT_NEAR(ellipse.InverseArcIntegral(0.0, kPi / 2), EllipticK(0.75) / 2.0, 1e-12);
}

TEST(CylinderGeometry, BetweenCapsFollowsTiltedCapPlanes) {
    // Elevation 45 degrees: both cap planes are z = +-1 + x.
    const Cylinder cylinder(1, Vector3(), 2.0, 1.0, 1.0, 45.0, 45.0, 1, 1);
    EXPECT_EQ(1, cylinder.IsBetweenCaps(Vector3(0.5, 0, 1.4)));
    EXPECT_EQ(1, cylinder.IsBetweenCaps(Vector3(0.5, 0, -0.5)));
    EXPECT_EQ(0, cylinder.IsBetweenCaps(Vector3(0.5, 0, 1.6)));
    EXPECT_EQ(0, cylinder.IsBetweenCaps(Vector3(-0.5, 0, 0.6)));
    EXPECT_EQ(0, cylinder.IsBetweenCaps(Vector3(0.5, 0, -0.6)));
}

// Both caps tilt about the frame's y axis, cap k in z = zk + x tan(elevation
// k): their gap along the axis, length + x (tan e1 - tan e2), is least at
// x = +-a. Caps that meet there or closer to the axis leave no body between
// them (the far zone once integrated both whole cap ellipses).
TEST(CylinderGeometry, CapsMeetWhereTheirGapClosesWithinTheCrossSection) {
    struct Case {
        double length, radiusX, elevation1, elevation2;
        bool meet;
    };
    const Case cases[] = {
        {0.1, 0.5, 80.0, -80.0, true},   // gap 0.1 - 0.5 x 11.3 at the rim
        {0.99, 0.5, 45.0, -45.0, true},  // gap 0.99 - 1 at the rim
        {1.01, 0.5, 45.0, -45.0, false},
        {0.1, 0.5, 80.0, 80.0, false},  // parallel caps: the gap is the length
        {2.0, 1.0, 0.0, 0.0, false},
        {1.0, 0.3, 30.0, -20.0, false},  // gap 1 - 0.3 x 0.94
        // Values the card refuses otherwise are left to those refusals.
        {-0.1, 0.5, 80.0, -80.0, false},
        {0.1, 0.0, 80.0, -80.0, false},
        {0.1, 0.5, 90.0, -80.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cylinder::CapsMeet(c.length, c.radiusX, c.elevation1, c.elevation2), c.meet)
            << c.length << " " << c.radiusX << " " << c.elevation1 << " " << c.elevation2;
    }
}

TEST(CylinderGeometry, OnSurfaceToleranceAndCaps) {
    const double a = 2.0;
    const double b = 1.0;
    const Cylinder cylinder = Upright(a, b);
    auto onScaledEllipse = [&](double q) { return Vector3(a * std::sqrt(q), 0.0, 0.5); };
    EXPECT_EQ(1, cylinder.IsOnSurface(onScaledEllipse(1.0)));
    EXPECT_EQ(1, cylinder.IsOnSurface(onScaledEllipse(1.0009)));
    EXPECT_EQ(0, cylinder.IsOnSurface(onScaledEllipse(1.0011)));
    EXPECT_EQ(0, cylinder.IsOnSurface(onScaledEllipse(0.9989)));
    // Beyond the caps, and on a cap.
    EXPECT_EQ(0, cylinder.IsOnSurface(Vector3(a, 0.0, 1.5)));
    EXPECT_EQ(1, cylinder.IsOnSurface(Vector3(0.5, 0.3, 1.0)));
    EXPECT_EQ(1, cylinder.IsOnSurface(Vector3(-0.5, 0.3, -1.0)));
}

// For a circle of radius 1 about the z axis, p2 is hidden from p1 when the
// straight line between them passes the axis closer than 1 (in the
// cross-section) between them.
bool HiddenBehindUnitCircle(const Vector3& p1, const Vector3& p2) {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double along = -(p1.x * dx + p1.y * dy) / (dx * dx + dy * dy);
    if (along <= 0.0 || along >= 1.0) return false;
    const double cx = p1.x + along * dx, cy = p1.y + along * dy;
    return cx * cx + cy * cy < 1.0;
}

TEST(CylinderGeometry, BlocksMatchesTheCrossSectionShadow) {
    const Cylinder circle = Upright(1.0, 1.0, 100.0);
    struct Case {
        Vector3 p1, p2;
    };
    const Case cases[] = {
        {Vector3(-3, 0, 0), Vector3(3, 0, 0)},    {Vector3(-3, 0, 0), Vector3(3, 1.5, 2)},
        {Vector3(-3, 0, 0), Vector3(3, 3, 0)},    {Vector3(-3, 0, 0), Vector3(2, -2.5, -4)},
        {Vector3(0, -4, 1), Vector3(0.5, 4, -1)}, {Vector3(0, -4, 1), Vector3(-3, 1, 0)},
        {Vector3(2, 2, 0), Vector3(-2, -1.5, 0)}, {Vector3(2, 2, 0), Vector3(-3, 0.2, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HiddenBehindUnitCircle(c.p1, c.p2) ? 1 : 0, circle.Blocks(c.p1, c.p2, 1))
            << c.p2.x << " " << c.p2.y;
    }
}

TEST(CylinderGeometry, BlocksFollowsTheExactChordAndIgnoresNearbyPoints) {
    // Regression: the segment from (6, 0) to (0.5, 6) passes within 4.42 of
    // the axis of a radius-5 cylinder although the two points are less than
    // 90 degrees apart around it; a quarter-turn rule called them visible.
    const Cylinder five = Upright(5.0, 5.0);
    EXPECT_EQ(1, five.Blocks(Vector3(6, 0, 0), Vector3(0.5, 6, 0), 1));
    EXPECT_EQ(1, five.Blocks(Vector3(0.5, 6, 0), Vector3(6, 0, 0), 1));
    // 89 degrees apart at radius 51 on radius 50: the chord passes at
    // 51 cos(44.5 deg) = 36.4 from the axis.
    const Cylinder large = Upright(50.0, 50.0);
    const double angle = 89.0 * kPi / 180.0;
    EXPECT_EQ(1, large.Blocks(Vector3(51, 0, 0),
                              Vector3(51 * std::cos(angle), 51 * std::sin(angle), 0), 1));
    // Ends on the surface, or a ray tangent to it, are not hidden: the
    // tangent from (2, 0) touches the unit circle at 60 degrees.
    const Cylinder circle = Upright(1.0, 1.0);
    EXPECT_EQ(0, circle.Blocks(Vector3(0, -1.0005, 0), Vector3(0.0, -1.0, 0.0), 1));
    const double c60 = 0.5, s60 = std::sqrt(3.0) / 2.0;
    EXPECT_EQ(0, circle.Blocks(Vector3(2, 0, 0), Vector3(c60, s60, 0), 1));
    EXPECT_EQ(0, circle.Blocks(Vector3(2, 0, 0), Vector3(2 - 3 * (2 - c60), 3 * s60, 0), 1));
    // An ellipse: the line x = 1.5 misses a = 1 but crosses a = 2.
    EXPECT_EQ(0, Upright(1.0, 3.0).Blocks(Vector3(1.5, -4, 0), Vector3(1.5, 4, 0), 1));
    EXPECT_EQ(1, Upright(2.0, 3.0).Blocks(Vector3(1.5, -4, 0), Vector3(1.5, 4, 0), 1));
}

// Truth by sampling: a segment is blocked when a point of it lies well inside
// the solid unit-radius cylinder -1 < z < 1.
bool SampledThroughSolid(const Vector3& s, const Vector3& e) {
    for (int i = 0; i <= 20000; ++i) {
        const double f = i / 20000.0;
        const double x = s.x + f * (e.x - s.x), y = s.y + f * (e.y - s.y),
                     z = s.z + f * (e.z - s.z);
        if (x * x + y * y < 0.999 && std::fabs(z) < 0.999) return true;
    }
    return false;
}

TEST(CylinderGeometry, BlocksLineAgreesWithSampledSolid) {
    const Cylinder circle = Upright(1.0, 1.0);
    struct Case {
        Vector3 start, end;
    };
    const Case cases[] = {
        {Vector3(-3, 0, 0), Vector3(3, 0, 0)},              // straight through the side
        {Vector3(-3, 0, 0), Vector3(-2, 0, 0)},             // stops short
        {Vector3(-3, 2, 0), Vector3(3, 2, 0)},              // passes beside
        {Vector3(3, 0, 0), Vector3(6, 1, 0)},               // leaves the axis
        {Vector3(0, 0, -5), Vector3(0, 0, 5)},              // along the axis through both caps
        {Vector3(0, 0, 2), Vector3(0, 0, 5)},               // above the top, going up
        {Vector3(0.5, 0, 3), Vector3(0.5, 0, 0)},           // down through the top cap
        {Vector3(-3, 0, 0), Vector3(0, 0, 3)},              // passes over the rim
        {Vector3(-3, 0, 0), Vector3(0, 0, 1.2)},            // rises into the side
        {Vector3(0.2, 0.1, 0.3), Vector3(0.25, 0.1, 0.3)},  // inside the body
        {Vector3(-2, -2, 0.5), Vector3(2, 2.2, -0.5)},      // diagonal through
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SampledThroughSolid(c.start, c.end) ? 1 : 0,
                  circle.BlocksLine(Line(c.start, c.end)))
            << "(" << c.start.x << "," << c.start.y << "," << c.start.z << ") -> (" << c.end.x
            << "," << c.end.y << "," << c.end.z << ")";
    }
}

TEST(CylinderGeometry, SegmentLeavingTheSurfaceOfAnEllipticCylinderIsNotBlocked) {
    const Cylinder cylinder = Upright(2.0, 1.0);
    for (double t : {0.5, 1.0, 2.5, -2.0}) {
        const Vector3 start = cylinder.SurfacePoint(t, 0.2);
        const Vector3 end = start + cylinder.NormalAtAngle(t) * 3.0;
        EXPECT_EQ(0, cylinder.BlocksLine(Line(start, end))) << t;
    }
}

TEST(CylinderTransforms, FrequencyChangeRescalesEveryLength) {
    Cylinder cylinder(3, Vector3(1, -2, 0.5), 4.0, 1.0, 0.5, 10.0, -20.0, 1, 0);
    cylinder.SetFrequency(599.585);
    EXPECT_DOUBLE_EQ(cylinder.End1(), 4.0);
    EXPECT_DOUBLE_EQ(cylinder.End2(), -4.0);
    EXPECT_DOUBLE_EQ(cylinder.RadiusX(), 2.0);
    EXPECT_DOUBLE_EQ(cylinder.RadiusY(), 1.0);
    ExpectNear(Vector3(2, -4, 1), cylinder.Centre(), kRounding);
    EXPECT_DOUBLE_EQ(cylinder.Wave().k, 2.0 * kPi);
    EXPECT_DOUBLE_EQ(cylinder.Wave().wavelength, 1.0);
    EXPECT_DOUBLE_EQ(cylinder.Wave().frequencyMHz, 599.585);
    for (const EndCap* cap : {cylinder.GetEndCap1(), cylinder.GetEndCap2()}) {
        EXPECT_DOUBLE_EQ(cap->RadiusX(), 2.0);
        EXPECT_DOUBLE_EQ(std::fabs(cap->AxialPosition()), 4.0);
        ExpectNear(Vector3(2, -4, 1), cap->Centre(), kRounding);
        EXPECT_DOUBLE_EQ(cap->Wave().frequencyMHz, 599.585);
        EXPECT_DOUBLE_EQ(cap->Wave().k, 2.0 * kPi);
    }
    cylinder.Scale(0.5);
    EXPECT_DOUBLE_EQ(cylinder.RadiusX(), 1.0);
    EXPECT_DOUBLE_EQ(cylinder.GetEndCap1()->RadiusY(), 0.5);
}

TEST(CylinderTransforms, ReflectionMirrorsCentreAndKeepsCapsWithTheCylinder) {
    Cylinder cylinder(2, Vector3(1, 2, 3), 2.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    Cylinder copy(cylinder);
    copy.ReflectAlongAxis(Vector3(1, 0, 0), 10);
    EXPECT_EQ(12, copy.Number());
    ExpectNear(Vector3(-1, 2, 3), copy.Centre(), kRounding);
    ExpectNear(Vector3(1, 2, 3), cylinder.Centre(), kRounding);
    // The top cap of the mirror image still closes the image's top.
    const Vector3 top = copy.ToGlobal(Vector3(0.2, 0.1, 1.0), 1);
    EXPECT_EQ(1, copy.GetEndCap1()->IsOnCap(top, 0));
    EXPECT_EQ(1, copy.IsOnSurface(top));
    EXPECT_EQ(0, cylinder.IsOnSurface(top));
    EXPECT_THROW(copy.ReflectAlongAxis(Vector3(1, 1, 0), 0), FatalError);
}

TEST(CylinderTransforms, RotationAndMoveCarryTheCaps) {
    Cylinder cylinder(1, Vector3(0, 0, 0), 2.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    cylinder.Rotate(RotationMatrix(0.0, 90.0, 0.0), 5);
    EXPECT_EQ(6, cylinder.Number());
    // The axis now lies along global x: the top cap is the plane x = 1.
    EXPECT_EQ(1, cylinder.IsOnSurface(Vector3(1.0, 0.3, 0.2)));
    cylinder.Transform(RotationMatrix(), Vector3(0, 5, 0));
    EXPECT_EQ(1, cylinder.IsOnSurface(Vector3(1.0, 5.3, 0.2)));
    EXPECT_EQ(1, cylinder.BlocksLine(Line(Vector3(0, 5, -3), Vector3(0, 5, 3))));
    EXPECT_EQ(0, cylinder.BlocksLine(Line(Vector3(0, 0, -3), Vector3(0, 0, 3))));
}

// The body is convex, so its lowest and highest points lie on a rim: the
// lowest and highest of the rim points sampled every 0.1 degree, whose
// spacing misses the true ones by at most r (1 - cos 0.05 degrees), below
// 1e-6 r.
TEST(CylinderTransforms, LowestHeightIsTheLowestRimPoint) {
    struct Case {
        double a, b, elevation1, elevation2;
        RotationMatrix turn;
        Vector3 move;
    };
    const Case cases[] = {
        {0.2, 0.2, 0.0, 0.0, RotationMatrix(), Vector3(0, 0, 1)},
        {0.2, 0.2, 0.0, 30.0, RotationMatrix(), Vector3(0, 0, 1)},
        {0.5, 0.2, -40.0, 25.0, RotationMatrix(90.0, 0.0, 0.0), Vector3(1, 2, 0.3)},
        {0.3, 0.7, 35.0, -10.0, RotationMatrix(37.0, -61.0, 113.0), Vector3(-2, 0.5, 4)},
        {1.0, 0.4, 15.0, 45.0, RotationMatrix(0.0, 90.0, 20.0), Vector3()},
    };
    for (const Case& c : cases) {
        Cylinder cylinder(1, Vector3(), 2.0, c.a, c.b, c.elevation1, c.elevation2, 1, 1);
        cylinder.Transform(c.turn, c.move);
        double sampled = 1e300;
        double sampledTop = -1e300;
        for (const EndCap* cap : {cylinder.GetEndCap1(), cylinder.GetEndCap2()}) {
            for (int tenth = 0; tenth < 3600; ++tenth) {
                sampled = std::fmin(sampled, cap->RimPoint(0.1 * tenth).z);
                sampledTop = std::fmax(sampledTop, cap->RimPoint(0.1 * tenth).z);
            }
        }
        const double lowest = cylinder.LowestHeight();
        EXPECT_LE(lowest, sampled + kRounding) << c.a << " " << c.elevation2;
        EXPECT_GT(lowest, sampled - 1e-6) << c.a << " " << c.elevation2;
        const double highest = cylinder.HighestHeight();
        EXPECT_GE(highest, sampledTop - kRounding) << c.a << " " << c.elevation2;
        EXPECT_LT(highest, sampledTop + 1e-6) << c.a << " " << c.elevation2;
    }
}

std::string Captured(const Cylinder& cylinder, void (Cylinder::*print)(std::FILE*) const) {
    return test::Captured([&](std::FILE* file) { (cylinder.*print)(file); });
}

// In metres at every frequency, although the cylinder holds wavelengths
// (guards the print of wavelengths under "COORDINATES IN METERS").
TEST(CylinderPrint, CylinderDataLayout) {
    Cylinder cylinder(4, Vector3(1, 2, 3), 5.0, 1.25, 0.5, 30.0, 0.0, 1, 0);
    for (double frequency : {299.7925, 4.0 * 299.7925, 0.5 * 299.7925}) {
        cylinder.SetFrequency(frequency);
        EXPECT_EQ(
            "\t\tCylinder 4 \n"
            "\t\tLocation           :  1.00   2.00   3.00  \n"
            "\t\tLength             :  5.00 m \n"
            "\t\tRadius (X)         :  1.25 m \n"
            "\t\tRadius (Y)         :  0.50 m \n"
            "\t\tTop diffraction    : TRUE \n"
            "\t\tBottom diffraction : FALSE \n"
            "\t\tElevation of end 1 : 30.00 degrees \n"
            "\t\tElevation of end 2 :  0.00 degrees \n"
            "\t\tOrientation (deg)  :  0.00   0.00   0.00  degrees \n"
            "\n",
            Captured(cylinder, &Cylinder::Print))
            << frequency;
    }
}

TEST(CylinderPrint, GeometryBlockAndBasicScatteringRecord) {
    const Cylinder cylinder(4, Vector3(1, 2, 3), 5.0, 1.25, 0.5, 30.0, 0.0, 1, 1);
    EXPECT_EQ(
        "\n\t ------------------------ UTD CYLINDER GEOMETRY ------------------------- \n\n"
        "\t\tLocation           : ( 1.00,  2.00,  3.00) \n"
        "\t\tLength             :  5.00 m \n"
        "\t\tRadius (X)         :  1.25 m \n"
        "\t\tRadius (Y)         :  0.50 m \n"
        "\t\tElevation of end 1 : 30.00 degrees \n"
        "\t\tElevation of end 2 :  0.00 degrees \n"
        "\n\t ------------------------------------------------------------------------ \n\n",
        Captured(cylinder, &Cylinder::PrintGeometry));
    // The record: centre; polar and azimuth angles of the z and x axes;
    // the radii; z2, tilt 2, z1, tilt 1 (tilts = 90 - elevations).
    const std::string record = Captured(cylinder, &Cylinder::WriteBSC);
    double v[13] = {};
    ASSERT_EQ(13, std::sscanf(record.c_str(),
                              "CG:\n%lf %lf %lf\n%lf %lf %lf %lf\n%lf %lf\n%lf %lf %lf %lf\n",
                              &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                              &v[10], &v[11], &v[12]));
    EXPECT_EQ(0u, record.find("CG:\n"));
    const double expected[13] = {1, 2, 3, 0, 0, 90, 0, 1.25, 0.5, -2.5, 90, 2.5, 60};
    // Printed with "%f": six decimals.
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(expected[i], v[i], 1e-6) << i;
    }
}

}  // namespace
}  // namespace orvo
