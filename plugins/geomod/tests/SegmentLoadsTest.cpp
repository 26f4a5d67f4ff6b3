// The loads and sources of a wire segment: its LD and EX cards, equal
// loading, copies, the struct cells, the markers on the drawn wire and the
// segment's record with its loads and sources.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DeckText.h"
#include "DisplayToggles.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "ORVOFile.h"
#include "ReportError.h"
#include "ScriptedHost.h"
#include "Segment.h"
#include "ValueBuilders.h"

namespace {

using geomod::AFVS;
using geomod::CurrentSource;
using geomod::Impedance;
using geomod::ORVOFile;
using geomod::Segment;
using geomod::SeriesRLC;
using geomod::test::CardsOf;
using geomod::test::Cells;
using geomod::test::RecordInput;
using geomod::test::RecordOf;
using geomod::test::ScriptedHost;
using plugin::MatlabValue;

class SegmentLoadsTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedHost::Instance().Reset(); }
    void TearDown() override { geomod::DeleteDisplayToggles(); }

    static std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const auto& d : ScriptedHost::Instance().Dialogs())
            messages.push_back(d.title + ": " + d.message);
        return messages;
    }
};

// A lossy wire with a load of every kind and a source of every kind, all
// with values that six decimals would lose.
std::unique_ptr<Segment> LoadedWire() {
    auto wire =
        std::make_unique<Segment>(Vector3(0.1, 0, 0), Vector3(0.1, 0, 0.05), 1.5e-5, 3.3e-3);
    wire->AddLoad(new SeriesRLC(1e-7f, 2.5e-9f, 3.3e-13f));
    wire->AddLoad(new geomod::SeriesRLCPerMeter(1, 2, 3));
    wire->AddLoad(new geomod::ParallelRLC(123456.7f, 0, 1e-15f));
    wire->AddLoad(new geomod::ParallelRLCPerMeter(0.5f, 0.25f, 0.125f));
    wire->AddLoad(new Impedance(Complex(-1e-6, 7e8)));
    wire->AddLoad(new geomod::DielectricSheath(5.8e-9f, 80.5f, 1e-6f));
    wire->AddSource(new AFVS(Complex(1e-7, -1)));
    wire->AddSource(new geomod::CSDVS(Complex(0, 2.5e-8)));
    wire->AddSource(new CurrentSource(Complex(3, 4)));
    return wire;
}

void ExpectSameLoadsAndSources(const Segment& read, const Segment& written) {
    EXPECT_EQ(read.HasSameLoads(written), 1);
    ASSERT_EQ(read.GetLoadCount(), written.GetLoadCount());
    for (int i = 1; i <= written.GetLoadCount(); ++i)
        EXPECT_EQ(read.GetLoad(i).IsEqual(written.GetLoad(i)), 1) << i;
    ASSERT_EQ(read.GetSourceCount(), written.GetSourceCount());
    for (int i = 1; i <= written.GetSourceCount(); ++i) {
        EXPECT_EQ(read.GetSource(i).GetType(), written.GetSource(i).GetType()) << i;
        EXPECT_TRUE(read.GetSource(i).Value() == written.GetSource(i).Value()) << i;
    }
}

TEST_F(SegmentLoadsTest, RecordReadsBackEveryLoadAndSourceInOrder) {
    const auto written = LoadedWire();
    const std::string record = RecordOf([&](std::FILE* f) { written->Write(f); });
    // Loads and sources follow the segment's own lines with their counts.
    EXPECT_NE(record.find("0 1 1 0\n6\n2\n"), std::string::npos) << record;
    RecordInput input(record + "7\n");
    const Segment read(input.File());
    ExpectSameLoadsAndSources(read, *written);
    EXPECT_EQ(read.Conductivity(), static_cast<double>(3.3e-3));
    // The reader stops at the end of the record.
    int next = 0;
    EXPECT_EQ(std::fscanf(input.File(), "%i", &next), 1);
    EXPECT_EQ(next, 7);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SegmentLoadsTest, RecordWithAnUnknownSourceKeepsWhatCameBefore) {
    auto written = std::make_unique<Segment>(Vector3(), Vector3(0, 0, 1), 0.001, 1e10);
    written->AddLoad(new SeriesRLC(50, 0, 0));
    std::string record = RecordOf([&](std::FILE* f) { written->Write(f); });
    // One source of EX type 3, which no segment source has.
    record.replace(record.rfind("0\n"), 2, "1\n3\n");
    RecordInput input(record);
    const Segment read(input.File());
    EXPECT_EQ(read.GetLoadCount(), 1);
    EXPECT_EQ(read.GetSourceCount(), 0);
    EXPECT_EQ(Messages(),
              std::vector<std::string>({"Segment: Error loading Source from file : type = 3"}));
}

