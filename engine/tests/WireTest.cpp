// The wire generators: segments against hand geometry, the wire-table rows,
// and degenerate cards refused with the card named.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "NECSeg.h"
#include "SegStructure.h"
#include "StructureFixtures.h"
#include "Wire.h"

namespace orvo {
namespace {

using test::CapturedOutput;
using test::ExpectNear;
using test::FatalMessage;

constexpr double kPi = 3.14159265358979323846;
// Generated coordinates and lengths of order 1 to 7: a few roundings (their
// spacing is up to 8.9e-16).
constexpr double kRounding = 4e-15;

TEST(StraightWireTest, EqualSegmentsOfAVerticalDipole) {
    SegStructure structure;
    // After the six end coordinates come the radius, the segment-to-segment radius ratio, the
    // length ratio and the two end radii. Ratios of 1 leave the wire untapered, so the 1 m from z
    // = -0.5 to 0.5 divides into five segments of 0.2 m.
    StraightWire wire(&structure, nullptr, 1, 1, 5, 0.0, 0.0, -0.5, 0.0, 0.0, 0.5, 0.001, 1.0, 1.0,
                      0.001, 0.001);
    ASSERT_TRUE(wire.Generate("NO. 1 GW"));
    ASSERT_EQ(structure.SegmentCount(), 5);
    for (int i = 1; i <= 5; ++i) {
        const NECSeg* segment = structure.GetSegment(i);
        EXPECT_NEAR(segment->GetLength(), 0.2, kRounding);
        ExpectNear(Vector3(0.0, 0.0, -0.5 + 0.2 * (i - 1)), segment->GetEnd1(), kRounding);
        EXPECT_DOUBLE_EQ(segment->GetRadius(), 0.001);
        EXPECT_EQ(segment->GetTag(), 1);
    }
    // The last segment ends on end 2 exactly.
    EXPECT_EQ(structure.GetSegment(5)->GetEnd2().z, 0.5);

    CapturedOutput output;
    wire.Print(output.File());
    // After the radius the row gives the segment count, the first and last segment numbers and the
    // tag: 5, 1 to 5, tag 1. The comparison takes in the whole text, so a changed column width or
    // an extra line fails too.
    EXPECT_EQ(output.Text(), std::string("    1") + "    0.00000" + "    0.00000" + "   -0.50000" +
                                 " " + "    0.00000" + "    0.00000" + "    0.50000" +
                                 "    0.00100" + "  " + "    5" + "    " + "    1" + " " + "    5" +
                                 "   " + "    1" + " \n");
}

TEST(StraightWireTest, TaperWithRatioTwoGivesOneTwoAndFourMetres) {
    // GW 2 3 0 0 0 7 0 0 0 with GC 2 0.01 0.04: radius ratio (0.04 / 0.01)^(1/2).
    SegStructure structure;
    // The lengths go as 1 : 2 : 4, which sum to 7 shares, so on a 7 m wire the first segment is 7
    // / 7 = 1 m. Two steps of the radius ratio 2 lead from 0.01 to 0.04.
    StraightWire wire(&structure, nullptr, 1, 2, 3, 0.0, 0.0, 0.0, 7.0, 0.0, 0.0, 0.01, 2.0, 2.0,
                      0.01, 0.04);
    ASSERT_TRUE(wire.Generate("NO. 1 GW"));
    ASSERT_EQ(structure.SegmentCount(), 3);
    const double lengths[] = {1.0, 2.0, 4.0};
    const double radii[] = {0.01, 0.02, 0.04};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(structure.GetSegment(i)->GetLength(), lengths[i - 1], kRounding);
        EXPECT_NEAR(structure.GetSegment(i)->GetRadius(), radii[i - 1], kRounding);
    }
    // Compared without a tolerance: the far end must be the card's own coordinate, not a sum of
    // rounded segment lengths that nearly reaches it.
    EXPECT_EQ(structure.GetSegment(3)->GetEnd2().x, 7.0);

    CapturedOutput output;
    wire.Print(output.File());
    // A tapered wire prints two more lines below its row. The row itself shows the first radius,
    // and the radius line gives both ends; the length ratio is printed, the radius ratio is not.
    EXPECT_EQ(output.Text(),
              std::string("    1    0.00000    0.00000    0.00000     7.00000    0.00000    0.00000"
                          "    0.01000      3        1     3       2 \n") +
                  "        ABOVE WIRE IS TAPERED.  SEG. LENGTH RATIO =   2.00000 \n" +
                  "                                RADIUS FROM  0.01000 TO  0.04000\n");
}

TEST(StraightWireTest, LengthRatioWithinOneMillionthIsUntapered) {
    SegStructure structure;
    // The length ratio is 1e-7 above 1. Applied as a taper, it would make the first of the four
    // segments about 1.5e-7 m short of 1 m, far outside kRounding, so the length check below would
    // notice it.
    StraightWire wire(&structure, nullptr, 1, 1, 4, 0.0, 0.0, 0.0, 0.0, 4.0, 0.0, 0.01, 1.0,
                      1.0000001, 0.01, 0.01);
    ASSERT_TRUE(wire.Generate(""));
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(structure.GetSegment(i)->GetLength(), 1.0, kRounding);
    CapturedOutput output;
    wire.Print(output.File());
    EXPECT_EQ(output.Text().find("TAPERED"), std::string::npos);
}

TEST(StraightWireTest, SegmentNumbersCountTheSegmentsOfEarlierTransforms) {
    // 2 segments, reflected into 4, then a wire of 3: its segments are 5 to 7,
    // as the GE card will number them.
    SegStructure structure;
    test::AddWire(structure, 1, 2, Vector3(0.0, 0.0, 1.0), Vector3(0.0, 0.0, 2.0), 0.01);
    CapturedOutput output;
    // The reflection has to come before the wire is generated: its two added segments are what
    // move the wire's first number from 3 to 5.
    structure.Reflect(0, 0, 1, 10);
    StraightWire wire(&structure, nullptr, 2, 5, 3, 1.0, 0.0, 0.0, 4.0, 0.0, 0.0, 0.01, 1.0, 1.0,
                      0.01, 0.01);
    ASSERT_TRUE(wire.Generate(""));
    output.Text();
    wire.Print(output.File());
    // The columns are 3 segments, numbers 5 to 7, then tag 5. The first and last 5 agree by
    // coincidence: one is a segment number, the other the tag.
    EXPECT_NE(output.Text().find("      3        5     7       5 \n"), std::string::npos);
}

TEST(StraightWireTest, NoSegmentsMakesNothingAndDropsTheSymmetry) {
    SegStructure structure;
    test::AddWire(structure, 1, 2, Vector3(1.0, 0.0, 1.0), Vector3(1.0, 0.0, 2.0), 0.01);
    CapturedOutput output;
    // Two segments become four, and the symmetry code of 1 is asserted before the wire is
    // generated, so that the 0 found afterwards is known to be the empty wire's doing.
    structure.Reflect(1, 0, 0, 0);
    ASSERT_EQ(structure.SymmetryCode(), 1);
    StraightWire wire(&structure, nullptr, 2, 5, 0, 1.0, 0.0, 0.0, 4.0, 0.0, 0.0, 0.01, 1.0, 1.0,
                      0.01, 0.01);
    // A wire of no segments still counts as a success, and it still ends the symmetry. The cell
    // then holds the whole structure, so the cell count is all 4 segments and not the 2 that were
    // reflected.
    EXPECT_TRUE(wire.Generate(""));
    EXPECT_EQ(structure.SegmentCount(), 4);
    EXPECT_EQ(structure.SymmetryCode(), 0);
    EXPECT_EQ(structure.CellItemCount(), 4);
}

// A count that would take the structure past 1000000 segments is refused
// before the first segment is made, on every wire card.
TEST(WireTest, SegmentTotalPastTheLimitIsRefusedBeforeAnySegment) {
    // One segment is already there, so each card of 1000000 segments asks for 1000001, one above
    // the limit. Without it the cards would land exactly on 1000000, which the message says the
    // structure may hold.
    SegStructure structure;
    test::AddWire(structure, 1, 1, Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 1.0), 0.01);
    CapturedOutput output;
    StraightWire straight(&structure, nullptr, 2, 2, 1000000, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.01,
                          1.0, 1.0, 0.01, 0.01);
    ArcWire arc(&structure, nullptr, 3, 3, 1000000, 1.0, 0.0, 90.0, 0.001);
    HelixWire helix(&structure, nullptr, 4, 4, 1000000, 1.0, 2.0, 0.5, 0.0, 0.5, 0.0, 0.001);
    const char* const cards[] = {"NO. 4 GW", "NO. 4 GA", "NO. 4 GH"};
    // The three cards run through the base class, and each must give the same message with its own
    // card name at the end.
    Wire* const wires[] = {&straight, &arc, &helix};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(test::FatalMessage([&] { wires[i]->Generate(cards[i]); }),
                  std::string("TransformStructure : The structure would have 1000001 segments, "
                              "more than the 1000000 it may hold on card ") +
                      cards[i]);
        // Checked after each card: a refused card that left segments behind would also change the
        // total in the next card's message.
        EXPECT_EQ(structure.SegmentCount(), 1);
    }
}

TEST(ArcWireTest, FullCircleClosesOnItsStart) {
    SegStructure structure;
    ArcWire wire(&structure, nullptr, 1, 3, 8, 1.0, 0.0, 360.0, 0.001);
    ASSERT_TRUE(wire.Generate("NO. 1 GA"));
    ASSERT_EQ(structure.SegmentCount(), 8);
    // Chord of 45 degrees on the unit circle: 2 sin(pi / 8).
    const double chord = 2.0 * std::sin(kPi / 8.0);
    // Eight segments over 360 degrees take 45 degrees each. The ends lie on the unit circle in the
    // plane y = 0, and y is compared exactly because the arc never leaves that plane.
    for (int i = 1; i <= 8; ++i) {
        const NECSeg* segment = structure.GetSegment(i);
        EXPECT_NEAR(segment->GetLength(), chord, kRounding);
        EXPECT_NEAR(segment->GetEnd1().Length(), 1.0, kRounding);
        EXPECT_EQ(segment->GetEnd1().y, 0.0);
        if (i > 1) {
            // Neighbours must share the very same point, bit for bit, so this uses == where the
            // lengths above have a tolerance.
            EXPECT_TRUE(segment->GetEnd1() == structure.GetSegment(i - 1)->GetEnd2());
        }
    }
    ExpectNear(Vector3(1.0, 0.0, 0.0), structure.GetSegment(1)->GetEnd1(), 0.0);
    // A quarter of the way round the arc is at the top, z = R.
    ExpectNear(Vector3(0.0, 0.0, 1.0), structure.GetSegment(2)->GetEnd2(), kRounding);
    // The closing point needs a tolerance, unlike the start: the sine of 2 pi in doubles is not
    // exactly zero, so the last end may miss the first by a rounding.
    ExpectNear(structure.GetSegment(1)->GetEnd1(), structure.GetSegment(8)->GetEnd2(), kRounding);

    CapturedOutput output;
    wire.Print(output.File());
    EXPECT_EQ(output.Text(), std::string("    1  ARC RADIUS =  1.00000  FROM   0.000 TO 360.000 "
                                         "DEGREES               0.00100      8        1     8  "
                                         "     3 \n"));
}

TEST(ArcWireTest, ZeroSegmentsOnlyWarn) {
    SegStructure structure;
    // The radius and angles are valid and only the count is zero, so the card succeeds and adds
    // nothing, where a zero radius is a fatal error.
    ArcWire wire(&structure, nullptr, 1, 3, 0, 1.0, 0.0, 90.0, 0.001);
    EXPECT_TRUE(wire.Generate("NO. 1 GA"));
    EXPECT_EQ(structure.SegmentCount(), 0);
}

TEST(HelixWireTest, CircularHelixPointsAndPitch) {
    // S = 1, H = 2, A1 = A2 = 0.5, B1 = 0 (taken as A1): four segments a turn.
    SegStructure structure;
    // The arguments run spacing, length, A1, B1, A2, B2, wire radius. Length 2 at spacing 1 is two
    // turns, so each of the 8 segments turns 90 degrees and rises 2 / 8 = 0.25.
    HelixWire wire(&structure, nullptr, 1, 4, 8, 1.0, 2.0, 0.5, 0.0, 0.5, 0.0, 0.001);
    ASSERT_TRUE(wire.Generate("NO. 1 GH"));
    ASSERT_EQ(structure.SegmentCount(), 8);
    ExpectNear(Vector3(0.5, 0.0, 0.0), structure.GetSegment(1)->GetEnd1(), kRounding);
    ExpectNear(Vector3(0.0, 0.5, 0.25), structure.GetSegment(1)->GetEnd2(), kRounding);
    ExpectNear(Vector3(-0.5, 0.0, 0.5), structure.GetSegment(2)->GetEnd2(), kRounding);
    ExpectNear(Vector3(0.5, 0.0, 2.0), structure.GetSegment(8)->GetEnd2(), kRounding);
    // A quarter turn: chord sqrt(2) A1 across, 0.25 up.
    EXPECT_NEAR(structure.GetSegment(3)->GetLength(), std::sqrt(0.5 + 0.0625), kRounding);

    // Pitch atan(S / (2 pi A1)) = atan(1 / pi) = 17.6568 degrees; wire per
    // turn sqrt(pi^2 + 1) = 3.2969.
    CapturedOutput output;
    wire.Print(output.File());
    // The row prints A1, B1, A2, B2. B1 was given as 0 and appears as 0.500, the value taken from
    // A1, while B2 stays 0.000. With equal radii the pitch and wire-per-turn lines follow, and no
    // cone line.
    EXPECT_EQ(
        output.Text(),
        std::string("    HELIX STRUCTURE-   AXIAL SPACING BETWEEN TURNS =   1.000 TOTAL AXIAL "
                    "LENGTH =   2.000 \n") +
            "    1  RADIUS OF HELIX =     0.500     0.500     0.500     0.000           0.00100"
            "      8        1     8       4 \n" +
            "    THE PITCH ANGLE IS   17.6568 \n    THE LENGTH OF WIRE/TURN IS    3.2969 \n");
}

TEST(HelixWireTest, NegativeLengthTurnsTheOtherWay) {
    SegStructure structure;
    // Only the sign of the length differs in effect from the circular helix above. The points have
    // x and y exchanged, which reverses the sense of turning, while z still rises by 0.25 a
    // segment.
    HelixWire wire(&structure, nullptr, 1, 4, 8, 1.0, -2.0, 0.5, 0.5, 0.5, 0.5, 0.001);
    ASSERT_TRUE(wire.Generate(""));
    ExpectNear(Vector3(0.0, 0.5, 0.0), structure.GetSegment(1)->GetEnd1(), kRounding);
    ExpectNear(Vector3(0.5, 0.0, 0.25), structure.GetSegment(1)->GetEnd2(), kRounding);
}

TEST(HelixWireTest, SpiralWidensAndEndsItsConeAngleLine) {
    // A1 = 0.1, A2 = 0.2, H = 1: cone angle atan(0.2 / (1 + 1)) = atan(0.1)
    // = 0.0997 rad.
    SegStructure structure;
    // One turn in 8 segments is 45 degrees each, and the radius grows evenly with height from 0.1
    // to 0.2.
    HelixWire wire(&structure, nullptr, 1, 1, 8, 1.0, 1.0, 0.1, 0.1, 0.2, 0.0, 0.001);
    ASSERT_TRUE(wire.Generate(""));
    ExpectNear(Vector3(0.1, 0.0, 0.0), structure.GetSegment(1)->GetEnd1(), kRounding);
    ExpectNear(Vector3(0.2, 0.0, 1.0), structure.GetSegment(8)->GetEnd2(), kRounding);
    // Half way up, half a turn round: radius 0.15 on the negative x axis.
    ExpectNear(Vector3(-0.15, 0.0, 0.5), structure.GetSegment(4)->GetEnd2(), kRounding);
    CapturedOutput output;
    wire.Print(output.File());
    const std::string text = output.Text();
    // The last 0.200 is B2, given as 0 and taken from A2.
    EXPECT_NE(text.find("    1  RADIUS OF HELIX =     0.100     0.100     0.200     0.200"),
              std::string::npos);
    // Taking the text from the last cone line to its end proves that this line closes the output,
    // newline included, with nothing after it. The angle is in radians, whereas the pitch angle is
    // in degrees.
    EXPECT_EQ(text.substr(text.rfind("    THE CONE")),
              "    THE CONE ANGLE OF THE SPIRAL IS     0.0997\n");
}

TEST(HelixWireTest, EllipticHelixUsesThePerimeterOfItsEllipse) {
    // Semi-axes 1 and 0.5: perimeter 4 E(sqrt(0.75)) = 4.8442241 (complete
    // elliptic integral of the second kind).
    const double perimeter = 4.8442241102738;
    SegStructure structure;
    // The semi-axes stay 1 and 0.5 from bottom to top, so this is a helix of constant section and
    // prints the pitch lines.
    HelixWire wire(&structure, nullptr, 1, 1, 16, 1.0, 1.0, 1.0, 0.5, 1.0, 0.5, 0.001);
    ASSERT_TRUE(wire.Generate(""));
    CapturedOutput output;
    wire.Print(output.File());
    double pitch = 0.0;
    double perTurn = 0.0;
    const std::string text = output.Text();
    // Blanks in a sscanf format match any run of white space, so the newline and padding between
    // the two lines don't matter. The result 2 confirms that both numbers were read before they
    // are compared.
    ASSERT_EQ(std::sscanf(text.c_str() + text.find("    THE PITCH"),
                          "    THE PITCH ANGLE IS %lf \n    THE LENGTH OF WIRE/TURN IS %lf", &pitch,
                          &perTurn),
              2);
    // About 11.66 degrees here and 4.946 per turn below. The tolerance covers the four printed
    // decimals, yet still tells the true perimeter from the approximation 2 pi sqrt((1 + 0.25) /
    // 2) = 4.967, which would give 5.067 per turn.
    EXPECT_NEAR(pitch, std::atan(1.0 / perimeter) * 180.0 / kPi, 1e-4);
    EXPECT_NEAR(perTurn, std::sqrt(perimeter * perimeter + 1.0), 1e-4);
}

// Degenerate cards are fatal errors that name the card; nothing is left
// half made beyond the segments before the fault.
struct DegenerateCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    std::function<bool(SegStructure&, const std::string&)> generate;
    // The text before " on card "; the test appends the card name itself.
    const char* message;
};

class DegenerateWireTest : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateWireTest, IsAFatalErrorNamingTheCard) {
    SegStructure structure;
    const DegenerateCase& c = GetParam();
    // The card name is made up, so it can only reach the message by being passed through Generate.
    // The generator's return value is ignored, since the fatal message is the result under test.
    EXPECT_EQ(FatalMessage([&] { c.generate(structure, "NO. 2 XX"); }),
              std::string(c.message) + " on card NO. 2 XX");
}

// The wire runs along x from the origin to x2, so x2 = 0 gives zero length. The radius ratio
// passed is r2 / 0.01: 1 for an even wire, 4 in the one-segment case with r2 = 0.04.
bool Straight(SegStructure& s, const std::string& card, int n, double x2, double ratio, double r2) {
    StraightWire wire(&s, nullptr, 1, 1, n, 0.0, 0.0, 0.0, x2, 0.0, 0.0, 0.01, r2 / 0.01, ratio,
                      0.01, r2);
    return wire.Generate(card);
}

bool Arc(SegStructure& s, const std::string& card, double radius, double angle) {
    ArcWire wire(&s, nullptr, 1, 1, 4, radius, 0.0, angle, 0.001);
    return wire.Generate(card);
}

// The radii and the count are fixed at valid values, so only the spacing or the length can be at
// fault.
bool Helix(SegStructure& s, const std::string& card, double spacing, double length) {
    HelixWire wire(&s, nullptr, 1, 1, 4, spacing, length, 0.5, 0.5, 0.5, 0.5, 0.001);
    return wire.Generate(card);
}

// Zero length is tried with length ratios 1 and 2, so equal and tapered wires are both covered.
// The one-segment taper has length ratio 1: unequal end radii alone make it a taper. The arc of
// 361 degrees lies just past the full circle that is accepted above.
INSTANTIATE_TEST_SUITE_P(
    Cards, DegenerateWireTest,
    ::testing::Values(
        DegenerateCase{
            "ZeroLengthWire",
            [](SegStructure& s, const std::string& c) { return Straight(s, c, 3, 0.0, 1.0, 0.01); },
            "Wire : Segment of zero length detected"},
        DegenerateCase{
            "TaperedZeroLengthWire",
            [](SegStructure& s, const std::string& c) { return Straight(s, c, 3, 0.0, 2.0, 0.01); },
            "Wire : Segment of zero length detected"},
        DegenerateCase{
            "TaperOfOneSegment",
            [](SegStructure& s, const std::string& c) { return Straight(s, c, 1, 1.0, 1.0, 0.04); },
            "Wire : A tapered wire must have more than one segment"},
        DegenerateCase{"ArcBeyondOneTurn",
                       [](SegStructure& s, const std::string& c) { return Arc(s, c, 1.0, 361.0); },
                       "Arc : Arc angle exceeds 360 degrees"},
        DegenerateCase{"ArcOfZeroRadius",
                       [](SegStructure& s, const std::string& c) { return Arc(s, c, 0.0, 90.0); },
                       "Arc : Segment of zero length detected"},
        DegenerateCase{"HelixWithoutTurnSpacing",
                       [](SegStructure& s, const std::string& c) { return Helix(s, c, 0.0, 1.0); },
                       "Helix : Helix spacing between turns must not be zero"},
        DegenerateCase{"HelixWithoutLength",
                       [](SegStructure& s, const std::string& c) { return Helix(s, c, 1.0, 0.0); },
                       "Helix : Helix total axial length must not be zero"}),
    [](const ::testing::TestParamInfo<DegenerateCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvo
