// The constant-basis fields against the three-part fields: a one-part field
// must do to its part what the three-part field does to its constant part
// when its sine and cosine parts are zero. Also what the one-part fields
// refuse, and their print-outs.

#include <gtest/gtest.h>

#include <functional>

#include "BasisTerm.h"
#include "Current.h"
#include "ElecField.h"
#include "ElecFieldC.h"
#include "FieldTestSupport.h"
#include "MagneticField.h"
#include "MagneticFieldC.h"
#include "RotationMatrix.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

// A constant current of one part: the constant basis's current, with value
// a everywhere on the segment.
class ConstantCurrent : public CurrentCSC {
public:
    explicit ConstantCurrent(const Complex& a) : CurrentCSC(a, Complex(), Complex()) {}
    int GetKind() const override { return 1; }
};

const ComplexVector kField(Complex(1, 2), Complex(-0.5, 0.25), Complex(3, -1));
const ComplexVector kOther(Complex(0.5, 0), Complex(2, 1), Complex(0, -4));
const Vector3 kA1 = Vector3(1, 1, 0).Normalized();
const Vector3 kA2 = Vector3(-1, 1, 1).Normalized();
const RotationMatrix kRotation(30.0, -45.0, 110.0);

// The same operation on the two kinds; other is a field of the same kind
// holding kOther.
struct ElectricOperation {
    const char* name;
    std::function<void(ElecField& field, const ElecField& other)> apply;
};

const ElectricOperation kElectricOperations[] = {
    {"none", [](ElecField&, const ElecField&) {}},
    {"to local frame", [](ElecField& f, const ElecField&) { f.ToLocalFrame(kA1, kA2); }},
    {"from local frame", [](ElecField& f, const ElecField&) { f.FromLocalFrame(kA1, kA2); }},
    {"change frame",
     [](ElecField& f, const ElecField&) { f.ChangeFrame(kA1, kA2, kA2, Vector3(0, 0, 1)); }},
    {"from axes",
     [](ElecField& f, const ElecField&) { f.FromAxes(kA2, kA1, Vector3(0.6, 0, 0.8)); }},
    {"rotate", [](ElecField& f, const ElecField&) { f.Rotate(kRotation); }},
    {"inverse rotate", [](ElecField& f, const ElecField&) { f.InverseRotate(kRotation); }},
    {"reflect",
     [](ElecField& f, const ElecField&) {
         f.ApplyReflectionCoefficients(Vector3(0.6, 0.8, 0), Vector3(), Complex(0.3, -0.9),
                                       Complex(-0.7, 0.2));
     }},
    {"add", [](ElecField& f, const ElecField& o) { f.Add(o); }},
    {"subtract", [](ElecField& f, const ElecField& o) { f.Subtract(&o); }},
    {"scale", [](ElecField& f, const ElecField&) { f.Scale(-2.5); }},
    {"multiply", [](ElecField& f, const ElecField&) { f.Multiply(Complex(0.3, 1.7)); }},
    {"scale components",
     [](ElecField& f, const ElecField&) {
         f.ScaleComponents(Complex(2, 0), Complex(0, 1), Complex(-1, 3));
     }},
    {"propagate",
     [](ElecField& f, const ElecField&) {
         f.SetSource(2, Vector3(1, 0, 0), Vector3(), 1.5, 4.0);
         f.propagate(Vector3(0.3, 1.2, -2.0));
     }},
    {"constant current",
     [](ElecField& f, const ElecField&) {
         // The three-part field takes A of a current whose sine and cosine
         // coefficients cannot matter, its sine and cosine parts being 0.
         if (f.GetKind() == 1) {
             f.MultiplyByCurrent(ConstantCurrent(Complex(2, -1)));
         } else {
             f.MultiplyByCurrent(CurrentCSC(Complex(2, -1), Complex(5, 5), Complex(-3, 1)));
         }
     }},
    {"copy and clone", [](ElecField& f, const ElecField& o) { f.CopyFrom(*o.Clone()); }},
};

TEST(ConstantBasisFieldTest, OnePartElectricFieldAgreesWithTheConstantPartOfThreeParts) {
    const Vector3 tangent = Vector3(2, -1, 2) / 3.0;
    for (const ElectricOperation& operation : kElectricOperations) {
        SCOPED_TRACE(operation.name);
        ElecFieldC one;
        one.SetPart(kField);
        ElecFieldC oneOther;
        oneOther.SetPart(kOther);
        ElecFieldCSC three;
        three.SetParts(ComplexVector(), ComplexVector(), kField);
        ElecFieldCSC threeOther;
        threeOther.SetParts(ComplexVector(), ComplexVector(), kOther);
        for (ElecField* field :
             {static_cast<ElecField*>(&one), static_cast<ElecField*>(&three),
              static_cast<ElecField*>(&oneOther), static_cast<ElecField*>(&threeOther)}) {
            field->ComputeTangential(tangent);
        }
        operation.apply(one, oneOther);
        operation.apply(three, threeOther);
        // The same arithmetic on the same numbers: equal to the last bit.
        const ComplexVector totalOne = one.TotalVector();
        const ComplexVector totalThree = three.TotalVector();
        EXPECT_EQ(totalOne.x, totalThree.x);
        EXPECT_EQ(totalOne.y, totalThree.y);
        EXPECT_EQ(totalOne.z, totalThree.z);
        Complex x, y, z;
        one.TotalComponents(x, y, z);
        EXPECT_EQ(x, three.E1Component(1));
        EXPECT_EQ(y, three.E2Component(1));
        EXPECT_EQ(z, three.E3Component(1));
        EXPECT_EQ(one.TotalTangential(), three.TotalTangential());
        EXPECT_EQ(one.EtanConst(), three.EtanConst());
        EXPECT_EQ(one.GetPoint(), three.GetPoint());
        EXPECT_EQ(one.GetRadius1(), three.GetRadius1());
        EXPECT_EQ(one.GetSourceAxis(), three.GetSourceAxis());
    }
}

TEST(ConstantBasisFieldTest, ComponentFillsTheOnePartOfTheResult) {
    ElecFieldC field;
    field.SetPart(kField);
    ElecFieldC result;
    field.Component(result, Vector3(0, 0, 2), 3);
    EXPECT_EQ(result.E3Component(1), Complex(6, -2));
    EXPECT_EQ(result.E1Component(1), Complex());
}

// The same operation on the two kinds of magnetic field, each holding the
// factor f = (0.4, -1.1) in its constant part only.
struct MagneticOperation {
    const char* name;
    std::function<void(MagneticField& field, const MagneticField& other)> apply;
};

const MagneticOperation kMagneticOperations[] = {
    {"cross product", [](MagneticField& h, const MagneticField&) { h.SetCrossProduct(kA1, kA2); }},
    {"scale components",
     [](MagneticField& h, const MagneticField&) {
         h.ScaleComponents(Complex(2, 0), Complex(0, 1), Complex(-1, 3));
     }},
    {"frames",
     [](MagneticField& h, const MagneticField&) {
         h.ScaleComponents(Complex(2, 0), Complex(0, 1), Complex(-1, 3));
         h.ChangeFrame(kA1, kA2, kA2, Vector3(0, 0, 1));
     }},
    {"reflect and add",
     [](MagneticField& h, const MagneticField& o) {
         h.SetCrossProduct(kA1, Vector3(0, 0, 1));
         h.ApplyReflectionCoefficients(Vector3(0.6, 0.8, 0), Vector3(), Complex(0.3, -0.9),
                                       Complex(-0.7, 0.2));
         h.Add(o);
     }},
    {"multiply",
     [](MagneticField& h, const MagneticField&) {
         h.SetCrossProduct(kA2, kA1);
         h.Multiply(Complex(-1, 0.5));
     }},
    {"constant current",
     [](MagneticField& h, const MagneticField&) {
         h.SetCrossProduct(kA2, kA1);
         if (h.GetKind() == 1) {
             h.MultiplyByCurrent(ConstantCurrent(Complex(2, -1)));
         } else {
             h.MultiplyByCurrent(CurrentCSC(Complex(2, -1), Complex(5, 5), Complex(-3, 1)));
         }
     }},
    {"copy", [](MagneticField& h, const MagneticField& o) { h.CopyFrom(o); }},
};

TEST(ConstantBasisFieldTest, OnePartMagneticFieldAgreesWithTheConstantPartOfThreeParts) {
    const Complex factor(0.4, -1.1);
    for (const MagneticOperation& operation : kMagneticOperations) {
        SCOPED_TRACE(operation.name);
        MagneticFieldC one;
        one.SetFactor(factor);
        MagneticFieldC oneOther;
        oneOther.SetFactor(Complex(1, 1));
        oneOther.SetCrossProduct(kA2, Vector3(1, 0, 0));
        MagneticFieldCSC three;
        three.SetFactors(Complex(), Complex(), factor);
        MagneticFieldCSC threeOther;
        threeOther.SetFactors(Complex(), Complex(), Complex(1, 1));
        threeOther.SetCrossProduct(kA2, Vector3(1, 0, 0));
        operation.apply(one, oneOther);
        operation.apply(three, threeOther);
        // The same arithmetic on the same numbers: equal to the last bit.
        EXPECT_EQ(one.TotalX(), three.TotalX());
        EXPECT_EQ(one.TotalY(), three.TotalY());
        EXPECT_EQ(one.TotalZ(), three.TotalZ());
        EXPECT_EQ(one.Component2(1), three.Component2(1));
        EXPECT_EQ(one.ConstantFactor(), three.ConstantFactor());
    }
}

TEST(ConstantBasisFieldTest, TravellingWaveFromAOnePartElectricField) {
    ElecFieldC e;
    e.SetPart(kField);
    ElecFieldCSC e3;
    e3.SetParts(ComplexVector(), ComplexVector(), kField);
    MagneticFieldC h;
    MagneticFieldCSC h3;
    h.SetFromFarEField(e, kA1);
    h3.SetFromFarEField(e3, kA1);
    EXPECT_EQ(h.TotalX(), h3.TotalX());
    EXPECT_EQ(h.TotalZ(), h3.TotalZ());
}

TEST(ConstantBasisFieldTest, WhatNeedsThreePartsIsRefused) {
    ElecFieldC e;
    MagneticFieldC h;
    BasisTermCSC term;
    term.a = 1.0;
    const CurrentCSC current(Complex(1, 0), Complex(), Complex());
    ElecFieldCSC e3;
    MagneticFieldCSC h3;
    const char* const termRefusal =
        "ElecFieldC : A term of the constant + sine + cosine basis needs three field parts";
    EXPECT_EQ(test::FatalText([&] { e.TestBasisTerm(term); }), termRefusal);
    EXPECT_EQ(test::FatalText([&] { e.MultiplyByTerm(term); }), termRefusal);
    EXPECT_EQ(test::FatalText([&] { e.MultiplyByCurrent(current); }),
              "ElecFieldC : A current of 3 parts needs as many field parts");
    EXPECT_EQ(test::FatalText([&] { h.MultiplyByCurrent(current); }),
              "MagneticFieldC : A current of 3 parts needs as many field parts");
    EXPECT_EQ(test::FatalText([&] { e.PartVector(2); }),
              "ElecFieldC : Illegal current component requested \n");
    EXPECT_EQ(test::FatalText([&] { h.Component1(2); }),
              "MagneticField : MagneticField Error - Illegal current component requested \n ");
    EXPECT_EQ(test::FatalText([&] { e.Add(e3); }),
              "ElecFieldC : Fields of 1 and 3 parts cannot be combined");
    EXPECT_EQ(test::FatalText([&] { e3.Subtract(e); }),
              "ElecFieldCSC : Fields of 3 and 1 parts cannot be combined");
    EXPECT_EQ(test::FatalText([&] { h.Add(h3); }),
              "MagneticFieldC : Fields of 1 and 3 parts cannot be combined");
    EXPECT_EQ(test::FatalText([&] { h3.CopyFrom(h); }),
              "MagneticFieldCSC : Fields of 3 and 1 parts cannot be combined");
}

TEST(ConstantBasisFieldTest, PrintOutsListTheOnePart) {
    ElecFieldC field;
    field.SetPart(ComplexVector(Complex(3, 4), Complex(0, -2), Complex(1e-21, 0)));
    field.SetPoint(1.5, -2, 0.25);
    test::CapturedOutput output;
    field.PrintNearFieldRow(output.File());
    EXPECT_EQ(output.Text(),
              "      1.5000    -2.0000     0.2500      5.000E+00    53.13     2.000E+00   -90.00  "
              "   1.000E-21     0.00 \n");
    field.PrintPartsMagnitudePhase();
    EXPECT_EQ(output.Text(),
              "(5.000000e+00    53.130)    (2.000000e+00   -90.000)    (1.000000e-21     0.000)    "
              "(5.385165e+00   -36.870) \n");
    field.ComputeTangential(Vector3(1, 0, 0));
    field.Print(2);
    EXPECT_EQ(output.Text(), "EtanConst = (3.000000, 4.000000) \n\n");
    field.Print(1);
    EXPECT_EQ(output.Text(),
              "E1Const = (3.000000, 4.000000) \n\n"
              "E2Const = (0.000000, -2.000000) \n\n"
              "E3Const = (0.000000, 0.000000) \n\n");
}

}  // namespace
}  // namespace orvo