TEST_F(SegmentLoadsTest, CopyOwnsClonesOfLoadsAndSources) {
    auto original = LoadedWire();
    const Segment copy(*original);
    original.reset();
    const auto fresh = LoadedWire();
    ExpectSameLoadsAndSources(copy, *fresh);
}

TEST_F(SegmentLoadsTest, EqualLoadingIgnoresOrderButNotConductivityOrCount) {
    const auto make = [](double conductivity, std::vector<geomod::Load*> loads) {
        auto wire = std::make_unique<Segment>(Vector3(), Vector3(1, 0, 0), 0.001, conductivity);
        for (geomod::Load* load : loads) wire->AddLoad(load);
        return wire;
    };
    const auto a = make(1e10, {new SeriesRLC(1, 0, 0), new Impedance(Complex(0, 5))});
    const auto swapped = make(1e10, {new Impedance(Complex(0, 5)), new SeriesRLC(1, 0, 0)});
    const auto lossy = make(5.8e7, {new SeriesRLC(1, 0, 0), new Impedance(Complex(0, 5))});
    const auto fewer = make(1e10, {new SeriesRLC(1, 0, 0)});
    const auto twice = make(1e10, {new SeriesRLC(1, 0, 0), new SeriesRLC(1, 0, 0)});
    EXPECT_EQ(a->HasSameLoads(*swapped), 1);
    EXPECT_EQ(a->HasSameLoads(*lossy), 0);
    EXPECT_EQ(a->HasSameLoads(*fewer), 0);
    EXPECT_EQ(twice->HasSameLoads(*a), 0);
    EXPECT_EQ(make(1e10, {})->HasSameLoads(*make(1e10, {})), 1);
    EXPECT_EQ(make(1e10, {})->IsLoaded(), 0);
    EXPECT_EQ(lossy->IsLoaded(), 1);
}

TEST_F(SegmentLoadsTest, LoadCardsConductivityFirstAndOnlyFromAWrittenWire) {
    auto wire = std::make_unique<Segment>(Vector3(), Vector3(0, 0, 0.1), 0.001, 5.8e7);
    wire->AddLoad(new SeriesRLC(50, 0, 0));
    wire->AddSource(new AFVS(Complex(1, 0)));
    wire->SetTag(4);
    const auto cards = [&] {
        return CardsOf([&](ORVOFile& d) {
            wire->WriteLoads(12, d);
            wire->WriteSources(d);
        });
    };
    EXPECT_EQ(cards(),
              "LD  5    4    1   12 5.80E+07\n"
              "LD  0    4    1   12  50.00000  0.000000  0.000000\n"
              "EX  0    4    1    0  1.000000  0.000000\n");
    // An image writes its source on the tag that the symmetry gives it, but
    // its loads come from the wire it images.
    wire->SetImage(1);
    EXPECT_EQ(cards(), "EX  0    4    1    0  1.000000  0.000000\n");
    wire->SetImage(0);
    wire->SetWriteLoads(0);
    EXPECT_EQ(cards(), "EX  0    4    1    0  1.000000  0.000000\n");
    wire->SetWriteLoads(1);
    // Without a tag (a zero-length wire gets none) a card would name tag 0,
    // which the engine reads as every segment.
    wire->SetTag(0);
    EXPECT_EQ(cards(), "");
    Segment point(Vector3(1, 1, 1), Vector3(1, 1, 1), 0.001, 5.8e7);
    point.AddLoad(new SeriesRLC(50, 0, 0));
    point.AddSource(new AFVS(Complex(1, 0)));
    point.SetTag(5);
    EXPECT_EQ(CardsOf([&](ORVOFile& d) {
                  point.WriteLoads(12, d);
                  point.WriteSources(d);
              }),
              "");
}

MatlabValue LoadStruct(const char* type, double resistance) {
    MatlabValue load =
        MatlabValue::Structs({1, 1}, {"type", "resistance", "inductance", "capacitance"});
    load.Field(0, "type") = plugin::CreateMatlabString(type);
    load.Field(0, "resistance") = plugin::CreateMatlabScalar(resistance);
    load.Field(0, "inductance") = plugin::CreateMatlabScalar(0);
    load.Field(0, "capacitance") = plugin::CreateMatlabScalar(0);
    return load;
}

MatlabValue SourceStruct(const char* type, const char* field, const Complex& value) {
    MatlabValue source = MatlabValue::Structs({1, 1}, {"type", field});
    source.Field(0, "type") = plugin::CreateMatlabString(type);
    source.Field(0, field) = plugin::CreateMatlabComplex(value);
    return source;
}

// The lists of a segment struct: a cell array or a struct array of load and
// source structs, as an assembly's segments may be given; an empty cell
// holds none. A struct the segment cannot take ends the call naming it, and
// the segment is left as it was. The faults: a struct array, a source or
// load of an unknown kind and one without a type were dropped with a
// warning, and the segment built without them.
TEST_F(SegmentLoadsTest, ListsOfLoadsAndSourcesAreTakenWholeOrEndTheCall) {
    const MatlabValue parallel = LoadStruct("ParallelRLC", 75);
    const MatlabValue current = SourceStruct("CurrentSource", "current", Complex(0, 1));
    const MatlabValue afvs = SourceStruct("AFVS", "voltage", Complex(1, 0));
    const auto withoutType = [](MatlabValue value) {
        MatlabValue stripped = MatlabValue::Structs({1, 1}, {"voltage"});
        stripped.Field(0, "voltage") = value.Field(0, "voltage");
        return stripped;
    };
    MatlabValue twoSources = MatlabValue::Structs({1, 2}, {"type", "voltage"});
    for (std::size_t k = 0; k < 2; ++k) {
        twoSources.Field(k, "type") = plugin::CreateMatlabString("CSDVS");
        twoSources.Field(k, "voltage") = plugin::CreateMatlabComplex(Complex(k + 1.0, 0));
    }
    struct Case {
        const char* what;
        MatlabValue loads;
        MatlabValue sources;
        int loadCount;  // taken; -1 when the call ends
        int sourceCount;
        const char* firstSource;  // the kind of the first source taken
        std::string error;        // a part of the call's error
    };
    const Case cases[] = {
        {"cell arrays, an empty cell among them", Cells({parallel, MatlabValue()}),
         Cells({current, afvs}), 1, 2, "CurrentSource", ""},
        {"a struct and a struct array", parallel, twoSources, 1, 2, "CSDVS", ""},
        {"empty lists", MatlabValue::Cells({1, 0}), MatlabValue(), 0, 0, nullptr, ""},
        {"a load of unknown kind", Cells({parallel, LoadStruct("Coil", 1)}), afvs, -1, -1, nullptr,
         "The load struct's field 'type' holds 'Coil', which is none of SeriesRLC, ParallelRLC, "
         "SeriesRLCPerMeter, ParallelRLCPerMeter, Impedance or DielectricSheath"},
        {"a source of unknown kind", parallel,
         Cells({SourceStruct("Volt", "voltage", Complex(1, 0))}), -1, -1, nullptr,
         "The source struct's field 'type' holds 'Volt', which is none of AFVS, CSDVS or "
         "CurrentSource"},
        {"a source without a type", parallel, withoutType(afvs), -1, -1, nullptr,
         "The source struct needs the field 'type': AFVS, CSDVS or CurrentSource"},
        {"a source whose type is no text", parallel, Cells({[&] {
             MatlabValue numbered = afvs;
             numbered.Field(0, "type") = MatlabValue::Scalar(0);
             return numbered;
         }()}),
         -1, -1, nullptr, "The source struct's field 'type' is no text"},
        {"a number for the sources", parallel, MatlabValue::Scalar(1), -1, -1, nullptr,
         "The segment's excitation: source 1 is not a struct"},
        {"a number among the loads", Cells({parallel, MatlabValue::Scalar(1)}), afvs, -1, -1,
         nullptr, "The segment's loads: load 2 is not a struct"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto wire = LoadedWire();
        const std::string before = RecordOf([&](std::FILE* f) { wire->Write(f); });
        MatlabValue edit = MatlabValue::Structs({1, 1}, {"end2", "loads", "excitation"});
        edit.Field(0, "end2") = plugin::CreateMatlabMatrix({0, 0, 2}, 3, 1);
        edit.Field(0, "loads") = c.loads;
        edit.Field(0, "excitation") = c.sources;
        std::string error;
        try {
            wire->SetFromMatlab(edit);
        } catch (const HostCallError& failure) {
            error = failure.what();
        }
        if (c.loadCount < 0) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(RecordOf([&](std::FILE* f) { wire->Write(f); }), before);
            continue;
        }
        EXPECT_EQ(error, "");
        EXPECT_TRUE(wire->End2() == Vector3(0, 0, 2));
        ASSERT_EQ(wire->GetLoadCount(), c.loadCount);
        ASSERT_EQ(wire->GetSourceCount(), c.sourceCount);
        if (c.loadCount == 1) {
            EXPECT_EQ(wire->GetLoad(1).IsEqual(geomod::ParallelRLC(75, 0, 0)), 1);
        }
        // The segment's own struct holds them again, one cell each.
        const MatlabValue values = wire->GetMatlabValues();
        EXPECT_EQ(values.Field(0, "loads").Count(), static_cast<std::size_t>(c.loadCount));
        ASSERT_EQ(values.Field(0, "excitation").Count(), static_cast<std::size_t>(c.sourceCount));
        if (c.firstSource != nullptr) {
            EXPECT_EQ(plugin::ExtractString(values.Field(0, "excitation").Cell(0), "type"),
                      c.firstSource);
        }
    }
    EXPECT_EQ(Messages(), std::vector<std::string>());
}

TEST_F(SegmentLoadsTest, AcceptedEditReplacesLoadsAndSources) {
    auto wire = LoadedWire();
    MatlabValue answer = wire->GetMatlabValues();
    MatlabValue loads = MatlabValue::Cells({1, 1});
    loads.Cell(0) = LoadStruct("SeriesRLC", 10);
    answer.Field(0, "loads") = loads;
    answer.Field(0, "excitation") = MatlabValue::Cells({1, 0});
    ScriptedHost::Instance().Answer("orvrun", answer);
    EXPECT_EQ(wire->EditCallback(), 1);
    ASSERT_EQ(wire->GetLoadCount(), 1);
    EXPECT_EQ(wire->GetLoad(1).IsEqual(SeriesRLC(10, 0, 0)), 1);
    EXPECT_EQ(wire->GetSourceCount(), 0);
}

// The x, y and z columns of a line call.
std::vector<std::vector<double>> LineEnds(const std::vector<MatlabValue>& call) {
    return {plugin::ExtractArray(call.at(0)), plugin::ExtractArray(call.at(1)),
            plugin::ExtractArray(call.at(2))};
}

TEST_F(SegmentLoadsTest, MarkersOfTheFirstLoadAndSourceOnTheWire) {
    geomod::CreateDisplayToggles();
    Segment wire(Vector3(0, 0, 0), Vector3(0, 0, 1.2), 0.001, 1e10);
    wire.AddLoad(new SeriesRLC(1, 0, 0));
    wire.AddLoad(new SeriesRLC(2, 0, 0));
    wire.AddSource(new AFVS(Complex(1, 0)));
    ScriptedHost::Instance().Reset();
    ScriptedHost::Instance().Answer("line", plugin::CreateMatlabScalar(3));
    wire.Display();
    const auto lines = ScriptedHost::Instance().CallsOf("line");
    // The wire, the first load over its middle third, the source over its
    // middle sixth.
    ASSERT_EQ(lines.size(), 3u);
    const auto load = LineEnds(lines[1]);
    EXPECT_NEAR(load[2][0], 0.4, 1e-12);
    EXPECT_NEAR(load[2][1], 0.8, 1e-12);
    const auto source = LineEnds(lines[2]);
    EXPECT_NEAR(source[2][0], 0.5, 1e-12);
    EXPECT_NEAR(source[2][1], 0.7, 1e-6);
    EXPECT_EQ(wire.GetLoad(2).GetHandleCount(), 0);
    EXPECT_EQ(wire.OwnsHandle(3), 1);
    // Switched off, the load marker goes and none is drawn.
    geomod::ToggleLoads();
    ScriptedHost::Instance().Reset();
    wire.DisplayLoads();
    EXPECT_EQ(ScriptedHost::Instance().CallsOf("delete").size(), 1u);
    EXPECT_EQ(wire.GetLoad(1).GetHandleCount(), 0);
    EXPECT_TRUE(ScriptedHost::Instance().CallsOf("line").empty());
}

TEST_F(SegmentLoadsTest, ASourcedWireIsDarkOrangeUnlessLossyOrSelected) {
    Segment wire(Vector3(), Vector3(0, 0, 1), 0.001, 1e10);
    wire.AddSource(new AFVS(Complex(1, 0)));
    ScriptedHost::Instance().Answer("line", plugin::CreateMatlabScalar(3));
    const auto lastColour = [] {
        std::vector<double> last;
        for (const auto& set : ScriptedHost::Instance().CallsOf("set")) {
            if (plugin::ExtractString(set.at(1)) == "color") last = plugin::ExtractArray(set.at(2));
        }
        return last;
    };
    // Palette 29 darkorange, 17 cornflowerblue, 113 red.
    wire.UpdateColour();
    wire.Display();
    EXPECT_EQ(lastColour(), (std::vector<double>{1, 140 / 255.0, 0}));
    wire.SetConductivity(5.8e7);
    wire.UpdateColour();
    EXPECT_EQ(lastColour(), (std::vector<double>{100 / 255.0, 149 / 255.0, 237 / 255.0}));
    wire.SetSelected(1);
    EXPECT_EQ(lastColour(), (std::vector<double>{1, 0, 0}));
}

}  // namespace
