// End-cap geometry: the cap face, its crossing by a segment, the rim and the
// mirror image in the cap plane.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ArrayDouble.h"
#include "Cylinder.h"
#include "ElecField.h"
#include "EndCap.h"
#include "Line.h"
#include "ReportError.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::ExpectNear;

constexpr double kPi = 3.14159265358979323846;
// The cap geometry against closed forms: a few double roundings of
// coordinates of order 1 to 10.
constexpr double kRounding = 1e-14;

TEST(EndCapGeometry, PerpendicularCapIsTheCrossSection) {
    const Cylinder cylinder(1, Vector3(), 2.0, 2.0, 1.0, 0.0, 0.0, 1, 1);
    const EndCap& top = *cylinder.GetEndCap1();
    EXPECT_NEAR(top.Tilt(), kPi / 2.0, kRounding);
    // Halfway between the radii: inside on the major axis, outside on the minor.
    EXPECT_EQ(1, top.IsOnCap(Vector3(1.5, 0, 1), 0));
    EXPECT_EQ(0, top.IsOnCap(Vector3(0, 1.5, 1), 0));
    EXPECT_EQ(0, top.IsOnCap(Vector3(0.5, 0, 1.01), 0));
    EXPECT_EQ(1, cylinder.GetEndCap2()->IsOnCap(Vector3(-1.9, 0.1, -1), 0));
    // The rim is the cross-section ellipse at the cap's height.
    ExpectNear(Vector3(0, 1, 1), top.RimPoint(90.0), kRounding);
    ExpectNear(Vector3(-2, 0, -1), cylinder.GetEndCap2()->RimPoint(180.0), kRounding);
}

TEST(EndCapGeometry, TiltedCapComparesDistanceWithTheCrossSectionRadii) {
    // Elevation 45 degrees: the top cap is the plane z = 1 + x.
    const Cylinder cylinder(1, Vector3(), 2.0, 1.0, 1.0, 45.0, 0.0, 1, 1);
    const EndCap& top = *cylinder.GetEndCap1();
    const double root2 = std::sqrt(2.0);
    ExpectNear(Vector3(-1.0 / root2, 0, 1.0 / root2), top.Normal(), kRounding);
    EXPECT_EQ(1, top.IsOnCap(Vector3(0.5, 0, 1.5), 0));
    // The rim point at alpha = 0 lies sqrt(2) from the cap centre: not on it.
    const Vector3 rim = top.RimPoint(0.0);
    ExpectNear(Vector3(1, 0, 2), rim, kRounding);
    EXPECT_EQ(0, top.IsOnCap(rim, 0));
    // Cap-plane frame: the rim point lies at a / sin(th) on its x axis.
    ExpectNear(Vector3(root2, 0, 0), top.CylinderToCap(top.ToLocal(rim, 1)), kRounding);
    ExpectNear(Vector3(1, 0, 2), top.CapToCylinder(Vector3(root2, 0, 0)), kRounding);
}

