// Ray fields are continuous: a dipole beside plates, folds, trihedrals,
// cylinders and grounds gives a pattern without steps, whatever the
// structure's orientation and however finely the dipole is segmented. A ray
// term whose reflection or diffraction point leaves its surface hands over
// to the term that carries the field on (a diffraction or a transition), so
// no term appears or vanishes abruptly between neighbouring directions.
// Each structure runs at two segmentations of its dipole: a term switched
// per segment draws a staircase whose steps move with the segmentation.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PatternSteps.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace {

// The most steps a structure's four cuts may hold, and the largest step
// (dB): a step in a continuous pattern sampled at 0.2 degree comes only from
// a narrow lobe's curvature, never above these.
constexpr std::size_t kAllowedSteps = 2;
constexpr double kLargestAllowedStep = 0.3;

struct Structure {
    const char* name;
    // The deck up to the FC or GE cards: "%SEG%" stands for the dipole's
    // segment count and "%MID%" for its middle segment.
    const char* geometry;
    // The cards between GE and the pattern cards (FR, FC, EX, GN, ...),
    // with "%MID%" for the dipole's middle segment.
    const char* control;
};

std::ostream& operator<<(std::ostream& out, const Structure& structure) {
    return out << structure.name;
}

std::string Replaced(std::string text, const std::string& key, int value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.replace(at, key.size(), std::to_string(value));
    }
    return text;
}

std::string Deck(const Structure& structure, int segments) {
    const std::string deck = std::string("CE\n") + structure.geometry + structure.control +
                             test::FourCutCards() + "EN\n";
    return Replaced(Replaced(deck, "%SEG%", segments), "%MID%", segments / 2 + 1);
}

class PatternContinuity : public testing::TestWithParam<Structure> {};

TEST_P(PatternContinuity, FourFineCutsHaveNoStepsAtEitherSegmentation) {
    for (const int segments : {11, 21}) {
        const std::string output = test::SolvedOutput(Deck(GetParam(), segments));
        const std::vector<test::PatternStep> steps = test::PatternSteps(test::PatternCuts(output));
        EXPECT_LE(steps.size(), kAllowedSteps)
            << segments << " segments: " << test::DescribeSteps(steps);
        EXPECT_LE(test::LargestStep(steps), kLargestAllowedStep)
            << segments << " segments: " << test::DescribeSteps(steps);
    }
}

// One row per structure; each row's figures before the change are in its
// comment.
const Structure kStructures[] = {
    // A half-wave dipole a quarter wavelength before a square wavelength
    // plate, every default component: the double diffraction drew 32 steps of
    // up to 0.18 dB at 11 segments.
    {"PlateUpright",
     "GW 1 %SEG% 0.25 0 -0.24 0.25 0 0.24 0.001\n"
     "PL 1 0 4 0\nCR 0 1 0 -0.5 -0.5\nCR 0 1 0 0.5 -0.5\nCR 0 1 0 0.5 0.5\nCR 0 1 0 -0.5 0.5\n",
     "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 %MID% 0 1 0\n"},
    // The upright plate and its dipole turned 30 degrees about y: the
    // double diffraction drew 45 steps of up to 0.33 dB at 11 segments.
    {"PlateTurned30AboutY",
     "GW 1 %SEG% 0.096506351 0 -0.332846097 0.336506351 0 0.082846097 0.001\n"
     "PL 1 0 4 0\nCR 0 1 -0.25 -0.5 -0.433012702\nCR 0 1 -0.25 0.5 -0.433012702\n"
     "CR 0 1 0.25 0.5 0.433012702\nCR 0 1 0.25 -0.5 0.433012702\n",
     "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 %MID% 0 1 0\n"},
    // A vertical dipole beside a square wavelength plate standing upright,
    // turned 30 degrees about the vertical (its centre 0.6 from the dipole,
    // so that no edge lies exactly on a direction of the cuts): the double
    // diffraction drew 169 steps of up to 0.81 dB at 11 segments.
    {"PlateTurned30AboutZ",
     "GW 1 %SEG% 0 0 0.25 0 0 0.75 0.001\n"
     "PL 1 0 4 0\nCR 0 1 0.85 -0.433012702 0\nCR 0 1 0.35 0.433012702 0\n"
     "CR 0 1 0.35 0.433012702 1\nCR 0 1 0.85 -0.433012702 1\n",
     "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 %MID% 0 1 0\n"},
    // A 2.3 wavelength plate turned about all three axes, the single
    // plate's paths and the triple diffraction (D-D-D) on: 82 steps of up
    // to 0.31 dB at 11 segments.
    {"TripleDiffractionPlate",
     "GW 1 %SEG% -0.159307211 0.081706493 -0.194023868 0.052601548 0.100674562 0.258452529 "
     "0.001\n"
     "PL 1 0 4 0\nCR 0 1 0.634161837 -0.587356641 -1.519954256\n"
     "CR 0 1 -0.570013762 1.311422283 -1.035599298\nCR 0 1 0.404766528 1.398675401 1.045792130\n"
     "CR 0 1 1.608942127 -0.500103523 0.561437172\n",
     "GE 0\nFR 0 1 0 0 299.792458\nFC 1 0\nFC 1 0 1 1 0 0 0 0\nFC 0 0 0 0 0 0 0 1\nFC 1 1 0\n"
     "FC 0 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\nEX 0 1 %MID% 0 1 0\n"},
};

INSTANTIATE_TEST_SUITE_P(Structures, PatternContinuity, testing::ValuesIn(kStructures),
                         [](const testing::TestParamInfo<Structure>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvo
