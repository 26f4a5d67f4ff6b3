// The method-of-moments solution checked against physics, each case a small
// deck run through the engine: the input impedance, current and pattern of a
// half-wave dipole, the closed forms of a short dipole, power balance,
// reciprocity, scaling, the near field against the far field, and symmetric
// structures against the same structure written wire by wire.
//
// Tolerances: the solution is double precision and the print-out carries
// five significant digits (each value within 5e-5 of itself), so results that
// are equal in the model agree to 2e-4; a thin-wire model with a few
// segments per wire converges to its limit only within a few per cent; each
// tolerance below names what it allows for.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::BlockRows;
using test::InputParameters;
using test::InputRow;
using test::Near;
using test::SolvedDeck;
using test::SolveDeck;
using test::ValueAfter;

constexpr double kPi = 3.14159265358979323846;

// A deck of one structure: the geometry cards, GE, then the control cards
// and EN. One wavelength is one metre at the default 299.7925 MHz.
std::string Deck(const std::string& geometry, const std::string& control) {
    return "CM solution test\nCE\n" + geometry + "GE\n" + control + "EN\n";
}

// The half-wave dipole along z with 21 segments of radius 0.001 wavelength,
// fed at its centre segment 11 with 1 V.
const char* const kHalfWaveDipole = "GW 1 21 0 0 -0.25 0 0 0.25 0.001\n";
const char* const kCentreFeed = "EX 0 1 11 0 1.0 0.0\n";

SolvedDeck Solve(const std::string& geometry, const std::string& control) {
    SolvedDeck run = SolveDeck(Deck(geometry, control));
    EXPECT_EQ(run.exitCode, 0) << run.console;
    return run;
}

// The current (amperes) of segment in the n-th CURRENTS AND LOCATION block.
std::complex<double> SegmentCurrent(const std::string& output, int segment,
                                    std::size_t occurrence = 0) {
    for (const std::vector<double>& row : BlockRows(output, "CURRENTS AND LOCATION", occurrence)) {
        if (static_cast<int>(row[0]) == segment) return {row[6], row[7]};
    }
    ADD_FAILURE() << "no current of segment " << segment;
    return {};
}

TEST(HalfWaveDipole, InputImpedanceIsAbout85PlusJ48Ohm) {
    const SolvedDeck run = Solve(kHalfWaveDipole, std::string(kCentreFeed) + "XQ\n");
    const std::vector<InputRow> rows = InputParameters(run.output);
    ASSERT_EQ(rows.size(), 1u) << run.output;
    EXPECT_EQ(rows[0].tag, 1);
    EXPECT_EQ(rows[0].segment, 11);
    // The thin-wire model of this dipole moves by up to 2 ohms in either part
    // between 11 and 41 segments; 85 + j48 ohm is its value at 21.
    EXPECT_TRUE(Near(rows[0].resistance, 85.0, 2.0));
    EXPECT_TRUE(Near(rows[0].reactance, 48.0, 2.0));
    // Z = V / I and the power 0.5 Re(V conj I) of the printed current, whose
    // five digits move 1 / I by up to 1e-4 of |Z|.
    const std::complex<double> current(rows[0].currentRe, rows[0].currentIm);
    EXPECT_TRUE(Near(rows[0].resistance, (1.0 / current).real(), 3e-4 * rows[0].resistance));
    EXPECT_TRUE(Near(rows[0].power, 0.5 * current.real(), 2e-4 * rows[0].power));
}

TEST(HalfWaveDipole, CurrentsAreSymmetricAboutTheFeed) {
    const SolvedDeck run = Solve(kHalfWaveDipole, std::string(kCentreFeed) + "XQ\n");
    const std::vector<std::vector<double>> rows = BlockRows(run.output, "CURRENTS AND LOCATION");
    ASSERT_EQ(rows.size(), 21u);
    const double peak = std::abs(SegmentCurrent(run.output, 11));
    for (int k = 1; k <= 10; ++k) {
        const std::complex<double> below = SegmentCurrent(run.output, k);
        const std::complex<double> above = SegmentCurrent(run.output, 22 - k);
        // Equal in the model: five printed digits, 2e-4 of the peak.
        EXPECT_LT(std::abs(below - above), 2e-4 * peak) << "segments " << k << " and " << 22 - k;
        // The current falls towards the free ends (the feed segment itself
        // dips slightly below its neighbours).
        if (k < 10) {
            EXPECT_LT(std::abs(below), std::abs(SegmentCurrent(run.output, k + 1)));
        }
    }
}

TEST(HalfWaveDipole, GainIs215DbiBroadsideAndFlatInAzimuth) {
    const SolvedDeck run =
        Solve(kHalfWaveDipole, std::string(kCentreFeed) + "RP 0 1 13 1000 90 0 0 30\n");
    const std::vector<std::vector<double>> rows = BlockRows(run.output, "RADIATION PATTERNS");
    ASSERT_EQ(rows.size(), 13u);
    for (const std::vector<double>& row : rows) {
        // Directivity 1.641 of the sinusoidal current is 2.15 dBi; the finite
        // radius and segmentation move it by a few hundredths of a dB.
        EXPECT_TRUE(Near(row[4], 2.15, 0.05)) << "phi " << row[1];
        EXPECT_TRUE(Near(row[4], rows[0][4], 0.01)) << "phi " << row[1];
        // Vertical polarisation only: E-phi vanishes.
        EXPECT_EQ(row[3], -999.99);
    }
}

TEST(HalfWaveDipole, AveragePowerGainIsOneAndTheRadiatedPowerTheInputPower) {
    const SolvedDeck run =
        Solve(kHalfWaveDipole, std::string(kCentreFeed) + "RP 0 37 13 1001 0 0 5 30\n");
    // The sum over 5-degree bands of a lossless antenna's power gain is 4 pi
    // within the quadrature error of the bands (well below 1 %).
    EXPECT_TRUE(Near(ValueAfter(run.output, "AVERAGE POWER GAIN="), 1.0, 0.02));
    EXPECT_TRUE(Near(ValueAfter(run.output, "SOLID ANGLE USED IN AVERAGING=("), 4.0, 1e-4));
    const double input = ValueAfter(run.output, "INPUT POWER   =");
    EXPECT_GT(input, 0.0);
    EXPECT_EQ(ValueAfter(run.output, "RADIATED POWER="), input);
    EXPECT_EQ(ValueAfter(run.output, "STRUCTURE LOSS="), 0.0);
    EXPECT_EQ(ValueAfter(run.output, "EFFICIENCY    ="), 100.0);
}

// A short dipole of 0.05 wavelength in 21 segments (length over radius 119).
TEST(ShortDipole, RadiationResistanceAndGainFollowTheClosedForms) {
    const SolvedDeck run =
        Solve("GW 1 21 0 0 -0.025 0 0 0.025 0.00002\n", "EX 0 1 11 0 1.0 0.0\nRP 0 1 1 0 90 0\n");
    const std::vector<InputRow> rows = InputParameters(run.output);
    ASSERT_EQ(rows.size(), 1u);
    // 20 pi^2 (l / lambda)^2 of a triangular current; the sinusoidal current
    // differs by well under 1 % at this length, the segmentation by up to 2 %.
    const double expected = 20.0 * kPi * kPi * 0.05 * 0.05;
    EXPECT_TRUE(Near(rows[0].resistance, expected, 0.03 * expected));
    // Strongly capacitive: a short dipole is far below resonance.
    EXPECT_LT(rows[0].reactance, -1000.0);
    // Directivity 1.5 of a current element: 1.76 dBi.
    const std::vector<std::vector<double>> pattern = BlockRows(run.output, "RADIATION PATTERNS");
    ASSERT_EQ(pattern.size(), 1u);
    EXPECT_TRUE(Near(pattern[0][4], 1.76, 0.03));
}

// Two unlike dipoles: A (tag 1, 0.5 m along z, 21 segments, centre segment
// 11) and B (tag 2, 0.3 m slanted, 13 segments, centre segment 7, number 28).
TEST(Reciprocity, EachDipoleDrivenWithOneVoltGivesTheOtherTheSameCurrent) {
    const std::string geometry =
        "GW 1 21 0 0 -0.25 0 0 0.25 0.001\nGW 2 13 0.6 0.2 -0.1 0.75 0.3 0.14 0.002\n";
    const SolvedDeck driveA = Solve(geometry, "EX 0 1 11 0 1.0 0.0\nXQ\n");
    const SolvedDeck driveB = Solve(geometry, "EX 0 2 7 0 1.0 0.0\nXQ\n");
    const std::complex<double> inB = SegmentCurrent(driveA.output, 28);
    const std::complex<double> inA = SegmentCurrent(driveB.output, 11);
    EXPECT_GT(std::abs(inA), 1e-5);
    // Point matching with unequal segments is reciprocal only to the
    // discretisation: 1.1e-3 here.
    EXPECT_LT(std::abs(inA - inB), 0.01 * std::abs(inA)) << inA << " " << inB;
}

// Lengths in wavelengths are all the solution sees: the dipole ten times as
// large at a tenth of the frequency has the same impedance and pattern.
TEST(Scaling, TenTimesTheGeometryAtATenthOfTheFrequencyChangesNothing) {
    const std::string control = "EX 0 1 11 0 1.0 0.0\nRP 0 1 2 1000 60 0 0 45\n";
    const SolvedDeck small = Solve(kHalfWaveDipole, "FR 0 1 0 0 299.7925\n" + control);
    const SolvedDeck large =
        Solve("GW 1 21 0 0 -2.5 0 0 2.5 0.01\n", "FR 0 1 0 0 29.97925\n" + control);
    const InputRow a = InputParameters(small.output).at(0);
    const InputRow b = InputParameters(large.output).at(0);
    // Five printed digits; the card values, read as float, change the
    // ratios of the two decks by 1e-7.
    EXPECT_TRUE(Near(b.resistance, a.resistance, 2e-4 * a.resistance));
    EXPECT_TRUE(Near(b.reactance, a.reactance, 2e-4 * a.reactance));
    const std::vector<std::vector<double>> gainsA = BlockRows(small.output, "RADIATION PATTERNS");
    const std::vector<std::vector<double>> gainsB = BlockRows(large.output, "RADIATION PATTERNS");
    ASSERT_EQ(gainsA.size(), 2u);
    ASSERT_EQ(gainsB.size(), 2u);
    // One unit of the last printed digit.
    for (std::size_t i = 0; i < gainsA.size(); ++i) {
        EXPECT_TRUE(Near(gainsB[i][4], gainsA[i][4], 0.011));
    }
}

// |E| of the near field 20 wavelengths out against the pattern's field at
// the same range, and the wave impedance there.
TEST(NearAndFarField, AgreeTwentyWavelengthsAway) {
    const std::string control = std::string(kCentreFeed) +
                                "XQ\nRP 0 1 1 0 60 30 0 0 20\nNE 0 1 1 1 15 8.66025 10\n"
                                "NH 0 1 1 1 15 8.66025 10\n";
    const SolvedDeck run = Solve(kHalfWaveDipole, control);
    const std::vector<std::vector<double>> far = BlockRows(run.output, "RADIATION PATTERNS");
    const std::vector<std::vector<double>> electric = BlockRows(run.output, "NEAR ELECTRIC FIELDS");
    const std::vector<std::vector<double>> magnetic = BlockRows(run.output, "NEAR MAGNETIC FIELDS");
    ASSERT_EQ(far.size(), 1u);
    ASSERT_EQ(electric.size(), 1u);
    ASSERT_EQ(magnetic.size(), 1u);
    const auto magnitude = [](const std::vector<double>& row) {
        return std::sqrt(row[3] * row[3] + row[5] * row[5] + row[7] * row[7]);
    };
    const double farField = std::hypot(far[0][7], far[0][9]);
    const double nearField = magnitude(electric[0]);
    // The induction and static terms are 1 / (k r) = 0.8 % of the radiation
    // term at 20 wavelengths and add in quadrature.
    EXPECT_TRUE(Near(nearField, farField, 0.01 * farField)) << nearField << " " << farField;
    EXPECT_TRUE(Near(nearField / magnitude(magnetic[0]), 376.7, 0.01 * 376.7));
}

// Symmetric structures are solved through the block-cyclic system; the same
// structure written wire by wire is solved as one dense system. Two sources
// of different voltage make the excitation unsymmetric.
struct SymmetricCase {
    const char* name;
    // The symmetry line of the symmetric structure's segmentation block.
    const char* symmetryLine;
    std::string symmetric;
    std::string wireByWire;
    std::string control;
};

class Symmetry : public testing::TestWithParam<SymmetricCase> {};

TEST_P(Symmetry, GivesTheImpedancesOfTheSameStructureWireByWire) {
    const SymmetricCase& c = GetParam();
    const SolvedDeck symmetric = Solve(c.symmetric, c.control);
    const SolvedDeck plain = Solve(c.wireByWire, c.control);
    EXPECT_NE(symmetric.output.find(c.symmetryLine), std::string::npos) << c.name;
    const std::vector<InputRow> a = InputParameters(symmetric.output);
    const std::vector<InputRow> b = InputParameters(plain.output);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Both are double-precision solutions of the same equations: equal
        // to their five printed digits.
        const double magnitude = std::hypot(b[i].resistance, b[i].reactance);
        EXPECT_TRUE(Near(a[i].resistance, b[i].resistance, 2e-4 * magnitude));
        EXPECT_TRUE(Near(a[i].reactance, b[i].reactance, 2e-4 * magnitude));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Structures, Symmetry,
    testing::Values(
        // Four dipoles 0.3 m from the z axis, 90 degrees apart.
        SymmetricCase{"rotation", "STRUCTURE HAS   4 FOLD ROTATIONAL SYMMETRY",
                      "GW 1 11 0.3 0 -0.24 0.3 0 0.24 0.002\nGR 1 4\n",
                      "GW 1 11 0.3 0 -0.24 0.3 0 0.24 0.002\nGW 2 11 0 0.3 -0.24 0 0.3 0.24 0.002\n"
                      "GW 3 11 -0.3 0 -0.24 -0.3 0 0.24 0.002\n"
                      "GW 4 11 0 -0.3 -0.24 0 -0.3 0.24 0.002\n",
                      "EX 0 1 6 0 1.0 0.0\nEX 0 2 6 0 0.5 0.5\nXQ\n"},
        // A dipole and its mirror image in the yz plane.
        SymmetricCase{"plane", "STRUCTURE HAS 1 PLANES OF SYMMETRY",
                      "GW 1 11 0.3 0.1 -0.24 0.3 0.1 0.24 0.002\nGX 1 100\n",
                      "GW 1 11 0.3 0.1 -0.24 0.3 0.1 0.24 0.002\n"
                      "GW 2 11 -0.3 0.1 -0.24 -0.3 0.1 0.24 0.002\n",
                      "EX 0 1 6 0 1.0 0.0\nEX 0 2 6 0 0.5 0.5\nXQ\n"}),
    [](const testing::TestParamInfo<SymmetricCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvo
