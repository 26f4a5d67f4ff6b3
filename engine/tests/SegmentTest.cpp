// Segments and the engine's wire segment: geometry, transforms of tags, the
// point-in-wire test, the radiator's mirror image, shared loads and the field
// operations that need a kernel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Load.h"
#include "NECSeg.h"
#include "RotationMatrix.h"
#include "Segment.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::CountedLoad;
using test::ExpectNear;
using test::FatalMessage;

constexpr double kPi = 3.14159265358979323846;
// Coordinates of order 1 to 5 after a rotation, a reflection or a rescaling:
// a few roundings (their spacing is up to 8.9e-16).
constexpr double kRounding = 4e-15;

TEST(SegmentTest, DerivedGeometry) {
    // The ends differ by (3, 4, 0), hence length 5 and direction (0.6, 0.8, 0). The centre is made
    // of halves that binary floating point holds exactly, so it is compared with no tolerance. The
    // last argument is the tag, which leaves the segment number at 0 until SetNumber is called.
    const NECSeg segment(nullptr, Vector3(1.0, 2.0, 2.0), Vector3(4.0, 6.0, 2.0), 0.01, 3);
    ExpectNear(Vector3(2.5, 4.0, 2.0), segment.GetCentre(), 0.0);
    EXPECT_DOUBLE_EQ(segment.GetLength(), 5.0);
    ExpectNear(Vector3(0.6, 0.8, 0.0), segment.GetDirection(), kRounding);
    EXPECT_EQ(segment.GetNumber(), 0);
}

// The line of a Basic Scattering Code deck: centre, length, then the
// elevation above the xy plane and the azimuth from x of the direction.
TEST(SegmentTest, PrintGivesCentreLengthElevationAndAzimuth) {
    struct Case {
        Vector3 end1, end2;
        const char* line;
    };
    const Case cases[] = {
        // (0, 1, 1) / sqrt 2: 45 degrees up, towards y.
        {Vector3(0, 0, 0), Vector3(0, 1, 1),
         "0.000000   0.500000   0.500000   1.414214   45.000000   90.000000  \n"},
        // Straight down: theta = 180 degrees; the azimuth of no horizontal
        // part is 0.
        {Vector3(0, 0, 1), Vector3(0, 0, 0),
         "0.000000   0.000000   0.500000   1.000000   -90.000000   0.000000  \n"},
        // (-3, -4, 0) / 5: horizontal, atan2(-4, -3) = -126.869898 degrees.
        {Vector3(3, 4, 2), Vector3(0, 0, 2),
         "1.500000   2.000000   2.000000   5.000000   0.000000   -126.869898  \n"},
    };
    for (const Case& c : cases) {
        const NECSeg segment(nullptr, c.end1, c.end2, 0.001, 1);
        // A stream open for both writing and reading has to be repositioned between the two, so
        // the rewind must come after Print and before fgets.
        std::FILE* file = std::tmpfile();
        segment.Print(file);
        std::rewind(file);
        // fgets keeps the newline, which is why each expected line ends in one after its two
        // trailing spaces.
        char line[128] = {};
        ASSERT_NE(nullptr, std::fgets(line, sizeof line, file));
        std::fclose(file);
        EXPECT_STREQ(c.line, line);
    }
}

TEST(SegmentTest, ContainsWithinHalfALengthAndNinetyPercentOfRadiusSquared) {
    // Axis along z, length 1, radius 0.1.
    const NECSeg segment(nullptr, Vector3(0.0, 0.0, -0.5), Vector3(0.0, 0.0, 0.5), 0.1, 1);
    EXPECT_TRUE(segment.Contains(Vector3(0.09, 0.0, 0.5)));     // 0.81 <= 0.9
    EXPECT_FALSE(segment.Contains(Vector3(0.096, 0.0, 0.0)));   // 0.9216 > 0.9
    EXPECT_FALSE(segment.Contains(Vector3(0.0, 0.0, 0.5002)));  // beyond 0.5001
    // This point lies beyond the end at -0.5 but inside the 1e-4 margin, so it still counts as in
    // the wire. With a length of 1 the case cannot tell an absolute margin from a relative one.
    EXPECT_TRUE(segment.Contains(Vector3(0.0, 0.0, -0.50005)));
}

TEST(SegmentTest, TransformsRaiseOnlyNonZeroTags) {
    for (int tag : {0, 4}) {
        // Tag 0 stays 0 while tag 4 becomes 14.
        const int raised = tag == 0 ? 0 : tag + 10;
        NECSeg rotated(nullptr, Vector3(1, 0, 0), Vector3(2, 0, 0), 0.01, tag);
        // Rotate takes radians and turns about z. The cosine of the rounded quarter turn is not
        // exactly zero, hence the tolerance below.
        rotated.Rotate(kPi / 2.0, 10);
        EXPECT_EQ(rotated.GetTag(), raised);
        ExpectNear(Vector3(0, 1, 0), rotated.GetEnd1(), kRounding);

        NECSeg reflected(nullptr, Vector3(1, 2, 3), Vector3(2, 3, 4), 0.01, tag);
        // The vector is the normal of a mirror plane through the origin. Only the sign of y
        // changes, so the ends must match exactly.
        reflected.Reflect(Vector3(0, 1, 0), 10);
        EXPECT_EQ(reflected.GetTag(), raised);
        ExpectNear(Vector3(1, -2, 3), reflected.GetEnd1(), 0.0);
        ExpectNear(Vector3(2, -3, 4), reflected.GetEnd2(), 0.0);

        NECSeg moved(nullptr, Vector3(1, 0, 0), Vector3(2, 0, 0), 0.01, tag);
        // RotationMatrix takes degrees, unlike Rotate. The half turn about z takes (2, 0, 0) to
        // (-2, 0, 0) and the shift then gives (-2, 0, 1).
        moved.Transform(RotationMatrix(0.0, 0.0, 180.0), Vector3(0, 0, 1), 10);
        EXPECT_EQ(moved.GetTag(), raised);
        ExpectNear(Vector3(-2, 0, 1), moved.GetEnd2(), kRounding);

        NECSeg scaled(nullptr, Vector3(1, 0, 0), Vector3(2, 0, 0), 0.01, tag);
        // Scale has no tag increment, so even a non-zero tag stays as it was; the radius grows
        // with the length.
        scaled.Scale(3.0);
        EXPECT_EQ(scaled.GetTag(), tag);
        EXPECT_DOUBLE_EQ(scaled.GetRadius(), 0.03);
        EXPECT_DOUBLE_EQ(scaled.GetLength(), 3.0);
    }
}

TEST(SegmentTest, ReflectionNeedsAnAxis) {
    NECSeg segment(nullptr, Vector3(1, 2, 3), Vector3(2, 3, 4), 0.01, 1);
    // A zero vector has no direction and so cannot define a mirror plane.
    EXPECT_EQ(FatalMessage([&] { segment.Reflect(Vector3(0, 0, 0), 0); }),
              "Segment : Invalid reflection vector");
}

TEST(NECSegTest, ImageTwiceRestoresCentreAndDirection) {
    NECSeg segment(nullptr, Vector3(1, 2, 3), Vector3(2, 2, 5), 0.01, 1);
    // Both values are copied before Image changes what the segment returns.
    const Vector3 centre = segment.Location();
    const Vector3 direction = segment.UnitVector();
    // The plane z = 1: the centre (1.5, 2, 4) goes to (1.5, 2, -2).
    segment.Image(Vector3(0, 0, 1), Vector3(0, 0, 1));
    ExpectNear(Vector3(1.5, 2.0, -2.0), segment.Location(), kRounding);
    ExpectNear(Vector3(direction.x, direction.y, -direction.z), segment.UnitVector(), kRounding);
    // Image moves only the centre and direction used for radiation; the stored ends stay where
    // they were.
    ExpectNear(Vector3(1, 2, 3), segment.GetEnd1(), 0.0);
    // A reflection is its own inverse: z = -2 goes back to 2 * 1 - (-2) = 4.
    segment.Image(Vector3(0, 0, 1), Vector3(0, 0, 1));
    ExpectNear(centre, segment.Location(), kRounding);
    ExpectNear(direction, segment.UnitVector(), kRounding);
}

TEST(NECSegTest, CopiesShareTheirLoads) {
    int destroyed = 0;
    // Raw pointers let the test choose when each segment dies, and so see which deletion releases
    // the loads.
    auto* original = new NECSeg(nullptr, Vector3(0, 0, 0), Vector3(0, 0, 1), 0.01, 1);
    Load* load = new CountedLoad(&destroyed);
    original->AddLoad(load);
    original->SetCoating(new CountedLoad(&destroyed));
    NECSeg* copy = original->Clone();
    EXPECT_EQ(load->ReferenceCount(), 2);
    // The coating is not part of this count, though it is shared and released like the load.
    EXPECT_EQ(copy->LoadCount(), 1);
    EXPECT_TRUE(copy->HasLoads());
    delete original;
    // The copy still holds a reference to both, so neither may be destroyed yet.
    EXPECT_EQ(destroyed, 0);
    delete copy;
    EXPECT_EQ(destroyed, 2);
}

TEST(NECSegTest, RadiatorGeometryAndUnits) {
    NECSeg segment(nullptr, Vector3(0, 0, 0), Vector3(0, 3, 4), 0.01, 1);
    EXPECT_DOUBLE_EQ(segment.GetFrequency(), 299.7925);
    segment.ToWavelengths();
    // At 299.7925 MHz a wavelength is one metre.
    ExpectNear(Vector3(0.0, 1.5, 2.0), segment.Location(), kRounding);
    EXPECT_DOUBLE_EQ(segment.Length(), 5.0);
    ExpectNear(Vector3(0.0, 0.6, 0.8), segment.UnitVector(), kRounding);
    EXPECT_EQ(segment.GetCurrent(), nullptr);
}

TEST(NECSegTest, FieldsNeedAKernel) {
    NECSeg segment(nullptr, Vector3(0, 0, 0), Vector3(0, 0, 1), 0.01, 1);
    // A number other than the initial 0 shows that the message reports this segment's own.
    segment.SetNumber(3);
    EXPECT_EQ(FatalMessage([&] { segment.ThinWireField(Vector3(1, 0, 0), 0.0); }),
              "NECSeg : ThinWireField of segment 3 needs a kernel, and none was given");
    EXPECT_EQ(FatalMessage([&] { segment.FarField(0.0, 0.0); }),
              "NECSeg : FarField of segment 3 needs a kernel, and none was given");
}

}  // namespace
}  // namespace orvo
