// The far field at the horizon over a perfect ground (GN 1) with a plate
// parallel to it: every current of the structure runs parallel to the
// ground, so by image theory (each current and its negated mirror image)
// the far field vanishes at the horizon, and falls towards it smoothly.
// At 299.7925 MHz a metre is a wavelength.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

// A half-wave dipole along x 0.35 above the ground, beside the 1 x 1 plate
// 0.1 above it (the dipole's near end 0.05 from the plate's edge x = -0.5):
// theta 0 to 90 and phi 0 to 180 (the structure is symmetric in y) in
// steps of 10 and 15 degrees, then theta 88, 89 and 90 over phi 0 to 90 in
// steps of 15 degrees. Beside the plate the dipole's ray to the ground
// passes the plate, and the paths reflected by the ground and then
// diffracted at the edge x = -0.5 reach the horizon with their twins by
// the ground, which cancel them there. At the horizon the observer is
// raised above the plate; each sample lies 45 dB or more below the peak
// (the largest, -42.1 dBi, lies 48.9 dB below it) and below its neighbour
// at theta 89. Before, the observer was raised by a thousandth of a
// wavelength at 10^4 wavelengths, closer to the plate's plane than an
// edge's coefficient tells its faces apart, and the edge diffracting the
// ground's reflection from below took it on the face below the plate: the
// two paths added up instead (-2.25 dBi at phi 0 against -44.4 at theta 89,
// the peak 6.7 dBi).
TEST(HorizonOverFlatPlate, FieldVanishesAtTheHorizonBesideThePlate) {
    const std::string deck =
        "CM dipole beside a plate over the ground\nCE\n"
        "GW 1 11 -1.05 0 0.35 -0.55 0 0.35 0.001\n"
        "PL 1 0 4 0\nCR 1 1 -0.5 -0.5 0.1\nCR 2 1 0.5 -0.5 0.1\nCR 3 1 0.5 0.5 0.1\n"
        "CR 4 1 -0.5 0.5 0.1\nGE\nGN 1\nFR 0 1 0 0 299.7925\nEX 0 1 6 0 1 0\n"
        "RP 0 10 13 1000 0 0 10 15\nRP 0 3 7 1000 88 0 1 15\nEN\n";
    const std::string output = SolvedOutput(deck);
    const std::vector<std::vector<double>> upper = BlockRows(output, "RADIATION PATTERNS", 0);
    const std::vector<std::vector<double>> horizon = BlockRows(output, "RADIATION PATTERNS", 1);
    ASSERT_EQ(130u, upper.size());
    ASSERT_EQ(21u, horizon.size());
    double peak = -999.99;
    for (const std::vector<double>& row : upper) {
        peak = std::max(peak, row[PatternColumn::kTotalGain]);
    }
    // Theta turns fastest: 88, 89, 90 at each phi.
    for (std::size_t i = 2; i < horizon.size(); i += 3) {
        const double atHorizon = horizon[i][PatternColumn::kTotalGain];
        EXPECT_LT(atHorizon, peak - 45.0) << "phi " << horizon[i][1];
        EXPECT_LT(atHorizon, horizon[i - 1][PatternColumn::kTotalGain]) << "phi " << horizon[i][1];
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
