// The model's ground: its GN and GD cards, struct, patch and record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DeckText.h"
#include "DisplayToggles.h"
#include "Ground.h"
#include "MatlabArrays.h"
#include "ORVOFile.h"
#include "ReportError.h"
#include "ScriptedHost.h"

namespace {

using geomod::Ground;
using geomod::ORVOFile;
using geomod::test::CardsOf;
using geomod::test::RecordInput;
using geomod::test::RecordOf;
using geomod::test::ScriptedHost;
using plugin::MatlabValue;

// Builds a 1x1 struct in two passes: the names are gathered first because Structs takes the whole
// list at once, then each value goes into element 0. A value may itself come from Struct, which is
// how secondaryGnd and groundScreen are nested.
MatlabValue Struct(const std::vector<std::pair<std::string, MatlabValue>>& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    MatlabValue value = MatlabValue::Structs({1, 1}, names);
    for (const auto& field : fields) value.Field(0, field.first) = field.second;
    return value;
}

MatlabValue Scalar(double value) { return MatlabValue::Scalar(value); }

// The tests see the ground's values through this text. It is compared whole, so a change of column
// width or number format in WriteGeometry fails them just as a wrong value does.
std::string Cards(const Ground& ground) {
    return CardsOf([&](ORVOFile& d) { ground.WriteGeometry(d); });
}

// The scripted host is one instance shared by all tests, so each test begins by resetting it. The
// display toggles are shared too, and are made and deleted around each test because Display and
// ToggleGround work with them.
class GroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedHost::Instance().Reset();
        geomod::CreateDisplayToggles();
    }
    void TearDown() override { geomod::DeleteDisplayToggles(); }
};

TEST_F(GroundTest, NoGroundWritesAndDrawsNothing) {
    Ground ground;
    ground.Display();
    EXPECT_EQ(Cards(ground), "");
    EXPECT_TRUE(ScriptedHost::Instance().CallsOf("patch").empty());
}

TEST_F(GroundTest, CardsOfTheGroundScreenAndSecondMedium) {
    Ground ground;
    // The struct's type is not the number on the card: type 2 gives GN 0, type 1 gives GN 1 and
    // type 3 gives GN 2. Fields the struct leaves out keep their defaults, here permittivity 4 and
    // conductivity 0.04.
    ground.SetFromMatlab(Struct({{"type", Scalar(2)}}));
    EXPECT_EQ(Cards(ground), "GN  0    0    1    0  4.000000  0.040000  2.000000  0.005000\n");
    // A screen that is not used writes no wires; a used second medium adds
    // GD, with its shape on both cards.
    ground.SetFromMatlab(
        Struct({{"type", Scalar(1)},
                {"groundScreen", Struct({{"used", Scalar(0)}, {"noOfWires", Scalar(16)}})},
                {"secondaryGnd",
                 Struct({{"used", Scalar(1)}, {"shape", Scalar(1)}, {"depth", Scalar(-2.5)}})}}));
    EXPECT_EQ(Cards(ground),
              "GN  1    0    1    1  4.000000  0.040000  2.000000  0.005000\n"
              "GD  1    0    0    0  4.000000  0.040000  10.00000 -2.500000\n");
    // The same ground is set again, and a field the struct leaves out keeps its value from the
    // earlier call. With the second medium now unused the GD card goes, yet the fourth number on
    // GN is still 1, the shape set before.
    ground.SetFromMatlab(
        Struct({{"type", Scalar(3)},
                {"groundScreen", Struct({{"used", Scalar(1)}, {"noOfWires", Scalar(12)}})},
                {"secondaryGnd", Struct({{"used", Scalar(0)}})}}));
    EXPECT_EQ(Cards(ground), "GN  2   12    1    1  4.000000  0.040000  2.000000  0.005000\n");
    EXPECT_TRUE(ScriptedHost::Instance().Dialogs().empty());
}

// A field that holds anything but one finite number, or a whole number
// where the ground holds an integer, ends the call naming the struct and
// the field, and the ground keeps every value, those of fields read before
// the refused one too. The faults: [1 2] and [] were warned of and
// dropped, 12.7 wires became 12, and NaN reached the GN card as NAN.
TEST_F(GroundTest, FieldsThatHoldNoSingleNumberEndTheCallAndKeepTheGround) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* inner;  // the struct of the field: "" the ground itself
        const char* field;
        MatlabValue value;
        // The whole message, compared character by character. It names the ground itself or the
        // inner struct, then the field, the kind of number required and what was found.
        const char* error;
    };
    // Type, interpolate, shape and noOfWires need whole numbers, the other fields here any finite
    // real one. Text is refused even when it reads as a number, like "1". The value 1e39 is finite
    // as a double but above the largest float, about 3.4e38, and is refused as well.
    const Case cases[] = {
        {"", "type", MatlabValue::Column({1, 2}),
         "The ground struct's field 'type' must hold one whole number: it holds 2 values"},
        {"", "conductivity", MatlabValue::Column({}),
         "The ground struct's field 'conductivity' must hold one finite real number: it holds 0 "
         "values"},
        {"", "permittivity", Scalar(nan),
         "The ground struct's field 'permittivity' must hold one finite real number: it holds "
         "NaN"},
        {"", "interpolate", Scalar(0.5),
         "The ground struct's field 'interpolate' must hold one whole number: it holds 0.5"},
        {"secondaryGnd", "depth", Scalar(-inf),
         "The ground's secondaryGnd struct's field 'depth' must hold one finite real number: it "
         "holds -Inf"},
        {"secondaryGnd", "shape", MatlabValue::Text("1"),
         "The ground's secondaryGnd struct's field 'shape' must hold one whole number: it holds "
         "text"},
        {"groundScreen", "noOfWires", Scalar(12.7),
         "The ground's groundScreen struct's field 'noOfWires' must hold one whole number: it "
         "holds 12.7"},
        {"groundScreen", "wireRadius", MatlabValue::Doubles({1, 1}, {0.001}, {0.002}, false),
         "The ground's groundScreen struct's field 'wireRadius' must hold one finite real "
         "number: it holds 0.001+0.002i"},
        {"groundScreen", "screenRadius", Scalar(1e39),
         "The ground's groundScreen struct's field 'screenRadius' must hold one finite real "
         "number: it holds 1e+39"},
    };
    // A ground of every field, each with a value other than the default:
    // a value set before the refusal would show on the cards.
    const MatlabValue good = Struct({{"type", Scalar(1)},
                                     {"conductivity", Scalar(0.5)},
                                     {"permittivity", Scalar(13)},
                                     {"interpolate", Scalar(0)},
                                     {"secondaryGnd", Struct({{"used", Scalar(1)},
                                                              {"shape", Scalar(1)},
                                                              {"joinDist", Scalar(5)},
                                                              {"depth", Scalar(-1)},
                                                              {"conductivity", Scalar(0.2)},
                                                              {"permittivity", Scalar(3)}})},
                                     {"groundScreen", Struct({{"used", Scalar(1)},
                                                              {"noOfWires", Scalar(4)},
                                                              {"screenRadius", Scalar(3)},
                                                              {"wireRadius", Scalar(0.01)}})}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Ground ground;
        // Type 2 differs from the good struct's type 1, so a type stored before the refusal would
        // turn GN 0 into GN 1 in the comparison below.
        ground.SetFromMatlab(Struct({{"type", Scalar(2)}}));
        const std::string before = Cards(ground);
        MatlabValue given = good;
        // This must be a reference: the faulty value has to land inside the given struct. Set on a
        // copy of the inner struct, it would leave the input good and the call would succeed.
        MatlabValue& holder = std::string(c.inner).empty() ? given : given.Field(0, c.inner);
        holder.Field(0, c.field) = c.value;
        try {
            ground.SetFromMatlab(given);
            // Reached only if the call did not throw. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "taken";
        } catch (const HostCallError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        EXPECT_EQ(Cards(ground), before);
    }
    // The good ground itself is taken whole.
    Ground ground;
    ground.SetFromMatlab(good);
    // GN holds the type, 4 wires, interpolate 0, shape 1, permittivity 13, conductivity 0.5,
    // screen radius 3 and wire radius 0.01. GD holds the shape, three zeros, permittivity 3,
    // conductivity 0.2, joinDist 5 and depth -1. Permittivity comes before conductivity on both.
    EXPECT_EQ(Cards(ground),
              "GN  1    4    0    1  13.00000  0.500000  3.000000  0.010000\n"
              "GD  1    0    0    0  3.000000  0.200000  5.000000 -1.000000\n");
}

TEST_F(GroundTest, PatchHalfWidthsAreAtLeastOne) {
    Ground ground;
    ground.SetFromMatlab(Struct({{"type", Scalar(1)}}));
    // The x half width 0.2 is raised to 1, while 5 is kept for y, so the corners lie at x = 1 or
    // -1 and y = 5 or -5.
    ground.SetDisplaySize(0.2, 5);
    // The answer has to be scripted before Display, which takes 9 as the handle of its new patch.
    ScriptedHost::Instance().Answer("patch", Scalar(9));
    ground.Display();
    const auto patches = ScriptedHost::Instance().CallsOf("patch");
    // An assertion that ends the test, since the lines below index the first call.
    ASSERT_EQ(patches.size(), 1u);
    // The rectangle as two triangles of its corners (x, y, 0), column by
    // column; filled blue.
    EXPECT_EQ(plugin::ExtractArray(patches[0].at(1)), (std::vector<double>{1, 1, 2, 3, 3, 4}));
    // Read by columns, four x, four y, four z, this gives the corners (1,5), (1,-5), (-1,-5) and
    // (-1,5). The faces above count them from 1: triangles 1 2 3 and 1 3 4.
    EXPECT_EQ(plugin::ExtractArray(patches[0].at(3)),
              (std::vector<double>{1, 1, -1, -1, 5, -5, -5, 5, 0, 0, 0, 0}));
    EXPECT_EQ(plugin::ExtractArray(patches[0].at(5)), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(ground.OwnsHandle(9), 1);
    // Switched off: the patch goes.
    geomod::ToggleGround();
    // The handle count is checked after another Display, the call that brings the drawing in line
    // with the toggle.
    ground.Display();
    EXPECT_EQ(ground.GetHandleCount(), 0);
}

TEST_F(GroundTest, RecordReadsBackEveryValue) {
    Ground written;
    written.SetFromMatlab(Struct({{"type", Scalar(3)},
                                  {"conductivity", Scalar(1.25e-7)},
                                  {"permittivity", Scalar(80.5)},
                                  {"interpolate", Scalar(0)},
                                  {"secondaryGnd", Struct({{"used", Scalar(1)},
                                                           {"shape", Scalar(1)},
                                                           {"joinDist", Scalar(1234.5678)},
                                                           {"depth", Scalar(-3e-4)},
                                                           {"conductivity", Scalar(5e-9)},
                                                           {"permittivity", Scalar(2.25)}})},
                                  {"groundScreen", Struct({{"used", Scalar(1)},
                                                           {"noOfWires", Scalar(24)},
                                                           {"screenRadius", Scalar(0.333333)},
                                                           {"wireRadius", Scalar(1e-5)}})}}));
    written.SetDisplaySize(3.5, 1e4);
    const std::string record = RecordOf([&](std::FILE* f) { written.Write(f); });
    RecordInput input(record);
    Ground read;
    // Reading starts from a fresh ground, so a value the record failed to carry would show up as
    // its default.
    read.Read(input.File());
    EXPECT_EQ(Cards(read), Cards(written));
    // Cards have room for few digits, so equal cards alone could hide a small loss. Writing the
    // record again and comparing the text covers what a card rounds.
    EXPECT_EQ(RecordOf([&](std::FILE* f) { read.Write(f); }), record);
    // Type, interpolate, conductivity and permittivity share one line. The conductivity needs the
    // exponent form: with six fixed decimals 1.25e-7 would be written as 0.000000 and lost.
    EXPECT_NE(record.find("3 0 1.25e-07 80.500000 \n"), std::string::npos) << record;
    EXPECT_TRUE(ScriptedHost::Instance().Dialogs().empty());
}

}  // namespace
