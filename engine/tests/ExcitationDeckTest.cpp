// Sources and loads through whole runs of the engine: the half-wave dipole of
// 21 segments fed at its centre, solved, and its print-out read back. The
// checks are circuit physics on the solved antenna: a load in series with the
// feed adds its impedance, a series LC at resonance is a short circuit, a
// resistor dissipates |I|^2 R / 2; and the stage rules of the control cards.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "DriverTestSupport.h"

namespace orvo {
namespace {

using test::ReadFile;
using test::RunEngine;
using test::ScratchDirectory;

using Cd = std::complex<double>;

// Half a wavelength at 299.7925 MHz, radius 0.001 wavelength, fed at its
// centre segment 11; the control cards follow.
std::string DipoleDeck(const std::string& controlCards) {
    return "CM half-wave dipole\nCE\nGW 1 21 0 0 -0.25 0 0 0.25 0.001\nGE\n"
           "FR 0 1 0 0 299.7925\n" +
           controlCards + "EN\n";
}

// The run of deck: exit code, console and print-out.
struct DeckRun {
    int exitCode;
    std::string console;
    std::string printout;
};

DeckRun RunDeck(const std::string& deck) {
    ScratchDirectory directory;
    directory.Write("deck.nec", deck);
    const test::EngineRun run = RunEngine(directory.Path(), "deck.nec deck.out");
    return {run.exitCode, run.console, ReadFile(directory.Path() / "deck.out")};
}

// The numbers of the text's line that follows the first line containing
// title, skipping rowsToSkip lines after it.
std::vector<double> NumbersAfter(const std::string& text, const std::string& title, int rowsToSkip,
                                 std::size_t from = 0) {
    std::istringstream lines(text.substr(text.find(title, from)));
    std::string line;
    for (int i = 0; i <= rowsToSkip; ++i) std::getline(lines, line);
    std::getline(lines, line);
    for (char& c : line) {
        if (c == '*') c = ' ';
    }
    std::istringstream fields(line);
    std::vector<double> numbers;
    for (double value = 0.0; fields >> value;) numbers.push_back(value);
    return numbers;
}

// The impedance of the first source row of the ANTENNA INPUT PARAMETERS block
// that starts at or after from.
Cd InputImpedance(const std::string& printout, std::size_t from = 0) {
    const std::vector<double> row =
        NumbersAfter(printout, "- - - ANTENNA INPUT PARAMETERS - - -", 3, from);
    EXPECT_EQ(row.size(), 11u);
    return row.size() == 11u ? Cd(row[6], row[7]) : Cd();
}

// The value printed after label ("STRUCTURE LOSS=") in the power budget.
double BudgetValue(const std::string& printout, const std::string& label) {
    const std::size_t at = printout.find(label);
    return at == std::string::npos ? -1.0 : std::stod(printout.substr(at + label.size()));
}

// The current (amperes) of segment in the CURRENTS AND LOCATION block.
Cd SegmentCurrent(const std::string& printout, int segment) {
    const std::vector<double> row =
        NumbersAfter(printout, "- - - CURRENTS AND LOCATION - - -", 5 + segment);
    EXPECT_EQ(row.size(), 10u);
    EXPECT_EQ(row[0], segment);
    return row.size() == 10u ? Cd(row[6], row[7]) : Cd();
}

TEST(ExcitationDeckTest, LoadInSeriesWithTheFeedAddsItsImpedance) {
    const Cd bare = InputImpedance(RunDeck(DipoleDeck("EX 0 1 11 0 1 0\nXQ\n")).printout);
    // The half-wave dipole of this thickness: about 85 + j48 ohms.
    EXPECT_NEAR(bare.real(), 85.0, 5.0);
    EXPECT_NEAR(bare.imag(), 48.0, 8.0);
    const Cd loaded =
        InputImpedance(RunDeck(DipoleDeck("EX 0 1 11 0 1 0\nLD 4 1 11 11 50 25\nXQ\n")).printout);
    // Exact in the model (a series load on the source segment adds to the
    // input impedance); the print carries five significant digits, within
    // 0.005 ohm at 135 ohm and 0.0005 below 100.
    EXPECT_NEAR(loaded.real() - bare.real(), 50.0, 0.01);
    EXPECT_NEAR(loaded.imag() - bare.imag(), 25.0, 0.01);
}

TEST(ExcitationDeckTest, SeriesLCAtResonanceIsAShortCircuit) {
    const Cd bare = InputImpedance(RunDeck(DipoleDeck("EX 0 1 11 0 1 0\nXQ\n")).printout);
    // L = 1 uH resonates with C = 1 / (w^2 L) = 2.8184e-13 F at 299.7925 MHz;
    // on the feed segment and on segment 5 the pair is a short circuit
    // (reactances of 1884 ohms cancel to 1e-6 of themselves).
    for (const char* segment : {"11", "5"}) {
        const std::string load =
            std::string("LD 0 1 ") + segment + " " + segment + " 0 1E-6 2.81838E-13\n";
        const Cd loaded =
            InputImpedance(RunDeck(DipoleDeck("EX 0 1 11 0 1 0\n" + load + "XQ\n")).printout);
        EXPECT_NEAR(loaded.real(), bare.real(), 0.02) << segment;
        EXPECT_NEAR(loaded.imag(), bare.imag(), 0.02) << segment;
    }
}

TEST(ExcitationDeckTest, ResistorDissipatesHalfItsCurrentSquaredTimesR) {
    const std::string printout =
        RunDeck(DipoleDeck("EX 0 1 11 0 1 0\nLD 0 1 6 6 50\nXQ\n")).printout;
    const double current = std::abs(SegmentCurrent(printout, 6));
    const double loss = BudgetValue(printout, "STRUCTURE LOSS=");
    // The current's parts print five significant digits, so its square is
    // within 1e-4 of itself; the loss prints five digits as well.
    EXPECT_NEAR(loss, 0.5 * current * current * 50.0, 3e-4 * loss);
    const double input = BudgetValue(printout, "INPUT POWER   =");
    EXPECT_NEAR(BudgetValue(printout, "RADIATED POWER="), input - loss, 1e-4 * input);
}

TEST(ExcitationDeckTest, RepeatedSlopeSourceGivesTheSameReport) {
    // The second EX card starts a new group: its solve sets the source up
    // again without refilling the matrix, and must not see the first
    // solution's currents.
    const std::string source = "EX 5 1 11 0 1 0\n";
    const DeckRun run = RunDeck(DipoleDeck(source + "XQ\n" + source + "XQ\n"));
    ASSERT_EQ(run.exitCode, 0) << run.console;
    // Each report runs from the FREQUENCY title to the end of the power
    // budget.
    const auto report = [&](std::size_t from) {
        const std::size_t start = run.printout.find("- - - - - - FREQUENCY - - - - - -", from);
        const std::size_t end = run.printout.find("PERCENT\n", start);
        return start == std::string::npos || end == std::string::npos
                   ? std::string()
                   : run.printout.substr(start, end - start);
    };
    const std::string first = report(0);
    ASSERT_NE(first, "");
    const std::string second = report(run.printout.find(first) + first.size());
    EXPECT_EQ(second, first);
    EXPECT_NE(first.find("    1 *  11"), std::string::npos) << first;
}

TEST(ExcitationDeckTest, CardsRewindAsFarAsTheirChangeNeeds) {
    struct Case {
        const char* between;
        int fills;
    };
    // A new source group re-solves with the same matrix; a load, a frequency
    // or a kernel card refills it; a print card recomputes nothing.
    const Case cases[] = {{"EX 0 1 10 0 1 0\n", 1},     {"LD 0 1 5 5 10\n", 2},
                          {"FR 0 1 0 0 299.7925\n", 2}, {"EK 0\n", 2},
                          {"KH 0 0 0 0 0.5\n", 2},      {"PT 0\n", 1}};
    for (const Case& c : cases) {
        const DeckRun run =
            RunDeck(DipoleDeck(std::string("EX 0 1 11 0 1 0\nXQ\n") + c.between + "XQ\n"));
        ASSERT_EQ(run.exitCode, 0) << c.between << run.console;
        int fills = 0;
        for (std::size_t at = run.console.find("Filling the matrix"); at != std::string::npos;
             at = run.console.find("Filling the matrix", at + 1)) {
            ++fills;
        }
        EXPECT_EQ(fills, c.fills) << c.between;
    }
}

TEST(ExcitationDeckTest, SweepPrintsTheInputImpedanceTable) {
    const DeckRun run = RunDeck(
        "CM dipole\nCE\nGW 1 21 0 0 -0.25 0 0 0.25 0.001\nGE\nFR 0 3 0 0 250 50\n"
        "EX 0 1 11 1 1 0\nXQ\nEN\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const std::string& printout = run.printout;
    const std::size_t table = printout.find("- - - INPUT IMPEDANCE DATA - - -");
    ASSERT_NE(table, std::string::npos);
    EXPECT_NE(printout.find("SOURCE SEGMENT NO.  11\n", table), std::string::npos);
    // One row per frequency, each the impedance that the frequency's report
    // gave, normalised to the largest magnitude.
    double largest = 0.0;
    std::vector<Cd> impedances;
    std::size_t report = 0;
    for (int i = 0; i < 3; ++i) {
        report = printout.find("- - - ANTENNA INPUT PARAMETERS - - -", report + 1);
        impedances.push_back(InputImpedance(printout, report));
        largest = std::max(largest, std::abs(impedances.back()));
    }
    for (int i = 0; i < 3; ++i) {
        const std::vector<double> row = NumbersAfter(printout.substr(table), "MHZ", 1 + i);
        ASSERT_EQ(row.size(), 9u);
        EXPECT_DOUBLE_EQ(row[0], 250.0 + 50.0 * i);
        // The table prints six significant digits, the report five: within
        // 0.0055 ohm of each other here, 2.1e-5 of the largest.
        EXPECT_NEAR(row[1], impedances[i].real(), 4e-5 * largest);
        EXPECT_NEAR(row[2], impedances[i].imag(), 4e-5 * largest);
        // Both sides come from printed numbers of six significant digits.
        EXPECT_NEAR(row[7], std::abs(impedances[i]) / largest, 2e-5);
    }
}

TEST(ExcitationDeckTest, LoadWithoutImpedanceEndsTheRunNamingTheCard) {
    const DeckRun run = RunDeck(DipoleDeck("EX 0 1 11 0 1 0\nLD 5 1 1 21 0\nXQ\n"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.console.find("ERROR Interface : The wire conductivity must be greater than 0 "
                               "on card NO. 3 LD"),
              std::string::npos)
        << run.console;
}

}  // namespace
}  // namespace orvo
