// The reflection-coefficient grounds (perfect, finite, radial screen) against
// image theory and the Fresnel coefficients of a plane interface.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>

#include "Constants.h"
#include "GndFinite.h"
#include "GroundTestSupport.h"

namespace orvo {
namespace test {
namespace {

// A finite ground at 299.7925 MHz (wavelength 1 m).
constexpr double kFrequency = 299.7925;

std::unique_ptr<GndFinite> FiniteGround(double sigma, double epsr) {
    auto ground = std::make_unique<GndFinite>(sigma, epsr, 0, -1e10, 1e10);
    ground->SetFrequency(kFrequency);
    return ground;
}

std::unique_ptr<GndPerfect> PerfectGround() {
    auto ground = std::make_unique<GndPerfect>(0, -1e10, 1e10);
    ground->SetFrequency(kFrequency);
    return ground;
}

class GroundReflectionTest : public testing::Test {
protected:
    GroundReflectionTest() { InitConstants(); }
    TestFieldStore store_;
};

// The textbook Fresnel coefficients of a plane wave from vacuum on a medium
// of complex relative permittivity eps, at incidence theta from the normal:
// TM (E in the plane of incidence) and TE, in the ratio convention of the
// reflected to the incident field.
struct Fresnel {
    Cd tm;
    Cd te;
};
Fresnel TextbookFresnel(Cd eps, double theta) {
    const double c = std::cos(theta);
    const Cd root = std::sqrt(eps - std::sin(theta) * std::sin(theta));
    return Fresnel{(eps * c - root) / (eps * c + root), (c - root) / (c + root)};
}

struct FresnelCase {
    double epsr;
    double epsi;  // imaginary part, negative for loss
    double thetaDegrees;
};

TEST_F(GroundReflectionTest, FresnelCoefficientsMatchTheTextbookForms) {
    const FresnelCase cases[] = {{4.0, 0.0, 0.0},    {4.0, 0.0, 30.0},   {4.0, 0.0, 80.0},
                                 {13.0, -7.5, 45.0}, {13.0, -7.5, 89.0}, {80.0, -900.0, 60.0},
                                 {2.5, -0.1, 10.0}};
    auto scaled = FiniteGround(0.0, 1.0);
    for (const FresnelCase& c : cases) {
        const Cd eps(c.epsr, c.epsi);
        const Cd zd = 1.0 / std::sqrt(eps);
        const double theta = c.thetaDegrees * kPiD / 180.0;
        const ReflectionCoefficients r =
            scaled->FresnelCoefficients(theta, Complex(zd.real(), zd.imag()));
        const Fresnel f = TextbookFresnel(eps, theta);
        // Rv is the TM coefficient; Rh is minus the TE one (the grounds
        // negate both).
        // The same formulas in another order: a few roundings.
        ExpectNear(f.tm, r.vertical, 1e-14, 1e-13, "Rv");
        ExpectNear(-f.te, r.horizontal, 1e-14, 1e-13, "Rh");
    }
}

TEST_F(GroundReflectionTest, VerticalCoefficientVanishesAtTheBrewsterAngle) {
    auto ground = FiniteGround(0.0, 4.0);
    const double brewster = std::atan(2.0);  // tan(theta_B) = sqrt(eps_r)
    const ReflectionCoefficients atBrewster =
        ground->FresnelCoefficients(brewster, ground->GetImpedanceRatio());
    // Zero but for the rounding of atan(2) and of the coefficient.
    EXPECT_LT(Abs(atBrewster.vertical), 1e-14);
    // The horizontal coefficient does not vanish there: -(c - root)/(c + root).
    EXPECT_NEAR(Abs(atBrewster.horizontal), 0.6, 1e-14);
    const ReflectionCoefficients off =
        ground->FresnelCoefficients(brewster - 0.2, ground->GetImpedanceRatio());
    EXPECT_GT(Abs(off.vertical), 0.05);
}

TEST_F(GroundReflectionTest, CoefficientLimitsOfConductorAndVacuum) {
    auto conductor = FiniteGround(1e7, 1.0);
    auto vacuum = FiniteGround(0.0, 1.0);
    for (double degrees : {0.0, 40.0, 85.0}) {
        const double theta = degrees * DEG_TO_RAD;
        const ReflectionCoefficients rc =
            conductor->FresnelCoefficients(theta, conductor->GetImpedanceRatio());
        ExpectNear(Cd(1.0, 0.0), rc.vertical, 2e-3, 0.0, "conductor Rv");
        ExpectNear(Cd(1.0, 0.0), rc.horizontal, 2e-3, 0.0, "conductor Rh");
        const ReflectionCoefficients rv =
            vacuum->FresnelCoefficients(theta, vacuum->GetImpedanceRatio());
        EXPECT_LT(Abs(rv.vertical), 1e-14);
        EXPECT_LT(Abs(rv.horizontal), 1e-14);
    }
    // The perfect ground's ratio is 1 + 0j, the same as the vacuum's above:
    // only the perfect ground reflects fully.
    auto perfect = PerfectGround();
    EXPECT_EQ(vacuum->GetImpedanceRatio(), perfect->GetImpedanceRatio());
    const ReflectionCoefficients rp =
        perfect->FresnelCoefficients(0.7, perfect->GetImpedanceRatio());
    EXPECT_EQ(rp.vertical, Complex(1.0, 0.0));
    EXPECT_EQ(rp.horizontal, Complex(1.0, 0.0));
}

TEST_F(GroundReflectionTest, UnscaledGroundRefusesRegionAndCoefficients) {
    GndFinite ground(0.01, 10.0, 0, -1e10, 1e10);
    EXPECT_EQ("Ground : Ground not freuqency scaled", FatalText([&] { ground.IsInRegion(0, 0); }));
    EXPECT_EQ("Ground : Ground not freuqency scaled",
              FatalText([&] { ground.FresnelCoefficients(0.5, Complex(0.3, 0.0)); }));
    ground.SetFrequency(10.0);
    ground.SetRegion(1, 0.0, 5.0);
    EXPECT_EQ("Ground : Ground not freuqency scaled", FatalText([&] { ground.IsInRegion(0, 0); }));
}

TEST_F(GroundReflectionTest, ReflectionPointIsTheSpecularPoint) {
    const GndPerfect ground(0, -1e10, 1e10);
    struct Case {
        Vector3 source;
        Vector3 observation;
        Vector3 expected;
    };
    const Case cases[] = {
        // Equal heights: the midpoint of the projections.
        {{0, 0, 2}, {4, 2, 2}, {2, 1, 0}},
        // Heights 1 and 3: a quarter of the way from the source.
        {{0, 0, 1}, {8, 0, 3}, {2, 0, 0}},
        // A source on the ground reflects at its own foot.
        {{1, 2, 0}, {5, 5, 3}, {1, 2, 0}},
        // Both on the ground (a near-field point at z = 0 over a wire on the
        // ground): the limit of equal heights, the midpoint, not 0/0.
        {{1, 1, 0}, {3, 5, 0}, {2, 3, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 r = ground.ReflectionPoint(c.source, c.observation);
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
        EXPECT_NEAR(c.expected.x, r.x, 1e-14);
        EXPECT_NEAR(c.expected.y, r.y, 1e-14);
        EXPECT_EQ(0.0, r.z);
    }
}

struct ElementCase {
    Vector3 position;
    Vector3 axis;
    Vector3 point;
};

const ElementCase kElements[] = {
    {{0.0, 0.0, 0.3}, {1.0, 0.0, 0.0}, {0.7, 0.2, 0.5}},
    {{0.1, -0.2, 0.25}, {0.0, 0.0, 1.0}, {0.9, 0.4, 0.1}},
    {{0.0, 0.0, 0.5}, {0.6, 0.0, 0.8}, {-0.3, 1.2, 0.6}},
    // Straight above the element: normal incidence.
    {{0.2, 0.2, 0.4}, {0.0, 1.0, 0.0}, {0.2, 0.2, 1.3}},
};

TEST_F(GroundReflectionTest, PerfectGroundGivesTheImageFieldExactly) {
    auto ground = PerfectGround();
    const double moment = 0.01;
    for (const ElementCase& c : kElements) {
        ElementRadiator radiator(&store_, c.position, c.axis, moment);
        const CVec e = TakePart1(ground->FindEField(radiator, c.point, 0.0));
        const CVec expected = PerfectImageField(c.position, c.axis, moment, c.point, false);
        // The same image field: a few roundings.
        EXPECT_LT(DistanceBetween(e, expected), 1e-13 * Norm(expected));
        // The magnetic field through the base's reflection coefficients.
        const CVec h = TakePart1(ground->FindHField(radiator, c.point, 0.0));
        const CVec expectedH = PerfectImageField(c.position, c.axis, moment, c.point, true);
        EXPECT_LT(DistanceBetween(h, expectedH), 1e-13 * Norm(expectedH));
        // The radiator is restored after every question.
        EXPECT_EQ(c.position, radiator.Location());
    }
    EXPECT_EQ(0, store_.OnLoan());
}

// On a perfect conductor the total tangential electric field and the total
// normal magnetic field vanish.
TEST_F(GroundReflectionTest, PerfectGroundBoundaryConditions) {
    auto ground = PerfectGround();
    for (const ElementCase& c : kElements) {
        ElementRadiator radiator(&store_, c.position, c.axis, 0.01);
        const Vector3 onGround(c.point.x, c.point.y, 0.0);
        const CVec total = Sum(TakePart1(radiator.ThinWireField(onGround, 0.0)),
                               TakePart1(ground->FindEField(radiator, onGround, 0.0)));
        const CVec direct = TakePart1(radiator.ThinWireField(onGround, 0.0));
        // Cancelled to the rounding of the fields.
        EXPECT_LT(std::abs(total[0]) + std::abs(total[1]), 1e-13 * Norm(direct));
        const CVec totalH = Sum(TakePart1(radiator.HField(onGround, 0.0)),
                                TakePart1(ground->FindHField(radiator, onGround, 0.0)));
        const CVec directH = TakePart1(radiator.HField(onGround, 0.0));
        EXPECT_LT(std::abs(totalH[2]), 1e-13 * Norm(directH));
    }
}

TEST_F(GroundReflectionTest, FiniteGroundLimitsReproducePerfectGroundAndFreeSpace) {
    auto perfect = PerfectGround();
    auto conductor = FiniteGround(1e8, 1.0);
    auto vacuum = FiniteGround(0.0, 1.0);
    for (const ElementCase& c : kElements) {
        ElementRadiator radiator(&store_, c.position, c.axis, 0.01);
        const CVec reference = TakePart1(perfect->FindEField(radiator, c.point, 0.0));
        // 1e8 S/m at one metre's wavelength: |eps| = 6e9, so the reflection
        // coefficients lie within 2 / (sqrt|eps| sin(elevation)) of the
        // perfect ground's: 7.8e-5 at the lowest elevation here, 19 degrees.
        const CVec e = TakePart1(conductor->FindEField(radiator, c.point, 0.0));
        EXPECT_LT(DistanceBetween(e, reference), 3e-4 * Norm(reference));
        const CVec h = TakePart1(conductor->FindHField(radiator, c.point, 0.0));
        const CVec referenceH = TakePart1(perfect->FindHField(radiator, c.point, 0.0));
        EXPECT_LT(DistanceBetween(h, referenceH), 3e-4 * Norm(referenceH));
        // A vacuum reflects nothing but rounding.
        EXPECT_LT(Norm(TakePart1(vacuum->FindEField(radiator, c.point, 0.0))), 1e-14 * Norm(e));
    }
}

// Far field of an element at height h over a perfect ground: direct plus
// reflected is the two-element array 2 |sin(k h cos(theta))| for a
// horizontal element and 2 |cos(k h cos(theta))| for a vertical one.
TEST_F(GroundReflectionTest, FarFieldOverPerfectGroundIsTheTwoElementArray) {
    auto ground = PerfectGround();
    const double height = 0.3;
    for (const bool vertical : {false, true}) {
        const Vector3 axis = vertical ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        ElementRadiator radiator(&store_, Vector3(0.2, 0.1, height), axis, 0.01);
        for (const double degrees : {0.0, 20.0, 45.0, 70.0, 89.0}) {
            const double theta = degrees * DEG_TO_RAD;
            const double phi = 0.0;
            const CVec direct = Take(radiator.FarField(theta, phi));
            const CVec total = Sum(direct, Take(ground->FindFarEField(radiator, theta, phi)));
            const double kh = kWaveNumberD * height * std::cos(theta);
            const double factor =
                vertical ? 2.0 * std::fabs(std::cos(kh)) : 2.0 * std::fabs(std::sin(kh));
            // A few roundings; the floor covers the vertical element's null.
            EXPECT_NEAR(factor * Norm(direct), Norm(total), 1e-13 * Norm(direct) + 1e-9)
                << "theta " << degrees << (vertical ? " vertical" : " horizontal");
        }
    }
    EXPECT_EQ(0, store_.OnLoan());
}

// A vertical element over a lossless dielectric: no reflected far field at the
// Brewster angle, a plain Fresnel-weighted one elsewhere.
TEST_F(GroundReflectionTest, VerticalElementHasNoReflectionAtTheBrewsterAngle) {
    auto ground = FiniteGround(0.0, 9.0);
    ElementRadiator radiator(&store_, Vector3(0, 0, 0.4), Vector3(0, 0, 1), 0.01);
    const double brewster = std::atan(3.0);
    const CVec direct = Take(radiator.FarField(brewster, 0.3));
    const CVec reflected = Take(ground->FindFarEField(radiator, brewster, 0.3));
    // Zero but for the rounding of atan(3) and of the coefficient.
    EXPECT_LT(Norm(reflected), 1e-13 * Norm(direct));
    // At normal-ish incidence a vertical element's reflected far field is the
    // image's times the TM coefficient: |Rv| of eps 9 at 30 degrees.
    const double theta = 30.0 * DEG_TO_RAD;
    const CVec direct30 = Take(radiator.FarField(theta, 0.0));
    const CVec reflected30 = Take(ground->FindFarEField(radiator, theta, 0.0));
    const Fresnel f = TextbookFresnel(Cd(9.0, 0.0), theta);
    EXPECT_NEAR(std::abs(f.tm) * Norm(direct30), Norm(reflected30), 1e-13 * Norm(direct30));
}

// The radial screen of 120 wires of 1 mm radius and 15 m length at 10 MHz.
class RadialScreenTest : public GroundReflectionTest {
protected:
    RadialScreenTest() : screen_(0.005, 15.0, 120, 15.0, 0.001, 0, -1e10, 1e10) {
        screen_.SetFrequency(10.0);
    }
    GndRadialScreen screen_;
};

TEST_F(RadialScreenTest, ScreenRatioInsideTheWireLengthPlainRatioBeyond) {
    const double wavelength = 299.7925 / 10.0;
    const double t2 = 120.0 * 0.001 / wavelength;  // 0.004003
    EXPECT_NEAR(0.004003, t2, 1e-6);
    const Complex z = screen_.GetImpedanceRatio();
    // Beyond rho = 15 m / lambda = 0.50034 wavelengths the plain ratio.
    EXPECT_EQ(z, screen_.GetImpedanceRatioAt(Vector3(0.5006, 0.0, 0.0)));
    // Inside, the wires' impedance j eta/N rho ln(rho/T2) in parallel with
    // the ground's eta Z: Z Zs / (eta Z + Zs), in double.
    const double rho = std::sqrt(0.3 * 0.3 + t2 * t2);
    const Cd zs = Cd(0.0, 2.0 * kPiD * kEta0 / 120.0) * rho * std::log(rho / t2);
    const Cd zd = ToCd(z);
    // The engine's tabulated 2 pi eta0 = 2367.067 is 1.1e-6 above 2 pi 376.73.
    ExpectNear(zd * zs / (kEta0 * zd + zs), screen_.GetImpedanceRatioAt(Vector3(0.3, 0, 0)), 0.0,
               1e-5, "screen ratio");
    // The screen makes the ground look more conducting.
    EXPECT_LT(Abs(screen_.GetImpedanceRatioAt(Vector3(0.3, 0, 0))), Abs(z));
    EXPECT_EQ(1, screen_.IsType("finite"));
    EXPECT_EQ(0, screen_.IsType("radial"));
}

TEST_F(RadialScreenTest, FieldSourceIgnoresTheScreenInTheNearFieldOnly) {
    GndFinite plain(0.005, 15.0, 0, -1e10, 1e10);
    plain.SetFrequency(10.0);
    const Vector3 point(0.1, 0.05, 0.05);
    // A field source (length 0) over the screen sees the plain ground in
    // the near field; a segment near the centre sees the screen.
    ElementRadiator source(&store_, Vector3(0, 0, 0.1), Vector3(1, 0, 0), 0.01);
    source.AsFieldSource();
    ElementRadiator segment(&store_, Vector3(0, 0, 0.1), Vector3(1, 0, 0), 0.01);
    ElementRadiator plainSegment(&store_, Vector3(0, 0, 0.1), Vector3(1, 0, 0), 0.01);
    const CVec sourceOverScreen = TakePart1(screen_.FindEField(source, point, 0.0));
    const CVec sourceOverPlain = TakePart1(plain.FindEField(source, point, 0.0));
    EXPECT_EQ(sourceOverPlain, sourceOverScreen);
    const CVec overScreen = TakePart1(screen_.FindEField(segment, point, 0.0));
    const CVec overPlain = TakePart1(plain.FindEField(plainSegment, point, 0.0));
    EXPECT_GT(DistanceBetween(overScreen, overPlain), 1e-2 * Norm(overPlain));
    // The far field of a source near the centre reflects from the screen.
    EXPECT_NE(Take(screen_.FindFarEField(segment, 0.3, 0.0)),
              Take(plain.FindFarEField(plainSegment, 0.3, 0.0)));
}

}  // namespace
}  // namespace test
}  // namespace orvo
