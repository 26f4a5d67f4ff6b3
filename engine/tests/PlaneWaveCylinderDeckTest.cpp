// Capped cylinders without wires lit by a plane wave: the far zone (the
// scattering cross-section over the square of the wavelength in the gain
// column, r E in the field columns) against physical optics in closed form,
// the forward-scatter theorem, and the same cylinder as a wire grid solved by
// the method of moments. One metre is one wavelength at the engine's default
// 299.7925 MHz.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "CylinderWireGrid.h"
#include "PlaneWaveWireGrid.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

constexpr double kPi = 3.14159265358979323846;
// A pattern row without its sense word: theta, phi, three gains, axial
// ratio, tilt, |E_theta|, its phase, |E_phi|, its phase.
constexpr std::size_t kTotalGain = 4;
constexpr std::size_t kThetaMagnitude = 7;
constexpr std::size_t kThetaPhase = 8;
constexpr std::size_t kPhiMagnitude = 9;
constexpr std::size_t kPhiPhase = 10;

// The circular cylinder of radius a and length L along z about the origin,
// both caps flat and diffracting.
std::string CylinderCards(double radius, double length) {
    char cards[160];
    std::snprintf(cards, sizeof cards, "CY 1 0 0 0 0 %.4f %.4f %.4f\nCB 1 1 0 0\n", length, radius,
                  radius);
    return cards;
}

// An EX 1 card for one incidence from (theta, phi), polarisation angle eta,
// and an RP card for one direction (theta, phi) in the far zone.
std::string Incidence(double theta, double phi, double eta) {
    char card[80];
    std::snprintf(card, sizeof card, "EX 1 1 1 0 %.4f %.4f %.4f 0 0\n", theta, phi, eta);
    return card;
}
std::string Direction(double theta, double phi) {
    char card[80];
    std::snprintf(card, sizeof card, "RP 0 1 1 1000 %.4f %.4f 0 0\n", theta, phi);
    return card;
}

// sin x / x.
double Sinc(double x) { return std::fabs(x) < 1e-9 ? 1.0 : std::sin(x) / x; }

// Backscatter of a cylinder of radius 0.5 and length 3 wavelengths (k a =
// pi) in the closed forms of physical optics. From the side, at the angle
// theta to the axis, the lit half of the curved surface gives (stationary
// phase around it, exact along it)
//     sigma / lambda^2 = 2 pi a L^2 sin(theta) sinc^2(k L cos theta),
// whatever the polarisation; along the axis the flat cap gives
//     sigma / lambda^2 = 4 pi (pi a^2)^2.
struct BackscatterCase {
    const char* name;
    double theta;
    double eta;
    double tolerance;  // dB
};

class CylinderBackscatter : public testing::TestWithParam<BackscatterCase> {};

constexpr double kRadius = 0.5;
constexpr double kLength = 3.0;

double PhysicalOpticsBackscatter(double theta) {
    if (theta == 0.0) return 4.0 * kPi * std::pow(kPi * kRadius * kRadius, 2);
    const double t = theta * kPi / 180.0;
    const double s = Sinc(2.0 * kPi * kLength * std::cos(t));
    return 2.0 * kPi * kRadius * kLength * kLength * std::sin(t) * s * s;
}

TEST_P(CylinderBackscatter, FollowsPhysicalOptics) {
    const BackscatterCase& c = GetParam();
    const auto run = SolveDeck(PlaneWaveDeck(
        CylinderCards(kRadius, kLength), Incidence(c.theta, 0.0, c.eta) + Direction(c.theta, 0.0)));
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const auto rows = BlockRows(run.output, "RADIATION PATTERNS");
    ASSERT_EQ(rows.size(), 1u);
    const double expected = 10.0 * std::log10(PhysicalOpticsBackscatter(c.theta));
    EXPECT_NEAR(rows[0][kTotalGain], expected, c.tolerance);
}

// The tolerances: the closed forms leave out the rims' fringe waves and
// take the stationary phase around the lit half, which at k a = pi moves
// the broadside value by 0.4 dB (measured) and the first side lobe of the
// sinc (-3.9 dB, k L cos theta = pi / 2) by 0.3 dB; at the second (-13.6
// dB, 3 pi / 2) the rims add up to a quarter of the curved surface's
// field (1.2 dB measured). Along the axis the cap's face currents alone,
// the curved surface grazed (0.1 dB).
const BackscatterCase kBackscatter[] = {
    {"BroadsideAlongAxis", 90.0, 0.0, 0.5},
    {"BroadsideAcrossAxis", 90.0, 90.0, 0.5},
    {"FirstLobeAlongAxis", 85.2198, 0.0, 0.5},
    {"FirstLobeAcrossAxis", 85.2198, 90.0, 0.5},
    {"SecondLobeAlongAxis", 75.5225, 0.0, 1.5},
    {"SecondLobeAcrossAxis", 75.5225, 90.0, 1.5},
    {"EndOn", 0.0, 0.0, 0.5},
};

INSTANTIATE_TEST_SUITE_P(, CylinderBackscatter, testing::ValuesIn(kBackscatter),
                         [](const testing::TestParamInfo<BackscatterCase>& info) {
                             return std::string(info.param.name);
                         });

// Broadside, the bistatic pattern in the plane of the axis (theta from the
// axis, the wave from theta 90, phi 0) in the same closed form: the lit
// half's stationary phase about the generator facing the bisector, exact
// along the length,
//     |r E| = L |sinc(pi L cos theta)| sqrt(a / (1 + sin theta)) p,
// p = sin theta with E along the axis, 1 with E across it.
TEST(CylinderBistatic, AxialPlaneFollowsPhysicalOptics) {
    struct Polarisation {
        double eta;
        std::size_t column;
        bool alongAxis;
    };
    for (const Polarisation& p :
         {Polarisation{0.0, kThetaMagnitude, true}, Polarisation{90.0, kPhiMagnitude, false}}) {
        const auto run = SolveDeck(PlaneWaveDeck(
            CylinderCards(0.5, 3.0), Incidence(90.0, 0.0, p.eta) + "RP 0 7 1 1000 60 0 5 0\n"));
        ASSERT_EQ(run.exitCode, 0) << run.console;
        const auto rows = BlockRows(run.output, "RADIATION PATTERNS");
        ASSERT_EQ(rows.size(), 7u);
        const double peak = 3.0 * std::sqrt(0.25);
        for (const auto& row : rows) {
            const double t = row[0] * kPi / 180.0;
            const double expected = 3.0 * std::fabs(Sinc(kPi * 3.0 * std::cos(t))) *
                                    std::sqrt(0.5 / (1.0 + std::sin(t))) *
                                    (p.alongAxis ? std::sin(t) : 1.0);
            const double below = 20.0 * std::log10(peak / expected);
            // Within 10 dB of the peak the curved surface dominates: 1 dB
            // (0.4 dB measured); down to 20 dB under it the rims' share
            // grows: 2 dB (1.8 measured); the nulls are the rims' alone.
            if (below > 20.0) continue;
            EXPECT_NEAR(20.0 * std::log10(row[p.column] / expected), 0.0, below > 10.0 ? 2.0 : 1.0)
                << "eta " << p.eta << ", theta " << row[0];
        }
    }
}

// The forward-scatter theorem: straight through, the scattered field is the
// one that cancels the incident wave behind the shadow of area A, r E =
// -j (A / lambda) E_i, whatever the body's shape behind the lit surface.
// The print's components turn with the directions: E_phi forward (phi 180)
// is -E_phi of the incidence (phi 0), and so is E_theta through the poles.
// The physical-optics currents (curved surface and caps, the rims' fringe
// currents switched off) meet it exactly. The ends add their own share where
// the wave grazes a face and the forward direction runs along it (the caps
// from the side, the curved surface end-on), which the same cylinders as
// wire grids solved by the method of moments measure (the grids of
// CylinderWireGrid.h): from the side, radius 0.5, the part of the forward
// field that does not grow with the length (lengths 2, 3 and 4, spacing
// 0.14), 0.20 at -22 degrees with E along the axis and 0.46 at 77 degrees
// across it; end-on, radius 1.5, length 3, the whole field 9.23 at 83.6
// degrees at spacing 0.15 (9.29 at 84.4 at 0.2), 31 % above A. (From the
// side the grids' forward field per unit length is also 30 % above and 17 %
// below PO's, the creeping waves about a cylinder of k a = pi, which
// physical optics leaves out.)
struct ForwardCase {
    const char* name;
    double radius;
    double theta;  // of incidence, from phi 0; the forward direction opposite
    double eta;
    std::size_t column;
    double area;   // the shadow's, square wavelengths
    double phase;  // of the printed component, degrees
    // The ends' share on the wire grid, printed as the component is.
    double endsMagnitude;
    double endsPhase;
};

class CylinderForward : public testing::TestWithParam<ForwardCase> {};

TEST_P(CylinderForward, CancelsTheShadow) {
    const ForwardCase& c = GetParam();
    const auto forward = [&](const std::string& components) {
        const auto run =
            SolveDeck(PlaneWaveDeck(CylinderCards(c.radius, 3.0),
                                    components + Incidence(c.theta, 0.0, c.eta) +
                                        Direction(180.0 - c.theta, c.theta == 0.0 ? 0.0 : 180.0)));
        EXPECT_EQ(run.exitCode, 0) << run.console;
        const auto rows = BlockRows(run.output, "RADIATION PATTERNS");
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::vector<double>(11, 0.0) : rows[0];
    };
    const std::vector<double> faces = forward(
        "FC 1 1\nFC 1 1 1 1 1 1 1 1\nFC 0 0 0 0 0 0 0 0\nFC 1 0 1\nFC 1 1 1 1 1 1\n"
        "FC 1 1 1 1 1 1 1 1\n");
    // The print keeps five digits; the stationary phase along the lit
    // surface is exact straight through (0.2 % measured).
    EXPECT_NEAR(faces[c.column] / c.area, 1.0, 0.005);
    EXPECT_NEAR(faces[c.column + 1], c.phase, 0.5);
    const std::vector<double> whole = forward("");
    const double radians = kPi / 180.0;
    const std::complex<double> expected =
        std::polar(c.area, c.phase * radians) + std::polar(c.endsMagnitude, c.endsPhase * radians);
    // 3 % and 6 degrees: the grids' refinement moves them by 0.6 %, the
    // model lies within 2.6 % and 5 degrees of them.
    EXPECT_NEAR(whole[c.column] / std::abs(expected), 1.0, 0.03);
    EXPECT_NEAR(whole[c.column + 1], std::arg(expected) / radians, 6.0);
    // Nothing in the other component: the polarisation goes straight on.
    EXPECT_EQ(whole[c.column == kThetaMagnitude ? kPhiMagnitude : kThetaMagnitude], 0.0);
}

const ForwardCase kForward[] = {
    {"SideAlongAxis", 0.5, 90.0, 0.0, kThetaMagnitude, 3.0, -90.0, 0.20, -22.0},
    {"SideAcrossAxis", 0.5, 90.0, 90.0, kPhiMagnitude, 3.0, 90.0, 0.46, 77.0},
    {"EndOn", 1.5, 0.0, 0.0, kThetaMagnitude, kPi * 1.5 * 1.5, 90.0, 2.34, 63.9},
};

INSTANTIATE_TEST_SUITE_P(, CylinderForward, testing::ValuesIn(kForward),
                         [](const testing::TestParamInfo<ForwardCase>& info) {
                             return std::string(info.param.name);
                         });

// Near grazing: the cylinder of radius 0.5 and length 2 lit nearly along its
// axis (the curved surface grazed) and nearly broadside with E across the
// axis (the caps grazed edge-on, E in their plane), forward. The same
// cylinder as a wire grid (spacing 0.14; 0.1 moves it by 0.1 dB) gives
// 13.90, 13.90, 13.91 and 14.66 dB at 0, 0.3, 3 and 10 degrees off the axis
// (a shadow 1.8 times the cross-section's, formed along the length) and
// 17.22 at 89, 90 and 91 degrees. The rims' fringe currents of infinite faces
// gave 9.15, 49.8, 22.4 and 33.5 dB, and 25.2 at 91.
TEST(CylinderNearGrazing, ForwardFieldFollowsTheWireGrid) {
    struct Case {
        double theta;
        double eta;
        double grid;
    };
    const Case cases[] = {{0.0, 0.0, 13.90},  {0.3, 0.0, 13.90},   {3.0, 90.0, 13.91},
                          {10.0, 0.0, 14.66}, {89.0, 90.0, 17.22}, {90.0, 90.0, 17.22},
                          {91.0, 90.0, 17.22}};
    std::string control;
    for (const Case& c : cases) {
        control += Incidence(c.theta, 0.0, c.eta) +
                   Direction(180.0 - c.theta, c.theta == 0.0 ? 0.0 : 180.0);
    }
    const auto run = SolveDeck(PlaneWaveDeck(CylinderCards(0.5, 2.0), control));
    ASSERT_EQ(run.exitCode, 0) << run.console;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto rows = BlockRows(run.output, "RADIATION PATTERNS", i);
        ASSERT_EQ(rows.size(), 1u) << i;
        // 2 dB: the curved surface's physical optics at k a = pi lies 0.3 dB
        // above the grids' forward field broadside with E across the axis;
        // measured within 0.5 dB near the axis, 1.5 broadside.
        EXPECT_NEAR(rows[0][kTotalGain], cases[i].grid, 2.0) << cases[i].theta;
    }
}

// The FC words of the cylinder group switch the far zone's parts apart: the
// curved surface's currents (reflection), the caps' (cap reflection) and
// the rims' fringe currents (cap diffraction) radiate fields that add up to
// the whole, here for a wave from 60 degrees, which lights the curved
// surface and one cap, in a bistatic direction.
TEST(CylinderFarZoneParts, SwitchedPartsAddUpToTheWhole) {
    const auto components = [](const char* caps, const char* cylinder) {
        return std::string("FC 1 1\nFC 1 1 1 1 1 1 1 1\nFC 0 0 0 0 0 0 0 0\nFC ") + caps + "\nFC " +
               cylinder + "\nFC 1 1 1 1 1 1 1 1\n";
    };
    const std::string wave = Incidence(60.0, 0.0, 30.0) + Direction(50.0, 150.0);
    const auto field = [&](const std::string& switches) {
        const auto run = SolveDeck(PlaneWaveDeck(CylinderCards(0.5, 2.0), switches + wave));
        EXPECT_EQ(run.exitCode, 0) << run.console;
        const auto rows = BlockRows(run.output, "RADIATION PATTERNS");
        EXPECT_EQ(rows.size(), 1u);
        std::vector<std::complex<double>> e(2);
        if (rows.size() == 1u) {
            e[0] = std::polar(rows[0][kThetaMagnitude], rows[0][kThetaPhase] * kPi / 180.0);
            e[1] = std::polar(rows[0][kPhiMagnitude], rows[0][kPhiPhase] * kPi / 180.0);
        }
        return e;
    };
    const auto whole = field(components("1 1 1", "1 1 1 1 1 1"));
    const auto curved = field(components("0 0 0", "1 1 1 1 1 1"));
    const auto capFaces = field(components("1 0 0", "0 0 0 0 0 0"));
    const auto rims = field(components("0 1 0", "0 0 0 0 0 0"));
    for (std::size_t i = 0; i < 2; ++i) {
        // Each part counts: none is switched by another part's word.
        EXPECT_GT(std::abs(curved[i]), 0.01) << i;
        EXPECT_GT(std::abs(capFaces[i]), 0.01) << i;
        EXPECT_GT(std::abs(rims[i]), 0.01) << i;
        // The prints keep five digits of each magnitude and two decimals of
        // each phase: 1.5e-4 at most in the sum of these parts.
        EXPECT_NEAR(std::abs(curved[i] + capFaces[i] + rims[i] - whole[i]), 0.0,
                    2e-4 * std::max(1.0, std::abs(curved[i])))
            << i;
    }
}

// The same cylinder (radius 0.5, length 2) as a wire grid, axial wires and
// rings 0.14 wavelength apart, caps of rings and spokes, under the same
// broadside wave: the axial cut (theta 0..90 at phi 0) and the cut across
// the axis (phi 0..180 at theta 90). Refining the grid to 0.1 wavelength
// moves it by up to 1 dB off the main lobe. (Release: about 0.5 s a case.)
class CylinderWireGridPlaneWave : public testing::TestWithParam<double> {};

TEST_P(CylinderWireGridPlaneWave, CutsFollowTheWireGrid) {
    const double eta = GetParam();
    CylinderWireGrid model;
    model.radius = 0.5;
    model.length = 2.0;
    model.spacing = 0.14;
    int segments = 0;
    const std::string control =
        Incidence(90.0, 0.0, eta) + "RP 0 19 1 1000 0 0 5 0\nRP 0 1 19 1000 90 0 0 10\n";
    const auto grid = SolveDeck(PlaneWaveDeck(CylinderWireGridCards(model, 1, &segments), control));
    const auto rays = SolveDeck(PlaneWaveDeck(CylinderCards(0.5, 2.0), control));
    ASSERT_EQ(grid.exitCode, 0) << grid.console;
    ASSERT_EQ(rays.exitCode, 0) << rays.console;
    const char* const cuts[] = {"axial", "across"};
    for (std::size_t block = 0; block < 2; ++block) {
        const auto expected = BlockRows(grid.output, "RADIATION PATTERNS", block);
        const auto actual = BlockRows(rays.output, "RADIATION PATTERNS", block);
        ASSERT_EQ(expected.size(), 19u) << cuts[block];
        ASSERT_EQ(actual.size(), expected.size()) << cuts[block];
        double peak = -1e9;
        for (const auto& row : expected) peak = std::max(peak, row[kTotalGain]);
        double sum = 0.0;
        int count = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const double reference = expected[i][kTotalGain];
            if (reference < peak - 30.0) continue;
            EXPECT_GT(actual[i][kTotalGain], -999.0) << cuts[block] << " " << i;
            const double difference = actual[i][kTotalGain] - reference;
            sum += difference * difference;
            ++count;
        }
        // 4 dB RMS over the directions within 30 dB of the cut's peak:
        // physical optics has no currents in the shadow and none where the
        // wave grazes the caps beyond the rims' fringe waves, and misses
        // the curved surface's lobes across the axis beside its shadow
        // boundary (3.6, 2.2, 3.3 and 2.0 dB measured).
        EXPECT_LE(std::sqrt(sum / count), 4.0) << cuts[block];
        // Backscatter, the last row of the axial cut: the grid lies 0.4 and
        // 0.9 dB above the closed form of physical optics there, the rays
        // 0.4 below it.
        if (block == 0) {
            EXPECT_NEAR(actual.back()[kTotalGain], expected.back()[kTotalGain], 1.5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, CylinderWireGridPlaneWave, testing::Values(0.0, 90.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::string(info.param == 0.0 ? "AlongAxis" : "AcrossAxis");
                         });

}  // namespace
}  // namespace test
}  // namespace orvo
