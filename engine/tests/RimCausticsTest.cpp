// The rays diffracted at the rims of end caps where they meet (caustics),
// and the rim integral of equivalent currents that takes their place there.
// A short current element (0.01 wavelength, 1 A) radiates beside, above or
// below a cylinder about the z axis; lengths in wavelengths (the models run
// at 299.7925 MHz).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "ArrayDouble.h"
#include "EndCap.h"
#include "Ray.h"
#include "RayTestSupport.h"
#include "RimCaustics.h"
#include "RimPathFamilies.h"

namespace orvo {
namespace {

using test::Cd;
using test::CVec;
using test::HybridModel;
using test::Norm;

constexpr double kDegree = test::kPiD / 180.0;
constexpr int kDifRim = 11, kDifRimDifRim = 13, kDifCyl = 15;

Vector3 Direction(double thetaDegrees, double phiDegrees) {
    const double t = thetaDegrees * kDegree, p = phiDegrees * kDegree;
    return Vector3(std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t));
}

// A vertical element at `at` beside a cylinder of radius r and length
// `length` centred at the origin, both caps diffracting; the paths of the
// words alone.
struct Scene {
    Vector3 at;
    double radius;
    double length;
    std::vector<int> words;
};

// The field of the scene's element at the point (wavelengths).
CVec FieldAt(const Scene& scene, const Vector3& point) {
    HybridModel model;
    model.AddWire(1, 1, scene.at - Vector3(0, 0, 0.005), scene.at + Vector3(0, 0, 0.005), 0.001);
    model.AddCylinder(new Cylinder(1, Vector3(), scene.length, scene.radius, scene.radius, 0.0,
                                   0.0, 1, 1));
    model.Finish();
    model.SetCurrents(Cd(1.0), Cd(), Cd());
    {
        test::CapturedOutput output;
        UTDFieldComponents::Words words{};
        for (int w : scene.words) words[static_cast<std::size_t>(w - 1)] = 1;
        model.UTD().SetFieldComponents(words);
    }
    model.Finder().SetComponents(0, 0);
    return test::Total(model.Finder().EField(model.Segment(1), point, 0.0));
}

// The far field (the field times the distance) in the direction, taken at
// the engine's far-field distance.
double FarFieldDb(const Scene& scene, double theta, double phi) {
    const double range = FarZone::kLeastDistance;
    return 20.0 * std::log10(Norm(FieldAt(scene, Direction(theta, phi) * range)) * range);
}

// Where the rays of a rim meet at infinity, their spreading no longer falls
// as 1/r: the ray field times r grew as sqrt(r) with the distance at which
// the far field is taken (the back lobe of a dipole beside a cylinder rose
// 18 dB there at 10^4 wavelengths). The rim integral's far field does not
// depend on that distance: 2000 and 10000 wavelengths within 0.2 dB (the
// rays' sqrt(5) was 3.5 dB), and it stays within the bounds of the fields
// 10 degrees either side of the caustic's direction (the rays rose 15 dB
// above them).
TEST(RimCaustics, FarFieldsAtCausticsAreBoundedAndFar) {
    struct Case {
        const char* what;
        Scene scene;
        double theta, phi;
    } cases[] = {
        // Beside the cylinder: the rim points near the element merge where
        // sin(theta) = 1 / |(0.5, 0, 1.5)|, 39.23 degrees, behind it.
        {"behind the cylinder", {Vector3(1, 0, 0), 0.5, 3.0, {kDifRim}}, 39.2315, 180.0},
        // On the axis above a cap: every rim point diffracts towards the
        // axis, where the field of the axial element vanishes; 2 degrees
        // off it.
        {"along the axis", {Vector3(0, 0, 2), 0.5, 3.0, {kDifRim}}, 2.0, 0.0},
        // The first rim point's rays across a cap of radius 0.2 from a
        // point 1.0 from it (x = -1, z = -0.1) are parallel: 2 degrees
        // above the cap they rose to 28 dB.
        {"over the cap", {Vector3(-1, 0, -0.1), 0.2, 1.0, {kDifRim, kDifRimDifRim}}, 88.0, 0.0},
    };
    for (const Case& c : cases) {
        const Vector3 u = Direction(c.theta, c.phi);
        const double near = Norm(FieldAt(c.scene, u * 2000.0)) * 2000.0;
        const double far = Norm(FieldAt(c.scene, u * 10000.0)) * 10000.0;
        ASSERT_GT(far, 0.0) << c.what;
        EXPECT_LT(std::fabs(20.0 * std::log10(far / near)), 0.2) << c.what;
        const double at = FarFieldDb(c.scene, c.theta, c.phi);
        const double beside = std::max(FarFieldDb(c.scene, c.theta - 10.0, c.phi),
                                       FarFieldDb(c.scene, c.theta + 10.0, c.phi));
        EXPECT_LT(at, beside + 6.0) << c.what;
    }
}

// Away from caustics the rim integral over a window of the rim (a core
// +-0.4 radian about the ray's rim point, a taper of 0.4 radian on either
// side) is the ray: on a rim of radius 5 lit from 10 away it matches the
// diffracted ray within 3 % (1.3 % found; what remains is the integrand's
// use off the cone of diffracted rays and the ends of the lit stretch).
TEST(RimCaustics, RimIntegralIsTheRayAwayFromCaustics) {
    HybridModel model;
    model.AddWire(1, 1, Vector3(10, 0, -0.005), Vector3(10, 0, 0.005), 0.001);
    Cylinder* cylinder = new Cylinder(1, Vector3(), 6.0, 5.0, 5.0, 0.0, 0.0, 1, 1);
    model.AddCylinder(cylinder);
    model.Finish();
    model.SetCurrents(Cd(1.0), Cd(), Cd());
    NECSeg& element = model.Segment(1);
    const EndCap& cap = *cylinder->GetEndCap1();
    const Vector3 source = element.Location();
    const Vector3 observer = Direction(60.0, 0.0) * 10000.0;
    ArrayDouble angles(4);
    const int count = cap.FindRimDiffractionPoints(source, observer, 0, angles);
    // The rim point facing the element, at rim angle 0.
    double facing = 180.0;
    for (int i = 1; i <= count; ++i) {
        const double a = angles[static_cast<std::size_t>(i)];
        if (std::min(a, 360.0 - a) < std::min(facing, 360.0 - facing)) facing = a;
    }
    ASSERT_LT(std::min(facing, 360.0 - facing), 0.01);
    const double alpha = facing * kDegree;

    ElecField* ray = element.Field(cap.RimPoint(facing), 0.0);
    cap.RimDiffractedField(*ray, source, observer, facing, 1, 0);
    const CVec rayField = test::Total(ray);

    RimZone zone;
    zone.centre = alpha;
    zone.first = alpha - 0.4;
    zone.last = alpha + 0.4;
    zone.taperBefore = zone.taperAfter = 0.4;
    zone.weight = 1.0;
    const SingleRimPaths family(cap, source, observer, Vector3());
    const int samples = 4 * RimZoneSampleCount(family, zone);
    CVec integral{};
    for (int j = 0; j < samples; ++j) {
        double length = 0.0;
        const double a = RimZoneSample(family, zone, samples, j, length);
        ElecField* sample = element.Field(cap.RimPoint(a / kDegree), 0.0);
        cap.RimCurrentField(*sample, source, observer, a, 0, length);
        integral = test::Sum(integral, test::Total(sample));
    }
    test::ExpectFieldNear(rayField, integral, 0.03, 0.0, "rim integral");
}

// The rim rays that cross a cap and their double diffraction at the far rim
// make one field across the far rim's shadow boundary (grazing the cap,
// theta 90): 0.01 degree either side within 0.1 dB (the ray across the cap
// takes the distance parameter of the chord near the cap; with that of the
// distant observer the double diffraction made up 69 % of it and the sum
// jumped 3 dB). Exactly at 90 degrees the far-field observer sees every rim
// point grazing the cap (the ray over the cap counts half), and the sum is
// the same. The element stands 0.8 from the cylinder, the first rim's rays
// across the cap away from their caustic.
TEST(RimCaustics, GrazingOverACapIsContinuous) {
    struct Case {
        double z, radius;
    } cases[] = {{0.0, 0.5}, {0.05, 0.5}, {0.0, 0.2}};
    for (const Case& c : cases) {
        const Scene scene{Vector3(-0.8 - c.radius, 0, c.z), c.radius, 1.0,
                          {kDifRim, kDifRimDifRim}};
        const double below = FarFieldDb(scene, 89.99, 0.0);
        const double at = FarFieldDb(scene, 90.0, 0.0);
        const double above = FarFieldDb(scene, 90.01, 0.0);
        EXPECT_LT(std::fabs(at - below), 0.1) << c.z << " " << c.radius;
        EXPECT_LT(std::fabs(above - at), 0.1) << c.z << " " << c.radius;
    }
}

// The rim points of the back cut just before two of them merge with a third
// (theta 42.3 behind a cylinder of radius 0.5 and length 3 beside an element
// 1 from its axis, 0.1 above its middle): every crossing of the law's
// residual (sampled every 0.01 degree) is a rim point found. Candidates rounded to whole degrees and kept 2 degrees
// apart lost one of the pair.
TEST(RimCaustics, NearlyMergedRimPointsAreAllFound) {
    const Cylinder cylinder(1, Vector3(), 3.0, 0.5, 0.5, 0.0, 0.0, 1, 1);
    const EndCap& cap = *cylinder.GetEndCap1();
    const Vector3 source(1, 0, 0.1);
    for (const double theta : {42.2, 42.26, 42.29}) {
        const Vector3 observer = Direction(theta, 180.0) * 10000.0;
        ArrayDouble angles(4);
        const int count = cap.FindRimDiffractionPoints(source, observer, 0, angles);
        const SingleRimPaths family(cap, source, observer, Vector3());
        int crossings = 0;
        double last = family.Residual(-0.005 * kDegree);
        for (int k = 0; k < 36000; ++k) {
            const double r = family.Residual((k + 0.995) * 0.01 * kDegree);
            if ((r < 0.0) != (last < 0.0)) ++crossings;
            last = r;
        }
        EXPECT_EQ(crossings, count) << theta;
    }
}

// Exactly behind a cylinder (theta 90, phi 180) a double diffraction across
// a cap runs along a diameter, from the rim angle 0 (found at the first
// search interval's start and the last one's end, 0.03 degree apart on the
// flat residual): one path, as at phi 179.99. It counted twice, a 6 dB spike
// in the horizontal cut.
TEST(RimCaustics, OneDoubleDiffractionExactlyBehind) {
    const Cylinder cylinder(1, Vector3(), 2.5, 0.4, 0.4, 0.0, 0.0, 1, 1);
    const EndCap& cap = *cylinder.GetEndCap1();
    const Vector3 source(0.9, 0, 0);
    ArrayDouble first(8), second(8), firstBeside(8), secondBeside(8);
    const int behind =
        cap.FindDoubleDiffractionPaths(source, Direction(90, 180) * 10000.0, first, second);
    const int beside = cap.FindDoubleDiffractionPaths(source, Direction(90, 179.99) * 10000.0,
                                                      firstBeside, secondBeside);
    EXPECT_EQ(beside, behind);
}

// The ray across the cap leaves the rim point of angle 0 inwards, along the
// diameter, as it does from the angles beside it: the second rim angle is
// continuous there (1e-4 radian either side within 1e-3 degree; it jumped
// to the mirror side, 3 degrees away, where the law could not tell the
// two directions apart).
TEST(RimCaustics, CrossingLeavesRimAngleZeroInwards) {
    const Cylinder cylinder(1, Vector3(), 2.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    const EndCap& cap = *cylinder.GetEndCap2();
    const DoubleRimPaths paths(cap, Vector3(30, -0.4, 9), Vector3(-30, 0.5, 10), Vector3());
    const double before = paths.SecondAngle(-1e-4), at = paths.SecondAngle(0.0),
                 after = paths.SecondAngle(1e-4);
    EXPECT_LT(std::fabs(at - 0.5 * (before + after)) / kDegree, 1e-3);
}

// A creeping wave whose path leaves the curved surface past a cap's plane
// stops; it fades out as its points near the plane instead of ending at
// once (the creeping wave round a cylinder of radius 0.2 and length 1 from
// an element at (-1, 0, -0.1) ends near theta 59.6: it jumped from nothing
// to its full strength there). In 0.1 degree steps from 59 to 70 degrees
// the field moves by less than 5 % of its strength at 70 (the fade over a
// quarter wavelength of the axis spans about 8 degrees here: 2.5 % per step
// at its steepest).
TEST(RimCaustics, CreepingWavesFadeOutAtTheCaps) {
    const Scene scene{Vector3(-1, 0, -0.1), 0.2, 1.0, {kDifCyl}};
    const auto far = [&](double theta) {
        return Norm(FieldAt(scene, Direction(theta, 0.0) * FarZone::kLeastDistance));
    };
    const double full = far(70.0);
    ASSERT_GT(full, 0.0);
    double last = far(59.0);
    for (int k = 1; k <= 110; ++k) {
        const double next = far(59.0 + 0.1 * k);
        EXPECT_LT(std::fabs(next - last), 0.05 * full) << 59.0 + 0.1 * k;
        last = next;
    }
}

}  // namespace
}  // namespace orvo