TEST(EndCapGeometry, SegmentCrossingTheCap) {
    const Cylinder cylinder(1, Vector3(0, 0, 5), 2.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    const EndCap& top = *cylinder.GetEndCap1();
    struct Case {
        Vector3 start, end;
        int expected;
    };
    const Case cases[] = {
        {Vector3(0.2, 0, 8), Vector3(0.2, 0, 5), 1},    // down through the face
        {Vector3(0.2, 0, 8), Vector3(0.2, 0, 6.5), 0},  // stops above it
        {Vector3(3, 0, 8), Vector3(3, 0, 5), 0},        // beside the face
        {Vector3(0.2, 0, 6), Vector3(0.2, 0, 9), 0},    // starts on the plane
        {Vector3(0.2, 0, 5), Vector3(0.2, 0, 9), 1},    // out of the body through the face
        {Vector3(0, 0, 9), Vector3(0.5, 0.5, 5.5), 1},  // oblique
    };
    for (const Case& c : cases) {
        Vector3 point;
        EXPECT_EQ(c.expected, top.IntersectLine(Line(c.start, c.end), point))
            << c.start.z << " -> " << c.end.z;
        EXPECT_EQ(c.expected, top.BlocksLine(Line(c.start, c.end)));
    }
    Vector3 point;
    ASSERT_EQ(1, top.IntersectLine(Line(Vector3(0.2, 0.1, 8), Vector3(0.2, 0.1, 0)), point));
    ExpectNear(Vector3(0.2, 0.1, 1), point, kRounding);
}

TEST(EndCapGeometry, MirrorInTheCapPlane) {
    Cylinder cylinder(1, Vector3(1, 2, 3), 2.0, 1.0, 1.0, 30.0, 0.0, 1, 1);
    cylinder.Transform(RotationMatrix(20.0, 40.0, 10.0), Vector3(0, 1, 0));
    const EndCap& top = *cylinder.GetEndCap1();
    const Vector3 p(2.0, -1.0, 4.0);
    const Vector3 image = top.MirrorPoint(p);
    ExpectNear(p, top.MirrorPoint(image), kRounding);
    // The midpoint lies in the cap plane, and the image lies along the normal.
    const Vector3 midpoint = top.ToLocal((p + image) * 0.5, 1);
    EXPECT_NEAR(top.Normal().Dot(midpoint - Vector3(0, 0, top.AxialPosition())), 0.0, kRounding);
    const Vector3 normal = top.ToGlobal(top.Normal(), 0);
    EXPECT_NEAR(std::fabs((image - p).Normalized().Dot(normal)), 1.0, kRounding);
    // A direction: its normal component flips, the rest stays.
    const Vector3 d(0.3, 0.4, -0.5);
    const Vector3 mirrored = top.MirrorDirection(d);
    EXPECT_NEAR(mirrored.Dot(normal), -d.Dot(normal), kRounding);
    ExpectNear(d - normal * d.Dot(normal), mirrored - normal * mirrored.Dot(normal), kRounding);
}

TEST(EndCapGeometry, RimTangentFollowsTheRimCurve) {
    Cylinder cylinder(1, Vector3(0.5, -1, 2), 3.0, 2.0, 1.0, 25.0, -35.0, 1, 1);
    cylinder.Transform(RotationMatrix(10.0, -30.0, 50.0), Vector3(1, 0, 0));
    for (const EndCap* cap : {cylinder.GetEndCap1(), cylinder.GetEndCap2()}) {
        const Vector3 normal = cap->ToGlobal(cap->Normal(), 0);
        for (double alpha : {0.0, 40.0, 135.0, 270.0}) {
            // Central difference of the rim curve, normalised.
            const Vector3 ahead = cap->RimPoint(alpha + 0.01);
            const Vector3 behind = cap->RimPoint(alpha - 0.01);
            // The rim is linear in (cos alpha, sin alpha), whose central
            // difference has the direction of the derivative: what is left is
            // the rounding of points 3.5e-4 apart, 1e-12 of the difference.
            ExpectNear((ahead - behind).Normalized(), cap->RimTangent(alpha), 1e-11);
            // The rim lies in the cap plane.
            EXPECT_NEAR(cap->RimTangent(alpha).Dot(normal), 0.0, kRounding);
        }
    }
}

TEST(EndCapGeometry, RimCurvatureOfCircleAndEllipse) {
    const Cylinder circle(1, Vector3(), 2.0, 0.8, 0.8, 30.0, 0.0, 1, 1);
    EXPECT_NEAR(circle.GetEndCap1()->RimCurvatureRadius(1.1), 0.8, kRounding);
    const Cylinder ellipse(1, Vector3(), 2.0, 2.0, 1.0, 0.0, 0.0, 1, 1);
    const EndCap& cap = *ellipse.GetEndCap1();
    // b^2 / a at the end of the major axis, a^2 / b at the minor.
    EXPECT_NEAR(cap.RimCurvatureRadius(0.0), 0.5, kRounding);
    EXPECT_NEAR(cap.RimCurvatureRadius(kPi / 2), 4.0, kRounding);
    ExpectNear(Vector3(1, 0, 0), cap.RimNormalAtAngle(0.0), kRounding);
    ExpectNear(Vector3(0, 1, 0), cap.RimTangentAtAngle(0.0), kRounding);
}

TEST(EndCapGeometry, FlatFaceReflectionNegatesTheField) {
    ElecFieldCSC field;
    field.PartVector(1) = Vector3(0.5, -1.0, 2.0) * Complex(1.0, 0.5);
    EndCap::ReflectEField(field);
    Complex x, y, z;
    field.TotalComponents(x, y, z);
    EXPECT_DOUBLE_EQ(-0.5, x.re);
    EXPECT_DOUBLE_EQ(0.5, y.im);
    EXPECT_DOUBLE_EQ(-1.0, z.im);
}

// The law of edge diffraction at rim angle alpha (degrees) of a cap of an
// upright cylinder at the origin: the rays to and from the rim point make
// equal angles with the rim tangent. The rim is (a cos, b sin, zc + a cos /
// tan th); a far observer is a unit direction.
double KellerResidual(double a, double b, double zc, double tilt, const Vector3& s,
                      const Vector3& o, bool far, double alphaDegrees) {
    const double alpha = alphaDegrees * kPi / 180.0;
    const double r[3] = {a * std::cos(alpha), b * std::sin(alpha),
                         zc + a * std::cos(alpha) / std::tan(tilt)};
    const double e[3] = {-a * std::sin(alpha), b * std::cos(alpha),
                         -a * std::sin(alpha) / std::tan(tilt)};
    const double in[3] = {r[0] - s.x, r[1] - s.y, r[2] - s.z};
    double out[3] = {o.x - r[0], o.y - r[1], o.z - r[2]};
    if (far) {
        out[0] = o.x, out[1] = o.y, out[2] = o.z;
    }
    auto dot = [](const double* x, const double* y) {
        return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    };
    return (dot(e, in) / std::sqrt(dot(in, in)) - dot(e, out) / std::sqrt(dot(out, out))) /
           std::sqrt(dot(e, e));
}

// The rim angles (degrees) where the residual changes sign, by scanning and
// bisection.
std::vector<double> KellerAngles(double a, double b, double zc, double tilt, const Vector3& s,
                                 const Vector3& o, bool far) {
    std::vector<double> angles;
    const double step = 0.05;
    for (double lo = 0.0; lo < 360.0; lo += step) {
        double left = lo, right = lo + step;
        double fl = KellerResidual(a, b, zc, tilt, s, o, far, left);
        const double fr = KellerResidual(a, b, zc, tilt, s, o, far, right);
        if (fl * fr > 0.0 || (fl == 0.0 && lo > 0.0)) continue;
        for (int k = 0; k < 50; ++k) {
            const double mid = 0.5 * (left + right);
            const double fm = KellerResidual(a, b, zc, tilt, s, o, far, mid);
            if (fm * fl > 0.0) {
                left = mid, fl = fm;
            } else {
                right = mid;
            }
        }
        angles.push_back(std::fmod(0.5 * (left + right), 360.0));
    }
    return angles;
}

TEST(EndCapRim, DiffractionPointsObeyTheLawOfEdgeDiffraction) {
    struct Case {
        double a, b, elevation;
        Vector3 source, observer;
    };
    const Case cases[] = {
        {1, 1, 0, Vector3(3, 0.5, 2), Vector3(-2, 1, 3)},
        {2, 1, 0, Vector3(4, 1, 3), Vector3(-3, -2, 4)},
        {2, 1, 20, Vector3(4, 1, 3), Vector3(-3, -2, 4)},
        {1, 1.5, -15, Vector3(0.5, 3, 2.5), Vector3(2, -3, -1)},
        {1, 1, 0, Vector3(3, 0.5, 2), Vector3(-4000, 1000, 3000)},  // a direction
    };
    for (const Case& c : cases) {
        const Cylinder cylinder(1, Vector3(), 2.0, c.a, c.b, c.elevation, 0.0, 1, 1);
        const EndCap& top = *cylinder.GetEndCap1();
        ArrayDouble angles(4);
        const int count = top.FindRimDiffractionPoints(c.source, c.observer, 0, angles);
        const bool far = c.observer.Length() > 999.0;
        const Vector3 observer = far ? c.observer.Normalized() : c.observer;
        const std::vector<double> expected = KellerAngles(
            c.a, c.b, 1.0, (90.0 - c.elevation) * kPi / 180.0, c.source, observer, far);
        ASSERT_EQ(static_cast<int>(expected.size()), count) << c.a << " " << c.elevation;
        for (int i = 1; i <= count; ++i) {
            double nearest = 360.0;
            for (double e : expected) {
                const double apart = std::fabs(e - angles[static_cast<std::size_t>(i)]);
                nearest = std::min(nearest, std::min(apart, 360.0 - apart));
            }
            EXPECT_LT(nearest, 0.05) << angles[static_cast<std::size_t>(i)];
        }
        for (std::size_t i = static_cast<std::size_t>(count) + 1; i <= 4; ++i) {
            EXPECT_EQ(-1000.0, angles[i]);
        }
    }
}

TEST(EndCapGeometry, IllegalReflectionAxisIsFatal) {
    EndCap cap(1, Vector3(), Vector3(0, 0, 1), 1.0, 1.0, 1.0, kPi / 2);
    EXPECT_THROW(cap.ReflectAlongAxis(Vector3(0, 0.5, 0.5)), FatalError);
    cap.ReflectAlongAxis(Vector3(0, 0, 1));
    // Mirrored in z = 0, the cap at local z = 1 now sits at global z = -1.
    EXPECT_EQ(1, cap.IsOnCap(Vector3(0.2, 0.3, -1.0), 0));
}

}  // namespace
}  // namespace orvo
