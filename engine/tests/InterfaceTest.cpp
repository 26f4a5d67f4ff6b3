// The model object's run state and card groups, driven operation by
// operation as the deck reader drives them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "DriverTestSupport.h"
#include "Interface.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "ReportError.h"

namespace orvo {
namespace {

using test::OutputCapture;

// A model with two parallel 4 m wires along x, 2 m apart: tag 1 at y = 0 and
// tag 2 at y = 2, four 1 m segments each (segments 1-4 and 5-8).
class InterfaceModel : public testing::Test {
protected:
    // Each GenerateWire call takes the tag, the segment count and the two end points, so tag 1
    // runs from (0, 0, 0) to (4, 0, 0). The wires go in before EndGeometry, and their order gives
    // tag 2 the structure's segments 5 to 8.
    InterfaceModel() : model_(String(""), 1) {
        model_.SetCard(1, String("GW"));
        model_.GenerateWire(1, 4, 0, 0, 0, 4, 0, 0, 0.001, 1, 1, 0.001, 0.001);
        model_.GenerateWire(2, 4, 0, 2, 0, 4, 2, 0, 0.001, 1, 1, 0.001, 0.001);
        model_.EndGeometry();
    }

    // i counts through the whole structure from 1, not within a tag. The pointer is dereferenced
    // unchecked, so i must name an existing segment, 1 to 8 here.
    NECSeg& Segment(int i) { return *model_.Structure()->GetSegment(i); }

    // Runs one control card's operation under its name, as the reader does.
    template <typename Operation>
    void Card(const char* name, Operation operation) {
        // The card is set before its operation runs, because an error raised inside the operation
        // names the current card. Numbering starts again at 1, although the constructor has
        // already used card 1 for GW.
        model_.SetCard(++cardNumber_, String(name));
        operation(model_);
    }

    // An LD card of type 0 (series R) on segments first..last of tag.
    void SeriesLoad(int tag, int first, int last) {
        // first and last count within the tag: tag 2 with 1 to 4 loads segments 5 to 8 of the
        // structure.
        Card("LD", [&](Interface& m) { m.AddLoad(0, {50, 0, 0, 0, 0, 0, 0}, tag, first, last); });
    }
    // Besides setting one frequency, this serves the grouping tests as the card that ends a run of
    // LD or NT cards.
    void Frequency(double megahertz) {
        Card("FR", [&](Interface& m) { m.SetFrequency(megahertz, 0, 0, 1); });
    }

    // Declared ahead of model_, so it is built first and destroyed last. The network tests read
    // the printed tables from it.
    OutputCapture output_;
    Interface model_;
    int cardNumber_ = 0;
};

TEST_F(InterfaceModel, FrequencyCardIsRecorded) {
    Card("FR", [](Interface& m) { m.SetFrequency(100, 2, 1, 3); });
    EXPECT_DOUBLE_EQ(model_.Frequency(), 100.0);
    EXPECT_DOUBLE_EQ(model_.FrequencyStep(), 2.0);
    EXPECT_DOUBLE_EQ(model_.StepMode(), 1.0);
    EXPECT_EQ(model_.FrequencyCount(), 3);
    EXPECT_EQ(model_.LastCardGroup(), Interface::kFrequencyGroup);
    // Step mode 2 is additive; a count of 0 means one frequency.
    Card("FR", [](Interface& m) { m.SetFrequency(150, 50, 2, 0); });
    EXPECT_DOUBLE_EQ(model_.StepMode(), 2.0);
    EXPECT_EQ(model_.FrequencyCount(), 1);
}

// One row of FR arguments and whether SetFrequency must take them. Mode 0 adds the step and mode 1
// multiplies by it.
struct Sweep {
    double first;
    double step;
    int stepMode;
    int count;
    bool accepted;
};

class FrequencySweep : public testing::TestWithParam<Sweep> {};

// A value of a sweep as "%g" writes it.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

TEST_P(FrequencySweep, EveryFrequencyMustBePositive) {
    const Sweep& s = GetParam();
    OutputCapture output;
    Interface model(String(""), 1);
    model.SetCard(1, String("FR"));
    testing::internal::CaptureStdout();
    // Comparing this flag after the try block catches both mistakes: a bad sweep that passes and a
    // good one that is refused. The catch also lets control reach the call that ends the stdout
    // capture.
    bool refused = false;
    try {
        model.SetFrequency(s.first, s.step, s.stepMode, s.count);
    } catch (const FatalError& error) {
        refused = true;
        EXPECT_EQ(error.Message(), "Every frequency must be greater than 0 MHz on card NO. 1 FR");
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(refused, !s.accepted);
}

// Further rows worked out: 100, -30, mode 0 gives 100, 70, 40 and passes; 100, 0, mode 1 gives
// 100, 0 and is refused. With 1e200 as both start and factor, the second value overflows a double,
// and the sweep must be refused although no value is zero or negative.
INSTANTIATE_TEST_SUITE_P(
    Cards, FrequencySweep,
    testing::Values(Sweep{100, 0, 0, 1, true}, Sweep{0, 0, 0, 1, false}, Sweep{-5, 0, 0, 1, false},
                    // 100, 50, 0: the last one is not positive.
                    Sweep{100, -50, 0, 3, false}, Sweep{100, -30, 0, 3, true},
                    // 100, -200, 400: a negative multiplicative step.
                    Sweep{100, -2, 1, 3, false}, Sweep{100, 0, 1, 2, false},
                    Sweep{100, 2, 1, 3, true}, Sweep{1e200, 1e200, 1, 3, false}),
    [](const testing::TestParamInfo<Sweep>& info) {
        // "From100Step_50Mode0Count3" for 100, -50, 0, 3.
        std::string name;
        for (const char c : "From" + Number(info.param.first) + "Step" + Number(info.param.step) +
                                "Mode" + std::to_string(info.param.stepMode) + "Count" +
                                std::to_string(info.param.count)) {
            // Test names may hold only letters, digits and underscores, so "1e+200" becomes
            // "1e_200". The cast is needed because isalnum is undefined for negative char values.
            // Rows that differ only in replaced characters would clash, as names must be unique.
            name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
        }
        return name;
    });

TEST_F(InterfaceModel, ConsecutiveLoadCardsAddUp) {
    SeriesLoad(1, 1, 2);
    // With no other card between, this load joins the first on segment 2 instead of replacing it,
    // and segment 1 keeps its single load.
    Card("LD", [](Interface& m) { m.AddLoad(4, {50, 0, 0, 25, 0, 0, 0}, 1, 2, 2); });
    EXPECT_EQ(Segment(1).LoadCount(), 1);
    EXPECT_EQ(Segment(2).LoadCount(), 2);
    EXPECT_EQ(model_.LastCardGroup(), Interface::kLoadGroup);
}

TEST_F(InterfaceModel, NewLoadGroupReplacesEveryLoadKind) {
    SeriesLoad(1, 1, 2);
    Card("LD", [](Interface& m) { m.AddLoad(5, {5.7e7, 0, 0, 0, 0, 0, 0}, 2, 0, 0); });
    Card("LD", [](Interface& m) { m.AddLoad(6, {0, 0, 0, 0, 0, 3, 0.002}, 2, 1, 1); });
    // Shows that tag 2 was loaded at all; otherwise the final loop would pass even if nothing had
    // been cleared.
    EXPECT_TRUE(Segment(5).HasLoads());
    // Ends the load group. The next LD card then starts a new one and drops the earlier loads,
    // even on segments it does not address.
    Frequency(100);
    SeriesLoad(1, 3, 3);
    EXPECT_FALSE(Segment(1).HasLoads());
    EXPECT_FALSE(Segment(2).HasLoads());
    EXPECT_TRUE(Segment(3).HasLoads());
    for (int i = 5; i <= 8; ++i) EXPECT_FALSE(Segment(i).HasLoads()) << "segment " << i;
}

TEST_F(InterfaceModel, LoadTypeMinusOneClearsEveryLoadKind) {
    Card("LD", [](Interface& m) { m.AddLoad(5, {5.7e7, 0, 0, 0, 0, 0, 0}, 0, 0, 0); });
    Card("LD", [](Interface& m) { m.AddLoad(6, {0, 0, 0, 0, 0, 3, 0.002}, 1, 0, 0); });
    SeriesLoad(2, 1, 4);
    // No other card comes before this one, so the clearing is due to type -1 and not to a new
    // group.
    Card("LD", [](Interface& m) { m.AddLoad(-1, {}, 0, 0, 0); });
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(Segment(i).HasLoads()) << "segment " << i;
}

TEST_F(InterfaceModel, NetworkCardsGroupLikeLoads) {
    const Complex y(0, 0.01);
    // The same network is added each time: two in a row count as 2, so duplicates are kept, and
    // the one after the FR card leaves 1.
    auto network = [&](Interface& m) { m.AddNetwork(1, 1, 2, 1, y, Complex(), Complex(), y); };
    Card("NT", network);
    Card("NT", network);
    EXPECT_EQ(model_.Structure()->GetNetworkCount(), 2);
    Frequency(100);
    Card("NT", network);
    EXPECT_EQ(model_.Structure()->GetNetworkCount(), 1);
    // Segment 1 of tag 2 is segment 5 of the structure.
    model_.Structure()->PrintNetworks();
    EXPECT_TRUE(test::HasLinesInOrder(
        output_.Text(),
        {"       1     1     2     5      0.00E+00      1.00E-02      0.00E+00      "
         "0.00E+00      0.00E+00      1.00E-02 "}));
}

TEST_F(InterfaceModel, TransmissionLineOfNoLengthSpansTheSegmentCentres) {
    // The sixth argument is the length, here 0. The table must show the computed 2.000E+00 in its
    // place, and tag 2's segment 4 as segment 8.
    Card("TL",
         [](Interface& m) { m.AddTransmissionLine(1, 4, 2, 4, 50, 0, 1, Complex(), Complex()); });
    // The centres (3.5, 0, 0) and (3.5, 2, 0) are 2 m apart.
    model_.Structure()->PrintNetworks();
    EXPECT_TRUE(test::HasLinesInOrder(
        output_.Text(),
        {"       1     4     2     8      5.000E+01     2.000E+00     0.000E+00     "
         "0.000E+00     0.000E+00     0.000E+00    CROSSED "}));
}

TEST_F(InterfaceModel, PrintAndKernelCardsAreRecorded) {
    Card("PT", [](Interface& m) { m.SetPrintControl(-1, 2, 3, 0, 4, 5); });
    Card("PQ", [](Interface& m) { m.SetChargePrint(1); });
    Card("KH", [](Interface& m) { m.SetApproximationDistance(0.5); });
    EXPECT_EQ(model_.CurrentPrint(), -1);
    EXPECT_EQ(model_.ChargePrint(), 1);
    EXPECT_EQ(model_.StructureHeaderSwitch(), 0);
    // The fourth PT argument, 0, goes to the structure header switch, so the options hold the
    // other values after the first: 2, 3, 4, 5.
    EXPECT_EQ(model_.TechniqueOptions(), (std::array<int, 4>{2, 3, 4, 5}));
    EXPECT_DOUBLE_EQ(model_.ApproximationDistance(), 0.5);
    // The group is the frequency group although no FR card ran, so these three cards do not need
    // one to leave it so.
    EXPECT_EQ(model_.LastCardGroup(), Interface::kFrequencyGroup);
}

TEST_F(InterfaceModel, NextStructureResetsTheRunStateButKeepsWhatThePartSays) {
    // These values differ from those expected after NX, so a field that is not reset shows up. Of
    // the options, only the 3 survives: the 2, 4 and 5 give way to -1, -1 and 0.
    Card("PT", [](Interface& m) { m.SetPrintControl(-1, 2, 3, -1, 4, 5); });
    Card("FR", [](Interface& m) { m.SetFrequency(100, 2, 1, 3); });
    Card("EX", [](Interface& m) { m.AddVoltageSource(Complex(1, 0), 1, 2, 0, 0); });
    Card("NX", [](Interface& m) { m.NextStructure(); });
    // An assertion that ends the test here, since the next line dereferences the pointer.
    ASSERT_NE(model_.Structure(), nullptr);
    EXPECT_EQ(model_.Structure()->SegmentCount(), 0);
    EXPECT_DOUBLE_EQ(model_.Frequency(), 299.7925);
    EXPECT_EQ(model_.FrequencyCount(), 1);
    EXPECT_EQ(model_.CurrentPrint(), 1);
    EXPECT_EQ(model_.StructureHeaderSwitch(), 1);
    // Kept: the last card group and the option taken from PT's R2.
    EXPECT_EQ(model_.LastCardGroup(), Interface::kSourceGroup);
    EXPECT_EQ(model_.TechniqueOptions(), (std::array<int, 4>{-1, 3, -1, 0}));
}

TEST_F(InterfaceModel, FirstTwoFieldComponentsSwitchThePathFinder) {
    UTDFieldComponents::Words words{};
    // The two words differ so that swapped flags would fail the test: the first reaches the direct
    // flag, the second the ground flag.
    words[0] = 0;
    words[1] = 1;
    Card("FC", [&](Interface& m) { m.SetFieldComponents(words); });
    EXPECT_EQ(model_.GetPathFinder()->DirectFlag(), 0);
    EXPECT_EQ(model_.GetPathFinder()->GroundFlag(), 1);
}

}  // namespace
}  // namespace orvo
