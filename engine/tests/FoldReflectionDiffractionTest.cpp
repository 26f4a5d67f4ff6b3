// A half-wave dipole inside a fold of two plates joined at 110 degrees (not
// pi/m), seen along a cut that grazes one plate's plane: the source's image
// in one plate diffracts at the other plate's edge, and as the direction
// turns the Keller point runs into the corner where that edge meets the
// reflecting plate. Each dipole segment's path stopped there, at its own
// direction, so the pattern drew a staircase whose steps halved as the
// segments doubled (28 steps of up to 0.25 dB at 21 segments). Beyond the end
// the path runs through the corner, reflecting there, and the corner fields
// carry the edge's field on. Checked against the same plates as a wire grid
// solved by our own method of moments, which shares no code with the rays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PatternSteps.h"
#include "PlateWireGrid.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Plate 1 from the fold (the z axis) towards azimuth 62.7 degrees, plate 2
// towards -47.3: the fold turned 7.7 degrees about z.
RectangularPlate FirstPlate() {
    return {Vector3(0.0, 0.0, -1.13),
            Vector3(std::cos(62.7 * kDegree), std::sin(62.7 * kDegree), 0.0) * 1.9,
            Vector3(0.0, 0.0, 2.3)};
}

RectangularPlate SecondPlate() {
    return {Vector3(0.0, 0.0, -1.13), Vector3(0.0, 0.0, 2.3),
            Vector3(std::cos(-47.3 * kDegree), std::sin(-47.3 * kDegree), 0.0) * 1.9};
}

// The deck: the dipole of segments segments 0.61 from the fold towards
// azimuth 9.66 degrees, fed at its middle, the structure cards and the cut
// theta 20.04 to 35.04 degrees at 0.2 degree, phi 62.9 (0.2 degree off
// plate 1's plane).
std::string Deck(const std::string& structure, int segments) {
    char dipole[160];
    std::snprintf(dipole, sizeof dipole,
                  "GW 1 %d 0.604658992 0.102944179 -0.237 0.604658992 0.102944179 0.263 0.001\n",
                  segments);
    char source[40];
    std::snprintf(source, sizeof source, "EX 0 1 %d 0 1 0\n", segments / 2 + 1);
    return std::string("CM fold\nCE\n") + dipole + structure + "GE 0\nFR 0 1 0 0 299.792458\n" +
           source + "RP 0 76 1 1000 20.0371 62.9 0.2 0\nEN\n";
}

// The total gains (dB) of the cut.
std::vector<double> Gains(const std::string& output) {
    const std::vector<PatternCut> cuts = PatternCuts(output);
    return cuts.empty() ? std::vector<double>() : cuts[0].gain;
}

// The root mean square of the differences (dB).
double RmsDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(a.size()));
}

// No step at any segmentation (the staircase: 10, 17, 28 and 9 steps of up
// to 1.01, 0.48, 0.25 and 0.14 dB at 5, 11, 21 and 41 segments), and the cut
// within 1.1 dB rms of the wire grid, the bound for folds (the staircase
// 2.0 to 2.1 dB off, now 0.6 to 0.7).
TEST(FoldReflectionDiffractionTest, CutGrazingAPlateHasNoStaircaseAtAnySegmentation) {
    const std::string grid =
        SolvedOutput(Deck(WireGridCards({FirstPlate(), SecondPlate()}, 0.1, 2), 21));
    const std::vector<double> gridGains = Gains(grid);
    ASSERT_EQ(gridGains.size(), 76u);
    const std::string plates = PlateCards(FirstPlate(), 1) + PlateCards(SecondPlate(), 2);
    for (const int segments : {5, 11, 21, 41}) {
        const std::string output = SolvedOutput(Deck(plates, segments));
        const std::vector<PatternStep> steps = PatternSteps(PatternCuts(output));
        EXPECT_TRUE(steps.empty()) << segments << " segments: " << DescribeSteps(steps);
        const std::vector<double> gains = Gains(output);
        ASSERT_EQ(gains.size(), gridGains.size()) << segments << " segments";
        EXPECT_LE(RmsDifference(gains, gridGains), 1.1) << segments << " segments";
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
