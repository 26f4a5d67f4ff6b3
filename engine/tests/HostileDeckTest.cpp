// Hostile and careless decks: each is refused at the card that makes no
// sense, before anything is allocated, solved or printed from it, with exit
// code 1 and one console line that starts with ERROR and names the card.
// Before, these decks overflowed, ran out of memory, hung without output or
// printed NaN and Inf with exit code 0.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "DriverTestSupport.h"

namespace orvo {
namespace {

using test::EngineRun;
using test::HasLinesInOrder;
using test::RunEngine;
using test::ScratchDirectory;

// The comment cards are cards 1 and 2 of the geometry section.
const std::string kHead = "CM hostile deck\nCE\n";
// A half-wave dipole of 11 segments, tag 1 (card 3); its geometry ends with
// card 4, so the control cards count from 1.
const std::string kDipole = "GW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE\n";
const std::string kFed = kDipole + "EX 0 1 6 0 1\n";
// The same dipole standing on its end 0.25 m above the ground of a GN card.
const std::string kRaisedDipole = "GW 1 11 0 0 0.25 0 0 0.75 0.001\nGE\n";
const std::string kRaisedFed = kRaisedDipole + "EX 0 1 6 0 1\n";

struct HostileDeck {
    const char* name;
    std::string cards;  // after the comment cards
    const char* error;  // the whole console line of the refusal
};

class HostileDecks : public testing::TestWithParam<HostileDeck> {};

TEST_P(HostileDecks, AreRefusedAtTheirCardWithExitCode1) {
    const HostileDeck& c = GetParam();
    const ScratchDirectory directory;
    directory.Write("deck.nec", kHead + c.cards + "XQ\nEN\n");
    const EngineRun run = RunEngine(directory.Path(), "deck.nec deck.out");
    EXPECT_EQ(run.exitCode, 1) << run.console;
    EXPECT_TRUE(HasLinesInOrder(run.console, {c.error}));
    EXPECT_EQ(run.console.find("Simulation Complete"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, HostileDecks,
    testing::Values(
        // Counts of segments and copies.
        HostileDeck{"GWSegments", "GW 1 -2147483648 0 0 -0.25 0 0 0.25 0.001\nGE\n",
                    "ERROR CommandReader : Number of segments -2147483648 (I2) must be 0 to "
                    "1000000 on card NO. 3 GW"},
        HostileDeck{"GWTaperedSegments",
                    "GW 1 -2147483648 0 0 -0.25 0 0 0.25 0\nGC 0 0 1 0.001 0.002\nGE\n",
                    "ERROR CommandReader : Number of segments -2147483648 (I2) must be 0 to "
                    "1000000 on card NO. 3 GW"},
        HostileDeck{"GASegments", "GA 1 -5 1 0 90 0.001\nGE\n",
                    "ERROR CommandReader : Number of segments -5 (I2) must be 0 to 1000000 on card "
                    "NO. 3 GA"},
        HostileDeck{"GHSegments", "GH 1 -2147483648 0.1 1 0.1 0.1 0.1 0.1 0.001\nGE\n",
                    "ERROR CommandReader : Number of segments -2147483648 (I2) must be 0 to "
                    "1000000 on card NO. 3 GH"},
        HostileDeck{"GRCopies", "GW 1 4 1 0 -0.25 1 0 0.25 0.001\nGR 100 2147483647\nGE\n",
                    "ERROR CommandReader : Number of copies 2147483647 (I2) must be 0 to 1000000 "
                    "on card NO. 4 GR"},
        HostileDeck{"GMCopies", "GW 1 4 1 0 -0.25 1 0 0.25 0.001\nGM 0 -1 0 0 0 0 0 1\nGE\n",
                    "ERROR CommandReader : Number of copies -1 (I2) must be 0 to 1000000 on card "
                    "NO. 4 GM"},
        // Totals past 1000000 segments, refused before a segment is copied:
        // 1000 x 1001, 1 + 1000000 and 1000 + 1000 x 1000.
        HostileDeck{"GRTotal", "GW 1 1000 1 0 0 1 0 1 0.0001\nGR 0 1001\nGE\n",
                    "ERROR TransformStructure : The structure would have 1001000 segments, more "
                    "than the 1000000 it may hold on card NO. 4 GR"},
        HostileDeck{"GWTotal", "GW 1 1 0 0 0 0 0 1 0.001\nGW 2 1000000 1 0 0 1 0 1 0.001\nGE\n",
                    "ERROR TransformStructure : The structure would have 1000001 segments, more "
                    "than the 1000000 it may hold on card NO. 4 GW"},
        HostileDeck{"GMTotal", "GW 1 1000 0 0 0 0 0 1 0.0001\nGM 0 1000 0 0 0 1 0 0 0\nGE\n",
                    "ERROR TransformStructure : The structure would have 1001000 segments, more "
                    "than the 1000000 it may hold on card NO. 4 GM"},
        // Tags past the int range: 2^31 - 1 + 1; 1 + 3 (2^31 - 1) for the
        // last of four rotated copies and for the X image of the Y image;
        // 1 + 2^30 + 2^31 with the increment doubled for the X image.
        HostileDeck{"GMTag", "GW 2147483647 5 0 0 -0.25 0 0 0.25 0.001\nGM 1 1 0 0 0 1 0 0 0\nGE\n",
                    "ERROR TransformStructure : The tag 2147483647 would become 2147483648, "
                    "outside -2147483648 to 2147483647 on card NO. 4 GM"},
        HostileDeck{"GRTag", "GW 1 4 1 0 -0.25 1 0 0.25 0.001\nGR 2147483647 4\nGE\n",
                    "ERROR TransformStructure : The tag 1 would become 6442450942, outside "
                    "-2147483648 to 2147483647 on card NO. 4 GR"},
        HostileDeck{"GXTag", "GW 1 4 1 1 -0.25 1 1 0.25 0.001\nGX 2147483647 110\nGE\n",
                    "ERROR TransformStructure : The tag 1 would become 6442450942, outside "
                    "-2147483648 to 2147483647 on card NO. 4 GX"},
        HostileDeck{"GXDoubledIncrement",
                    "GW 1 4 1 1 -0.25 1 1 0.25 0.001\nGX 1073741824 110\nGE\n",
                    "ERROR TransformStructure : The tag 1 would become 3221225473, outside "
                    "-2147483648 to 2147483647 on card NO. 4 GX"},
        HostileDeck{"GMFirstTag", "GW 1 4 1 0 -0.25 1 0 0.25 0.001\nGM 0 0 0 0 0 1 0 0 1e10\nGE\n",
                    "ERROR CommandReader : First tag 10000000000 (R7) must be -2147483648 to "
                    "2147483647 on card NO. 4 GM"},
        // Sweeps, patterns and grids that would run for days (the first two
        // over ground hung without output).
        HostileDeck{"FRCount", kRaisedDipole + "GN 1\nFR 0 2147483647 0 0 300 1\n",
                    "ERROR CommandReader : Number of frequencies 2147483647 (I2) must be 0 to "
                    "99999 on card NO. 2 FR"},
        HostileDeck{
            "RPCount",
            kRaisedDipole + "GN 1\nFR 0 1 0 0 300\nEX 0 1 6 0 1\nRP 0 2147483647 1 1000 91 0 1 0\n",
            "ERROR CommandReader : Count 2147483647 (I2) must be 0 to 10000000 on card NO. "
            "4 RP"},
        HostileDeck{"RPDirections", kFed + "RP 0 10000 10000 1000 0 0 1 1\n",
                    "ERROR CommandReader : Number of directions 100000000 (I2 x I3) must be 1 to "
                    "10000000 on card NO. 2 RP"},
        HostileDeck{"NEPoints", kFed + "NE 0 10000 10000 10000\n",
                    "ERROR CommandReader : Number of points 1000000000000 (I2 x I3 x I4) must be 1 "
                    "to 10000000 on card NO. 2 NE"},
        HostileDeck{"NHCount", kFed + "NH 0 0 -1 0\n",
                    "ERROR CommandReader : Count -1 (I3) must be 0 to 10000000 on card NO. 2 NH"},
        HostileDeck{"PlaneWaveCount", kDipole + "EX 1 -2147483648 1 0 0 0 10\n",
                    "ERROR CommandReader : Count -2147483648 (I2) must be 0 to 10000000 on card "
                    "NO. 1 EX"},
        // Mode fields outside their values.
        HostileDeck{"RPMode", kFed + "RP 9\n",
                    "ERROR CommandReader : Pattern mode 9 (I1) must be 0 to 6 on card NO. 2 RP"},
        HostileDeck{"RPEmptyTable", kFed + "RP 0 -5 -5\n",
                    "ERROR CommandReader : Count -5 (I2) must be 0 to 10000000 on card NO. 2 RP"},
        HostileDeck{"RPOptions", kFed + "RP 0 2 2 10000\n",
                    "ERROR CommandReader : Pattern options XNDA 10000 (I4) must be 0 to 9999 on "
                    "card NO. 2 RP"},
        HostileDeck{"RPAveraging", kFed + "RP 0 2 2 1003\n",
                    "ERROR CommandReader : Averaging option (A of XNDA) 3 (I4) must be 0 to 2 on "
                    "card NO. 2 RP"},
        HostileDeck{"NEMode", kFed + "NE 5\n",
                    "ERROR CommandReader : Coordinate mode 5 (I1) must be 0 to 1 on card NO. 2 NE"},
        HostileDeck{"FRMode", kDipole + "FR 7\n",
                    "ERROR CommandReader : Step mode 7 (I1) must be 0 to 2 on card NO. 1 FR"},
        HostileDeck{"FRNegativeCount", kDipole + "FR 0 -3\n",
                    "ERROR CommandReader : Number of frequencies -3 (I2) must be 0 to 99999 on "
                    "card NO. 1 FR"},
        HostileDeck{"GEFlag", "GW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE 7\n",
                    "ERROR CommandReader : Ground flag 7 (I1) must be -1 to 1 on card NO. 4 GE"},
        // A reflection order whose search would outlast any run (the time
        // grows with a power of the order) and one whose sign cannot turn.
        HostileDeck{"FCReflectionOrder",
                    kFed + "FC 1 1\nFC 1 1 1 1 1 1 1 1\nFC 2147483647 0 0 0 0 0 0 0\nFC 0 0 0\n"
                           "FC 0 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\n",
                    "ERROR CommandReader : Highest reflection order 2147483647 (I1) must be -12 to "
                    "12 on card NO. 4 FC"},
        HostileDeck{"FCNegativeReflectionOrder",
                    kFed + "FC 1 1\nFC 1 1 1 1 1 1 1 1\nFC -2147483648 0 0 0 0 0 0 0\nFC 0 0 0\n"
                           "FC 0 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\n",
                    "ERROR CommandReader : Highest reflection order -2147483648 (I1) must be -12 "
                    "to 12 on card NO. 4 FC"},
        HostileDeck{"XQOption", kFed + "XQ 7\n",
                    "ERROR CommandReader : Execute option 7 (I1) must be 0 to 3 on card NO. 2 XQ"},
        HostileDeck{"DBFlag", "DB 99\n" + kDipole,
                    "ERROR CommandReader : Debug flag 99 (I1) must be 0 to 1 on card NO. 3 DB"},
        HostileDeck{"GXCode", "GW 1 4 1 1 -0.25 1 1 0.25 0.001\nGX 0 1000\nGE\n",
                    "ERROR CommandReader : Reflection code 1000 (I2) must be 0 to 999 on card NO. "
                    "4 GX"},
        HostileDeck{"PTOption", kDipole + "PT 0 0 0 0 3e9\n",
                    "ERROR CommandReader : Option 3000000000 (R1) must be -2147483648 to "
                    "2147483647 on card NO. 1 PT"},
        // Fields that do not fit their type.
        HostileDeck{"IntegerPast32Bits", "GW 1 99999999999 0 0 -0.25 0 0 0.25 0.001\nGE\n",
                    "ERROR ORVInputFile : Integer 99999999999 (I2) must be -2147483648 to "
                    "2147483647 on card NO. 3 GW"},
        HostileDeck{"EXVoltage", kDipole + "EX 0 1 3 0 1e39\n",
                    "ERROR ORVInputFile : Real 1e39 (R1) is too large: its size must be at most "
                    "3.402823e+38 on card NO. 1 EX"},
        HostileDeck{"LDResistance", kDipole + "LD 0 1 1 1 1e39\n",
                    "ERROR ORVInputFile : Real 1e39 (R1) is too large: its size must be at most "
                    "3.402823e+38 on card NO. 1 LD"},
        HostileDeck{"FRFrequency", kDipole + "FR 0 1 0 0 1e39\n",
                    "ERROR ORVInputFile : Real 1e39 (R1) is too large: its size must be at most "
                    "3.402823e+38 on card NO. 1 FR"},
        HostileDeck{"GWRadiusPastFloat", "GW 1 11 0 0 -0.25 0 0 0.25 1e39\nGE\n",
                    "ERROR ORVInputFile : Real 1e39 (R7) is too large: its size must be at most "
                    "3.402823e+38 on card NO. 3 GW"},
        HostileDeck{"GWCoordinate", "GW 1 11 0 0 -1e39 0 0 0.25 0.001\nGE\n",
                    "ERROR ORVInputFile : Real -1e39 (R3) is too large: its size must be at most "
                    "3.402823e+38 on card NO. 3 GW"},
        // Physical values that make no sense.
        HostileDeck{"GWRadius", "GW 1 11 0 0 -0.25 0 0 0.25 -0.001\nGE\n",
                    "ERROR CommandReader : Wire radius -0.001 (R7) must be at least 0 on card NO. "
                    "3 GW"},
        HostileDeck{"GCRadius", "GW 1 3 0 0 0 0 0 7 0\nGC 0 0 2 0.001 -0.002\nGE\n",
                    "ERROR CommandReader : Last segment radius -0.002 (R3) must be at least 0 on "
                    "card NO. 4 GC"},
        HostileDeck{"GCLengthRatio", "GW 1 3 0 0 0 0 0 7 0\nGC 0 0 -2 0.001 0.002\nGE\n",
                    "ERROR CommandReader : Segment length ratio -2 (R1) must be greater than 0 on "
                    "card NO. 4 GC"},
        HostileDeck{"GARadius", "GA 1 8 1 0 90 -0.001\nGE\n",
                    "ERROR CommandReader : Wire radius -0.001 (R4) must be greater than 0 on card "
                    "NO. 3 GA"},
        // An arc or a helix has no taper card: a zero radius is divided by.
        HostileDeck{"GAZeroRadius", "GA 1 8 1 0 90 0\nGE\n",
                    "ERROR CommandReader : Wire radius 0 (R4) must be greater than 0 on card NO. 3 "
                    "GA"},
        HostileDeck{"GHRadius", "GH 1 8 1 2 0.1 0.1 0.1 0.1 -0.001\nGE\n",
                    "ERROR CommandReader : Wire radius -0.001 (R7) must be greater than 0 on card "
                    "NO. 3 GH"},
        HostileDeck{"GHZeroRadius", "GH 1 8 1 2 0.1 0.1 0.1 0.1 0\nGE\n",
                    "ERROR CommandReader : Wire radius 0 (R7) must be greater than 0 on card NO. 3 "
                    "GH"},
        HostileDeck{"GSNegative", "GW 1 11 0 0 -0.25 0 0 0.25 0.001\nGS 0 0 -2\nGE\n",
                    "ERROR Interface : The scale factor must not be negative on card NO. 4 GS"},
        HostileDeck{"GNFinitePermittivity", kFed + "GN 0 0 0 0 -4 0.005\n",
                    "ERROR CommandReader : Relative permittivity -4 (R1) must be at least 0 on "
                    "card NO. 2 GN"},
        HostileDeck{"GNSommerfeldPermittivity", kFed + "GN 2 0 0 0 -4 0.005\n",
                    "ERROR CommandReader : Relative permittivity -4 (R1) must be at least 0 on "
                    "card NO. 2 GN"},
        HostileDeck{"GDPermittivity", kRaisedFed + "GN 0 0 0 0 4 0.005\nGD 0 0 0 0 -4 0.005 1 0\n",
                    "ERROR CommandReader : Relative permittivity -4 (R1) must be at least 0 on "
                    "card NO. 3 GD"},
        // Values that left the results without a number (NaN with exit
        // code 0): a dipole that radiates nothing, an edge without length
        // (beside a cylinder with tilted caps), an ellipse too flat for the
        // ray searches.
        HostileDeck{"EX4ZeroMoment", kDipole + "EX 4 0 0 0 1 0 0 90 0 0\n",
                    "ERROR Interface : The current moment of an ideal dipole must not be 0 on card "
                    "NO. 1 EX"},
        HostileDeck{"PLRepeatedCorner",
                    "PL 1 0 5 0\nCR 0 1 1 -1 -1\nCR 0 1 1 1 -1\nCR 0 1 1 1 -1\nCR 0 1 1 1 1\n"
                    "CR 0 1 1 -1 1\nCY 1 0 -2 0 0 1 0.3 0.3\nCB 1 1 30 -20\n" +
                        kDipole,
                    "ERROR Interface : Corners 2 and 3 of a plate are the same point on card NO. 3 "
                    "PL"},
        HostileDeck{
            "PLLastCornerIsTheFirst",
            "PL 1 0 4 0\nCR 0 1 1 -1 -1\nCR 0 1 1 1 -1\nCR 0 1 1 1 1\nCR 0 1 1 -1 -1\n" + kDipole,
            "ERROR Interface : Corners 4 and 1 of a plate are the same point on card NO. 3 "
            "PL"},
        HostileDeck{
            "CYRadii", "CY 1 0 -2 0 0 1 1e-38 0.2\nCB 1 1 0 0\n" + kDipole,
            "ERROR Interface : The radii 1e-38 and 0.2 of a cylinder may differ by a factor "
            "of at most 10000 on card NO. 3 CY"},
        // Shapes the engine once took without a word: caps that cross inside
        // the body, a bent plate (found only at the first field), a bow-tie
        // plate (refused as if its corners lay on one line), wires that lie
        // in a plate or pierce it (refused when the wires meet the plates,
        // as a wire in a perfect ground is).
        HostileDeck{"CBCapsMeet", "CY 1 0 -2 0 0 0.1 0.5 0.5\nCB 1 1 80 -80\n" + kDipole,
                    "ERROR CommandReader : The end caps of a cylinder meet within its "
                    "cross-section on card NO. 4 CB"},
        HostileDeck{
            "PLBent",
            "PL 1 0 4 0\nCR 0 1 -1 -1 1\nCR 0 1 1 -1 1\nCR 0 1 1 1 1.5\nCR 0 1 -1 1 1\n" + kDipole,
            "ERROR Interface : The corners of a plate do not lie in one plane: edge 1 "
            "leaves it by more than 2 degrees on card NO. 3 PL"},
        // The floats of the cards put these corners up to 1e-7 off their
        // line: the plate had a normal of rounding noise.
        HostileDeck{"PLCornersOnALine",
                    "PL 1 0 3 0\nCR 0 1 2 0 0\nCR 0 1 2.1 0.2 0.3\nCR 0 1 2.3 0.6 0.9\n" + kDipole,
                    "ERROR Interface : The corners of a plate must not all lie on one line on card "
                    "NO. 3 PL"},
        HostileDeck{
            "PLBowTie",
            "PL 1 0 4 0\nCR 0 1 -1 -1 1\nCR 0 1 1 1 1\nCR 0 1 1 -1 1\nCR 0 1 -1 1 1\n" + kDipole,
            "ERROR Interface : Edges 1 and 3 of a plate cross or touch each other on card "
            "NO. 3 PL"},
        HostileDeck{"SegmentInPlate",
                    "GW 1 11 -0.25 0 0 0.25 0 0 0.001\nPL 1 0 4 0\nCR 0 1 -1 -1 0\n"
                    "CR 0 1 1 -1 0\nCR 0 1 1 1 0\nCR 0 1 -1 1 0\nGE\nEX 0 1 6 0 1\n",
                    "ERROR UTDStructure : Segment 1 lies in plate 1 on card NO. 2 XQ"},
        HostileDeck{"SegmentThroughPlate",
                    "GW 1 11 0 0 -0.25 0 0 0.25 0.001\nPL 7 0 4 0\nCR 0 1 -1 -1 0.01\n"
                    "CR 0 1 1 -1 0.01\nCR 0 1 1 1 0.01\nCR 0 1 -1 1 0.01\nGE\nEX 0 1 6 0 1\n",
                    "ERROR UTDStructure : Segment 6 crosses plate 7 on card NO. 2 XQ"},
        HostileDeck{"GDConductivity", kRaisedFed + "GN 0 0 0 0 4 0.005\nGD 0 0 0 0 4 -0.005 1 0\n",
                    "ERROR CommandReader : Conductivity -0.005 (R2) must be at least 0 on card NO. "
                    "3 GD"}),
    [](const testing::TestParamInfo<HostileDeck>& info) { return std::string(info.param.name); });

// A configuration value is refused like a card value, at the first run.
TEST(HostileConfiguration, NaNToleranceEndsTheRunWithExitCode1) {
    const ScratchDirectory directory;
    directory.Write("deck.nec", kHead + kFed + "XQ\nEN\n");
    directory.Write("run.cfg", "FullETanTolerance nan\nEND\n");
    const EngineRun run = RunEngine(directory.Path(), "-crun.cfg deck.nec deck.out");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(
        run.console,
        {"Control File Error :- Value nan of FullETanTolerance is not a finite number "}));
    EXPECT_EQ(run.console.find("Simulation Complete"), std::string::npos);
}

// The largest values the checks let through still make a sound structure: an
// increment whose double (2^31, used for no further image) no longer fits,
// tags raised exactly to the int limit, and the values that read as before.
TEST(HostileDecks, ValuesAtTheLimitsAreStillRead) {
    const ScratchDirectory directory;
    directory.Write("deck.nec", kHead +
                                    "GW 1 2 1 1 0.1 1 1 0.6 0.001\n"
                                    "GX 1073741824 001\n"
                                    "GW 2147483646 4 2 2 0.1 2 2 0.6 0.001\n"
                                    "GM 1 0 0 0 0 0 0 0 0\n"
                                    "GE -1\n"
                                    "FR 2 0 0 0 299.7925\nEX 0 2147483647 2 0 1\nXQ 3\nEN\n");
    const EngineRun run = RunEngine(directory.Path(), "deck.nec deck.out");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const std::string output = test::ReadFile(directory.Path() / "deck.out");
    // The Z image of tag 1 got 1 + 2^30, and GM raised every tag by 1: the
    // source sits on segment 6, the second of tag 2^31 - 1 (segments 5-8).
    EXPECT_NE(output.find("0  1073741826\n"), std::string::npos) << output;
    EXPECT_NE(output.find("  2147483647     6  1.0000E+00"), std::string::npos) << output;
    EXPECT_EQ(output.find("NAN"), std::string::npos);
    EXPECT_EQ(output.find("nan"), std::string::npos);
}

}  // namespace
}  // namespace orvo
