// orvres on the engine's print-out of two structures (data/structures.nec):
// dipoles with a network, a transmission line and a coupling request over
// two frequencies, then a monopole over a finite ground with the fields near
// the ground and a pattern above it.
#include <gtest/gtest.h>

#include <cmath>

#include "HostSession.h"

namespace orvres {
namespace test {
namespace {

using mexhost::CallResult;
using mexhost::FieldOf;
using mexhost::Number;
using mexhost::RealValues;
using mexhost::Text;

class StructuresPrintout : public HostSession {
protected:
    void SetUp() override {
        HostSession::SetUp();
        summary_ = Extract("structures.out");
    }

    const PrintoutText text_{PrintoutPath("structures.out")};
    CallResult summary_;
};

TEST_F(StructuresPrintout, NextStructureCardStartsASecondModel) {
    const mxArray* models = FieldOf(summary_.Answer(), "model");
    ASSERT_EQ(mxGetNumberOfElements(models), 2u);
    EXPECT_EQ(mexhost::CharRows(FieldOf(models, "description", 1))[0].substr(0, 29),
              "structures.out : The second: ");
    const mxArray* tagNames = FieldOf(models, "tagnames", 1);
    ASSERT_EQ(mxGetNumberOfElements(tagNames), 1u);
    EXPECT_EQ(mexhost::CharRows(mxGetCell(tagNames, 0))[0], "monopole");
    EXPECT_EQ(mexhost::CharRows(FieldOf(models, "description", 1)).size(), 2u)
        << "the tag-name marker and the names are no comment lines";
}

// The coupling request is solved at both frequencies after the sweep: its
// isolation blocks are simulations of their own, each at its own frequency.
TEST_F(StructuresPrintout, CouplingAtEachFrequency) {
    const CallResult result = Call(Text("coupling"), Number(1), Number(1));
    ASSERT_FALSE(result.Failed()) << result.error;
    const std::vector<double> coupling = RealValues(FieldOf(result.Answer(), "coupling"));
    const std::vector<double> frequencies = RealValues(FieldOf(result.Answer(), "freq"));
    ASSERT_EQ(coupling.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const std::vector<Words> rows = text_.Table("- - - ISOLATION DATA - - -", k, 11);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(static_cast<float>(coupling[k]), Printed(rows[0][6]));
        const std::size_t block = text_.After("- - - ISOLATION DATA - - -", k);
        // The frequency block printed just before the isolation block.
        float printed = 0.0f;
        for (std::size_t i = block; i-- > 0;) {
            const Words words = SplitWords(text_.Lines()[i]);
            if (!words.empty() && words[0] == "FREQUENCY=") {
                printed = Printed(words[1]);
                break;
            }
        }
        EXPECT_EQ(static_cast<float>(frequencies[k]), printed);
    }
    const mxArray* pairs = FieldOf(FieldOf(summary_.Answer(), "model"), "coupling", 0);
    ASSERT_EQ(mxGetNumberOfElements(pairs), 1u);
    EXPECT_EQ(RealValues(FieldOf(pairs, "sim")), (std::vector<double>{3, 4}));
    const Words row = text_.Table("- - - ISOLATION DATA - - -", 0, 11)[0];
    EXPECT_EQ(RealValues(FieldOf(pairs, "tag")),
              (std::vector<double>{std::stod(row[0]), std::stod(row[3])}));
    EXPECT_EQ(RealValues(FieldOf(pairs, "seg")),
              (std::vector<double>{std::stod(row[2]), std::stod(row[5])}));
}

// RP 1 2 3 0 0 0 1 45 20: two heights (0 and 1 m) by three phi values at a
// radial distance of 20 m.
TEST_F(StructuresPrintout, FieldsNearTheGround) {
    const CallResult result = Call(Text("surFields"), Number(2));
    ASSERT_FALSE(result.Failed()) << result.error;
    const mxArray* fields = result.Answer();
    const std::vector<Words> rows = text_.Table("- - - RADIATED FIELDS NEAR GROUND - - -", 0, 9);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(static_cast<float>(RealValues(FieldOf(fields, "rho"))[0]), Printed(rows[0][0]));
    const std::vector<double> z = RealValues(FieldOf(fields, "z"));
    const std::vector<double> phi = RealValues(FieldOf(fields, "phi"));
    ASSERT_EQ(z.size(), 2u);
    ASSERT_EQ(phi.size(), 3u);
    for (std::size_t a = 0; a < 2; ++a) EXPECT_EQ(static_cast<float>(z[a]), Printed(rows[a][2]));
    for (std::size_t b = 0; b < 3; ++b)
        EXPECT_EQ(static_cast<float>(phi[b]), Printed(rows[2 * b][1]));
    const std::vector<double> field = RealValues(FieldOf(fields, "field"));
    ASSERT_EQ(mexhost::DimensionsOf(FieldOf(fields, "field")), (std::vector<std::size_t>{2, 3, 6}));
    for (std::size_t row = 0; row < 6; ++row) {
        for (std::size_t p = 0; p < 6; ++p)
            EXPECT_EQ(static_cast<float>(field[row + 6 * p]), Printed(rows[row][3 + p]));
    }
    const std::vector<double> summary =
        RealValues(FieldOf(FieldOf(summary_.Answer(), "model"), "gndpats", 1));
    // Simulation, then the card's reals 5, 2, 4, count 2, reals 1, 3, count 1.
    EXPECT_EQ(summary, (std::vector<double>{1, 20, 0, 45, 3, 0, 1, 2}));
}

// Over a ground the pattern holds the directions above the horizon only.
TEST_F(StructuresPrintout, PatternOverTheGround) {
    const CallResult result = Call(Text("rpGains"), Number(2));
    ASSERT_FALSE(result.Failed()) << result.error;
    const std::vector<Words> rows = text_.Table("- - - RADIATION PATTERNS - - -", 0, 12);
    EXPECT_EQ(RealValues(FieldOf(result.Answer(), "theta")), (std::vector<double>{0, 30, 60, 90}));
    EXPECT_EQ(RealValues(FieldOf(result.Answer(), "phi")), (std::vector<double>{0, 90}));
    const std::vector<double> gain = RealValues(FieldOf(result.Answer(), "gain"));
    ASSERT_EQ(gain.size(), 2u * 4u * 3u);
    for (std::size_t p = 0; p < 2; ++p) {
        for (std::size_t t = 0; t < 4; ++t) {
            EXPECT_EQ(static_cast<float>(gain[p + 2 * (t + 4 * 2)]), Printed(rows[t + 4 * p][4]));
        }
    }
    const CallResult average =
        Call(Text("ARPower"), Number(2), Number(RealValues(FieldOf(result.Answer(), "freq"))[0]));
    ASSERT_FALSE(average.Failed()) << average.error;
    const Words line = text_.LineAfter("- - - RADIATION PATTERNS - - -", 0, "AVERAGE POWER GAIN=");
    EXPECT_EQ(static_cast<float>(RealValues(FieldOf(average.Answer(), "averagePower"))[0]),
              Printed(line[3]));
}

// The segments' ends, from the printed centre, length and angles: each end
// is within the printed digits (five decimals) of the wire's ends on the
// deck's GW card.
TEST_F(StructuresPrintout, StructureHoldsTheSegments) {
    const CallResult result = Call(Text("structure"), Number(2));
    ASSERT_FALSE(result.Failed()) << result.error;
    const mxArray* segments = FieldOf(result.Answer(), "momsegments");
    ASSERT_EQ(mexhost::DimensionsOf(segments), (std::vector<std::size_t>{7, 7}));
    const std::vector<double> values = RealValues(segments);
    // GW 1 7 0 0 0.05 0 0 0.3 0.001: seven segments of 0.25/7 m along z.
    const double length = 0.25 / 7.0;
    for (std::size_t s = 0; s < 7; ++s) {
        EXPECT_EQ(values[s], 0.0);
        EXPECT_EQ(values[s + 7], 0.0);
        EXPECT_NEAR(values[s + 14], 0.05 + (s + 1) * length, 1e-5);
        EXPECT_NEAR(values[s + 35], 0.05 + s * length, 1e-5);
        EXPECT_FLOAT_EQ(values[s + 42], 0.001);
    }
    EXPECT_TRUE(IsEmpty(FieldOf(result.Answer(), "gtdplate")));
    EXPECT_TRUE(IsEmpty(FieldOf(result.Answer(), "gtdcyl")));
}

}  // namespace
}  // namespace test
}  // namespace orvres
