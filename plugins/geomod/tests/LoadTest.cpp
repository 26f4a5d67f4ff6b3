// Segment loads: their LD cards, structs, equality, editors and
// structure-file records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "DeckText.h"
#include "Load.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "ORVOFile.h"
#include "ReportError.h"
#include "ScriptedHost.h"

namespace {

using geomod::DielectricSheath;
using geomod::Impedance;
using geomod::Load;
using geomod::ORVOFile;
using geomod::ParallelRLC;
using geomod::ParallelRLCPerMeter;
using geomod::SeriesRLC;
using geomod::SeriesRLCPerMeter;
using geomod::test::CardsOf;
using geomod::test::RecordInput;
using geomod::test::RecordOf;
using geomod::test::ScriptedHost;
using plugin::MatlabValue;

// The scripted host is one instance shared by all tests, so each test starts with a Reset. Without
// it, dialogs, editor calls and scripted answers left by one test would show up in the next.
class LoadTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedHost::Instance().Reset(); }

    // Joins each dialog the host recorded as "title: message", in the order shown. Tests compare
    // the whole list, so an extra, missing or reordered dialog fails them too.
    static std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const auto& d : ScriptedHost::Instance().Dialogs())
            messages.push_back(d.title + ": " + d.message);
        return messages;
    }
};

// Each kind with awkward values: its card for tag 3 in a cell of 10
// segments, its struct's type text, its type number and its editor.
struct Kind {
    // Gives a new load at each call, and the caller owns it; the tests put it in a unique_ptr at
    // once.
    std::function<Load*()> make;
    const char* card;
    const char* typeText;
    int typeNumber;
    const char* editor;
};

// The row order matters: CancelledEditorsWarnAndKeepTheValues expects its dialogs in this order.
// The card's LD number is not the type number: ParallelRLC writes LD 1 but has type 4,
// SeriesRLCPerMeter writes LD 2 but has type 3.
const Kind kKinds[] = {
    {[] { return new SeriesRLC(50, 0, 0); }, "LD  0    3    1   10  50.00000  0.000000  0.000000\n",
     "SeriesRLC", 2, "orvsrlc"},
    {[] { return new SeriesRLCPerMeter(1.5e-9f, 2.5e-7f, 1e12f); },
     "LD  2    3    1   10  1.5E-09  2.5E-07 1.00E+12\n", "SeriesRLCPerMeter", 3, "orvsrlcpm"},
    {[] { return new ParallelRLC(1000, 1e-6f, 1e-12f); },
     "LD  1    3    1   10  1000.000  1.0E-06  1.0E-12\n", "ParallelRLC", 4, "orvprlc"},
    {[] { return new ParallelRLCPerMeter(-3.25f, 0.0123f, 4e-15f); },
     "LD  3    3    1   10 -3.250000  0.012300  4.0E-15\n", "ParallelRLCPerMeter", 5, "orvprlcpm"},
    {[] { return new Impedance(Complex(50, -25)); }, "LD  4    3    1   10  50.00000 -25.00000\n",
     "Impedance", 6, "orvimpedance"},
    {[] { return new DielectricSheath(1e-5f, 2.2f, 0.00025f); },
     "LD  6    3    1   10  1.0E-05  2.200000  2.5E-04\n", "DielectricSheath", 7, "orvdielectric"},
};

