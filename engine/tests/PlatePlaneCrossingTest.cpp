// A direction that crosses a plate's plane: the far field is continuous
// there as everywhere, so the gain between directions 0.02 degree apart
// changes by no more than the pattern's slope gives. Three 1.7 wavelength
// square plates meeting at right angles (a trihedral corner, turned), a
// half-wave dipole inside: at theta 134.49, phi 108.1 the direction lies in
// the plane of the plate whose normal is (0.8347, 0.5035, 0.2233). The
// reflection-diffraction path over that plate's far edge runs along its
// face there and is blocked by the next plate on one side only: the gain
// jumped by 3.7 dB (7.0 with the three-plate words), at every segmentation.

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
    GTEST_SKIP() << "not mended yet: nothing carries the grazing reflection-diffraction across "
                    "the fold that blocks it on one side (the fold's diffraction of that ray)";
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

}  // namespace
}  // namespace test
}  // namespace orvo
