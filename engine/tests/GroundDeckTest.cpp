// Whole antennas over the grounds of the GN and GD cards, solved by the
// engine: image theory, the limits of the reflection-coefficient and
// Sommerfeld grounds, the ground's print-out and the refused cards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DriverTestSupport.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

using Cd = std::complex<double>;

// A run of deck (the cards after CE) at 299.7925 MHz (wavelength 1 m).
struct DeckResult {
    int exitCode;
    std::string console;
    std::string output;
};
DeckResult RunDeckText(const std::string& cards) {
    const ScratchDirectory directory;
    directory.Write("deck.nec", "CM ground test\nCE\n" + cards);
    const EngineRun run = RunEngine(directory.Path(), "deck.nec deck.out");
    return DeckResult{run.exitCode, run.console, ReadFile(directory.Path() / "deck.out")};
}

// The input impedance of the first source (ohms) in the occurrence-th
// (0-based) solution printed.
Cd Impedance(const std::string& output, std::size_t occurrence = 0) {
    const std::vector<InputRow> rows = InputParameters(output, occurrence);
    if (rows.empty()) {
        ADD_FAILURE() << "no input impedance " << occurrence << " in:\n" << output;
        return Cd();
    }
    return Cd(rows[0].resistance, rows[0].reactance);
}

// The total gains (dB) of the pattern rows, in print order.
std::vector<double> TotalGains(const std::string& output) {
    std::vector<double> gains;
    const std::vector<std::string> lines = SplitLines(output);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("DEGREES  DEGREES") == std::string::npos) continue;
        for (std::size_t row = i + 1; row < lines.size(); ++row) {
            double theta = 0.0, phi = 0.0, vertical = 0.0, horizontal = 0.0, total = 0.0;
            if (std::sscanf(lines[row].c_str(), "%lf %lf %lf %lf %lf", &theta, &phi, &vertical,
                            &horizontal, &total) != 5) {
                break;
            }
            gains.push_back(total);
        }
    }
    return gains;
}

// The solutions of run from its first-th (0-based) on against those of
// reference, which solves the same structure written out another way: each
// input impedance to the five printed digits of each part, and the last
// gains of run (as many as reference prints) to their two decimals.
void ExpectSameSolutions(const DeckResult& run, std::size_t first, const DeckResult& reference) {
    ASSERT_EQ(0, run.exitCode) << run.console;
    ASSERT_EQ(0, reference.exitCode) << reference.console;
    const int solutions = Count(reference.output, "ANTENNA INPUT PARAMETERS");
    ASSERT_GT(solutions, 0);
    ASSERT_EQ(Count(run.output, "ANTENNA INPUT PARAMETERS"), static_cast<int>(first) + solutions);
    for (std::size_t k = 0; k < static_cast<std::size_t>(solutions); ++k) {
        const Cd z = Impedance(reference.output, k);
        EXPECT_LT(std::abs(Impedance(run.output, first + k) - z), 2e-4 * std::abs(z))
            << "solution " << k << ": " << Impedance(run.output, first + k) << " for " << z;
    }
    const std::vector<double> gains = TotalGains(run.output);
    const std::vector<double> expected = TotalGains(reference.output);
    ASSERT_GE(gains.size(), expected.size());
    const std::size_t skipped = gains.size() - expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(gains[skipped + i], expected[i], 0.0101) << "gain " << i;
    }
}

double AverageGain(const std::string& output) {
    const std::string key = "AVERAGE POWER GAIN=";
    const std::size_t at = output.find(key);
    if (at == std::string::npos) return -1.0;
    return std::stod(output.substr(at + key.size()));
}

// A horizontal half-wave dipole of 21 segments at height h (m), fed at its
// centre, over the ground cards given.
std::string HorizontalDipole(const std::string& height, const std::string& ground,
                             const std::string& requests = "XQ\n") {
    return "GW 1 21 -0.25 0 " + height + " 0.25 0 " + height + " 0.001\nGE\n" + ground +
           "FR 0 1 0 0 299.7925\nEX 0 1 11 0 1.0 0.0\n" + requests + "EN\n";
}

// Over a perfect ground the dipole is the dipole and its image, driven in
// antiphase in free space: the same impedance, and 3.01 dB more gain in the
// upper half-space (the power goes into half the space). The impedances
// agree to their five printed digits: the image's field is added into the
// segment's own field before testing, where the large parts of the self
// term cancel, and in double that cancellation costs no printed digit.
TEST(GroundDeckTest, PerfectGroundIsTheImageInAntiphase) {
    const std::string pattern = "XQ\nRP 0 9 1 1000 0 0 10 0\n";
    const DeckResult overGround = RunDeckText(HorizontalDipole("0.25", "GN 1\n", pattern));
    const DeckResult pair = RunDeckText(
        "GW 1 21 -0.25 0 0.25 0.25 0 0.25 0.001\nGW 2 21 -0.25 0 -0.25 0.25 0 -0.25 0.001\nGE\n"
        "FR 0 1 0 0 299.7925\nEX 0 1 11 0 1.0 0.0\nEX 0 2 11 0 -1.0 0.0\n" +
        pattern + "EN\n");
    ASSERT_EQ(0, overGround.exitCode) << overGround.console;
    ASSERT_EQ(0, pair.exitCode) << pair.console;
    const Cd z = Impedance(overGround.output);
    EXPECT_LT(std::abs(z - Impedance(pair.output)), 2e-4 * std::abs(z));
    const std::vector<double> gains = TotalGains(overGround.output);
    const std::vector<double> pairGains = TotalGains(pair.output);
    ASSERT_EQ(9u, gains.size());
    ASSERT_EQ(gains.size(), pairGains.size());
    for (std::size_t i = 0; i < gains.size(); ++i) {
        if (gains[i] < -50.0) continue;  // the null at the horizon
        EXPECT_NEAR(3.01, gains[i] - pairGains[i], 0.015) << "row " << i;
    }
}

// The fields near the ground (RP 1) 1000 wavelengths from a horizontal
// dipole: over a perfect ground only the space wave is left, a far field
// with no radial part, while over a finite ground the surface wave has one.
// Before, the perfect ground's E(RADIAL) was the radiation vector's radial
// part, E(THETA) rho / z (a thousand times E(THETA) 1.5 m up).
TEST(GroundDeckTest, SpaceWaveNearThePerfectGroundHasNoRadialField) {
    const std::string request = "XQ\nRP 1 2 2 0 1.5 0 10 30 1000\n";
    const struct {
        const char* ground;
        bool radial;
    } cases[] = {{"GN 1\n", false}, {"GN 0 0 0 0 13 0.005\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ground);
        const DeckResult run = RunDeckText(HorizontalDipole("0.5", c.ground, request));
        ASSERT_EQ(0, run.exitCode) << run.console;
        const auto rows = BlockRows(run.output, "RADIATED FIELDS NEAR GROUND");
        ASSERT_EQ(4u, rows.size()) << run.output;
        for (const std::vector<double>& row : rows) {
            ASSERT_EQ(9u, row.size());
            // E(THETA) and E(PHI), then E(RADIAL), magnitudes.
            EXPECT_GT(row[3] + row[5], 1e-9) << "z " << row[2] << ", phi " << row[1];
            if (c.radial) {
                EXPECT_GT(row[7], 1e-9) << "z " << row[2] << ", phi " << row[1];
            } else {
                EXPECT_EQ(row[7], 0.0) << "z " << row[2] << ", phi " << row[1];
            }
        }
    }
}

// A quarter-wave monopole on a perfect ground (wire end joined to its
// image) is half of the dipole that its image completes: the same voltage on
// the two centre segments of a 20-segment dipole gives each source the
// monopole's impedance; the monopole radiates into the upper hemisphere
// only, with average gain 2.
TEST(GroundDeckTest, MonopoleIsHalfTheDipole) {
    const std::string pattern = "XQ\nRP 0 19 37 1001 0 0 5 10\n";
    const DeckResult monopole = RunDeckText(
        "GW 1 10 0 0 0 0 0 0.25 0.001\nGE\nGN 1 0 1\n"
        "FR 0 1 0 0 299.7925\nEX 0 1 1 0 1.0 0.0\n" +
        pattern + "EN\n");
    const DeckResult dipole = RunDeckText(
        "GW 1 20 0 0 -0.25 0 0 0.25 0.001\nGE\nFR 0 1 0 0 299.7925\n"
        "EX 0 1 10 0 1.0 0.0\nEX 0 1 11 0 1.0 0.0\n" +
        pattern + "EN\n");
    ASSERT_EQ(0, monopole.exitCode) << monopole.console;
    ASSERT_EQ(0, dipole.exitCode) << dipole.console;
    const Cd z = Impedance(monopole.output);
    // Five printed digits of each part: within 1e-4 of |z| each.
    EXPECT_LT(std::abs(z - Impedance(dipole.output)), 2e-4 * std::abs(z));
    EXPECT_NEAR(2.00, AverageGain(monopole.output), 0.005);
    EXPECT_NEAR(1.00, AverageGain(dipole.output), 0.005);
    EXPECT_TRUE(HasLinesInOrder(
        monopole.output,
        {"  GROUND PLANE SPECIFIED",
         "  WHERE WIRE ENDS TOUCH GROUND, CURRENT WILL BE INTERPOLATED TO IMAGE IN GROUND PLANE.",
         "                                 - - - ANTENNA ENVIRONMENT - - -",
         "                                         PERFECT GROUND "}));
}

struct LimitCase {
    const char* name;
    const char* height;
    const char* ground;
    const char* reference;
    double tolerance;  // relative
};

// Grounds that must reproduce another: the finite grounds with vacuum
// parameters are free space, with a huge conductivity or permittivity the
// perfect ground (up to the largest card values: the Norton field of a
// nearly perfect ground once took 1 - R of a reflection coefficient R that
// rounds to 1, and printed NaN); one wavelength up the Sommerfeld and the
// reflection-coefficient solutions agree within 2 %.
TEST(GroundDeckTest, GroundLimitsAndAgreement) {
    const LimitCase cases[] = {
        {"finite vacuum", "0.25", "GN 0 0 0 0 1 1e-12\n", "", 1e-5},
        {"Sommerfeld vacuum", "0.25", "GN 2 0 0 0 1 1e-12\n", "", 1e-5},
        {"finite conductor", "0.25", "GN 0 0 0 0 1 1e8\n", "GN 1\n", 1e-4},
        {"Sommerfeld conductor", "0.25", "GN 2 0 0 0 1 1e4\n", "GN 1\n", 2e-3},
        {"Sommerfeld huge permittivity", "1.0", "GN 2 0 0 0 1e36 0.005\n", "GN 1\n", 1e-4},
        {"Sommerfeld largest conductivity", "1.0", "GN 2 0 0 0 13 3e38\n", "GN 1\n", 1e-4},
        {"Sommerfeld one wavelength up", "1.0", "GN 2 0 0 0 15 0.005\n", "GN 0 0 0 0 15 0.005\n",
         0.02},
    };
    for (const LimitCase& c : cases) {
        const DeckResult run = RunDeckText(HorizontalDipole(c.height, c.ground));
        const DeckResult reference = RunDeckText(HorizontalDipole(c.height, c.reference));
        ASSERT_EQ(0, run.exitCode) << c.name << run.console;
        const Cd z = Impedance(run.output);
        EXPECT_LT(std::abs(z - Impedance(reference.output)), c.tolerance * std::abs(z)) << c.name;
    }
}

// GN -1 takes the ground away again; GD adds a cliff whose block precedes the
// pattern.
TEST(GroundDeckTest, GroundCardsChangeTheEnvironment) {
    const DeckResult removed = RunDeckText(HorizontalDipole("0.25", "GN 1\nGN -1\n"));
    ASSERT_EQ(0, removed.exitCode) << removed.console;
    EXPECT_TRUE(HasBlock(removed.output,
                         {"                                 - - - ANTENNA ENVIRONMENT - - -", "",
                          "                                           FREE SPACE"}));
    EXPECT_EQ(std::string::npos, removed.output.find("GROUND PLANE SPECIFIED"));

    const DeckResult cliff = RunDeckText(HorizontalDipole(
        "0.25", "GN 0 0 0 0 15 0.005\nGD 0 0 0 0 4 0.01 10 5\n", "RP 0 4 1 1000 0 0 30 0\n"));
    ASSERT_EQ(0, cliff.exitCode) << cliff.console;
    const std::string indent(39, ' ');
    EXPECT_TRUE(HasLinesInOrder(
        cliff.output,
        {"                              - - - FAR FIELD GROUND PARAMETERS - - -",
         indent + "LINEAR CLIFF ", indent + "EDGE DISTANCE=    10.00 METERS ",
         indent + "HEIGHT=    5.00 METERS ", indent + "SECOND MEDIUM - ",
         indent + "RELATIVE DIELECTRIC CONST.=  4.000 ", indent + "CONDUCTIVITY=  1.000E-02 MHOS ",
         "                                               - - - RADIATION PATTERNS - - -"}));
}

// The shape words of the cliff blocks, in print order.
std::vector<std::string> CliffShapes(const std::string& output) {
    std::vector<std::string> shapes;
    for (const std::string& line : SplitLines(output)) {
        const std::size_t at = line.find(" CLIFF ");
        if (at != std::string::npos && at >= 6) shapes.push_back(line.substr(at - 6, 6));
    }
    return shapes;
}

// NEC-2 decks ask for a circular cliff with RP mode 3 or 6 (and a linear one
// with 2 or 5): their GD card has no integer for the shape, and such decks
// ran with a linear cliff. A vertical dipole at the centre of a circular
// cliff radiates alike in every azimuth; the ground along phi = 0 is the
// same for both shapes (the primary ground to 1 m, the cliff beyond), and a
// linear cliff leaves the half-plane x < 1 m, where the other three azimuths
// reflect, to the primary ground, as a cliff beyond every reflection point
// (1 km) does everywhere. The gains agree to their printed 0.01 dB: each
// segment's own reflection point chooses the ground, and it crosses the edge
// between theta 30 (at most 0.43 m) and 80 degrees (at least 1.4 m) for the
// dipole from z = 0.25 m to 0.75 m. The GD card's own flag holds for the
// other modes.
TEST(GroundDeckTest, PatternModeShapesTheCliff) {
    // Theta 30, 80 at phi 0, 90, 180, 270 for each mode, after the GD card.
    const auto patterns = [](const std::string& gd, const std::vector<int>& modes) {
        std::string cards = gd;
        for (int mode : modes) cards += "RP " + std::to_string(mode) + " 2 4 1000 30 0 50 90\n";
        return cards;
    };
    const DeckResult run = RunDeckText(
        "GW 1 9 0 0 0.25 0 0 0.75 0.001\nGE 0\nGN 1\nFR 0 1 0 0 299.7925\nEX 0 1 5 0 1\n" +
        patterns("GD 0 0 0 0 4 0.01 1 0.3\n", {0, 3, 6, 2, 0}) +
        patterns("GD 1 0 0 0 4 0.01 1 0.3\n", {0, 5, 0}) +
        patterns("GD 0 0 0 0 4 0.01 1000 0.3\n", {0}) + "EN\n");
    ASSERT_EQ(0, run.exitCode) << run.console;
    const bool circular[] = {false, true, true, false, false, true, false, true, false};
    std::vector<std::string> shapes;
    for (bool c : circular) shapes.push_back(c ? "CIRCLE" : "LINEAR");
    EXPECT_EQ(CliffShapes(run.output), shapes);
    // Eight gains per pattern: (theta 30, 80) at each phi.
    const std::vector<double> gains = TotalGains(run.output);
    ASSERT_EQ(72u, gains.size());
    const auto gain = [&gains](int pattern, int phi, int theta) {
        return gains[static_cast<std::size_t>(8 * pattern + 2 * phi + theta)];
    };
    const int noCliff = 8;
    // The half-digit of the print.
    const double tolerance = 0.0051;
    for (int pattern = 0; pattern < noCliff; ++pattern) {
        for (int theta = 0; theta < 2; ++theta) {
            const double alongX = gain(pattern, 0, theta);
            EXPECT_NEAR(alongX, gain(0, 0, theta), tolerance) << pattern;
            const double elsewhere = circular[pattern] ? alongX : gain(noCliff, 0, theta);
            for (int phi = 1; phi < 4; ++phi) {
                EXPECT_NEAR(gain(pattern, phi, theta), elsewhere, tolerance)
                    << pattern << " phi " << 90 * phi << " theta " << (theta == 0 ? 30 : 80);
            }
        }
    }
    for (int phi = 1; phi < 4; ++phi) {
        EXPECT_NEAR(gain(noCliff, phi, 1), gain(noCliff, 0, 1), tolerance);
    }
    // The cliff is seen at theta 80: the test holds no trivial agreement.
    EXPECT_GT(std::fabs(gain(0, 0, 1) - gain(noCliff, 0, 1)), 1.0);
}

// A GD card after a solution, or an RP card that reshapes the cliff, left
// the primary ground unscaled until the next pattern: the next right-hand
// side of a slope-discontinuity source, which asks the ground for its near
// field, ended the run ("Ground not freuqency scaled"). The cliff reflects
// far-field rays only: the input impedance stays what it was.
TEST(GroundDeckTest, CliffCardsBetweenSolutionsKeepTheNearField) {
    const std::string source = "EX 5 1 3 0 1\nXQ\n";
    const DeckResult run = RunDeckText(
        "GW 1 5 0 0 0.25 0 0 0.75 0.001\nGE 0\nGN 0 0 0 0 13 0.005\nFR 0 1 0 0 299.7925\n" +
        source + "GD 0 0 0 0 4 0.01 1 0.3\n" + source + "RP 3 1 1 1000 80 0 0 0\n" + source +
        "EN\n");
    ASSERT_EQ(0, run.exitCode) << run.console;
    const std::vector<std::vector<double>> first = BlockRows(run.output, "ANTENNA INPUT", 0);
    ASSERT_EQ(first.size(), 1u);
    for (std::size_t solution = 1; solution < 3; ++solution) {
        EXPECT_EQ(BlockRows(run.output, "ANTENNA INPUT", solution), first) << solution;
    }
}

struct RefusedCard {
    const char* cards;
    const char* error;
};

TEST(GroundDeckTest, RefusedGroundCards) {
    const RefusedCard cases[] = {
        // A cliff alone would become the primary ground, without near field.
        {"GD 0 0 0 0 4 0.01 10 5\n",
         "ERROR Interface : A GD card needs a primary ground: no GN card defines one on card NO. "
         "1 GD"},
        {"GN 1\nGN -1\nGD 0 0 0 0 4 0.01 10 5\n",
         "ERROR Interface : A GD card needs a primary ground: no GN card defines one on card NO. "
         "3 GD"},
        // Radial wires of radius 0, and no radial wires at all (-2).
        {"GN 0 8 0 0 13 0.005 10 0\n",
         "ERROR Interface : A radial wire ground screen needs at least one wire and a wire radius "
         "greater than 0 on card NO. 1 GN"},
        {"GN 0 -2 0 0 13 0.005 10 0.001\n",
         "ERROR Interface : A radial wire ground screen needs at least one wire and a wire radius "
         "greater than 0 on card NO. 1 GN"},
        {"GN 0 0 0 0 13 -0.005\n",
         "ERROR Interface : Conductivity must be positive for hybrid on card NO. 1 GN"},
        {"GN 4 0 0 0 13 0.005\n", "ERROR Interface : Invalid Primary Ground on card NO. 1 GN"},
    };
    for (const RefusedCard& c : cases) {
        const DeckResult run = RunDeckText(HorizontalDipole("0.25", c.cards));
        EXPECT_EQ(1, run.exitCode) << c.cards;
        EXPECT_NE(std::string::npos, run.console.find(std::string(c.error) + "\n"))
            << c.cards << run.console;
    }
}

// A deck (the cards after CE) whose structure reaches down to or below a
// ground, and the error that ends it (empty for a deck that runs).
struct BuriedCase {
    const char* name;
    std::string cards;
    std::string error;
};

// The console line that refuses what (say "Segments 1-5"), one object or
// more, at the given card.
std::string BuriedError(const std::string& what, bool one, const std::string& card) {
    return "ERROR Interface : " + what + (one ? " extends" : " extend") +
           " below the ground (z = 0), into the ground itself: raise " + (one ? "it" : "them") +
           " above the ground or remove " + (one ? "it" : "them") + " on card " + card;
}

// The grounds model what stands above z = 0: a wire, plate or cylinder under
// it was solved as if it stood above (and a wire crossing a perfect ground
// left a singular matrix). A wire end, plate or cylinder that rests on the
// ground, within 0.001 of its size, belongs to an antenna over it.
TEST(GroundDeckTest, StructuresBelowTheGround) {
    const std::string buried = "GW 1 5 0 0 -1 0 0 -0.5 0.001\n";
    const std::string dipole = "GW 1 5 0 0 0.25 0 0 0.75 0.001\n";
    const std::string run = "FR 0 1 0 0 299.7925\nEX 0 1 3 0 1\nXQ\nEN\n";
    // The wire from (0, 0, 0.5) down to (0.5, 0, z): its segments are
    // 0.1414 m long, so an end 0.00014 m under the ground rests on it.
    const auto sloping = [](const char* z) {
        return std::string("GW 1 5 0 0 0.5 0.5 0 ") + z + " 0.001\n";
    };
    // A square plate 1 m across in the plane x = 0.5, from z = low to high.
    const auto plate = [](const char* low, const char* high) {
        return std::string("PL 1 0 4 0\nCR 0 1 0.5 -0.5 ") + low + "\nCR 0 1 0.5 0.5 " + low +
               "\nCR 0 1 0.5 0.5 " + high + "\nCR 0 1 0.5 -0.5 " + high + "\n";
    };
    // A cylinder of radius 0.2 m and length 2 m centred at (0.6, 0, z), its
    // cap 2 at the given elevation (degrees), then moved by card.
    const auto cylinder = [](const char* z, const char* elevation, const char* move) {
        return std::string("CY 1 0 0.6 0 ") + z + " 2 0.2 0.2\nCB 1 1 0 " + elevation + "\n" + move;
    };
    const std::string gn1 = "NO. 1 GN";
    const BuriedCase cases[] = {
        {"wire below a perfect ground", buried + "GE 1\nGN 1\n" + run,
         BuriedError("Segments 1-5", false, gn1)},
        {"wire below a Sommerfeld ground", buried + "GE 1\nGN 2 0 0 0 13 0.005\n" + run,
         BuriedError("Segments 1-5", false, gn1)},
        {"segment below a finite ground",
         "GW 1 1 0 0 -1 0 0 -0.5 0.001\nGE 1\nGN 0 0 0 0 13 0.005\nFR 0 1 0 0 299.7925\n"
         "EX 0 1 1 0 1\nXQ\nEN\n",
         BuriedError("Segment 1", true, gn1)},
        // Tag 1 crosses at the end of its segment 2, tag 3 at the end of its
        // segment 3 (segment 14).
        {"wires crossing a perfect ground",
         "GW 1 6 0 0 -0.25 0 0 0.5 0.001\nGW 2 5 0.5 0 0.1 0.5 0 0.6 0.001\n"
         "GW 3 4 1 0 -0.3 1 0 0.1 0.001\nGE 1\nGN 1\n" +
             run,
         BuriedError("Segments 1-2, 12-14", false, gn1)},
        {"wire ending just under the ground", sloping("-0.0002") + "GE 1\nGN 1\n" + run,
         BuriedError("Segment 5", true, gn1)},
        {"ground after a run in free space",
         buried + "GE\nFR 0 1 0 0 299.7925\nEX 0 1 3 0 1\nXQ\nGN 1\nXQ\nEN\n",
         BuriedError("Segments 1-5", false, "NO. 4 GN")},
        {"wire ending on the ground", sloping("-0.0001") + "GE 1\nGN 1 0 1\n" + run, ""},
        {"monopole", "GW 1 5 0 0 0 0 0 0.25 0.001\nGE 1\nGN 1 0 1\n" + run, ""},
        {"ground removed", buried + "GE\nGN -1\n" + run, ""},
        {"next structure in free space",
         dipole + "GE\nGN 1\nFR 0 1 0 0 299.7925\nEX 0 1 3 0 1\nXQ\nNX\nCM buried\nCE\n" + buried +
             "GE\n" + run,
         ""},
        {"plate below a perfect ground", dipole + plate("-1", "-0.2") + "GE\nGN 1\n" + run,
         BuriedError("Plate 1", true, gn1)},
        {"plate crossing a finite ground",
         dipole + plate("-0.5", "0.5") + "GE\nGN 0 0 0 0 13 0.005\n" + run,
         BuriedError("Plate 1", true, gn1)},
        // The mirror copy in z = 0 of a plate above it.
        {"plate mirrored below the ground",
         plate("0.2", "1") + "GX 10 1\n" + dipole + "GE\nGN 1\n" + run,
         BuriedError("Plate 11", true, gn1)},
        {"plate standing on the ground", dipole + plate("0", "1") + "GE\nGN 1\n" + run, ""},
        // 5 cm across, a corner 0.08 mm under the ground: within the 0.1 mm
        // in which the plates' join rests a plate on the ground.
        {"small plate resting on the ground",
         dipole +
             "PL 1 0 4 0\nCR 0 1 0.5 -0.025 -0.00008\nCR 0 1 0.5 0.025 -0.00008\n"
             "CR 0 1 0.5 0.025 0.05\nCR 0 1 0.5 -0.025 0.05\nGE\nGN 1\n" +
             run,
         ""},
        {"cylinder below a perfect ground", dipole + cylinder("-1.5", "0", "") + "GE\nGN 1\n" + run,
         BuriedError("Cylinder 1", true, gn1)},
        // Its cap 2 at z = 0, tilted: the rim reaches 0.2 tan 30 = 0.115 m
        // under the ground.
        {"cylinder on a slanted cap", dipole + cylinder("1", "30", "") + "GE\nGN 1\n" + run,
         BuriedError("Cylinder 1", true, gn1)},
        {"cylinder standing on the ground", dipole + cylinder("1", "0", "") + "GE\nGN 1\n" + run,
         ""},
        // Turned onto its side about x, its axis along y: the body reaches
        // the radius below its centre.
        {"cylinder lying on the ground",
         dipole + cylinder("0", "0", "MC 1 1 90 0 0 0 0 0.2\n") + "GE\nGN 1\n" + run, ""},
        {"cylinder lying in the ground",
         dipole + cylinder("0", "0", "MC 1 1 90 0 0 0 0 0.15\n") + "GE\nGN 1\n" + run,
         BuriedError("Cylinder 1", true, gn1)},
        // Lying flat, 2 m across, 0.2 mm under the ground: beyond 1e-4
        // wavelength, which its size along the ground does not widen (it was
        // kept and left out of the solution).
        {"flat plate under a finite ground",
         dipole +
             "PL 1 0 4 0\nCR 0 1 -1 -1 -0.0002\nCR 0 1 1 -1 -0.0002\nCR 0 1 1 1 -0.0002\n"
             "CR 0 1 -1 1 -0.0002\nGE\nGN 0 0 0 0 13 0.005\n" +
             run,
         BuriedError("Plate 1", true, gn1)},
        // 1 m tall, 1.5 cm under: its 20 m along the ground make it no
        // nearer.
        {"long plate standing in the ground",
         dipole +
             "PL 1 0 4 0\nCR 0 1 0.5 -10 -0.015\nCR 0 1 0.5 10 -0.015\n"
             "CR 0 1 0.5 10 0.985\nCR 0 1 0.5 -10 0.985\nGE\nGN 1\n" +
             run,
         BuriedError("Plate 1", true, gn1)},
        // 20 m long lying on its side, 0.4 m high, 2 mm under.
        {"long cylinder lying in the ground",
         dipole + "CY 1 0 0.6 0 0 20 0.2 0.2\nCB 1 1 0 0\nMC 1 1 90 0 0 0 0 0.198\nGE\nGN 1\n" +
             run,
         BuriedError("Cylinder 1", true, gn1)},
    };
    for (const BuriedCase& c : cases) {
        const DeckResult result = RunDeckText(c.cards);
        if (c.error.empty()) {
            EXPECT_EQ(0, result.exitCode) << c.name << "\n" << result.console;
            EXPECT_EQ(std::string::npos, result.console.find("ERROR")) << c.name;
        } else {
            EXPECT_EQ(1, result.exitCode) << c.name;
            EXPECT_NE(std::string::npos, result.console.find(c.error + "\n")) << c.name << "\n"
                                                                              << result.console;
        }
    }
}

// A symmetric structure over a ground against the same wires written out.
// A ground breaks the symmetry in z = 0 and that of a structure turned about
// x or y whatever the GN card's wire-end flag says (NEC-2 decks leave it
// blank): with the flag 0 the solution kept them, 31 % off for the pair
// (solved elsewhere: 74.3+83.8j) and 7 % for the ring.
TEST(GroundDeckTest, SymmetryOverTheGroundWhateverTheWireEndFlag) {
    const std::string run = "FR 0 1 0 0 299.7925\nEX 0 1 5 0 1 0\nXQ\nEN\n";
    struct {
        const char* name;
        std::string symmetric;
        std::string writtenOut;
    } structures[] = {
        // Two horizontal dipoles mirrored in z = 0, then raised to 0.4 and
        // 0.2 m.
        {"mirrored pair", "GW 1 9 0 -0.25 0.1 0 0.25 0.1 0.001\nGX 1 001\nGM 0 0 0 0 0 0 0 0.3 0\n",
         "GW 1 9 0 -0.25 0.4 0 0.25 0.4 0.001\nGW 2 9 0 -0.25 0.2 0 0.25 0.2 0.001\n"},
        // A ring of four dipoles about z, turned 90 degrees about x into the
        // plane y = 0 and raised 0.6 m.
        {"turned ring", "GW 1 9 0.3 -0.25 0 0.3 0.25 0 0.001\nGR 1 4\nGM 0 0 90 0 0 0 0 0.6 0\n",
         "GW 1 9 0.3 0 0.35 0.3 0 0.85 0.001\nGW 2 9 0.25 0 0.9 -0.25 0 0.9 0.001\n"
         "GW 3 9 -0.3 0 0.85 -0.3 0 0.35 0.001\nGW 4 9 -0.25 0 0.3 0.25 0 0.3 0.001\n"},
    };
    for (const char* ground : {"GN 1\n", "GN 1 0 1\n", "GN 0 0 0 0 13 0.005\n"}) {
        for (const auto& structure : structures) {
            SCOPED_TRACE(std::string(structure.name) + ", " + ground);
            const DeckResult symmetric = RunDeckText(structure.symmetric + "GE 1\n" + ground + run);
            const DeckResult writtenOut =
                RunDeckText(structure.writtenOut + "GE 1\n" + ground + run);
            ASSERT_EQ(0, symmetric.exitCode) << symmetric.console;
            ASSERT_EQ(0, writtenOut.exitCode) << writtenOut.console;
            const Cd z = Impedance(writtenOut.output);
            // Five printed digits of each part.
            EXPECT_LT(std::abs(Impedance(symmetric.output) - z), 2e-4 * std::abs(z));
            if (structure.name[0] == 'm' && ground[3] == '1') {
                // The other solution's three digits.
                EXPECT_NEAR(74.3, z.real(), 0.051);
                EXPECT_NEAR(83.8, z.imag(), 0.051);
            }
        }
    }
}

// A monopole whose base lies within 0.001 of its first segment's length of
// a perfect ground, above or below, rests on it: it is solved as on z = 0,
// which by image theory is half the dipole that its image completes (the
// same voltage on the two centre segments). Farther above, its base is a
// free end facing its image across the gap, as the wire and its image
// written out in free space and fed alike; farther below it is refused.
// Before, a base under the ground was a free end (54-1332j for 41.8+24.5j),
// and one above was joined to its image up to 0.1 mm without being moved,
// its reactance running away with the gap.
TEST(GroundDeckTest, WireEndsRestingOnTheGroundAreOnIt) {
    // segments x length (m) along z from base to top, at frequency (MHz).
    struct Wire {
        int segments;
        double top;
        const char* radius;
        const char* frequency;
    };
    const Wire longSegments{5, 2.5, "0.01", "29.979246"};
    const Wire shortSegments{10, 0.25, "0.001", "299.7925"};
    const auto gw = [](int tag, int segments, const std::string& low, const std::string& high,
                       const char* radius) {
        return "GW " + std::to_string(tag) + " " + std::to_string(segments) + " 0 0 " + low +
               " 0 0 " + high + " " + radius + "\n";
    };
    const auto top = [](const Wire& wire) { return std::to_string(wire.top); };
    const auto run = [](const Wire& wire, const std::string& sources) {
        return "FR 0 1 0 0 " + std::string(wire.frequency) + "\n" + sources + "XQ\nEN\n";
    };
    const auto monopole = [&](const Wire& wire, const std::string& base, const char* ground) {
        return gw(1, wire.segments, base, top(wire), wire.radius) + "GE 1\n" + ground +
               run(wire, "EX 0 1 1 0 1 0\n");
    };
    const auto dipole = [&](const Wire& wire) {
        const int n = 2 * wire.segments;
        return gw(1, n, "-" + top(wire), top(wire), wire.radius) + "GE\n" +
               run(wire, "EX 0 1 " + std::to_string(n / 2) + " 0 1 0\nEX 0 1 " +
                             std::to_string(n / 2 + 1) + " 0 1 0\n");
    };
    // The wire from base up and its image from -top up to -base.
    const auto imagePair = [&](const Wire& wire, const std::string& base) {
        return gw(1, wire.segments, base, top(wire), wire.radius) +
               gw(2, wire.segments, "-" + top(wire), "-" + base, wire.radius) + "GE\n" +
               run(wire, "EX 0 1 1 0 1 0\nEX 0 2 " + std::to_string(wire.segments) + " 0 1 0\n");
    };
    struct Case {
        const Wire* wire;
        const char* base;
        enum { kResting, kFree, kRefused } kind;
    };
    const Case cases[] = {
        // 0.5 m segments: 0.5 mm.
        {&longSegments, "-0.0003", Case::kResting},
        {&longSegments, "-0.00049", Case::kResting},
        {&longSegments, "0.0003", Case::kResting},
        {&longSegments, "-0.0006", Case::kRefused},
        // 25 mm segments: 25 um.
        {&shortSegments, "0.000001", Case::kResting},
        {&shortSegments, "0.00001", Case::kResting},
        {&shortSegments, "-0.00002", Case::kResting},
        {&shortSegments, "0.00005", Case::kFree},
        {&shortSegments, "0.0001", Case::kFree},
        {&shortSegments, "-0.00003", Case::kRefused},
    };
    for (const char* ground : {"GN 1\n", "GN 1 0 1\n"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.wire->frequency) + " MHz, base " + c.base + ", " + ground);
            const DeckResult result = RunDeckText(monopole(*c.wire, c.base, ground));
            if (c.kind == Case::kRefused) {
                EXPECT_EQ(1, result.exitCode);
                EXPECT_NE(std::string::npos,
                          result.console.find(BuriedError("Segment 1", true, "NO. 1 GN") + "\n"))
                    << result.console;
                continue;
            }
            ASSERT_EQ(0, result.exitCode) << result.console;
            const DeckResult reference = RunDeckText(
                c.kind == Case::kResting ? dipole(*c.wire) : imagePair(*c.wire, c.base));
            ASSERT_EQ(0, reference.exitCode) << reference.console;
            const Cd z = Impedance(reference.output);
            // Five printed digits of each part; a base moved onto the ground
            // changes its segment's length by up to 0.1 %.
            EXPECT_LT(std::abs(Impedance(result.output) - z), 5e-4 * std::abs(z)) << z;
        }
    }
}

// A plate or cylinder within its contact distance of the ground, above or
// below, is solved as resting on z = 0: 0.001 of its height (its extent
// normal to the ground), at least 1e-4 wavelength of the run (so a plate
// lying flat, 0.3 mm at 100 MHz). Each is checked against the same object
// at z = 0, whose results differ from those without it. Before, a flat plate 0.08 mm
// under a finite ground lost its reflection, and a cylinder 0.5 mm above a
// perfect one was solved across a gap (6 dB off).
TEST(GroundDeckTest, PlatesAndCylindersRestingOnTheGround) {
    const std::string dipole = "GW 1 11 0 0 0.25 0 0 0.75 0.001\n";
    const std::string finite = "GN 0 0 0 0 13 0.005\n";
    const auto requests = [](const char* frequency) {
        return "FR 0 1 0 0 " + std::string(frequency) +
               "\nEX 0 1 6 0 1 0\nRP 0 3 1 1000 35 0 20 0\nEN\n";
    };
    // A plate 2 m square lying flat at z.
    const auto flat = [](const std::string& z) {
        return "PL 1 0 4 0\nCR 0 1 -1 -1 " + z + "\nCR 0 1 1 -1 " + z + "\nCR 0 1 1 1 " + z +
               "\nCR 0 1 -1 1 " + z + "\n";
    };
    // A plate 1 m square in the plane x = 0.5 from z up.
    const auto standing = [](const std::string& z) {
        const std::string high = std::to_string(std::stod(z) + 1.0);
        return "PL 1 0 4 0\nCR 0 1 0.5 -0.5 " + z + "\nCR 0 1 0.5 0.5 " + z + "\nCR 0 1 0.5 0.5 " +
               high + "\nCR 0 1 0.5 -0.5 " + high + "\n";
    };
    // A cylinder 2 m long of radius 0.2 m standing from z up.
    const auto cylinder = [](const std::string& z) {
        return "CY 1 0 0.6 0 " + std::to_string(std::stod(z) + 1.0) + " 2 0.2 0.2\nCB 1 1 0 0\n";
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> object;
        const char* shift;
        std::string ground;
        const char* frequency;
    };
    const Case cases[] = {
        {"flat plate under a finite ground", flat, "-0.00008", finite, "299.7925"},
        {"flat plate over a finite ground", flat, "0.00008", finite, "299.7925"},
        {"flat plate under a finite ground at 100 MHz", flat, "-0.0002", finite, "99.93"},
        {"standing plate under a finite ground", standing, "-0.0005", finite, "299.7925"},
        {"standing plate over a perfect ground", standing, "0.0005", "GN 1\n", "299.7925"},
        {"cylinder under a perfect ground", cylinder, "-0.0005", "GN 1\n", "299.7925"},
        {"cylinder over a perfect ground", cylinder, "0.0005", "GN 1\n", "299.7925"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The contact distance is measured in the wavelengths of the run.
        const auto deck = [&](const std::string& object) {
            return dipole + object + "GE\nFR 0 1 0 0 " + c.frequency + "\n" + c.ground +
                   requests(c.frequency);
        };
        const DeckResult resting = RunDeckText(deck(c.object("0")));
        ExpectSameSolutions(RunDeckText(deck(c.object(c.shift))), 0, resting);
        const DeckResult without = RunDeckText(deck(""));
        ASSERT_EQ(0, without.exitCode) << without.console;
        const std::vector<double> gains = TotalGains(resting.output);
        const std::vector<double> withoutGains = TotalGains(without.output);
        ASSERT_EQ(3u, gains.size());
        ASSERT_EQ(gains.size(), withoutGains.size());
        double effect = 0.0;
        for (std::size_t i = 0; i < gains.size(); ++i) {
            effect = std::max(effect, std::fabs(gains[i] - withoutGains[i]));
        }
        EXPECT_GT(effect, 0.5);
    }
}

// A ground given after a run in free space sets up the solution cell as a
// ground in force from the start does: the mirrored pair of the test above,
// solved first in free space, then over the ground at one frequency and in
// a sweep, and a coupling asked for before the ground, against the same
// wires written out. Before, the second set-up printed "SYMMETRY FLAG=  0"
// while the solve kept the free-space cell: 45.99+63.55j for 74.26+83.79j
// over a perfect ground, 59.84+77.76j for 74.11+84.77j over a Sommerfeld
// ground, and a coupling of -5.70 dB for -2.68 dB.
TEST(GroundDeckTest, SymmetryOverAGroundGivenAfterAFreeSpaceRun) {
    const std::string symmetric =
        "GW 1 9 0 -0.25 0.1 0 0.25 0.1 0.001\nGX 1 001\nGM 0 0 0 0 0 0 0 0.3 0\nGE 1\n";
    const std::string writtenOut =
        "GW 1 9 0 -0.25 0.4 0 0.25 0.4 0.001\nGW 2 9 0 -0.25 0.2 0 0.25 0.2 0.001\nGE 1\n";
    const std::string first = "FR 0 1 0 0 299.792458\nEX 0 1 5 0 1 0\n";
    const DeckResult freeSpace = RunDeckText(writtenOut + first + "XQ\nEN\n");
    ASSERT_EQ(0, freeSpace.exitCode) << freeSpace.console;
    for (const char* ground : {"GN 1\n", "GN 2 0 0 0 13 0.005\n"}) {
        for (const char* frequencies : {"", "FR 0 2 0 0 299.792458 10\n"}) {
            SCOPED_TRACE(std::string(ground) + frequencies);
            const DeckResult run =
                RunDeckText(symmetric + first + "XQ\n" + ground + frequencies + "XQ\nEN\n");
            const DeckResult reference =
                RunDeckText(writtenOut + ground + first + frequencies + "XQ\nEN\n");
            ExpectSameSolutions(run, 1, reference);
            const Cd z = Impedance(freeSpace.output);
            EXPECT_LT(std::abs(Impedance(run.output) - z), 2e-4 * std::abs(z));
            // The free-space cell of two, then the ground's single cell.
            EXPECT_TRUE(HasLinesInOrder(
                run.output,
                {"    TOTAL SEGMENTS USED=   18     NO. SEG. IN A SYMMETRIC CELL=    9     "
                 "SYMMETRY FLAG=  2",
                 "    TOTAL SEGMENTS USED=   18     NO. SEG. IN A SYMMETRIC CELL=   18     "
                 "SYMMETRY FLAG=  0"}));
        }
        // A coupling asked for before the ground is computed with the
        // technique made again for the ground's cell.
        const std::string coupling = "CP 1 5 2 5\n";
        const DeckResult run =
            RunDeckText(symmetric + first + "XQ\n" + coupling + ground + "XQ\nEN\n");
        const DeckResult reference =
            RunDeckText(writtenOut + ground + first + coupling + "XQ\nEN\n");
        ASSERT_EQ(0, run.exitCode) << run.console;
        ASSERT_EQ(0, reference.exitCode) << reference.console;
        const std::vector<std::vector<double>> rows = BlockRows(run.output, "ISOLATION DATA");
        const std::vector<std::vector<double>> expected =
            BlockRows(reference.output, "ISOLATION DATA");
        ASSERT_EQ(1u, expected.size()) << reference.output;
        ASSERT_EQ(expected.size(), rows.size()) << run.output;
        ASSERT_EQ(expected[0].size(), rows[0].size());
        for (std::size_t i = 0; i < expected[0].size(); ++i) {
            // Five printed digits, or the coupling's three decimals (dB).
            EXPECT_NEAR(rows[0][i], expected[0][i],
                        std::max(2e-4 * std::fabs(expected[0][i]), 0.0011))
                << "column " << i;
        }
    }
}

// A structure (the cards after CE up to GE) and its run: 299.7925 MHz, a
// source on the first segment of tag 1, three gains.
std::string RunOver(const std::string& structure, const std::string& ground) {
    return structure + "GE 0\nFR 0 1 0 0 299.7925\n" + ground +
           "EX 0 1 1 0 1 0\nRP 0 3 1 1000 30 0 25 0\nEN\n";
}

// A number as the cards give it: the shortest decimal that reads back as it.
std::string Card(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// A structure drawn with every height raised by shift (m): the cards after
// CE up to GE, each height given as Card(z + shift).
using Drawn = std::function<std::string(double shift)>;

// A body with a plate or cylinder resting on the ground comes onto z = 0
// whole: each deck, with the body shift above or below where it rests, is
// checked against the same structure drawn shift lower, on z = 0. Cases:
// cap monopoles at +-0.49 and +-0.98 mm under GN 0, 1 and 2; a monopole on a
// flat plate; one on a standing plate 0.9 mm up and 0.9 mm down; a roof on a
// wall; a monopole on a lying cylinder. Before, the monopole on the cylinder
// gave 38-1638j for 29.0+18.5j, the one on the standing plate 113-1775j for
// 146-155j (and stopped, "Segment 1 lies in plate 1", for the plate under
// the ground), the one on the flat plate lost half its reactance, and the
// roof was parted from its wall (7 dB off).
TEST(GroundDeckTest, WhatTouchesAnObjectRestingOnTheGroundStaysOnIt) {
    const std::string finite = "GN 0 0 0 0 13 0.005\n";
    const std::string sommerfeld = "GN 2 0 0 0 13 0.005\n";
    struct Case {
        std::string name;
        Drawn structure;
        double shift;
        std::string ground;
    };
    std::vector<Case> cases;
    // A monopole of 7 segments on the top cap of a cylinder 1 m long, of
    // radius 0.2 m, standing from z = 0; shifts that are binary fractions,
    // exact as the cards' numbers are read.
    const Drawn capMonopole = [](double shift) {
        return "GW 1 7 0 0 " + Card(1.0 + shift) + " 0 0 " + Card(1.25 + shift) + " 0.001\n" +
               "CY 1 0 0 0 " + Card(0.5 + shift) + " 1 0.2 0.2\nCB 1 1 0 0\n";
    };
    for (double base : {0.00048828125, -0.00048828125, 0.0009765625, -0.0009765625}) {
        for (const std::string& ground : {finite, std::string("GN 1\n"), sommerfeld}) {
            cases.push_back(
                {"cylinder from " + Card(base) + ", " + ground, capMonopole, base, ground});
        }
    }
    // A monopole of ten 25 mm segments on a 1 m square plate lying flat.
    const Drawn flat = [](double shift) {
        const std::string at = " " + Card(shift);
        return "GW 1 10 0 0 " + Card(shift) + " 0 0 " + Card(0.25 + shift) + " 0.001\n" +
               PlateCards({"-0.5 -0.5" + at, "0.5 -0.5" + at, "0.5 0.5" + at, "-0.5 0.5" + at});
    };
    cases.push_back({"monopole on a flat plate", flat, 5e-5, sommerfeld});
    // A plate 1 m square standing in x = 0.5 from z = shift.
    const auto standing = [](double shift) {
        const std::string low = Card(shift);
        const std::string high = Card(1.0 + shift);
        return PlateCards(
            {"0.5 -0.5 " + low, "0.5 0.5 " + low, "0.5 0.5 " + high, "0.5 -0.5 " + high});
    };
    // A monopole on its top edge.
    const Drawn edgeMonopole = [&](double shift) {
        return "GW 1 7 0.5 0 " + Card(1.0 + shift) + " 0.5 0 " + Card(1.25 + shift) + " 0.001\n" +
               standing(shift);
    };
    for (double low : {0.0009, -0.0009}) {
        cases.push_back(
            {"monopole on a standing plate from " + Card(low), edgeMonopole, low, "GN 1\n"});
    }
    // A roof over a dipole, joined to the top edge of the wall.
    const Drawn roofOnWall = [&](double shift) {
        const std::string top = " " + Card(1.0 + shift);
        return "GW 1 7 0 0 0.25 0 0 0.75 0.001\n" + standing(shift) +
               PlateCards({"0.5 -0.5" + top, "0.5 0.5" + top, "-0.5 0.5" + top, "-0.5 -0.5" + top});
    };
    cases.push_back({"roof on a wall", roofOnWall, 0.0005, "GN 1\n"});
    // A monopole on top of a cylinder 2 m long of radius 0.2 m lying on its
    // side.
    const Drawn lying = [](double shift) {
        return "GW 1 7 0.6 0 " + Card(0.4 + shift) + " 0.6 0 " + Card(0.65 + shift) +
               " 0.001\nCY 1 0 0.6 0 0 2 0.2 0.2\nCB 1 1 0 0\nMC 1 1 90 0 0 0 0 " +
               Card(0.2 + shift) + "\n";
    };
    cases.push_back({"monopole on a lying cylinder", lying, 0.0001, sommerfeld});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameSolutions(RunDeckText(RunOver(c.structure(c.shift), c.ground)), 0,
                            RunDeckText(RunOver(c.structure(0.0), c.ground)));
    }
}

// A plate standing 0.5 mm above the ground, beside a vertical dipole, with
// the ground given after a run in free space: solved as with the ground in
// force from the start and the plate drawn 0.5 mm lower, on z = 0. Before,
// the plate was moved at the GN card in the wavelengths of the run before,
// and the next frequency change took it back from its metres: over a
// Sommerfeld ground 71.61+25.48j for 71.20+25.89j, 0.7 dB off.
TEST(GroundDeckTest, ARestingPlateWithTheGroundGivenAfterAFreeSpaceRun) {
    const auto structure = [](const char* low, const char* high) {
        return "GW 1 7 0 0 0.25 0 0 0.75 0.001\n" +
               PlateCards({std::string("0.5 -0.5 ") + low, std::string("0.5 0.5 ") + low,
                           std::string("0.5 0.5 ") + high, std::string("0.5 -0.5 ") + high}) +
               "GE 0\nFR 0 1 0 0 299.792458\n";
    };
    const std::string source = "EX 0 1 4 0 1 0\n";
    const std::string pattern = "RP 0 3 1 1000 30 0 25 0\n";
    for (const char* ground : {"GN 2 0 0 0 13 0.005\n", "GN 1\n", "GN 0 0 0 0 13 0.005\n"}) {
        SCOPED_TRACE(ground);
        ExpectSameSolutions(RunDeckText(structure("0.0005", "1.0005") + source + pattern + ground +
                                        pattern + "EN\n"),
                            1,
                            RunDeckText(structure("0", "1") + ground + source + pattern + "EN\n"));
    }
}

// A body resting on the ground keeps its shape, however it leans: a plate
// tilted on one corner, a wire ending on the face of a slanted plate, and a
// wire standing on the resting corner, each 0.49 mm above or below where it
// rests, against the same structure drawn on z = 0. Before, only the points
// within the tolerance came down: the tilted plate was bent 0.4 mm
// out of its plane (71.26+46.67j and gains -0.17/3.94/5.65 dB for
// 71.40+45.93j and -0.68/0.67/6.03 dB over a perfect ground, 3.9 dB off
// over a Sommerfeld one), the wire's end was left 0.13 mm off the tilted
// face and solved as a free end (140.18+78.56j for 3129.4-389.06j), with the
// plate 0.5 mm down the run stopped ("Segment 9 crosses plate 1"), and the
// wire on the corner stood 0.4 mm above the ground (168.30+128.35j for
// 34.84-376.78j).
TEST(GroundDeckTest, ARestingBodyIsMovedWholeNotBent) {
    const auto plate = [](const std::vector<std::pair<std::string, double>>& corners,
                          double shift) {
        std::vector<std::string> cards;
        for (const auto& [xy, z] : corners) cards.push_back(xy + " " + Card(z + shift));
        return PlateCards(cards);
    };
    // A plate 1 m square leaning on its corner (0.4, -0.5), beside a
    // vertical dipole.
    const std::vector<std::pair<std::string, double>> leaning = {
        {"0.4 -0.5", 0.0}, {"0.4 0.5", 0.3}, {"0.9 0.5", 0.6}, {"0.9 -0.5", 0.3}};
    const Drawn tilted = [&](double shift) {
        return "GW 1 7 0 0 0.25 0 0 0.75 0.001\n" + plate(leaning, shift);
    };
    // A horizontal wire fed at its middle ending on the face of a plate
    // slanting up from its lower edge.
    const Drawn wireOnFace = [&](double shift) {
        return "GW 1 9 0.15 0 " + Card(0.4 + shift) + " 0.65 0 " + Card(0.4 + shift) + " 0.001\n" +
               plate({{"0.4 -0.5", 0.0}, {"0.4 0.5", 0.0}, {"0.9 0.5", 0.8}, {"0.9 -0.5", 0.8}},
                     shift);
    };
    // A vertical wire fed at its base on the leaning plate's lowest corner.
    const Drawn wireOnCorner = [&](double shift) {
        return "GW 1 7 0.4 -0.5 " + Card(shift) + " 0.4 -0.5 " + Card(0.25 + shift) + " 0.001\n" +
               plate(leaning, shift);
    };
    const std::string sommerfeld = "GN 2 0 0 0 13 0.005\n";
    // 0.49 mm, a binary fraction: the cards' numbers are read as floats, and
    // each height shifted by it reads as the height read, shifted.
    constexpr double kShift = 0.00048828125;
    const struct {
        const char* name;
        Drawn structure;
        double shift;
        std::string ground;
        int source;
    } cases[] = {
        {"tilted plate", tilted, kShift, "GN 1\n", 4},
        {"tilted plate under the ground", tilted, -kShift, "GN 1\n", 4},
        {"tilted plate over a Sommerfeld ground", tilted, kShift, sommerfeld, 4},
        {"wire on a slanted face", wireOnFace, kShift, "GN 1\n", 5},
        {"wire on a slanted face under the ground", wireOnFace, -kShift, "GN 1\n", 5},
        {"wire on the resting corner", wireOnCorner, kShift, "GN 1\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto deck = [&](double shift) {
            return c.structure(shift) + "GE 0\nFR 0 1 0 0 299.792458\n" + c.ground + "EX 0 1 " +
                   std::to_string(c.source) + " 0 1 0\nRP 0 3 1 1000 30 0 25 0\nEN\n";
        };
        ExpectSameSolutions(RunDeckText(deck(c.shift)), 0, RunDeckText(deck(0.0)));
    }
}

// Every contact of a body within its band rests on the ground, each plate
// by its own rigid lift: a flat plate 0.05 mm under a perfect ground with a
// wire from its face up, across and down to 0.03 mm above the ground (its
// end segment's band 0.06 mm), and a flat plate 0.05 mm above the ground
// joined by a wire chain to a standing plate whose foot is 0.3 mm under it
// (its band 0.6 mm), against the same structures drawn on z = 0. The
// impedance within 0.5 % (the twins drawn on z = 0 leave the parts away
// from the ground up to 0.35 mm from where the rest puts them: the
// standing plate's height, 0.6 m in the twin, stays 0.60035 m) and the
// gains within 0.02 dB as printed (to two decimals: 0.011 dB at theta 20,
// from the printed field and input power, prints as -2.55 against -2.53;
// 0.0201 holds the decimals' binary rounding). Before, the whole body was
// lifted by its lowest contact's lift, which took the other contact off
// the ground: 495.57+254.76j for 885.26+547.17j (the wire's end left
// 0.08 mm up, a free end), and 141.57+341.09j for 138.71+340.94j with the
// flat plate 0.35 mm up (its gains 0.2 dB off).
TEST(GroundDeckTest, EveryContactOfABodyRestsOnTheGround) {
    const auto flatPlate = [](double half, const std::string& z) {
        return PlateCards({Card(-half) + " " + Card(-half) + " " + z,
                           Card(half) + " " + Card(-half) + " " + z,
                           Card(half) + " " + Card(half) + " " + z,
                           Card(-half) + " " + Card(half) + " " + z});
    };
    const auto wireEnd = [&](const std::string& plateZ, const std::string& endZ) {
        return flatPlate(0.3, plateZ) + "GW 1 5 0 0 " + plateZ + " 0 0 0.3 0.001\n" +
               "GW 2 9 0 0 0.3 0.8 0 0.3 0.001\nGW 3 5 0.8 0 0.3 0.8 0 " + endZ + " 0.001\n";
    };
    const auto twoPlates = [&](const std::string& flatZ, const std::string& footZ,
                               const std::string& wireZ, const std::string& topZ) {
        return flatPlate(0.5, flatZ) + "GW 1 5 0.3 0 " + flatZ + " 0.3 0 " + wireZ + " 0.001\n" +
               "GW 2 9 0.3 0 " + wireZ + " 1.2 0 " + wireZ + " 0.001\n" +
               "PL 2 0 4 0\nCR 0 1 1.2 -0.3 " + footZ + "\nCR 0 1 1.2 0.3 " + footZ +
               "\nCR 0 1 1.2 0.3 " + topZ + "\nCR 0 1 1.2 -0.3 " + topZ + "\n";
    };
    const struct {
        const char* name;
        std::string structure, drawnOnGround;
        int source;  // the fed segment of tag
        int tag;
    } cases[] = {
        {"a wire's end beside a plate", wireEnd("-5e-05", "3e-05"), wireEnd("0", "0"), 5, 2},
        {"a flat plate and a standing one", twoPlates("5e-05", "-0.0003", "0.30005", "0.60005"),
         twoPlates("0", "0", "0.3", "0.6"), 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto deck = [&](const std::string& structure) {
            return structure + "GE 1\nFR 0 1 0 0 299.792458\nGN 1\nEX 0 " + std::to_string(c.tag) +
                   " " + std::to_string(c.source) + " 0 1 0\nRP 0 5 1 1000 0 0 20 0\nEN\n";
        };
        const DeckResult run = RunDeckText(deck(c.structure));
        const DeckResult drawn = RunDeckText(deck(c.drawnOnGround));
        ASSERT_EQ(0, run.exitCode) << run.console;
        ASSERT_EQ(0, drawn.exitCode) << drawn.console;
        const Cd z = Impedance(drawn.output);
        EXPECT_LT(std::abs(Impedance(run.output) - z), 0.005 * std::abs(z))
            << Impedance(run.output) << " for " << z;
        const std::vector<double> gains = TotalGains(run.output);
        const std::vector<double> expected = TotalGains(drawn.output);
        ASSERT_EQ(5u, expected.size());
        ASSERT_EQ(expected.size(), gains.size());
        for (std::size_t i = 0; i < gains.size(); ++i) {
            EXPECT_NEAR(gains[i], expected[i], 0.0201) << "gain " << i;
        }
    }
}

// A flat plate raised through its contact band over a perfect ground (1e-4
// wavelength: it lies on the ground, the ground itself, below it and is a
// plate above) runs on continuously: a 1 m square plate with a monopole
// from its middle up to a 0.4 m square top plate, at heights from 0.9e-4 to
// 1.3e-4 m (299.79 MHz), each step changing the impedance by less than 0.2 %
// (0.04 % across the band's edge, as without the top plate) and the gains
// by less than 0.4 dB (0.34 dB remain at theta 20 across the edge, a
// diffraction at the top plate's rim reflected under it). Before, the
// plate above the band blocked the ground's reflections under it after the
// top plate's diffractions and nothing took them on: the impedance stepped
// by 4.3 % (58.44-40.91j to 55.96-41.67j) and the gains by up to 1.28 dB.
TEST(GroundDeckTest, FlatPlateRisesThroughItsContactBandContinuously) {
    const auto deck = [](double height) {
        const std::string z = Card(height);
        const std::string top = Card(0.5 + height);
        return PlateCards({"-0.5 -0.5 " + z, "0.5 -0.5 " + z, "0.5 0.5 " + z, "-0.5 0.5 " + z}) +
               "GW 1 9 0 0 " + z + " 0 0 " + top + " 0.001\n" +
               "PL 2 0 4 0\nCR 0 1 -0.2 -0.2 " + top + "\nCR 0 1 0.2 -0.2 " + top +
               "\nCR 0 1 0.2 0.2 " + top + "\nCR 0 1 -0.2 0.2 " + top +
               "\nGE 1\nFR 0 1 0 0 299.792458\nGN 1\nEX 0 1 3 0 1 0\n"
               "RP 0 5 1 1000 0 0 20 0\nEN\n";
    };
    DeckResult before = RunDeckText(deck(0.9e-4));
    for (double height : {0.99e-4, 0.999e-4, 1.001e-4, 1.01e-4, 1.1e-4, 1.3e-4}) {
        SCOPED_TRACE(height);
        const DeckResult run = RunDeckText(deck(height));
        ASSERT_EQ(0, run.exitCode) << run.console;
        const Cd z = Impedance(run.output), previous = Impedance(before.output);
        EXPECT_LT(std::abs(z - previous), 0.002 * std::abs(previous)) << z << " after " << previous;
        const std::vector<double> gains = TotalGains(run.output);
        const std::vector<double> previousGains = TotalGains(before.output);
        ASSERT_EQ(5u, gains.size());
        ASSERT_EQ(gains.size(), previousGains.size());
        for (std::size_t i = 0; i < gains.size(); ++i) {
            EXPECT_NEAR(gains[i], previousGains[i], 0.4) << "gain " << i;
        }
        before = run;
    }
}

// The contact tolerance of a plate lying flat, 1e-4 wavelength, is that of
// the frequencies a run solves at, whether GN comes before FR (as in NEC-2
// decks) or after; over a sweep, that of its highest frequency, so that the
// plate rests at every frequency or is refused before the first. A 2 m
// square plate under a finite ground below a vertical dipole, against the
// plate drawn at z = 0. Before, the GN card measured the tolerance at the
// frequency it found (0.1 mm at 299.79 MHz, where a GN card before FR
// refused the plate 0.15 mm under at 100 MHz, 0.3 mm), and a sweep from 100
// to 400 MHz kept a plate 0.2 mm under resting at 400 MHz (0.075 mm).
TEST(GroundDeckTest, ContactToleranceOfTheRunWhateverTheOrderOfGNAndFR) {
    const std::string ground = "GN 0 0 0 0 13 0.005\n";
    const auto deck = [&](const char* z, const std::string& frequencies, bool groundFirst) {
        const std::string at = std::string(" ") + z;
        return "GW 1 7 0 0 0.25 0 0 0.75 0.001\n" +
               PlateCards({"-1 -1" + at, "1 -1" + at, "1 1" + at, "-1 1" + at}) + "GE 0\n" +
               (groundFirst ? ground + frequencies : frequencies + ground) +
               "EX 0 1 4 0 1 0\nRP 0 3 1 1000 30 0 25 0\nEN\n";
    };
    const struct {
        const char* depth;
        const char* frequencies;
    } resting[] = {
        {"-0.00015", "FR 0 1 0 0 100\n"},
        // 100 and 200 MHz: 0.3 and 0.15 mm.
        {"-0.00012", "FR 0 2 0 0 100 100\n"},
    };
    for (const auto& c : resting) {
        for (bool groundFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.depth) + " " + c.frequencies +
                         (groundFirst ? "GN first" : ""));
            ExpectSameSolutions(RunDeckText(deck(c.depth, c.frequencies, groundFirst)), 0,
                                RunDeckText(deck("0", c.frequencies, groundFirst)));
        }
    }
    for (bool groundFirst : {true, false}) {
        SCOPED_TRACE(groundFirst ? "GN first" : "FR first");
        const DeckResult refused =
            RunDeckText(deck("-0.0002", "FR 0 2 0 0 100 300\n", groundFirst));
        EXPECT_EQ(1, refused.exitCode);
        EXPECT_NE(std::string::npos,
                  refused.console.find(
                      BuriedError("Plate 1", true, groundFirst ? "NO. 1 GN" : "NO. 2 GN") + "\n"))
            << refused.console;
        EXPECT_EQ(std::string::npos, refused.output.find("ANTENNA INPUT PARAMETERS"));
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
