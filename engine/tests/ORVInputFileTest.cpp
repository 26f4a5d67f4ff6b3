// The deck reader's field rules: a field that does not convert stays in the
// deck for the next card name; integers are decimal; reads are bounded.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "ORVInputFile.h"
#include "ReportError.h"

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

TEST_P(FieldReading, ConvertsWhatItCanAndLeavesTheRestForTheNextCard) {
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
        FieldCase{"hexadecimal is not a prefix", "GX 0x10 1\nGE\n", 2, 7, {0, 0}, {}, "x1"},
        FieldCase{"signs", "GM +3 -2 -1.5 +2.5\nGE\n", 2, 7, {3, -2}, {-1.5, 2.5, 0.0}, "GE"},
        FieldCase{"real in the first integer field stops the card",
                  "GW 1.5 3 0 0\nGE\n",
                  2,
                  7,
                  {1, 0},
                  {0.0},
                  ".5"},
        FieldCase{"exponents",
                  "GW 1 2 1e-2 2E3 .5 5. -0.25e+1\nGE\n",
                  2,
                  7,
                  {1, 2},
                  {0.01, 2000.0, 0.5, 5.0, -2.5, 0.0},
                  "GE"},
        FieldCase{
            "exponent without digits stays", "GS 0 0 1.5e+ GE\n", 2, 7, {0, 0}, {1.5, 0.0}, "e+"},
        FieldCase{"lone sign stays", "LD - 5\nEN\n", 4, 6, {0, 0}, {}, "-"},
        FieldCase{"nan is not a number", "KH 0 0 0 0 nan\nEN\n", 4, 6, {0, 0, 0, 0}, {0.0}, "na"},
        FieldCase{"integer beyond 32 bits held at the limit",
                  "GW 99999999999 -99999999999\nGE\n",
                  2,
                  7,
                  {INT_MAX, INT_MIN},
                  {},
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
        FieldCase{"end of deck", "EN 1", 4, 6, {1, 0, 0, 0}, {0.0}, ""}),
    [](const testing::TestParamInfo<FieldCase>& info) {
        std::string name;
        for (const char* c = info.param.description; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name.push_back(*c);
        }
        return name;
    });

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
