// Networks and transmission lines in the solution, each case a small deck run
// through the engine and checked against circuit theory: a quarter-wave line
// inverts the load impedance about Z0^2, a half-wave line repeats it, a
// lossless line takes in no power, a network of zero admittances leaves its
// port open. One wavelength is one metre at the default 299.7925 MHz.
//
// Tolerances: the printed values have five significant digits, each within
// 5e-5 of itself, and the double-precision solution adds nothing visible;
// where a reference comes from another run, the two structures differ only by
// parts five wavelengths apart, whose coupling moves the impedances by under
// 2e-5 here. Comparing two prints thus allows 2e-4, a print and a reference
// run 3e-4.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "NetworkTestSupport.h"

namespace orvo {
namespace {

using test::BlockRows;
using test::Close;
using test::Count;
using test::InputParameters;
using test::InputRow;
using test::SolvedDeck;
using test::SolveDeck;
using test::SolveStructure;
using test::ValueAfter;

using Impedance = std::complex<double>;

// A one-segment source wire (tag 1, segment 1) five wavelengths from a
// half-wave dipole of 21 segments (tag 2, segments 2 to 22, its centre
// segment 12).
const char* const kSourceAndDipole =
    "GW 1 1 0 -5 -0.005 0 -5 0.005 0.0001\n"
    "GW 2 21 0 0 -0.25 0 0 0.25 0.001\n";

// The impedance of the n-th row of the first ANTENNA INPUT PARAMETERS block.
Impedance SourceImpedance(const SolvedDeck& run, std::size_t row = 0, std::size_t occurrence = 0) {
    const std::vector<InputRow> rows = InputParameters(run.output, occurrence);
    if (rows.size() <= row) {
        ADD_FAILURE() << "no input row " << row << " in:\n" << run.output;
        return {};
    }
    return {rows[row].resistance, rows[row].reactance};
}

// One row of the STRUCTURE EXCITATION DATA AT NETWORK CONNECTION POINTS block.
struct PortRow {
    int tag;
    int segment;
    Impedance voltage, current, impedance, admittance;
    double power;
};

// The rows are fixed columns ("%5d %5d" and nine "% 11.4E"), so a negative
// value may touch the one before it.
std::vector<PortRow> PortRows(const SolvedDeck& run, std::size_t occurrence = 0) {
    const std::string title = "STRUCTURE EXCITATION DATA AT NETWORK CONNECTION POINTS";
    const std::vector<std::string> lines = test::SplitLines(run.output);
    std::size_t i = 0;
    for (std::size_t found = 0; i < lines.size(); ++i) {
        if (lines[i].find(title) != std::string::npos && found++ == occurrence) break;
    }
    std::vector<PortRow> rows;
    // The title, a blank line and two header lines.
    for (i += 4; i < lines.size() && lines[i].size() == 11 + 9 * 11; ++i) {
        const std::string& line = lines[i];
        double v[9];
        for (int k = 0; k < 9; ++k) v[k] = std::stod(line.substr(11 + 11 * k, 11));
        rows.push_back({std::stoi(line.substr(0, 5)),
                        std::stoi(line.substr(6, 5)),
                        {v[0], v[1]},
                        {v[2], v[3]},
                        {v[4], v[5]},
                        {v[6], v[7]},
                        v[8]});
    }
    return rows;
}

// The current (amperes) of segment in the first CURRENTS AND LOCATION block.
Impedance SegmentCurrent(const SolvedDeck& run, int segment) {
    for (const std::vector<double>& row : BlockRows(run.output, "CURRENTS AND LOCATION")) {
        if (static_cast<int>(row[0]) == segment) return {row[6], row[7]};
    }
    ADD_FAILURE() << "no current of segment " << segment;
    return {};
}

// The references: the dipole fed at its centre and the source wire fed alone,
// in the same geometry.
class LineBetweenSourceAndDipole : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dipole_ = new Impedance(
            SourceImpedance(SolveStructure(kSourceAndDipole, "EX 0 2 11 0 1.0 0.0\nXQ\n")));
        stub_ = new Impedance(
            SourceImpedance(SolveStructure(kSourceAndDipole, "EX 0 1 1 0 1.0 0.0\nXQ\n")));
    }
    static void TearDownTestSuite() {
        delete dipole_;
        delete stub_;
    }

    // The source sees the line's input impedance in parallel with the wire
    // it drives.
    static Impedance WithStub(const Impedance& line) { return 1.0 / (1.0 / line + 1.0 / *stub_); }

    static Impedance* dipole_;
    static Impedance* stub_;
};

Impedance* LineBetweenSourceAndDipole::dipole_ = nullptr;
Impedance* LineBetweenSourceAndDipole::stub_ = nullptr;

TEST_F(LineBetweenSourceAndDipole, QuarterWaveLineInvertsTheDipoleImpedance) {
    const SolvedDeck run =
        SolveStructure(kSourceAndDipole, "EX 0 1 1 0 1.0 0.0\nTL 1 1 2 11 50 0.25 0 0 0 0\nXQ\n");
    const std::vector<PortRow> ports = PortRows(run);
    ASSERT_EQ(ports.size(), 2u) << run.output;
    EXPECT_EQ(ports[0].tag, 1);
    EXPECT_EQ(ports[0].segment, 1);
    EXPECT_EQ(ports[1].tag, 2);
    EXPECT_EQ(ports[1].segment, 12);
    // The line is loaded by the dipole: the current into port 2 is the
    // dipole's feed current reversed.
    EXPECT_TRUE(Close(-ports[1].impedance, *dipole_, 3e-4));
    EXPECT_TRUE(Close(ports[0].impedance, 2500.0 / *dipole_, 3e-4));
    EXPECT_TRUE(Close(SourceImpedance(run), WithStub(2500.0 / *dipole_), 3e-4));
    // The dipole's feed segment carries the current the line delivers.
    EXPECT_TRUE(Close(SegmentCurrent(run, 12), -ports[1].current, 2e-4));
}

TEST_F(LineBetweenSourceAndDipole, HalfWaveLineRepeatsTheDipoleImpedance) {
    const SolvedDeck run =
        SolveStructure(kSourceAndDipole, "EX 0 1 1 0 1.0 0.0\nTL 1 1 2 11 50 0.5 0 0 0 0\nXQ\n");
    const std::vector<PortRow> ports = PortRows(run);
    ASSERT_EQ(ports.size(), 2u) << run.output;
    EXPECT_TRUE(Close(ports[0].impedance, *dipole_, 5e-3));
    EXPECT_TRUE(Close(SourceImpedance(run), WithStub(*dipole_), 5e-3));
}

TEST_F(LineBetweenSourceAndDipole, LosslessLineTakesInNoPower) {
    for (const char* line : {"TL 1 1 2 11 50 0.25 0 0 0 0\n", "TL 1 1 2 11 -300 0.37 0 0 0 0\n"}) {
        const SolvedDeck run =
            SolveStructure(kSourceAndDipole, std::string("EX 0 1 1 0 1.0 0.0\n") + line + "XQ\n");
        const double input = ValueAfter(run.output, "INPUT POWER   =");
        ASSERT_GT(input, 0.0) << line;
        // What port 1 takes in, port 2 gives out.
        const std::vector<PortRow> ports = PortRows(run);
        ASSERT_EQ(ports.size(), 2u);
        EXPECT_GT(ports[0].power, 0.0) << line;
        EXPECT_NEAR(ports[0].power + ports[1].power, 0.0, 2e-4 * ports[0].power) << line;
        EXPECT_NEAR(ValueAfter(run.output, "NETWORK LOSS  ="), 0.0, 2e-4 * input) << line;
    }
}

TEST_F(LineBetweenSourceAndDipole, ShuntConductanceIsTheNetworkLoss) {
    // 0.01 S across the dipole's end of the line: it takes 0.5 G |V2|^2.
    const SolvedDeck run = SolveStructure(
        kSourceAndDipole, "EX 0 1 1 0 1.0 0.0\nTL 1 1 2 11 50 0.25 0 0 0.01 0\nXQ\n");
    const std::vector<PortRow> ports = PortRows(run);
    ASSERT_EQ(ports.size(), 2u);
    const double shunt = 0.5 * 0.01 * std::norm(ports[1].voltage);
    const double input = ValueAfter(run.output, "INPUT POWER   =");
    const double loss = ValueAfter(run.output, "NETWORK LOSS  =");
    // |V2|^2 from its printed parts (within 1e-4) and the printed loss.
    EXPECT_NEAR(loss, shunt, 3e-4 * shunt);
    EXPECT_NEAR(ValueAfter(run.output, "RADIATED POWER="), input - loss, 1e-4 * input);
    // The dipole with 100 ohms in parallel, seen through the quarter wave.
    const Impedance load = 1.0 / (1.0 / *dipole_ + 0.01);
    EXPECT_TRUE(Close(ports[0].impedance, 2500.0 / load, 3e-4));
}

// The front of a deck with the dipole fed and solved, before the line.
const char* const kSolvedFirst = "EX 0 1 1 0 1.0 0.0\nXQ\n";

TEST_F(LineBetweenSourceAndDipole, LineAddedAfterASolveActsInTheNextOne) {
    const SolvedDeck before =
        SolveStructure(kSourceAndDipole, "EX 0 1 1 0 1.0 0.0\nTL 1 1 2 11 50 0.25 0 0 0 0\nXQ\n");
    const SolvedDeck after = SolveStructure(
        kSourceAndDipole, std::string(kSolvedFirst) + "TL 1 1 2 11 50 0.25 0 0 0 0\nXQ\n");
    // The first report is the bare source wire, the second the line's.
    EXPECT_TRUE(Close(SourceImpedance(after, 0, 0), *stub_, 1e-4));
    EXPECT_TRUE(Close(SourceImpedance(after, 0, 1), WithStub(2500.0 / *dipole_), 3e-4));
    EXPECT_EQ(SourceImpedance(after, 0, 1), SourceImpedance(before));
    EXPECT_EQ(Count(after.output, "NETWORK DATA"), 1);
}

// The auxiliary solves of the network equations run through the block-cyclic
// system of a symmetric structure as well: a line between two dipoles built
// by a reflection gives what the same dipoles written wire by wire give.
TEST(SymmetricStructure, NetworkPortsAsWithoutSymmetry) {
    const std::string control = "EX 0 1 6 0 1.0 0.0\nTL 1 3 2 9 75 0.3 0 0 0 0\nXQ\n";
    const SolvedDeck mirrored =
        SolveStructure("GW 1 11 0.5 0 -0.25 0.5 0 0.25 0.001\nGX 1 100\n", control);
    const SolvedDeck written = SolveStructure(
        "GW 1 11 0.5 0 -0.25 0.5 0 0.25 0.001\nGW 2 11 -0.5 0 -0.25 -0.5 0 0.25 0.001\n", control);
    ASSERT_NE(mirrored.output.find("SYMMETRY FLAG=  1"), std::string::npos);
    const std::vector<PortRow> a = PortRows(mirrored);
    const std::vector<PortRow> b = PortRows(written);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(a[i].segment, b[i].segment);
        EXPECT_TRUE(Close(a[i].voltage, b[i].voltage, 2e-4)) << "port " << i + 1;
        EXPECT_TRUE(Close(a[i].current, b[i].current, 2e-4)) << "port " << i + 1;
    }
    EXPECT_TRUE(Close(SourceImpedance(mirrored), SourceImpedance(written), 2e-4));
}

TEST(TransmissionLineLength, ZeroLengthIsTheDistanceInMetresAfterASolve) {
    // At 149.896 MHz the wavelength is 2 m; the centres of the two wires'
    // middle segments are 3 m apart.
    const std::string geometry =
        "GW 1 3 0 0 -0.3 0 0 0.3 0.001\n"
        "GW 2 3 3 0 -0.3 3 0 0.3 0.001\n";
    const SolvedDeck run = SolveStructure(geometry,
                                          "FR 0 1 0 0 149.896\nEX 0 1 2 0 1.0 0.0\nXQ\n"
                                          "TL 1 2 2 2 50 0 0 0 0 0\nXQ\n");
    const std::vector<std::vector<double>> rows = BlockRows(run.output, "TRANSMISSION LINE");
    ASSERT_EQ(rows.size(), 1u) << run.output;
    EXPECT_DOUBLE_EQ(rows[0][5], 3.0);
}

TEST(TransmissionLineLength, LineWithoutImpedanceIsRefusedAtItsCard) {
    const SolvedDeck run = SolveDeck(
        "CM line of no impedance\nCE\nGW 1 3 0 0 -0.3 0 0 0.3 0.001\n"
        "GW 2 3 3 0 -0.3 3 0 0.3 0.001\nGE\nTL 1 2 2 2 0 0.5 0 0 0 0\nXQ\nEN\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.console.find("ERROR Interface : A transmission line needs a characteristic "
                               "impedance other than 0 on card NO. 1 TL"),
              std::string::npos)
        << run.console;
}

// A half-wave dipole of 21 segments fed at segment 11 (EX 0 or EX 5), with a
// network whose admittances are all zero: its port segments carry no current.
struct OpenPortCase {
    const char* name;
    const char* control;
    std::vector<int> ports;
    // A segment whose current the ports' currents are measured against.
    int reference;
};

class ZeroAdmittanceNetwork : public testing::TestWithParam<OpenPortCase> {};

TEST_P(ZeroAdmittanceNetwork, LeavesItsPortsOpen) {
    const OpenPortCase& c = GetParam();
    const SolvedDeck run = SolveStructure("GW 1 21 0 0 -0.25 0 0 0.25 0.001\n", c.control);
    const double reference = std::abs(SegmentCurrent(run, c.reference));
    ASSERT_GT(reference, 0.0);
    for (int port : c.ports) {
        // Nothing but rounding of the solution.
        EXPECT_LT(std::abs(SegmentCurrent(run, port)), 1e-12 * reference) << "segment " << port;
    }
    EXPECT_NE(run.console.find("WARNING TransmissionLine : Network Matrix is singular"),
              std::string::npos);
    // An open port draws no current and shows the open-port impedance.
    const std::vector<PortRow> rows = PortRows(run);
    ASSERT_EQ(rows.size(), 2u);
    for (const PortRow& row : rows) {
        EXPECT_EQ(row.current, Impedance());
        EXPECT_EQ(row.impedance, Impedance(1e6, 1e6));
        EXPECT_EQ(row.power, 0.0);
    }
}

// SlopeDiscontinuity is a regression case: the unit responses of the network
// equations once carried the known current of every slope-discontinuity
// source, a spurious constant in every column, so an open port beside such a
// source still carried current.
INSTANTIATE_TEST_SUITE_P(
    Sources, ZeroAdmittanceNetwork,
    testing::Values(
        OpenPortCase{
            "AppliedField", "EX 0 1 11 0 1.0 0.0\nNT 1 5 1 17 0 0 0 0 0 0\nXQ\n", {5, 17}, 11},
        OpenPortCase{
            "SlopeDiscontinuity", "EX 5 1 11 0 1.0 0.0\nNT 1 12 1 12 0 0 0 0 0 0\nXQ\n", {12}, 10}),
    [](const testing::TestParamInfo<OpenPortCase>& info) { return std::string(info.param.name); });

TEST(NetworkPrintout, BlocksAndRowsAsSpecified) {
    const SolvedDeck run =
        SolveStructure("GW 1 21 0 0 -0.25 0 0 0.25 0.001\n",
                       "EX 0 1 11 0 1.0 0.0\nNT 1 5 1 17 0 0.01 0 0 0 0.01\nXQ\n");
    const char* const title =
        "                          - - - STRUCTURE EXCITATION DATA AT NETWORK CONNECTION POINTS "
        "- - -";
    EXPECT_TRUE(test::HasLinesInOrder(
        run.output,
        {"                                           - - - NETWORK DATA - - -",
         "       1     5     1    17      0.00E+00      1.00E-02      0.00E+00      0.00E+00"
         "      0.00E+00      1.00E-02 ",
         title, "                                         - - - ANTENNA INPUT PARAMETERS - - -"}));
    EXPECT_TRUE(test::HasBlock(
        run.output,
        {title, "",
         "  TAG   SEG.    VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)        "
         "ADMITTANCE (MHOS)      POWER",
         "  NO.   NO.    REAL        IMAG.       REAL        IMAG.       REAL        IMAG.       "
         "REAL        IMAG.     (WATTS)"}));
    const std::vector<PortRow> ports = PortRows(run);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].segment, 5);
    EXPECT_EQ(ports[1].segment, 17);
    // A capacitive shunt of j 0.01 S on each port: I = j 0.01 V.
    for (const PortRow& port : ports) {
        EXPECT_TRUE(Close(port.current, Impedance(0.0, 0.01) * port.voltage, 2e-4));
    }
}

}  // namespace
}  // namespace orvo
