// Magnetic fields in basis parts: the azimuthal strengths turned into
// vectors, the field of a travelling wave, reflection, the current, part
// access and the near-field row.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Current.h"
#include "ElecField.h"
#include "FieldTestSupport.h"
#include "MagneticField.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

constexpr double kPi = 3.14159265358979323846;

using test::CapturedOutput;

TEST(MagneticFieldTest, CrossProductGivesEachPartTheAzimuthalDirection) {
    MagneticFieldCSC field;
    field.SetFactors(Complex(3, 0), Complex(0, 2), Complex(1, 1));
    // z x x = y: the azimuthal direction at a point on the x axis of a
    // z-directed segment.
    field.SetCrossProduct(Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(field.Component2(1), Complex(1, 1));
    EXPECT_EQ(field.Component2(2), Complex(0, 2));
    EXPECT_EQ(field.Component2(3), Complex(3, 0));
    EXPECT_EQ(field.Component1(1), Complex());
    EXPECT_EQ(field.TotalY(), Complex(4, 3));
    // Parallel vectors give no field whatever the factors.
    field.SetCrossProduct(Vector3(0, 0, 1), Vector3(0, 0, -2));
    EXPECT_EQ(field.TotalX(), Complex());
    EXPECT_EQ(field.TotalY(), Complex());
    EXPECT_EQ(field.TotalZ(), Complex());
}

TEST(MagneticFieldTest, TravellingWaveHasHEqualToDCrossEOverEta) {
    // A plane wave along z with E along x has H along y with |H| = |E| / 120 pi.
    ElecFieldCSC e;
    e.SetParts(ComplexVector(), ComplexVector(),
               ComplexVector(Complex(120.0 * kPi, 0), Complex(), Complex()));
    MagneticFieldCSC h;
    h.SetFactors(Complex(7, 0), Complex(), Complex());
    h.SetFromFarEField(e, Vector3(0, 0, 1));
    EXPECT_NEAR(h.Component2(1).re, 1.0, 4e-15);
    EXPECT_EQ(h.Component1(1), Complex());
    EXPECT_EQ(h.CosineFactor(), Complex(7, 0));
}

TEST(MagneticFieldTest, CurrentScalesPartsAndFactors) {
    MagneticFieldCSC field;
    field.SetFactors(Complex(3, 0), Complex(0, 2), Complex(1, 1));
    field.SetCrossProduct(Vector3(1, 0, 0), Vector3(0, 1, 0));
    field.MultiplyByCurrent(CurrentCSC(Complex(1, 0), Complex(), Complex()));
    EXPECT_EQ(field.ConstantFactor(), Complex(1, 1));
    EXPECT_EQ(field.Component3(1), Complex(1, 1));
    EXPECT_EQ(field.SineFactor(), Complex());
    EXPECT_EQ(field.CosineFactor(), Complex());
    EXPECT_EQ(field.Component3(2), Complex());
    EXPECT_EQ(field.Component3(3), Complex());
}

TEST(MagneticFieldTest, ReflectionCoefficientsEnterInExchangedRoles) {
    // R1 on the component across u, R2 along it; R1 = R2 = R scales by R.
    MagneticFieldCSC field;
    field.SetFactors(Complex(), Complex(), Complex(1, 0));
    field.ScaleComponents(Complex(1, 0), Complex(2, 0), Complex(3, 0));
    field.ApplyReflectionCoefficients(Vector3(0, 0, 1), Vector3(), Complex(0.5, 0), Complex(0, 1));
    EXPECT_EQ(field.Component1(1), Complex(0.5, 0));
    EXPECT_EQ(field.Component2(1), Complex(1, 0));
    EXPECT_EQ(field.Component3(1), Complex(0, 3));
    field.ApplyReflectionCoefficients(Vector3(0.6, 0.8, 0), Vector3(), Complex(-2, 0),
                                      Complex(-2, 0));
    // A few roundings of the split along and across (0.6, 0.8).
    EXPECT_NEAR(field.Component1(1).re, -1.0, 1e-14);
    EXPECT_NEAR(field.Component3(1).im, -6.0, 1e-14);
}

TEST(MagneticFieldTest, AddLeavesTheFactorsAndClearZeroes) {
    MagneticFieldCSC a;
    a.SetFactors(Complex(1, 0), Complex(2, 0), Complex(3, 0));
    a.SetCrossProduct(Vector3(0, 0, 1), Vector3(1, 0, 0));
    MagneticFieldCSC b;
    b.CopyFrom(a);
    b.Multiply(Complex(0, 1));
    a.Add(b);
    EXPECT_EQ(a.ConstantFactor(), Complex(3, 0));
    EXPECT_EQ(a.Component2(1), Complex(3, 3));
    a.ToLocalFrame(Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_EQ(a.Component1(1), Complex(3, 3));
    a.FromLocalFrame(Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(a.Component3(1), Complex(3, 3));
    a.Clear();
    EXPECT_EQ(a.TotalX(), Complex());
    EXPECT_EQ(a.TotalZ(), Complex());
}

TEST(MagneticFieldTest, AnIllegalPartEndsTheRun) {
    MagneticFieldCSC field;
    for (const int part : {0, 4}) {
        testing::internal::CaptureStderr();
        std::string context;
        try {
            field.Component1(part);
        } catch (const FatalError& error) {
            context = error.Context();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR MagneticField : MagneticField Error - Illegal current component "
                  "requested \n \n");
        EXPECT_EQ(context, "MagneticField");
    }
}

TEST(MagneticFieldTest, NearFieldRow) {
    MagneticFieldCSC field;
    field.SetPoint(0.5, 0, -1);
    CapturedOutput output;
    field.PrintNearFieldRow(output.File());
    field.SetFactors(Complex(), Complex(), Complex(0, -0.001));
    field.SetCrossProduct(Vector3(0, 0, 1), Vector3(1, 0, 0));
    field.PrintNearFieldRow(output.File());
    EXPECT_EQ(output.Text(),
              "      0.5000     0.0000    -1.0000      0.000E+00     0.00     0.000E+00     0.00  "
              "   0.000E+00     0.00 \n"
              "      0.5000     0.0000    -1.0000      0.000E+00     0.00     1.000E-03   -90.00  "
              "   0.000E+00     0.00 \n");
}

}  // namespace
}  // namespace orvo
