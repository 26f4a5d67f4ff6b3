// Plane waves and elementary current sources: their EX cards, rows for the
// settings editor, copies and structure-file records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeckText.h"
#include "ORVOFile.h"
#include "ScriptedHost.h"
#include "SimulationExcitation.h"

namespace {

using geomod::ElementaryCurrentSource;
using geomod::ORVOFile;
using geomod::PlaneWave;
using geomod::SimulationExcitation;
using geomod::test::CardsOf;
using geomod::test::RecordInput;
using geomod::test::RecordOf;
using geomod::test::ScriptedHost;

// Checks that plane waves and elementary current sources give the expected deck cards and editor
// rows, and that copies and records preserve them. Two helpers reduce an excitation to comparable
// values: one captures the card text written to a deck, the other takes the real parts of its
// MATLAB values. The tests compare these between originals, clones and objects read back from
// records. Warnings are collected by the shared scripted host, which the fixture resets before
// each test.
std::string Card(const SimulationExcitation& excitation) {
    return CardsOf([&](ORVOFile& d) { excitation.WriteCard(d); });
}

std::vector<double> Row(const SimulationExcitation& excitation) {
    return excitation.GetMatlabValues().RealPart();
}

class SimulationExcitationTest : public ::testing::Test {
protected:
    // The host is a single instance, so dialogs left by an earlier test would upset the dialog
    // checks here.
    void SetUp() override { ScriptedHost::Instance().Reset(); }
};

TEST_F(SimulationExcitationTest, PlaneWaveCardAndRowByPolarisation) {
    const struct {
        // The constructor's code runs opposite to the card's type: 2 gives type 1, 1 gives 2 and 0
        // gives 3. The 0.5 ratio appears on the cards of types 2 and 3 only, while the row keeps
        // it for all three.
        int polarisation;
        double rowType;
        const char* card;
    } cases[] = {
        {2, 1, "EX  1    1    1    0  0.000000  0.000000  0.000000  0.000000  0.000000\n"},
        {1, 2,
         "EX  2    1    1    0  0.000000  0.000000  0.000000  0.000000  0.000000  0.500000\n"},
        {0, 3,
         "EX  3    1    1    0  0.000000  0.000000  0.000000  0.000000  0.000000  0.500000\n"},
    };
    for (const auto& c : cases) {
        const PlaneWave wave(c.polarisation, 1, 1, 0, 0, 0, 0, 0, 0.5f);
        EXPECT_EQ(Card(wave), c.card);
        EXPECT_EQ(Row(wave), (std::vector<double>{c.rowType, 1, 1, 0, 0, 0, 0, 0, 0.5}));
    }
    EXPECT_TRUE(ScriptedHost::Instance().Dialogs().empty());
}

TEST_F(SimulationExcitationTest, UnknownPolarisationWritesNoCard) {
    const PlaneWave wave(5, 1, 1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Card(wave), "");
    // The row still reports type 3 for the unknown code 5, so a row alone does not show that the
    // polarisation is valid.
    EXPECT_EQ(Row(wave)[0], 3.0);
    // One dialog covers both calls above; the assertion stops the test before an empty list is
    // indexed.
    ASSERT_EQ(ScriptedHost::Instance().Dialogs().size(), 1u);
    EXPECT_EQ(ScriptedHost::Instance().Dialogs()[0].title, "PlaneWave");
    EXPECT_EQ(ScriptedHost::Instance().Dialogs()[0].message, "Invalid polarisation in Write");
}

TEST_F(SimulationExcitationTest, CurrentSourceCardAndRow) {
    const ElementaryCurrentSource source(Vector3(0, 0, 1), 90, 0, 1);
    EXPECT_EQ(Card(source),
              "EX  4    0    0    0  0.000000  0.000000  1.000000  90.00000  0.000000  1.000000\n");
    // Unlike a plane wave's row, this one carries no type: it starts with the position.
    EXPECT_EQ(Row(source), (std::vector<double>{0, 0, 1, 90, 0, 1}));
}

TEST_F(SimulationExcitationTest, ClonesAndRecordsKeepKindAndValues) {
    std::vector<std::unique_ptr<SimulationExcitation>> excitations;
    // Very small, very large and many-digit values show whether the record text keeps enough
    // digits for an exact comparison after reading.
    excitations.emplace_back(
        new PlaneWave(1, 91, 2, 1e-12f, -3.25e17f, 123456.789f, 2.5f, 7e-5f, 0.5f));
    excitations.emplace_back(
        new ElementaryCurrentSource(Vector3(1e-12, -3.25e17, 123456.789), 45.5f, -12.25f, 1e-6f));
    for (const auto& excitation : excitations) {
        const std::unique_ptr<SimulationExcitation> copy(excitation->Clone());
        EXPECT_EQ(Row(*copy), Row(*excitation));
        EXPECT_EQ(Card(*copy), Card(*excitation));
    }
    const std::string waveRecord = RecordOf([&](std::FILE* f) { excitations[0]->Write(f); });
    // After the first line come kind 1, polarisation 1 and the counts 91 and 2. The
    // single-precision 1e-12 lies just below that value, so its digits start with 9.9.
    EXPECT_EQ(waveRecord.substr(0, 15), "1 \n1 1 91 2 9.9");
    RecordInput waveInput(waveRecord);
    const PlaneWave wave(waveInput.File());
    EXPECT_EQ(wave.IsComplete(), 1);
    EXPECT_EQ(Row(wave), Row(*excitations[0]));

    const std::string sourceRecord = RecordOf([&](std::FILE* f) { excitations[1]->Write(f); });
    EXPECT_EQ(sourceRecord.substr(0, 6), "1 \n4 9");
    RecordInput sourceInput(sourceRecord);
    const ElementaryCurrentSource source(sourceInput.File());
    EXPECT_EQ(source.IsComplete(), 1);
    EXPECT_EQ(Row(source), Row(*excitations[1]));
    // Positions are held in single precision, as read back.
    EXPECT_EQ(Row(source)[2], static_cast<double>(123456.789f));
}

TEST_F(SimulationExcitationTest, RecordsThatEndEarlyChangeNothing) {
    // The second record has eight of the nine values after its kind, lacking only the ratio; the
    // wave must still keep all its old values.
    for (const char* record : {"", "1 \n1 2 1 1 0 0 0 0 0\n", "1 \n1 2 1\n"}) {
        RecordInput input(record);
        PlaneWave wave(0, 3, 4, 1, 2, 3, 4, 5, 6);
        EXPECT_EQ(wave.Read(input.File()), 0) << record;
        EXPECT_EQ(Row(wave), (std::vector<double>{3, 3, 4, 1, 2, 3, 4, 5, 6}));
    }
    RecordInput input("1 \n4 0 0 1 90\n");
    ElementaryCurrentSource source(Vector3(1, 2, 3), 4, 5, 6);
    EXPECT_EQ(source.Read(input.File()), 0);
    EXPECT_EQ(Row(source), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    RecordInput shortInput("1 \n");
    // The reading constructor returns no status, so a failed read shows through IsComplete.
    EXPECT_EQ(ElementaryCurrentSource(shortInput.File()).IsComplete(), 0);
}

}  // namespace
