// Plates on the deck, run by the engine: the plate cards and their print-out
// blocks, the geometry cards that copy and move plates, the ground card's
// plate on which wire ends rest, and the joins made again after a ground
// card. Every coordinate is worked out by hand from the cards.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

using Cd = std::complex<double>;

struct DeckResult {
    int exitCode;
    std::string console;
    std::string output;
};

// The engine on the cards (after the comment section) in a scratch
// directory.
DeckResult RunCards(const std::string& cards) {
    const ScratchDirectory directory;
    directory.Write("deck.nec", "CM plate test\nCE\n" + cards);
    const EngineRun run = RunEngine(directory.Path(), "deck.nec deck.out");
    return DeckResult{run.exitCode, run.console, ReadFile(directory.Path() / "deck.out")};
}

DeckResult RunFixture(const std::string& deck) {
    const ScratchDirectory directory;
    const EngineRun run = RunEngine(directory.Path(), "'" + FixturePath(deck) + "' deck.out");
    return DeckResult{run.exitCode, run.console, ReadFile(directory.Path() / "deck.out")};
}

// The input impedance (ohms) of the first source: the row after the column
// titles of ANTENNA INPUT PARAMETERS.
Cd Impedance(const std::string& output) {
    const std::vector<std::string> lines = SplitLines(output);
    for (std::size_t i = 0; i + 4 < lines.size(); ++i) {
        if (lines[i].find("ANTENNA INPUT PARAMETERS") == std::string::npos) continue;
        double values[8] = {};
        int tag = 0, segment = 0;
        if (std::sscanf(lines[i + 4].c_str(), "%d %d %lf %lf %lf %lf %lf %lf %lf %lf", &tag,
                        &segment, &values[0], &values[1], &values[2], &values[3], &values[4],
                        &values[5], &values[6], &values[7]) == 10) {
            return Cd(values[4], values[5]);
        }
    }
    ADD_FAILURE() << "no input impedance in:\n" << output;
    return Cd();
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The PLATE DATA corner line (coordinates in metres).
std::string DataCorner(int corner, const char* x, const char* y, const char* z,
                       const char* activity = "active") {
    return "\t\tCoordinates of corner " + std::to_string(corner) + " :  " + x + "  " + y + "  " +
           z + "  " + activity;
}

// A quarter-wave monopole of 10 segments and radius 0.002 wavelengths,
// standing on a perfect ground and fed at its base, is the NEC-2 model whose
// impedance is 43.5 + j25.4 ohms. Its base rests on the ground: joined to its
// image by the connection search with the GN card's wire-end flag, and by the
// ground card's plate without it. 2 % is the tolerance of the quoted value's
// three digits and of the differences between codes.
TEST(PlateDeckTest, MonopoleOnThePerfectGroundWithAndWithoutTheWireEndFlag) {
    const Cd published(43.5, 25.4);
    for (const char* flag : {"0", "1"}) {
        const DeckResult result =
            RunCards("GW 1 10 0 0 0 0 0 0.25 0.002\nGE\nGN 1 0 " + std::string(flag) +
                     " 0\nFR 0 1 0 0 299.7925\nEX 0 1 1 0 1.0 0.0\nXQ\nEN\n");
        ASSERT_EQ(0, result.exitCode) << result.console;
        const Cd z = Impedance(result.output);
        EXPECT_LT(std::abs(z - published), 0.02 * std::abs(published))
            << "flag " << flag << ": " << z;
        // Segment 1's end 1 is joined to its own image (I- = 1).
        EXPECT_TRUE(HasLinesInOrder(result.output,
                                    {"    1   0.00000   0.00000   0.01250   0.02500   90.00000   "
                                     "0.00000   0.00200     1    1    2      1"}))
            << "flag " << flag;
    }
}

// The PL card with its DL and CR cards: the geometry block as the card is
// read, and the PLATE DATA block of the end card (nothing was solved).
TEST(PlateDeckTest, LayeredPlateBlocks) {
    const DeckResult result = RunFixture("plate_layered.nec");
    ASSERT_EQ(0, result.exitCode) << result.console;
    const std::vector<std::string> layer = {"\t\t\tDielectric layer number : 1",
                                            "\t\t\tThickness                      = 0.010000 ",
                                            "\t\t\tConductivity                   = 0.005000 ",
                                            "\t\t\tRelative permittivity          = 4.000000 ",
                                            // 0 on the DL card reads as 1.
                                            "\t\t\tRelative permeability          = 1.000000 ", ""};
    std::vector<std::string> geometry = {
        "\t -------------------------- UTD PLATE GEOMETRY -------------------------- ", "",
        "\t\tDielectric covered plate "};
    geometry.insert(geometry.end(), layer.begin(), layer.end());
    // The third CR card's flag 0 switches off the edge from corner 3 to 1.
    const std::vector<std::string> corners = {
        "\t\tPlate has 3 edges ",
        "\t\tCoordinates of corner 1 : ( 0.00,  0.00,  0.00) active",
        "\t\tCoordinates of corner 2 : ( 1.00,  0.00,  0.00) active",
        "\t\tCoordinates of corner 3 : ( 0.00,  1.00,  0.00) inactive",
        "",
        "\t ------------------------------------------------------------------------ "};
    geometry.insert(geometry.end(), corners.begin(), corners.end());
    EXPECT_TRUE(HasBlock(result.output, geometry));
    std::vector<std::string> data = {"                                       COORDINATES IN METERS",
                                     "", "\t\tPlate 1 has 3 edges and 1 dielectric layers ",
                                     "\t\tPlate transparent : FALSE ", ""};
    data.insert(data.end(), layer.begin(), layer.end());
    data.push_back(DataCorner(1, " 0.00", " 0.00", " 0.00"));
    data.push_back(DataCorner(2, " 1.00", " 0.00", " 0.00"));
    data.push_back(DataCorner(3, " 0.00", " 1.00", " 0.00", "inactive"));
    EXPECT_TRUE(HasBlock(result.output, data));
    EXPECT_TRUE(HasBlock(
        result.output,
        {"\t ----------------------------- PLATE CONNECTIONS ------------------------ ", "", "",
         "\t ------------------------------------------------------------------------ "}));
}

// A triangle mirrored in all three planes with increment 10: eight plates,
// the second reflection's copies numbered 20 higher, the third's 40.
TEST(PlateDeckTest, ReflectedPlates) {
    const DeckResult result =
        RunCards("PL 1 0 3 0\nCR 0 1 1 1 1\nCR 0 1 2 1 1\nCR 0 1 1 2 1\nGX 10 111\nGE\nEN\n");
    ASSERT_EQ(0, result.exitCode) << result.console;
    EXPECT_TRUE(
        HasBlock(result.output,
                 {"\t ------------------ PLATE 31 GENERATED BY REFLECTION -------------------- ",
                  "", "\t\tPerfectly conducting metalic plate ", "\t\tPlate has 3 edges ",
                  "\t\tNew coordinates of corner 1 : ( 1.00, -1.00, -1.00)  active",
                  "\t\tNew coordinates of corner 2 : ( 2.00, -1.00, -1.00)  active",
                  "\t\tNew coordinates of corner 3 : ( 1.00, -2.00, -1.00)  active"}));
    struct Mirror {
        int number;
        const char* x;
        const char* y;
        const char* z;
    };
    // Corner 2, (2, 1, 1), of each plate in slot order.
    const Mirror mirrors[8] = {{1, " 2.00", " 1.00", " 1.00"},  {11, " 2.00", " 1.00", "-1.00"},
                               {21, " 2.00", "-1.00", " 1.00"}, {31, " 2.00", "-1.00", "-1.00"},
                               {41, "-2.00", " 1.00", " 1.00"}, {51, "-2.00", " 1.00", "-1.00"},
                               {61, "-2.00", "-1.00", " 1.00"}, {71, "-2.00", "-1.00", "-1.00"}};
    std::vector<std::string> data;
    for (const Mirror& m : mirrors) {
        data.push_back("\t\tPlate " + std::to_string(m.number) +
                       " has 3 edges and 0 dielectric layers ");
        data.push_back(DataCorner(2, m.x, m.y, m.z));
    }
    EXPECT_TRUE(HasLinesInOrder(result.output, data));
}

// Two plates in four copies about z with increment 100, then the plates
// numbered 101 to 201 turned 90 degrees about x and moved up 1 m: (x, y, z)
// -> (x, -z, y + 1).
TEST(PlateDeckTest, RotatedCopiesAndMovedRange) {
    const DeckResult result = RunCards(
        "PL 1 0 3 0\nCR 0 1 1 1 0.5\nCR 0 1 2 1 0.5\nCR 0 1 1 2 0.5\n"
        "PL 2 0 3 0\nCR 0 1 1 1 1.5\nCR 0 1 2 1 1.5\nCR 0 1 1 2 1.5\n"
        "GR 100 4\nMP 101 201 90 0 0 0 0 1\nGE\nEN\n");
    ASSERT_EQ(0, result.exitCode) << result.console;
    // Corner 1, (1, 1), turned k x 90 degrees: (-1, 1), (-1, -1), (1, -1).
    EXPECT_TRUE(HasLinesInOrder(
        result.output,
        {"\t ------------------ PLATE 101 GENERATED BY ROTATION -------------------- ",
         "\t\tNew coordinates of corner 1 : (-1.00,  1.00,  0.50)  active",
         "\t ------------------ PLATE 302 GENERATED BY ROTATION -------------------- ",
         "\t\tNew coordinates of corner 1 : ( 1.00, -1.00,  1.50)  active",
         "\t ----------------------- PLATE 101 HAS BEEN MOVED ------------------------ ",
         "\t\tNew coordinates of corner 1 : (-1.00, -0.50,  2.00)  active",
         "\t ----------------------- PLATE 102 HAS BEEN MOVED ------------------------ ",
         "\t ----------------------- PLATE 201 HAS BEEN MOVED ------------------------ ",
         "\t\tNew coordinates of corner 1 : (-1.00, -0.50,  0.00)  active"}));
    EXPECT_EQ(3, CountOf(result.output, "HAS BEEN MOVED"));
    const int numbers[8] = {1, 2, 101, 102, 201, 202, 301, 302};
    std::vector<std::string> data;
    for (int number : numbers) {
        data.push_back("\t\tPlate " + std::to_string(number) +
                       " has 3 edges and 0 dielectric layers ");
    }
    EXPECT_TRUE(HasLinesInOrder(result.output, data));
}

// GS scales the plates with the wires, MA turns and moves them all; a plate
// drops the symmetry the wires had. The triangle (1, 1, 1), (2, 1, 1),
// (1, 2, 1) scaled by 2, turned 90 degrees about z ((x, y) -> (-y, x)) and
// moved 1 m along x.
TEST(PlateDeckTest, ScaleAndMoveAll) {
    const DeckResult result = RunCards(
        "GW 1 2 1 0 0 1 0 1 0.001\nGX 0 100\n"
        "PL 1 0 3 0\nCR 0 1 1 1 1\nCR 0 1 2 1 1\nCR 0 1 1 2 1\nGS 0 0 2\n"
        "MA 0 0 0 0 90 1 0 0\nGE\nEN\n");
    ASSERT_EQ(0, result.exitCode) << result.console;
    const std::vector<std::string> moved = {
        "	 ----------------------- PLATE 1 HAS BEEN MOVED ------------------------ ",
        "",
        "		Plate has 3 edges ",
        "		New coordinates of corner 1 : (-1.00,  2.00,  2.00)  active",
        "		New coordinates of corner 2 : (-1.00,  4.00,  2.00)  active",
        "		New coordinates of corner 3 : (-3.00,  2.00,  2.00)  active"};
    EXPECT_TRUE(HasBlock(result.output, moved));
    EXPECT_TRUE(HasLinesInOrder(result.output, {DataCorner(1, "-1.00", " 2.00", " 2.00"),
                                                DataCorner(2, "-1.00", " 4.00", " 2.00"),
                                                DataCorner(3, "-3.00", " 2.00", " 2.00")}));
    EXPECT_TRUE(HasLinesInOrder(result.output, {"    TOTAL SEGMENTS USED=    4     NO. SEG. IN A "
                                                "SYMMETRIC CELL=    4     SYMMETRY FLAG=  0"}));
}

// MC moves the cylinders of its range: without cylinders it moves nothing.
TEST(PlateDeckTest, MoveCylindersWithoutCylinders) {
    const DeckResult result = RunFixture("mc_no_cylinders.nec");
    EXPECT_EQ(0, result.exitCode) << result.console;
    EXPECT_EQ(std::string::npos, result.output.find("HAS BEEN MOVED"));
}

// A wire beside two plates that share an edge, solved at two frequencies,
// then connected again after a ground card at the second. Every PLATE DATA
// block shows metres, and every PLATE CONNECTIONS block the one join, made
// afresh.
TEST(PlateDeckTest, SecondSetUpAtAnotherFrequency) {
    const DeckResult result = RunCards(
        "GW 1 5 2 0 0.1 2 0 0.4 0.001\n"
        "PL 1 0 4 0\nCR 0 1 0 0 0.5\nCR 0 1 0.5 0 0.5\nCR 0 1 0.5 0.5 0.5\nCR 0 1 0 0.5 0.5\n"
        "PL 2 0 4 0\nCR 0 1 0.5 0.5 0.5\nCR 0 1 0.5 0 0.5\nCR 0 1 1 0 0.5\nCR 0 1 1 0.5 0.5\n"
        "GE\nFR 0 2 0 0 299.7925 299.7925\nEX 0 1 3 0 1.0 0.0\nXQ\nGN 1 0 0 0\nXQ\nEN\n");
    ASSERT_EQ(0, result.exitCode) << result.console;
    EXPECT_EQ(1, CountOf(result.output, "GROUND PLANE SPECIFIED"));
    EXPECT_EQ(2, CountOf(result.output, "PLATE DATA"));
    EXPECT_EQ(2, CountOf(result.output, "\t\tPlate 1 edge 2 joined to plate 2 edge 1\n"));
    EXPECT_EQ(2, CountOf(result.output, "\n" + DataCorner(3, " 1.00", " 0.00", " 0.50") + "\n"));
    EXPECT_EQ(2, CountOf(result.output,
                         "\n" + DataCorner(1, " 0.50", " 0.50", " 0.50", "inactive") + "\n"));
}

// GN -1 after a solve over ground takes the ground plate away: the next run
// connects the wires again, and the monopole's base no longer rests on
// anything.
TEST(PlateDeckTest, RemovedGroundFreesTheWireEnd) {
    const DeckResult result = RunCards(
        "GW 1 4 0 0 0 0 0 0.25 0.002\nGE\nGN 1 0 1 0\nFR 0 1 0 0 299.7925\n"
        "EX 0 1 2 0 1.0 0.0\nXQ\nGN -1\nXQ\nEN\n");
    ASSERT_EQ(0, result.exitCode) << result.console;
    EXPECT_TRUE(HasLinesInOrder(
        result.output,
        {"  GROUND PLANE SPECIFIED",
         "    1   0.00000   0.00000   0.03125   0.06250   90.00000   0.00000   0.00200     1    1 "
         "   2      1",
         "    1   0.00000   0.00000   0.03125   0.06250   90.00000   0.00000   0.00200     0    1 "
         "   2      1"}));
    EXPECT_EQ(1, CountOf(result.output, "GROUND PLANE SPECIFIED"));
}

// A small plate lying on a larger one in the same plane, both turned by MP
// (into the plane x = y), lit by an ideal dipole in that plane. Seen along
// the plane, a patch edge's own face and the larger plate's face on it tied
// in the wedge search and left a wedge without exterior (n = 0): the double
// diffractions over it divided by n and the run ended with "The far field
// at theta 55.00, phi 0.00 degrees is not a finite number". From off the
// plane the same faces make a flat wedge, which diffracts nothing; that
// limit is taken in the plane, and every field of the cut is a number.
TEST(PlateDeckTest, PatchOnACoplanarPlateLeavesAFinitePattern) {
    const DeckResult result = RunCards(
        "PL 1 0 4 0\nCR 0 1 -1 -1 0\nCR 0 1 1 -1 0\nCR 0 1 1 1 0\nCR 0 1 -1 1 0\n"
        "PL 2 0 4 0\nCR 0 1 0.18 0.167 0\nCR 0 1 0.38 0.167 0\nCR 0 1 0.38 0.467 0\n"
        "CR 0 1 0.18 0.467 0\nMP 1 2 90 17 45 0 0 0\nGE\nFR 0 1 0 0 299.7925\n"
        "EX 4 0 0 0 0.88 0.88 -0.88 -16 64 0.01\nRP 0 19 1 1000 0 0 5 0\nEN\n");
    ASSERT_EQ(0, result.exitCode) << result.console;
    const auto rows = BlockRows(result.output, "RADIATION PATTERNS");
    ASSERT_EQ(19u, rows.size());
    for (const auto& row : rows) {
        for (double value : row) EXPECT_TRUE(std::isfinite(value)) << "theta " << row[0];
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
