// A half-wave dipole beside a square plate, solved by the engine from its
// deck: the total field across the plate edges' reflection and shadow
// boundaries, in patterns and in the matrix fill, and the pattern and input
// impedance against the independent model of the same plate, a wire grid
// solved by the engine's own method of moments.
//
// The plate lies in the plane x = 0 and the dipole (11 segments, radius
// 0.001, fed in the middle) stands at distance d in front of it, on the
// plate's axis. An edge at half-width a ends the reflected field on the
// plane through it and the dipole's image (at atan(a / d) from the axis)
// and the direct field on the plane through it and the dipole (at 180
// degrees less that); the edge-diffracted field carries the total on
// across both.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "PlateWireGrid.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

using Cd = std::complex<double>;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// One pattern sample: angles (degrees) and total gain (dB).
struct Sample {
    double theta;
    double phi;
    double gain;
};

// A square plate of half-width a in x = 0, centred on the origin, with
// sides along y and z.
RectangularPlate SquarePlate(double a) {
    return RectangularPlate{Vector3(0.0, -a, -a), Vector3(0.0, 2.0 * a, 0.0),
                            Vector3(0.0, 0.0, 2.0 * a)};
}

// The deck of a half-wave dipole centred at centre along the unit axis,
// beside the plate's cards, with the pattern cards; at 299.7925 MHz, where a
// metre is a wavelength.
std::string DipoleDeck(const Vector3& centre, const Vector3& axis, const std::string& plate,
                       const std::string& patterns) {
    const Vector3 a = centre - axis * 0.25, b = centre + axis * 0.25;
    char wire[200];
    std::snprintf(wire, sizeof wire, "GW 1 11 %.9g %.9g %.9g %.9g %.9g %.9g 0.001\n", a.x, a.y, a.z,
                  b.x, b.y, b.z);
    return "CM dipole beside a plate\nCE\n" + std::string(wire) + plate +
           "GE\nFR 0 1 0 0 299.7925\nEX 0 1 6 0 1.0 0.0\n" + patterns + "EN\n";
}

// An RP card of count samples from (theta, phi) in steps (degrees).
std::string Pattern(int thetaCount, int phiCount, double theta, double phi, double thetaStep,
                    double phiStep) {
    char card[120];
    std::snprintf(card, sizeof card, "RP 0 %d %d 1000 %.9g %.9g %.9g %.9g\n", thetaCount, phiCount,
                  theta, phi, thetaStep, phiStep);
    return card;
}

// The samples of every RADIATION PATTERNS block, one list per block.
std::vector<std::vector<Sample>> PatternBlocks(const std::string& output) {
    std::vector<std::vector<Sample>> blocks;
    for (std::size_t k = 0;; ++k) {
        const auto rows = BlockRows(output, "RADIATION PATTERNS", k);
        if (rows.empty()) break;
        std::vector<Sample> block;
        for (const auto& row : rows) block.push_back({row.at(0), row.at(1), row.at(4)});
        blocks.push_back(block);
    }
    return blocks;
}

double Peak(const std::vector<std::vector<Sample>>& blocks) {
    double peak = -1e30;
    for (const auto& block : blocks) {
        for (const Sample& s : block) peak = std::max(peak, s.gain);
    }
    return peak;
}

struct BoundaryScene {
    const char* name;
    double halfWidth;
    double distance;
    Vector3 axis;
};

std::string SceneName(const testing::TestParamInfo<BoundaryScene>& info) { return info.param.name; }

void PrintTo(const BoundaryScene& scene, std::ostream* out) { *out << scene.name; }

class PatternAcrossBoundaries : public testing::TestWithParam<BoundaryScene> {};

