// A ray's section blocked by a plate's rim or a cylinder's outline, where no
// path carries its field on past that rim, passes by Fresnel's knife edge:
// half on the rim, the complement on the other side at the same distance
// (Babinet's principle for a half plane), and continuous as the section
// moves across the rim, round a corner, or turns away behind its start.
// The plate-cylinder reflections and the caps' rim diffraction then run on
// where a section passes a plate's rim or a cylinder.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "Cylinder.h"
#include "KnifeEdgePassage.h"
#include "Line.h"
#include "PatternSteps.h"
#include "Plate.h"
#include "PrintoutSupport.h"
#include "RayTestSupport.h"

namespace orvo {
namespace {

// A section from start to end: the knife edge's share where it holds, else
// the plain test's (0 where the section crosses the plate or the body).
Complex PlateShare(const Plate& plate, const Vector3& start, const Vector3& end) {
    Complex share;
    if (PlateRimShare(plate, start, end, 0.0, 0.0, share)) return share;
    return Complex(plate.Intersects(Line(start, end)) != 0 ? 0.0 : 1.0, 0.0);
}

Complex CylinderShare(const Cylinder& cylinder, const Vector3& start, const Vector3& end) {
    Complex share;
    if (CylinderOutlineShare(cylinder, start, end, 0.0, 0.0, share)) return share;
    return Complex(cylinder.BlocksLine(Line(start, end)) != 0 ? 0.0 : 1.0, 0.0);
}

// The plate x in -10..2, y in -10..2 at z = 0: near (2, -3) only its edge
// x = 2 lies within the knife edge's zone, so the share there is that of a
// half plane.
std::unique_ptr<Plate> CornerPlate() {
    return std::unique_ptr<Plate>(test::HorizontalPlate(1, -10.0, 2.0, -10.0, 2.0, 0.0));
}

// A vertical section through the plate's plane at (x, y), 2 wavelengths
// either side.
Complex VerticalPassage(const Plate& plate, double x, double y) {
    return PlateShare(plate, Vector3(x, y, 2.0), Vector3(x, y, -2.0));
}

TEST(KnifeEdgePassage, PlateEdgePassesHalfOnItsLineAndTheComplementAcrossIt) {
    const std::unique_ptr<Plate> plate = CornerPlate();
    // At y = -3 the other edges lie beyond the knife edge's zone.
    EXPECT_NEAR(Abs(VerticalPassage(*plate, 2.0, -3.0) - Complex(0.5, 0.0)), 0.0, 1e-12);
    // K(nu) + K(-nu) = 1 for the half plane, the taper included.
    for (const double w : {0.02, 0.1, 0.3, 0.6, 1.0, 1.4}) {
        const Complex sum =
            VerticalPassage(*plate, 2.0 + w, -3.0) + VerticalPassage(*plate, 2.0 - w, -3.0);
        EXPECT_NEAR(Abs(sum - Complex(1.0, 0.0)), 0.0, 1e-12) << w;
    }
    // Far inside blocked, far outside passed whole.
    EXPECT_EQ(Abs(VerticalPassage(*plate, -3.0, -3.0)), 0.0);
    EXPECT_EQ(Abs(VerticalPassage(*plate, 6.0, -3.0) - Complex(1.0, 0.0)), 0.0);
}

TEST(KnifeEdgePassage, PlateShareIsContinuousAcrossTheEdgeAndRoundTheCorner) {
    const std::unique_ptr<Plate> plate = CornerPlate();
    // Circles round the corner (2, 2), and a line across the edge x = 2 out
    // to where the plain test takes over: neighbours 0.25 degree or 2.5 mm
    // apart differ by far less than a switched term (at least 1/2 here).
    for (const double radius : {0.1, 0.5, 1.2}) {
        Complex last = VerticalPassage(*plate, 2.0 + radius, 2.0);
        for (int i = 1; i <= 1440; ++i) {
            const double angle = 2.0 * PI * i / 1440.0;
            const Complex share = VerticalPassage(*plate, 2.0 + radius * std::cos(angle),
                                                  2.0 + radius * std::sin(angle));
            EXPECT_LT(Abs(share - last), 0.03) << radius << " " << angle;
            last = share;
        }
    }
    Complex last = VerticalPassage(*plate, -2.0, 0.0);
    for (int i = 1; i <= 2400; ++i) {
        const Complex share = VerticalPassage(*plate, -2.0 + 0.0025 * i, 0.0);
        EXPECT_LT(Abs(share - last), 0.03) << -2.0 + 0.0025 * i;
        last = share;
    }
}

// A section from just above the plate's corner (2, 2) running over the
// plate towards the far corner, 0.001 below its plane: it passes the far
// edges 17 wavelengths on, nearly on their lines, and crosses the plate h
// / 0.001 from its start. As the start sinks onto the plate (a corner
// shared with another plate, on its plane to within rounding) the share
// runs on to the plain test's verdict, the section blocked where it meets
// the plate, not to the far edges' half each.
TEST(KnifeEdgePassage, SectionMeetingThePlateAtItsStartTakesThePlainVerdict) {
    const std::unique_ptr<Plate> plate = CornerPlate();
    const Vector3 direction = Vector3(-1.0, -1.0, -0.001 * std::sqrt(2.0)) /
                              std::sqrt(2.0 + 2e-6);
    const auto share = [&](double h) {
        const Vector3 start(2.0, 2.0, h);
        return PlateShare(*plate, start, start + direction * 1e4);
    };
    Complex last = share(3e-3);
    for (double h = 3e-3 * 0.99; h > 1e-9; h *= 0.99) {
        const Complex next = share(h);
        EXPECT_LT(Abs(next - last), 0.03) << h;
        last = next;
    }
    EXPECT_NEAR(Abs(last), 0.0, 1e-12);
}

// The Fresnel integral (e^{j pi/4} / sqrt 2) int_{-a}^{a} e^{-j pi t^2 / 2}
// dt by Simpson's rule: the share a strip of half-width a (in Fresnel
// units) blocks of a wave passing through its middle.
Complex StripIntegral(double a) {
    const int n = 2000;
    const double h = 2.0 * a / n;
    Complex sum;
    for (int i = 0; i <= n; ++i) {
        const double t = -a + i * h;
        const double weight = i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        const double phase = -0.5 * PI * t * t;
        sum = sum + Complex(std::cos(phase), std::sin(phase)) * weight;
    }
    const double scale = h / 3.0 / std::sqrt(2.0);
    return Complex(0.5 * std::sqrt(2.0), 0.5 * std::sqrt(2.0)) * sum * scale;
}

// A strip x in -half..half, y in -10..10, narrower than the Fresnel zone,
// crossed through its middle by a vertical section 2 wavelengths either
// side (Fresnel units: x sqrt 2): it blocks the integral across its width,
// nothing as it narrows to a line. Its two edges' half planes, each
// blocking half on its line, blocked a quarter there.
TEST(KnifeEdgePassage, NarrowStripBlocksTheFresnelIntegralAcrossItsWidth) {
    for (const double half : {0.005, 0.02, 0.05, 0.1}) {
        const std::unique_ptr<Plate> strip(test::HorizontalPlate(1, -half, half, -10.0, 10.0, 0.0));
        const Complex expected = Complex(1.0, 0.0) - StripIntegral(half * std::sqrt(2.0));
        EXPECT_NEAR(Abs(VerticalPassage(*strip, 0.0, 0.0) - expected), 0.0, 0.01) << half;
    }
}

// Sections 0.57 above a 2.2 wavelength plate (z = 0, x and y in
// -1.1..1.1) running along x, from before its edge x = -1.1 or from above
// its face, tilted down through the face's direction in steps of 0.005
// degree: tilted towards the plate they cross its plane hundreds of
// wavelengths beyond it, passing its edges along x nearly on their lines,
// while parallel to it they pass whole. The plate seen edge-on is a thin
// screen: the share runs on from the whole pass (the edges' half planes
// each blocked half there, 0.06 of the field at once).
TEST(KnifeEdgePassage, SectionAlongTheFaceRunsOnFromItsWholePass) {
    const std::unique_ptr<Plate> plate(test::HorizontalPlate(1, -1.1, 1.1, -1.1, 1.1, 0.0));
    for (const double startX : {-3.0, 0.3}) {
        const Vector3 start(startX, 0.0, 0.57);
        const auto share = [&](double degrees) {
            const double tilt = degrees * PI / 180.0;
            return PlateShare(*plate, start,
                              start + Vector3(std::cos(tilt), 0.0, -std::sin(tilt)) * 1e4);
        };
        Complex last = share(-0.5);
        for (int i = 1; i <= 200; ++i) {
            const double degrees = -0.5 + 0.005 * i;
            const Complex next = share(degrees);
            EXPECT_LT(Abs(next - last), 0.01) << startX << " " << degrees;
            last = next;
        }
    }
}

TEST(KnifeEdgePassage, CylinderOutlinePassesHalfWhereTheSectionGrazesIt) {
    // Upright, radius 0.5, 4 long; sections along x at height 0.
    const Cylinder cylinder(1, Vector3(), 4.0, 0.5, 0.5, 0.0, 0.0, 1, 1);
    const auto along = [&](double y) {
        return CylinderShare(cylinder, Vector3(-3.0, y, 0.0), Vector3(3.0, y, 0.0));
    };
    EXPECT_NEAR(Abs(along(0.5) - Complex(0.5, 0.0)), 0.0, 1e-12);
    for (const double w : {0.02, 0.1, 0.3, 0.45}) {
        EXPECT_NEAR(Abs(along(0.5 + w) + along(0.5 - w) - Complex(1.0, 0.0)), 0.0, 1e-12) << w;
    }
    EXPECT_EQ(Abs(along(4.0) - Complex(1.0, 0.0)), 0.0);
    // A thick cylinder (radius 4) blocks a section through its axis whole.
    const Cylinder thick(2, Vector3(), 4.0, 4.0, 4.0, 0.0, 0.0, 1, 1);
    EXPECT_EQ(Abs(CylinderShare(thick, Vector3(-6.0, 0.0, 0.0), Vector3(6.0, 0.0, 0.0))), 0.0);
}

TEST(KnifeEdgePassage, CylinderShareIsContinuousAsTheSectionSweepsPastAndTurnsAway) {
    const Cylinder cylinder(1, Vector3(), 4.0, 0.5, 0.5, 0.0, 0.0, 1, 1);
    // Sections from a point 0.9 from the axis, turned through every
    // direction at 0.1 degree: they pass through the cylinder, graze it
    // within a wavelength of their start, and turn away with the outline
    // behind their start.
    const Vector3 start(0.9, 0.0, 0.3);
    Complex last = CylinderShare(cylinder, start, start + Vector3(-8.0, 0.0, 0.0));
    for (int i = 1; i <= 3600; ++i) {
        const double angle = PI * (1.0 + i / 1800.0);
        const Vector3 end = start + Vector3(8.0 * std::cos(angle), 8.0 * std::sin(angle), 0.0);
        const Complex share = CylinderShare(cylinder, start, end);
        EXPECT_LT(Abs(share - last), 0.03) << angle;
        last = share;
    }
}

// The plate-cylinder reflections and the cap's rim diffraction of the deck
// below (a 2.2 wavelength plate in x = 0.73, a cylinder 2.1 long, radius
// 0.27, beside it, a half-wave dipole between), each alone with the direct
// field, scanned across the directions where a section passes a rim:
// before, the term switched off there, per segment on the theta cuts.
struct RimCrossing {
    const char* name;
    const char* plateWords;          // the second FC card
    const char* capWords;            // the fourth
    const char* plateCylinderWords;  // the sixth
    int segments;
    const char* patternCard;
};

constexpr const char* kNone = "FC 0 0 0 0 0 0 0 0\n";
constexpr const char* kNoCap = "FC 0 0 0\n";
// The plate's reflection, edges and corners.
constexpr const char* kPlate = "FC 1 0 1 1 0 0 0 0\n";

const RimCrossing kRimCrossings[] = {
    // RP-RC's last section passes the plate's edge y = -1.07 at phi 289.5.
    // 1.6 dB before.
    {"PlateThenCylinderPastPlateSide", kNone, kNoCap, "FC 1 0 0 0 0 0 0 0\n", 21,
     "RP 0 1 31 1000 90 286.5 0 0.2\n"},
    // ... and its top edge z = 1.09 at each segment's own theta, the plate's
    // reflection and edges on (the plate hides the direct field there): 20
    // steps of up to 0.71 dB at 11 segments, 35 at 21.
    {"PlateThenCylinderPastPlateTop11", kPlate, kNoCap, "FC 1 0 0 0 0 0 0 0\n", 11,
     "RP 0 91 1 1000 50 0 0.2 0\n"},
    {"PlateThenCylinderPastPlateTop21", kPlate, kNoCap, "FC 1 0 0 0 0 0 0 0\n", 21,
     "RP 0 91 1 1000 50 0 0.2 0\n"},
    // DE-RC's last section, from the cylinder, passes the plate's edge
    // y = 1.13 at phi 6.8 (through that edge's own diffraction point) and
    // its edge y = -1.07 at phi 286.9, beside the plate's own diffraction:
    // steps of 0.66 and 0.20 dB before, where the plain test switched it.
    {"EdgeThenCylinderPastOwnEdge", kPlate, kNoCap, "FC 0 0 0 1 0 0 0 0\n", 21,
     "RP 0 1 31 1000 90 4 0 0.2\n"},
    {"EdgeThenCylinderPastPlateSide", kPlate, kNoCap, "FC 0 0 0 1 0 0 0 0\n", 21,
     "RP 0 1 31 1000 90 284 0 0.2\n"},
    // RC-RP's last section grazes the cylinder at phi 162.9: 2.8 dB before.
    {"CylinderThenPlatePastCylinder", kNone, kNoCap, "FC 0 1 0 0 0 0 0 0\n", 21,
     "RP 0 1 31 1000 90 160 0 0.2\n"},
    // The cap's rim diffraction, each rim ray a path of its own, passes
    // the plate's edge y = -1.07 at phi 292.8: 0.42 dB before.
    {"CapRimPastPlateSide", kNone, "FC 0 1 0\n", kNone, 21, "RP 0 1 41 1000 90 290 0 0.2\n"},
    // Near phi 90 the top rim's ray from its point behind the cylinder runs
    // nearly along the plate's plane, passing the edge y = 1.13 0.84
    // wavelength off within half a wavelength of its start, and crosses the
    // plane 240 wavelengths off at phi 89.8; along the plane it passes
    // whole. 0.6 dB at phi 90 while the Fresnel zone was the crossing's.
    {"CapRimAlongPlatePlane11", kNone, "FC 0 1 0\n", kNone, 11,
     "RP 0 1 61 1000 90 88.5 0 0.05\n"},
    {"CapRimAlongPlatePlane21", kNone, "FC 0 1 0\n", kNone, 21,
     "RP 0 1 61 1000 90 88.5 0 0.05\n"},
};

class PlateCylinderRimCrossing : public testing::TestWithParam<RimCrossing> {};

TEST_P(PlateCylinderRimCrossing, TermRunsOnWithoutSteps) {
    const RimCrossing& c = GetParam();
    const int middle = c.segments / 2 + 1;
    const std::string deck =
        "CE\nGW 1 " + std::to_string(c.segments) +
        " 0.013 0.021 -0.237 0.013 0.021 0.263 0.001\n"
        "PL 1 0 4 0\nCR 0 1 0.73 -1.07 -1.11\nCR 0 1 0.73 1.13 -1.11\nCR 0 1 0.73 1.13 1.09\n"
        "CR 0 1 0.73 -1.07 1.09\nCY 1 0 0 0 0 2.1 0.27 0.27\nCB 1 1 0 0\n"
        "MC 1 1 0 0 0 -0.11 1.03 0.017\nGE 0\nFR 0 1 0 0 299.792458\n"
        "FC 1 0\n" +
        c.plateWords + "FC 0 0 0 0 0 0 0 0\n" + c.capWords + "FC 0 0 0 0 0 0\n" + c.plateCylinderWords +
        "EX 0 1 " + std::to_string(middle) + " 0 1 0\n" + c.patternCard + "EN\n";
    const std::vector<test::PatternStep> steps =
        test::PatternSteps(test::PatternCuts(test::SolvedOutput(deck)));
    EXPECT_TRUE(steps.empty()) << test::DescribeSteps(steps);
}

INSTANTIATE_TEST_SUITE_P(Terms, PlateCylinderRimCrossing, testing::ValuesIn(kRimCrossings),
                         [](const testing::TestParamInfo<RimCrossing>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvo
