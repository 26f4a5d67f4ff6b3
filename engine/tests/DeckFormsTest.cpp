// Decks as they are written in use: data card fields separated by commas or
// tabs instead of blanks, decks that close their last structure with NX,
// NEC-2 pattern modes, and the mistakes of a deck written by hand with the
// console line each gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::BlockRows;
using test::HasLinesInOrder;
using test::InputParameters;
using test::InputRow;
using test::Near;
using test::SolvedDeck;
using test::SolveDeck;
using test::WithoutRunTime;

// One way of writing the fields of the data cards; comment cards stay as
// they are.
struct FieldStyle {
    const char* name;
    const char* afterName;  // between the card name and its first field
    const char* between;    // between two fields
    const char* afterLast;  // after the last field
};

bool IsComment(const std::string& line) {
    return line.compare(0, 2, "CM") == 0 || line.compare(0, 2, "CE") == 0;
}

// deck, written with blanks between its fields, rewritten in style.
std::string Rewrite(const std::string& deck, const FieldStyle& style) {
    std::istringstream lines(deck);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (!IsComment(line)) {
            line = name;
            const char* separator = style.afterName;
            bool hasFields = false;
            for (std::string field; words >> field; separator = style.between) {
                line += separator + field;
                hasFields = true;
            }
            if (hasFields) line += style.afterLast;
        }
        result += line + "\n";
    }
    return result;
}

// One wavelength is one metre at 299.7925 MHz.
const char* const kDipole =
    "CM Half-wave dipole, 11 segments, fed at its centre\n"
    "CE\n"
    "GW 1 11 0. 0. -.25 0. 0. .25 .001\n"
    "GE 0\n"
    "FR 0 1 0 0 299.7925\n"
    "EX 0 1 6 0 1. 0.\n"
    "RP 0 3 2 1000 0. 0. 45. 90.\n"
    "EN\n";
// Reflector, driven element and director 0.2 wavelength apart.
const char* const kYagi =
    "CM Three-element Yagi\n"
    "CE\n"
    "GW 1 9 -.2 0 -.25 -.2 0 .25 .003\n"
    "GW 2 9 0 0 -.235 0 0 .235 .003\n"
    "GW 3 9 .2 0 -.22 .2 0 .22 .003\n"
    "GE 0\n"
    "FR 0 1 0 0 299.7925\n"
    "EX 0 2 5 0 1. 0.\n"
    "RP 0 1 7 1000 90. 0. 0. 30.\n"
    "EN\n";
// Copper wire, a series RLC in one arm and a fixed impedance in the other,
// at two frequencies.
const char* const kLoaded =
    "CM Loaded dipole\n"
    "CE\n"
    "GW 1 11 0 0 -.3 0 0 .3 1.e-3\n"
    "GE 0\n"
    "LD 5 1 0 0 5.8e7\n"
    "LD 0 1 3 3 10. 1.e-8 1.e-11\n"
    "LD 4 1 9 9 10. 20.\n"
    "FR 0 2 0 0 250. 25.\n"
    "EX 0 1 6 0 1. 0.\n"
    "PT -1\n"
    "XQ\n"
    "EN\n";

struct DeckForm {
    const char* deckName;
    const char* deck;
    FieldStyle style;
};

class DeckForms : public testing::TestWithParam<DeckForm> {};

TEST_P(DeckForms, PrintTheSameAsWithBlanks) {
    const DeckForm& c = GetParam();
    const SolvedDeck blanks = SolveDeck(c.deck);
    ASSERT_EQ(blanks.exitCode, 0) << blanks.console;
    ASSERT_NE(blanks.output.find("ANTENNA INPUT PARAMETERS"), std::string::npos);
    const std::string deck = Rewrite(c.deck, c.style);
    const SolvedDeck rewritten = SolveDeck(deck);
    EXPECT_EQ(rewritten.exitCode, 0) << deck << rewritten.console;
    EXPECT_EQ(WithoutRunTime(rewritten.output), WithoutRunTime(blanks.output)) << deck;
}

const FieldStyle kCommas{"Commas", " ", ",", ""};
const FieldStyle kTrailingCommas{"TrailingCommas", ",", ",  ", ","};
const FieldStyle kTabs{"Tabs", "\t", "\t", ""};

INSTANTIATE_TEST_SUITE_P(Decks, DeckForms,
                         testing::Values(DeckForm{"Dipole", kDipole, kCommas},
                                         DeckForm{"Dipole", kDipole, kTrailingCommas},
                                         DeckForm{"Dipole", kDipole, kTabs},
                                         DeckForm{"Yagi", kYagi, kCommas},
                                         DeckForm{"Yagi", kYagi, kTrailingCommas},
                                         DeckForm{"Yagi", kYagi, kTabs},
                                         DeckForm{"Loaded", kLoaded, kCommas},
                                         DeckForm{"Loaded", kLoaded, kTrailingCommas},
                                         DeckForm{"Loaded", kLoaded, kTabs}),
                         [](const testing::TestParamInfo<DeckForm>& info) {
                             return std::string(info.param.deckName) + info.param.style.name;
                         });

// A deck as found in use, its geometry card written with commas; no FR card,
// so the run is at 299.7925 MHz, where the wire is half a wavelength.
TEST(CommaDeck, SolvesToTheInputImpedanceOfItsBlankTwin) {
    const std::string control = "GE\nEX  0    0    4    0    1.\nXQ\nEN\n";
    const SolvedDeck commas =
        SolveDeck("CM dipole\nCE\nGW 0,7,0.,0.,-.25,0.,0.,.25,.001\n" + control);
    const SolvedDeck blanks =
        SolveDeck("CM dipole\nCE\nGW 0 7 0. 0. -.25 0. 0. .25 .001\n" + control);
    ASSERT_EQ(commas.exitCode, 0) << commas.console;
    const std::vector<InputRow> rows = InputParameters(commas.output);
    const std::vector<InputRow> twin = InputParameters(blanks.output);
    ASSERT_EQ(rows.size(), 1u) << commas.output;
    ASSERT_EQ(twin.size(), 1u) << blanks.output;
    EXPECT_EQ(rows[0].tag, 0);
    EXPECT_EQ(rows[0].segment, 4);
    EXPECT_EQ(rows[0].resistance, twin[0].resistance);
    EXPECT_EQ(rows[0].reactance, twin[0].reactance);
    // A half-wave dipole of radius 0.001 wavelength: 85 + j48 ohm when finely
    // segmented; seven segments of 0.07 wavelength lie within a few ohms.
    EXPECT_TRUE(Near(rows[0].resistance, 85.0, 4.0));
    EXPECT_TRUE(Near(rows[0].reactance, 48.0, 4.0));
}

const char* const kSolvedStructure =
    "CM short dipole\nCE\nGW 1 5 0 0 -.25 0 0 .25 .001\nGE\nEX 0 1 3 0 1.\nXQ\n";

TEST(DeckEndingWithNX, EndsTheRunAfterItsStructureWithAWarning) {
    const SolvedDeck nx = SolveDeck(std::string(kSolvedStructure) + "NX\n\n   \n\t\n");
    const SolvedDeck en = SolveDeck(std::string(kSolvedStructure) + "EN\n");
    EXPECT_EQ(nx.exitCode, 0) << nx.console;
    EXPECT_TRUE(HasLinesInOrder(nx.console,
                                {"WARNING CommandReader : The input deck ends after an NX card "
                                 "instead of an EN card; the run ends with the structure before it",
                                 "Simulation Complete "}));
    // The structure was solved and printed as the same deck with EN prints it,
    // and nothing of a further structure follows.
    ASSERT_NE(en.output.find("ANTENNA INPUT PARAMETERS"), std::string::npos);
    const std::size_t nxEcho = nx.output.find("***** DATA CARD NO.  3   NX");
    const std::size_t enEcho = en.output.find("***** DATA CARD NO.  3   EN");
    ASSERT_NE(nxEcho, std::string::npos) << nx.output;
    ASSERT_NE(enEcho, std::string::npos) << en.output;
    EXPECT_EQ(nx.output.substr(0, nxEcho), en.output.substr(0, enEcho));
    std::vector<std::string> rest;
    for (const std::string& line : test::SplitLines(nx.output.substr(nxEcho))) {
        if (line.find_first_not_of(" ") != std::string::npos) rest.push_back(line);
    }
    ASSERT_EQ(rest.size(), 2u) << nx.output.substr(nxEcho);
    EXPECT_EQ(rest[1].compare(0, 11, " RUN TIME ="), 0) << rest[1];
}

TEST(DeckEndingWithNX, ANextStructureCutShortIsStillAnError) {
    const SolvedDeck run = SolveDeck(std::string(kSolvedStructure) + "NX\nCM second structure\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(run.console,
                                {"ERROR CommandReader : The input deck ended before the CE card"}));
}

// NEC-2 decks ask for their cliff and radial-screen grounds with RP modes 2
// to 6 ("RP 3 181 1 1100 ..." in a public deck was refused); the engine
// takes those grounds from the GN and GD cards, so every mode but the ground
// wave (1) is the far-field pattern over the deck's own ground.
TEST(NECPatternModes, TwoToSixGiveThePatternOfModeZeroOverTheDecksGround) {
    std::string deck =
        "CM Horizontal dipole a quarter wavelength over perfect ground\nCE\n"
        "GW 1 11 0 -.25 .25 0 .25 .25 .001\nGE 1\nGN 1\nFR 0 1 0 0 299.7925\n"
        "EX 0 1 6 0 1.\n";
    for (int mode : {0, 2, 3, 4, 5, 6}) {
        deck += "RP " + std::to_string(mode) + " 10 1 1100 0 0 10 0\n";
    }
    const SolvedDeck run = SolveDeck(deck + "EN\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const auto modeZero = BlockRows(run.output, "RADIATION PATTERNS", 0);
    ASSERT_EQ(modeZero.size(), 10u) << run.output;
    // The ground is there: the horizontal dipole radiates nothing along the
    // ground plane (theta 90 degrees).
    EXPECT_EQ(modeZero[9][4], -999.99);
    for (std::size_t k = 1; k < 6; ++k) {
        EXPECT_EQ(BlockRows(run.output, "RADIATION PATTERNS", k), modeZero) << "pattern " << k;
    }
}

// A deck written by hand, with one mistake each, and the one console line
// that names the card (its number and name) and what is wrong with it. The
// field mistakes used to be read as far as they were numbers and end with an
// unrelated error ("WIRE RADIUS ZERO EXPECTED A GC CARD", "Expected CB
// command after CY, got na"); the card errors did not name the card.
struct DeckMistake {
    const char* name;
    std::string cards;  // after the comment cards: cards 3 on, control cards 1 on
    const char* error;
};

class DeckMistakes : public testing::TestWithParam<DeckMistake> {};

TEST_P(DeckMistakes, NameTheCardAndWhatIsWrong) {
    const SolvedDeck run = SolveDeck("CM hand-written\nCE\n" + GetParam().cards);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(run.console, {GetParam().error}));
}

// A wire of 21 segments, tag 2, and its GE card (cards 3 and 4).
const std::string kWire = "GW 2 21 0 0 -.25 0 0 .25 .001\nGE\n";

INSTANTIATE_TEST_SUITE_P(
    Decks, DeckMistakes,
    testing::Values(
        DeckMistake{"LetterInCoordinate", "GW 2 21 0 0 -.25S 0 0 .25 .001\nGE\nXQ\nEN\n",
                    "ERROR ORVInputFile : Real -.25S (R3) is not a number: non-numerical "
                    "character 'S' in field 5 on card NO. 3 GW"},
        DeckMistake{"LetterOInRadius", "GW 2 21 0 0 -.25 0 0 .25 0.OO3\nGE\nXQ\nEN\n",
                    "ERROR ORVInputFile : Real 0.OO3 (R7) is not a number: non-numerical "
                    "character 'O' in field 9 on card NO. 3 GW"},
        DeckMistake{"NanInIntegerField", "CY 1 nan 0 0 0 1 .5 .5\nCB 0 0 0 0\nGE\nEN\n",
                    "ERROR ORVInputFile : Integer nan (I2) is not an integer: non-integer "
                    "character 'n' in field 2 on card NO. 3 CY"},
        DeckMistake{"RealInIntegerField", kWire + "EX 0 2 10.5 0 1\nXQ\nEN\n",
                    "ERROR ORVInputFile : Integer 10.5 (I3) is not an integer: non-integer "
                    "character '.' in field 3 on card NO. 1 EX"},
        DeckMistake{"ExponentInFCField", kWire + "FC 1 1\nFC 0 0 1e38\nEN\n",
                    "ERROR ORVInputFile : Integer 1e38 (I3) is not an integer: non-integer "
                    "character 'e' in field 3 on card NO. 2 FC"},
        DeckMistake{"MissingGE", "GW 2 21 0 0 -.25 0 0 .25 .001\nFR 0 1 0 0 100\nEN\n",
                    "ERROR CommandReader : GEOMETRY DATA CARD ERROR on card NO. 4 FR"},
        DeckMistake{"UnknownLabel", kWire + "FR 0 1 0 0 100\nPR 0 19 1 1000\nEN\n",
                    "ERROR Interface : FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION PR on card "
                    "NO. 2 PR"},
        DeckMistake{"SegmentPastItsTag", kWire + "EX 0 2 40 0 1\nXQ\nEN\n",
                    "ERROR SegStructure : No Segment has a tag of 2 at position 40: the tag has "
                    "21 segments on card NO. 1 EX"},
        DeckMistake{"PatternModeSeven", kWire + "EX 0 2 11 0 1\nRP 7 19 1 1000\nEN\n",
                    "ERROR CommandReader : Pattern mode 7 (I1) must be 0 to 6 on card NO. 2 RP"},
        // PL's integers are the plate number and the transparent flag; its
        // corner and layer counts are its first two reals.
        DeckMistake{"PlateCountsInIntegerFields",
                    "PL 1 4\nDL 0 0 0 0 0 0 0 0 0\nCR 0 1 0 0 0\nGE\nEN\n",
                    "ERROR CommandReader : Transparent plate with no dielectric layers specified "
                    "on card NO. 3 PL"},
        DeckMistake{"ZeroVoltage", kWire + "EX 0 2 11 0 0 0\nXQ\nEN\n",
                    "ERROR Interface : Excitation on segment (2, 11) is zero on card NO. 1 EX "},
        DeckMistake{"TextAfterTheLastField", kWire + "FR 0 1 0 0 100 MHz\nEN\n",
                    "ERROR ORVInputFile : Real MHz (R2) is not a number: non-numerical "
                    "character 'M' in field 6 on card NO. 1 FR"}),
    [](const testing::TestParamInfo<DeckMistake>& info) { return std::string(info.param.name); });

// A card name read with a control character in it. Its refusal names the
// character as a refused field does: a NUL cut the name short ("card NO. 3
// G"; before the name, the empty name read as the end of the deck) and any
// other control character reached the console raw.
struct ControlCharacterName {
    const char* name;
    std::string deck;
    const char* error;
};

class ControlCharacterNames : public testing::TestWithParam<ControlCharacterName> {};

TEST_P(ControlCharacterNames, AreShownByTheirAsciiNames) {
    const SolvedDeck run = SolveDeck(GetParam().deck);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(run.console, {GetParam().error}));
}

INSTANTIATE_TEST_SUITE_P(
    Decks, ControlCharacterNames,
    testing::Values(
        ControlCharacterName{
            "NulInAGeometryCard",
            std::string("CM\nCE\nG") + '\0' + "W 2 21 0 0 -.25 0 0 .25 .001\nGE\nEN\n",
            "ERROR CommandReader : GEOMETRY DATA CARD ERROR on card NO. 3 G<NUL>"},
        ControlCharacterName{"NulBeforeAName",
                             "CM\nCE\n" + kWire.substr(0, kWire.size() - 3) + '\0' + "GE\nEN\n",
                             "ERROR CommandReader : GEOMETRY DATA CARD ERROR on card NO. 4 <NUL>G"},
        ControlCharacterName{"EscapeInAControlCard", "CM\nCE\n" + kWire + "X\x1bQ\nEN\n",
                             "ERROR Interface : FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION "
                             "X<ESC> on card NO. 1 X<ESC>"},
        ControlCharacterName{"BellInACommentCard", "C\aM a bell\nCE\n" + kWire + "EN\n",
                             "ERROR CommandReader : Illegal comment command C<BEL> on card NO. 1 "
                             "C<BEL>"},
        ControlCharacterName{
            "DeleteInACornerCard",
            "CM\nCE\nPL 1 0 3 0\nCR 0 1 0 0 0\nC\x7fR 0 1 1 0 0\n" + kWire + "EN\n",
            "ERROR CommandReader : Expected CR after PL and got C<DEL> on card "
            "NO. 3 PL"}),
    [](const testing::TestParamInfo<ControlCharacterName>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace orvo
