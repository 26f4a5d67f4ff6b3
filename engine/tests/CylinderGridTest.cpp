// A dipole beside a capped cylinder, and one on its axis above a cap: the
// UTD cylinder against the same cylinder as a wire grid (axial wires and
// rings 0.1 wavelength apart, caps of rings and spokes) solved by the
// method of moments, a model that shares no code with the ray paths. Both
// decks run through the engine at 299.7925 MHz (one metre is one
// wavelength). And a monopole on a cap, against a body-of-revolution
// solution (at its test).
//
// The grid converges: the input impedance of the dipole on the axis moves
// from 85.53 + j46.76 to 85.13 + j46.58 ohm as the spacing goes from 0.14 to
// 0.07 wavelength (0.5 %), and that of a dipole 0.5 wavelength from a
// cylinder of radius 0.5 and length 3 by 0.2 % (0.14, 0.1 and 0.07); the
// wires' radius is the spacing over 2 pi.
//
// What the ray model must give, beside the grid: no sample more than 6 dB
// above the grid where the grid lies within 30 dB of its peak (the rays
// behind and above a cylinder once rose 18 dB above it at a caustic of the
// rim's rays), none above the grid's peak by more than 1 dB, no sample
// without any field there (the pattern once printed -999.99 where no path
// reached), no jump above 1 dB per 0.1 degree across the angles where rays
// meet or end (outside the pattern's nulls), and the input impedance within
// 3 % where the dipole stands beside the cylinder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "CylinderWireGrid.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

// A half-wave dipole along z (radius 0.001 wavelength) centred at (x, 0, z),
// fed at its middle segment.
struct Dipole {
    double x;
    double z;
    int segments;
};

struct GridCase {
    const char* name;
    CylinderWireGrid cylinder;
    Dipole dipole;
    // The RP cards compared with the grid.
    std::vector<std::string> cuts;
    // RP cards in steps of 0.1 degree across caustics and boundaries, run
    // on the ray model alone.
    std::vector<std::string> windows;
    bool impedance;  // the impedance compared (the dipole beside the cylinder)
};

// Case names in test listings.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

std::string DipoleCards(const Dipole& d) {
    char card[160];
    std::snprintf(card, sizeof card, "GW 1 %d %.4f 0 %.4f %.4f 0 %.4f 0.001\n", d.segments, d.x,
                  d.z - 0.25, d.x, d.z + 0.25);
    return card;
}

std::string CylinderCards(const CylinderWireGrid& c) {
    char card[200];
    std::snprintf(card, sizeof card, "CY 1 0 %.4f %.4f %.4f %.4f %.4f %.4f\nCB 1 1 0 0\n",
                  c.centreX, c.centreY, c.centreZ, c.length, c.radius, c.radius);
    return card;
}

std::string Deck(const GridCase& c, const std::string& structure,
                 const std::vector<std::string>& requests) {
    std::string deck = "CM cylinder and dipole\nCE\n" + DipoleCards(c.dipole) + structure +
                       "GE\nFR 0 1 0 0 299.7925\nEX 0 1 " +
                       std::to_string((c.dipole.segments + 1) / 2) + " 0 1.0 0.0\n";
    for (const std::string& card : requests) deck += card + "\n";
    return deck + "EN\n";
}

// The total gain (dB) of every row of the first count pattern blocks.
std::vector<std::vector<double>> Totals(const std::string& output, std::size_t count) {
    std::vector<std::vector<double>> cuts;
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<double> totals;
        for (const std::vector<double>& row : BlockRows(output, "RADIATION PATTERNS", k)) {
            totals.push_back(row[4]);
        }
        cuts.push_back(totals);
    }
    return cuts;
}

std::complex<double> Impedance(const std::string& output) {
    const std::vector<InputRow> rows = InputParameters(output);
    return rows.empty() ? std::complex<double>()
                        : std::complex<double>(rows[0].resistance, rows[0].reactance);
}

class CylinderGrid : public testing::TestWithParam<GridCase> {};

TEST_P(CylinderGrid, RaysStayWithTheGrid) {
    const GridCase& c = GetParam();
    int segments = 0;
    const SolvedDeck grid =
        SolveDeck(Deck(c, CylinderWireGridCards(c.cylinder, 2, &segments), c.cuts));
    std::vector<std::string> requests = c.cuts;
    requests.insert(requests.end(), c.windows.begin(), c.windows.end());
    const SolvedDeck rays = SolveDeck(Deck(c, CylinderCards(c.cylinder), requests));
    ASSERT_EQ(0, grid.exitCode) << grid.console;
    ASSERT_EQ(0, rays.exitCode) << rays.console;

    const auto gridCuts = Totals(grid.output, c.cuts.size());
    const auto rayCuts = Totals(rays.output, c.cuts.size() + c.windows.size());
    double peak = -1e9;
    for (const auto& cut : gridCuts) {
        for (double total : cut) peak = std::max(peak, total);
    }
    for (std::size_t k = 0; k < c.cuts.size(); ++k) {
        ASSERT_EQ(gridCuts[k].size(), rayCuts[k].size()) << c.cuts[k];
        for (std::size_t j = 0; j < gridCuts[k].size(); ++j) {
            const double g = gridCuts[k][j];
            const double r = rayCuts[k][j];
            EXPECT_LE(r, peak + 1.0) << c.cuts[k] << ", sample " << j;
            if (g < peak - 30.0) continue;
            EXPECT_LE(r - g, 6.0) << c.cuts[k] << ", sample " << j << ": " << r << " against " << g;
            EXPECT_GT(r, -999.0) << c.cuts[k] << ", sample " << j;
        }
    }
    double rayPeak = -1e9;
    for (const auto& cut : rayCuts) {
        for (double total : cut) rayPeak = std::max(rayPeak, total);
    }
    for (std::size_t k = c.cuts.size(); k < rayCuts.size(); ++k) {
        const std::vector<double>& window = rayCuts[k];
        ASSERT_GE(window.size(), 2u) << c.windows[k - c.cuts.size()];
        for (std::size_t j = 1; j < window.size(); ++j) {
            // A pattern null (30 dB under the peak) may fall steeply.
            if (std::min(window[j], window[j - 1]) < rayPeak - 30.0) continue;
            EXPECT_LE(std::fabs(window[j] - window[j - 1]), 1.0)
                << c.windows[k - c.cuts.size()] << ", step " << j;
        }
    }
    if (c.impedance) {
        const std::complex<double> zGrid = Impedance(grid.output);
        const std::complex<double> zRays = Impedance(rays.output);
        EXPECT_LE(std::abs(zRays - zGrid), 0.03 * std::abs(zGrid)) << zRays << " against " << zGrid;
    }
}

CylinderWireGrid Cylinder(double x, double radius, double length, double spacing) {
    CylinderWireGrid grid;
    grid.centreX = x;
    grid.radius = radius;
    grid.length = length;
    grid.spacing = spacing;
    return grid;
}

const GridCase kCases[] = {
    // The small cylinder whose caps' double diffraction gave 22.85 dBi at
    // grazing (theta 90, phi 0): the dipole at the origin looks past both
    // caps; behind the cylinder in the horizontal cut. The model is
    // symmetric in z = 0 and y = 0: half of each cut.
    {"SmallCylinder",
     Cylinder(1.0, 0.2, 1.0, 0.1),
     {0.0, 0.0, 5},
     {"RP 0 46 1 1000 0 0 2 0", "RP 0 1 61 1000 90 0 0 3"},
     {"RP 0 11 1 1000 89.5 0 0.1 0", "RP 0 1 11 1000 90 179.5 0 0.1"},
     true},
    // A dipole 0.3 wavelength from a cylinder of radius 0.3: behind it the
    // rays from the rim points near the dipole meet (their caustic lies
    // near theta 39 in the back cut for the middle segment). Symmetric in
    // z = 0 and y = 0.
    {"BehindTheCylinder",
     Cylinder(0.0, 0.3, 1.8, 0.14),
     {0.6, 0.0, 11},
     {"RP 0 31 1 1000 0 180 3 0", "RP 0 23 1 1000 0 0 4 0", "RP 0 1 46 1000 90 0 0 4"},
     {"RP 0 11 1 1000 38.5 180 0.1 0", "RP 0 11 1 1000 89.5 180 0.1 0"},
     true},
    // The dipole on the axis 0.25 wavelength above a cap: every rim point
    // diffracts towards the axis (a ring caustic), whose rim integral gives
    // the rim's part of the impedance; the rim lies 0.4 wavelength from
    // the dipole, within its near field, and the currents of the integral
    // are driven by that near field and radiate their own (83.04 + j48.06
    // against the grid's 85.29 + j46.64; with the far-zone fields alone
    // 81.30 + j49.94, 5 % off). The pattern is the same in every cut.
    {"OnTheAxis",
     Cylinder(0.0, 0.3, 1.2, 0.1),
     {0.0, 1.1, 11},
     {"RP 0 46 1 1000 0 0 4 0"},
     {"RP 0 11 1 1000 0 0 0.1 0", "RP 0 11 1 1000 172 0 0.1 0"},
     true},
};

INSTANTIATE_TEST_SUITE_P(, CylinderGrid, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GridCase>& info) {
                             return std::string(info.param.name);
                         });

// A quarter-wave monopole (5 segments, radius 0.001) standing at the centre
// of the top cap of a closed cylinder of radius 0.5 and length 1, fed at its
// base: the rim, half a wavelength away, diffracts back onto it from the
// whole ring (a caustic along the axis). The rim's part of the impedance is
// what the cylinder adds to the monopole over an infinite ground (GN 1, the
// cap's image alone). Reference: a body-of-revolution method-of-moments
// solution of the same closed body and monopole (total currents along the
// generating curve, rooftop basis, Galerkin testing, the ring kernels by
// complete elliptic integrals), whose rim part stays within 0.3 ohm as its
// cells go from 0.04 to 0.01 wavelength, checked against the half-wave
// dipole, the monopole on caps growing to 4.2 wavelengths (which tends to
// the image alone) and the grid of the dipole on the axis above: 7.0 + j6.7
// ohms.
// (Wire grids are no reference here: the monopole's junction with the cap's
// hub of spokes moves the grid's impedance by 6 ohms with the monopole's
// segmentation.) The tolerance, 2.9 ohms, is 5 % of the impedance. With the
// rim integral's currents driven by the far-zone field and radiating their
// far-zone field alone, the rim's part was 0.45 + j7.64 (6.6 ohms off).
TEST(CylinderBodyOfRevolution, RimOfTheCapUnderAMonopole) {
    const std::string monopoleOnCap =
        "CM monopole on a cap\nCE\nGW 1 5 0 0 0.5 0 0 0.75 0.001\nCY 1 0 0 0 0 1 0.5 0.5\n"
        "CB 1 1 0 0\nGE\nFR 0 1 0 0 299.7925\nEX 0 1 1 0 1.0 0.0\nXQ\nEN\n";
    const std::string monopoleOverGround =
        "CM monopole over the ground\nCE\nGW 1 5 0 0 0 0 0 0.25 0.001\nGE\nGN 1\n"
        "FR 0 1 0 0 299.7925\nEX 0 1 1 0 1.0 0.0\nXQ\nEN\n";
    const SolvedDeck cap = SolveDeck(monopoleOnCap);
    const SolvedDeck ground = SolveDeck(monopoleOverGround);
    ASSERT_EQ(0, cap.exitCode) << cap.console;
    ASSERT_EQ(0, ground.exitCode) << ground.console;
    const std::complex<double> rim = Impedance(cap.output) - Impedance(ground.output);
    EXPECT_LE(std::abs(rim - std::complex<double>(7.0, 6.7)), 2.9) << rim;
}

}  // namespace
}  // namespace test
}  // namespace orvo