// Every reflection and shadow boundary of the four edges in the two
// principal planes, sampled every 0.1 degree over 2 degrees about it: the
// total gain changes by at most 0.3 dB from sample to sample wherever it
// lies within 20 dB of the peak (the wire grid of the same plate changes by
// 0.06 dB at most there). The side edges (along z) bound the horizontal
// cut, the top and bottom edges the vertical one, so each dipole meets one
// pair of edges with its field along them and the other across them. With
// the segments' near field at the edge as the incident field the total
// jumped by up to 2.5 dB (2 x 2 plate, d = 0.25: +1.6 and -2.5 dB); and a
// sample within 0.01 degree of a boundary took the reflected or direct
// field at the far observer's point but the diffracted one along the exact
// direction, from the other side (+4 dB at d = a, where a sample falls on
// the boundary at 45 degrees).
TEST_P(PatternAcrossBoundaries, GainChangesSmoothly) {
    const BoundaryScene& scene = GetParam();
    const double boundary = std::atan2(scene.halfWidth, scene.distance) / kDegree;
    // The peak from coarse principal cuts; then the windows about the
    // reflection and the shadow boundaries in each plane.
    std::string patterns =
        Pattern(1, 61, 90.0, 0.0, 0.0, 3.0) + Pattern(61, 2, 0.0, 0.0, 3.0, 180.0);
    for (const double phi : {boundary, 180.0 - boundary}) {
        patterns += Pattern(1, 21, 90.0, phi - 1.0, 0.0, 0.1);
    }
    for (const double phi : {0.0, 180.0}) {
        patterns += Pattern(21, 1, 90.0 - boundary - 1.0, phi, 0.1, 0.0);
    }
    const std::string output =
        SolvedOutput(DipoleDeck(Vector3(scene.distance, 0.0, 0.0), scene.axis,
                                PlateCards(SquarePlate(scene.halfWidth), 1), patterns));
    const auto blocks = PatternBlocks(output);
    ASSERT_EQ(6u, blocks.size());
    const double peak = Peak(blocks);
    for (std::size_t b = 2; b < blocks.size(); ++b) {
        const std::vector<Sample>& window = blocks[b];
        ASSERT_EQ(21u, window.size());
        for (std::size_t i = 1; i < window.size(); ++i) {
            const Sample& before = window[i - 1];
            const Sample& after = window[i];
            if (std::max(before.gain, after.gain) < peak - 20.0) continue;
            EXPECT_LE(std::fabs(after.gain - before.gain), 0.3)
                << "from theta " << before.theta << " phi " << before.phi << " to theta "
                << after.theta << " phi " << after.phi << ": " << before.gain << " to "
                << after.gain << " dB (peak " << peak << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    DipoleBesidePlate, PatternAcrossBoundaries,
    testing::Values(BoundaryScene{"Plate2AtQuarterWave", 1.0, 0.25, Vector3(0.0, 0.0, 1.0)},
                    BoundaryScene{"Plate3At0_3", 1.5, 0.3, Vector3(0.0, 0.0, 1.0)},
                    BoundaryScene{"Plate2AtHalfWave", 1.0, 0.5, Vector3(0.0, 0.0, 1.0)},
                    BoundaryScene{"Plate4AcrossSideEdges", 2.0, 0.25, Vector3(0.0, 1.0, 0.0)},
                    BoundaryScene{"Plate2BoundaryOnASample", 1.0, 1.0, Vector3(0.0, 0.0, 1.0)}),
    SceneName);

// The matrix fill across a reflection boundary: as the dipole slides along
// y past the side edge's plane y = 1, the reflection points of all its
// segment pairs leave the plate at once, and the diffracted field must take
// the reflected one over in the near zone too. Over 5e-4 the impedance
// changes by 0.06 ohm on its own; it jumped by 22.6 ohms with the dipole
// along the edge and 2.5 ohms across it, and a diffracted field started
// from the segment's ray field (without the near-field terms of the whole
// path) still left 10.7 and 1.0. 0.5 ohm allowed.
TEST(DipoleBesidePlateTest, ImpedanceIsContinuousAsTheDipolePassesTheEdge) {
    const std::string plate = PlateCards(SquarePlate(1.0), 1);
    for (const Vector3& axis : {Vector3(0.0, 0.0, 1.0), Vector3(0.0, 1.0, 0.0)}) {
        const auto impedance = [&](double y) {
            return FirstInputImpedance(
                SolvedOutput(DipoleDeck(Vector3(0.25, y, 0.0), axis, plate, "XQ\n")));
        };
        const Cd inside = impedance(1.0 - 2.5e-4), outside = impedance(1.0 + 2.5e-4);
        EXPECT_LE(std::abs(outside - inside), 0.5)
            << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << "): " << inside << " to "
            << outside;
    }
}

struct GridScene {
    const char* name;
    RectangularPlate plate;
    double distance;
    Vector3 axis;
};

std::string GridSceneName(const testing::TestParamInfo<GridScene>& info) { return info.param.name; }

void PrintTo(const GridScene& scene, std::ostream* out) { *out << scene.name; }

class AgainstWireGrid : public testing::TestWithParam<GridScene> {};

// The UTD plate against a wire grid of the same plate (spacing 0.1, wire
// radius 0.1 / (2 pi)), the dipole in front of the plate's middle. Over the
// horizontal and vertical cuts in 2-degree steps, where the grid's gain lies
// within 30 dB of its peak: RMS difference at most 1 dB over the lit
// half-space (x > 0: there the direct and reflected fields dominate, and
// the grid's own error is a few tenths of a dB) and 3 dB behind the plate
// (only diffracted fields, which ray optics gives less closely for plates a
// wavelength or two wide); the input impedance within 2 % (the UTD model
// and the grid give 0.3 %). Samples in the plate's plane are left out.
TEST_P(AgainstWireGrid, PatternAndImpedanceAgree) {
    const GridScene& scene = GetParam();
    const std::string patterns =
        Pattern(1, 180, 90.0, 0.0, 0.0, 2.0) + Pattern(91, 2, 0.0, 0.0, 2.0, 180.0);
    const Vector3 centre(scene.distance, 0.0, 0.0);
    const std::string utd =
        SolvedOutput(DipoleDeck(centre, scene.axis, PlateCards(scene.plate, 1), patterns));
    const std::string grid =
        SolvedOutput(DipoleDeck(centre, scene.axis, WireGridCards(scene.plate, 0.1, 2), patterns));
    const Cd zGrid = FirstInputImpedance(grid);
    EXPECT_LE(std::abs(FirstInputImpedance(utd) - zGrid), 0.02 * std::abs(zGrid))
        << FirstInputImpedance(utd) << " against " << zGrid;
    const auto utdBlocks = PatternBlocks(utd), gridBlocks = PatternBlocks(grid);
    ASSERT_EQ(2u, utdBlocks.size());
    ASSERT_EQ(2u, gridBlocks.size());
    const double peak = Peak(gridBlocks);
    double lit = 0.0, behind = 0.0;
    int litCount = 0, behindCount = 0;
    for (std::size_t b = 0; b < utdBlocks.size(); ++b) {
        ASSERT_EQ(gridBlocks[b].size(), utdBlocks[b].size());
        for (std::size_t i = 0; i < utdBlocks[b].size(); ++i) {
            const Sample& s = utdBlocks[b][i];
            const double reference = gridBlocks[b][i].gain;
            if (reference < peak - 30.0) continue;
            // x of the direction: in front of the plate (+), behind it (-).
            const double x = std::sin(s.theta * kDegree) * std::cos(s.phi * kDegree);
            const double error = s.gain - reference;
            if (x > 1e-6) {
                lit += error * error;
                ++litCount;
            } else if (x < -1e-6) {
                behind += error * error;
                ++behindCount;
            }
        }
    }
    ASSERT_GT(litCount, 100);
    ASSERT_GT(behindCount, 50);
    EXPECT_LE(std::sqrt(lit / litCount), 1.0);
    EXPECT_LE(std::sqrt(behind / behindCount), 3.0);
}

INSTANTIATE_TEST_SUITE_P(DipoleBesidePlate, AgainstWireGrid,
                         testing::Values(GridScene{"Plate2AlongSideEdges", SquarePlate(1.0), 0.25,
                                                   Vector3(0.0, 0.0, 1.0)},
                                         GridScene{"Plate1By1_5Tilted",
                                                   RectangularPlate{Vector3(0.0, -0.5, -0.75),
                                                                    Vector3(0.0, 1.0, 0.0),
                                                                    Vector3(0.0, 0.0, 1.5)},
                                                   0.3, Vector3(0.0, 0.6, 0.8)}),
                         GridSceneName);

}  // namespace
}  // namespace test
}  // namespace orvo
