// The CK card's checker: which rows carry a mark and how each column reads,
// for pairs of segments whose ratios and spacings are known by hand.

#include <gtest/gtest.h>

#include <string>

#include "NECSeg.h"
#include "SegmentChecker.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::CapturedOutput;

// A segment numbered for the report.
NECSeg Numbered(const Vector3& end1, const Vector3& end2, double radius, int tag, int number) {
    NECSeg segment(nullptr, end1, end2, radius, tag);
    segment.SetNumber(number);
    return segment;
}

const std::string kBlank18(18, ' ');

TEST(CheckSegmentTest, Columns) {
    struct Case {
        const char* name;
        double frequency;
        int extendedKernel;
        double length, radius;
        std::string row;
    };
    const Case cases[] = {
        // 300 MHz: lambda 0.99931 m; 0.150 lambda is a warning, 150 radii and
        // 999.31 radii per wavelength are fine.
        {"worked example", 300.0, 0, 0.15, 0.001,
         "\t  1     7       0.150 (W)         " + kBlank18 + " \n"},
        // Exactly 0.2 wavelength: no mark, and the row is dropped.
        {"fifth of a wavelength", 299.7925, 0, 0.2, 0.001, ""},
        {"long segment", 299.7925, 0, 0.25, 0.001,
         "\t  1     7       0.250 (E)         " + kBlank18 + " \n"},
        // Length one radius: a warning for the extended kernel, an error
        // without it; 100 radii per wavelength pass.
        {"thick, extended", 299.7925, 1, 0.01, 0.01,
         "\t  1     7       " + kBlank18 + "1.000 (W)         " + " \n"},
        {"thick, thin-wire", 299.7925, 0, 0.01, 0.01,
         "\t  1     7       " + kBlank18 + "1.000 (E)         " + " \n"},
        {"fat wire", 299.7925, 0, 0.05, 0.02,
         "\t  1     7       " + kBlank18 + "2.500 (W)         " + "50.00 (W)\n"},
        {"very fat wire", 299.7925, 0, 0.05, 0.05,
         "\t  1     7       " + kBlank18 + "1.000 (E)         " + "20.00 (E)\n"},
    };
    for (const Case& c : cases) {
        SegmentChecker checker(c.frequency, c.extendedKernel);
        CapturedOutput output;
        checker.CheckSegment(output.File(),
                             Numbered(Vector3(0, 0, 0), Vector3(0, 0, c.length), c.radius, 1, 7));
        EXPECT_EQ(output.Text(), c.row) << c.name;
    }
}

TEST(CheckJunctionTest, RatiosOfSegmentsSharingAnEnd) {
    SegmentChecker checker(299.7925, 0);
    CapturedOutput output;
    // 1 m of radius 1 mm meets 0.02 m of radius 6.5 mm: length ratio 50,
    // radius ratio 6.5, 1000 and 3.08 lengths per radius.
    checker.CheckJunction(output.File(), Numbered(Vector3(0, 0, 0), Vector3(1, 0, 0), 0.001, 1, 1),
                          Numbered(Vector3(1, 0, 0), Vector3(1.02, 0, 0), 0.0065, 2, 2));
    EXPECT_EQ(output.Text(),
              "\t  1     1    2    2    50.000 (E)       6.500 (W)        OK:3.08 (W)\n");
    // Equal segments in line: nothing to report.
    checker.CheckJunction(output.File(), Numbered(Vector3(0, 0, 0), Vector3(1, 0, 0), 0.001, 1, 1),
                          Numbered(Vector3(1, 0, 0), Vector3(2, 0, 0), 0.001, 1, 2));
    // Apart: not a junction.
    checker.CheckJunction(output.File(), Numbered(Vector3(0, 0, 0), Vector3(1, 0, 0), 0.001, 1, 1),
                          Numbered(Vector3(0, 5, 0), Vector3(0, 6, 0), 0.5, 1, 2));
    EXPECT_EQ(output.Text(), "");
}

TEST(CheckSpacingTest, CrossingWiresOverlapWhenCloserThanTheirRadii) {
    // Perpendicular wires of radius 1 mm, 1.2 mm apart at points inside both.
    SegmentChecker checker(299.7925, 0);
    CapturedOutput output;
    checker.CheckSpacing(output.File(),
                         Numbered(Vector3(-0.5, 0, 0), Vector3(0.5, 0, 0), 0.001, 1, 1),
                         Numbered(Vector3(0, -0.5, 0.0012), Vector3(0, 0.5, 0.0012), 0.001, 2, 2));
    EXPECT_EQ(output.Text(),
              "\t  1     1    2    2         " + std::string(12, ' ') + "0.001 (E)  " + " \n");
}

TEST(CheckSpacingTest, WireEndsCloserThanTwoRadiiSum) {
    // In line with a 3 mm gap: the nearest points are the two facing ends.
    SegmentChecker checker(299.7925, 0);
    CapturedOutput output;
    checker.CheckSpacing(output.File(), Numbered(Vector3(0, 0, 0), Vector3(1, 0, 0), 0.001, 1, 1),
                         Numbered(Vector3(1.003, 0, 0), Vector3(2, 0, 0), 0.001, 2, 2));
    EXPECT_EQ(output.Text(),
              "\t  1     1    2    2         " + std::string(12 + 11 + 11, ' ') + "0.003 (E) \n");
}

TEST(CheckSpacingTest, ParallelWiresNearHit) {
    // Parallel, 2.6 mm apart, radii 1 mm: between 1 and 1.5 times the sum.
    SegmentChecker checker(299.7925, 0);
    CapturedOutput output;
    checker.CheckSpacing(output.File(), Numbered(Vector3(0, 0, 0), Vector3(1, 0, 0), 0.001, 1, 1),
                         Numbered(Vector3(0, 0.0026, 0), Vector3(1, 0.0026, 0), 0.001, 2, 2));
    EXPECT_EQ(output.Text(),
              "\t  1     1    2    2         " + std::string(12 + 11, ' ') + "0.003 (W) \n");
}

}  // namespace
}  // namespace orvo
