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

// Plate 1 from the fold (the z axis) towards azimuth `azimuth` (degrees),
// 1.9 wide and 2.3 along the fold, plate 2 towards `azimuth` less the
// fold's angle.
RectangularPlate FirstPlate(double azimuth = 62.7) {
    return {Vector3(0.0, 0.0, -1.13),
            Vector3(std::cos(azimuth * kDegree), std::sin(azimuth * kDegree), 0.0) * 1.9,
            Vector3(0.0, 0.0, 2.3)};
}

RectangularPlate SecondPlate(double azimuth = -47.3) {
    return {Vector3(0.0, 0.0, -1.13), Vector3(0.0, 0.0, 2.3),
            Vector3(std::cos(azimuth * kDegree), std::sin(azimuth * kDegree), 0.0) * 1.9};
}

// The deck: a dipole of segments segments from (x, y, -0.237) to (x, y,
// 0.263), fed at its middle, the structure cards and the cuts.
std::string Deck(const std::string& structure, int segments, double x, double y,
                 const std::string& cuts) {
    char dipole[160];
    std::snprintf(dipole, sizeof dipole, "GW 1 %d %.9f %.9f -0.237 %.9f %.9f 0.263 0.001\n",
                  segments, x, y, x, y);
    char source[40];
    std::snprintf(source, sizeof source, "EX 0 1 %d 0 1 0\n", segments / 2 + 1);
    return std::string("CM fold\nCE\n") + dipole + structure + "GE 0\nFR 0 1 0 0 299.792458\n" +
           source + cuts + "EN\n";
}

// The 110-degree fold's deck: the dipole 0.61 from the fold towards azimuth
// 9.66 degrees and the cut theta 20.04 to 35.04 degrees at 0.2 degree, phi
// 62.9 (0.2 degree off plate 1's plane).
std::string Deck(const std::string& structure, int segments) {
    return Deck(structure, segments, 0.604658992, 0.102944179,
                "RP 0 76 1 1000 20.0371 62.9 0.2 0\n");
}

// The total gains (dB) of the cuts, one after the other.
std::vector<double> Gains(const std::string& output) {
    std::vector<double> gains;
    for (const PatternCut& cut : PatternCuts(output)) {
        gains.insert(gains.end(), cut.gain.begin(), cut.gain.end());
    }
    return gains;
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

// At a right angle the edges next to the fold's ends stand upright on the
// other plate, and the image of each in that plate continues it: as the
// direction turns, the source's image in one plate diffracts at the other
// plate's edge up to the corner, and beyond it the source's field
// diffracts at the same edge and reflects on the first plate (the two paths
// mirror each other there). But the first plate's rim bounds both
// reflections: the reflection point crosses it where the diffraction point
// passes the corner, and one of the two paths left the plate there, per
// dipole segment, with nothing to carry it on. Now the reflection passes
// the rim by the knife edge, half on it, so the one path hands the field
// to the other. The phi-0 cut up and down beside the fold's ends (theta 20
// to 32 and 148 to 160): before, 16 and 17 steps of up to 0.31 and 0.15 dB
// at 5 and 11 segments (none at 21 and 41). What may stay is a single
// sample where a direction falls within 0.001 wavelength of the corner,
// where neither path is taken (the shortest distance between a reflection
// and a diffraction point); the cut stays within the folds' 1.1 dB rms of
// the wire grid.
TEST(FoldReflectionDiffractionTest, RightAngleFoldsEndsHandTheFieldOnAtAnySegmentation) {
    const std::string cuts = "RP 0 61 1 1000 20 0 0.2 0\nRP 0 61 1 1000 148 0 0.2 0\n";
    const double x = 0.604499752;
    const double y = 0.081731573;
    const std::vector<RectangularPlate> plates = {FirstPlate(52.7), SecondPlate(-37.3)};
    const std::vector<double> gridGains =
        Gains(SolvedOutput(Deck(WireGridCards(plates, 0.1, 2), 21, x, y, cuts)));
    ASSERT_EQ(gridGains.size(), 122u);
    const std::string structure = PlateCards(plates[0], 1) + PlateCards(plates[1], 2);
    for (const int segments : {5, 11, 21, 41}) {
        const std::string output = SolvedOutput(Deck(structure, segments, x, y, cuts));
        const std::vector<PatternStep> steps = PatternSteps(PatternCuts(output));
        EXPECT_LE(steps.size(), 2u) << segments << " segments: " << DescribeSteps(steps);
        EXPECT_LE(LargestStep(steps), 0.2) << segments << " segments: " << DescribeSteps(steps);
        const std::vector<double> gains = Gains(output);
        ASSERT_EQ(gains.size(), gridGains.size()) << segments << " segments";
        EXPECT_LE(RmsDifference(gains, gridGains), 1.1) << segments << " segments";
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
