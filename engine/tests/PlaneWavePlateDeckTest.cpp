// Plates without wires lit by a plane wave: the far zone (the scattering
// cross-section over the square of the wavelength in the gain column, r E in
// the field columns) against physical optics in closed form and against the
// same plate as a wire grid solved by the method of moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    const std::string control = components + "EX 1 1 1 0 30 20 40 0 0\nRP 0 7 2 1000 0 0 30 60\n";
    const auto whole = SolveDeck(PlaneWaveDeck(SquarePlateCards(2.0), control));
    const auto halves = SolveDeck(
        PlaneWaveDeck("PL 1 0 4 0\nCR 0 1 -1 -1 0\nCR 0 1 0 -1 0\nCR 0 1 0 1 0\nCR 0 1 -1 1 0\n"
                      "PL 2 0 4 0\nCR 0 1 0 -1 0\nCR 0 1 1 -1 0\nCR 0 1 1 1 0\nCR 0 1 0 1 0\n",
                      control));
    ASSERT_EQ(whole.exitCode, 0) << whole.console;
    ASSERT_EQ(halves.exitCode, 0) << halves.console;
    const auto expected = BlockRows(whole.output, "RADIATION PATTERNS");
    const auto actual = BlockRows(halves.output, "RADIATION PATTERNS");
    ASSERT_EQ(expected.size(), 14u);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The prints keep two decimals of the gain.
        EXPECT_NEAR(actual[i][kTotalGain], expected[i][kTotalGain], 0.011)
            << "theta " << expected[i][0] << " phi " << expected[i][1];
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
