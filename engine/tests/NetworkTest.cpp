// The admittance matrices of networks and transmission lines at a frequency,
// their inverses and the port values of a solution, against the lossless
// line's closed form and the 2 x 2 matrix identities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "Complex.h"
#include "Network.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::CapturedOutput;

constexpr double kPi = 3.14159265358979323846;
// At 299.7925 MHz the wavelength is 1 m.
constexpr double kUnitWavelength = 299.7925;

// |a - b| within absolute + relative tolerance.
testing::AssertionResult Near(const Complex& a, const Complex& b, double tolerance) {
    const double limit = tolerance * (1.0 + Abs(b));
    if (Abs(a - b) <= limit) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << a.re << ", " << a.im << ") vs (" << b.re << ", " << b.im << ")";
}

// Y Z, element (row, column).
Complex ProductElement(const Network& n, int row, int column) {
    const Complex y[2][2] = {{n.Y11(), n.Y12()}, {n.Y21(), n.Y22()}};
    const Complex z[2][2] = {{n.Z11(), n.Z12()}, {n.Z21(), n.Z22()}};
    return y[row][0] * z[0][column] + y[row][1] * z[1][column];
}

struct LineCase {
    const char* name;
    double lengthInWavelengths;
    double impedance;  // negative: crossed
    Complex endOne;
    Complex endTwo;
};

class TransmissionLineMatrix : public testing::TestWithParam<LineCase> {};

// A lossless line of length l and impedance Z0, currents into both ports:
// Y11 = Y22 = -j cot(beta l) / Z0, Y12 = Y21 = j / (Z0 sin(beta l)), the
// shunt admittances added on the diagonal and Y12 negated for crossed
// conductors.
TEST_P(TransmissionLineMatrix, MatchesTheClosedFormAndInverts) {
    const LineCase& c = GetParam();
    // Any frequency: the length is given in its wavelengths.
    const double frequency = 150.0;
    const double wavelength = 299.7925 / frequency;
    TransmissionLine line(1, 1, 2, 5, c.lengthInWavelengths * wavelength, c.impedance, c.endOne,
                          c.endTwo, c.impedance < 0.0 ? 1 : 0);
    EXPECT_EQ(line.Frequency(), 0.0);
    EXPECT_EQ(line.Y12(), Complex());
    line.Update(frequency);
    EXPECT_EQ(line.Frequency(), frequency);
    const double betaL = 2.0 * kPi * c.lengthInWavelengths;
    const double z0 = std::fabs(c.impedance);
    const double diagonal = -std::cos(betaL) / std::sin(betaL) / z0;
    const double coupling = (1.0 / (z0 * std::sin(betaL))) * (c.impedance < 0.0 ? -1.0 : 1.0);
    // The same trigonometry: a few roundings.
    EXPECT_TRUE(Near(line.Y11(), c.endOne + Complex(0.0, diagonal), 1e-13));
    EXPECT_TRUE(Near(line.Y22(), c.endTwo + Complex(0.0, diagonal), 1e-13));
    EXPECT_TRUE(Near(line.Y12(), Complex(0.0, coupling), 1e-13));
    EXPECT_EQ(line.Y21(), line.Y12());
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Z is the inverse of a well-conditioned Y: a few roundings.
            EXPECT_TRUE(Near(ProductElement(line, row, column),
                             Complex(row == column ? 1.0 : 0.0, 0.0), 1e-12))
                << "element " << row << column;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TransmissionLineMatrix,
    testing::Values(LineCase{"QuarterWave", 0.25, 50.0, Complex(), Complex()},
                    LineCase{"EighthWaveCrossed", 0.125, -75.0, Complex(), Complex()},
                    LineCase{"Shunted", 0.3, 300.0, Complex(0.001, 0.002), Complex(0.0, -0.004)}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct TerminatedCase {
    const char* name;
    double lengthInWavelengths;
    double tolerance;
};

class TerminatedLine : public testing::TestWithParam<TerminatedCase> {};

// A 50-ohm line loaded by Z_L at port 2 (I2 = -V2 / Z_L) shows at port 1
// Z_in = Z0 (Z_L + j Z0 tan(beta l)) / (Z0 + j Z_L tan(beta l)): Z0^2 / Z_L
// at a quarter wave, Z_L itself at a half wave. At a whole half wavelength
// sin(beta l) vanishes; the line then keeps a finite matrix 0.001 rad from
// it, which moves Z_in by about 0.1 %.
TEST_P(TerminatedLine, ShowsTheTransformedLoadAndTakesInNoPower) {
    const TerminatedCase& c = GetParam();
    TransmissionLine line(1, 1, 2, 2, c.lengthInWavelengths, 50.0, Complex(), Complex(), 0);
    testing::internal::CaptureStdout();
    line.Update(kUnitWavelength);
    // det Y = 1 / Z0^2 for every lossless line: never a singular matrix.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const Complex load(73.0, 42.0);
    // I2 = Y21 V1 + Y22 V2 = -V2 / Z_L, so V2 = -Y21 V1 / (Y22 + 1 / Z_L).
    const Complex v1(1.0, 0.0);
    line.SetVoltage1(v1);
    line.SetVoltage2(-(line.Y21() * v1) / (line.Y22() + 1.0 / load));
    line.ComputeCurrents();
    const double t = std::tan(2.0 * kPi * c.lengthInWavelengths);
    const Complex jz0t(0.0, 50.0 * t);
    const Complex expected = 50.0 * (load + jz0t) / (50.0 + Complex(0.0, t) * load);
    EXPECT_TRUE(Near(line.PortImpedance(1), expected, c.tolerance));
    EXPECT_TRUE(Near(-line.PortImpedance(2), load, 1e-12));
    // A lossless line gives out at port 2 what it takes in at port 1.
    EXPECT_GT(line.Power1(), 0.0);
    EXPECT_NEAR(line.Power1() + line.Power2(), 0.0, 1e-13 * line.Power1());
}

INSTANTIATE_TEST_SUITE_P(Lengths, TerminatedLine,
                         // Away from whole half waves the closed form holds
                         // to a few roundings.
                         testing::Values(TerminatedCase{"QuarterWave", 0.25, 1e-12},
                                         TerminatedCase{"TenthWave", 0.1, 1e-12},
                                         TerminatedCase{"HalfWave", 0.5, 2e-3},
                                         TerminatedCase{"WholeWave", 1.0, 2e-3}),
                         [](const testing::TestParamInfo<TerminatedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TransmissionLineMatrixTest, ZeroLengthKeepsAFiniteMatrix) {
    // Two ports on one spot: the same limit as a whole half wavelength.
    TransmissionLine line(1, 1, 2, 2, 0.0, 50.0, Complex(), Complex(), 0);
    line.Update(kUnitWavelength);
    EXPECT_TRUE(std::isfinite(line.Y11().im));
    EXPECT_TRUE(std::isfinite(line.Y12().im));
}

TEST(TwoPortNetworkTest, HoldsTheCardMatrixAndInvertsItAtUpdate) {
    TwoPortNetwork network(1, 3, 2, 7, Complex(0.02, 0.01), Complex(-0.005, 0.002),
                           Complex(-0.004, 0.001), Complex(0.03, -0.02));
    EXPECT_EQ(network.Y21(), Complex(-0.004, 0.001));
    EXPECT_EQ(network.Z11(), Complex());
    network.Update(100.0);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            EXPECT_TRUE(Near(ProductElement(network, row, column),
                             Complex(row == column ? 1.0 : 0.0, 0.0), 1e-12));
        }
    }
    EXPECT_EQ(network.PortSegment(1), 3);
    EXPECT_EQ(network.PortSegment(2), 7);
}

TEST(TwoPortNetworkTest, SingularMatrixWarnsAndTakesLargeInverse) {
    TwoPortNetwork network(1, 3, 1, 4, Complex(), Complex(), Complex(), Complex());
    testing::internal::CaptureStdout();
    network.Update(100.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING TransmissionLine : Network Matrix is singular\n");
    for (const Complex& z : {network.Z11(), network.Z12(), network.Z21(), network.Z22()}) {
        EXPECT_EQ(z, Complex(1e6, 0.0));
    }
}

TEST(NetworkPortTest, ExcitationRowsAndOpenOrShortedPorts) {
    TwoPortNetwork network(2, 3, 4, 9, Complex(0.01, 0.0), Complex(0.0, 0.0), Complex(0.0, 0.0),
                           Complex(0.0, 0.0));
    // Port 1: 2 V across 100 ohms; port 2 open (no current) and port 2's
    // admittance with no voltage.
    network.SetVoltage1(Complex(2.0, 0.0));
    network.ComputeCurrents();
    EXPECT_TRUE(Near(network.PortCurrent(1), Complex(0.02, 0.0), 1e-15));
    EXPECT_DOUBLE_EQ(network.Power1(), 0.02);
    EXPECT_EQ(network.PortImpedance(2), Complex(1e6, 1e6));
    EXPECT_EQ(network.PortAdmittance(2), Complex(1e6, 1e6));
    CapturedOutput output;
    network.PrintExcitation(output.File(), 1);
    network.PrintExcitation(output.File(), 2);
    EXPECT_EQ(output.Text(),
              "    2     3 2.0000E+00 0.0000E+00 2.0000E-02 0.0000E+00 1.0000E+02 0.0000E+00 "
              "1.0000E-02 0.0000E+00 2.0000E-02\n"
              "    4     9 0.0000E+00 0.0000E+00 0.0000E+00 0.0000E+00 1.0000E+06 1.0000E+06 "
              "1.0000E+06 1.0000E+06 0.0000E+00\n");
}

}  // namespace
}  // namespace orvo
