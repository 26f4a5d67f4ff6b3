// The model's commands that load, excite and set the conductivity of the
// selected segments, and take loads and sources off them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "Model.h"
#include "ReportError.h"
#include "ScriptedHost.h"

namespace {

using geomod::Model;
using geomod::Segment;
using geomod::test::ScriptedHost;
using plugin::MatlabValue;

// Both ends share x and lie 0.1 apart in z, so wires with different x are parallel and don't
// touch. The ends are 3 x 1 columns, and no conductivity is given, which leaves the segment's own
// default in place for the tests to read.
MatlabValue Wire(double x) {
    MatlabValue wire = MatlabValue::Structs({1, 1}, {"end1", "end2"});
    wire.Field(0, "end1") = plugin::CreateMatlabMatrix({x, 0, 0}, 3, 1);
    wire.Field(0, "end2") = plugin::CreateMatlabMatrix({x, 0, 0.1}, 3, 1);
    return wire;
}

// The names are gathered first because a struct array takes its field names when it is created;
// the second pass then fills element 0 with the values.
MatlabValue Struct(const std::vector<std::pair<std::string, MatlabValue>>& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    MatlabValue value = MatlabValue::Structs({1, 1}, names);
    for (const auto& field : fields) value.Field(0, field.first) = field.second;
    return value;
}

class ModelLoadsTest : public ::testing::Test {
protected:
    // The scripted host is one instance shared by the whole test program, so dialogs, calls and
    // answers left by an earlier test have to go before the model is used. Adding a segment leaves
    // it selected, and several tests rely on that by issuing a command without selecting first.
    void SetUp() override {
        ScriptedHost::Instance().Reset();
        model_.AddSegment(Wire(0));
        model_.AddSegment(Wire(1));
    }

    // Segments are numbered from 1, so WireAt(1) is the wire at x = 0 and WireAt(2) the one at x =
    // 1. The pointer is dereferenced unchecked: n must name an existing segment.
    Segment& WireAt(int n) { return *model_.GetSegmentByIndex(n); }
    // Gives the dialogs in the order they were raised, so comparing the whole list checks their
    // text, order and number at once, and an empty list means that no dialog appeared.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& d : ScriptedHost::Instance().Dialogs())
            messages.push_back(d.title + ": " + d.message);
        return messages;
    }

    Model model_;
};

// Shared by several tests, so a variant must be made on a copy, as the struct array test does.
const MatlabValue kSeries50 = Struct({{"type", plugin::CreateMatlabString("SeriesRLC")},
                                      {"resistance", MatlabValue::Scalar(50)},
                                      {"inductance", MatlabValue::Scalar(0)},
                                      {"capacitance", MatlabValue::Scalar(0)}});

TEST_F(ModelLoadsTest, LoadsGoOnEverySelectedSegmentAsOwnCopies) {
    // IsChanged serves as a counter here. SetUp has already added segments, so the tests compare
    // with a reading taken beforehand instead of a fixed number.
    const int changed = model_.IsChanged();
    model_.AddLoad(kSeries50);
    ASSERT_EQ(WireAt(1).GetLoadCount(), 1);
    ASSERT_EQ(WireAt(2).GetLoadCount(), 1);
    // Different addresses show that the segments don't share one load object, which is what lets
    // the load come off one wire below while the other keeps its own.
    EXPECT_NE(&WireAt(1).GetLoad(1), &WireAt(2).GetLoad(1));
    EXPECT_EQ(WireAt(1).GetLoad(1).IsEqual(geomod::SeriesRLC(50, 0, 0)), 1);
    // The count moves once per command, not once per segment: two wires were loaded, yet it rises
    // by 1.
    EXPECT_EQ(model_.IsChanged(), changed + 1);
    // Taken off the first only.
    model_.UnselectAll(1);
    model_.SelectSegment(1, 1);
    model_.RemoveLoads();
    EXPECT_EQ(WireAt(1).GetLoadCount(), 0);
    EXPECT_EQ(WireAt(2).GetLoadCount(), 1);
    EXPECT_EQ(model_.IsChanged(), changed + 2);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ModelLoadsTest, NothingSelectedWarnsAndChangesNothing) {
    model_.UnselectAll(1);
    const int changed = model_.IsChanged();
    model_.AddLoad(kSeries50);
    model_.SetWireConductivity(Struct({{"conductivity", MatlabValue::Scalar(1)}}));
    // An empty value is enough, because the selection is checked before the source is looked at:
    // the expected message is about the selection, and no editor is run.
    model_.AddSource(MatlabValue());
    model_.RemoveLoads();
    model_.RemoveSources();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Model: Nothing selected to load ?",
                                        "Model: Nothing selected to set ?",
                                        "Model: Nothing selected to excite ?",
                                        "Model: Nothing selected from which to remove load?",
                                        "Model: Nothing selected from which to remove sources?"}));
    EXPECT_EQ(model_.IsChanged(), changed);
    EXPECT_TRUE(ScriptedHost::Instance().CallsOf("orvrun").empty());
}

TEST_F(ModelLoadsTest, CancelledEditorOrNoConductivityChangesNothing) {
    const int changed = model_.IsChanged();
    // A string names an editor to run through the host's orvrun, where a struct would be used
    // directly. No answer has been scripted for it in this test, which stands for the user
    // cancelling.
    model_.AddLoad(plugin::CreateMatlabString("orvsrlc"));
    model_.AddSource(plugin::CreateMatlabString("orvafvs"));
    model_.SetWireConductivity(plugin::CreateMatlabString("orvcond"));
    // A conductivity of 0 counts as none given, so the wires keep what they had and the change
    // count stays put.
    model_.SetWireConductivity(Struct({{"conductivity", MatlabValue::Scalar(0)}}));
    // Three calls for four commands: the struct handed to the last one needs no editor.
    EXPECT_EQ(ScriptedHost::Instance().CallsOf("orvrun").size(), 3u);
    EXPECT_EQ(WireAt(1).GetLoadCount() + WireAt(1).GetSourceCount(), 0);
    // The value a wire starts with when its struct names no conductivity.
    EXPECT_EQ(WireAt(2).Conductivity(), 1e10);
    EXPECT_EQ(model_.IsChanged(), changed);
    model_.SetWireConductivity(Struct({{"conductivity", MatlabValue::Scalar(5.8e7)}}));
    // The expected value passes through single precision. 5.8e7 survives that exactly, since
    // floats between 2^25 and 2^26 are 4 apart and 58000000 is a multiple of 4, so exact
    // comparison is sound.
    EXPECT_EQ(WireAt(2).Conductivity(), static_cast<double>(5.8e7f));
    EXPECT_EQ(model_.IsChanged(), changed + 1);
}

TEST_F(ModelLoadsTest, SourcesGoOnTheSelectedSegmentsAndComeOff) {
    model_.UnselectAll(1);
    model_.SelectSegment(2, 1);
    // The answer has to be scripted before AddSource, which runs the editor at once and reads the
    // source from the struct that comes back.
    ScriptedHost::Instance().Answer(
        "orvrun", Struct({{"type", plugin::CreateMatlabString("CurrentSource")},
                          {"current", plugin::CreateMatlabComplex(Complex(0, 1))}}));
    model_.AddSource(plugin::CreateMatlabString("orvcsrc"));
    EXPECT_EQ(WireAt(1).GetSourceCount(), 0);
    ASSERT_EQ(WireAt(2).GetSourceCount(), 1);
    // A purely imaginary current shows that the imaginary part makes it through from the editor's
    // struct to the source.
    EXPECT_TRUE(WireAt(2).GetSource(1).Value() == Complex(0, 1));
    model_.RemoveSources();
    EXPECT_EQ(WireAt(2).GetSourceCount(), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ModelLoadsTest, ResetLeavesNoSourceCounted) {
    ScriptedHost::Instance().Answer(
        "orvrun", Struct({{"type", plugin::CreateMatlabString("AFVS")},
                          {"voltage", plugin::CreateMatlabComplex(Complex(1, 0))}}));
    // Both wires are still selected from SetUp, so each receives a source and the model has some
    // to forget when it is reset.
    model_.AddSource(plugin::CreateMatlabString("orvafvs"));
    model_.Reset();
    EXPECT_EQ(model_.CountSegmentSources(), 0);
}

}  // namespace

namespace {

TEST_F(ModelLoadsTest, GroundIsSetEditedRemovedAndResetWithTheModel) {
    model_.AddGround(Struct({{"type", MatlabValue::Scalar(1)}}));
    EXPECT_EQ(model_.GetGround().GetType(), 1);
    model_.Reset();
    // Type 0 is the state without a ground; RemoveGround leads back to it as well.
    EXPECT_EQ(model_.GetGround().GetType(), 0);
    ScriptedHost::Instance().Answer("orvrun", Struct({{"type", MatlabValue::Scalar(2)}}));
    // Read after the reset, so that only the edit and the removal below are counted.
    const int changed = model_.IsChanged();
    // Without an argument the ground comes from the editor. The single orvrun call checked next
    // also shows that the earlier AddGround, given a struct, ran none.
    model_.AddGround();
    const auto calls = ScriptedHost::Instance().CallsOf("orvrun");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(plugin::ExtractString(calls[0].at(0)), "orvgnd");
    EXPECT_EQ(model_.GetGround().GetType(), 2);
    EXPECT_EQ(model_.IsChanged(), changed + 1);
    model_.RemoveGround();
    EXPECT_EQ(model_.GetGround().GetType(), 0);
    EXPECT_EQ(model_.IsChanged(), changed + 2);
}

}  // namespace

