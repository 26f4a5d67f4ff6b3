// Plates without wires lit by a plane wave: the far zone (the scattering
// cross-section over the square of the wavelength in the gain column, r E in
// the field columns) against physical optics in closed form and against the
// same plate as a wire grid solved by the method of moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "PlaneWaveWireGrid.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::BlockRows;
using test::PlaneWaveDeck;
using test::SolveDeck;
using test::SquarePlateCards;
using test::SquareWireGridCards;

constexpr double kPi = 3.14159265358979323846;
// A pattern row without its sense word: theta, phi, three gains, axial
// ratio, tilt, |E_theta|, its phase, |E_phi|, its phase.
constexpr std::size_t kTotalGain = 4;
constexpr std::size_t kThetaMagnitude = 7;
constexpr std::size_t kThetaPhase = 8;
// The gain column's print of a zero field.
constexpr double kZeroGain = -999.99;

// Physical optics: a flat plate of area A (square wavelengths) seen along
// its normal has sigma / lambda^2 = 4 pi A^2 and r E = -j A. The plate's
// edges add to it (their fringe waves cancel in pairs on a square, the edge
// waves across the face do not), less and less as the plate grows.
TEST(PlaneWavePlateDeckTest, NormalBackscatterFollowsPhysicalOptics) {
    double previousDeviation = 1e9;
    for (const double side : {1.0, 2.0, 4.0}) {
        const auto run = SolveDeck(
            PlaneWaveDeck(SquarePlateCards(side), "EX 1 1 1 0 0 0 0 0 0\nRP 0 1 1 1000 0 0 0 0\n"));
        ASSERT_EQ(run.exitCode, 0) << run.console;
        const auto rows = BlockRows(run.output, "RADIATION PATTERNS");
        ASSERT_EQ(rows.size(), 1u);
        const double area = side * side;
        const double physicalOptics = 10.0 * std::log10(4.0 * kPi * area * area);
        const double deviation = std::fabs(rows[0][kTotalGain] - physicalOptics);
        // 1.5 dB: the accuracy asked of the far zone. (The wire grid, refined
        // to a thirtieth of a wavelength, lies 0.24 dB below physical optics
        // at one wavelength; this model 0.48 dB.)
        EXPECT_LT(deviation, 1.5) << side;
        EXPECT_LT(deviation, previousDeviation) << side;
        previousDeviation = deviation;
        // The edges' share turns the phase of -j A by a few degrees.
        EXPECT_NEAR(rows[0][kThetaPhase], -90.0, 6.0) << side;
    }
}

// The face currents of layered plates take the plates' layer coefficients.
// At normal incidence: a dielectric half space of permittivity 4 reflects
// -1/3; a free-standing quarter-wave slab of permittivity 4 reflects
// (1 - 4) / (1 + 4) = -0.6; a quarter-wave coating on the conductor turns
// the conductor's -1 into +1; a slab of free space scatters nothing.
TEST(PlaneWavePlateDeckTest, LayeredPlatesReflectWithTheirLayerCoefficients) {
    struct Case {
        const char* plate;
        double magnitude;
        double phase;
    };
    const Case cases[] = {
        {"PL 1 0 4 1\nDL 0 0 1e9 0 4 1\n", 1.0 / 3.0, -90.0},
        {"PL 1 1 4 1\nDL 0 0 0.125 0 4 1\n", 0.6, -90.0},
        {"PL 1 0 4 1\nDL 0 0 0.125 0 4 1\n", 1.0, 90.0},
        {"PL 1 1 4 1\nDL 0 0 0.1 0 1 1\n", 0.0, 0.0},
    };
    const std::string corners =
        "CR 0 1 -0.5 -0.5 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 -0.5 0.5 0\n";
    for (const Case& c : cases) {
        const auto run = SolveDeck(PlaneWaveDeck(std::string(c.plate) + corners,
                                                 "EX 1 1 1 0 0 0 0 0 0\nRP 0 1 1 1000 0 0 0 0\n"));
        ASSERT_EQ(run.exitCode, 0) << run.console;
        const auto rows = BlockRows(run.output, "RADIATION PATTERNS");
        ASSERT_EQ(rows.size(), 1u);
        // r E = -j R A for the unit area: the print keeps five digits, the
        // layer coefficients are formed in single precision (1e-4).
        EXPECT_NEAR(rows[0][kThetaMagnitude], c.magnitude, 1e-4) << c.plate;
        if (c.magnitude > 0.0) {
            EXPECT_NEAR(rows[0][kThetaPhase], c.phase, 0.01) << c.plate;
        }
    }
}

// Two plates joined along a shared side in one plane scatter as the one
// plate they make: their face currents add up to the whole face's, and the
// joined side, a wedge of n = 1, has no fringe wave. (The edge waves, which
// cross only a free edge's own plate, are switched off by the FC cards.)
TEST(PlaneWavePlateDeckTest, CoplanarPlatesScatterAsOne) {
    const std::string components =
        "FC 1 1\nFC 0 0 1 1 0 0 0 0\nFC 0 0 0 0 0 0 0 0\nFC 0 0 0\nFC 0 0 0 0 0 0\n"
        "FC 0 0 0 0 0 0 0 0\n";
    // From 30 degrees, and from 89 (nearly edge-on: the joined side's faces
    // were once turned away from such a wave, which made 37 dB there), each
    // seen over the upper half and through the plates' plane.
    const std::string control = components +
                                "EX 1 1 1 0 30 20 40 0 0\nRP 0 7 2 1000 0 0 30 60\n"
                                "EX 1 1 1 0 89 20 90 0 0\nRP 0 5 2 1000 89 160 0.5 20\n";
    const auto whole = SolveDeck(PlaneWaveDeck(SquarePlateCards(2.0), control));
    const auto halves = SolveDeck(
        PlaneWaveDeck("PL 1 0 4 0\nCR 0 1 -1 -1 0\nCR 0 1 0 -1 0\nCR 0 1 0 1 0\nCR 0 1 -1 1 0\n"
                      "PL 2 0 4 0\nCR 0 1 0 -1 0\nCR 0 1 1 -1 0\nCR 0 1 1 1 0\nCR 0 1 0 1 0\n",
                      control));
    ASSERT_EQ(whole.exitCode, 0) << whole.console;
    ASSERT_EQ(halves.exitCode, 0) << halves.console;
    for (std::size_t block = 0; block < 2; ++block) {
        const auto expected = BlockRows(whole.output, "RADIATION PATTERNS", block);
        const auto actual = BlockRows(halves.output, "RADIATION PATTERNS", block);
        ASSERT_EQ(expected.size(), block == 0 ? 14u : 10u);
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The prints keep two decimals of the gain.
            EXPECT_NEAR(actual[i][kTotalGain], expected[i][kTotalGain], 0.011)
                << "theta " << expected[i][0] << " phi " << expected[i][1];
        }
    }
}

// A plane wave that comes to graze the 2 x 2 plate (from theta 60 to 89.9
// at phi 0): straight through, the forward-scatter theorem's shadow area
// falls as cos theta, but the face's fringe currents, which run across the
// plate in step with the forward direction, form a shadow of their own. The
// plate as a wire grid (PlaneWaveWireGrid.h) solved by the method of
// moments gives, in dB of sigma / lambda^2, at spacing 0.0667 (0.1 within
// 0.15 dB): with E in the plate (eta 90) 17.74, 15.62, 15.54, 15.52 and
// 15.52 at theta 60, 80, 85, 89 and 89.9, a shadow that stays as the plate
// turns edge-on; with E across it (eta 0), where a plate edge-on is
// invisible, 17.57, -0.76, -12.78, -40.74 and -80.74. (The infinite face's
// fringe coefficients made 56 dB at 89.9 for both.)
TEST(PlaneWavePlateDeckTest, ForwardFieldFollowsTheWireGridAtGrazingIncidence) {
    struct Case {
        double theta;
        double inPlate;  // eta 90
        double across;   // eta 0
    };
    const Case cases[] = {{60.0, 17.74, 17.57},
                          {80.0, 15.62, -0.76},
                          {85.0, 15.54, -12.78},
                          {89.0, 15.52, -40.74},
                          {89.9, 15.52, -80.74}};
    std::string control;
    for (const Case& c : cases) {
        for (const double eta : {90.0, 0.0}) {
            char cards[160];
            std::snprintf(cards, sizeof cards,
                          "EX 1 1 1 0 %.4f 0 %.1f 0 0\nRP 0 1 1 1000 %.4f 180 0 0\n", c.theta, eta,
                          180.0 - c.theta);
            control += cards;
        }
    }
    const auto run = SolveDeck(PlaneWaveDeck(SquarePlateCards(2.0), control));
    ASSERT_EQ(run.exitCode, 0) << run.console;
    double previousAcross = 1e9;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto inPlate = BlockRows(run.output, "RADIATION PATTERNS", 2 * i);
        const auto across = BlockRows(run.output, "RADIATION PATTERNS", 2 * i + 1);
        ASSERT_EQ(inPlate.size(), 1u);
        ASSERT_EQ(across.size(), 1u);
        const double theta = cases[i].theta;
        // 1.5 dB: the accuracy asked of the far zone (1.0 dB measured, at 60).
        EXPECT_NEAR(inPlate[0][kTotalGain], cases[i].inPlate, 1.5) << theta;
        if (theta < 81.0) {
            // 2 dB: E across the plate at 60, 1.6 dB measured.
            EXPECT_NEAR(across[0][kTotalGain], cases[i].across, 2.0) << theta;
        } else {
            // Near grazing the field with E across the plate dies away (the
            // grid's as the square of the grazing angle, the model's as the
            // angle: the edges along the wave are left with a current that
            // goes as it), far below the one with E in the plate.
            EXPECT_LT(across[0][kTotalGain], previousAcross - 5.0) << theta;
            EXPECT_LT(across[0][kTotalGain], inPlate[0][kTotalGain] - 20.0) << theta;
        }
        previousAcross = across[0][kTotalGain];
    }
}

// In the plate's own plane: the 1 x 1 plate lit from theta 30 (E in the plane
// of incidence), observed in the cut phi = 180 through theta 90. The wire
// grid (spacing 0.05) has a null in the plane (the field there is polarised
// across it, and currents in the plane radiate none across it into it):
// -2.90 dB at theta 80 and 100, -23.00 at 89 and 91, -63 at 89.99 and 90.01.
// The edges' fringe and edge waves once took one side's value exactly in the
// plane: 7.14 dB there between -11.8 at 89.99 and 90.01.
TEST(PlaneWavePlateDeckTest, FieldIsContinuousThroughThePlatePlane) {
    const auto run =
        SolveDeck(PlaneWaveDeck(SquarePlateCards(1.0),
                                "EX 1 1 1 0 30 0 0 0 0\nRP 0 1 1 1000 80 180 0 0\n"
                                "RP 0 1 1 1000 89 180 0 0\nRP 0 1 1 1000 89.99 180 0 0\n"
                                "RP 0 1 1 1000 90 180 0 0\nRP 0 1 1 1000 90.01 180 0 0\n"
                                "RP 0 1 1 1000 91 180 0 0\nRP 0 1 1 1000 100 180 0 0\n"));
    ASSERT_EQ(run.exitCode, 0) << run.console;
    std::vector<double> gains;
    for (std::size_t i = 0; i < 7; ++i) {
        const auto rows = BlockRows(run.output, "RADIATION PATTERNS", i);
        ASSERT_EQ(rows.size(), 1u) << i;
        gains.push_back(rows[0][kTotalGain]);
    }
    // Symmetric about the plane (the prints' two decimals) and no higher in
    // it than beside it.
    EXPECT_NEAR(gains[2], gains[4], 0.011);
    EXPECT_LE(gains[3], gains[2] + 0.011);
    EXPECT_LT(gains[3], gains[1] - 10.0);
    // 3 dB of the grid 1 and 10 degrees off the plane (2.2 dB at both
    // measured).
    const double grid[] = {-2.90, -23.00, -23.00, -2.90};
    const std::size_t off[] = {0, 1, 5, 6};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(gains[off[i]], grid[i], 3.0) << off[i];
}

// Along an edge's own line (in the plate's plane, along two of its sides) the
// direction about the edge is undefined. The 1 x 1 plate, each case a wave
// and a line: the sample on the line is the limit of its neighbours 0.1
// degree off it in theta and in phi, and lies as close to the plate as a
// wire grid (spacing 0.1, within 0.1 dB of 0.05 there) as the pattern does
// beside the line. Before, the magnetic edge current's 1 / sin(beta) and its
// floor made the field there depend on the side it was approached from and
// cut a notch on the line: from 30 degrees with E along y, towards +y,
// -20.0 dB 0.1 degree off the line in theta, -105 in phi, nothing on it
// (the grid -8.68); from 60 degrees, towards -y, -15.1 beside and -9.8 on
// it (-4.85); from 89 degrees (near grazing, E across the plate), towards
// -x, -0.21 beside and +0.83 on it (-29.1: the model's grazing field stays
// 7 dB above the grid beside the line as on it).
TEST(PlaneWavePlateDeckTest, FieldAlongAnEdgesLineIsTheLimitOfItsNeighbours) {
    struct Case {
        double theta;  // the wave's direction and polarisation
        double phi;
        double eta;
        double line;      // the line's phi in the plane theta = 90
        double fromGrid;  // dB the model may lie from the grid on the line
    };
    // 3 dB: the accuracy asked of the far zone. Near grazing the model's
    // distance from the grid beside the line (1 degree off it in phi) is the
    // bound, with 0.5 dB for its change over that degree.
    const Case cases[] = {{30.0, 0.0, 90.0, 90.0, 3.0},
                          {30.0, 30.0, 90.0, 180.0, 3.0},
                          {60.0, 30.0, 0.0, 270.0, 3.0},
                          {89.0, 30.0, 0.0, 180.0, -1.0}};
    // Per case three pattern cards: 0.1 degree either side of the line and
    // on it in theta, then in phi; 1 degree off it in phi.
    std::string control;
    for (const Case& c : cases) {
        char cards[240];
        std::snprintf(cards, sizeof cards,
                      "EX 1 1 1 0 %.1f %.1f %.1f 0 0\nRP 0 3 1 1000 89.9 %.1f 0.1 0\n"
                      "RP 0 1 3 1000 90 %.1f 0 0.1\nRP 0 1 1 1000 90 %.1f 0 0\n",
                      c.theta, c.phi, c.eta, c.line, c.line - 0.1, c.line - 1.0);
        control += cards;
    }
    const auto plate = SolveDeck(PlaneWaveDeck(SquarePlateCards(1.0), control));
    const auto grid = SolveDeck(PlaneWaveDeck(SquareWireGridCards(1.0, 0.1), control));
    ASSERT_EQ(plate.exitCode, 0) << plate.console;
    ASSERT_EQ(grid.exitCode, 0) << grid.console;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto gains = [&](const std::string& output, std::size_t card) {
            std::vector<double> column;
            for (const auto& row : BlockRows(output, "RADIATION PATTERNS", 3 * k + card)) {
                column.push_back(row[kTotalGain]);
            }
            return column;
        };
        const Case& c = cases[k];
        const std::vector<double> theta = gains(plate.output, 0);
        const std::vector<double> phi = gains(plate.output, 1);
        const std::vector<double> gridTheta = gains(grid.output, 0);
        ASSERT_EQ(theta.size(), 3u);
        ASSERT_EQ(phi.size(), 3u);
        ASSERT_EQ(gridTheta.size(), 3u);
        const double on = theta[1];
        // The pattern's own curvature over 0.1 degree is below the prints'
        // 0.01 dB.
        EXPECT_NEAR(on, 0.5 * (theta[0] + theta[2]), 0.03) << c.theta << " " << c.line;
        EXPECT_NEAR(on, 0.5 * (phi[0] + phi[2]), 0.03) << c.theta << " " << c.line;
        EXPECT_NEAR(on, phi[1], 0.011) << c.theta << " " << c.line;
        const double bound =
            c.fromGrid > 0.0
                ? c.fromGrid
                : std::fabs(gains(plate.output, 2).at(0) - gains(grid.output, 2).at(0)) + 0.5;
        EXPECT_NEAR(on, gridTheta[1], bound) << c.theta << " " << c.line;
    }
}

