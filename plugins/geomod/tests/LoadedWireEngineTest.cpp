// Wires with loads and sources written through their segments into a deck
// that the engine solves: its print-out must show the loads and sources as
// the segments hold them, and a series resistance on the feed must raise the
// input resistance by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DeckText.h"
#include "Load.h"
#include "NetworkElement.h"
#include "ORVOFile.h"
#include "ScriptedHost.h"
#include "Segment.h"
#include "SegmentExcitation.h"

namespace {

using geomod::ORVOFile;
using geomod::Segment;
using geomod::test::ReadText;
using geomod::test::RunProgram;
using geomod::test::ScratchPath;
using geomod::test::ScriptedHost;

// At 299.7925 MHz one wavelength is one metre.
constexpr double kFrequency = 299.7925;
constexpr int kSegments = 11;

// A half-wave dipole along z of kSegments one-segment wires, tags 1 to
// kSegments from the bottom; the feed is the middle one.
// A second one at x = offset takes tags kSegments + 1 on.
std::vector<std::unique_ptr<Segment>> Dipole(int dipoles = 1, double offset = 0.0) {
    std::vector<std::unique_ptr<Segment>> wires;
    const double step = 0.48 / kSegments;
    for (int i = 0; i < kSegments * dipoles; ++i) {
        const double x = i < kSegments ? 0.0 : offset;
        const int k = i % kSegments;
        wires.push_back(std::make_unique<Segment>(
            Vector3(x, 0, -0.24 + k * step), Vector3(x, 0, -0.24 + (k + 1) * step), 0.001, 1e10));
        wires.back()->SetTag(i + 1);
    }
    return wires;
}

// Writes the wires with their loads and sources and the networks, solves
// the deck and gives the print-out.
std::string Solve(const std::string& name, const std::vector<std::unique_ptr<Segment>>& wires,
                  const std::vector<const geomod::NetworkElement*>& networks = {}) {
    const std::string path = ScratchPath(name + ".nec");
    {
        ORVOFile deck;
        EXPECT_EQ(deck.Open(path.c_str(), "wt"), 1);
        deck.WriteComment("Loaded dipole");
        deck.WriteCommentEnd();
        for (const auto& wire : wires)
            deck.WriteWire(wire->GetTag(), wire->End1(), wire->End2(), wire->Radius());
        deck.WriteGeometryEnd();
        for (const auto& wire : wires) wire->WriteLoads(kSegments, deck);
        for (const geomod::NetworkElement* network : networks) network->WriteGeometry(deck);
        deck.WriteFrequency(kFrequency);
        for (const auto& wire : wires) wire->WriteSources(deck);
        deck.WriteExecute();
        deck.WriteEnd();
    }
    const std::string out = ScratchPath(name + ".out");
    EXPECT_EQ(RunProgram(ORVO_ENGINE, {path, out}), 0) << ReadText(path);
    return ReadText(out);
}

// The numbers of a line, E-format and fixed alike.
std::vector<double> Numbers(const std::string& line) {
    static const std::regex number(R"([-+]?\d+\.?\d*(E[-+]\d+)?)");
    std::vector<double> values;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), number);
         it != std::sregex_iterator(); ++it) {
        values.push_back(std::stod(it->str()));
    }
    return values;
}

// The non-blank lines of the loading table.
std::vector<std::string> LoadRows(const std::string& printout) {
    std::vector<std::string> rows;
    const std::size_t header = printout.find("ITAG FROM THRU");
    if (header == std::string::npos) return rows;
    std::istringstream lines(printout.substr(header));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(' ') == std::string::npos) {
            if (!rows.empty() && rows.back() == "") break;
            rows.push_back("");
            continue;
        }
        if (!rows.empty() && rows.back() == "") rows.pop_back();
        rows.push_back(line);
    }
    if (!rows.empty() && rows.back() == "") rows.pop_back();
    return rows;
}

// The first source row's impedance (real, imaginary) in ohms.
Complex InputImpedance(const std::string& printout) {
    const std::size_t block = printout.find("ANTENNA INPUT PARAMETERS");
    std::istringstream lines(printout.substr(block));
    std::string line;
    for (int i = 0; i < 5 && std::getline(lines, line);) {
        const std::vector<double> values = Numbers(line);
        if (values.size() == 11) return Complex(values[6], values[7]);
    }
    ADD_FAILURE() << "no input row";
    return Complex();
}

// Equal to the three significant digits of the engine's "%13.3E".
void ExpectPrinted(double printed, double value) {
    EXPECT_NEAR(printed, value, 5e-4 * std::fabs(value) + 1e-30);
}

class LoadedWireEngineTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedHost::Instance().Reset(); }
};

TEST_F(LoadedWireEngineTest, EngineShowsEveryLoadKindOnItsTag) {
    auto wires = Dipole();
    wires[0]->AddLoad(new geomod::ParallelRLC(1000, 1e-6f, 1e-12f));
    wires[1]->AddLoad(new geomod::SeriesRLCPerMeter(5, 2.5e-7f, 0));
    wires[2]->AddLoad(new geomod::ParallelRLCPerMeter(200, 1e-7f, 3e-12f));
    wires[3]->AddLoad(new geomod::Impedance(Complex(10, -5)));
    wires[4]->AddLoad(new geomod::DielectricSheath(0.25f, 2.2f, 0.0025f));
    wires[5]->AddLoad(new geomod::SeriesRLC(50, 0, 0));
    wires[5]->AddSource(new geomod::AFVS(Complex(1, 0)));
    wires[6]->SetConductivity(5.8e7);
    wires[7]->AddLoad(new geomod::Impedance(Complex(0, 1e-3)));
    // Equal loading on tag 9 as on tag 4, written once by tag 4 only.
    wires[8]->AddLoad(new geomod::Impedance(Complex(10, -5)));
    wires[8]->SetWriteLoads(0);
    const std::string printout = Solve("every_load", wires);

    const struct {
        int tag;
        std::vector<double> values;
        const char* kind;
    } expected[] = {
        {1, {1000, 1e-6, 1e-12}, "PARALLEL"},
        {2, {5, 2.5e-7, 0}, "SERIES (PER METER)"},
        {3, {200, 1e-7, 3e-12}, "PARALLEL (PER METER)"},
        {4, {10, -5}, "FIXED IMPEDANCE"},
        {5, {0.25, 2.2, 0.0025}, "WIRE DIELECTRIC COATING"},
        {6, {50, 0, 0}, "SERIES"},
        {7, {5.8e7}, "WIRE"},
        {8, {0, 1e-3}, "FIXED IMPEDANCE"},
    };
    const std::vector<std::string> rows = LoadRows(printout);
    ASSERT_EQ(rows.size(), std::size(expected)) << printout;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        const std::vector<double> numbers = Numbers(rows[i]);
        ASSERT_EQ(numbers.size(), 3 + expected[i].values.size());
        EXPECT_EQ(numbers[0], expected[i].tag);
        EXPECT_EQ(numbers[1], 1);
        EXPECT_EQ(numbers[2], kSegments);
        for (std::size_t k = 0; k < expected[i].values.size(); ++k)
            ExpectPrinted(numbers[3 + k], expected[i].values[k]);
        EXPECT_NE(rows[i].find(expected[i].kind), std::string::npos);
    }
    // The source stands on tag 6, segment 6 of the structure, at 1 V.
    const std::size_t block = printout.find("ANTENNA INPUT PARAMETERS");
    ASSERT_NE(block, std::string::npos);
    EXPECT_NE(printout.find("    6     6  1.0000E+00  0.0000E+00", block), std::string::npos)
        << printout.substr(block, 600);
}

TEST_F(LoadedWireEngineTest, SeriesResistanceOnTheFeedAddsToTheInputResistance) {
    auto plain = Dipole();
    plain[5]->AddSource(new geomod::AFVS(Complex(1, 0)));
    const Complex bare = InputImpedance(Solve("bare_dipole", plain));

    auto loaded = Dipole();
    loaded[5]->AddSource(new geomod::AFVS(Complex(1, 0)));
    loaded[5]->AddLoad(new geomod::SeriesRLC(50, 0, 0));
    const Complex withLoad = InputImpedance(Solve("loaded_dipole", loaded));

    // A lumped load in series with the gap adds its impedance to the input
    // impedance exactly; the print-out keeps five significant digits.
    EXPECT_NEAR(withLoad.Real() - bare.Real(), 50.0, 1e-4 * withLoad.Real());
    EXPECT_NEAR(withLoad.Imag(), bare.Imag(), 1e-4 * std::fabs(bare.Imag()) + 1e-3);
    // A half-wave dipole's input resistance lies near 73 ohms.
    EXPECT_NEAR(bare.Real(), 73.0, 15.0);
}

// The rows after a network block's title line, up to a blank line.
std::vector<std::vector<double>> NetworkRows(const std::string& printout, const char* title) {
    std::vector<std::vector<double>> rows;
    const std::size_t block = printout.find(title);
    if (block == std::string::npos) return rows;
    std::istringstream lines(printout.substr(block));
    std::string line;
    std::getline(lines, line);
    for (int skipped = 0; skipped < 2 && std::getline(lines, line);) ++skipped;
    while (std::getline(lines, line) && line.find_first_not_of(' ') != std::string::npos)
        rows.push_back(Numbers(line));
    return rows;
}

TEST_F(LoadedWireEngineTest, EngineShowsTheNetworkAndTheLineBetweenTheirTags) {
    auto wires = Dipole(2, 0.3);
    wires[5]->AddSource(new geomod::AFVS(Complex(1, 0)));
    const geomod::TwoPortNetwork network(wires[2].get(), wires[13].get(), Complex(1e-3, -2e-3),
                                         Complex(0, 5e-4), Complex(0.25, 0));
    const geomod::TransmissionLine line(wires[5].get(), wires[16].get(), 300, 0.75f, 1,
                                        Complex(0, 0.02), Complex(1e-4, 0));
    const std::string printout = Solve("networks", wires, {&network, &line});
    const auto twoPorts = NetworkRows(printout, "ADMITTANCE MATRIX ELEMENTS");
    ASSERT_EQ(twoPorts.size(), 1u) << printout;
    // Each port's segment 1 of its tag is the structure's segment of that
    // number here: one segment per tag.
    const std::vector<double> twoPort = {3, 3, 14, 14, 1e-3, -2e-3, 0, 5e-4, 0.25, 0};
    ASSERT_EQ(twoPorts[0].size(), twoPort.size());
    for (std::size_t i = 0; i < twoPort.size(); ++i) ExpectPrinted(twoPorts[0][i], twoPort[i]);
    const auto lines = NetworkRows(printout, "SHUNT ADMITTANCES");
    ASSERT_EQ(lines.size(), 1u) << printout;
    const std::vector<double> expected = {6, 6, 17, 17, 300, 0.75, 0, 0.02, 1e-4, 0};
    ASSERT_EQ(lines[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectPrinted(lines[0][i], expected[i]);
    EXPECT_NE(printout.find("CROSSED"), std::string::npos);
}

TEST_F(LoadedWireEngineTest, LosslessLineEqualsItsAdmittanceMatrix) {
    // A lossless line of Z0 and beta L has Y11 = Y22 = -j cot(beta L) / Z0
    // and Y12 = j / (Z0 sin(beta L)), both port currents flowing in.
    const double z0 = 50.0;
    const double length = 0.3;
    const double betaL = 2.0 * 3.14159265358979 * length;
    const Complex diagonal(0.0, -1.0 / (z0 * std::tan(betaL)));
    const Complex coupling(0.0, 1.0 / (z0 * std::sin(betaL)));
    auto withLine = Dipole(2, 0.3);
    withLine[5]->AddSource(new geomod::AFVS(Complex(1, 0)));
    const geomod::TransmissionLine line(withLine[5].get(), withLine[16].get(), z0, length, 0,
                                        Complex(), Complex());
    const Complex lineInput = InputImpedance(Solve("line", withLine, {&line}));
    auto withNetwork = Dipole(2, 0.3);
    withNetwork[5]->AddSource(new geomod::AFVS(Complex(1, 0)));
    const geomod::TwoPortNetwork network(withNetwork[5].get(), withNetwork[16].get(), diagonal,
                                         coupling, diagonal);
    const Complex networkInput = InputImpedance(Solve("network", withNetwork, {&network}));
    // The NT card keeps about four significant digits of the admittances.
    EXPECT_NEAR(networkInput.Real(), lineInput.Real(), 2e-3 * Abs(lineInput));
    EXPECT_NEAR(networkInput.Imag(), lineInput.Imag(), 2e-3 * Abs(lineInput));
    // The line loads the feed: the input differs from the lone dipole's.
    auto lone = Dipole(2, 0.3);
    lone[5]->AddSource(new geomod::AFVS(Complex(1, 0)));
    EXPECT_GT(Abs(InputImpedance(Solve("lone", lone)) - lineInput), 1.0);
}

}  // namespace
