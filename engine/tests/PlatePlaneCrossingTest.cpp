// A direction that crosses a plate's plane: the far field is continuous
// there as everywhere, so the gain between directions 0.02 degree apart
// changes by no more than the pattern's slope gives. Three 1.7 wavelength
// square plates meeting at right angles (a trihedral corner, turned), a
// half-wave dipole inside: at theta 134.49, phi 108.1 the direction lies in
// the plane of the plate whose normal is (0.8347, 0.5035, 0.2233). The
// reflection-diffraction path over that plate's far edge runs along its
// face there and is blocked by the next plate on one side only: the gain
// jumped by 3.7 dB (7.0 with the three-plate words), at every segmentation.
// A single square plate shows the same where the horizon crosses it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PatternSteps.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

const char* const kTrihedral =
    "PL 1 0 4 0\nCR 0 1 0 0 0\nCR 0 1 1.418915074 0.855944296 0.379525197\n"
    "CR 0 1 0.503093742 2.268052296 0.618736996\nCR 0 1 -0.915821332 1.412108 0.239211799\n"
    "PL 2 0 4 0\nCR 0 1 0 0 0\nCR 0 1 -0.915821332 1.412108 0.239211799\n"
    "CR 0 1 -1.110632268 1.007991236 1.878949077\nCR 0 1 -0.194810937 -0.404116764 1.639737278\n"
    "PL 3 0 4 0\nCR 0 1 0 0 0\nCR 0 1 -0.194810937 -0.404116764 1.639737278\n"
    "CR 0 1 1.224104137 0.451827532 2.019262475\nCR 0 1 1.418915074 0.855944296 0.379525197\n";

// The deck: the dipole of segments segments, the trihedral, the FC cards
// (every default word but the double diffraction; tripleWords the third
// card) and the scan theta 134.3771 to 134.6171 at 0.02 degree, phi 108.1.
std::string Deck(int segments, const char* tripleWords) {
    char dipole[200];
    std::snprintf(dipole, sizeof dipole,
                  "GW 1 %d 0.188094999 0.673686508 0.509771282 0.130797665 0.554828636 "
                  "0.992046952 0.001\n",
                  segments);
    char source[40];
    std::snprintf(source, sizeof source, "EX 0 1 %d 0 1 0\n", segments / 2 + 1);
    return std::string("CM trihedral\nCE\n") + dipole + kTrihedral +
           "GE 0\nFR 0 1 0 0 299.792458\nFC 1 0\nFC 1 1 1 1 1 1 1 0\nFC " + tripleWords +
           "\nFC 1 1 1\nFC 1 1 1 1 1 1\nFC 1 1 1 1 1 1 1 1\n" + source +
           "RP 0 13 1 1000 134.3771 108.1 0.02 0\nEN\n";
}

// Away from the plane neighbouring gains differ by up to 0.01 dB; 0.1 dB
// leaves room for the print-out's 0.01 dB and the slope.
TEST(PlatePlaneCrossingTest, GainIsContinuousWhereTheDirectionLiesInAPlatesPlane) {
    const struct {
        const char* name;
        const char* tripleWords;
    } cases[] = {{"without three-plate words", "0 0 0 0 0 0 0 0"},
                 {"with three-plate words", "1 1 1 1 1 1 1 0"}};
    for (const auto& c : cases) {
        for (const int segments : {11, 21}) {
            const std::vector<PatternCut> cuts =
                PatternCuts(SolvedOutput(Deck(segments, c.tripleWords)));
            ASSERT_EQ(cuts.size(), 1u) << c.name;
            const std::vector<double>& gain = cuts[0].gain;
            ASSERT_EQ(gain.size(), 13u) << c.name;
            for (std::size_t i = 1; i < gain.size(); ++i) {
                EXPECT_LE(std::fabs(gain[i] - gain[i - 1]), 0.1)
                    << c.name << ", " << segments << " segments, theta " << cuts[0].theta[i];
            }
        }
    }
}

// A 2 x 2 wavelength square plate in the plane z = 0 and a vertical
// half-wave dipole 0.25 to 0.75 above it: the plate's edges diffract the
// dipole's field, whose component normal to the plate reaches them, along
// the plate's faces; towards the horizon across the plate the field of each
// face passes the far edge. The rows: the plate, or its wire grid (0.1
// spacing, 0.005 radius), with the scan theta 89.7 to 90.3 at 0.1 degree
// and theta 84 to 96 at 1 degree, phi 20.
std::string PlateUnderDipole(bool grid) {
    std::string deck = "CM plate under a dipole\nCE\nGW 1 11 0.3 0.2 0.25 0.3 0.2 0.75 0.001\n";
    if (grid) {
        const int wires = 20;
        for (int i = 0; i <= wires; ++i) {
            char cards[200];
            const double c = -1.0 + 2.0 * i / wires;
            std::snprintf(cards, sizeof cards,
                          "GW %d %d -1 %.4f 0 1 %.4f 0 0.005\nGW %d %d %.4f -1 0 %.4f 1 0 0.005\n",
                          2 * i + 2, wires, c, c, 2 * i + 3, wires, c, c);
            deck += cards;
        }
    } else {
        deck += "PL 1 0 4 0\nCR 0 1 -1 -1 0\nCR 0 1 1 -1 0\nCR 0 1 1 1 0\nCR 0 1 -1 1 0\n";
    }
    return deck +
           "GE 0\nFR 0 1 0 0 299.792458\nFC 1 0\nFC 1 1 1 1 1 1 1 0\nFC 0 0 0 0 0 0 0 0\n"
           "FC 1 1 1\nFC 1 1 1 1 1 1\nFC 1 1 1 1 1 1 1 1\nEX 0 1 6 0 1 0\n"
           "RP 0 7 1 1000 89.7 20 0.1 0\nRP 0 13 1 1000 84 20 1 0\nEN\n";
}

// Before, the gain stepped by 1.4 dB at the horizon (1.90 to 3.31 dB), and
// lay 0.6 to 0.8 dB off the grid on either side. The grid's own error at
// 0.1 spacing and the ray field's near the horizon leave 0.2 dB; the
// neighbours 0.1 degree apart differ by less than 0.01 dB on the grid.
TEST(PlatePlaneCrossingTest, SinglePlateFollowsItsWireGridAcrossItsPlane) {
    const std::vector<PatternCut> rays = PatternCuts(SolvedOutput(PlateUnderDipole(false)));
    const std::vector<PatternCut> grid = PatternCuts(SolvedOutput(PlateUnderDipole(true)));
    ASSERT_EQ(rays.size(), 2u);
    ASSERT_EQ(grid.size(), 2u);
    for (std::size_t cut = 0; cut < rays.size(); ++cut) {
        ASSERT_EQ(rays[cut].gain.size(), grid[cut].gain.size());
        for (std::size_t i = 0; i < rays[cut].gain.size(); ++i) {
            EXPECT_NEAR(rays[cut].gain[i], grid[cut].gain[i], 0.2)
                << "theta " << rays[cut].theta[i];
        }
    }
    const std::vector<double>& fine = rays[0].gain;
    for (std::size_t i = 1; i < fine.size(); ++i) {
        EXPECT_LE(std::fabs(fine[i] - fine[i - 1]), 0.05) << "theta " << rays[0].theta[i];
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
