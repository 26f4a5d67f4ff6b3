/*
 * Runs the segment, the segment list and the deck writer on small geometries whose results can be
 * worked out by hand. Values are checked on the list itself; cards and decks are written through
 * OutputFile, closed, read back whole and compared character by character. Tolerance and symmetry
 * flags live in settings shared by the whole program, so the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "FileSizeLimit.h"
#include "OutputFile.h"
#include "ReportError.h"
#include "SegStructure.h"
#include "Settings.h"

namespace orvsig {
namespace {

using plugin::test::FileSizeLimit;

class SegmentTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
};

// A file that cannot be opened reads as empty text, so a missing deck shows up as a failed
// comparison.
std::string ReadAll(const std::string& name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The column layout of the GW number fields: ten columns, a blank first,
// exponents with a sign and three digits.
TEST_F(SegmentTest, NumberFieldsFollowTheDeckLayout) {
    // The pairs close in on where the notation changes: 0.001 is still fixed and 0.0005 has an
    // exponent, 123456.5 is still fixed and 1234567 has one.
    const struct {
        double value;
        const char* field;
    } cases[] = {
        {0.0, "  0.000000"},     {0.5, "  0.500000"},      {0.001, "  0.001000"},
        {0.0005, "  5.0E-004"},  {0.0001, "  1.0E-004"},   {-0.0001, " -1.0E-004"},
        {-12.5, " -12.50000"},   {1234.5, "  1234.500"},   {123.25, "  123.2500"},
        {12345.5, "  12345.50"}, {123456.5, "  123456.5"}, {1234567.0, " 1.235E+006"},
    };
    for (const auto& c : cases) EXPECT_EQ(Segment::NumberFormat(c.value), c.field) << c.value;
}

TEST_F(SegmentTest, GWCardIsEightyColumnsAndZeroLengthIsSkipped) {
    const std::string name = "orvsig_gw_card.nec";
    {
        OutputFile file(name);
        Segment("011", Point(0, 0, 0), Point(0, 0, 0.5f), 0.001f).WriteGWCard(file);
        // Both ends coincide, so this segment must add no line: the expected text holds the card
        // of 011 alone.
        Segment("012", Point(1, 1, 1), Point(1, 1, 1), 0.001f).WriteGWCard(file);
        file.Close();
    }
    EXPECT_EQ(ReadAll(name),
              "GW011    1  0.000000  0.000000  0.000000  0.000000  0.000000  0.500000  0.001000\n");
    std::remove(name.c_str());
}

TEST_F(SegmentTest, WireEndsExactlyAtItsSecondPoint) {
    SegStructure list;
    list.AddWire("011", 3, Point(0, 0, 0), Point(0, 0, 1), 0.01f);
    ASSERT_EQ(list.Count(), 3);
    // Compared exactly although a step of 1/3 has no exact float value: the wire's last end must
    // not carry the rounding of the steps.
    EXPECT_EQ(list.At(2).End2().z, 1.0f);
    EXPECT_NEAR(list.At(0).Length(), 1.0 / 3, 1e-6);
    EXPECT_THROW(list.AddWire("011", 0, Point(0, 0, 0), Point(0, 0, 1), 0.01f), HostCallError);
}

// Sorting is by centre z, then y, then x; duplicates in either orientation
// go; ends exactly one tolerance apart are different points.
TEST_F(SegmentTest, ConnectSortsAndRemovesDuplicates) {
    SegStructure list;
    list.AddWire("001", 1, Point(-1, 0, 1), Point(1, 0, 1), 0.01f);
    list.AddWire("002", 1, Point(5, -1, 0), Point(5, 1, 0), 0.01f);
    list.AddWire("003", 1, Point(0, 5, -1), Point(0, 5, 1), 0.01f);
    list.AddWire("004", 1, Point(5, 1, 0), Point(5, -1, 0), 0.01f);
    // The centres are (0,0,1), (5,0,0), (0,5,0) and (5,0,0). 002 precedes 003 because y decides
    // before x, 001 comes last with z = 1, and of the reversed pair 002 and 004 the one added
    // first stays.
    list.Connect();
    EXPECT_FLOAT_EQ(GridSettings().distanceTolerance, 0.3f / 299.8f);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0).Tag(), "002");
    EXPECT_EQ(list.At(1).Tag(), "003");
    EXPECT_EQ(list.At(2).Tag(), "001");

    SegStructure apart;
    // Taken from the settings so that the offset of the second end is the very value in use; a
    // distance equal to it must not count as a match.
    const float tolerance = GridSettings().distanceTolerance;
    apart.AddWire("001", 1, Point(0, 0, 0), Point(1, 0, 0), 0.01f);
    apart.AddWire("002", 1, Point(0, 0, 0), Point(1, tolerance, 0), 0.01f);
    apart.Connect();
    EXPECT_EQ(apart.Count(), 2);
}

// GM: copies of copies, the tag increment on each pass, leading zeros lost.
TEST_F(SegmentTest, MoveCopiesAndRenumbers) {
    SegStructure list;
    list.AddWire("012", 2, Point(1, 0, 0), Point(1, 0, 1), 0.01f);
    // Each pass turns the previous copy by 90 degrees about z: the end (1,0,0) goes to (0,1,0),
    // then to (-1,0,0). The two originals stay at 0 and 1, and the copies follow in pairs at 2 and
    // 4.
    list.Move(0, 0, 90, Point(0, 0, 0), 2, 10, 1);
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.At(0).Tag(), "012");
    EXPECT_EQ(list.At(2).Tag(), "22");
    EXPECT_EQ(list.At(4).Tag(), "32");
    EXPECT_NEAR(list.At(2).End1().y, 1.0, 1e-6);
    EXPECT_NEAR(list.At(4).End1().x, -1.0, 1e-6);

    // With a copy count of 0 the segments themselves move, and the tag is rewritten as a number
    // even though its increment is 0.
    list.Move(0, 0, 0, Point(0, 0, 2), 0, 0, 0);
    EXPECT_EQ(list.At(0).Tag(), "12");
    EXPECT_NEAR(list.At(0).End1().z, 2.0, 1e-6);
    SegStructure empty;
    empty.Move(0, 0, 0, Point(0, 0, 0), 3, 1, 1);
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(SegmentTest, DeckHasSymmetryCardOnlyWhenDeclared) {
    const struct {
        int yz, xz;
        const char* card;
    } cases[] = {
        {1, 1, "GX  1  110 \n"}, {1, 0, "GX  1  100 \n"}, {0, 1, "GX  1  010 \n"}, {0, 0, ""}};
    for (const auto& c : cases) {
        // Both flags are set on every round, because SetUp runs once for the test and not once per
        // case.
        GridSettings().yzSymmetry = c.yz;
        GridSettings().xzSymmetry = c.xz;
        SegStructure list;
        list.AddWire("011", 1, Point(0, 0, 0), Point(0, 0, 0.5f), 0.001f);
        const std::string name = "orvsig_deck.nec";
        OutputFile file(name);
        list.WriteDeck(file, "a/b.sig");
        file.Close();
        EXPECT_EQ(ReadAll(name),
                  std::string("CM File created from SIG file: a/b.sig \nCE .....\n") +
                      "GW011    1  0.000000  0.000000  0.000000  0.000000  0.000000  0.500000  "
                      "0.001000\n" +
                      c.card + "GE \nEN \n");
        std::remove(name.c_str());
    }
}

// A disk that fills while the deck is written: the file size limit stands in
// for it (its signal ignored, a write past it fails). The error names the
// file, and the deck of an earlier run stays as it was, with nothing beside it.
TEST_F(SegmentTest, FailedWriteIsAnErrorAndKeepsTheEarlierFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "orvsig_failed_write";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string name = (folder / "deck.nec").string();
    // The temporary stream closes at the end of this statement, so the earlier deck is on disk
    // before the limit starts.
    std::ofstream(name) << "GW earlier\n";
    {
        // Declared before the output file and so destroyed after it: the limit still holds while
        // the file's destructor runs.
        FileSizeLimit limit(4096);
        OutputFile full(name);
        ASSERT_TRUE(full.IsOpen());
        // 10000 lines of 21 characters make 210,000 bytes against a limit of 4096. The error may
        // come from a Print or from Close, whichever first meets the failure.
        EXPECT_THROW(
            {
                for (int i = 0; i < 10000; ++i) full.Print("%s\n", "GW011    1  0.000000");
                full.Close();
            },
            HostCallError);
    }
    EXPECT_EQ(ReadAll(name), "GW earlier\n");
    // Counted after the block, when the output file is gone: the one entry is deck.nec, and a
    // leftover partial file would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvsig
