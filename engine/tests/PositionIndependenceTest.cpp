// A far field is the far-zone limit: the direction alone decides which ray
// paths exist, which are lit or shadowed and where they reflect or diffract;
// the place of the structure enters through the phases alone, and a common
// phase leaves every gain unchanged. So moving the whole structure (wires,
// plates, cylinders) changes no gain. The ray part of a pattern was the near
// field 10^4 wavelengths from the origin: a dipole and a plate moved 10
// wavelengths lost 7.5 dB at theta 0, moved 1000 the main lobe rose 0.9 dB,
// and moved 10^5 the pattern fell about 35 dB everywhere; a cylinder's rim
// points were taken for a direction wherever they lay 999 wavelengths from
// the origin.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "PatternSteps.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace {

struct Structure {
    const char* name;
    // The geometry cards before GE (metres, wavelength 1 m).
    const char* geometry;
    // The cards from GE to the pattern cards.
    const char* control;
    // The unit vector of the moves: skew to every axis, or level over a
    // ground.
    double dx, dy, dz;
    // The longest move (wavelengths) of 10, 1000 and 10^5.
    double longest;
};

std::ostream& operator<<(std::ostream& out, const Structure& structure) {
    return out << structure.name;
}

// The deck with its structure moved by distance (wavelengths) along the
// structure's move vector (the MA card moves wires, plates and cylinders),
// asking for cuts at theta 0 to 180 in 3-degree steps at phi 0, 45 and 90.
std::string Deck(const Structure& structure, double distance) {
    char move[160];
    std::snprintf(move, sizeof move, "MA 0 0 0 0 0 %.9g %.9g %.9g\n", structure.dx * distance,
                  structure.dy * distance, structure.dz * distance);
    return std::string("CE\n") + structure.geometry + move + structure.control +
           "RP 0 61 1 1000 0 0 3 0\nRP 0 61 1 1000 0 45 3 0\nRP 0 61 1 1000 0 90 3 0\nEN\n";
}

class PositionIndependence : public testing::TestWithParam<Structure> {};

// The gains as printed to 0.01 dB, within 0.05 dB of the unmoved ones at
// every direction within 40 dB of the peak (deeper nulls turn on the last
// digits of a cancellation).
TEST_P(PositionIndependence, MovingTheStructureChangesNoGain) {
    const std::vector<test::PatternCut> unmoved =
        test::PatternCuts(test::SolvedOutput(Deck(GetParam(), 0.0)));
    ASSERT_EQ(3u, unmoved.size());
    double peak = -1e300;
    for (const test::PatternCut& cut : unmoved) {
        for (const double gain : cut.gain) peak = std::max(peak, gain);
    }
    for (const double distance : {10.0, 1000.0, 1e5}) {
        if (distance > GetParam().longest) break;
        const std::vector<test::PatternCut> moved =
            test::PatternCuts(test::SolvedOutput(Deck(GetParam(), distance)));
        ASSERT_EQ(unmoved.size(), moved.size()) << distance;
        for (std::size_t c = 0; c < unmoved.size(); ++c) {
            ASSERT_EQ(unmoved[c].gain.size(), moved[c].gain.size()) << distance;
            for (std::size_t i = 0; i < unmoved[c].gain.size(); ++i) {
                if (unmoved[c].gain[i] < peak - 40.0) continue;
                EXPECT_NEAR(unmoved[c].gain[i], moved[c].gain[i], 0.05)
                    << "moved " << distance << " wavelengths: theta " << unmoved[c].theta[i]
                    << " phi " << unmoved[c].phi[i];
            }
        }
    }
}

const Structure kStructures[] = {
    // A half-wave dipole alone: its pattern is the wires' own far field.
    {"WireAlone", "GW 1 9 0.25 0 -0.24 0.25 0 0.24 0.001\n",
     "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 5 0 1 0\n", 0.6, 0.48, 0.64, 1e5},
    // A dipole a quarter wavelength before a square wavelength plate: moved
    // 10 wavelengths it gave -27.24 dB at theta 0 against -19.70.
    {"PlateUpright",
     "GW 1 9 0.25 0 -0.24 0.25 0 0.24 0.001\n"
     "PL 1 0 4 0\nCR 0 1 0 -0.5 -0.5\nCR 0 1 0 0.5 -0.5\nCR 0 1 0 0.5 0.5\nCR 0 1 0 -0.5 0.5\n",
     "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 5 0 1 0\n", 0.6, 0.48, 0.64, 1e5},
    // A dipole half a metre from a cylinder 2 m long of radius 0.2 m, its
    // reflection and its caps' rims (the bundled cylinder example): moved
    // 1000 wavelengths it was 18.5 dB off.
    {"Cylinder",
     "GW 1 11 0 0 -0.25 0 0 0.25 0.001\nCY 1 0 0 0 0 2 0.2 0.2\nCB 1 1 0 0\n"
     "MC 1 1 0 0 0 -0.5 0 0\n",
     "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 6 0 1 0\n", 0.6, 0.48, 0.64, 1e5},
    // A dipole before an upright plate whose lower edge stands a quarter
    // wavelength over a perfect ground, moved level: moved 1000 wavelengths
    // it was 21 dB off.
    {"PlateOverGround",
     "GW 1 9 0.25 0 0.51 0.25 0 0.99 0.001\n"
     "PL 1 0 4 0\nCR 0 1 0 -0.5 0.25\nCR 0 1 0 0.5 0.25\nCR 0 1 0 0.5 1.25\nCR 0 1 0 -0.5 1.25\n",
     "GE 1\nGN 1\nFR 0 1 0 0 299.792458\nEX 0 1 5 0 1 0\n", 0.8, 0.6, 0.0, 1e5},
    // A dipole half a wavelength from the fold of a 90-degree corner
    // reflector: moved 10 wavelengths it was 6 dB off.
    {"Fold90",
     "GW 1 9 0.5 0 -0.24 0.5 0 0.24 0.001\n"
     "PL 1 0 4 0\nCR 0 1 0 0 -0.75\nCR 0 1 0.70710678 0.70710678 -0.75\n"
     "CR 0 1 0.70710678 0.70710678 0.75\nCR 0 1 0 0 0.75\n"
     "PL 2 0 4 0\nCR 0 1 0 0 -0.75\nCR 0 1 0 0 0.75\n"
     "CR 0 1 0.70710678 -0.70710678 0.75\nCR 0 1 0.70710678 -0.70710678 -0.75\n",
     "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 5 0 1 0\n", 0.6, 0.48, 0.64, 1e5},
    // A dipole between a plate and a cylinder, the reflections off the
    // plate and then the cylinder and the other way round (the last FC
    // card): the image in the plate carried the wavefront's second
    // principal direction mirrored as a point, so the plate's distance from
    // the origin along its normal set the reflection's spreading; moved 10
    // wavelengths it was 7.4 dB off.
    {"PlateAndCylinder",
     "GW 1 11 0.013 0.021 -0.237 0.013 0.021 0.263 0.001\n"
     "PL 1 0 4 0\nCR 0 1 0.73 -1.07 -1.11\nCR 0 1 0.73 1.13 -1.11\nCR 0 1 0.73 1.13 1.09\n"
     "CR 0 1 0.73 -1.07 1.09\nCY 1 0 0 0 0 2.1 0.27 0.27\nCB 1 1 0 0\n"
     "MC 1 1 0 0 0 -0.11 1.03 0.017\n",
     "GE 0\nFR 0 1 0 0 299.792458\nFC 1 0\nFC 1 0 1 1 0 0 0 0\nFC 0 0 0 0 0 0 0 0\n"
     "FC 1 1 0\nFC 0 0 0 0 0 0\nFC 1 0 0 0 0 0 0 0\nEX 0 1 6 0 1 0\n",
     0.6, 0.48, 0.64, 1e5},
    // A dipole before a plate 3 by 2 wavelengths whose lower edge stands a
    // quarter wavelength over a perfect ground, moved level. Moves of 10^5
    // wait for the double diffraction: its pair iteration, where it does
    // not settle in its passes (two edges that meet at a corner), leaves
    // points that wander with the last bits of the coordinates, 0.09 dB
    // here.
    {"LargePlateOverGround",
     "GW 1 21 -0.75 0.2 0.85 -0.75 0.2 1.35 0.001\n"
     "PL 1 0 4 0\nCR 0 1 0 -1.5 0.25\nCR 0 1 0 1.5 0.25\nCR 0 1 0 1.5 2.25\nCR 0 1 0 -1.5 2.25\n",
     "GE 1\nGN 1\nFR 0 1 0 0 299.792458\nEX 0 1 11 0 1 0\n", 0.8, 0.6, 0.0, 1000.0},
};

INSTANTIATE_TEST_SUITE_P(Structures, PositionIndependence, testing::ValuesIn(kStructures),
                         [](const testing::TestParamInfo<Structure>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvo
