#pragma once
// Helpers of the solution tests: a deck run through the engine program, and
// readers of the numbers in the print-out blocks of the solution (ANTENNA
// INPUT PARAMETERS, CURRENTS AND LOCATION, RADIATION PATTERNS, NEAR FIELDS,
// POWER BUDGET, AVERAGE POWER GAIN). Each reader returns the rows of the
// block as numbers in print order, words such as a polarisation sense left
// out.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <vector>

#include "DriverTestSupport.h"

namespace orvo {
namespace test {

// What one run of a deck left behind: the exit code, the console and the
// output file.
struct SolvedDeck {
    int exitCode;
    std::string console;
    std::string output;
};

// Runs the engine on the deck text in a scratch directory, with a
// configuration file of the given text unless it is empty.
inline SolvedDeck SolveDeck(const std::string& deck, const std::string& configuration = "") {
    ScratchDirectory directory;
    directory.Write("deck.nec", deck);
    std::string arguments = "deck.nec out.txt";
    if (!configuration.empty()) {
        directory.Write("run.cfg", configuration);
        arguments = "-crun.cfg " + arguments;
    }
    const EngineRun run = RunEngine(directory.Path(), arguments);
    return {run.exitCode, run.console, ReadFile(directory.Path() / "out.txt")};
}

// The cards of plate 1 with the given corners ("x y z" each).
inline std::string PlateCards(const std::vector<std::string>& corners) {
    std::string cards = "PL 1 0 " + std::to_string(corners.size()) + " 0\n";
    for (const std::string& corner : corners) cards += "CR 0 1 " + corner + "\n";
    return cards;
}

// The numbers of a line, in order; '*' and words are left out.
inline std::vector<double> Numbers(const std::string& line) {
    std::vector<double> numbers;
    std::string text = line;
    for (char& c : text) {
        if (c == '*' || c == '(' || c == ')' || c == '=' || c == ',') c = ' ';
    }
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        if (end == word.c_str() + word.size()) numbers.push_back(value);
    }
    return numbers;
}

// The columns of a RADIATION PATTERNS row as BlockRows reads it, without its
// sense word: theta, phi, three gains, axial ratio, tilt, |E_theta|, its
// phase, |E_phi|, its phase.
struct PatternColumn {
    static constexpr std::size_t kTotalGain = 4;
    static constexpr std::size_t kThetaMagnitude = 7;
    static constexpr std::size_t kThetaPhase = 8;
    static constexpr std::size_t kPhiMagnitude = 9;
    static constexpr std::size_t kPhiPhase = 10;
};

// The rows of numbers of the occurrence-th (0-based) block whose title line
// contains title: the first line after the title that starts with a number
// (after skip header lines) up to the first line without numbers.
inline std::vector<std::vector<double>> BlockRows(const std::string& output,
                                                  const std::string& title,
                                                  std::size_t occurrence = 0) {
    const std::vector<std::string> lines = SplitLines(output);
    std::size_t found = 0;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        if (lines[i].find(title) != std::string::npos && found++ == occurrence) break;
    }
    std::vector<std::vector<double>> rows;
    // The header lines hold words only (or the RANGE lines of a pattern).
    for (++i; i < lines.size(); ++i) {
        const std::vector<double> numbers = Numbers(lines[i]);
        if (numbers.size() >= 4 && lines[i].find("=") == std::string::npos) break;
    }
    for (; i < lines.size(); ++i) {
        const std::vector<double> numbers = Numbers(lines[i]);
        if (numbers.empty()) break;
        rows.push_back(numbers);
    }
    return rows;
}

// The number after label (for example "INPUT POWER   =") in the
// occurrence-th line that holds it; NaN when there is none.
inline double ValueAfter(const std::string& output, const std::string& label,
                         std::size_t occurrence = 0) {
    std::size_t position = 0;
    for (std::size_t k = 0; k <= occurrence; ++k) {
        position = output.find(label, k == 0 ? 0 : position + 1);
        if (position == std::string::npos) return std::nan("");
    }
    return std::strtod(output.c_str() + position + label.size(), nullptr);
}

// The number of times text occurs in output.
inline int Count(const std::string& output, const std::string& text) {
    int count = 0;
    for (std::size_t p = output.find(text); p != std::string::npos; p = output.find(text, p + 1)) {
        ++count;
    }
    return count;
}

// One row of the ANTENNA INPUT PARAMETERS block.
struct InputRow {
    int tag;
    int segment;
    double voltageRe, voltageIm, currentRe, currentIm, resistance, reactance, power;
};

inline std::vector<InputRow> InputParameters(const std::string& output,
                                             std::size_t occurrence = 0) {
    std::vector<InputRow> rows;
    for (const std::vector<double>& n : BlockRows(output, "ANTENNA INPUT PARAMETERS", occurrence)) {
        if (n.size() != 11) continue;
        rows.push_back({static_cast<int>(n[0]), static_cast<int>(n[1]), n[2], n[3], n[4], n[5],
                        n[6], n[7], n[10]});
    }
    return rows;
}

// The input impedance of the first row of the first ANTENNA INPUT
// PARAMETERS block; a failure (and 0) when there is none.
inline std::complex<double> FirstInputImpedance(const std::string& output) {
    const std::vector<InputRow> rows = InputParameters(output);
    if (rows.empty()) {
        ADD_FAILURE() << "no input impedance in:\n" << output;
        return {};
    }
    return {rows[0].resistance, rows[0].reactance};
}

// The input impedance and the total gains (dB) of the patterns of a deck
// that must run to completion.
struct ImpedanceAndGains {
    std::complex<double> impedance;
    std::vector<double> gains;
};

inline ImpedanceAndGains SolveForImpedanceAndGains(const std::string& deck) {
    const SolvedDeck solved = SolveDeck(deck);
    EXPECT_EQ(solved.exitCode, 0) << solved.console;
    ImpedanceAndGains result{FirstInputImpedance(solved.output), {}};
    for (const std::vector<double>& row : BlockRows(solved.output, "RADIATION PATTERNS")) {
        result.gains.push_back(row[PatternColumn::kTotalGain]);
    }
    return result;
}

// The output file of a deck that must run to completion (a failure when it
// does not).
inline std::string SolvedOutput(const std::string& deck) {
    const SolvedDeck solved = SolveDeck(deck);
    EXPECT_EQ(0, solved.exitCode) << solved.console;
    return solved.output;
}

// Success when actual lies within tolerance of expected.
inline testing::AssertionResult Near(double actual, double expected, double tolerance) {
    if (std::fabs(actual - expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

}  // namespace test
}  // namespace orvo
