// The engine run on whole decks: what good decks print into the output file,
// and the exact error and exit code of bad ones. Every number below is worked
// out by hand from the deck.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DriverTestSupport.h"

namespace orvo {
namespace {

using test::EngineRun;
using test::FixturePath;
using test::HasBlock;
using test::HasLinesInOrder;
using test::ReadFile;
using test::RunEngine;
using test::ScratchDirectory;

// The echo line of a control card with its integers and its reals.
std::string Echo(int number, const char* name, std::vector<int> integers,
                 std::vector<double> reals = {}) {
    // Pads the lists to the four integers and six reals that the echo line prints, so a case names
    // just the leading fields: {0, 1} becomes 0 1 0 0. A longer list would be cut to that size
    // without a word, so a field past the fourth integer cannot be checked through this line. The
    // vectors are taken by value, which lets them be resized here.
    integers.resize(4, 0);
    reals.resize(6, 0.0);
    // At their minimum widths the fields and the text between them make 125 characters, so 200
    // leaves room for wider numbers; snprintf would cut a longer line instead of writing past the
    // end.
    char line[200];
    // For Echo(2, "EX", {0, 1, 6, 0}, {1.0}) the line starts "***** DATA CARD NO.  2   EX   0
    // 1     6     0  1.00000E+00 0.00000E+00". The widths are minimums: -50 prints as
    // -5.00000E+01, one character more than its column, and moves what follows by one. The three
    // blanks at the end belong to the expected line.
    std::snprintf(
        line, sizeof line,
        "***** DATA CARD NO.%3i   %2s %3i %5i %5i %5i  %11.5E %11.5E %11.5E %11.5E %11.5E "
        "%11.5E   ",
        number, name, integers[0], integers[1], integers[2], integers[3], reals[0], reals[1],
        reals[2], reals[3], reals[4], reals[5]);
    return line;
}

// Stands before the text of a comment card in the output. The expected texts begin with a blank of
// their own, so a comment starts in column 26.
const std::string kCommentIndent(24, ' ');
// Part of the expected lines with its leading and trailing blanks. It is expected once per
// structure: a deck with an NX card lists it a second time after that card's echo.
const char* const kBannerTitle =
    "                                ORVANE NUMERICAL ELECTROMAGNETICS CODE  ";
// Comes last in the expected lines of every good deck, after the echo of its EN card; the tab at
// the start and the blank at the end are part of it.
const char* const kFinalLine =
    "\t******************* Simulation by Orvane *********************** ";

// True when text ends with the run-time line "\n RUN TIME = %10.3f SEC.\n".
bool EndsWithRunTime(const std::string& text) {
    // The newline at the front makes sure that the run time stands on a line of its own and not at
    // the end of another one.
    const std::string prefix = "\n RUN TIME = ";
    const std::string suffix = " SEC.\n";
    // 13 characters of prefix, 10 of number and 6 of suffix make 29. The length is fixed, so a
    // time that needs more than ten characters, from 1000000.000 seconds on, would not match.
    const std::size_t length = prefix.size() + 10 + suffix.size();
    // Keeps the unsigned subtraction on the next line from wrapping round, which would make substr
    // throw on an empty or very short output instead of letting the test report a mismatch.
    if (text.size() < length) return false;
    const std::string tail = text.substr(text.size() - length);
    const std::string seconds = tail.substr(prefix.size(), 10);
    char* end = nullptr;
    // strtod skips the blanks that pad the number on the left, so "     0.012" is read to its last
    // character. Where it stops is what tells a whole number from one with other text behind it.
    const double value = std::strtod(seconds.c_str(), &end);
    // All parts must hold together: the texts on both sides, a number that fills its field to the
    // end, a value that is not negative (a NaN fails this too), and the point at index 6 of the
    // ten characters, which means three decimals. A field of blanks fails because strtod then
    // leaves end at the start of the field.
    return tail.compare(0, prefix.size(), prefix) == 0 &&
           tail.compare(length - suffix.size(), suffix.size(), suffix) == 0 &&
           end == seconds.c_str() + seconds.size() && value >= 0.0 &&
           seconds[seconds.size() - 4] == '.';
}

// Runs the engine on a fixture deck with an output file in a scratch
// directory; the output file's text.
struct DeckRun {
    // Exit code and console of the run; error lines are looked for here, not in the output file.
    EngineRun run;
    // The whole text of out.txt, run-time line included, so it differs from run to run and is
    // compared by lines, not as a whole.
    std::string output;
};

// Each call works in a scratch directory of its own, so the fixed name out.txt does not tie one
// case to another. The engine runs while the result is being initialised, and the file is read
// after that, while the directory object is still in scope.
DeckRun RunDeck(const std::string& deck) {
    ScratchDirectory directory;
    DeckRun result{RunEngine(directory.Path(), "'" + FixturePath(deck) + "' out.txt"), ""};
    result.output = ReadFile(directory.Path() / "out.txt");
    return result;
}

// The test name of a case on a fixture deck: the letters and digits of the
// deck's name before its extension.
template <typename Case>
std::string DeckTestName(const testing::TestParamInfo<Case>& info) {
    // driver_dipole.nec gives driverdipole. GoogleTest wants parameter names that are unique and
    // made of letters and digits, so two decks in one table must differ in more than their
    // underscores, and a deck may be listed just once per table.
    std::string name;
    // The first dot is what ends the loop, so every deck name must have one; a name with an
    // earlier dot would lose all that follows it.
    for (const char* c = info.param.deck; *c != '.'; ++c) {
        // The cast matters where char is signed: isalnum is undefined for negative values other
        // than EOF.
        if (std::isalnum(static_cast<unsigned char>(*c))) name.push_back(*c);
    }
    return name;
}

// One fixture deck that must run to its end. The file name also gives the test its name, through
// DeckTestName.
struct GoodDeck {
    const char* deck;
    // Other lines may stand between these, but their order counts: in a deck of two structures,
    // the repeated banner has to come after the echo of the NX card.
    std::vector<std::string> linesInOrder;
};

class GoodDecks : public testing::TestWithParam<GoodDeck> {};

// The exit code alone would not show a run that stopped early, so the closing console line and the
// run time at the very end of the output are asked for as well.
TEST_P(GoodDecks, PrintTheirLinesAndComplete) {
    const GoodDeck& c = GetParam();
    const DeckRun result = RunDeck(c.deck);
    EXPECT_EQ(result.run.exitCode, 0) << result.run.console;
    EXPECT_TRUE(HasLinesInOrder(result.run.console, {"Simulation Complete "}));
    EXPECT_TRUE(HasLinesInOrder(result.output, c.linesInOrder));
    EXPECT_TRUE(EndsWithRunTime(result.output)) << result.output;
}

// Echo numbers count the control cards of one structure from 1. In the segment table the three
// numbers after the radius are the previous segment, the segment itself and the next one, with 0
// at a free end: 0 1 2 for the first of eleven, 10 11 0 for the last. The echo shows four
// integers, so the flag in position 7 of the second FC card leaves its echo at zeros and can be
// seen only as "Double reflection" in the list of field components.
INSTANTIATE_TEST_SUITE_P(
    Decks, GoodDecks,
    testing::Values(
        // 0.5 m in 11 segments: length 0.0454545 m, segment 1 centred at
        // -0.25 + 0.0227273 m, segment 6 at 0.
        GoodDeck{
            "driver_dipole.nec",
            {kBannerTitle,
             kCommentIndent + " Half-wave dipole in free space at 299.7925 MHz (wavelength 1 m)",
             "    1    0.00000    0.00000   -0.25000     0.00000    0.00000    0.25000    "
             "0.00100     11        1    11       1 ",
             Echo(1, "FR", {0, 1, 0, 0}, {299.7925}), Echo(2, "EX", {0, 1, 6, 0}, {1.0}),
             Echo(3, "EN", {}),
             "\t ----------------------------- PLATE CONNECTIONS ------------------------ ",
             "    TOTAL SEGMENTS USED=   11     NO. SEG. IN A SYMMETRIC CELL=   11     SYMMETRY "
             "FLAG=  0",
             " NONE",
             "    1   0.00000   0.00000  -0.22727   0.04545   90.00000   0.00000   0.00100     0   "
             " 1    2      1",
             "    6   0.00000   0.00000   0.00000   0.04545   90.00000   0.00000   0.00100     5   "
             " 6    7      1",
             "   11   0.00000   0.00000   0.22727   0.04545   90.00000   0.00000   0.00100    10   "
             "11    0      1",
             "                                    - - - - PLATE DATA - - - -",
             "                                  - - - - CYLINDER DATA - - - -", kFinalLine}},
        // GW1 touches its tag; GX 010 is decimal (Y only, not octal 8 = Z);
        // the short FR card leaves NX for the next card; the second structure
        // numbers its wires and its control cards from 1 again.
        GoodDeck{
            "driver_fields.nec",
            {kBannerTitle,
             "    1    0.00000    1.00000    0.00000     0.00000    1.00000    3.00000    "
             "0.01000      3        1     3       1 ",
             "     STRUCTURE REFLECTED ALONG THE AXES   Y  .  TAGS INCREMENTED BY  100 ",
             Echo(1, "FR", {0, 1, 0, 0}, {100.0}), Echo(2, "NX", {}), kBannerTitle,
             kCommentIndent + " Second structure: the wire table and the echo count start again",
             "    1    0.00000    0.00000    0.00000     1.00000    0.00000    0.00000    "
             "0.01000      2        1     2       7 ",
             Echo(1, "EN", {}),
             "    TOTAL SEGMENTS USED=    2     NO. SEG. IN A SYMMETRIC CELL=    2     SYMMETRY "
             "FLAG=  0",
             kFinalLine}},
        // Card 2 position 7 is double reflection; card 4 position 1 is the
        // end-cap reflection.
        GoodDeck{"driver_fc.nec",
                 {Echo(1, "FC", {1, 0}),
                  Echo(2, "FC", {0, 0, 0, 0}),
                  Echo(3, "FC", {0, 0, 0, 0}),
                  Echo(4, "FC", {1, 0, 0}),
                  Echo(5, "FC", {}),
                  Echo(6, "FC", {}),
                  "\t ----------------------- UTD FIELD COMPONENTS ------------------------ ",
                  "",
                  "\t\tGeneral :",
                  "\t\t\tDirect field",
                  "",
                  "\t\tPlate Field Components :",
                  "\t\t\tDouble reflection",
                  "",
                  "\t\tTriple Plate Field Components :",
                  "\t\t\tNone",
                  "",
                  "\t\tCylinder End Cap Field Components :",
                  "\t\t\tReflection",
                  "",
                  "\t\tCylinder Field Components :",
                  "\t\t\tNone",
                  "",
                  "\t\tCylinder - Plate Field Components :",
                  "\t\t\tNone",
                  "",
                  "\t ------------------------------------------------------------------------ ",
                  Echo(7, "EN", {}),
                  kFinalLine}},
        GoodDeck{"driver_records.nec",
                 {Echo(1, "FR", {1, 3}, {100, 2}), Echo(2, "LD", {0, 1, 1, 2}, {10, 1e-6, 1e-12}),
                  Echo(3, "LD", {4, 2, 0, 0}, {50, 25}),
                  Echo(4, "NT", {1, 1, 2, 1}, {0, 0.01, 0, 0, 0, 0.01}),
                  Echo(5, "TL", {1, 4, 2, 4}, {-50}), Echo(6, "KH", {}, {0.5}), Echo(7, "PT", {-1}),
                  Echo(8, "PQ", {1}), Echo(9, "DB", {}), Echo(10, "GN", {-1}),
                  Echo(11, "CK", {}, {299.7925}),
                  "\t--------------------------- SEGMENT REPORT -----------------------------",
                  "\tTAG   NO.     length/lambda     length/radius     lambda/radius",
                  "\t--------------------------- JUNCTION REPORT -----------------------------",
                  "\t--------------------------- SPACING REPORT -----------------------------",
                  Echo(12, "EN", {}), kFinalLine}}),
    DeckTestName<GoodDeck>);

// A plain test beside the parameterised ones: it is registered under GoodDecks, they under
// Decks/GoodDecks, so the shared name does not mix two fixtures in one suite.
TEST(GoodDecks, StructureHeaderFollowsTheCECard) {
    // The exit code is not asked for again, since the same deck is a case of the table above.
    const DeckRun result = RunDeck("driver_dipole.nec");
    // Checks the spacing that the table above leaves open: the empty lines between the last
    // comment, the header and the column titles are listed one by one. A new blank line in the
    // header breaks this test and not the others.
    EXPECT_TRUE(HasBlock(
        result.output,
        {kCommentIndent + " One straight wire of 0.5 m along z, 11 segments, fed at segment 6",
         kCommentIndent, "", "", "", "",
         "                                - - - STRUCTURE SPECIFICATION - - -", "",
         "                                    COORDINATES MUST BE INPUT IN",
         "                                    METERS OR BE SCALED TO METERS",
         "                                    BEFORE STRUCTURE INPUT IS ENDED", "", "",
         " WIRE                                                                               NO. "
         "OF    FIRST  LAST     TAG",
         " NO.        X1         Y1         Z1          X2         Y2         Z2      RADIUS   "
         "SEG.     SEG.   SEG.     NO."}));
}

// One fixture deck that must be refused. What the engine prints is split between two places: the
// error goes to the console, while the echoes made before it stay in the output file.
struct BadDeck {
    // The file name, from which the test name is made as for the good decks.
    const char* deck;
    const char* error;                     // the console line of the fatal error
    std::vector<std::string> outputLines;  // lines the output file keeps
};

class BadDecks : public testing::TestWithParam<BadDeck> {};

// Besides the error itself, this checks that a refused deck leaves no sign of success: neither the
// closing console line nor a run time in the output file.
TEST_P(BadDecks, EndWithTheirErrorAndExitCode1) {
    const BadDeck& c = GetParam();
    const DeckRun result = RunDeck(c.deck);
    EXPECT_EQ(result.run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(result.run.console, {c.error}));
    EXPECT_EQ(result.run.console.find("Simulation Complete"), std::string::npos);
    EXPECT_EQ(result.output.find("RUN TIME"), std::string::npos);
    // Shows that what was printed before the error reached the file and was not lost when the run
    // ended. A case with an empty list names no such line.
    EXPECT_TRUE(HasLinesInOrder(result.output, c.outputLines));
}

// Card numbers count from the first comment card up to the GE card and start again at 1 with the
// control cards, so "NO. 3 GW" and "NO. 1 EX" can come from one deck. When a card of a group is
// missing, the error names the group's first card: for bad_fc_fourth.nec the echoes run on to card
// 4, XQ, yet the error says card 1, FC. The texts are the engine's own, the spelling ComandReader
// and a blank at the end of a line included, so a changed message has to be changed here too.
INSTANTIATE_TEST_SUITE_P(
    Decks, BadDecks,
    testing::Values(
        BadDeck{"bad_eof_comments.nec",
                "ERROR CommandReader : The input deck ended before the CE card",
                {}},
        BadDeck{"bad_eof_geometry.nec",
                "ERROR CommandReader : The input deck ended before the GE card",
                {}},
        BadDeck{"bad_eof_control.nec",
                "ERROR CommandReader : The input deck ended before the EN card",
                {Echo(1, "FR", {0, 1}, {100})}},
        BadDeck{"bad_comment_card.nec",
                "ERROR CommandReader : Illegal comment command GW on card NO. 2 GW",
                {}},
        BadDeck{"bad_lower_case.nec",
                "ERROR CommandReader : GEOMETRY DATA CARD ERROR on card NO. 3 gw",
                {}},
        BadDeck{"bad_gc_alone.nec",
                "ERROR CommandReader : THE GC CARD IS ONLY USED IF ZERO RADIUS IN GW "
                "CARD on card NO. 3 GC",
                {}},
        // Six reals only: the radius reads 0 and a GC card must follow.
        BadDeck{"bad_gw_no_gc.nec",
                "ERROR Interface : WIRE RADIUS ZERO EXPECTED A GC CARD on card NO. 3 GW",
                {}},
        BadDeck{"bad_gc_zero_radius.nec",
                "ERROR Interface : ERROR IN GC CARD - RADIUS CANNOT BE ZERO on card "
                "NO. 4 GC",
                {}},
        BadDeck{"bad_gc_one_segment.nec",
                "ERROR CommandReader : A tapered wire needs more than one segment on card NO. 4 GC",
                {}},
        BadDeck{"bad_control_card.nec",
                "ERROR Interface : FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION XY on "
                "card NO. 1 XY",
                {}},
        BadDeck{"bad_ex_zero.nec",
                "ERROR Interface : Excitation on segment (1, 6) is zero on card NO. 1 EX ",
                {Echo(1, "EX", {0, 1, 6, 0})}},
        BadDeck{"bad_ex_tag.nec",
                "ERROR SegStructure : No Segment has a tag of 7 on card NO. 1 EX",
                {}},
        BadDeck{"bad_ex_past_end.nec",
                "ERROR SegStructure : Segment 12 does not exist: the structure has 11 segments on "
                "card NO. 1 EX",
                {}},
        BadDeck{"bad_ex_position_zero.nec",
                "ERROR SegStructure : Check data, parameter specifying a segment position in a "
                "group of "
                "equal tags must not be zero on card NO. 1 EX",
                {}},
        BadDeck{"bad_ex_type.nec", "ERROR Interface : UNKNOWN SOURCE TYPE on card NO. 1 EX", {}},
        BadDeck{"bad_nt_segment.nec",
                "ERROR SegStructure : No Segment has a tag of 1 at position 12: the "
                "tag has 11 segments on card NO. 1 NT",
                {}},
        BadDeck{"bad_tl_tag.nec",
                "ERROR SegStructure : No Segment has a tag of 3 on card NO. 1 TL",
                {}},
        BadDeck{"bad_cp_segment.nec",
                "ERROR SegStructure : No Segment has a tag of 1 at position 12: the "
                "tag has 11 segments on card NO. 1 CP",
                {}},
        BadDeck{"bad_ld_order.nec",
                "ERROR Interface : THE FIRST SEGMENT NUMBER IS GREATER THAN THE SECOND "
                "SEGMENT NUMBER ON CARD NO.= 1 on card NO. 1 LD",
                {Echo(1, "LD", {0, 1, 5, 3}, {10})}},
        // The segments' images in the ground cancel their own fields: the
        // matrix was singular.
        BadDeck{"bad_gn_wires_in_ground.nec",
                "ERROR Interface : Segments 5-8, 12-13 lie in the perfect ground (z = 0), which "
                "shorts them: raise them above the ground or remove them on card NO. 1 GN",
                {}},
        BadDeck{"bad_gn_wire_in_ground.nec",
                "ERROR Interface : Segment 5 lies in the perfect ground (z = 0), which shorts it: "
                "raise it above the ground or remove it on card NO. 1 GN",
                {}},
        BadDeck{"bad_ld_type.nec",
                "ERROR Interface : IMPROPER LOAD TYPE CHOSEN, REQUESTED TYPE IS 7 on "
                "card NO. 1 LD",
                {}},
        BadDeck{"bad_ld_tag.nec",
                "ERROR NECSegST : Loading error : no segment has a tag of 3 on card NO. 1 LD",
                {}},
        BadDeck{"bad_fc_fourth.nec",
                "ERROR CommandReader : Expected fourth FC command and got XQ on card "
                "NO. 1 FC",
                {Echo(3, "FC", {}), Echo(4, "XQ", {1, 1, 1})}},
        BadDeck{"bad_fc_eof.nec",
                "ERROR CommandReader : Expected third FC command and got end of deck "
                "on card NO. 1 FC",
                {}},
        BadDeck{"bad_ex6_no_ef.nec",
                "ERROR CommandReader : Expected EF command after EX type 6 on card NO. "
                "1 EX",
                {}},
        BadDeck{"bad_ef_type.nec", "ERROR CommandReader : File type = 3 on card NO. 2 EF", {}},
        // The pattern file does not exist.
        BadDeck{"bad_ef_source.nec",
                "ERROR RPData : Cannot open the pattern file <pattern.out> on card NO. "
                "1 EX",
                {Echo(1, "EX", {6}, {1, 2, 3}),
                 "***** DATA CARD NO.  2   EF   6     1     1     0  pattern.out  1.00000E+00 "
                 "0.00000E+00 0.00000E+00 0.00000E+00 0.00000E+00 "}},
        // Field sources light plates only in structures without wires.
        BadDeck{"bad_plane_wave_plates.nec",
                "ERROR Interface : Orvane does not support illuminating sources for "
                "structures containing UTD primitives on card NO. 2 XQ",
                {}},
        BadDeck{"bad_plane_wave_theta.nec",
                "ERROR ComandReader : Plane wave input error, theta must be between 0 "
                "and 180 on card NO. 1 EX",
                {}},
        // 170 + 2 x 10 = 190 degrees.
        BadDeck{"bad_plane_wave_range.nec",
                "ERROR ComandReader : Plane wave input error, theta range must be "
                "between 0 and 180 on card NO. 1 EX",
                {}},
        // A pattern needs a source to normalise its gains.
        BadDeck{
            "bad_rp.nec", "ERROR Excitation : NO SOURCES ON THIS STRUCTURE on card NO. 1 RP", {}},
        BadDeck{"bad_ek_code.nec", "ERROR Interface : INVALID PROPAGATOR on card NO. 1 EK", {}},
        // Radial wires of radius 0.
        BadDeck{"bad_gn.nec",
                "ERROR Interface : A radial wire ground screen needs at least one wire and a wire "
                "radius greater than 0 on card NO. 1 GN",
                {}},
        BadDeck{"bad_gn_conductivity.nec",
                "ERROR CommandReader : Conductivity of non-perfect primary ground is "
                "zero on card NO. 1 GN",
                {}},
        BadDeck{"bad_gn_sommerfeld_radials.nec",
                "ERROR Interface : RADIAL WIRE G. S. APPROXIMATION MAY NOT BE USED "
                "WITH SOMMERFELD GROUND OPTION on card NO. 1 GN",
                {}},
        BadDeck{"bad_gd_conductivity.nec",
                "ERROR CommandReader : Conductivity of secondary ground is zero on "
                "card NO. 1 GD",
                {}},
        BadDeck{"bad_gd.nec",
                "ERROR Interface : A GD card needs a primary ground: no GN card defines one on "
                "card NO. 1 GD",
                {}},
        BadDeck{
            "bad_wg.nec", "ERROR Interface : Not yet implemented - NGFfile on card NO. 1 WG", {}},
        BadDeck{"bad_fr_zero.nec",
                "ERROR Interface : Every frequency must be greater than 0 MHz on card NO. 1 FR",
                {}},
        // 100, 40 and -20 MHz.
        BadDeck{"bad_fr_sweep.nec",
                "ERROR Interface : Every frequency must be greater than 0 MHz on card NO. 1 FR",
                {}},
        // The plate cards: the continuation cards' errors name the PL card,
        // the layer values' errors their DL card.
        BadDeck{"bad_pl_two_corners.nec",
                "ERROR Interface : Plate must have more than 2 sides on card NO. 3 PL",
                {}},
        BadDeck{"bad_gr_plate_number.nec",
                "ERROR Interface : The increment would raise a plate, cylinder or disk number "
                "beyond the int range on card NO. 7 GR",
                {}},
        // Two plates in 600000 copies.
        BadDeck{"bad_gr_plate_copies.nec",
                "ERROR Interface : The copies would hold more than 5000 plates, cylinders or "
                "disks on card NO. 11 GR",
                {}},
        BadDeck{"bad_pl_collinear.nec",
                "ERROR Interface : The corners of a plate must not all lie on one line on card NO. "
                "3 PL",
                {}},
        BadDeck{"bad_pl_no_dl.nec",
                "ERROR CommandReader : Expected DL after PL and got CR on card NO. 3 PL",
                {}},
        BadDeck{"bad_pl_no_cr.nec",
                "ERROR CommandReader : Expected CR after PL and got GE on card NO. 3 PL",
                {}},
        BadDeck{"bad_pl_transparent.nec",
                "ERROR CommandReader : Transparent plate with no dielectric layers specified on "
                "card NO. 3 PL",
                {}},
        BadDeck{
            "bad_pl_layer_count.nec",
            "ERROR CommandReader : Number of layers -1 (R2) must be at least 0 on card NO. 3 PL",
            {}},
        BadDeck{"bad_dl_permittivity.nec",
                "ERROR Interface : Layer permittivity less than 0 on card NO. 4 DL",
                {}},
        BadDeck{"bad_dl_permeability.nec",
                "ERROR Interface : Layer permeability less than 0 on card NO. 4 DL",
                {}},
        BadDeck{"bad_dl_conductivity.nec",
                "ERROR Interface : Layer conductivity less than 0 on card NO. 5 DL",
                {}},
        BadDeck{"bad_dl_thickness.nec",
                "ERROR Interface : Layer thickness less than 0 on card NO. 4 DL",
                {}},
        BadDeck{"bad_cy_no_cb.nec",
                "ERROR CommandReader : Expected CB command after CY, got GE on card "
                "NO. 3 CY",
                {}},
        BadDeck{
            "bad_cy.nec",
            "ERROR Interface : The length and both radii of a cylinder must be greater than 0 on "
            "card NO. 3 CY",
            {}},
        BadDeck{"bad_gs_zero.nec",
                "ERROR Interface : The scale factor must be finite and not 0 on card NO. 4 GS",
                {}},
        BadDeck{"bad_ck_frequency.nec",
                "ERROR Interface : The frequency of the segment checks must be greater than 0 MHz "
                "on card NO. 1 CK",
                {}}),
    DeckTestName<BadDeck>);

// An LD card whose last segment is 0 after a first one loads that one
// segment, as decks written for NEC-2 have it: it used to be refused as a
// last segment below the first. Its print-out is the one of the same card
// with the last segment written out, but for the card's own echo line.
TEST(LoadCards, LastSegment0LoadsTheFirstSegmentAlone) {
    // The %s is a plain marker that is replaced as text below, not a format for printf. It stands
    // for the last segment, the fourth integer of the LD card.
    const std::string deck =
        "CM Dipole loaded at one segment\nCE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE\n"
        "FR 0 1 0 0 299.7925\nEX 0 1 6 0 1\nLD 4 1 3 %s 50 20\nXQ\nEN\n";
    ScratchDirectory directory;
    // Index 0 holds the print-out for last segment 0, index 1 the one for last segment 3; the
    // comparison at the end relies on this order.
    std::string outputs[2];
    const char* const lastFields[2] = {"0", "3"};
    for (int k = 0; k < 2; ++k) {
        // A fresh copy for each pass, as the replacement removes the marker that the next pass has
        // to find.
        std::string text = deck;
        text.replace(text.find("%s"), 2, lastFields[k]);
        // Both passes use the same file names, so no name can make the print-outs differ. The
        // second run therefore replaces the files of the first, and each output must be read
        // before the next pass.
        directory.Write("deck.nec", text);
        const EngineRun run = RunEngine(directory.Path(), "deck.nec out.txt");
        // Ends the test at the first failed run, as comparing its output would only add a
        // misleading second failure.
        ASSERT_EQ(run.exitCode, 0) << run.console;
        // The run time is the one part that may change between two equal runs, so it is taken out
        // before the comparison.
        outputs[k] = test::WithoutRunTime(ReadFile(directory.Path() / "out.txt"));
    }
    // LD is the third control card, after FR and EX, hence the 3. The echo shows the card as
    // written, with last segment 0, and not the segment that was loaded.
    const std::string echo = Echo(3, "LD", {4, 1, 3, 0}, {50, 20});
    const std::size_t at = outputs[0].find(echo);
    // Has to stop the test here: replace with npos as its position would throw.
    ASSERT_NE(at, std::string::npos) << outputs[0];
    // Turns the one line that may differ into its twin, with 3 in place of 0. After this the two
    // texts must agree in every character.
    outputs[0].replace(at, echo.size(), Echo(3, "LD", {4, 1, 3, 3}, {50, 20}));
    EXPECT_EQ(outputs[0], outputs[1]);
    // Without this the test would also pass if both runs left the load out, since their outputs
    // would be equal then too.
    EXPECT_NE(outputs[1].find("- - - STRUCTURE IMPEDANCE LOADING - - -"), std::string::npos);
}

}  // namespace
}  // namespace orvo
