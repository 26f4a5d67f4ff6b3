// Whole runs with a MachineMem far below the matrix, so that the FULL
// storage goes out of core: the input parameters must be those of the same
// deck solved in core, for a plain dipole, for symmetric arrays whose
// sections are factored in core or block by block, over two frequencies and
// for two solves of one factorisation.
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

// The 11-segment half-wave dipole along z at x = 0.25 m.
const char* const kWire = "GW 1 11 0.25 0 -0.25 0.25 0 0.25 0.001\n";

std::string Deck(const std::string& geometry, const std::string& control) {
    return "CM out-of-core run\nCE\n" + geometry + "GE\n" + control + "EN\n";
}

// What a run printed: its console and every ANTENNA INPUT PARAMETERS block.
struct DeckRun {
    int exitCode;
    std::string console;
    std::vector<std::vector<InputRow>> blocks;
};

// Runs deck with MachineMem bytes (none: the default budget).
DeckRun RunWithMemory(const std::string& deck, const char* machineMem) {
    test::ScratchDirectory directory;
    directory.Write("deck.nec", deck);
    std::string arguments = "deck.nec out.txt";
    if (machineMem != nullptr) {
        directory.Write("memory.cfg", std::string("MachineMem ") + machineMem + "\nEND\n");
        arguments = "-cmemory.cfg " + arguments;
    }
    const test::EngineRun run = test::RunEngine(directory.Path(), arguments);
    const std::string output = test::ReadFile(directory.Path() / "out.txt");
    DeckRun result{run.exitCode, run.console, {}};
    for (std::size_t k = 0;; ++k) {
        std::vector<InputRow> rows = InputParameters(output, k);
        if (rows.empty()) break;
        result.blocks.push_back(rows);
    }
    return result;
}

std::complex<double> Current(const InputRow& row) { return {row.currentRe, row.currentIm}; }

struct OutOfCoreCase {
    const char* name;
    std::string deck;
    const char* machineMem;
    // True when the sections do not fit in core either: the factorisation
    // then runs block by block and reports its time.
    bool blockFactorisation;
};

// 11 x 11 x 16 = 1936 bytes for the dipole; 11 x 22 x 16 = 3872 for two
// mirrored cells, whose 11 x 11 section fits in 2400 bytes but not in 1600;
// 9 x 36 x 16 for four cells of 9, whose sections fit in 2400 but not 800.
TEST(OutOfCoreRun, GivesTheInCoreInputParameters) {
    const std::string twoCells = std::string(kWire) + "GX 1 100\n";
    const std::string fourCells = "GW 1 9 0.2 0.3 -0.25 0.2 0.3 0.25 0.001\nGX 1 110\n";
    const std::string twoFrequencies =
        "FR 0 2 0 0 299.7925 20\nEX 0 1 6 0 1.0 0.0\nEX 0 2 6 0 0.0 0.5\nXQ\n";
    const std::string fourFeeds =
        "FR 0 1 0 0 299.7925\nEX 0 1 5 0 1.0 0.0\nEX 0 2 5 0 0.0 1.0\nEX 0 4 5 0 0.5 0.0\nXQ\n";
    const OutOfCoreCase cases[] = {
        {"dipole", Deck(kWire, "FR 0 1 0 0 299.7925\nEX 0 1 6 0 1.0 0.0\nXQ\n"), "800", true},
        {"two cells, two frequencies", Deck(twoCells, twoFrequencies), "1600", true},
        {"two cells, two frequencies", Deck(twoCells, twoFrequencies), "2400", false},
        {"four cells", Deck(fourCells, fourFeeds), "800", true},
        {"four cells", Deck(fourCells, fourFeeds), "2400", false},
    };
    for (const OutOfCoreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", MachineMem " << c.machineMem);
        const DeckRun inCore = RunWithMemory(c.deck, nullptr);
        const DeckRun outOfCore = RunWithMemory(c.deck, c.machineMem);
        ASSERT_EQ(inCore.exitCode, 0) << inCore.console;
        ASSERT_EQ(outOfCore.exitCode, 0) << outOfCore.console;
        EXPECT_EQ(outOfCore.console.find(" CP TIME TAKEN FOR FACTORIZATION =") != std::string::npos,
                  c.blockFactorisation)
            << outOfCore.console;
        ASSERT_FALSE(inCore.blocks.empty());
        ASSERT_EQ(outOfCore.blocks.size(), inCore.blocks.size());
        for (std::size_t b = 0; b < inCore.blocks.size(); ++b) {
            ASSERT_EQ(outOfCore.blocks[b].size(), inCore.blocks[b].size());
            for (std::size_t r = 0; r < inCore.blocks[b].size(); ++r) {
                const std::complex<double> expected = Current(inCore.blocks[b][r]);
                // The same solution in another elimination order: equal to
                // the printed digits (five significant).
                EXPECT_LT(std::abs(Current(outOfCore.blocks[b][r]) - expected),
                          1e-4 * std::abs(expected))
                    << "block " << b << " row " << r;
            }
        }
    }
}

// A second excitation solved with the factorisation of the first (the EX
// card moves the run back to the excitation only). Mirror symmetry: feeding
// the image segment with j volts gives j times the first feed current,
// whether the sections are factored in core (2400) or by blocks (1600).
TEST(OutOfCoreRun, SolvesTwiceWithOneFactorisation) {
    const std::string deck =
        Deck(std::string(kWire) + "GX 1 100\n",
             "FR 0 1 0 0 299.7925\nEX 0 1 6 0 1.0 0.0\nXQ\nEX 0 2 6 0 0.0 1.0\nXQ\n");
    for (const char* machineMem : {"1600", "2400"}) {
        SCOPED_TRACE(machineMem);
        const DeckRun run = RunWithMemory(deck, machineMem);
        ASSERT_EQ(run.exitCode, 0) << run.console;
        ASSERT_EQ(run.blocks.size(), 2u);
        ASSERT_EQ(run.blocks[0].size(), 1u);
        ASSERT_EQ(run.blocks[1].size(), 1u);
        const std::complex<double> first = Current(run.blocks[0][0]);
        const std::complex<double> second = Current(run.blocks[1][0]);
        EXPECT_EQ(run.blocks[1][0].segment, 17);
        // Equal to the printed digits (five significant).
        EXPECT_LT(std::abs(second - std::complex<double>(0.0, 1.0) * first),
                  1e-4 * std::abs(first));
    }
}

}  // namespace
}  // namespace orvo