// The same square as a wire grid, spacing about a tenth of a wavelength,
// under the same waves: from the zenith and from 30 degrees, cuts phi = 0
// and 90 over theta 0..60. (At one wavelength the grid takes a twentieth:
// at a tenth it is still 0.8 dB off its refined value in the E-plane cut
// at 30 degrees.)
struct WireGridCase {
    double side;
    double spacing;
    const char* name;
};

class PlaneWaveWireGridTest : public testing::TestWithParam<WireGridCase> {};

TEST_P(PlaneWaveWireGridTest, BistaticCutsFollowTheWireGrid) {
    const WireGridCase& c = GetParam();
    const std::string control =
        "EX 1 2 1 0 0 0 0 30 0\nRP 0 13 1 1000 0 0 5 0\nRP 0 13 1 1000 0 90 5 0\n";
    const auto grid = SolveDeck(PlaneWaveDeck(SquareWireGridCards(c.side, c.spacing), control));
    const auto plate = SolveDeck(PlaneWaveDeck(SquarePlateCards(c.side), control));
    ASSERT_EQ(grid.exitCode, 0) << grid.console;
    ASSERT_EQ(plate.exitCode, 0) << plate.console;
    // Each RP card prints one block per direction of incidence, in order.
    const char* const cuts[] = {"from 0, phi 0", "from 30, phi 0", "from 0, phi 90",
                                "from 30, phi 90"};
    for (std::size_t block = 0; block < 4; ++block) {
        const auto expected = BlockRows(grid.output, "RADIATION PATTERNS", block);
        const auto actual = BlockRows(plate.output, "RADIATION PATTERNS", block);
        ASSERT_EQ(expected.size(), 13u) << cuts[block];
        ASSERT_EQ(actual.size(), expected.size()) << cuts[block];
        double peak = kZeroGain;
        for (const auto& row : expected) peak = std::max(peak, row[kTotalGain]);
        double sum = 0.0;
        int count = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const double reference = expected[i][kTotalGain];
            // No direction the grid lights within 25 dB of its peak is dark.
            if (reference > peak - 25.0) {
                EXPECT_GT(actual[i][kTotalGain], kZeroGain) << cuts[block] << " " << i;
            }
            if (reference < peak - 30.0) continue;
            const double difference = actual[i][kTotalGain] - reference;
            sum += difference * difference;
            ++count;
        }
        // 3 dB RMS over the directions within 30 dB of the peak: the
        // accuracy asked of the far zone, which has no multiple edge waves
        // and no waves running along the edges.
        EXPECT_LE(std::sqrt(sum / count), 3.0) << cuts[block];
    }
}

INSTANTIATE_TEST_SUITE_P(Squares, PlaneWaveWireGridTest,
                         testing::Values(WireGridCase{1.0, 0.05, "OneWavelength"},
                                         WireGridCase{2.0, 0.1, "TwoWavelengths"}),
                         [](const testing::TestParamInfo<WireGridCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvo
