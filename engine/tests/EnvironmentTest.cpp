// The antenna environment: free space, the primary ground, the far-field
// (cliff) grounds and the region tests that choose between them, and the
// ANTENNA ENVIRONMENT and FAR FIELD GROUND PARAMETERS blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "Constants.h"
#include "DriverTestSupport.h"
#include "Environment.h"
#include "GndCliff.h"
#include "GndFinite.h"
#include "GndSN.h"
#include "GroundTestSupport.h"

namespace orvo {
namespace test {
namespace {

// 29.97925 MHz: a wavelength of 10 m.
constexpr double kTenMetres = 29.97925;

class EnvironmentTest : public testing::Test {
protected:
    EnvironmentTest() { InitConstants(); }
    TestFieldStore store_;
    Environment environment_;
};

const char kEnvironmentTitle[] =
    "\n\n\n                                 - - - ANTENNA ENVIRONMENT - - -\n\n";
const char kFarFieldTitle[] =
    "\n\n\n                              - - - FAR FIELD GROUND PARAMETERS - - -\n\n\n";
// The indent of every line of a ground's description.
const std::string kIndent(39, ' ');

TEST_F(EnvironmentTest, FreeSpacePrintsItselfAndReflectsNothing) {
    OutputCapture output;
    environment_.SetFrequency(100.0);
    environment_.Print();
    environment_.PrintFarFieldGround();
    EXPECT_EQ(
        std::string(kEnvironmentTitle) + "                                           FREE SPACE\n",
        output.Text());
    ElementRadiator radiator(&store_, Vector3(0, 0, 1), Vector3(1, 0, 0), 0.01);
    EXPECT_EQ(nullptr, environment_.GetPrimaryGround());
    EXPECT_EQ(nullptr, environment_.FindEField(radiator, Vector3(1, 1, 1), 0.0));
    EXPECT_EQ(nullptr, environment_.FindHField(radiator, Vector3(1, 1, 1), 0.0));
    EXPECT_EQ(nullptr, environment_.FindFarEField(radiator, 0.5, 0.0));
    EXPECT_EQ(nullptr, environment_.FindSurfaceWaveField(radiator, 5.0, 0.0, 0.0));
    EXPECT_EQ(0, store_.OnLoan());
}

TEST_F(EnvironmentTest, ResizingWithoutAPrimaryGroundIsFatal) {
    EXPECT_EQ("Environment : ResizePrimaryGround : No primary ground specified",
              FatalText([&] { environment_.ResizePrimaryGround(0, -1e10, 10.0); }));
}

// A cliff with a straight edge 10 m out: the primary ground ends 1e-6 m
// before it; a far-field ray reflected beyond the edge meets the cliff.
TEST_F(EnvironmentTest, FarFieldRayPicksTheGroundOfItsReflectionPoint) {
    environment_.AddGround(new GndFinite(0.005, 15.0, 0, -1e10, 1e10));
    environment_.AddGround(new GndCliff(0.01, 4.0, 0, 10.0, 1e10, 5.0));
    environment_.ResizePrimaryGround(0, -1e10, 10.0 - 1e-6);
    environment_.SetFrequency(kTenMetres);
    // From half a wavelength up, at 45 degrees the ray meets the ground half a
    // wavelength out; at 76 degrees two wavelengths out (past the edge at 1).
    const Vector3 source(0.0, 0.0, 0.5);
    const double steep = 45.0 * DEG_TO_RAD;
    const double shallow = std::atan(4.0);
    EXPECT_EQ(environment_.GetGround(1), environment_.FindGroundAt(steep, 0.0, source));
    EXPECT_EQ(environment_.GetGround(2), environment_.FindGroundAt(shallow, 0.0, source));
    EXPECT_EQ(environment_.GetGround(1), environment_.FindGroundAt(shallow, PI, source));
    EXPECT_EQ(nullptr, environment_.GetGround(3));

    ElementRadiator radiator(&store_, source, Vector3(0, 0, 1), 0.01);
    const CVec fromCliff = Take(environment_.FindFarEField(radiator, shallow, 0.0));
    const CVec fromCliffDirect =
        Take(environment_.GetGround(2)->FindFarEField(radiator, shallow, 0.0));
    EXPECT_EQ(fromCliffDirect, fromCliff);
}

// A ring region 0 to 5 m holds the ground point (3, 4) wavelengths at a
// wavelength of 1 m (bounds inclusive) but not at 2 m, where it reaches
// only 2.5 wavelengths.
TEST_F(EnvironmentTest, RingRegionScalesWithTheWavelength) {
    GndFinite ground(0.005, 15.0, 1, 0.0, 5.0);
    ground.SetFrequency(299.7925);
    EXPECT_EQ(1, ground.IsInRegion(3.0, 4.0));
    EXPECT_EQ(0, ground.IsInRegion(3.0, 4.01));
    ground.SetFrequency(149.89625);
    EXPECT_EQ(0, ground.IsInRegion(3.0, 4.0));
    EXPECT_EQ(1, ground.IsInRegion(1.5, 1.9));
    // A strip region holds x between its bounds, whatever y.
    GndFinite strip(0.005, 15.0, 0, -1e10, 10.0);
    strip.SetFrequency(299.7925);
    EXPECT_EQ(1, strip.IsInRegion(10.0, 1e6));
    EXPECT_EQ(0, strip.IsInRegion(10.01, 0.0));
}

TEST_F(EnvironmentTest, ASecondFarFieldGroundReplacesTheFirst) {
    environment_.AddGround(new GndPerfect(0, -1e10, 1e10));
    environment_.AddGround(new GndCliff(0.01, 4.0, 0, 10.0, 1e10, 5.0));
    auto* second = new GndCliff(0.02, 6.0, 1, 20.0, 1e10, 3.0);
    environment_.RemoveFarFieldGrounds();
    environment_.AddGround(second);
    EXPECT_EQ(2, environment_.Count());
    EXPECT_EQ(second, environment_.GetGround(2));
    environment_.AddGround(nullptr);
    EXPECT_EQ(2, environment_.Count());
    environment_.Clear();
    EXPECT_EQ(0, environment_.Count());
    EXPECT_EQ(nullptr, environment_.GetPrimaryGround());
}

// A cliff 10 m deep at a wavelength of 10 m: the extra phase -4 pi h
// cos(theta) is -2 pi at 60 degrees and 0 at the horizon, and a conducting
// cliff reflects like a perfect ground lowered by its height: the image lies
// at -(2 H + h).
TEST_F(EnvironmentTest, CliffReflectsFromItsLowerLevel) {
    GndCliff cliff(1e8, 1.0, 0, 0.0, 1e10, 10.0);
    cliff.SetFrequency(kTenMetres);
    // A few roundings of phases of order 6.
    EXPECT_NEAR(-2.0 * PI, cliff.ReflectionPhase(60.0 * DEG_TO_RAD), 1e-14);
    EXPECT_NEAR(0.0, cliff.ReflectionPhase(HALF_PI), 1e-14);

    const double h = 0.3;
    ElementRadiator radiator(&store_, Vector3(0, 0, h), Vector3(0, 1, 0), 0.01);
    // The image in the plane z = -1 (wavelengths), horizontal moment reversed.
    ElementRadiator image(&store_, Vector3(0, 0, -2.0 - h), Vector3(0, -1, 0), 0.01);
    for (const double degrees : {10.0, 35.0, 70.0}) {
        const double theta = degrees * DEG_TO_RAD;
        const CVec reflected = Take(cliff.FindFarEField(radiator, theta, 0.4));
        const CVec expected = Take(image.FarField(theta, 0.4));
        // 1e8 S/m at 10 m: |eps| = 6e10, so the reflection coefficients lie
        // within 2 / (sqrt|eps| sin(elevation)) = 2.4e-5 of the perfect
        // ground's down to 20 degrees elevation (8e-6 seen).
        EXPECT_LT(DistanceBetween(reflected, expected), 5e-5 * Norm(expected)) << degrees;
    }
    EXPECT_EQ("GndCliff : FindEField called ???",
              FatalText([&] { cliff.FindEField(radiator, Vector3(1, 0, 1), 0.0); }));
    EXPECT_STREQ("LINEAR", cliff.GetShapeName());
    EXPECT_EQ(1, cliff.IsType("cliff"));
}

struct PrintCase {
    const char* name;
    std::function<Ground*()> make;
    std::string body;
};

// Each ground's block at 299.7925 MHz (wavelength 1 m), where the complex
// dielectric constant is eps_r - j 59.96 sigma.
TEST_F(EnvironmentTest, EachGroundPrintsItsBlockExactly) {
    const std::string finiteLines = kIndent + "RELATIVE DIELECTRIC CONST.= 15.000 \n" + kIndent +
                                    "CONDUCTIVITY=  1.000E-02 MHOS/METER \n" + kIndent +
                                    "COMPLEX DIELECTRIC CONSTANT=  1.50000E+01 -5.99600E-01 \n";
    const PrintCase cases[] = {
        {"perfect", [] { return new GndPerfect(0, -1e10, 1e10); },
         "                                         PERFECT GROUND \n\n\n"},
        {"finite", [] { return new GndFinite(0.01, 15.0, 0, -1e10, 1e10); },
         kIndent + "FINITE GROUND.  REFLECTION COEFFICIENT APPROXIMATION \n" + finiteLines},
        {"screen", [] { return new GndRadialScreen(0.01, 15.0, 120, 15.0, 0.001, 1, 0.0, 1e10); },
         kIndent + "RADIAL WIRE GROUND SCREEN \n" + kIndent + "  120 WIRES \n" + kIndent +
             "WIRE LENGTH=   15.00 METERS \n" + kIndent + "WIRE RADIUS=  1.000E-03 METERS \n" +
             kIndent + "MEDIUM UNDER SCREEN - \n" + kIndent +
             "FINITE GROUND.  REFLECTION COEFFICIENT APPROXIMATION \n" + finiteLines},
        {"sommerfeld", [] { return new GndSN(0.01, 15.0, 0, -1e10, 1e10); },
         kIndent + "FINITE GROUND.  SOMMERFELD SOLUTION\n" + finiteLines},
        {"norton", [] { return new GndNG(0.01, 15.0, 0, -1e10, 1e10); },
         kIndent + "NORTON GROUND \n" + finiteLines},
    };
    for (const PrintCase& c : cases) {
        Environment environment;
        environment.AddGround(c.make());
        environment.SetFrequency(299.7925);
        OutputCapture output;
        environment.Print();
        EXPECT_EQ(std::string(kEnvironmentTitle) + c.body, output.Text()) << c.name;
    }
}

TEST_F(EnvironmentTest, FarFieldGroundBlockShowsTheCliff) {
    environment_.AddGround(new GndPerfect(0, -1e10, 1e10));
    environment_.AddGround(new GndCliff(0.005, 4.0, 1, 12.5, 1e10, 3.25));
    environment_.SetFrequency(299.7925);
    OutputCapture output;
    environment_.PrintFarFieldGround();
    EXPECT_EQ(std::string(kFarFieldTitle) + kIndent + "CIRCLE CLIFF \n" + kIndent +
                  "EDGE DISTANCE=    12.50 METERS \n" + kIndent + "HEIGHT=    3.25 METERS \n" +
                  kIndent + "SECOND MEDIUM - \n" + kIndent +
                  "RELATIVE DIELECTRIC CONST.=  4.000 \n" + kIndent +
                  "CONDUCTIVITY=  5.000E-03 MHOS \n",
              output.Text());
}

}  // namespace
}  // namespace test
}  // namespace orvo
