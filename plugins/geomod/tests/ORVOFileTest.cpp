// The card file's layouts, column by column as the engine's decks hold them,
// and its free-format reading of decks with blanks, line ends and commas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DeckText.h"
#include "DielectricLayer.h"
#include "Edge.h"
#include "ORVOFile.h"
#include "PVector.h"
#include "ScriptedHost.h"

namespace {

using geomod::DielectricLayer;
using geomod::Edge;
using geomod::ORVOFile;
using geomod::test::ReadText;
using geomod::test::ScratchPath;
using geomod::test::ScriptedHost;
using geomod::test::WriteText;

class ORVOFileWriteTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedHost::Instance().Reset(); }

    // The deck that write produces on a new card file.
    static std::string Written(const std::function<void(ORVOFile&)>& write) {
        const std::string path = ScratchPath("written.nec");
        ORVOFile deck;
        EXPECT_EQ(deck.Open(path.c_str(), "wt"), 1);
        write(deck);
        EXPECT_EQ(deck.Close(), 1);
        return ReadText(path);
    }
};

TEST_F(ORVOFileWriteTest, FloatFieldFormatChosenByMagnitudeAtEachBound) {
    const std::vector<std::pair<double, const char*>> cases = {
        {2.5e6, " %8.2E"},    {1e6, " %8.2E"},   {999999.9, " %9.1f"}, {1e5, " %9.1f"},
        {99999.99, " %9.2f"}, {1e4, " %9.2f"},   {9999.999, " %9.3f"}, {1000.0, " %9.3f"},
        {999.9999, " %9.4f"}, {100.0, " %9.4f"}, {99.99999, " %9.5f"}, {10.0, " %9.5f"},
        {9.999999, " %9.6f"}, {1.0, " %9.6f"},   {0.5, " %9.6f"},      {0.001, " %9.6f"},
        {0.0009, " % 8.1E"},  {1e-6, " % 8.1E"}, {1e-12, " % 8.1E"},   {1e-13, " % 8.1E"},
        {0.0, " %9.6f"},      {-5.0, " %9.6f"},  {-12345.6, " %9.2f"}, {-2.5e6, " %8.2E"},
        {-0.0009, " % 8.1E"},
    };
    for (const auto& c : cases) EXPECT_STREQ(ORVOFile::FormatFloat(c.first), c.second) << c.first;
}

TEST_F(ORVOFileWriteTest, CardsStandInTheirColumns) {
    struct CardCase {
        const char* what;
        std::function<void(ORVOFile&)> write;
        const char* text;
    };
    const float pattern[6] = {0, 0, 5, 10, 0, 0};
    const float near[6] = {-1.5f, 0, 0.25f, 0.1f, 2e-7f, 12345.6f};
    const std::vector<CardCase> cases = {
        {"wire", [](ORVOFile& d) { d.WriteWire(3, Vector3(0, 0, 0), Vector3(0, 0, 0.5), 0.001); },
         "GW  3    1  0.000000  0.000000  0.000000  0.000000  0.000000  0.500000  0.001000\n"},
        {"frequency", [](ORVOFile& d) { d.WriteFrequency(299.7925); },
         "FR  0    1    0    0  299.7925\n"},
        {"wide frequency", [](ORVOFile& d) { d.WriteFrequency(2.5e6); },
         "FR  0    1    0    0 2.50E+06\n"},
        {"fixed widths", [](ORVOFile& d) { d.WriteFrequency(123456.7); },
         "FR  0    1    0    0  123456.7\n"},
        {"sign place of small values",
         [](ORVOFile& d) { d.WriteImpedance(12, 1, Complex(2.5e-7, -2.5e-7)); },
         "LD  4   12    1    1  2.5E-07 -2.5E-07\n"},
        {"reflection", [](ORVOFile& d) { d.WriteSymmetry(6, 100); }, "GX100  110\n"},
        {"all planes", [](ORVOFile& d) { d.WriteSymmetry(7, 5); }, "GX  5  111\n"},
        {"rotation", [](ORVOFile& d) { d.WriteSymmetry(-3, 100); }, "GR100    4\n"},
        {"no symmetry", [](ORVOFile& d) { d.WriteSymmetry(0, 100); }, ""},
        {"print currents", [](ORVOFile& d) { d.WritePrintCurrents(1); }, "PT  0   -1   -1   -1\n"},
        {"no currents", [](ORVOFile& d) { d.WritePrintCurrents(0); }, "PT -1   -1   -1   -1\n"},
        {"charges", [](ORVOFile& d) { d.WritePrintCharges(0); }, "PQ -1\n"},
        {"kernel", [](ORVOFile& d) { d.WriteKernel(1); }, "EK -1\n"},
        {"integrate", [](ORVOFile& d) { d.WriteIntegrateOverSource(2); }, "CS  2\n"},
        {"fixed lines",
         [](ORVOFile& d) {
             d.WriteCommentEnd();
             d.WriteGeometryEnd();
             d.WriteExecute();
             d.WriteEnd();
         },
         "CE \nGE \nXQ \nEN \n"},
        {"comment", [](ORVOFile& d) { d.WriteComment("The model has : %i segments", 8); },
         "CM The model has : 8 segments\n"},
        {"pattern",
         [&pattern](ORVOFile& d) { d.WriteRadiationPattern(0, 19, 37, 0, 2, 0, 1, pattern); },
         "RP  0   19   37  201  0.000000  0.000000  5.000000  10.00000  0.000000  0.000000\n"},
        {"near field", [&near](ORVOFile& d) { d.WriteNearHField(3, 2, 1, 4, near); },
         "NH  1    2    1    4 -1.500000  0.000000  0.250000  0.100000  2.0E-07  12345.60\n"},
        {"current source", [](ORVOFile& d) { d.WriteCurrentSource(7, Complex(0.5, 0)); },
         "EX  7    7    1    0  0.500000  0.000000\n"},
        {"two coupled",
         [](ORVOFile& d) {
             ArrayInt tags(2);
             tags[1] = 5;
             tags[2] = 9;
             d.WriteCoupling(tags, 2);
         },
         "CP  5    1    9    1\nXQ \n"},
        {"odd coupled",
         [](ORVOFile& d) {
             ArrayInt tags(3);
             tags[1] = 5;
             tags[2] = 9;
             tags[3] = 7;
             d.WriteCoupling(tags, 3);
         },
         "CP  5    1    9    1\nCP  7    1    0    0\nXQ \n"},
        {"one coupled",
         [](ORVOFile& d) {
             ArrayInt tags(1);
             tags[1] = 5;
             d.WriteCoupling(tags, 1);
         },
         ""},
        {"ground with screen",
         [](ORVOFile& d) {
             d.WriteGround(3, 0.005, 13, 0, 1, 1, 5.0, 0.5, 0.001, 4, 1, 24, 2.5, 0.001);
         },
         "GN  2   24    0    1  13.00000  0.005000  2.500000  0.001000\n"
         "GD  1    0    0    0  4.000000  0.001000  5.000000  0.500000\n"},
        {"ground without screen",
         [](ORVOFile& d) { d.WriteGround(2, 0.005, 13, 1, 0, 0, 0, 0, 0, 0, 0, 24, 2.5, 0.001); },
         "GN  0    0    1    0  13.00000  0.005000  2.500000  0.001000\n"},
    };
    for (const CardCase& c : cases) EXPECT_EQ(Written(c.write), c.text) << c.what;
}

TEST_F(ORVOFileWriteTest, CylindersAreNumberedPerDeck) {
    const auto twoCylinders = [](ORVOFile& d) {
        for (int i = 0; i < 2; ++i) {
            d.WriteCylinder(-0.5, 0.5, 0.25, 0.125, 10, -20, 1, 0, Vector3(1, 2, 3),
                            RotationMatrix(0, 90, 0));
        }
    };
    const std::string cylinder =
        "CB  1    0  10.00000 -20.00000\n"
        "MC  %i    %i  0.000000  90.00000  0.000000\n";
    std::string expected;
    for (int i = 1; i <= 2; ++i) {
        char line[200];
        std::snprintf(line, sizeof line, cylinder.c_str(), i, i);
        // The location turned back by the orientation: (-3, 2, 1).
        expected += "CY  " + std::to_string(i) +
                    "    0 -3.000000  2.000000  1.000000  1.000000  0.250000  0.125000\n" + line;
    }
    EXPECT_EQ(Written(twoCylinders), expected);
    // A new deck counts from 1 again.
    EXPECT_EQ(Written(twoCylinders), expected);
}

TEST_F(ORVOFileWriteTest, PlatesAreNumberedPerDeckWithLayersBeforeCorners) {
    const Vector3 corners[3] = {Vector3(0, 0, 0), Vector3(1.5, 0, 0), Vector3(0, -2, 0.25)};
    PVector<Edge> edges(4);
    for (int i = 1; i <= 3; ++i) edges[i] = new Edge(corners[i - 1], corners[i % 3]);
    edges[2]->SetActive(0);
    PVector<DielectricLayer> layers(3);
    layers[1] = new DielectricLayer(0.002, 0.5, 4, 1);
    layers[2] = new DielectricLayer(0.01, 0, 2.5, 1.5);
    const auto twoPlates = [&](ORVOFile& d) {
        d.WritePlate(edges, 3, layers, 2, 1);
        d.WritePlate(edges, 3, layers, 0, 0);
    };
    const std::string expected =
        "PL  1    1    3    2\n"
        "DL  0    0  0.002000  0.500000  4.000000  1.000000\n"
        "DL  0    0  0.010000  0.000000  2.500000  1.500000\n"
        "CR  1    1  0.000000  0.000000  0.000000\n"
        "CR  2    0  1.500000  0.000000  0.000000\n"
        "CR  3    1  0.000000 -2.000000  0.250000\n"
        "PL  2    0    3    0\n"
        "CR  1    1  0.000000  0.000000  0.000000\n"
        "CR  2    0  1.500000  0.000000  0.000000\n"
        "CR  3    1  0.000000 -2.000000  0.250000\n";
    EXPECT_EQ(Written(twoPlates), expected);
    EXPECT_EQ(Written(twoPlates), expected);

    // A corner without its edge is refused before anything is written.
    EXPECT_EQ(Written([&](ORVOFile& d) { d.WritePlate(edges, 4, layers, 0, 0); }), "");
    ASSERT_EQ(ScriptedHost::Instance().Dialogs().size(), 1u);
    EXPECT_EQ(ScriptedHost::Instance().Dialogs()[0].message,
              "Plate with 4 corners and 0 layers lacks an edge or a layer");
}

TEST_F(ORVOFileWriteTest, FaultyValuesAreReported) {
    // A tag past three columns still reads in free format: written after the
    // warning.
    EXPECT_EQ(
        Written([](ORVOFile& d) { d.WriteWire(1000, Vector3(), Vector3(1, 0, 0), 0.5); }),
        "GW1000    1  0.000000  0.000000  0.000000  1.000000  0.000000  0.000000  0.500000\n");
    ASSERT_EQ(ScriptedHost::Instance().Dialogs().size(), 1u);
    EXPECT_EQ(ScriptedHost::Instance().Dialogs()[0].title, "ORVOFile");
    EXPECT_EQ(ScriptedHost::Instance().Dialogs()[0].message,
              "Invalid GW tag in ORVO output file (1000)");

    EXPECT_EQ(Written([](ORVOFile& d) { d.WriteSymmetry(9, 1); }), "GX  1  111\n");
    EXPECT_EQ(ScriptedHost::Instance().Dialogs().back().title, "Model");
    EXPECT_EQ(ScriptedHost::Instance().Dialogs().back().message, "Error writing symmetry command");

    ArrayInt plates(13), cylinders(5), endCaps(3), combined(8);
    EXPECT_EQ(Written([&](ORVOFile& d) {
                  d.WriteUTDComponents(1, plates, cylinders, endCaps, combined, 13, 5, 3, 7);
              }),
              "");
    EXPECT_EQ(ScriptedHost::Instance().Dialogs().back().message,
              "Unable to write UTD components - format changed");
}

TEST_F(ORVOFileWriteTest, ComponentListsSpreadOverSixCards) {
    ArrayInt plates(13), cylinders(5), endCaps(3), combined(8);
    for (int i = 1; i <= 13; ++i) plates[i] = i + 10;
    plates[1] = 3;
    for (int i = 1; i <= 5; ++i) cylinders[i] = 30 + i;
    for (int i = 1; i <= 3; ++i) endCaps[i] = 40 + i;
    for (int i = 1; i <= 8; ++i) combined[i] = 50 + i;
    EXPECT_EQ(Written([&](ORVOFile& d) {
                  d.WriteUTDComponents(1, plates, cylinders, endCaps, combined, 13, 5, 3, 8);
              }),
              "FC  1   12\n"
              "FC  1    1    1   13   14   15    1   16\n"
              "FC  3   17   18   19   20   21   22   23\n"
              "FC 41   42   43\n"
              "FC 31   32   33   34   35\n"
              "FC 51   52   53   54   55   56   57   58\n");
    plates[1] = 1;
    const std::string single = Written([&](ORVOFile& d) {
        d.WriteUTDComponents(0, plates, cylinders, endCaps, combined, 13, 5, 3, 8);
    });
    const std::string singleStart =
        "FC  0   12\n"
        "FC  1    1    1   13   14   15    0   16\n"
        "FC  0   17";
    EXPECT_EQ(single.substr(0, singleStart.size()), singleStart);
}

TEST_F(ORVOFileWriteTest, WriteErrorIsToldAtClose) {
    ORVOFile deck;
    ASSERT_EQ(deck.Open("/dev/full", "wt"), 1);
    for (int i = 0; i < 2000; ++i) deck.WriteFrequency(299.8);
    EXPECT_EQ(deck.Close(), 0);
}

TEST_F(ORVOFileWriteTest, FileThatCannotBeOpened) {
    ORVOFile deck;
    EXPECT_EQ(deck.Open(ScratchPath("no-such-folder/deck.nec").c_str(), "wt"), 0);
    deck.WriteFrequency(299.8);
    String label;
    deck.ReadLabel(label);
    EXPECT_EQ(label, "");
    EXPECT_EQ(deck.Close(), 0);
}

class ORVOFileReadTest : public ::testing::Test {
protected:
    // Opens a deck holding text.
    void Open(const std::string& text) {
        const std::string path = ScratchPath("read.nec");
        WriteText(path, text);
        ASSERT_EQ(deck_.Open(path.c_str(), "rt"), 1);
    }
    std::string Label() {
        String label;
        deck_.ReadLabel(label);
        return label.Text();
    }
    void ExpectFields(const std::vector<int>& integers, const std::vector<float>& reals) {
        for (std::size_t i = 0; i < integers.size(); ++i)
            EXPECT_EQ(deck_.GetInt(static_cast<int>(i + 1)), integers[i]) << "I" << i + 1;
        for (std::size_t i = 0; i < reals.size(); ++i)
            EXPECT_EQ(deck_.GetFloat(static_cast<int>(i + 1)), reals[i]) << "R" << i + 1;
    }

    ORVOFile deck_;
};

TEST_F(ORVOFileReadTest, ShortCardEndsAtTheNextLabel) {
    Open("GW 1 1 0 0 0\nGE\n");
    EXPECT_EQ(Label(), "GW");
    deck_.ReadCard(2, 7);
    ExpectFields({1, 1}, {0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Label(), "GE");
    EXPECT_EQ(Label(), "");
}

// Fields as the engine reads them: a field is a number of its kind as a
// whole, else the card's problem names it (a refused integer reads 0, a
// refused real not a number), and the card's other fields are read all the
// same. The faults: a decimal point in an integer field ended the field
// there, shifting every later field by one (5.0 read as 5, then 0), and
// 0.3S read as 0.3 with the S taken for the next card.
TEST_F(ORVOFileReadTest, FieldThatIsNoNumberOfItsKindIsNamed) {
    const float refused = std::nanf("");
    const std::string longField(65, '1');
    const struct {
        std::string card;
        int integerCount;
        int realCount;
        std::string problem;
        std::vector<int> integers;
        std::vector<float> reals;
    } cases[] = {
        {"GW 1 5.0 0 0 -0.25 0 0 0.25 0.001",
         2,
         7,
         "Integer 5.0 (I2) is not an integer: non-integer character '.' in field 2",
         {1, 0},
         {0, 0, -0.25f, 0, 0, 0.25f, 0.001f}},
        {"GW 1 5 0 0 -0.25 0 0 0.25 0.3S",
         2,
         7,
         "Real 0.3S (R7) is not a number: non-numerical character 'S' in field 9",
         {1, 5},
         {0, 0, -0.25f, 0, 0, 0.25f, refused}},
        {"LD 0 1 1.0 1 5 5",
         4,
         3,
         "Integer 1.0 (I3) is not an integer: non-integer character '.' in field 3",
         {0, 1, 0, 1},
         {5, 5, 0}},
        // A word on the card's own line is one of its fields.
        {"GW 1 1 0 0 0 0 0 1 abc",
         2,
         7,
         "Real abc (R7) is not a number: non-numerical character 'a' in field 9",
         {1, 1},
         {0, 0, 0, 0, 0, 1, refused}},
        // A NUL is shown by its name: printed as it is, it cut the
        // message short.
        {std::string("GW 1 5 0 0 -0.25 0 0 0.25 0.00") + '\0' + "1",
         2,
         7,
         "Real 0.00<NUL>1 (R7) is not a number: non-numerical character '<NUL>' in field 9",
         {1, 5},
         {0, 0, -0.25f, 0, 0, 0.25f, refused}},
        {"EX 0 1 1 0 + 2",
         4,
         6,
         "Real + (R1) is not a number: it has no digits in field 5",
         {0, 1, 1, 0},
         {refused, 2, 0, 0, 0, 0}},
        {"GA 1 288419861182 1 0 90 0.001",
         2,
         7,
         "Integer 288419861182 (I2) must be -2147483648 to 2147483647",
         {1, 0},
         {1, 0, 90, 0.001f, 0, 0, 0}},
        {"GW 1 2 0 0 0 0 0 1 1e39",
         2,
         7,
         "Number out of range",
         {1, 2},
         {0, 0, 0, 0, 0, 1, refused}},
        {"GS 0 0 " + longField,
         2,
         7,
         "Field 3 (R1) is longer than 64 characters",
         {0, 0},
         {refused, 0, 0, 0, 0, 0, 0}},
        // The first problem is told; a card may span lines.
        {"GW 1 x 0\n 0 0 0 0 1 0.001e",
         2,
         7,
         "Integer x (I2) is not an integer: non-integer character 'x' in field 2",
         {1, 0},
         {0, 0, 0, 0, 0, 1, refused}},
        {"GW 1 1 0 0 0\n0 0 1 0.001", 2, 7, "", {1, 1}, {0, 0, 0, 0, 0, 1, 0.001f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        Open(c.card + "\nGE\n");
        ASSERT_EQ(Label(), c.card.substr(0, 2));
        EXPECT_EQ(deck_.ReadCard(c.integerCount, c.realCount), c.problem);
        for (std::size_t i = 0; i < c.integers.size(); ++i)
            EXPECT_EQ(deck_.GetInt(static_cast<int>(i + 1)), c.integers[i]) << "I" << i + 1;
        for (std::size_t i = 0; i < c.reals.size(); ++i) {
            const float read = deck_.GetFloat(static_cast<int>(i + 1));
            if (std::isnan(c.reals[i])) {
                EXPECT_TRUE(std::isnan(read)) << "R" << i + 1 << " " << read;
            } else {
                EXPECT_EQ(read, c.reals[i]) << "R" << i + 1;
            }
        }
        // The whole card was read: the next label follows it.
        EXPECT_EQ(Label(), "GE");
    }
}

TEST_F(ORVOFileReadTest, CommasEndFieldsAsTheEngineReadsThem) {
    Open(
        "GW,7,1,0.,0,-.25,,0,2.5E-1 , 1e-3,\n"
        "  EX 0,\t3 ,1,0,+1.5e+2,-2\n\n"
        "FR 0 1 0 0 299.8 77\n");
    EXPECT_EQ(Label(), "GW");
    deck_.ReadCard(2, 7);
    ExpectFields({7, 1}, {0, 0, -0.25f, 0, 0, 0.25f, 0.001f});
    EXPECT_EQ(Label(), "EX");
    deck_.ReadCard(4, 6);
    ExpectFields({0, 3, 1, 0}, {150, -2, 0, 0, 0, 0});
    EXPECT_EQ(Label(), "FR");
    deck_.ReadCard(4, 1);
    // The EX card's reals beyond the first are cleared with the new card.
    ExpectFields({0, 1, 0, 0}, {299.8f, 0, 0, 0, 0, 0});
    // The extra number is left for the next label.
    EXPECT_EQ(Label(), "77");
}

TEST_F(ORVOFileReadTest, ManyFieldsGrowTheArrays) {
    std::string card = "FC";
    for (int i = 1; i <= 45; ++i) card += " " + std::to_string(i);
    Open(card + "\n");
    EXPECT_EQ(Label(), "FC");
    deck_.ReadCard(45, 0);
    EXPECT_EQ(deck_.GetInt(45), 45);
    EXPECT_EQ(deck_.GetInt(21), 21);
}

TEST_F(ORVOFileReadTest, CommentsAndWords) {
    const std::string longComment(120, 'x');
    const std::string longWord(300, 'w');
    Open("CM Computer generated Orvane file\nCE \nCE\nCM " + longComment + "\nEF " + longWord +
         " b.nec,c\r\nCM dos\r\nGE\n");
    String text;
    EXPECT_EQ(Label(), "CM");
    deck_.ReadComment(text);
    EXPECT_EQ(text, " Computer generated Orvane file");
    EXPECT_EQ(Label(), "CE");
    deck_.ReadComment(text);
    EXPECT_EQ(text, " ");
    EXPECT_EQ(Label(), "CE");
    deck_.ReadComment(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Label(), "CM");
    deck_.ReadComment(text);
    EXPECT_EQ(std::string(text.Text()), " " + longComment.substr(0, 79));
    EXPECT_EQ(Label(), "EF");
    deck_.ReadWord(text);
    EXPECT_EQ(std::string(text.Text()), longWord.substr(0, 255));
    deck_.ReadWord(text);
    EXPECT_EQ(text, "b.nec");
    // A comma after the word ends it as a field ends.
    EXPECT_EQ(Label(), "c");
    EXPECT_EQ(Label(), "CM");
    deck_.ReadComment(text);
    EXPECT_EQ(text, " dos");
    EXPECT_EQ(Label(), "GE");
}

}  // namespace
