// The maximum coupling between ports (CP cards), each case a small deck run
// through the engine: the ISOLATION DATA block and its rows, the symmetry of
// the coupling under a swap of the two ports (reciprocity), the fall of the
// coupling of two dipoles with their distance, and the excitation left after
// a coupling run. One wavelength is one metre at the default 299.7925 MHz.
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
using test::SolvedDeck;
using test::SolveStructure;

using Impedance = std::complex<double>;

// Two parallel dipoles along z, distance metres apart along x: tag 1 a half
// wave of 11 segments (port segment 6), tag 2 of the given length, 11
// segments (port segment 17 of the structure, the sixth of tag 2).
std::string TwoDipoles(double distance, double secondLength = 0.5) {
    const std::string half = std::to_string(secondLength / 2.0);
    return "GW 1 11 0 0 -0.25 0 0 0.25 0.001\nGW 2 11 " + std::to_string(distance) + " 0 -" + half +
           " " + std::to_string(distance) + " 0 " + half + " 0.001\n";
}

// One row of the ISOLATION DATA block.
struct CouplingRow {
    int tag1, segment1, port1, tag2, segment2, port2;
    double decibels;
    Impedance load, input;
};

std::vector<CouplingRow> CouplingRows(const SolvedDeck& run, std::size_t occurrence = 0) {
    std::vector<CouplingRow> rows;
    for (const std::vector<double>& n : BlockRows(run.output, "ISOLATION DATA", occurrence)) {
        if (n.size() != 11) {
            ADD_FAILURE() << "not a coupling row in:\n" << run.output;
            continue;
        }
        rows.push_back({static_cast<int>(n[0]),
                        static_cast<int>(n[1]),
                        static_cast<int>(n[2]),
                        static_cast<int>(n[3]),
                        static_cast<int>(n[4]),
                        static_cast<int>(n[5]),
                        n[6],
                        {n[7], n[8]},
                        {n[9], n[10]}});
    }
    return rows;
}

TEST(IsolationData, HeaderAndOneRowPerPair) {
    const SolvedDeck run = SolveStructure(TwoDipoles(3.0), "CP 1 6 2 6\nXQ\n");
    EXPECT_TRUE(test::HasBlock(
        run.output,
        {"                                   FREQUENCY=  2.9979E+02 MHZ ",
         "                                   WAVELENGTH=  1.0000E+00 METERS ", "", "", "", "",
         "                                   - - - ISOLATION DATA - - -", "",
         "     - - COUPLING BETWEEN - -        MAXIMUM               - - - FOR MAXIMUM COUPLING "
         "- - -",
         "           SEG.              SEG.   COUPLING    LOAD IMPEDANCE (2ND SEG.)       INPUT "
         "IMPEDANCE",
         " TAG/SEG.   NO.    TAG/SEG.   NO.      (DB)        REAL         IMAG.         REAL    "
         "     IMAG."}));
    const std::vector<CouplingRow> rows = CouplingRows(run);
    ASSERT_EQ(rows.size(), 1u);
    // The segment and port numbers are both the absolute segment number.
    EXPECT_EQ(rows[0].tag1, 1);
    EXPECT_EQ(rows[0].segment1, 6);
    EXPECT_EQ(rows[0].port1, 6);
    EXPECT_EQ(rows[0].tag2, 2);
    EXPECT_EQ(rows[0].segment2, 17);
    EXPECT_EQ(rows[0].port2, 17);
    EXPECT_LT(rows[0].decibels, 0.0);
    // Coupling replaces the solution: no input parameters are printed.
    EXPECT_TRUE(InputParameters(run.output).empty());
    EXPECT_EQ(Count(run.output, "CURRENTS AND LOCATION"), 0);
}

TEST(IsolationData, ThreePortsGiveThePairsInOrder) {
    const std::string geometry = TwoDipoles(3.0) + "GW 3 11 0 3 -0.25 0 3 0.25 0.001\n";
    // A second CP card adds to the group; a zero position adds nothing.
    const SolvedDeck run = SolveStructure(geometry, "CP 1 6 2 6\nCP 3 6 0 0\nXQ\n");
    const std::vector<CouplingRow> rows = CouplingRows(run);
    ASSERT_EQ(rows.size(), 3u);
    const int expected[3][2] = {{6, 17}, {6, 28}, {17, 28}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].port1, expected[i][0]) << "row " << i;
        EXPECT_EQ(rows[i].port2, expected[i][1]) << "row " << i;
    }
}

// Reciprocity: the short-circuit current of one port driven from the other
// is the same both ways, so the maximum coupling does not depend on which
// port is first. Under the simultaneous conjugate match that realises it, the
// load at the second port is the conjugate of the input impedance at the
// first, so swapping the ports swaps the two impedances conjugated.
TEST(IsolationData, SwappedPortsGiveTheSameCoupling) {
    const std::string geometry = TwoDipoles(1.5, 0.4);
    const SolvedDeck forward = SolveStructure(geometry, "CP 1 6 2 6\nXQ\n");
    const SolvedDeck backward = SolveStructure(geometry, "CP 2 6 1 6\nXQ\n");
    const std::vector<CouplingRow> a = CouplingRows(forward);
    const std::vector<CouplingRow> b = CouplingRows(backward);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].port1, 17);
    EXPECT_EQ(b[0].port2, 6);
    // Reciprocity holds to the rounding of the double solution; what is left
    // is the print: three decimals of the coupling in dB (each within
    // 0.0005) and five significant digits of each impedance part (each
    // within 5e-5 of itself).
    EXPECT_NEAR(a[0].decibels, b[0].decibels, 0.002);
    EXPECT_TRUE(Close(b[0].load, std::conj(a[0].input), 2e-4));
    EXPECT_TRUE(Close(b[0].input, std::conj(a[0].load), 2e-4));
}

// Far apart, the coupling of two parallel half-wave dipoles follows the
// Friis formula, D^2 (lambda / (4 pi d))^2 with the dipole's directivity
// D = 1.641 (2.15 dBi): about 6 dB less for every doubling of the distance.
TEST(IsolationData, CouplingFallsWithDistance) {
    std::vector<double> decibels;
    for (double distance : {2.0, 4.0, 8.0, 16.0}) {
        const std::vector<CouplingRow> rows =
            CouplingRows(SolveStructure(TwoDipoles(distance), "CP 1 6 2 6\nXQ\n"));
        ASSERT_EQ(rows.size(), 1u);
        decibels.push_back(rows[0].decibels);
    }
    for (std::size_t i = 1; i < decibels.size(); ++i) {
        EXPECT_LT(decibels[i], decibels[i - 1]);
        // The near-field terms still show at two wavelengths.
        EXPECT_NEAR(decibels[i] - decibels[i - 1], -6.02, 0.25) << "step " << i;
    }
    // At 16 wavelengths: 2 x 2.15 dB - 20 log10(4 pi 16) = -41.76 dB; the
    // 11-segment dipole's directivity differs by a few hundredths of a dB.
    EXPECT_NEAR(decibels.back(), -41.76, 0.15);
}

TEST(IsolationData, EveryFrequencyOfTheSweep) {
    const SolvedDeck run = SolveStructure(TwoDipoles(3.0), "FR 0 3 0 0 280 10\nCP 1 6 2 6\nXQ\n");
    EXPECT_EQ(Count(run.output, "- - - ISOLATION DATA - - -"), 3);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(CouplingRows(run, k).size(), 1u);
}

TEST(IsolationData, NoSourceRemainsAfterwards) {
    // The coupling run deletes the EX card's source; a later request solves
    // a structure without sources until a new EX card comes.
    const SolvedDeck run = SolveStructure(TwoDipoles(3.0),
                                          "EX 0 1 6 0 1.0 0.0\nCP 1 6 2 6\nXQ\nXQ\n"
                                          "EX 0 1 6 0 1.0 0.0\nXQ\n");
    EXPECT_EQ(Count(run.output, "- - - ISOLATION DATA - - -"), 1);
    EXPECT_EQ(InputParameters(run.output).size(), 1u);
    EXPECT_EQ(Count(run.output, "ANTENNA INPUT PARAMETERS"), 1);
}

}  // namespace
}  // namespace orvo
