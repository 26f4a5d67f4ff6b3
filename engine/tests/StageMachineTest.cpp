// The request cards and the stages of the solution, run on small decks: what
// each request computes again (seen in the console's progress lines and the
// blocks of the output file), the frequencies of a sweep, and the layout of
// the pattern and near-field blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::BlockRows;
using test::Count;
using test::HasBlock;
using test::HasLinesInOrder;
using test::InputParameters;
using test::InputRow;
using test::Near;
using test::SolvedDeck;
using test::SolveDeck;

// A 0.5 m dipole of 11 segments fed at segment 6 (one wavelength is one
// metre at the default frequency), then the control cards and EN.
SolvedDeck RunDipole(const std::string& control) {
    return SolveDeck("CM stage test\nCE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE\n" + control +
                     "EN\n");
}

// The frequencies of the console's "Starting simulation at" lines, in order.
std::vector<std::string> StartedFrequencies(const std::string& console) {
    std::vector<std::string> frequencies;
    const std::string prefix = "Starting simulation at ";
    for (const std::string& line : test::SplitLines(console)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            frequencies.push_back(line.substr(prefix.size()));
        }
    }
    return frequencies;
}

struct SweepCase {
    const char* name;
    std::string control;
    std::vector<std::string> frequencies;
};

class Sweeps : public testing::TestWithParam<SweepCase> {};

TEST_P(Sweeps, RunTheFrequenciesOfTheCards) {
    const SweepCase& c = GetParam();
    const SolvedDeck run = RunDipole(c.control);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(StartedFrequencies(run.console), c.frequencies) << run.console;
}

