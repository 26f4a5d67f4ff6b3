// A corner's field leaving across a joined rim at once passes that rim by
// the knife edge near its plate's plane and by the plain shadow test from
// the face zone on. Two 1.9 x 2.3 wavelength plates folded at 120 degrees
// along z, a half-wave dipole inside on the bisector, every component but
// the double diffraction (whose edge pairs take over the far rims with it
// on). On the cut at phi 90 the bottom edge of the second plate leaves the
// face zone (45 degrees off the plate's plane) at theta 58.5, where the path
// from its corner on the fold crosses the fold at once and does not meet
// the first plate. At 299.792458 MHz a metre is a wavelength.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

// The far field is smooth: over steps of 0.1 degree the second difference
// of the total gain stays within the print-out's rounding and the pattern's
// own curvature, 0.05 dB. While the blend from the knife edge ended at the
// first plate's rim share instead of the plain test, the gain stepped by
// 0.18 dB at theta 58.5.
TEST(GrazingPassage, CornerLeavingAcrossAJoinedRimRunsOnOutOfTheFaceZone) {
    const std::string deck =
        "CE\nGW 1 11 0.604499752 0.081731573 -0.237 0.604499752 0.081731573 0.263 0.001\n"
        "PL 1 0 4 0\nCR 0 1 0 0 -1.13\nCR 0 1 0.720966703 1.757898465 -1.13\n"
        "CR 0 1 0.720966703 1.757898465 1.17\nCR 0 1 0 0 1.17\n"
        "PL 2 0 4 0\nCR 0 1 0 0 -1.13\nCR 0 1 0 0 1.17\n"
        "CR 0 1 1.161901376 -1.503324713 1.17\nCR 0 1 1.161901376 -1.503324713 -1.13\nGE 0\n"
        "FC 1 1\nFC 1 1 1 1 1 1 1 0\nFC 0 0 0 0 0 0 0 0\nFC 0 0 0\nFC 0 0 0 0 0 0\n"
        "FC 0 0 0 0 0 0 0 0\n"
        "FR 0 1 0 0 299.792458\nEX 0 1 6 0 1 0\nRP 0 41 1 1000 56.5 90 0.1 0\nEN\n";
    const std::vector<std::vector<double>> rows =
        BlockRows(SolvedOutput(deck), "RADIATION PATTERNS");
    ASSERT_EQ(41u, rows.size());
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        const double g0 = rows[i - 1][PatternColumn::kTotalGain];
        const double g1 = rows[i][PatternColumn::kTotalGain];
        const double g2 = rows[i + 1][PatternColumn::kTotalGain];
        EXPECT_LE(std::fabs(g2 - 2.0 * g1 + g0), 0.05)
            << "theta " << rows[i][0] << ": " << g0 << ", " << g1 << ", " << g2 << " dB";
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
