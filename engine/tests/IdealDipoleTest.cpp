// The ideal dipole: its near field against the textbook Hertzian dipole, its
// far field and gain, its scaling with frequency, its print line and what it
// refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Constants.h"
#include "FieldTestSupport.h"
#include "IdealDipole.h"
#include "PlanarSurface.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::Cd;
using test::FatalText;
using test::kPiD;
using test::TestFieldStore;
using test::ToCd;

class IdealDipoleTest : public testing::Test {
protected:
    IdealDipoleTest() { InitConstants(); }

    IdealDipole Dipole(const Vector3& position, const Vector3& axis, double moment) {
        return IdealDipole(nullptr, nullptr, &store_, position, axis, moment);
    }
    test::CVec FieldAt(IdealDipole& dipole, const Vector3& point) {
        const LentField<ElecField> field(dipole.ThinWireField(point, 0.0));
        Complex x;
        Complex y;
        Complex z;
        field->TotalComponents(x, y, z);
        return {ToCd(x), ToCd(y), ToCd(z)};
    }

    TestFieldStore store_;
};

// The near, intermediate and far field of the element equal the textbook
// fields of a Hertzian dipole of the same moment (at 299.7925 MHz one metre
// is one wavelength). Both sides are double precision: only rounding.
TEST_F(IdealDipoleTest, FieldIsThatOfAHertzianDipole) {
    const Vector3 position(0.1, -0.2, 0.3);
    const Vector3 axis = Vector3(1.0, 2.0, 2.0) / 3.0;
    IdealDipole dipole = Dipole(position, axis, 0.7);
    for (const Vector3& offset : {Vector3(0.05, 0.0, 0.02), Vector3(0.3, -0.4, 0.1),
                                  Vector3(2.0, 1.0, -3.0), Vector3(0.0, 0.0, 5.0)}) {
        const test::CVec expected =
            test::DipoleElectricField(test::ToVec(axis), Cd(0.7, 0.0), test::ToVec(offset));
        const test::CVec actual = FieldAt(dipole, position + offset);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(std::abs(actual[c] - expected[c]), 0.0,
                        1e-9 * std::abs(expected[0]) + 1e-9 * std::abs(expected[2]) + 1e-12)
                << "component " << c;
        }
    }
    // At the element itself the field is zero, not undefined.
    const test::CVec atElement = FieldAt(dipole, position);
    EXPECT_EQ(std::abs(atElement[0]) + std::abs(atElement[1]) + std::abs(atElement[2]), 0.0);
}

// The gain factor times |far field|^2 broadside is 1.5 (1.76 dBi) at every
// frequency, and the pattern goes as sin^2 theta: the radiated power is
// 40 pi^2 (I l / lambda)^2, not lambda^4 times it.
TEST_F(IdealDipoleTest, GainIsOnePointFiveAtEveryFrequency) {
    for (double frequency : {50.0, 299.7925, 1000.0}) {
        IdealDipole dipole = Dipole(Vector3(), Vector3(0, 0, 1), 2.0);
        dipole.SetFrequency(frequency);
        const double wavelength = SPEED_OF_LIGHT / frequency;
        double pattern = 0.0;
        double power = 0.0;
        dipole.GetPower(0, wavelength, 0.0, 0.0, pattern, power);
        for (double theta : {0.3, 1.0, kPiD / 2.0}) {
            const LentField<FieldVector> far(dipole.FarField(theta, 0.4));
            const double magnitude2 = std::norm(ToCd(far->Ex())) + std::norm(ToCd(far->Ey())) +
                                      std::norm(ToCd(far->Ez()));
            const double sine = std::sin(theta);
            // The far field is the closed-form limit: only rounding.
            EXPECT_NEAR(pattern * magnitude2, 1.5 * sine * sine, 1e-6) << frequency;
        }
        EXPECT_NEAR(dipole.RadiatedPower(), 40.0 * kPiD * kPiD * std::pow(2.0 / wavelength, 2),
                    1e-3 * dipole.RadiatedPower());
    }
}

// The far field is the limit of r e^{jkr} E at r along the direction from
// the origin, also for an element away from the origin: the textbook field
// 10^7 wavelengths away (a whole number, e^{-jkr} = 1), where what the limit
// leaves out, 1/(kr) and k |position|^2 / 2r, stays below 2e-5. It was the
// field 1000 wavelengths away, whose phase was up to 0.12 radian off for an
// element 6 wavelengths from the origin.
TEST_F(IdealDipoleTest, FarFieldIsTheLimitAlsoAwayFromTheOrigin) {
    const Vector3 position(3.0, -2.0, 5.0);
    const Vector3 axis = Vector3(1.0, 2.0, 2.0) / 3.0;
    IdealDipole dipole = Dipole(position, axis, 0.7);
    const double range = 1e7;
    for (const double theta : {0.4, 1.3, 2.5}) {
        for (const double phi : {-2.0, 0.7}) {
            const Vector3 n(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                            std::cos(theta));
            const test::CVec near = test::DipoleElectricField(test::ToVec(axis), Cd(0.7, 0.0),
                                                              test::ToVec(n * range - position));
            const LentField<FieldVector> far(dipole.FarField(theta, phi));
            const test::CVec expected{near[0] * range, near[1] * range, near[2] * range};
            const test::CVec actual{ToCd(far->Ex()), ToCd(far->Ey()), ToCd(far->Ez())};
            const double size =
                std::sqrt(std::norm(expected[0]) + std::norm(expected[1]) + std::norm(expected[2]));
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(std::abs(actual[c] - expected[c]), 0.0, 2e-5 * size)
                    << "theta " << theta << " phi " << phi << " component " << c;
            }
        }
    }
}

// A frequency change rescales the held position and moment; the print-out
// still shows the card's metres and ampere-metres.
TEST_F(IdealDipoleTest, FollowsTheFrequencyAndPrintsMetres) {
    // Elevation 30 degrees above the XY plane, 60 degrees from x in it.
    const double e = 30.0 * kPiD / 180.0;
    const double a = 60.0 * kPiD / 180.0;
    IdealDipole dipole =
        Dipole(Vector3(1.0, -2.0, 0.5),
               Vector3(std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)), 0.25);
    dipole.SetFrequency(599.585);
    EXPECT_NEAR(dipole.Location().Distance(Vector3(2.0, -4.0, 1.0)), 0.0, 1e-12);
    test::CapturedOutput output;
    dipole.Print(output.File());
    EXPECT_EQ(output.Text(),
              "                              POSITION (METERS)              ORIENTATION (DEG) \n"
              "                           X            Y            Z          ALPHA     BETA    "
              "DIPOLE MOMENT \n\n"
              "   CURRENT SOURCE       1.00000     -2.00000      0.50000      30.00     60.00    "
              "   0.250 \n");
}

// Mirrored twice in the same plane the element is back where it was.
TEST_F(IdealDipoleTest, MirrorImageRestoresItself) {
    const PlanarSurface plane{Vector3(0, -1, -1), Vector3(0, 1, -1), Vector3(1, 1, 1),
                              Vector3(1, -1, 1)};
    const Vector3 axis = Vector3(0.0, 0.6, 0.8);
    IdealDipole dipole = Dipole(Vector3(0.3, 0.2, 0.4), axis, 1.0);
    dipole.ReflectIn(plane);
    EXPECT_GT(dipole.Location().Distance(Vector3(0.3, 0.2, 0.4)), 0.1);
    dipole.ReflectIn(plane);
    EXPECT_NEAR(dipole.Location().Distance(Vector3(0.3, 0.2, 0.4)), 0.0, 1e-12);
    EXPECT_NEAR(dipole.UnitVector().Distance(axis), 0.0, 1e-12);
}

TEST_F(IdealDipoleTest, RefusesAnElementTerm) {
    IdealDipole dipole = Dipole(Vector3(), Vector3(0, 0, 1), 1.0);
    Complex g;
    EXPECT_EQ(FatalText([&] { dipole.EvaluateG(g, 1.0, 0.0, 0.0); }),
              "IdealDipole : Call to EvaluateG");
}

}  // namespace
}  // namespace orvo
