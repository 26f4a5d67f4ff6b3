// Electric fields in basis parts: the tangential test of basis terms, the
// current, frames, reflection, the ray-tube spreading, part access and the
// print-outs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BasisTerm.h"
#include "Current.h"
#include "ElecField.h"
#include "FieldTestSupport.h"
#include "ReportError.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::CapturedOutput;

// A field with distinct parts: constant (1+j, 2, -1), sine (0, j, 3),
// cosine (-2, 1, 0.5j).
ElecFieldCSC SampleField() {
    ElecFieldCSC field;
    field.SetParts(ComplexVector(Complex(0, 0), Complex(0, 1), Complex(3, 0)),
                   ComplexVector(Complex(-2, 0), Complex(1, 0), Complex(0, 0.5)),
                   ComplexVector(Complex(1, 1), Complex(2, 0), Complex(-1, 0)));
    return field;
}

void ExpectVectorEq(const ComplexVector& expected, const ComplexVector& actual, double tolerance) {
    for (const auto& [e, a] :
         {std::pair{expected.x, actual.x}, {expected.y, actual.y}, {expected.z, actual.z}}) {
        EXPECT_NEAR(e.re, a.re, tolerance);
        EXPECT_NEAR(e.im, a.im, tolerance);
    }
}

TEST(ElecFieldTest, PartsAreNumberedConstantSineCosine) {
    ElecFieldCSC field = SampleField();
    EXPECT_EQ(field.E1Component(1), Complex(1, 1));
    EXPECT_EQ(field.E2Component(2), Complex(0, 1));
    EXPECT_EQ(field.E3Component(3), Complex(0, 0.5));
    // SetComponents takes the sine part, then the cosine part, then the
    // constant part, each as x, y, z.
    field.SetComponents(Complex(1, 0), Complex(2, 0), Complex(3, 0), Complex(4, 0), Complex(5, 0),
                        Complex(6, 0), Complex(7, 0), Complex(8, 0), Complex(9, 0));
    ExpectVectorEq(ComplexVector(Complex(7, 0), Complex(8, 0), Complex(9, 0)), field.PartVector(1),
                   0);
    ExpectVectorEq(ComplexVector(Complex(1, 0), Complex(2, 0), Complex(3, 0)), field.PartVector(2),
                   0);
    ExpectVectorEq(ComplexVector(Complex(4, 0), Complex(5, 0), Complex(6, 0)), field.PartVector(3),
                   0);
    // Local components: (axial, radial, 0) of cosine, sine, constant.
    field.SetLocalComponents(Complex(1, 0), Complex(2, 0), Complex(3, 0), Complex(4, 0),
                             Complex(5, 0), Complex(6, 0));
    ExpectVectorEq(ComplexVector(Complex(3, 0), Complex(6, 0), Complex()), field.PartVector(1), 0);
    ExpectVectorEq(ComplexVector(Complex(2, 0), Complex(5, 0), Complex()), field.PartVector(2), 0);
    ExpectVectorEq(ComplexVector(Complex(1, 0), Complex(4, 0), Complex()), field.PartVector(3), 0);
    EXPECT_EQ(field.GetKind(), 3);
}

TEST(ElecFieldTest, TestingABasisTermIsTheTangentialFieldOfItsParts) {
    ElecFieldCSC field = SampleField();
    const Vector3 u = Vector3(1.0, 2.0, 2.0) / 3.0;
    BasisTermCSC term;
    term.a = 0.5;
    term.b = -2.0;
    term.c = 1.5;
    field.ComputeTangential(u);
    const Complex tested = field.TestBasisTerm(term);
    // The tangential component along u of A constant + B sine + C cosine.
    const Complex expected = Dot(field.PartVector(1), u) * 0.5 +
                             Dot(field.PartVector(2), u) * -2.0 + Dot(field.PartVector(3), u) * 1.5;
    // Sums of a few products of order 1: a few roundings.
    EXPECT_NEAR(tested.re, expected.re, 1e-14);
    EXPECT_NEAR(tested.im, expected.im, 1e-14);
    // Multiplying by the term first and summing the tangential values agrees.
    field.MultiplyByTerm(term);
    EXPECT_NEAR(field.TotalTangential().re, expected.re, 1e-14);
    EXPECT_NEAR(field.TotalTangential().im, expected.im, 1e-14);
}

TEST(ElecFieldTest, MultiplyingByTheCurrentGivesTheTotalField) {
    ElecFieldCSC field = SampleField();
    const CurrentCSC current(Complex(2, 0), Complex(0, 1), Complex(1, -1));
    const ComplexVector constant = field.PartVector(1);
    const ComplexVector sine = field.PartVector(2);
    const ComplexVector cosine = field.PartVector(3);
    field.MultiplyByCurrent(current);
    const ComplexVector total = field.TotalVector();
    const Complex x = constant.x * current.A() + sine.x * current.B() + cosine.x * current.C();
    const Complex z = constant.z * current.A() + sine.z * current.B() + cosine.z * current.C();
    EXPECT_EQ(total.x, x);
    EXPECT_EQ(total.z, z);
    Complex tx, ty, tz;
    field.TotalComponents(tx, ty, tz);
    EXPECT_EQ(tz, z);
}

// The fill's shortcut gives the tangential values of the long way (the
// parts out of a wire's local frame, times the current, along u): for a
// point off the axis, on the axis (no radial direction), and with a part
// across the local plane.
TEST(ElecFieldTest, TangentialFromTheLocalFrameIsTheLongWays) {
    const Vector3 axis = Vector3(1.0, 2.0, -0.5).Normalized();
    const Vector3 radial = Vector3(2.0, -1.0, 0.0).Normalized();
    const Vector3 u = Vector3(0.3, -0.4, 0.866).Normalized();
    const CurrentCSC current(Complex(2, 0.5), Complex(0, 1), Complex(1, -1));
    const struct {
        Vector3 radial;
        ComplexVector across;  // the constant part, with a third component
    } cases[] = {
        {radial, ComplexVector(Complex(1, 1), Complex(2, 0), Complex())},
        {Vector3(), ComplexVector(Complex(1, 1), Complex(2, 0), Complex())},
        {radial * 0.5, ComplexVector(Complex(1, 1), Complex(2, 0), Complex(-0.7, 0.2))},
    };
    for (const auto& c : cases) {
        ElecFieldCSC longWay = SampleField();
        longWay.SetParts(longWay.PartVector(2), longWay.PartVector(3), c.across);
        ElecFieldCSC shortcut = longWay;
        longWay.FromLocalFrame(axis, c.radial);
        longWay.MultiplyByCurrent(current);
        longWay.ComputeTangential(u);
        shortcut.TangentialFromLocalFrame(axis, c.radial, u, current);
        for (const Complex& tangential :
             {shortcut.EtanConst() - longWay.EtanConst(), shortcut.EtanSin() - longWay.EtanSin(),
              shortcut.EtanCos() - longWay.EtanCos()}) {
            EXPECT_LT(Abs(tangential), 1e-14);
        }
    }
}

TEST(ElecFieldTest, FramesTurnThePartsWithoutChangingTheField) {
    // An orthonormal frame: to the local frame and back is the identity, and
    // ChangeFrame carries components on frame a over to frame b.
    const Vector3 a1 = Vector3(1.0, 1.0, 0.0).Normalized();
    const Vector3 a2 = Vector3(-1.0, 1.0, 1.0).Normalized();
    ElecFieldCSC field = SampleField();
    const ElecFieldCSC original = SampleField();
    field.ToLocalFrame(a1, a2);
    field.FromLocalFrame(a1, a2);
    for (int part = 1; part <= 3; ++part) {
        ExpectVectorEq(const_cast<ElecFieldCSC&>(original).PartVector(part), field.PartVector(part),
                       1e-14);
    }
    ElecFieldCSC along;
    along.SetParts(ComplexVector(), ComplexVector(), a1 * Complex(2, 1));
    along.ChangeFrame(a1, a2, Vector3(0, 0, 1), Vector3(1, 0, 0));
    ExpectVectorEq(ComplexVector(Complex(), Complex(), Complex(2, 1)), along.PartVector(1), 4e-15);
    along.FromAxes(Vector3(0, 0, 1), Vector3(0, 1, 0), Vector3(1, 0, 0));
    ExpectVectorEq(ComplexVector(Complex(2, 1), Complex(), Complex()), along.PartVector(1), 4e-15);
}

TEST(ElecFieldTest, ReflectionCoefficientsSplitAlongAndAcrossU) {
    // c_u acts on the component along u, c_rest on the rest; -1 for both
    // negates the field.
    ElecFieldCSC field;
    field.SetParts(ComplexVector(), ComplexVector(),
                   ComplexVector(Complex(1, 0), Complex(2, 0), Complex(3, 0)));
    field.ApplyReflectionCoefficients(Vector3(0, 0, 1), Vector3(), Complex(0, 1), Complex(0.5, 0));
    ExpectVectorEq(ComplexVector(Complex(0.5, 0), Complex(1, 0), Complex(0, 3)),
                   field.PartVector(1), 4e-15);
    ElecFieldCSC sample = SampleField();
    const ComplexVector before = sample.PartVector(3);
    sample.ApplyReflectionCoefficients(Vector3(0.6, 0.8, 0), Vector3(), Complex(-1, 0),
                                       Complex(-1, 0));
    ExpectVectorEq(before * Complex(-1, 0), sample.PartVector(3), 4e-15);
}

TEST(ElecFieldTest, PropagatingARayFieldSpreadsAndDelaysIt) {
    // Radii 1 and 1 over a distance 3: amplitude sqrt(1 / 16) = 1/4, phase
    // -2 pi 3, radii 4.
    ElecFieldCSC field;
    field.SetParts(ComplexVector(), ComplexVector(),
                   ComplexVector(Complex(1, 0), Complex(), Complex()));
    field.ComputeTangential(Vector3(1, 0, 0));
    field.SetPoint(Vector3(0, 0, 0));
    field.SetSource(2, Vector3(0, 1, 0), Vector3(0, 0, 1), 1.0, 1.0);
    field.propagate(Vector3(0, 0, 3));
    // The phase 6 pi rounds by a few 1e-15.
    EXPECT_NEAR(field.E1Component(1).re, 0.25, 1e-14);
    EXPECT_NEAR(field.E1Component(1).im, 0.0, 1e-14);
    EXPECT_DOUBLE_EQ(field.GetRadius1(), 4.0);
    EXPECT_DOUBLE_EQ(field.GetRadius2(), 4.0);
    EXPECT_EQ(field.GetPoint(), Vector3(0, 0, 3));
    // The tangential value belongs to the observation segment: it stays.
    EXPECT_EQ(field.EtanConst(), Complex(1, 0));
}

TEST(ElecFieldTest, EffectiveRadiusLiesBetweenThePrincipalRadii) {
    ElecFieldCSC field;
    field.SetSource(1, Vector3(1, 0, 0), Vector3(), 2.0, 8.0);
    EXPECT_DOUBLE_EQ(field.EffectiveRadius(Vector3(1, 0, 0)), 2.0);
    EXPECT_DOUBLE_EQ(field.EffectiveRadius(Vector3(0, 1, 0)), 8.0);
    // At 60 degrees: 1 / (0.75 / 8 + 0.25 / 2).
    EXPECT_NEAR(field.EffectiveRadius(Vector3(0.5, std::sqrt(0.75), 0)), 1.0 / (0.75 / 8 + 0.125),
                1e-14);
    // An axis rounded just beyond unit length gives no NaN.
    field.SetSource(1, Vector3(std::nextafter(1.0, 2.0), 0, 0), Vector3(), 2.0, 8.0);
    EXPECT_TRUE(std::isfinite(field.EffectiveRadius(Vector3(1, 0, 0))));
}

TEST(ElecFieldTest, ComponentAndCloneAndCopy) {
    ElecFieldCSC field = SampleField();
    ElecFieldCSC result;
    field.Component(result, Vector3(0, 0, 2), 2);
    ExpectVectorEq(ComplexVector(Complex(), Complex(), Complex(4, 0)), result.PartVector(1), 0);
    field.SetPoint(1, 2, 3);
    field.ComputeTangential(Vector3(0, 1, 0));
    const std::unique_ptr<ElecField> clone = field.Clone();
    field.Scale(0.0);
    EXPECT_EQ(clone->E2Component(1), Complex(2, 0));
    EXPECT_EQ(clone->TotalTangential(), Complex(3, 1));
    EXPECT_EQ(clone->GetPoint(), Vector3(1, 2, 3));
    ElecFieldCSC copy;
    copy.CopyFrom(*clone);
    EXPECT_EQ(copy.E3Component(2), Complex(3, 0));
    copy.Add(*clone);
    copy.Subtract(clone.get());
    EXPECT_EQ(copy.E3Component(2), Complex(3, 0));
    copy.Clear();
    EXPECT_EQ(copy.TotalTangential(), Complex());
    EXPECT_EQ(copy.GetPoint(), Vector3());
}

TEST(ElecFieldTest, IllegalPartsAndComponentsAreFatal) {
    ElecFieldCSC field;
    EXPECT_EQ(test::FatalText([&] { field.E1Component(0); }),
              "ElecFieldCSC : Illegal current component requested \n");
    EXPECT_EQ(test::FatalText([&] { field.PartVector(4); }),
              "ElecFieldCSC : Illegal current component requested \n");
    ElecFieldCSC result;
    EXPECT_EQ(test::FatalText([&] { field.Component(result, Vector3(1, 0, 0), 4); }),
              "ElecFieldCSC : Invalid component number in Component");
}

TEST(ElecFieldTest, PrintOuts) {
    ElecFieldCSC field;
    field.SetParts(ComplexVector(Complex(0, 0), Complex(0, 1), Complex()),
                   ComplexVector(Complex(0.5, 0), Complex(), Complex()),
                   ComplexVector(Complex(3, 4), Complex(0, -2), Complex(1e-21, 0)));
    field.SetPoint(1.5, -2, 0.25);
    CapturedOutput output;
    field.PrintNearFieldRow(output.File());
    EXPECT_EQ(output.Text(),
              "      1.5000    -2.0000     0.2500      5.315E+00    48.81     1.000E+00   -90.00  "
              "   1.000E-21     0.00 \n");
    field.PrintMagnitudePhase(output.File());
    EXPECT_EQ(
        output.Text(),
        "(5.000000e+00    53.130)    (2.000000e+00   -90.000)    (1.000000e-21     0.000) \n");
    field.PrintPartsMagnitudePhase();
    EXPECT_EQ(output.Text(),
              "(5.000000e+00    53.130)    (2.000000e+00   -90.000)    (1.000000e-21     0.000)    "
              "(5.385165e+00   -36.870) \n");
    field.ComputeTangential(Vector3(1, 0, 0));
    field.Print(2);
    EXPECT_EQ(output.Text(),
              "EtanCos = (0.500000, 0.000000) \nEtanSin = (0.000000, 0.000000) \n"
              "EtanConst = (3.000000, 4.000000) \n\n");
    field.Print(1);
    EXPECT_EQ(output.Text(),
              "E1Const = (3.000000, 4.000000) \nE1Sin = (0.000000, 0.000000) \n"
              "E1Cos = (0.500000, 0.000000) \n\n"
              "E2Const = (0.000000, -2.000000) \nE2Sin = (0.000000, 1.000000) \n"
              "E2Cos = (0.000000, 0.000000) \n\n"
              "E3Const = (0.000000, 0.000000) \nE3Sin = (0.000000, 0.000000) \n"
              "E3Cos = (0.000000, 0.000000) \n\n");
}

}  // namespace
}  // namespace orvo
