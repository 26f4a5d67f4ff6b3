// Far-field vectors: spherical components, the polarisation ellipse of known
// waves (linear, right and left circular, elliptic), gains and reflection.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FieldVector.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::CapturedOutput;

constexpr double kPi = 3.14159265358979323846;

// A field vector in direction (theta, phi) with the given spherical
// components, built from their cartesian sum.
FieldVector FromSpherical(double theta, double phi, const Complex& eTheta, const Complex& ePhi) {
    const Vector3 thetaHat(std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi),
                           -std::sin(theta));
    const Vector3 phiHat(-std::sin(phi), std::cos(phi), 0.0);
    FieldVector field;
    field.Set(eTheta * thetaHat.x + ePhi * phiHat.x, eTheta * thetaHat.y + ePhi * phiHat.y,
              eTheta * thetaHat.z + ePhi * phiHat.z);
    field.ToSpherical(theta, phi, 1.0);
    return field;
}

// The sense of rotation of the real field Re(E e^{jwt}) seen along the
// direction of propagation r^: E(t = 0) x E(wt = pi/2) along +r^ is a
// right-handed (IEEE) rotation, along -r^ a left-handed one.
const char* PhysicalSense(const Complex& eTheta, const Complex& ePhi) {
    // In the (theta^, phi^, r^) frame: E(0) = (Re Et, Re Ep), E(pi/2) =
    // (-Im Et, -Im Ep).
    const double along = eTheta.re * -ePhi.im - ePhi.re * -eTheta.im;
    return along > 0.0 ? "RIGHT " : "LEFT  ";
}

struct PolarisationCase {
    const char* name;
    Complex eTheta;
    Complex ePhi;
    double axialRatio;
    double tilt;
    const char* sense;  // null: from the physics of the rotation
};

TEST(FieldVectorTest, PolarisationOfKnownWaves) {
    const PolarisationCase cases[] = {
        {"vertical", Complex(1, 0), Complex(), 0.0, 0.0, "LINEAR"},
        {"horizontal", Complex(), Complex(0, 2), 0.0, 90.0, "LINEAR"},
        {"slant 45", Complex(1, 1), Complex(1, 1), 0.0, 45.0, "LINEAR"},
        {"slant -45", Complex(0, 1), Complex(0, -1), 0.0, -45.0, "LINEAR"},
        {"circular, phi leading", Complex(1, 0), Complex(0, 1), 1.0, 0.0, nullptr},
        {"circular, phi lagging", Complex(1, 0), Complex(0, -1), 1.0, 0.0, nullptr},
        {"elliptic 2:1", Complex(0, 2), Complex(-1, 0), 0.5, 0.0, nullptr},
        {"elliptic 1:3 along phi", Complex(0, -1), Complex(3, 0), 1.0 / 3.0, 90.0, nullptr},
    };
    for (const PolarisationCase& c : cases) {
        for (const auto& [theta, phi] : {std::pair{0.7, 1.1}, {2.0, 4.0}}) {
            FieldVector field = FromSpherical(theta, phi, c.eTheta, c.ePhi);
            field.ComputePolarisation();
            const std::string sense =
                c.sense != nullptr ? c.sense : PhysicalSense(c.eTheta, c.ePhi);
            EXPECT_EQ(std::string(field.GetSense()), sense) << c.name;
            // A few double roundings (the tilt in degrees).
            EXPECT_NEAR(field.GetAxialRatio(), c.axialRatio, 1e-13) << c.name;
            if (c.axialRatio < 0.999) {
                // An axis direction is defined up to 180 degrees.
                const double turn = std::remainder(field.GetTiltAngle() - c.tilt, 180.0);
                EXPECT_NEAR(turn, 0.0, 1e-12) << c.name;
            }
        }
    }
}

TEST(FieldVectorTest, CircularSensesFollowTheIeeeConvention) {
    // With e^{jwt}, E = theta^ - j phi^ turns right-handed about the outward
    // direction, E = theta^ + j phi^ left-handed.
    FieldVector right = FromSpherical(1.0, 0.5, Complex(1, 0), Complex(0, -1));
    right.ComputePolarisation();
    EXPECT_STREQ(right.GetSense(), "RIGHT ");
    FieldVector left = FromSpherical(1.0, 0.5, Complex(1, 0), Complex(0, 1));
    left.ComputePolarisation();
    EXPECT_STREQ(left.GetSense(), "LEFT  ");
}

TEST(FieldVectorTest, ZFieldAtTheHorizonIsMinusETheta) {
    FieldVector field;
    field.Set(Complex(), Complex(), Complex(1, 0));
    field.ToSpherical(kPi / 2.0, 0.3, 1.0);
    // cos(pi / 2) of the double nearest pi / 2 is 6.1e-17.
    EXPECT_NEAR(field.ETheta().re, -1.0, 1e-15);
    EXPECT_EQ(field.EPhi(), Complex());
    EXPECT_NEAR(Abs(field.ERadial()), 0.0, 1e-15);
    EXPECT_EQ(field.GetState(), 2);
    field.ComputePolarisation();
    EXPECT_STREQ(field.GetSense(), "LINEAR");
    EXPECT_EQ(field.GetAxialRatio(), 0.0);
    EXPECT_EQ(field.GetTiltAngle(), 0.0);
    // Without a range the radial component is left at 0.
    field.Set(Complex(), Complex(), Complex(1, 0));
    field.ToSpherical(0.0, 0.0, 0.0);
    EXPECT_EQ(field.ERadial(), Complex());
    EXPECT_EQ(field.GetState(), 2);
}

TEST(FieldVectorTest, ThetaBeyondPiIsTheMirroredDirection) {
    // theta = 200 degrees is theta = 160 degrees with phi turned by pi: the
    // same point of the sphere, so the same unit vectors.
    FieldVector a;
    a.Set(Complex(1, 0), Complex(0, 2), Complex(-1, 1));
    FieldVector b = a;
    a.ToSpherical(200.0 * kPi / 180.0, 0.4, 1.0);
    b.ToSpherical(160.0 * kPi / 180.0, 0.4 + kPi, 1.0);
    // A few roundings of components of order 2.
    EXPECT_NEAR(a.ETheta().re, b.ETheta().re, 1e-14);
    EXPECT_NEAR(a.EPhi().im, b.EPhi().im, 1e-14);
    EXPECT_NEAR(a.ERadial().im, b.ERadial().im, 1e-14);
}

TEST(FieldVectorTest, GainsAndPowerDensity) {
    FieldVector field = FromSpherical(1.0, 2.0, Complex(3, 0), Complex(0, 4));
    field.SetPowerFactors(0.01, 2.0);
    field.ComputePolarisation();
    // A few roundings of values of order 10 to 100.
    EXPECT_NEAR(field.VerticalGain(), 10.0 * std::log10(0.09), 1e-13);
    EXPECT_NEAR(field.HorizontalGain(), 10.0 * std::log10(0.16), 1e-13);
    EXPECT_NEAR(field.TotalGain(), 10.0 * std::log10(0.25), 1e-13);
    // A 4:3 ellipse along phi: major axis 4, minor 3.
    EXPECT_NEAR(field.MajorAxisGain(), 10.0 * std::log10(0.16), 1e-13);
    EXPECT_NEAR(field.MinorAxisGain(), 10.0 * std::log10(0.09), 1e-13);
    EXPECT_NEAR(field.PowerDensity(), 50.0, 1e-13);
    EXPECT_NEAR(field.ThetaMagnitude(), 3.0, 1e-14);
    EXPECT_NEAR(field.PhiPhase(), 90.0, 1e-13);
}

TEST(FieldVectorTest, NoFieldHasNoPolarisationAndNoGain) {
    FieldVector field = FromSpherical(1.0, 1.0, Complex(), Complex());
    field.SetPowerFactors(1.0, 1.0);
    field.ComputePolarisation();
    EXPECT_STREQ(field.GetSense(), "N/A   ");
    EXPECT_EQ(field.GetAxialRatio(), 0.0);
    EXPECT_DOUBLE_EQ(field.TotalGain(), -999.99);
    EXPECT_DOUBLE_EQ(field.MajorAxisGain(), -999.99);
}

TEST(FieldVectorTest, VeryEllipticalFieldsStayWithinTheAxialRatioLimit) {
    for (const double small : {1e-3, 1e-5, 1e-8}) {
        FieldVector field = FromSpherical(0.5, 0.5, Complex(0, small), Complex(1, 0));
        field.ComputePolarisation();
        EXPECT_LE(field.GetAxialRatio(), 999.0);
        EXPECT_TRUE(std::isfinite(field.GetAxialRatio()));
    }
}

TEST(FieldVectorTest, ReflectionAndArithmetic) {
    FieldVector field;
    field.Set(Complex(1, 0), Complex(2, 0), Complex(3, 0));
    field.ApplyReflectionCoefficients(Vector3(0, 0, 1), Vector3(), Complex(-1, 0), Complex(1, 0));
    EXPECT_EQ(field.Ez(), Complex(-3, 0));
    EXPECT_EQ(field.Ex(), Complex(1, 0));
    field.ApplyReflectionCoefficients(Vector3(0, 1, 0), Vector3(), Complex(-1, 0), Complex(-1, 0));
    EXPECT_EQ(field.Ey(), Complex(-2, 0));
    FieldVector other;
    other.SetFromComplexVector(ComplexVector(Complex(0, 1), Complex(), Complex()));
    field.Add(other);
    field.AddComponents(Complex(), Complex(1, 0), Complex());
    field.Multiply(Complex(0, 1));
    // ((-1 + j), -1, 3) times j.
    EXPECT_EQ(field.Ex(), Complex(-1, -1));
    EXPECT_EQ(field.Ey(), Complex(0, -1));
    field.Clear();
    EXPECT_EQ(field.Ex(), Complex());
    EXPECT_EQ(field.GetState(), 0);
}

TEST(FieldVectorTest, PrintCartesian) {
    FieldVector field;
    field.Set(Complex(0, 2), Complex(-1, 0), Complex());
    CapturedOutput output;
    field.PrintCartesian();
    EXPECT_EQ(
        output.Text(),
        "(2.000000e+00    90.000)    (1.000000e+00   180.000)    (0.000000e+00     0.000)  \n");
}

}  // namespace
}  // namespace orvo
