// The Basic Scattering Code deck of the BS card, written beside the input
// deck by the engine: its header, the wires as sources ("SM:"), the plates
// with the ground card's plate ("PG:"), the records of the FR, RP and NE
// cards that follow, and "EN:". Lengths are in wavelengths, lambda =
// 299.7925 / f m, and frequencies in GHz; every number below is worked out
// by hand from the cards.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DriverTestSupport.h"

namespace orvo {
namespace test {
namespace {

struct BSCRun {
    EngineRun run;
    std::string output;
    std::string bsc;
};

// The engine on a deck of the given name (the cards after the comment
// section) with the output file named output, in a scratch directory; the
// bsc file is the deck's name with "bsc" for its last three characters.
BSCRun RunBSC(const std::string& cards, const std::string& deck = "deck.nec",
              const std::string& output = "deck.out", const std::string& bsc = "deck.bsc") {
    const ScratchDirectory directory;
    directory.Write(deck, "CM bsc test\nCE\n" + cards);
    BSCRun result{RunEngine(directory.Path(), deck + " " + output), "", ""};
    result.output = ReadFile(directory.Path() / output);
    if (std::filesystem::exists(directory.Path() / bsc)) {
        result.bsc = ReadFile(directory.Path() / bsc);
    }
    return result;
}

const std::vector<std::string> kHeader = {"CE: Conversion from nec file",
                                          "TO:",
                                          "F F F T",
                                          "T T F",
                                          "T",
                                          "T T T T T T",
                                          "T T T T T",
                                          "T T T T",
                                          "UN:",
                                          "1",
                                          "US:",
                                          "1",
                                          "LP:",
                                          "T"};

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A wire of three 0.1 m segments along x at z = 0.3 m, fed at segment 2 with
// 1 V at 599.585 MHz, where lambda = 0.5 m: centres at x = 0.3, 0.5 and 0.7
// and z = 0.6 wavelengths, lengths 0.2, horizontal (elevation 0, azimuth 0).
// After BS: FR at 300 MHz, a pattern of 19 theta and 2 phi values, a
// rectangular near field of one point at (0.5, 0.25, 0) m, a spherical one
// of 2 x 3 x 4 points (radius 1 m in steps of 0.5 m, phi 10 in steps of 5,
// theta 20 in steps of 15 degrees) and a phi cut of 5 values at theta 30.
TEST(BSCExportTest, RecordsOfASolvedWire) {
    const BSCRun result = RunBSC(
        "GW 1 3 0.1 0 0.3 0.4 0 0.3 0.001\nGE\nFR 0 1 0 0 599.585\nEX 0 1 2 0 1.0 0.0\nXQ\nBS\n"
        "FR 0 1 0 0 300\nRP 0 19 2 1000 0 0 5 90\nNE 0 1 1 1 0.5 0.25 0 0 0 0\n"
        "NE 1 2 3 4 1.0 10 20 0.5 5 15\nRP 0 1 5 1000 30 0 0 10\nEN\n");
    ASSERT_EQ(0, result.run.exitCode) << result.run.console;
    const std::vector<std::string> lines = SplitLines(result.bsc);
    ASSERT_EQ(57u, lines.size()) << result.bsc;
    const std::vector<std::string> head(lines.begin(), lines.begin() + 15);
    EXPECT_EQ(Joined(kHeader, {"SM:"}), head);
    EXPECT_EQ("3", lines[16]);
    EXPECT_EQ("0.300000   0.000000   0.600000   0.200000   0.000000   0.000000  ", lines[17]);
    EXPECT_EQ("0.500000   0.000000   0.600000   0.200000   0.000000   0.000000  ", lines[18]);
    EXPECT_EQ("0.700000   0.000000   0.600000   0.200000   0.000000   0.000000  ", lines[19]);
    // Power balance at the feed: P = Re(V I*) / 2 with V = 1 V, so the power
    // line P / lambda^2 is Re(I / lambda) / (2 lambda) of the feed segment's
    // current line, to the 7 digits of "%e".
    double power = 0.0, feedRe = 0.0, feedIm = 0.0;
    ASSERT_EQ(1, std::sscanf(lines[15].c_str(), "%lf", &power));
    ASSERT_EQ(2, std::sscanf(lines[21].c_str(), "%lf %lf", &feedRe, &feedIm));
    EXPECT_NEAR(feedRe / (2.0 * 0.5), power, 1e-6 * power);
    // The currents are those of the CURRENTS block (amperes, 4 digits)
    // divided by lambda; the wire is symmetric about its feed.
    EXPECT_EQ(lines[20], lines[22]);
    const std::vector<std::string> printed = SplitLines(result.output);
    bool compared = false;
    for (std::size_t i = 0; i + 8 < printed.size(); ++i) {
        if (printed[i].find("CURRENTS AND LOCATION") == std::string::npos) continue;
        compared = true;
        double re = 0.0, im = 0.0;
        ASSERT_EQ(2,
                  std::sscanf(printed[i + 8].c_str(), "%*d %*d %*f %*f %*f %*f %lf %lf", &re, &im));
        EXPECT_NEAR(re / 0.5, feedRe, 5e-4 * std::abs(feedRe));
        EXPECT_NEAR(im / 0.5, feedIm, 5e-4 * std::abs(feedIm));
    }
    EXPECT_TRUE(compared) << result.output;
    const std::vector<std::string> records = {
        "FR:", "0.300000 ",
        // 19 theta values from 0 in steps of 5: 0 to 90, one record per phi.
        "PD:", "0.0   0.0   90.0    0.0", "F  0.000000", "0   90   5",
        "XQ:", "PD:", "0.0   0.0   90.0    0.0", "F  90.000000", "0   90   5", "XQ:",
        // One point: no increments; (0.5, 0.25, 0) m is (1, 0.5, 0) lambda.
        "PN:", "0.0   0.0   0.0", "0.0   0.0   90.0   0.0", "T", "1.000000   0.500000   0.000000",
        "0.000000   0.000000   0.000000", "1", "XQ:",
        // Radius 2 lambda, theta 20, phi 10; steps 1 lambda, 15 and 5.
        "PN:", "0.0   0.0   0.0", "0.0   0.0   90.0   0.0", "F", "2.000000   20.000000   10.000000",
        "1.000000   15.000000   5.000000", "24", "XQ:",
        // phi from 0 to 40 in steps of 10 at theta 30.
        "PD:", "0.0   0.0   90.0    0.0", "T  30.000000", "0   40   10", "XQ:", "EN:"};
    EXPECT_EQ(records, std::vector<std::string>(lines.begin() + 23, lines.end()));
    // The records replace the runs: no pattern or near field is printed.
    EXPECT_EQ(std::string::npos, result.output.find("RADIATION PATTERNS"));
    EXPECT_EQ(std::string::npos, result.output.find("NEAR ELECTRIC FIELDS"));
}

// A coated square plate 1 m up and a finite ground (relative permittivity
// 10, 0.01 S/m) at 299.7925 MHz, where one wavelength is one metre: the
// plate's record, then the ground plate's, a half space (1e9) whose
// conductivity the record gives positive. The PLATE DATA block of the output
// lists the plate alone.
TEST(BSCExportTest, PlatesWithTheGroundPlate) {
    const BSCRun result = RunBSC(
        "PL 1 0 4 1\nDL 0 0 0.01 0.5 4 0\nCR 0 1 0 0 1\nCR 0 1 1 0 1\nCR 0 1 1 1 1\n"
        "CR 0 1 0 1 1\nGE\nGN 0 0 0 0 10 0.01\nBS\nEN\n");
    ASSERT_EQ(0, result.run.exitCode) << result.run.console;
    const std::vector<std::string> expected =
        Joined(kHeader, {"SM:",
                         "0.000000e+00",
                         "0",
                         "PG:",
                         "4   -2",
                         "1",
                         "0.010000   4.000000   -0.500000   1.000000   0.000000",
                         "0.000000   0.000000   1.000000",
                         "1.000000   0.000000   1.000000",
                         "1.000000   1.000000   1.000000",
                         "0.000000   1.000000   1.000000",
                         "PG:",
                         "4   -2",
                         "1",
                         "1000000000.000000   10.000000   0.010000   1.000000   0.000000",
                         "-1000000000.000000   1000000000.000000   0.000000",
                         "-1000000000.000000   -1000000000.000000   0.000000",
                         "1000000000.000000   -1000000000.000000   0.000000",
                         "1000000000.000000   1000000000.000000   0.000000",
                         "EN:"});
    EXPECT_EQ(expected, SplitLines(result.bsc));
    EXPECT_TRUE(HasLinesInOrder(
        result.output, {"                                    - - - - PLATE DATA - - - -",
                        "\t\tPlate 1 has 4 edges and 1 dielectric layers ",
                        "                                  - - - - CYLINDER DATA - - - -"}));
    EXPECT_EQ(std::string::npos, result.output.find("Plate 100"));
}

// Before any solution the wires carry no current: the record gives them as
// sources of 0 A (and an input power of 0) with a warning, and an XQ card
// after BS still solves.
TEST(BSCExportTest, BeforeAnySolutionTheSourcesCarryNoCurrent) {
    const BSCRun result = RunBSC(
        "GW 1 2 0 0 0.5 0 0 1.5 0.001\nGE\nFR 0 1 0 0 299.7925\nEX 0 1 1 0 1.0 0.0\nBS\nXQ\nEN\n");
    ASSERT_EQ(0, result.run.exitCode) << result.run.console;
    EXPECT_TRUE(HasLinesInOrder(result.run.console,
                                {"WARNING Interface : No solution precedes the BS card: the "
                                 "sources of its SM: record carry no current on card NO. 3 BS"}));
    // Two vertical segments of 0.5 m centred at z = 0.75 and 1.25 m.
    EXPECT_EQ(
        Joined(kHeader, {"SM:", "0.000000e+00", "2",
                         "0.000000   0.000000   0.750000   0.500000   90.000000   0.000000  ",
                         "0.000000   0.000000   1.250000   0.500000   90.000000   0.000000  ",
                         "0.000000e+00   0.000000e+00", "0.000000e+00   0.000000e+00", "EN:"}),
        SplitLines(result.bsc));
    EXPECT_NE(std::string::npos, result.output.find("- - - POWER BUDGET - - -"));
}

// The deck's name with its last three characters replaced by "bsc".
TEST(BSCExportTest, FileNameFromTheDeckName) {
    struct Case {
        const char* deck;
        const char* bsc;
    };
    for (const Case& c :
         {Case{"dipole.nec", "dipole.bsc"}, Case{"model.txt", "model.bsc"}, Case{"ab", "ab.bsc"}}) {
        const BSCRun result = RunBSC("GE\nBS\nEN\n", c.deck, "deck.out", c.bsc);
        EXPECT_EQ(0, result.run.exitCode) << c.deck << result.run.console;
        EXPECT_EQ(Joined(kHeader, {"SM:", "0.000000e+00", "0", "EN:"}), SplitLines(result.bsc))
            << c.deck;
    }
}

// A bsc file that is the deck itself or the output file is refused before it
// is opened, so neither is overwritten.
TEST(BSCExportTest, NeverOverwritesTheDeckOrTheOutput) {
    const BSCRun deck = RunBSC("GE\nBS\nEN\n", "model.bsc", "deck.out", "model.bsc");
    EXPECT_EQ(1, deck.run.exitCode);
    EXPECT_TRUE(HasLinesInOrder(deck.run.console,
                                {"ERROR CommandReader : The bsc file <model.bsc> would overwrite "
                                 "the input deck on card NO. 1 BS"}));
    EXPECT_EQ("CM bsc test\nCE\nGE\nBS\nEN\n", deck.bsc);
    const BSCRun output = RunBSC("GE\nBS\nEN\n", "deck.nec", "deck.bsc", "deck.bsc");
    EXPECT_EQ(1, output.run.exitCode);
    EXPECT_TRUE(HasLinesInOrder(output.run.console,
                                {"ERROR CommandReader : The bsc file <deck.bsc> would overwrite "
                                 "the output file on card NO. 1 BS"}));
}

// The bsc mode ends with its structure: NX leaves the file without "EN:",
// and the next structure's RP card runs.
TEST(BSCExportTest, NextStructureEndsTheExport) {
    const BSCRun result = RunBSC(
        "GE\nBS\nNX\nCM second\nCE\nGW 1 5 0 0 -0.25 0 0 0.25 0.001\nGE\nEX 0 1 3 0 1.0 0.0\n"
        "RP 0 1 1 1000 90 0 0 0\nEN\n");
    ASSERT_EQ(0, result.run.exitCode) << result.run.console;
    EXPECT_EQ(Joined(kHeader, {"SM:", "0.000000e+00", "0"}), SplitLines(result.bsc));
    EXPECT_NE(std::string::npos, result.output.find("RADIATION PATTERNS"));
}

}  // namespace
}  // namespace test
}  // namespace orvo