INSTANTIATE_TEST_SUITE_P(
    Stages, Sweeps,
    testing::Values(
        SweepCase{"NoFrequencyCard", "EX 0 1 6 0 1\nXQ\n", {"299.792500 MHz "}},
        SweepCase{"Multiplicative",
                  "FR 1 3 0 0 100 2\nEX 0 1 6 0 1\nXQ\n",
                  {"100.000000 MHz ", "200.000000 MHz ", "400.000000 MHz "}},
        SweepCase{"Additive",
                  "FR 0 3 0 0 100 50\nEX 0 1 6 0 1\nXQ\n",
                  {"100.000000 MHz ", "150.000000 MHz ", "200.000000 MHz "}},
        // XQ solved every frequency; RP evaluates the last one only.
        SweepCase{"PatternAfterSweep",
                  "FR 0 2 0 0 100 50\nEX 0 1 6 0 1\nXQ\nRP 0 1 1 0 90\n",
                  {"100.000000 MHz ", "150.000000 MHz "}},
        // After a completed sweep a request runs at its last frequency alone,
        // as in NEC-2: a load refills the matrix there once (the sweep ran
        // again before, and earlier still stepped on past its last frequency).
        SweepCase{"LastFrequencyAfterLoad",
                  "FR 1 2 0 0 100 1.5\nEX 0 1 6 0 1\nXQ\nLD 4 1 6 6 50\nRP 0 1 1 0 90\n",
                  {"100.000000 MHz ", "150.000000 MHz ", "150.000000 MHz "}},
        // A new source after the sweep is solved at its last frequency on the
        // matrix factored there.
        SweepCase{"LastFrequencyAfterSource",
                  "FR 0 2 0 0 100 50\nEX 0 1 6 0 1\nXQ\nEX 0 1 6 0 2\nRP 0 1 1 0 90\n",
                  {"100.000000 MHz ", "150.000000 MHz "}},
        // With several frequencies NE waits for the next RP or XQ.
        SweepCase{"NearFieldWaits",
                  "FR 0 2 0 0 100 50\nEX 0 1 6 0 1\nNE 0 1 1 1 0 0 1\nRP 0 1 1 0 90\n",
                  {"100.000000 MHz ", "150.000000 MHz "}},
        // With one frequency NE runs at once; the pattern then needs no solve.
        SweepCase{"NearFieldRuns",
                  "EX 0 1 6 0 1\nNE 0 1 1 1 0 0 1\nRP 0 1 1 0 90\n",
                  {"299.792500 MHz "}}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

TEST(Stages, PatternAfterASweepIsEvaluatedAtTheLastFrequencyOnly) {
    const SolvedDeck run = RunDipole("FR 0 2 0 0 100 50\nEX 0 1 6 0 1\nXQ\nRP 0 1 1 0 90\n");
    EXPECT_EQ(Count(run.console, "Filling the matrix"), 2);
    EXPECT_EQ(Count(run.output, "- - - RADIATION PATTERNS - - -"), 1);
    EXPECT_TRUE(HasLinesInOrder(
        run.output,
        {"                                   FREQUENCY=  1.5000E+02 MHZ ",
         "                                               - - - RADIATION PATTERNS - - -"}));
}

TEST(Stages, NewSourcesAreSolvedWithoutRefillingTheMatrix) {
    const SolvedDeck run = RunDipole("EX 0 1 6 0 1\nXQ\nXQ\nEX 0 1 6 0 2\nXQ\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(Count(run.console, "Filling the matrix"), 1);
    // The second XQ finds the solution and does nothing.
    EXPECT_EQ(Count(run.console, "Solving the matrix equation"), 2);
    const InputRow one = InputParameters(run.output, 0).at(0);
    const InputRow two = InputParameters(run.output, 1).at(0);
    EXPECT_EQ(two.resistance, one.resistance);
    EXPECT_EQ(two.reactance, one.reactance);
    // Twice the current: both printed with five significant digits.
    EXPECT_TRUE(Near(two.currentRe, 2.0 * one.currentRe, 2e-4 * std::fabs(one.currentRe)));
}

// The fault of the slope-discontinuity source: its right-hand side took the
// previous solution's currents instead of unit currents.
TEST(Stages, SlopeDiscontinuitySourceGivesTheSameReportAfterASolve) {
    const SolvedDeck run = RunDipole("EX 5 1 6 0 1\nXQ\nEX 0 1 6 0 1\nXQ\nEX 5 1 6 0 1\nXQ\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const std::vector<InputRow> first = InputParameters(run.output, 0);
    const std::vector<InputRow> third = InputParameters(run.output, 2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].currentRe, first[0].currentRe);
    EXPECT_EQ(third[0].currentIm, first[0].currentIm);
    EXPECT_EQ(BlockRows(run.output, "CURRENTS AND LOCATION", 2),
              BlockRows(run.output, "CURRENTS AND LOCATION", 0));
}

TEST(Stages, TwoNearFieldCardsOfASweepKeepTheSecond) {
    const SolvedDeck run =
        RunDipole("FR 0 2 0 0 100 50\nEX 0 1 6 0 1\nNE 0 1 1 1 0 0 1\nNE 0 1 1 1 0 0 2\nXQ\n");
    EXPECT_EQ(Count(run.output, "ONLY ONE NEAR FIELD CARD CAN BE USED"), 1);
    EXPECT_EQ(Count(run.output, "- - - NEAR ELECTRIC FIELDS - - -"), 2);
    const std::vector<std::vector<double>> rows = BlockRows(run.output, "NEAR ELECTRIC FIELDS");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2], 2.0);
}

TEST(Stages, AnUnknownNormalisedGainIsRefusedAtItsCard) {
    const SolvedDeck run = RunDipole("EX 0 1 6 0 1\nRP 0 1 1 0600 90\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(
        run.console,
        {"ERROR Interface : The normalised gain (N of XNDA) must be 0 to 5 on card NO. 2 RP"}));
}

TEST(Report, FrequencyTimingCurrentsAndPowerBudgetBlocks) {
    const SolvedDeck run = RunDipole("FR 0 1 0 0 299.7925\nEX 0 1 6 0 1\nXQ\n");
    EXPECT_TRUE(HasBlock(run.output,
                         {"                                - - - - - - FREQUENCY - - - - - -", "",
                          "                                   FREQUENCY=  2.9979E+02 MHZ ",
                          "                                   WAVELENGTH=  1.0000E+00 METERS "}));
    EXPECT_TRUE(HasBlock(
        run.output, {"                               - - - MATRIX TIMING - - -", "", "", "", "",
                     "                                         - - - ANTENNA "
                     "INPUT PARAMETERS - - -"}));
    EXPECT_TRUE(HasBlock(
        run.output,
        {"                            - - - CURRENTS AND LOCATION - - -", "",
         "                                DISTANCES IN WAVELENGTHS", "", "",
         " SEG.  TAG    COORD. OF SEG. CENTER     SEG.            - - - CURRENT (AMPS) - - -",
         " NO.   NO.     X        Y        Z      LENGTH     REAL        IMAG.       MAG.        "
         "PHASE"}));
    // Segment 1 of 11 on 0.5 m: centre -0.25 + 0.5 / 22, length 1 / 22.
    const std::vector<std::vector<double>> currents =
        BlockRows(run.output, "CURRENTS AND LOCATION");
    ASSERT_EQ(currents.size(), 11u);
    EXPECT_EQ(currents[0][4], -0.2273);
    EXPECT_EQ(currents[0][5], 0.04545);
    EXPECT_TRUE(HasLinesInOrder(run.output,
                                {"                                       - - - POWER BUDGET - - -",
                                 "                                          EFFICIENCY    = 100.00 "
                                 "PERCENT"}));
    // The charge densities are off by default (PQ -1).
    EXPECT_EQ(run.output.find("CHARGE DENSITIES"), std::string::npos);
}

TEST(Report, ChargeDensitiesFollowThePqCard) {
    const SolvedDeck run = RunDipole("PQ 0\nPT -1\nEX 0 1 6 0 1\nXQ\n");
    EXPECT_EQ(run.output.find("CURRENTS AND LOCATION"), std::string::npos);
    EXPECT_TRUE(HasBlock(
        run.output,
        {"                                 - - - CHARGE DENSITIES - - -", "",
         "                                   DISTANCES IN WAVELENGTHS", "", "",
         " SEG.  TAG    COORD. OF SEG. CENTER     SEG.          CHARGE DENSITY (COULOMBS/METER)",
         " NO.   NO.     X        Y        Z      LENGTH     REAL        IMAG.       MAG.        "
         "PHASE"}));
    EXPECT_EQ(BlockRows(run.output, "CHARGE DENSITIES").size(), 11u);
}

TEST(Pattern, HeaderWithRangeAndDirectiveMajorMinorGains) {
    const SolvedDeck run = RunDipole("EX 0 1 6 0 1\nRP 0 1 1 0010 90 0 0 0 2.25\n");
    // 2.25 wavelengths: e^{-jkR} has the phase -360 x 0.25.
    EXPECT_TRUE(HasBlock(
        run.output,
        {"                                               - - - RADIATION PATTERNS - - -",
         "                                                     RANGE=  2.250000E+00 METERS",
         "                                                     EXP(-JKR)/R=  4.44444E-01 AT PHASE  "
         "-90.00 DEGREES",
         "", "",
         " - - ANGLES - -       - DIRECTIVE GAINS -       - - - POLARIZATION - - -    - - - "
         "E(THETA) - - -    - - - E(PHI) - - -",
         " THETA     PHI        MAJOR   MINOR   TOTAL      AXIAL     TILT   SENSE     MAGNITUDE    "
         "PHASE      MAGNITUDE    PHASE",
         "DEGREES  DEGREES       DB      DB      DB        RATIO     DEG.              VOLTS/M    "
         "DEGREES      VOLTS/M    DEGREES"}));
}

// Seven directions: rows of three, three and one entries; column 1 holds
// entries 1-3, column 2 entries 4-5, column 3 entries 6-7.
TEST(Pattern, NormalizedGainTableReadsDownThreeColumns) {
    const SolvedDeck run = RunDipole("EX 0 1 6 0 1\nRP 0 7 1 0500 0 0 15 0\n");
    EXPECT_TRUE(HasLinesInOrder(
        run.output, {"                                    - - - - NORMALIZED GAIN - - - -",
                     std::string(36, ' ') + "      TOTAL GAIN"}));
    const std::vector<std::vector<double>> pattern = BlockRows(run.output, "RADIATION PATTERNS");
    const std::vector<std::vector<double>> table = BlockRows(run.output, "NORMALIZED GAIN");
    ASSERT_EQ(pattern.size(), 7u);
    ASSERT_EQ(table.size(), 3u);
    ASSERT_EQ(table[0].size(), 9u);
    ASSERT_EQ(table[1].size(), 9u);
    ASSERT_EQ(table[2].size(), 3u);
    // Broadside (theta 90, entry 7) is the largest: the factor.
    const double factor = test::ValueAfter(run.output, "NORMALIZATION FACTOR =");
    EXPECT_EQ(factor, pattern[6][4]);
    const int entries[3][3] = {{1, 4, 6}, {2, 5, 7}, {3, 0, 0}};
    for (int row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < table[row].size() / 3; ++column) {
            const std::vector<double>& direction = pattern[entries[row][column] - 1];
            EXPECT_EQ(table[row][3 * column], direction[0]);
            EXPECT_EQ(table[row][3 * column + 1], direction[1]);
            // Three values rounded to two decimals.
            EXPECT_TRUE(Near(table[row][3 * column + 2], direction[4] - factor, 0.02));
        }
    }
    // Each entry is "%9.2f%9.2f %9.2f" and seven blanks: 35 characters.
    const std::vector<std::string> lines = test::SplitLines(
        run.output.substr(run.output.find("  DEGREES  DEGREES                   DEGREES")));
    EXPECT_EQ(lines[1].size(), 105u);
    EXPECT_EQ(lines[2].size(), 105u);
    EXPECT_EQ(lines[3].size(), 35u);
    EXPECT_EQ(lines[3].substr(0, 18), "    30.00     0.00");
}

// The fault: over a ground the directions below the horizon are skipped,
// and the table paired the stored gains with the directions of a full grid
// (the fourth entry with theta 105 instead of 60 at phi 90).
TEST(Pattern, NormalizedGainOverGroundKeepsEachGainWithItsDirection) {
    const SolvedDeck run = SolveDeck(
        "CM over ground\nCE\nGW 1 11 0 0 0.1 0 0 0.6 0.001\nGE\nGN 1\nEX 0 1 6 0 1\n"
        "RP 0 5 2 0500 60 0 15 90\nEN\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    // Theta 105 and 120 lie below the horizon: three directions per phi.
    const std::vector<std::vector<double>> pattern = BlockRows(run.output, "RADIATION PATTERNS");
    ASSERT_EQ(pattern.size(), 6u);
    std::vector<std::vector<double>> entries;
    for (const std::vector<double>& row : BlockRows(run.output, "NORMALIZED GAIN")) {
        for (std::size_t i = 0; i + 2 < row.size(); i += 3) {
            entries.push_back({row[i], row[i + 1], row[i + 2]});
        }
    }
    ASSERT_EQ(entries.size(), 6u);
    // Two rows of three read downwards: entries 1, 3, 5 and 2, 4, 6.
    const int order[6] = {0, 3, 1, 4, 2, 5};
    const double factor = test::ValueAfter(run.output, "NORMALIZATION FACTOR =");
    for (int k = 0; k < 6; ++k) {
        const std::vector<double>& entry = entries[static_cast<std::size_t>(order[k])];
        EXPECT_EQ(entry[0], pattern[static_cast<std::size_t>(k)][0]) << "entry " << k + 1;
        EXPECT_EQ(entry[1], pattern[static_cast<std::size_t>(k)][1]) << "entry " << k + 1;
        EXPECT_TRUE(Near(entry[2], pattern[static_cast<std::size_t>(k)][4] - factor, 0.02));
    }
}

TEST(Report, GroundPlaneNoteWithTheWireEndRule) {
    const SolvedDeck run = SolveDeck(
        "CM monopole\nCE\nGW 1 5 0 0 0 0 0 0.25 0.001\nGE\nGN 1 0 1\nEX 0 1 1 0 1\nXQ\nEN\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_TRUE(HasBlock(
        run.output, {"  GROUND PLANE SPECIFIED", "",
                     "  WHERE WIRE ENDS TOUCH GROUND, CURRENT WILL BE INTERPOLATED TO IMAGE IN "
                     "GROUND PLANE.",
                     ""}));
}

TEST(Pattern, AverageGainAloneOrNotComputable) {
    const SolvedDeck alone = RunDipole("EX 0 1 6 0 1\nRP 0 3 3 0002 0 0 90 90\n");
    // No rows between the column header and the average.
    const std::vector<std::string> lines =
        test::SplitLines(alone.output.substr(alone.output.find("DEGREES  DEGREES       DB")));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].substr(0, 21), "  AVERAGE POWER GAIN=");
    const SolvedDeck flat = RunDipole("EX 0 1 6 0 1\nRP 0 3 2 0001 0 0 10 0\n");
    EXPECT_TRUE(HasLinesInOrder(flat.output,
                                {"  AVERAGE GAIN CANNOT BE CALCULATED FOR THE GIVEN POINTS "}));
    EXPECT_EQ(BlockRows(flat.output, "RADIATION PATTERNS").size(), 6u);
}

TEST(Pattern, FieldsNearGroundNeedAGround) {
    const SolvedDeck run = RunDipole("EX 0 1 6 0 1\nRP 1 2 1 0 0 0 1 0 100\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_TRUE(HasLinesInOrder(run.output,
                                {"REQUEST FOR RADIATED FIELDS NEAR GROUND IGNORED - NO GROUND"}));
    EXPECT_EQ(run.output.find("RADIATED FIELDS NEAR GROUND - - -"), std::string::npos);
}

TEST(NearField, HeadersAndASphericalPointOnTheAxis) {
    const SolvedDeck run =
        RunDipole("EX 0 1 6 0 1\nNE 1 1 2 1 1 0 0 0 90 0\nNH 0 2 1 1 0.5 0 0 0.25\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_TRUE(HasBlock(
        run.output,
        {"                                  - - - NEAR ELECTRIC FIELDS - - -", "",
         "           -  LOCATION  -                     -  EX  -               -  EY  -         "
         "      -  EZ  -",
         "       X          Y          Z          MAGNITUDE   PHASE      MAGNITUDE   PHASE      "
         "MAGNITUDE   PHASE",
         "     METERS     METERS     METERS        VOLTS/M   DEGREES      VOLTS/M   DEGREES      "
         "VOLTS/M   DEGREES"}));
    EXPECT_TRUE(HasBlock(
        run.output,
        {"                                  - - - NEAR MAGNETIC FIELDS - - -", "",
         "           -  LOCATION  -                     -  HX  -               -  HY  -         "
         "      -  HZ  -",
         "       X          Y          Z          MAGNITUDE   PHASE      MAGNITUDE   PHASE      "
         "MAGNITUDE   PHASE",
         "     METERS     METERS     METERS         AMPS/M   DEGREES       AMPS/M   DEGREES       "
         "AMPS/M   DEGREES"}));
    // Theta 0, r 1 m: the point (0, 0, 1) for phi 0 and for phi 90.
    const std::vector<std::vector<double>> electric = BlockRows(run.output, "NEAR ELECTRIC FIELDS");
    ASSERT_EQ(electric.size(), 2u);
    for (const std::vector<double>& row : electric) {
        EXPECT_TRUE(Near(row[0], 0.0, 1e-4));
        EXPECT_TRUE(Near(row[1], 0.0, 1e-4));
        EXPECT_EQ(row[2], 1.0);
    }
    // x runs innermost: 0.5 and 0.75 m.
    const std::vector<std::vector<double>> magnetic = BlockRows(run.output, "NEAR MAGNETIC FIELDS");
    ASSERT_EQ(magnetic.size(), 2u);
    EXPECT_EQ(magnetic[0][0], 0.5);
    EXPECT_EQ(magnetic[1][0], 0.75);
}

}  // namespace
}  // namespace orvo
