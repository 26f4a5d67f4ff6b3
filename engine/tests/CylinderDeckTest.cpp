// Cylinders on the deck, run by the engine: the CY card with its CB card,
// its print block, the MC card that moves it, the CYLINDER DATA block of the
// solution (metres at every frequency) and the "CG:" record of the Basic
// Scattering Code deck (wavelengths). Every number is worked out by hand
// from the cards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DriverTestSupport.h"

namespace orvo {
namespace test {
namespace {

const char* const kClosing =
    "\t ------------------------------------------------------------------------ ";

// A wire above cylinder 3 (centre (0, 1, 2) m, length 4 m, semi-axes 0.5 and
// 0.25 m, caps at elevations 30 and 45 degrees, only cap 1's rim
// diffracting), turned 90 degrees about z and moved by (1, 0, 0) m by MC:
// the centre goes to (-1, 0, 2) + (1, 0, 0) = (0, 0, 2) and the cylinder's x
// axis to global y (the angle about y comes out as a rounding below zero and
// prints as "-0.00", as computed). Solved at 599.585 MHz (lambda = 0.5 m), then exported.
TEST(CylinderDeckTest, CardsPrintMoveAndExportTheCylinder) {
    const ScratchDirectory directory;
    directory.Write("deck.nec",
                    "CM cylinder\nCE\nGW 1 5 0 -0.25 5 0 0.25 5 0.001\n"
                    "CY 3 0 0 1 2 4 0.5 0.25\nCB 1 0 30 45\nMC 3 3 0 0 90 1 0 0\nGE\n"
                    "FR 0 1 0 0 599.585\nEX 0 1 3 0 1.0 0.0\nXQ\nBS\nEN\n");
    const EngineRun run = RunEngine(directory.Path(), "deck.nec deck.out");
    ASSERT_EQ(0, run.exitCode) << run.console;
    const std::string output = ReadFile(directory.Path() / "deck.out");
    EXPECT_TRUE(HasBlock(
        output, {"\t ------------------------ UTD CYLINDER GEOMETRY "
                 "------------------------- ",
                 "", "\t\tLocation           : ( 0.00,  1.00,  2.00) ",
                 "\t\tLength             :  4.00 m ", "\t\tRadius (X)         :  0.50 m ",
                 "\t\tRadius (Y)         :  0.25 m ", "\t\tElevation of end 1 : 30.00 degrees ",
                 "\t\tElevation of end 2 : 45.00 degrees ", "", kClosing}));
    EXPECT_TRUE(
        HasBlock(output, {"\t --------------------- CYLINDER 3 HAS BEEN MOVED "
                          "----------------------- ",
                          "", "\t\tNew Location    : ( 0.00,  0.00,  2.00) meters ",
                          "\t\tNew Orientation : ( 0.00, -0.00, 90.00)  degrees ", "", kClosing}));
    EXPECT_TRUE(HasBlock(
        output, {"\t\tCylinder 3 ", "\t\tLocation           :  0.00   0.00   2.00  ",
                 "\t\tLength             :  4.00 m ", "\t\tRadius (X)         :  0.50 m ",
                 "\t\tRadius (Y)         :  0.25 m ", "\t\tTop diffraction    : TRUE ",
                 "\t\tBottom diffraction : FALSE ", "\t\tElevation of end 1 : 30.00 degrees ",
                 "\t\tElevation of end 2 : 45.00 degrees ",
                 "\t\tOrientation (deg)  :  0.00  -0.00  90.00  degrees ", ""}));
    // In wavelengths: centre (0, 0, 4); axis polar 0 (azimuth 0), x axis
    // along global y (polar 90, azimuth 90); semi-axes 1 and 0.5; ends at
    // -+4 with tilts 90 - 45 and 90 - 30 degrees.
    ASSERT_TRUE(std::filesystem::exists(directory.Path() / "deck.bsc"));
    EXPECT_TRUE(
        HasBlock(ReadFile(directory.Path() / "deck.bsc"),
                 {"CG:", "0.000000 0.000000 4.000000", "0.000000 0.000000 90.000000 90.000000",
                  "1.000000 0.500000", "-4.000000 45.000000 4.000000 60.000000"}));
}

// The card values that leave no cylinder to compute with.
TEST(CylinderDeckTest, DegenerateCylindersAreRefused) {
    struct Case {
        const char* cards;
        const char* message;
    } cases[] = {
        {"CY 1 0 0 0 0 0 0.5 0.5\nCB 1 1 0 0\n",
         "ERROR Interface : The length and both radii of a cylinder must be greater than 0"},
        {"CY 1 0 0 0 0 2 0.5 -0.5\nCB 1 1 0 0\n",
         "ERROR Interface : The length and both radii of a cylinder must be greater than 0"},
        {"CY 1 0 0 0 0 2 0.5 0.5\nCB 1 1 90 0\n",
         "ERROR Interface : The elevations of a cylinder's end caps must lie between -90 and 90 "
         "degrees"},
    };
    for (const Case& c : cases) {
        const ScratchDirectory directory;
        directory.Write("deck.nec", std::string("CM c\nCE\n") + c.cards + "GE\nEN\n");
        const EngineRun run = RunEngine(directory.Path(), "deck.nec deck.out");
        EXPECT_EQ(1, run.exitCode) << c.cards;
        EXPECT_NE(std::string::npos, run.console.find(c.message)) << run.console;
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
