// The deck reader's field rules: a card's fields end where the next card's
// name follows on a later line; a field that is not a number of its kind is
// refused naming it; integers are decimal; reads are bounded.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "ORVInputFile.h"
#include "ReportError.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::ScratchDirectory;

// A deck file holding text, opened as an ORVInputFile.
class DeckFile {
public:
    explicit DeckFile(const std::string& text)
        : file_(String(directory_.Write("deck.nec", text).c_str())) {}
    ORVInputFile& operator*() { return file_; }
    ORVInputFile* operator->() { return &file_; }

private:
    ScratchDirectory directory_;
    ORVInputFile file_;
};

struct FieldCase {
    const char* description;
    const char* deck;  // a card name, its fields, then the next card
    int integers;
    int reals;
    std::vector<int> expectedIntegers;
    std::vector<double> expectedReals;
    const char* nextName;
};

class FieldReading : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldReading, ReadsTheFieldsAndLeavesTheNextCard) {
    const FieldCase& c = GetParam();
    DeckFile deck(c.deck);
    String name;
    ASSERT_TRUE(deck->ReadCardName(name));
    deck->ReadFields(c.integers, c.reals);
    for (std::size_t i = 0; i < c.expectedIntegers.size(); ++i) {
        EXPECT_EQ(deck->GetInt(static_cast<int>(i) + 1), c.expectedIntegers[i])
            << "integer " << i + 1;
    }
    for (std::size_t i = 0; i < c.expectedReals.size(); ++i) {
        EXPECT_FLOAT_EQ(deck->GetReal(static_cast<int>(i) + 1), c.expectedReals[i])
            << "real " << i + 1;
    }
    String next;
    deck->ReadCardName(next);
    EXPECT_STREQ(next.Text(), c.nextName);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, FieldReading,
    testing::Values(
        // The C library's %f would take "N" of NE as the start of "nan".
        FieldCase{"short FR before NE",
                  "FR 0 1 0 0 100\nNE 0 1 1 1\n",
                  4,
                  6,
                  {0, 1, 0, 0},
                  {100.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                  "NE"},
        FieldCase{
            "short card before NX", "EX 0 1 6 0 1\nNX\n", 4, 6, {0, 1, 6, 0}, {1.0, 0.0}, "NX"},
        FieldCase{"short card before an I card",
                  "PT 1 0 0 0 3\nIN\n",
                  4,
                  6,
                  {1, 0, 0, 0},
                  {3.0, 0.0},
                  "IN"},
        FieldCase{"leading zeros are decimal", "GX 100 010\nGE\n", 2, 7, {100, 10}, {0.0}, "GE"},
        FieldCase{"signs", "GM +3 -2 -1.5 +2.5\nGE\n", 2, 7, {3, -2}, {-1.5, 2.5, 0.0}, "GE"},
        FieldCase{"exponents",
                  "GW 1 2 1e-2 2E3 .5 5. -0.25e+1\nGE\n",
                  2,
                  7,
                  {1, 2},
                  {0.01, 2000.0, 0.5, 5.0, -2.5, 0.0},
                  "GE"},
        FieldCase{"integers at the 32 bit limits",
                  "GW 2147483647 -2147483648\nGE\n",
                  2,
                  7,
                  {INT_MAX, INT_MIN},
                  {},
                  "GE"},
        // The largest float and the smallest positive one; a smaller real
        // reads as 0.
        FieldCase{"reals at the float limits",
                  "GS 0 0 3.4028234e38 -1.1754944e-38 1e-50\nGE\n",
                  2,
                  7,
                  {0, 0},
                  {3.4028234e38, -1.1754944e-38, 0.0},
                  "GE"},
        FieldCase{"name touching its first field",
                  "GW1 3 0 0 0 0 0 1 .001\nGE\n",
                  2,
                  7,
                  {1, 3},
                  {0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.001},
                  "GE"},
        FieldCase{"fields over several lines",
                  "FR 0\n 3 0 0\n 100 10\nEN\n",
                  4,
                  6,
                  {0, 3, 0, 0},
                  {100.0, 10.0},
                  "EN"},
        FieldCase{"end of deck", "EN 1", 4, 6, {1, 0, 0, 0}, {0.0f}, ""},
        // A comma ends a field as white space does.
        FieldCase{"commas blanks and tabs between fields",
                  "GW 1,\t2 , 3.5,\t 4.5\nGE\n",
                  2,
                  7,
                  {1, 2},
                  {3.5f, 4.5f, 0.0f},
                  "GE"},
        FieldCase{"comma after the last field a card takes",
                  "CP 1,6,2,6,1,2,3,4,5,6,\nEN\n",
                  4,
                  6,
                  {1, 6, 2, 6},
                  {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f},
                  "EN"},
        FieldCase{"comma after a short card",
                  "FR 0,1,0,0, 14.17,\nRP 0\n",
                  4,
                  6,
                  {0, 1, 0, 0},
                  {14.17f, 0.0f},
                  "RP"},
        FieldCase{"comma right after the name", "GE,1\nFR 0\n", 2, 7, {1, 0}, {0.0f}, "FR"},
        // "nan" at the start of a line is a (lower-case) card name.
        FieldCase{"word on a later line", "KH 0 0 0 0 1\nnan\n", 4, 6, {0}, {1.0f, 0.0f}, "na"},
        FieldCase{
            "carriage returns end lines", "FR 0 1 0 0 100\rEN\r", 4, 6, {0, 1}, {100.0f}, "EN"},
        FieldCase{"numbers on a later line",
                  "GW 1 2\n-.5 +.5e1 5E-1\nGE\n",
                  2,
                  7,
                  {1, 2},
                  {-0.5f, 5.0f, 0.5f, 0.0f},
                  "GE"},
        FieldCase{"two commas hold an empty field",
                  "TL 1,,2 , ,3,,4\nEN\n",
                  4,
                  6,
                  {1, 0, 2, 0},
                  {3.0f, 0.0f, 4.0f, 0.0f},
                  "EN"},
        FieldCase{"commas over several lines",
                  "FR 0,\n3,0\n,0,\n100,\n10\nEN\n",
                  4,
                  6,
                  {0, 3, 0, 0},
                  {100.0f, 10.0f, 0.0f},
                  "EN"}),

    [](const testing::TestParamInfo<FieldCase>& info) {
        std::string name;
        for (const char* c = info.param.description; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name.push_back(*c);
        }
        return name;
    });

// How the deck reader takes one card: its name, then its integer and real
// fields; an EF card has its file name between the two.
struct CardLayout {
    const char* name;
    int integers;
    int reals;
    bool fileName;
};

// Every field slot of the current card: the integers, then the reals.
std::string Slots(ORVInputFile& deck) {
    std::string text;
    for (int i = 1; i <= ORVInputFile::kFieldSlots; ++i) {
        text += " " + std::to_string(deck.GetInt(i));
    }
    text += " |";
    for (int i = 1; i <= ORVInputFile::kFieldSlots; ++i) {
        char value[32];
        std::snprintf(value, sizeof value, " %.9g", static_cast<double>(deck.GetReal(i)));
        text += value;
    }
    return text;
}

// Reads the cards of deck as layouts say, followed by an EN card; one line
// per card with its name and what it read, then the name after the cards.
std::vector<std::string> ReadCards(const std::string& text,
                                   const std::vector<CardLayout>& layouts) {
    DeckFile deck(text + "\nEN\n");
    std::vector<std::string> cards;
    String name;
    for (const CardLayout& layout : layouts) {
        deck->ReadCardName(name);
        std::string card = name.Text();
        if (layout.fileName) {
            deck->ReadFields(layout.integers, 0);
            card += Slots(*deck);
            String word;
            deck->ReadWord(word);
            card += std::string(" file ") + word.Text();
            deck->ReadFields(0, layout.reals);
        } else {
            deck->ReadFields(layout.integers, layout.reals);
        }
        cards.push_back(card + Slots(*deck));
    }
    deck->ReadCardName(name);
    cards.push_back(std::string("next ") + name.Text());
    return cards;
}

struct CommaCard {
    const char* kind;
    const char* blanks;  // the card and its continuation cards, blank-separated
    const char* commas;  // the same written with commas, as decks in use are
    std::vector<CardLayout> layouts;
};

class CommaSeparatedCards : public testing::TestWithParam<CommaCard> {};

TEST_P(CommaSeparatedCards, ReadTheSameFieldsAsWithBlanks) {
    const CommaCard& c = GetParam();
    const std::vector<std::string> blanks = ReadCards(c.blanks, c.layouts);
    // Every card read under its own name and the EN card after them: nothing
    // was left over for a card name.
    for (std::size_t i = 0; i < c.layouts.size(); ++i) {
        EXPECT_EQ(blanks[i].substr(0, 2), c.layouts[i].name);
    }
    EXPECT_EQ(blanks.back(), "next EN");
    EXPECT_EQ(ReadCards(c.commas, c.layouts), blanks);
}

// The fields each card kind reads: geometry cards 2 integers and 7 reals,
// control cards 4 and 6, the FC continuation cards their integers only.
CardLayout Geometry(const char* name) { return {name, 2, 7, false}; }
CardLayout Control(const char* name) { return {name, 4, 6, false}; }
CardLayout Integers(const char* name, int count) { return {name, count, 0, false}; }

INSTANTIATE_TEST_SUITE_P(
    Cards, CommaSeparatedCards,
    testing::Values(
        CommaCard{"GW",
                  "GW 1 21 0 -10.64 0 0 10.64 0 0.004",
                  "GW 1 21  0,    -10.64,     0,       0,  +10.64,        0,        0.004",
                  {Geometry("GW")}},
        CommaCard{"GC",
                  "GW 2 8 0 0 -1 0 0 1 0\nGC 0 0 1.1 .002 .004",
                  "GW,2,8,0,0,-1,0,0,1,0\nGC,0,0,1.1,.002,.004",
                  {Geometry("GW"), Geometry("GC")}},
        CommaCard{
            "GA", "GA 3 10 0.5 15 90 0.001", "GA 3,10, 0.5, 15, 90, 0.001,", {Geometry("GA")}},
        CommaCard{"GH",
                  "GH 4 20 0.05 1.0 0.1 0.12 0.14 0.16 0.001",
                  "GH\t4,\t20,\t0.05,\t1.0,\t0.1,\t0.12,\t0.14,\t0.16,\t0.001",
                  {Geometry("GH")}},
        CommaCard{"GS", "GS 0 0 .3048", "GS 0,0,.3048", {Geometry("GS")}},
        CommaCard{"GX", "GX 100 011", "GX 100,011", {Geometry("GX")}},
        CommaCard{"GR", "GR 10 4", "GR 10 , 4 ,", {Geometry("GR")}},
        CommaCard{"GM",
                  "GM 1 2 10 20 45 0.5 0.25 1.5 3",
                  "GM 1, 2, 10, 20, 45, 0.5, 0.25, 1.5, 3",
                  {Geometry("GM")}},
        CommaCard{"GE", "GE 1", "GE,1", {Geometry("GE")}},
        CommaCard{"GN", "GN 2 0 1 0 13 .005", "GN 2,0,1,0,13,.005", {Control("GN")}},
        CommaCard{"GD", "GD 1 0 0 0 5 .001 10 -2", "GD 1,,,, 5, .001, 10, -2", {Control("GD")}},
        CommaCard{"EX", "EX 0 1 1 1 1. 0.5 50", "EX 0,1,1,1,1.,0.5,50", {Control("EX")}},
        CommaCard{"EF",
                  "EX 6 0 0 0 1 2 3 45 30 15\nEF 0 1 2 0 pattern.out 0.5 1e3",
                  "EX 6,0,0,0,1,2,3,45,30,15\nEF 0,1,2,0,pattern.out,0.5,1e3",
                  {Control("EX"), CardLayout{"EF", 4, 2, true}}},
        CommaCard{"LD",
                  "LD 0 1 2 5 10. 3.e-6 1.e-12",
                  "LD 0, 1, 2, 5, 10., 3.e-6, 1.e-12",
                  {Control("LD")}},
        CommaCard{"NT",
                  "NT 1 1 2 1 0 .01 .002 0 0 .01",
                  "NT 1, 1, 2, 1, 0, .01, .002, 0, 0, .01",
                  {Control("NT")}},
        CommaCard{"TL",
                  "TL 1 4 2 4 -50 0 0 .001 0 .002",
                  "TL 1,4,2,4,-50,, 0, .001,, .002",
                  {Control("TL")}},
        CommaCard{"FR", "FR 0 3 0 0 14.170 .5", "FR  0,3,0,0, 14.170, .5,", {Control("FR")}},
        CommaCard{
            "RP", "RP 0 19 37 1001 0 0 5 10", "RP  0, 19, 37, 1001, 0, 0, 5, 10", {Control("RP")}},
        CommaCard{"NE",
                  "NE 0 10 1 5 -1 0 0 .2 0 .5",
                  "NE 0, 10, 1, 5, -1, 0, 0, .2, 0, .5",
                  {Control("NE")}},
        CommaCard{
            "NH", "NH 1 2 3 4 1 2 3 0.1 0.2 0.3", "NH,1,2,3,4,1,2,3,0.1,0.2,0.3", {Control("NH")}},
        CommaCard{"PT", "PT -1 0 0 1", "PT -1,0,0,1", {Control("PT")}},
        CommaCard{"PQ", "PQ -1 0", "PQ -1, 0,", {Control("PQ")}},
        CommaCard{"KH", "KH 0 0 0 0 .25", "KH 0,0,0,0,.25", {Control("KH")}},
        CommaCard{"EK", "EK -1", "EK,-1,", {Control("EK")}},
        CommaCard{"CP", "CP 1 6 2 6", "CP 1,6,2,6", {Control("CP")}},
        CommaCard{"CK", "CK 1 0 0 0 146.", "CK 1,0,0,0,146.", {Control("CK")}},
        CommaCard{"PL",
                  "PL 1 1 3 1\nDL 0 0 .01 1e-3 4 1\nCR 0 1 0 0 0\nCR 0 1 1 0 0\nCR 0 0 0 1 0",
                  "PL 1,1,3,1\nDL 0,0,.01,1e-3,4,1\nCR 0,1,0,0,0\nCR 0,1,1,0,0\nCR 0,0,0,1,0",
                  {Geometry("PL"), Geometry("DL"), Geometry("CR"), Geometry("CR"), Geometry("CR")}},
        CommaCard{"CY",
                  "CY 1 0 0 0 0 2 .5 .25\nCB 1 0 30 45",
                  "CY 1,0, 0,0,0, 2,.5,.25\nCB 1,0,30,45",
                  {Geometry("CY"), Geometry("CB")}},
        CommaCard{"FC",
                  "FC 1 1\nFC 0 0 1 0 0 0 1 0\nFC 0 0 0 2 0 0 0 0\nFC 1 0 1\nFC 0 1 0 0 0 0\n"
                  "FC 1 0 0 0 0 0 0 1",
                  "FC 1,1\nFC 0,0,1,0,0,0,1,0\nFC 0,,,2,,0,0\nFC 1,0,1\nFC 0,1,0,0,0,0,\n"
                  "FC 1,0,0,0,0,0,0,1",
                  {Control("FC"), Integers("FC", 8), Integers("FC", 8), Integers("FC", 3),
                   Integers("FC", 6), Integers("FC", 8)}}),
    [](const testing::TestParamInfo<CommaCard>& info) { return std::string(info.param.kind); });

TEST(ORVInputFile, ReadFieldsZeroesTheSlotsOfThePreviousCard) {
    DeckFile deck("GW 1 2 3 4 5 6 7 8 9\nGE\n");
    String name;
    deck->ReadCardName(name);
    deck->ReadFields(2, 7);
    EXPECT_FLOAT_EQ(deck->GetReal(7), 9.0);
    deck->ReadCardName(name);
    deck->ReadFields(2, 7);
    EXPECT_EQ(deck->GetInt(1), 0);
    EXPECT_FLOAT_EQ(deck->GetReal(7), 0.0);
}

TEST(ORVInputFile, CardNamesAreAtMostTwoCharactersAndCounted) {
    DeckFile deck("  CM\n\tgw X");
    String name;
    ASSERT_TRUE(deck->ReadCardName(name));
    EXPECT_STREQ(name.Text(), "CM");
    ASSERT_TRUE(deck->ReadCardName(name));
    EXPECT_STREQ(name.Text(), "gw");
    ASSERT_TRUE(deck->ReadCardName(name));
    EXPECT_STREQ(name.Text(), "X");
    EXPECT_FALSE(deck->ReadCardName(name));
    EXPECT_STREQ(name.Text(), "");
    EXPECT_EQ(deck->GetCardCount(), 4);
    deck->ResetCardCount();
    EXPECT_EQ(deck->GetCardCount(), 0);
}

TEST(ORVInputFile, CommentIsTheRestOfTheLine) {
    DeckFile deck("CM  two blanks\r\nCE\n");
    String name;
    deck->ReadCardName(name);
    EXPECT_STREQ(deck->ReadComment().Text(), "  two blanks");
    deck->ReadCardName(name);
    EXPECT_STREQ(deck->ReadComment().Text(), "");
    EXPECT_STREQ(name.Text(), "CE");
}

TEST(ORVInputFile, CommentKeepsItsCommas) {
    DeckFile deck("CM, 3 elements, 14 MHz,\nCE\n");
    String name;
    deck->ReadCardName(name);
    EXPECT_STREQ(deck->ReadComment().Text(), ", 3 elements, 14 MHz,");
    ASSERT_TRUE(deck->ReadCardName(name));
    EXPECT_STREQ(name.Text(), "CE");
}

TEST(ORVInputFile, LongCommentIsShortenedAndItsRestIsNotReadAsCards) {
    const std::string longText(400, 'G');
    DeckFile deck("CM " + longText + "\nCE\n");
    String name;
    deck->ReadCardName(name);
    testing::internal::CaptureStdout();
    const String comment = deck->ReadComment();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(comment.Length(), ORVInputFile::kMaxCommentLength);
    EXPECT_EQ(std::string(comment.Text()), " " + longText.substr(0, 298));
    EXPECT_EQ(console,
              "WARNING ORVInputFile : Comment on card no. 1 is longer than 299 characters; the "
              "rest of its line is ignored\n");
    ASSERT_TRUE(deck->ReadCardName(name));
    EXPECT_STREQ(name.Text(), "CE");
}

TEST(ORVInputFile, WordsAreBoundedTo255Characters) {
    const std::string fits(255, 'a');
    const std::string tooLong(256, 'b');
    DeckFile deck(fits + " " + tooLong + " next");
    String word;
    EXPECT_TRUE(deck->ReadWord(word));
    EXPECT_EQ(std::string(word.Text()), fits);
    EXPECT_FALSE(deck->ReadWord(word));
    EXPECT_EQ(word.Length(), 255);
    EXPECT_TRUE(deck->ReadWord(word));
    EXPECT_STREQ(word.Text(), "next");
    EXPECT_FALSE(deck->ReadWord(word));
}

struct RefusedField {
    std::string deck;  // a card, after a comment card
    int integers;
    int reals;
    const char* message;
};

// A field that is not a number of its kind used to be read as far as it was
// one, its rest then read as the next card's name ("0.3S" became 0.3 and an
// unknown card S; "nan" in an integer field the card "na"); a field that
// converts but does not fit its type was clamped (an integer) or read as
// infinity (a real) and used.
TEST(ORVInputFile, FieldThatIsNotANumberOfItsKindIsFatalNamingCardAndField) {
    const RefusedField cases[] = {
        {"GW 1 5 0 0 0.3S 0 0 1 0.001", 2, 7,
         "Real 0.3S (R3) is not a number: non-numerical character 'S' in field 5 on card NO. 2 "
         "GW"},
        {"GW 1 5 0 0 0 0 0 1 0.OO3", 2, 7,
         "Real 0.OO3 (R7) is not a number: non-numerical character 'O' in field 9 on card NO. 2 "
         "GW"},
        {"CY 1 nan 0 0 0 1 1 1", 2, 7,
         "Integer nan (I2) is not an integer: non-integer character 'n' in field 2 on card NO. 2 "
         "CY"},
        {"FC 0 0 1e38", 8, 0,
         "Integer 1e38 (I3) is not an integer: non-integer character 'e' in field 3 on card NO. 2 "
         "FC"},
        {"GW 1.5 3 0 0", 2, 7,
         "Integer 1.5 (I1) is not an integer: non-integer character '.' in field 1 on card NO. 2 "
         "GW"},
        {"GX 0x10 1", 2, 7,
         "Integer 0x10 (I1) is not an integer: non-integer character 'x' in field 1 on card NO. 2 "
         "GX"},
        {"KH 0 0 0 0 nan", 4, 6,
         "Real nan (R1) is not a number: non-numerical character 'n' in field 5 on card NO. 2 KH"},
        {"KH 0,0,0,0,inf", 4, 6,
         "Real inf (R1) is not a number: non-numerical character 'i' in field 5 on card NO. 2 KH"},
        {"GS 0 0 1.5e+ 0", 2, 7,
         "Real 1.5e+ (R1) is not a number: non-numerical character 'e' in field 3 on card NO. 2 "
         "GS"},
        {"LD - 5", 4, 6,
         "Integer - (I1) is not an integer: it has no digits in field 1 on card NO. 2 LD"},
        {"EX 0 1 1 0 +.", 4, 6,
         "Real +. (R1) is not a number: it has no digits in field 5 on card NO. 2 EX"},
        // A control character is shown by its name: a NUL printed as it is
        // cut the message short before its reason or its card.
        {std::string("GW 1 5 0 0 -0.25 0 0 0.25 0.00") + '\0' + "1", 2, 7,
         "Real 0.00<NUL>1 (R7) is not a number: non-numerical character '<NUL>' in field 9 on "
         "card NO. 2 GW"},
        {std::string("GW 1 5") + '\0' + " 0 0 -0.25 0 0 0.25 0.001", 2, 7,
         "Integer 5<NUL> (I2) is not an integer: non-integer character '<NUL>' in field 2 on "
         "card NO. 2 GW"},
        {"EX 0 1 1 0 \x1b[31m1", 4, 6,
         "Real <ESC>[31m1 (R1) is not a number: non-numerical character '<ESC>' in field 5 on "
         "card NO. 2 EX"},
        // The next card's name on the card's own line is one of its fields.
        {"FR 0 1 0 0 300 RP 0", 4, 6,
         "Real RP (R2) is not a number: non-numerical character 'R' in field 6 on card NO. 2 FR"},
        {"GW 1 2147483648", 2, 7,
         "Integer 2147483648 (I2) must be -2147483648 to 2147483647 on card NO. 2 GW"},
        {"GW -2147483649", 2, 7,
         "Integer -2147483649 (I1) must be -2147483648 to 2147483647 on card NO. 2 GW"},
        // Past 64 bits too; the text is shown up to 40 characters.
        {"FR 0 1 0 123456789012345678901234567890123456789012345", 4, 6,
         "Integer 1234567890123456789012345678901234567890 (I4) must be -2147483648 to "
         "2147483647 on card NO. 2 FR"},
        {"EX 0 1 3 0 1e39", 4, 6,
         "Real 1e39 (R1) is too large: its size must be at most 3.402823e+38 on card NO. 2 EX"},
        {"LD 0 1 1 1, 0, 0, -3.5e38", 4, 6,
         "Real -3.5e38 (R3) is too large: its size must be at most 3.402823e+38 on card NO. 2 LD"},
        {"GW 1 5 0 0 0 0 0 1 1e39", 2, 7,
         "Real 1e39 (R7) is too large: its size must be at most 3.402823e+38 on card NO. 2 GW"},
        {"GW 1 5 0 0 0 0 0 1 0.000000000000000000000000000000000000000000000000000000000000001", 2,
         7, "Field 9 (R7) is longer than 64 characters on card NO. 2 GW"},
    };
    for (const RefusedField& c : cases) {
        DeckFile deck(std::string("CM\n") + c.deck + "\nEN\n");
        String name;
        deck->ReadCardName(name);
        deck->ReadComment();
        deck->ReadCardName(name);
        testing::internal::CaptureStdout();
        const std::string message =
            test::FatalMessage([&] { deck->ReadFields(c.integers, c.reals); });
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(message, std::string("ORVInputFile : ") + c.message) << c.deck;
    }
}

TEST(ORVInputFile, MissingDeckIsFatal) {
    testing::internal::CaptureStdout();
    try {
        ORVInputFile deck(String("/nonexistent/deck.nec"));
        ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Context(), "ORVInputFile");
        EXPECT_EQ(error.Message(), "Could not open file </nonexistent/deck.nec>");
    }
    testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace orvo
