// Input impedances of wires with segments down to 3e-4 wavelength, of
// tapered segmentations, thick wires and small loops: the cases where the
// test of a basis function cancels by up to 1e4 and rounding of the matrix
// turns into plainly wrong impedances. Checked against published values,
// closed forms, power balance and convergence under refinement.
//
// One wavelength is one metre at the default 299.7925 MHz.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::InputParameters;
using test::InputRow;
using test::Near;
using test::SolvedDeck;
using test::SolveDeck;
using test::ValueAfter;
using Impedance = std::complex<double>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMu0 = 4e-7 * kPi;
constexpr double kFrequencyHz = 299.7925e6;

std::string Deck(const std::string& geometry, const std::string& control) {
    return "CM accuracy test\nCE\n" + geometry + "GE\n" + control + "EN\n";
}

// The input impedance of the deck's only source, with the run's print-out.
struct Solution {
    Impedance impedance;
    std::string output;
};

Solution Solve(const std::string& deck) {
    const SolvedDeck run = SolveDeck(deck);
    EXPECT_EQ(run.exitCode, 0) << run.console;
    const std::vector<InputRow> rows = InputParameters(run.output);
    EXPECT_EQ(rows.size(), 1u) << run.output;
    if (rows.empty()) return {};
    return {Impedance(rows[0].resistance, rows[0].reactance), run.output};
}

// A half-wave dipole along z of the given segments (odd) and radius
// (wavelengths), fed with 1 V at its centre segment.
Solution HalfWaveDipole(int segments, const char* radius, const char* kernel = "") {
    return Solve(Deck(
        "GW 1 " + std::to_string(segments) + " 0 0 -0.25 0 0 0.25 " + radius + "\n",
        std::string(kernel) + "EX 0 1 " + std::to_string((segments + 1) / 2) + " 0 1 0\nXQ\n"));
}

testing::AssertionResult WithinFraction(Impedance actual, Impedance expected, double fraction) {
    if (std::abs(actual - expected) <= fraction * std::abs(expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << actual << " is not within " << fraction * 100.0 << " % of " << expected;
}

struct PublishedCase {
    const char* name;
    std::string deck;
    Impedance expected;
};

class PublishedImpedance : public testing::TestWithParam<PublishedCase> {};

// Within 0.1 %: the references are given to four or more digits.
TEST_P(PublishedImpedance, IsMetWithinATenthOfAPerCent) {
    const PublishedCase& c = GetParam();
    EXPECT_TRUE(WithinFraction(Solve(c.deck).impedance, c.expected, 1e-3));
}

std::string ThinDipoleDeck(int segments) {
    return Deck("GW 1 " + std::to_string(segments) + " 0 0 -0.25 0 0 0.25 1e-5\n",
                "EX 0 1 " + std::to_string((segments + 1) / 2) + " 0 1 0\nXQ\n");
}

INSTANTIATE_TEST_SUITE_P(Dipoles, PublishedImpedance,
                         testing::Values(
                             // Example 1 of the NEC-2 user's guide (Burke and Poggio, 1981): a
                             // centre-fed half-wave dipole of 7 segments at 299.8 MHz.
                             PublishedCase{"UsersGuideExample1",
                                           Deck("GW 0 7 0. 0. -.25 0. 0. .25 .001\n",
                                                "FR 0 1 0 0 299.8\nEX 0 0 4 0 1.\nXQ\n"),
                                           {82.6979, 46.3060}},
                             // Half-wave dipoles of radius 1e-5 wavelength, segments of 0.016 down
                             // to 0.0003 wavelength: a double-precision NEC-2 solution of the same
                             // decks, as reported with the short-segment fault (single precision
                             // gave 320 + j3912 ohm at 301 segments and 0.01 - j45590 at 1601).
                             PublishedCase{"ThinDipole31", ThinDipoleDeck(31), {77.80, 44.32}},
                             PublishedCase{"ThinDipole101", ThinDipoleDeck(101), {77.99, 44.56}},
                             PublishedCase{"ThinDipole301", ThinDipoleDeck(301), {78.07, 44.68}},
                             PublishedCase{"ThinDipole1601", ThinDipoleDeck(1601), {78.12, 44.77}}),
                         [](const testing::TestParamInfo<PublishedCase>& info) {
                             return std::string(info.param.name);
                         });

// Refined from 101 to 1601 segments, the thin dipole converges: each
// doubling moves the impedance less than the one before, and all lie within
// 0.3 % of the finest.
TEST(ShortSegments, ThinDipoleConvergesUnderRefinement) {
    std::vector<Impedance> impedances;
    for (int segments : {101, 201, 401, 801, 1601}) {
        impedances.push_back(HalfWaveDipole(segments, "1e-5").impedance);
    }
    const Impedance finest = impedances.back();
    for (std::size_t i = 0; i < impedances.size(); ++i) {
        EXPECT_TRUE(WithinFraction(impedances[i], finest, 3e-3)) << "refinement " << i;
        if (i < 2) continue;
        EXPECT_LT(std::abs(impedances[i] - impedances[i - 1]),
                  std::abs(impedances[i - 1] - impedances[i - 2]))
            << "refinement " << i;
    }
}

// A dipole whose segments shrink by a factor 1.02 towards a feed segment of
// 2.2e-4 wavelength (GC tapers on both arms): within 0.5 % of the uniformly
// segmented dipole, the difference that refinement of the arms' outer
// segments (up to 0.007 wavelength) still makes.
TEST(ShortSegments, TaperedDipoleMatchesTheUniformlySegmentedOne) {
    const double ratio = 1.02;
    const int armSegments = 160;
    // The feed segment as long as the first segment of each arm.
    const double q = (ratio - 1.0) / (std::pow(ratio, armSegments) - 1.0);
    const std::string halfFeed = std::to_string(0.25 * q / (2.0 + q));
    const std::string taper = "GC 0 0 1.02 1e-5 1e-5\n";
    const std::string arms = "GW 1 160 0 0 " + halfFeed + " 0 0 0.25 0\n" + taper + "GW 2 1 0 0 -" +
                             halfFeed + " 0 0 " + halfFeed + " 1e-5\n" + "GW 3 160 0 0 -" +
                             halfFeed + " 0 0 -0.25 0\n" + taper;
    const Impedance tapered = Solve(Deck(arms, "EX 0 2 1 0 1 0\nXQ\n")).impedance;
    EXPECT_TRUE(WithinFraction(tapered, HalfWaveDipole(801, "1e-5").impedance, 5e-3));
}

// Radius 1e-3 wavelength. At 21 segments (length over radius 24) the
// extended kernel and the thin-wire kernel differ by terms of order
// (radius / length)^2: 0.2 %. With the extended kernel and segments only 10
// radii long the input power is still the radiated power.
TEST(ThickWire, ExtendedAndThinWireKernelsAgreeOnLongSegments) {
    EXPECT_TRUE(WithinFraction(HalfWaveDipole(21, "1e-3", "EK\n").impedance,
                               HalfWaveDipole(21, "1e-3").impedance, 2e-3));
    const Solution extended = Solve(Deck("GW 1 51 0 0 -0.25 0 0 0.25 1e-3\n",
                                         "EK\nEX 0 1 26 0 1 0\nXQ\nRP 0 37 73 1001 0 0 5 5\n"));
    // The 5-degree bands integrate the pattern to 0.1 %.
    EXPECT_TRUE(Near(ValueAfter(extended.output, "AVERAGE POWER GAIN="), 1.0, 2e-3));
}

// Two dipoles of 151 segments side by side, 1e-5 wavelength apart (radius
// 1e-6): nearly equal rows and columns, a condition number far beyond
// single precision. The dense storage's single-precision factors cannot be
// refined to a solution, so the solve factors the matrix in double
// precision and prints the solution of a configuration whose MachineMem
// (20 N^2 bytes) leaves no room for the single copy, digit for digit. The
// iterative technique's direct solve on the same matrix reports the
// refactoring in its solver timing.
TEST(IllConditioned, SingleFactorsFallBackToTheDoubleSolution) {
    const std::string deck = Deck(
        "GW 1 151 0 0 -0.25 0 0 0.25 1e-6\nGW 2 151 1e-5 0 -0.25 1e-5 0 0.25 1e-6\n",
        "EX 0 1 76 0 1 0\nXQ\n");
    const auto withoutRunTime = [](const std::string& output) {
        return output.substr(0, output.find("RUN TIME"));
    };
    const SolvedDeck refined = SolveDeck(deck);
    const SolvedDeck doubleOnly = SolveDeck(deck, "MachineMem 1824080\nEND\n");
    ASSERT_EQ(refined.exitCode, 0) << refined.console;
    ASSERT_EQ(doubleOnly.exitCode, 0) << doubleOnly.console;
    EXPECT_EQ(withoutRunTime(refined.output), withoutRunTime(doubleOnly.output));
    const SolvedDeck iterative = SolveDeck(deck,
                                           "Method IterativeMom\nFullSolver LUSolver\n"
                                           "SparseStorage SPARSE\nSparseSolver SparseLUSolver\n"
                                           "MinDensity 60\nMaxDensity 80\nEND\n");
    ASSERT_EQ(iterative.exitCode, 0) << iterative.console;
    EXPECT_NE(iterative.output.find("\t\tSolutions Refined from Single Precision = 0 \n"
                                    "\t\tRefactorings in Double Precision = 1 \n"),
              std::string::npos);
}

struct LoopCase {
    const char* name;
    std::string geometry;
    int feedSegment;
    // The loop's area (square wavelengths) and its inductance (henries) for
    // a wire radius of 1e-4 wavelength.
    double area;
    double inductance;
};

class SmallLoop : public testing::TestWithParam<LoopCase> {};

// Loops of 0.05 wavelength circumference: a radiation resistance of about
// 1e-3 ohm under a reactance of 80 ohm.
// - Power balance: the average power gain over the sphere is 1, to the
//   quadrature of the 5-degree bands and, for the square, the modelling of
//   its corners (0.6 %).
// - The resistance of a magnetic dipole, 320 pi^4 A^2 / lambda^4, plus what
//   the current's fall of about 1 % around the loop adds as an electric
//   dipole (2 to 3 % at this size): between 0 and 4 % above it.
// - The reactance of the inductance of a thin loop (Grover, surface
//   current) within 2 %: the rest is the capacitance of the wire and the
//   modelling of the feed.
TEST_P(SmallLoop, MatchesTheClosedFormsOfAMagneticDipole) {
    const LoopCase& c = GetParam();
    const Solution loop = Solve(Deck(c.geometry, "EX 0 1 " + std::to_string(c.feedSegment) +
                                                     " 0 1 0\nXQ\nRP 0 37 73 1001 0 0 5 5\n"));
    EXPECT_TRUE(Near(ValueAfter(loop.output, "AVERAGE POWER GAIN="), 1.0, 1e-2));
    const double magneticDipole = 320.0 * std::pow(kPi, 4) * c.area * c.area;
    const double resistance = loop.impedance.real();
    EXPECT_GT(resistance, magneticDipole);
    EXPECT_LT(resistance, 1.04 * magneticDipole);
    const double reactance = 2.0 * kPi * kFrequencyHz * c.inductance;
    EXPECT_TRUE(Near(loop.impedance.imag(), reactance, 0.02 * reactance));
}

// A circle of radius r in 32 segments (the polygon's area), and a square of
// side s in 16 segments a side fed in the middle of a side: a feed next to a
// corner, where the collocation points of the two sides lie a fraction of a
// segment apart, does not balance its power to 1 %.
constexpr double kCircleRadius = 0.05 / (2.0 * kPi);
constexpr double kSquareSide = 0.0125;
constexpr double kWireRadius = 1e-4;

INSTANTIATE_TEST_SUITE_P(
    Loops, SmallLoop,
    testing::Values(
        LoopCase{"Circle", "GA 1 32 " + std::to_string(kCircleRadius) + " 0 360 1e-4\n", 1,
                 16.0 * kCircleRadius* kCircleRadius* std::sin(2.0 * kPi / 32.0),
                 // mu0 r (ln(8 r / b) - 2).
                 kMu0* kCircleRadius*(std::log(8.0 * kCircleRadius / kWireRadius) - 2.0)},
        LoopCase{"Square",
                 "GW 1 16 -0.00625 0 -0.00625 0.00625 0 -0.00625 1e-4\n"
                 "GW 2 16 0.00625 0 -0.00625 0.00625 0 0.00625 1e-4\n"
                 "GW 3 16 0.00625 0 0.00625 -0.00625 0 0.00625 1e-4\n"
                 "GW 4 16 -0.00625 0 0.00625 -0.00625 0 -0.00625 1e-4\n",
                 8, kSquareSide* kSquareSide,
                 // 2 mu0 s / pi (ln(s / b) - 0.774).
                 2.0 * kMu0* kSquareSide / kPi*(std::log(kSquareSide / kWireRadius) - 0.774)}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvo
