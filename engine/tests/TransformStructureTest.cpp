// The structure transforms of the GX, GR, GS and GM cards: copies, tags,
// symmetry codes and their print lines, against hand geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "NECSeg.h"
#include "SegStructure.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::AddWire;
using test::CapturedOutput;
using test::ExpectNear;
using test::FatalMessage;

// A cell of two segments off every coordinate plane: tag 1 from (1, 2, 3) to
// (2, 3, 4), and an untagged one from (2, 3, 4) to (3, 5, 6).
void AddCell(SegStructure& structure) {
    AddWire(structure, 1, 1, Vector3(1.0, 2.0, 3.0), Vector3(2.0, 3.0, 4.0), 0.01);
    AddWire(structure, 0, 1, Vector3(2.0, 3.0, 4.0), Vector3(3.0, 5.0, 6.0), 0.01);
}

TEST(ReflectTest, ThreePlanesGiveEightCellsWithTagsRaisedByK2K4K) {
    SegStructure structure;
    AddCell(structure);
    CapturedOutput output;
    structure.Reflect(1, 1, 1, 100);
    EXPECT_EQ(output.Text(),
              "     STRUCTURE REFLECTED ALONG THE AXES X Y Z.  TAGS INCREMENTED BY  100 \n");
    ASSERT_EQ(structure.ItemCount(), 16);
    EXPECT_EQ(structure.SymmetryCode(), 2);
    EXPECT_EQ(structure.CellItemCount(), 2);
    // Cells in the order made: original, Z image, then the Y images of both,
    // then the X images of all four. Signs of (x, y, z) and the tag added.
    const int signs[8][3] = {{1, 1, 1},  {1, 1, -1},  {1, -1, 1},  {1, -1, -1},
                             {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}};
    const int tagAdded[8] = {0, 100, 200, 300, 400, 500, 600, 700};
    for (int cell = 0; cell < 8; ++cell) {
        const NECSeg* tagged = structure.GetSegment(2 * cell + 1);
        const NECSeg* untagged = structure.GetSegment(2 * cell + 2);
        const Vector3 sign(signs[cell][0], signs[cell][1], signs[cell][2]);
        ExpectNear(Vector3(1.0 * sign.x, 2.0 * sign.y, 3.0 * sign.z), tagged->GetEnd1(), 0.0);
        ExpectNear(Vector3(2.0 * sign.x, 3.0 * sign.y, 4.0 * sign.z), tagged->GetEnd2(), 0.0);
        EXPECT_EQ(tagged->GetTag(), 1 + tagAdded[cell]) << "cell " << cell + 1;
        EXPECT_EQ(untagged->GetTag(), 0) << "cell " << cell + 1;
    }
}

struct ReflectCase {
    int x, y, z;
    int code;
    const char* line;
};

class ReflectCodeTest : public ::testing::TestWithParam<ReflectCase> {};

TEST_P(ReflectCodeTest, CodeAndLine) {
    const ReflectCase& c = GetParam();
    SegStructure structure;
    AddCell(structure);
    CapturedOutput output;
    structure.Reflect(c.x, c.y, c.z, 5);
    EXPECT_EQ(structure.SymmetryCode(), c.code);
    EXPECT_EQ(output.Text(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, ReflectCodeTest,
    ::testing::Values(
        ReflectCase{0, 1, 0, 1,
                    "     STRUCTURE REFLECTED ALONG THE AXES   Y  .  TAGS INCREMENTED BY    5 \n"},
        ReflectCase{1, 1, 0, 1,
                    "     STRUCTURE REFLECTED ALONG THE AXES X Y  .  TAGS INCREMENTED BY    5 \n"},
        ReflectCase{0, 0, 1, 2,
                    "     STRUCTURE REFLECTED ALONG THE AXES     Z.  TAGS INCREMENTED BY    5 \n"},
        ReflectCase{1, 0, 1, 2,
                    "     STRUCTURE REFLECTED ALONG THE AXES X   Z.  TAGS INCREMENTED BY    5 \n"}),
    [](const ::testing::TestParamInfo<ReflectCase>& info) {
        return std::string(info.param.x != 0 ? "X" : "") + (info.param.y != 0 ? "Y" : "") +
               (info.param.z != 0 ? "Z" : "");
    });

TEST(ReflectTest, SegmentInOrAcrossThePlaneIsRefused) {
    struct Case {
        Vector3 end1, end2;
        const char* message;
    };
    const Case cases[] = {
        {Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0),
         "Segment : Cannot reflect segment (tag=1: id=0) that lies in plane of symmetry (xy)"},
        {Vector3(0.0, 0.0, -1.0), Vector3(0.0, 0.0, 1.0),
         "Segment : Cannot reflect segment (tag=1: id=0) that lies in plane of symmetry (xy)"},
        {Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 1.0), "no error"},
    };
    for (const Case& c : cases) {
        SegStructure structure;
        AddWire(structure, 1, 1, c.end1, c.end2, 0.01);
        CapturedOutput output;
        EXPECT_EQ(FatalMessage([&] { structure.Reflect(0, 0, 1, 0); }), c.message);
    }
}

TEST(RotateTest, FourCopiesStepByNinetyDegrees) {
    SegStructure structure;
    AddWire(structure, 1, 1, Vector3(1.0, 0.0, 0.5), Vector3(2.0, 0.0, 0.5), 0.01);
    CapturedOutput output;
    structure.Rotate(4, 10);
    EXPECT_EQ(output.Text(),
              "     STRUCTURE ROTATED ABOUT Z-AXIS  4 TIMES.  LABELS INCREMENTED BY   10 \n");
    ASSERT_EQ(structure.ItemCount(), 4);
    EXPECT_EQ(structure.SymmetryCode(), -1);
    EXPECT_EQ(structure.CellItemCount(), 1);
    const Vector3 ends1[4] = {Vector3(1, 0, 0.5), Vector3(0, 1, 0.5), Vector3(-1, 0, 0.5),
                              Vector3(0, -1, 0.5)};
    // Rotated coordinates of order 1 to 3: a few roundings.
    for (int i = 1; i <= 4; ++i) {
        ExpectNear(ends1[i - 1], structure.GetSegment(i)->GetEnd1(), 4e-15);
        ExpectNear(ends1[i - 1] * 2.0 - Vector3(0, 0, 0.5), structure.GetSegment(i)->GetEnd2(),
                   4e-15);
        EXPECT_EQ(structure.GetSegment(i)->GetTag(), 1 + 10 * (i - 1));
    }
}

TEST(RotateTest, OneCopyMakesNothingButSetsTheCode) {
    SegStructure structure;
    AddCell(structure);
    CapturedOutput output;
    structure.Rotate(1, 10);
    EXPECT_EQ(structure.ItemCount(), 2);
    EXPECT_EQ(structure.SymmetryCode(), -1);
}

TEST(ScaleTest, ScalesEndsAndRadiusAndKeepsTagsAndSymmetry) {
    SegStructure structure;
    AddCell(structure);
    CapturedOutput output;
    structure.Reflect(1, 0, 0, 3);
    output.Text();
    structure.Scale(2.5);
    EXPECT_EQ(output.Text(), "     STRUCTURE SCALED BY FACTOR   2.50000 \n");
    ExpectNear(Vector3(2.5, 5.0, 7.5), structure.GetSegment(1)->GetEnd1(), 0.0);
    EXPECT_DOUBLE_EQ(structure.GetSegment(1)->GetRadius(), 0.025);
    EXPECT_DOUBLE_EQ(structure.GetSegment(1)->GetLength(), 2.5 * std::sqrt(3.0));
    EXPECT_EQ(structure.GetSegment(3)->GetTag(), 4);
    EXPECT_EQ(structure.SymmetryCode(), 1);
}

TEST(MoveTest, CopiesAppendGenerationsEachMovedOnceMore) {
    SegStructure structure;
    AddCell(structure);
    CapturedOutput output;
    structure.Move(0.0, 0.0, 0.0, Vector3(0.0, 0.0, 1.0), 2, 1, 0, "NO. 3 GM");
    EXPECT_EQ(
        output.Text(),
        "     THE STRUCTURE HAS BEEN MOVED, MOVE DATA CARD IS - \n"
        "       1    2   0.00000   0.00000   0.00000   0.00000   0.00000   1.00000         1 \n");
    ASSERT_EQ(structure.ItemCount(), 6);
    for (int generation = 0; generation < 3; ++generation) {
        const NECSeg* tagged = structure.GetSegment(2 * generation + 1);
        // Moved coordinates: a few roundings.
        ExpectNear(Vector3(1.0, 2.0, 3.0 + generation), tagged->GetEnd1(), 4e-15);
        EXPECT_EQ(tagged->GetTag(), 1 + generation);
        EXPECT_EQ(structure.GetSegment(2 * generation + 2)->GetTag(), 0);
    }
    EXPECT_EQ(structure.SymmetryCode(), 0);
    EXPECT_EQ(structure.CellItemCount(), 6);
}

TEST(MoveTest, InPlaceFromTheFirstSegmentOfATag) {
    // Rotation of 90 degrees about Z moves (x, y) to (-y, x), then up by 1.
    SegStructure structure;
    AddWire(structure, 7, 1, Vector3(1.0, 0.0, 0.0), Vector3(2.0, 0.0, 0.0), 0.01);
    AddWire(structure, 8, 2, Vector3(1.0, 1.0, 0.0), Vector3(1.0, 3.0, 0.0), 0.01);
    CapturedOutput output;
    structure.Move(0.0, 0.0, 90.0, Vector3(0.0, 0.0, 1.0), 0, 0, 8, "NO. 3 GM");
    EXPECT_NE(output.Text().find("         2 \n"), std::string::npos);
    ASSERT_EQ(structure.ItemCount(), 3);
    ExpectNear(Vector3(1.0, 0.0, 0.0), structure.GetSegment(1)->GetEnd1(), 0.0);
    // cos(pi / 2) rounds to 6.1e-17: a few roundings.
    ExpectNear(Vector3(-1.0, 1.0, 1.0), structure.GetSegment(2)->GetEnd1(), 4e-15);
    ExpectNear(Vector3(-3.0, 1.0, 1.0), structure.GetSegment(3)->GetEnd2(), 4e-15);
    // Not every item moved: no symmetry is left.
    EXPECT_EQ(structure.CellItemCount(), 3);
}

TEST(MoveTest, RotationAboutZOfEverythingKeepsTheSymmetry) {
    SegStructure structure;
    AddCell(structure);
    CapturedOutput output;
    structure.Reflect(1, 1, 0, 0);
    structure.Move(0.0, 0.0, 30.0, Vector3(), 0, 0, 0, "");
    EXPECT_EQ(structure.SymmetryCode(), 1);
    EXPECT_EQ(structure.CellItemCount(), 2);
    structure.Move(10.0, 0.0, 0.0, Vector3(), 0, 0, 0, "");
    EXPECT_EQ(structure.SymmetryCode(), 3);
}

TEST(MoveTest, MissingFirstTagIsFatalNamingTheCard) {
    SegStructure structure;
    AddCell(structure);
    CapturedOutput output;
    EXPECT_EQ(FatalMessage([&] { structure.Move(0.0, 0.0, 0.0, Vector3(), 1, 1, 9, "NO. 4 GM"); }),
              "SegStructure : No Segment has a tag of 9 on card NO. 4 GM");
    EXPECT_EQ(structure.ItemCount(), 2);
}

// Tags are raised in 64 bits and refused past the int range, before any copy
// is made; untagged items stay untagged whatever the increment. The last
// generation carries the most: 7k for GX 111, (c - 1) k for GR c, m k for GM
// with m copies, k for GM in place.
TEST(TagLimitsTest, TransformsRaiseTagsUpToTheIntRangeOnly) {
    struct Case {
        const char* transform;
        int tag;
        int increment;
        std::function<void(SegStructure&, int)> run;
        const char* message;
    };
    const auto reflectZ = [](SegStructure& s, int k) {
        if (s.CheckReflect(0, 0, 1, k, "NO. 4 GX")) s.Reflect(0, 0, 1, k);
    };
    const auto reflectAll = [](SegStructure& s, int k) {
        if (s.CheckReflect(1, 1, 1, k, "NO. 4 GX")) s.Reflect(1, 1, 1, k);
    };
    const auto rotate4 = [](SegStructure& s, int k) {
        if (s.CheckRotate(4, k, "NO. 4 GR")) s.Rotate(4, k);
    };
    const auto move2 = [](SegStructure& s, int k) {
        s.Move(0.0, 0.0, 0.0, Vector3(0.0, 0.0, 1.0), 2, k, 0, "NO. 4 GM");
    };
    const auto moveInPlace = [](SegStructure& s, int k) {
        s.Move(0.0, 0.0, 0.0, Vector3(0.0, 0.0, 1.0), 0, k, 0, "NO. 4 GM");
    };
    const Case cases[] = {
        {"GX 001", 2147483646, 1, reflectZ, "no error"},
        {"GX 001", 2147483647, 1, reflectZ,
         "TransformStructure : The tag 2147483647 would become 2147483648, outside -2147483648 "
         "to 2147483647 on card NO. 4 GX"},
        {"GX 001 down", -2147483647, -1, reflectZ, "no error"},
        {"GX 001 down", -2147483647, -2, reflectZ,
         "TransformStructure : The tag -2147483647 would become -2147483649, outside "
         "-2147483648 to 2147483647 on card NO. 4 GX"},
        // 1 + 7 x 306783378 = 2^31 - 1; the increment doubled after the last
        // image (8k) is past the int range but used for nothing.
        {"GX 111", 1, 306783378, reflectAll, "no error"},
        {"GX 111", 1, 306783379, reflectAll,
         "TransformStructure : The tag 1 would become 2147483654, outside -2147483648 to "
         "2147483647 on card NO. 4 GX"},
        {"GX 111 untagged", 0, 2147483647, reflectAll, "no error"},
        // 1 + 3 x 715827882 = 2^31 - 1.
        {"GR 4", 1, 715827882, rotate4, "no error"},
        {"GR 4", 1, 715827883, rotate4,
         "TransformStructure : The tag 1 would become 2147483650, outside -2147483648 to "
         "2147483647 on card NO. 4 GR"},
        // 1 + 2 x 1073741823 = 2^31 - 1.
        {"GM 2 copies", 1, 1073741823, move2, "no error"},
        {"GM 2 copies", 1, 1073741824, move2,
         "TransformStructure : The tag 1 would become 2147483649, outside -2147483648 to "
         "2147483647 on card NO. 4 GM"},
        {"GM in place", 1, 2147483646, moveInPlace, "no error"},
        {"GM in place", 2, 2147483646, moveInPlace,
         "TransformStructure : The tag 2 would become 2147483648, outside -2147483648 to "
         "2147483647 on card NO. 4 GM"},
    };
    for (const Case& c : cases) {
        SegStructure structure;
        AddWire(structure, c.tag, 1, Vector3(1.0, 2.0, 3.0), Vector3(2.0, 3.0, 4.0), 0.01);
        CapturedOutput output;
        EXPECT_EQ(FatalMessage([&] { c.run(structure, c.increment); }), c.message)
            << c.transform << " tag " << c.tag << " increment " << c.increment;
        const int last = structure.ItemCount();
        if (std::string(c.message) == "no error") {
            // The last item carries the largest raise the check allowed.
            const std::int64_t generations = last == 1 ? 1 : last - 1;
            const std::int64_t expected =
                c.tag == 0 ? 0 : c.tag + generations * std::int64_t{c.increment};
            EXPECT_EQ(structure.GetSegment(last)->GetTag(), expected) << c.transform;
        } else {
            EXPECT_EQ(last, 1) << c.transform << ": nothing is copied or moved";
            EXPECT_EQ(structure.GetSegment(1)->GetTag(), c.tag) << c.transform;
        }
    }
}

// More than 1000000 segments are refused before the first copy or segment
// is made (a GR count of 2^31 - 1 used to run out of memory).
TEST(TagLimitsTest, SegmentTotalsAreCheckedBeforeAnythingIsCopied) {
    SegStructure structure;
    AddWire(structure, 1, 2, Vector3(1.0, 0.0, 0.0), Vector3(1.0, 0.0, 1.0), 0.01);
    CapturedOutput output;
    EXPECT_TRUE(structure.CheckRotate(500000, 1, "NO. 4 GR"));
    EXPECT_EQ(FatalMessage([&] { structure.CheckRotate(500001, 1, "NO. 4 GR"); }),
              "TransformStructure : The structure would have 1000002 segments, more than the "
              "1000000 it may hold on card NO. 4 GR");
    EXPECT_EQ(FatalMessage([&] { structure.CheckRotate(2147483647, 0, "NO. 4 GR"); }),
              "TransformStructure : The structure would have 4294967294 segments, more than the "
              "1000000 it may hold on card NO. 4 GR");
    // From the segment of tag 2, the third: 3 + 999998 copies of it.
    AddWire(structure, 2, 1, Vector3(2.0, 0.0, 0.0), Vector3(2.0, 0.0, 1.0), 0.01);
    EXPECT_EQ(FatalMessage([&] {
                  structure.Move(0.0, 0.0, 0.0, Vector3(0.0, 0.0, 1.0), 999998, 0, 2, "NO. 5 GM");
              }),
              "TransformStructure : The structure would have 1000001 segments, more than the "
              "1000000 it may hold on card NO. 5 GM");
    EXPECT_EQ(structure.ItemCount(), 3);
}

}  // namespace
}  // namespace orvo