TEST_F(LoadTest, EveryKindWritesItsLDCardAndStruct) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typeText);
        const std::unique_ptr<Load> load(kind.make());
        // Compares the exact text, so column widths and the switch between fixed and E-format
        // count: 0.0123f must print as 0.012300, but 1e-6f as 1.0E-06.
        EXPECT_EQ(CardsOf([&](ORVOFile& d) { load->WriteCard(3, 10, d); }), kind.card);
        EXPECT_EQ(load->GetType(), kind.typeNumber);
        const MatlabValue values = load->GetMatlabValues();
        EXPECT_EQ(values.FieldNames().front(), "type");
        EXPECT_EQ(plugin::ExtractString(values, "type"), kind.typeText);
        // The struct makes the same load again.
        const std::unique_ptr<Load> again(geomod::ExtractLoad(values));
        // An assertion rather than an expectation, because the next line dereferences the pointer.
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->IsEqual(*load), 1);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LoadTest, RecordsReadBackEveryValueAndTheMarker) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typeText);
        const std::unique_ptr<Load> load(kind.make());
        // The ends serve as the marker's position. Six fixed decimals would turn -2e-7 into
        // -0.000000, so this value shows that small coordinates survive the record.
        load->SetEnd1(Vector3(0.1, -2e-7, 3));
        load->SetEnd2(Vector3(1234.5, 0, -0.000125));
        const std::string record = RecordOf([&](std::FILE* f) { load->Write(f); });
        RecordInput input(record);
        const std::unique_ptr<Load> read(geomod::ReadLoad(kind.typeNumber, input.File()));
        ASSERT_NE(read, nullptr) << record;
        EXPECT_EQ(read->IsEqual(*load), 1) << record;
        // The coordinate comes back rounded to single precision, so the expected value goes
        // through float as well; the double -2e-7 itself would not compare equal.
        EXPECT_EQ(read->End1().y, static_cast<double>(-2e-7f)) << record;
        EXPECT_EQ(read->End2().z, static_cast<double>(-0.000125f)) << record;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LoadTest, RLCRecordHoldsCapacitanceBeforeInductance) {
    // Three different values make a swap visible: constructed as 1, 2, 3, the load must be
    // recorded as 1, 3, 2.
    const SeriesRLC load(1, 2, 3);
    const std::string record = RecordOf([&](std::FILE* f) { load.Write(f); });
    EXPECT_NE(record.find("\n1 \n1.000000 3.000000 2.000000 \n"), std::string::npos) << record;
    // A record of an earlier editor wrote "%e".
    RecordInput input(
        "1 \n1\nNULL\n1 0 0 0 \n1 \n2 0 0 0 0 0 0 \n1 \n1.000000e+00 3.000000e+00 "
        "2.000000e+00 \n");
    // The kind comes from the argument. Equality with the load above shows that the reader puts
    // the second and third numbers back in constructor order.
    const std::unique_ptr<Load> read(geomod::ReadLoad(Load::kSeriesRLC, input.File()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->IsEqual(load), 1);
}

TEST_F(LoadTest, UnknownOrBrokenRecordIsAnErrorAndNoLoad) {
    RecordInput unknown("");
    // Type 9 lies outside the numbers 2 to 7 that the table of kinds uses, so it must be refused
    // whatever the record holds.
    EXPECT_EQ(geomod::ReadLoad(9, unknown.File()), nullptr);
    // The record is well formed up to its value line, where "x" stands in place of the second
    // number.
    RecordInput broken("1 \n1\nNULL\n1 0 0 0 \n1 \n2 0 0 0 0 0 0 \n1 \n1.0 x\n");
    EXPECT_EQ(geomod::ReadLoad(Load::kParallelRLC, broken.File()), nullptr);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Segment: Error loading Load from file : type = 9",
                                        "Segment: Error loading Load from file : type = 4"}));
}

TEST_F(LoadTest, EqualityNeedsTheSameKindAndValues) {
    EXPECT_EQ(SeriesRLC(50, 1e-9f, 0).IsEqual(SeriesRLC(50, 1e-9f, 0)), 1);
    // Both loads hold the same three values, so only the kind can make them unequal.
    EXPECT_EQ(SeriesRLC(50, 1e-9f, 0).IsEqual(ParallelRLC(50, 1e-9f, 0)), 0);
    EXPECT_EQ(SeriesRLC(50, 1e-9f, 0).IsEqual(SeriesRLC(50, 1e-9f, 1e-12f)), 0);
    EXPECT_EQ(Impedance(Complex(1, 2)).IsEqual(Impedance(Complex(1, -2))), 0);
    EXPECT_EQ(DielectricSheath(1, 2, 3).IsEqual(DielectricSheath(1, 2, 3)), 1);
    // The temporary is destroyed at the end of this statement, so the checks below also need a
    // clone that holds its own values.
    const std::unique_ptr<Load> clone(ParallelRLCPerMeter(1, 2, 3).Clone());
    EXPECT_EQ(clone->GetType(), Load::kParallelRLCPerMeter);
    EXPECT_EQ(clone->IsEqual(ParallelRLCPerMeter(1, 2, 3)), 1);
}

// The fault: a load struct without a type, or of an unknown one, made no
// load after a warning, and the call that gave it returned as if done.
TEST_F(LoadTest, StructsWithoutAKnownTypeEndTheCallNamingTheField) {
    const char* kinds =
        "SeriesRLC, ParallelRLC, SeriesRLCPerMeter, ParallelRLCPerMeter, Impedance or "
        "DielectricSheath";
    MatlabValue noType = MatlabValue::Structs({1, 1}, {"resistance"});
    noType.Field(0, "resistance") = plugin::CreateMatlabScalar(1);
    MatlabValue unknown =
        MatlabValue::Structs({1, 1}, {"type", "resistance", "inductance", "capacitance"});
    unknown.Field(0, "type") = plugin::CreateMatlabString("Resistor");
    // All three RLC values are present, which leaves the type name as the only reason to refuse
    // this struct.
    for (const char* field : {"resistance", "inductance", "capacitance"})
        unknown.Field(0, field) = plugin::CreateMatlabScalar(1);
    const std::pair<MatlabValue, std::string> cases[] = {
        {noType, std::string("The load struct needs the field 'type': ") + kinds},
        {unknown,
         std::string("The load struct's field 'type' holds 'Resistor', which is none of ") +
             kinds}};
    for (const auto& [loadStruct, message] : cases) {
        try {
            // Should a load be returned after all, delete frees it before the failure is recorded.
            // ADD_FAILURE does not stop the test, so the second case still runs.
            delete geomod::ExtractLoad(loadStruct);
            ADD_FAILURE() << "taken: " << message;
        } catch (const HostCallError& failure) {
            EXPECT_EQ(std::string(failure.what()), message);
        }
    }
    // The error takes the place of a warning: no dialog may appear beside it.
    EXPECT_EQ(Messages(), std::vector<std::string>());
}

TEST_F(LoadTest, EditorAnswerChangesValuesButNotTheKind) {
    Impedance load(Complex(50, -25));
    MatlabValue answer = MatlabValue::Structs({1, 1}, {"type", "impedance"});
    // The answer names another kind on purpose; the load must take the impedance and ignore this
    // field.
    answer.Field(0, "type") = plugin::CreateMatlabString("SeriesRLC");
    answer.Field(0, "impedance") = plugin::CreateMatlabComplex(Complex(75, 1e-4));
    ScriptedHost::Instance().Answer("orvimpedance", answer);
    EXPECT_EQ(load.EditCallback(), 1);
    EXPECT_EQ(load.GetType(), Load::kImpedance);
    // The parts pass through single precision: 75 is exact there, but 1e-4 is not, hence the cast
    // from float.
    EXPECT_TRUE(load.Value() == Complex(75, static_cast<double>(1e-4f)));
    const auto calls = ScriptedHost::Instance().CallsOf("orvimpedance");
    ASSERT_EQ(calls.size(), 1u);
    // Checks what the editor was given: the load's own kind, not the one in the answer.
    EXPECT_EQ(plugin::ExtractString(calls[0].at(0), "type"), "Impedance");
}

TEST_F(LoadTest, CancelledEditorsWarnAndKeepTheValues) {
    for (const Kind& kind : kKinds) {
        const std::unique_ptr<Load> load(kind.make());
        const std::unique_ptr<Load> before(load->Clone());
        // No answer was scripted since the Reset in SetUp, which counts as a cancelled edit and
        // gives 0.
        EXPECT_EQ(load->EditCallback(), 0);
        EXPECT_EQ(load->IsEqual(*before), 1);
        // The host is not reset between kinds, yet the count stays 1 because each kind has an
        // editor of its own.
        EXPECT_EQ(ScriptedHost::Instance().CallsOf(kind.editor).size(), 1u) << kind.editor;
    }
    // The four RLC kinds share one title and message; the other two name themselves.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  "RLC Load: Editing of load CANCELLED", "RLC Load: Editing of load CANCELLED",
                  "RLC Load: Editing of load CANCELLED", "RLC Load: Editing of load CANCELLED",
                  "Impedance: Editing of Impedance CANCELLED",
                  "DielectricSheath: Editing of DielectricSheath CANCELLED"}));
}

}  // namespace