namespace {

// Builds a new struct on each call, so a test can alter one field of a line without touching
// another line.
MatlabValue Line() {
    return Struct({{"type", plugin::CreateMatlabString("TL")},
                   {"zo", MatlabValue::Scalar(50)},
                   {"len", MatlabValue::Scalar(1)},
                   {"crossed", MatlabValue::Scalar(0)},
                   {"admit1", plugin::CreateMatlabComplex(Complex())},
                   {"admit2", plugin::CreateMatlabComplex(Complex())}});
}

// Four wires picked in order; each linking mode joins the pairs of picks
// it names (as 1-based pick numbers), each pair by its own line.
TEST_F(ModelLoadsTest, NetworksJoinTheSelectedSegmentsAsTheLinkingSays) {
    // With four picks, linking 0 takes them two by two, 1 chains neighbours, and 2 closes the
    // chain with one more line. That closing line has pick 1 on its first port and pick 4 on its
    // second, not the reverse.
    const struct {
        int linking;
        std::vector<std::pair<int, int>> pairs;
    } cases[] = {{0, {{1, 2}, {3, 4}}},
                 {1, {{1, 2}, {2, 3}, {3, 4}}},
                 {2, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linking);
        // A new model for each case keeps the networks of one linking mode out of the next one's
        // count.
        Model model;
        for (int x = 0; x < 4; ++x) model.AddSegment(Wire(x));
        model.UnselectAll(0);
        // Picking in index order makes pick number and segment number the same, so the pairs can
        // be looked up directly with GetSegmentByIndex.
        for (int n = 1; n <= 4; ++n) model.SelectSegment(n, 0);
        model.AddNetwork(Line(), c.linking);
        // Stops here on a wrong count, before the loop dereferences networks that may not exist.
        ASSERT_EQ(model.CountNetworks(), static_cast<int>(c.pairs.size()));
        for (std::size_t k = 0; k < c.pairs.size(); ++k) {
            int index = static_cast<int>(k) + 1;
            geomod::NetworkElement* network = model.GetNetworkByIndex(index);
            int one = c.pairs[k].first;
            int two = c.pairs[k].second;
            // Compares pointers: the port must refer to the model's own segment, not to an equal
            // copy.
            EXPECT_EQ(network->GetPort(1)->GetSegment(), model.GetSegmentByIndex(one));
            EXPECT_EQ(network->GetPort(2)->GetSegment(), model.GetSegmentByIndex(two));
        }
    }
}

// The loads or sources (count) of the model's first two wires together.
int CountOnWires(Model& model, int (Segment::*count)() const) {
    int total = 0;
    for (int n = 1; n <= 2; ++n) {
        int index = n;
        // The member pointer lets one loop serve both GetLoadCount and GetSourceCount. The model
        // must hold at least two segments.
        total += (model.GetSegmentByIndex(index)->*count)();
    }
    return total;
}

// A 1 x n struct array of the structs, which share their field names.
MatlabValue StructArray(const std::vector<MatlabValue>& structs) {
    // The first struct decides the fields of the whole array, so the list must have at least one
    // entry and the others must carry the same names.
    const std::vector<std::string>& names = structs.front().FieldNames();
    MatlabValue array = MatlabValue::Structs({1, structs.size()}, names);
    for (std::size_t k = 0; k < structs.size(); ++k) {
        for (const std::string& name : names) array.Field(k, name) = structs[k].Field(0, name);
    }
    return array;
}

// A struct array given to AddLoad, AddSource or AddNetwork is taken whole,
// as an assembly's lists are: every load and source on each selected
// segment, every network between the picked pair. One entry that cannot
// be read refuses the call, named, and nothing changes. The fault: the
// first struct alone was taken and the rest dropped without a word, an
// entry of unknown type too.
TEST_F(ModelLoadsTest, StructArraysGiveEveryLoadSourceAndNetworkOrNone) {
    // Takes the struct by value and returns the altered copy, leaving kSeries50, source and the
    // like as they were for the next case.
    const auto with = [](MatlabValue structure, const char* field, const MatlabValue& value) {
        structure.Field(0, field) = value;
        return structure;
    };
    const MatlabValue source =
        Struct({{"type", plugin::CreateMatlabString("AFVS")}, {"voltage", MatlabValue::Scalar(1)}});
    const MatlabValue nan = MatlabValue::Scalar(std::nan(""));
    const MatlabValue coil = plugin::CreateMatlabString("Coil");
    // What a command adds, and how many of them the model holds.
    struct Command {
        // Plain function pointers suffice because the lambdas below capture nothing; the model is
        // passed in on each call.
        void (*add)(Model&, const MatlabValue&);
        int (*count)(Model&);
    };
    static const Command addLoad = {
        [](Model& model, const MatlabValue& value) { model.AddLoad(value); },
        [](Model& model) { return CountOnWires(model, &Segment::GetLoadCount); }};
    static const Command addSource = {
        [](Model& model, const MatlabValue& value) { model.AddSource(value); },
        [](Model& model) { return CountOnWires(model, &Segment::GetSourceCount); }};
    static const Command addNetwork = {
        [](Model& model, const MatlabValue& value) { model.AddNetwork(value, 0); },
        [](Model& model) { return model.CountNetworks(); }};
    struct Case {
        const char* name;
        // Held by reference, so the command must outlive the case; the static commands above do.
        const Command& command;
        MatlabValue array;
        int added;  // loads or sources on the two wires, or networks
        // Empty when the array should be accepted, otherwise text that the thrown error must
        // contain.
        std::string error;
    };
    // Loads and sources multiply by the two wires: 2 loads give 4, 3 sources give 6. Networks
    // don't, as two picks make one pair, so 2 lines give 2. In the refused cases the bad entry
    // comes second, after a good one, which shows that nothing is added until the whole array has
    // been read.
    const Case cases[] = {
        {"loads", addLoad,
         StructArray({kSeries50, with(kSeries50, "resistance", MatlabValue::Scalar(75))}), 4, ""},
        {"sources", addSource,
         StructArray({source, source, with(source, "voltage", MatlabValue::Scalar(2))}), 6, ""},
        {"networks", addNetwork, StructArray({Line(), with(Line(), "zo", MatlabValue::Scalar(75))}),
         2, ""},
        {"load of no known type", addLoad, StructArray({kSeries50, with(kSeries50, "type", coil)}),
         0, "AddLoad: load 2: The load struct's field 'type' holds 'Coil'"},
        {"source of NaN volts", addSource, StructArray({source, with(source, "voltage", nan)}), 0,
         "AddSource: source 2: The AFVS source struct's field 'voltage' must hold one finite "
         "number: it holds NaN"},
        {"line of NaN ohms", addNetwork, StructArray({Line(), with(Line(), "zo", nan)}), 0,
         "AddNetwork: network 2: The transmission line struct's field 'zo' must hold one finite "
         "real number: it holds NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        model.AddSegment(Wire(0));
        model.AddSegment(Wire(1));
        model.UnselectAll(0);
        model.SelectSegment(1, 0);
        model.SelectSegment(2, 0);
        const int changed = model.IsChanged();
        try {
            c.command.add(model, c.array);
            // Reached only if the command did not throw, which is right just for the cases that
            // expect no error.
            EXPECT_TRUE(c.error.empty()) << "taken";
        } catch (const HostCallError& error) {
            // An empty expected text is found in any message, so an unexpected throw in an
            // accepted case is caught by the two checks after this block.
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
        // A whole array is one change, however many entries it holds; a refused one is none.
        EXPECT_EQ(model.IsChanged(), c.error.empty() ? changed + 1 : changed);
        EXPECT_EQ(c.command.count(model), c.added);
    }
    // The loads in the array's order on each wire.
    Model model;
    // The new wire is already selected, so the loads go straight onto it.
    model.AddSegment(Wire(0));
    model.AddLoad(StructArray({kSeries50, with(kSeries50, "resistance", MatlabValue::Scalar(75))}));
    int first = 1;
    const Segment& wire = *model.GetSegmentByIndex(first);
    ASSERT_EQ(wire.GetLoadCount(), 2);
    EXPECT_EQ(wire.GetLoad(1).IsEqual(geomod::SeriesRLC(50, 0, 0)), 1);
    EXPECT_EQ(wire.GetLoad(2).IsEqual(geomod::SeriesRLC(75, 0, 0)), 1);
}

TEST_F(ModelLoadsTest, CouplingIsSetAndRemovedOnTheSelectionAndNeedsOne) {
    // Starts with a selection so that setting and removing coupling can be seen to work before the
    // same commands are tried without one.
    model_.SelectAll();
    model_.SetCoupling();
    int second = 2;
    EXPECT_EQ(WireAt(second).IsCoupled(), 1);
    model_.RemoveCoupling();
    second = 2;
    EXPECT_EQ(WireAt(second).IsCoupled(), 0);
    model_.UnselectAll(0);
    model_.SetCoupling();
    model_.RemoveCoupling();
    // A network needs two segments to join, hence a message about too few rather than about
    // nothing selected.
    model_.AddNetwork(Line(), 0);
    // Exactly three messages, so the first SetCoupling and RemoveCoupling, made with both wires
    // selected, raised none.
    EXPECT_EQ(Messages(),
              std::vector<std::string>({"Model: Nothing selected for coupling ?",
                                        "Model: Nothing selected from which to remove coupling ?",
                                        "Model: Not enough segments selected for adding network"}));
}

}  // namespace
