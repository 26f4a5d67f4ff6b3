// The incident plane wave: its sweep of directions, its field against the
// plane-wave solution of Maxwell's equations, its polarisation sense, its
// mirror image and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Constants.h"
#include "FieldTestSupport.h"
#include "GeometryFunctions.h"
#include "PlanarSurface.h"
#include "PlaneWave.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::Cd;
using test::FatalText;
using test::kPiD;
using test::TestFieldStore;
using test::ToCd;

constexpr double kDeg = kPiD / 180.0;
// The engine's angles pass through double everywhere: only rounding.
constexpr double kTight = 1e-12;

class PlaneWaveTest : public testing::Test {
protected:
    PlaneWaveTest() { InitConstants(); }

    // A wave from (theta, phi) with polarisation eta (degrees).
    PlaneWave Wave(double theta, double phi, double eta, double axialRatio = 0.0,
                   int type = PlaneWave::kLinear) {
        return PlaneWave(nullptr, nullptr, &store_, 1, 1, theta, phi, eta, 0.0, 0.0, axialRatio,
                         type);
    }
    // The complex field vector of the wave at point.
    test::CVec FieldAt(PlaneWave& wave, const Vector3& point) {
        const LentField<ElecField> field(wave.ThinWireField(point, 0.0));
        Complex x;
        Complex y;
        Complex z;
        field->TotalComponents(x, y, z);
        return {ToCd(x), ToCd(y), ToCd(z)};
    }

    TestFieldStore store_;
};

// Each right-hand side takes the next direction, theta fastest, and the
// sweep starts again after the last one.
TEST_F(PlaneWaveTest, SweepStepsThetaFastestAndWraps) {
    PlaneWave wave(nullptr, nullptr, &store_, 2, 3, 10.0, 0.0, 0.0, 5.0, 30.0, 0.0, 0);
    const double expected[][2] = {{10, 0},  {15, 0},  {10, 30}, {15, 30},
                                  {10, 60}, {15, 60}, {10, 0}};
    for (const auto& direction : expected) {
        wave.NextDirection();
        EXPECT_NEAR(wave.Theta(), direction[0] * kDeg, kTight);
        EXPECT_NEAR(wave.Phi(), direction[1] * kDeg, kTight);
    }
}

// The field is E0 e^{-jk.r} with E0 at right angles to the travel: a wave
// from +z polarised along theta-hat is x-polarised, and a quarter wavelength
// further up it leads by 90 degrees.
TEST_F(PlaneWaveTest, FieldIsTransverseWaveTravellingAwayFromTheSource) {
    PlaneWave fromZenith = Wave(0.0, 0.0, 0.0);
    const test::CVec atOrigin = FieldAt(fromZenith, Vector3());
    EXPECT_NEAR(std::abs(atOrigin[0] - Cd(1.0, 0.0)), 0.0, kTight);
    EXPECT_NEAR(std::abs(atOrigin[1]) + std::abs(atOrigin[2]), 0.0, kTight);
    const test::CVec above = FieldAt(fromZenith, Vector3(0.0, 0.0, 0.25));
    EXPECT_NEAR(std::abs(above[0] - Cd(0.0, 1.0)), 0.0, 1e-12);

    // An oblique wave: unit amplitude, transverse, and the phase advancing
    // along the propagation direction by 2 pi per wavelength.
    PlaneWave oblique = Wave(50.0, 120.0, 30.0);
    const Vector3 k = oblique.Propagation();
    const Vector3 p(0.3, -0.7, 1.1);
    const test::CVec e = FieldAt(oblique, p);
    const double magnitude = std::sqrt(std::norm(e[0]) + std::norm(e[1]) + std::norm(e[2]));
    EXPECT_NEAR(magnitude, 1.0, kTight);
    EXPECT_NEAR(std::abs(e[0] * k.x + e[1] * k.y + e[2] * k.z), 0.0, kTight);
    const test::CVec later = FieldAt(oblique, p + k * 0.1);
    EXPECT_NEAR(std::abs(later[1] - e[1] * std::exp(Cd(0.0, -0.2 * kPiD))), 0.0, kTight);
}

// H = k x E / eta0: the wave carries its power along k.
TEST_F(PlaneWaveTest, MagneticFieldIsThatOfTheTravellingWave) {
    PlaneWave wave = Wave(70.0, 200.0, 45.0);
    const Vector3 p(0.2, 0.4, -0.3);
    const test::CVec e = FieldAt(wave, p);
    const LentField<MagneticField> h(wave.HField(p, 0.0));
    const auto& csc = static_cast<const MagneticFieldCSC&>(*h);
    const Vector3 k = wave.Propagation();
    const Cd expected[3] = {(k.y * e[2] - k.z * e[1]) / test::kEta0,
                            (k.z * e[0] - k.x * e[2]) / test::kEta0,
                            (k.x * e[1] - k.y * e[0]) / test::kEta0};
    // The magnetic field divides by the engine's 120 pi, the test by 376.73.
    const double impedanceRatio = 376.73 / (120.0 * kPiD);
    EXPECT_NEAR(std::abs(ToCd(csc.TotalX()) - expected[0] * impedanceRatio), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(ToCd(csc.TotalY()) - expected[1] * impedanceRatio), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(ToCd(csc.TotalZ()) - expected[2] * impedanceRatio), 0.0, 1e-12);
}

// A right-handed wave of axial ratio 1 travelling along +z is x - j y (e^{jwt}:
// the field turns from x to y, the right-hand sense about the travel); the
// left-handed one x + j y.
TEST_F(PlaneWaveTest, EllipticSenseFollowsTheRightHandRule) {
    const struct {
        int type;
        double ySign;
    } cases[] = {{PlaneWave::kRightHanded, -1.0}, {PlaneWave::kLeftHanded, 1.0}};
    for (const auto& c : cases) {
        // From theta 180 the wave travels along +z; theta-hat there is -x.
        PlaneWave wave = Wave(180.0, 0.0, 0.0, 1.0, c.type);
        const test::CVec e = FieldAt(wave, Vector3());
        const Cd ratio = e[1] / e[0];
        EXPECT_NEAR(std::abs(ratio - Cd(0.0, c.ySign)), 0.0, kTight) << "type " << c.type;
    }
}

// Mirrored in z = 0, a wave from 5 degrees off the zenith comes from 175
// degrees (not snapped onto the axis), a right-handed wave becomes
// left-handed, and a second mirroring restores everything.
TEST_F(PlaneWaveTest, MirrorImageKeepsDirectionNearTheAxisAndRestoresItself) {
    const PlanarSurface ground{Vector3(-1, 1, 0), Vector3(-1, -1, 0), Vector3(1, -1, 0),
                               Vector3(1, 1, 0)};
    PlaneWave wave = Wave(5.0, 40.0, 20.0, 0.5, PlaneWave::kRightHanded);
    const Vector3 location = wave.Location();
    wave.ReflectIn(ground);
    EXPECT_NEAR(wave.Theta(), 175.0 * kDeg, 1e-9);
    EXPECT_EQ(wave.GetType(), PlaneWave::kLeftHanded);
    EXPECT_NEAR(wave.Location().z, -location.z, 1e-9);
    wave.ReflectIn(ground);
    EXPECT_NEAR(wave.Theta(), 5.0 * kDeg, 1e-9);
    EXPECT_NEAR(std::remainder(wave.Phi() - 40.0 * kDeg, 2.0 * kPiD), 0.0, 1e-9);
    EXPECT_NEAR(wave.Eta(), 20.0 * kDeg, 1e-12);
    EXPECT_EQ(wave.GetType(), PlaneWave::kRightHanded);
    EXPECT_NEAR(wave.Location().Distance(location), 0.0, 1e-9);
}

// The wave mirrored in the ground is the mirror image of the wave: at the
// mirrored point its field is the mirrored field, E'(M p) = M E(p) (M flips
// z), for either sense of an elliptic wave; mirrored again it is the wave
// itself, printed with the card's phi. On the axis (from the zenith and from
// below) the direction alone leaves phi open while theta-hat and phi-hat
// still turn with it. Before, the image there came with phi -180 and the
// wave mirrored back with phi 0, both polarised as if the card had said phi
// 0, and off the axis the print showed phi - 360 ("-3E+02").
TEST_F(PlaneWaveTest, MirrorImageIsTheMirroredWaveOnTheAxisToo) {
    const PlanarSurface ground{Vector3(-1, 1, 0), Vector3(-1, -1, 0), Vector3(1, -1, 0),
                               Vector3(1, 1, 0)};
    const struct {
        double theta, phi, eta, ratio;
        int type;
        const char* line;
    } cases[] = {
        {0.0, 30.0, 0.0, 0.0, PlaneWave::kLinear,
         "   PLANE WAVE    THETA=   0.00 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
         "AXIAL RATIO=  0.000 \n"},
        {0.0, 120.0, 60.0, 0.5, PlaneWave::kRightHanded,
         "   PLANE WAVE    THETA=   0.00 DEG,  PHI= 120.00 DEG,  ETA=  60.00 DEG,  TYPE -RIGHT    "
         "AXIAL RATIO= 0.500 \n"},
        {0.01, 30.0, 0.0, 0.0, PlaneWave::kLinear,
         "   PLANE WAVE    THETA=   0.01 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
         "AXIAL RATIO=  0.000 \n"},
        {10.0, 75.0, 20.0, 0.0, PlaneWave::kLinear,
         "   PLANE WAVE    THETA=  10.00 DEG,  PHI=  75.00 DEG,  ETA=  20.00 DEG,  TYPE -LINEAR  "
         "AXIAL RATIO=  0.000 \n"},
        {180.0, 30.0, 90.0, 0.0, PlaneWave::kLinear,
         "   PLANE WAVE    THETA= 180.00 DEG,  PHI=  30.00 DEG,  ETA=  90.00 DEG,  TYPE -LINEAR  "
         "AXIAL RATIO=  0.000 \n"},
        {180.0, 250.0, 0.0, 2.0, PlaneWave::kLeftHanded,
         "   PLANE WAVE    THETA= 180.00 DEG,  PHI= 250.00 DEG,  ETA=   0.00 DEG,  TYPE -LEFT     "
         "AXIAL RATIO= 2.000 \n"}};
    const Vector3 points[] = {Vector3(0.3, -0.2, 0.4), Vector3(-1.1, 0.5, 0.05)};
    for (const auto& c : cases) {
        SCOPED_TRACE("theta " + std::to_string(c.theta) + ", phi " + std::to_string(c.phi));
        PlaneWave wave = Wave(c.theta, c.phi, c.eta, c.ratio, c.type);
        test::CVec fields[2];
        for (int i = 0; i < 2; ++i) fields[i] = FieldAt(wave, points[i]);
        wave.ReflectIn(ground);
        EXPECT_NEAR(wave.Theta(), kPiD - c.theta * kDeg, 1e-12);
        for (int i = 0; i < 2; ++i) {
            const Vector3& p = points[i];
            const test::CVec image = FieldAt(wave, Vector3(p.x, p.y, -p.z));
            EXPECT_NEAR(std::abs(image[0] - fields[i][0]), 0.0, 1e-12);
            EXPECT_NEAR(std::abs(image[1] - fields[i][1]), 0.0, 1e-12);
            EXPECT_NEAR(std::abs(image[2] + fields[i][2]), 0.0, 1e-12);
        }
        wave.ReflectIn(ground);
        for (int i = 0; i < 2; ++i) {
            const test::CVec again = FieldAt(wave, points[i]);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::abs(again[k] - fields[i][k]), 0.0, 1e-12);
        }
        test::CapturedOutput output;
        wave.Print(output.File());
        EXPECT_EQ(output.Text(), c.line);
    }
}

// A plane wave fills all space: it has no far field of its own, so a pattern
// shows only what the structure scatters.
TEST_F(PlaneWaveTest, HasNoFarFieldOfItsOwn) {
    PlaneWave wave = Wave(0.0, 0.0, 0.0);
    for (double theta : {0.0, 0.5, 3.0}) {
        const LentField<FieldVector> far(wave.FarField(theta, 1.0));
        EXPECT_EQ(std::abs(ToCd(far->Ex())) + std::abs(ToCd(far->Ey())) + std::abs(ToCd(far->Ez())),
                  0.0);
    }
}

// The pattern of a wave prints sigma / lambda^2 = 4 pi |far field|^2 over
// the incident power density, |E0|^2 (1 + axial ratio^2); a linear wave
// ignores the ratio it was given.
TEST_F(PlaneWaveTest, GainFactorIsTheCrossSectionNormalisation) {
    const struct {
        int type;
        double ratio;
        double factor;
    } cases[] = {{PlaneWave::kLinear, 3.0, 4.0 * kPiD},
                 {PlaneWave::kRightHanded, 1.0, 2.0 * kPiD},
                 {PlaneWave::kLeftHanded, 0.5, 4.0 * kPiD / 1.25}};
    for (const auto& c : cases) {
        PlaneWave wave = Wave(0.0, 0.0, 0.0, c.ratio, c.type);
        double pattern = 0.0;
        double power = 0.0;
        wave.GetPower(1, 2.0, 0.0, 0.0, pattern, power);
        EXPECT_NEAR(pattern, c.factor, kTight);
        EXPECT_NEAR(power, c.factor, kTight);
    }
}

TEST_F(PlaneWaveTest, PrintsItsExcitationLine) {
    test::CapturedOutput output;
    Wave(30.0, 45.0, 90.0).Print(output.File());
    Wave(10.0, 0.0, 0.0, 0.5, PlaneWave::kLeftHanded).Print(output.File());
    EXPECT_EQ(output.Text(),
              "   PLANE WAVE    THETA=  30.00 DEG,  PHI=  45.00 DEG,  ETA=  90.00 DEG,  TYPE "
              "-LINEAR  AXIAL RATIO=  0.000 \n"
              "   PLANE WAVE    THETA=  10.00 DEG,  PHI=   0.00 DEG,  ETA=   0.00 DEG,  TYPE "
              "-LEFT     AXIAL RATIO= 0.500 \n");
}

TEST_F(PlaneWaveTest, RefusesAnAxisAndAnElementTerm) {
    PlaneWave wave = Wave(0.0, 0.0, 0.0);
    EXPECT_EQ(FatalText([&] { wave.UnitVector(); }), "PlaneWave : Getting unit vector");
    Complex g;
    EXPECT_EQ(FatalText([&] { wave.EvaluateG(g, 1.0, 0.0, 0.0); }),
              "PlaneWave : Calling EvaluateG method");
    EXPECT_EQ(FatalText([&] { wave.Image(Vector3(0, 0, 1), Vector3()); }),
              "EMSource : Method Image (normal, pointOnSurface) not implemented");
}

}  // namespace
}  // namespace orvo
