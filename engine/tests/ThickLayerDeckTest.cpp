// Plates whose layers are half a wavelength thick or more, run by the engine:
// a layer keeps its thickness at every electrical length. Such a layer was
// once taken for a half space: a transparent slab of air 0.51 wavelengths
// thick stopped a plane wave (forward scatter 35 dB too high), and the metal
// behind an air coating vanished as a sweep passed half a wavelength (the
// input impedance jumped by 14 + j35 ohm in one step).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "PlaneWaveWireGrid.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::BlockRows;
using test::InputParameters;
using test::PlaneWaveDeck;
using test::SolveDeck;

using Cd = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;
// A pattern row without its sense word: theta, phi, three gains, axial
// ratio, tilt, |E_theta|, its phase, |E_phi|, its phase.
constexpr std::size_t kThetaMagnitude = 7;
constexpr std::size_t kThetaPhase = 8;

// The relative permittivity of a layer card with conductivity 0, which the
// card reads as 1e-6 S/m: eps - j 59.96 lambda sigma at 1 m.
Cd CardPermittivity(double eps) { return Cd(eps, -59.96 * 1e-6); }

// Normal incidence on a slab of d wavelengths (transmission-line model,
// e^{+j omega t}). The free-standing slab's transmission, referred to the
// free-space path through it: (1 - r^2) e^{-j delta} / (1 - r^2 e^{-2 j
// delta}) e^{j k d}, r = (1 - n)/(1 + n), delta = k n d.
Cd SlabTransmission(Cd eps, double d) {
    const Cd n = std::sqrt(eps);
    const Cd r = (1.0 - n) / (1.0 + n);
    const Cd delta = 2.0 * kPi * n * d;
    const Cd j(0.0, 1.0);
    return (1.0 - r * r) * std::exp(-j * delta) / (1.0 - r * r * std::exp(-2.0 * j * delta)) *
           std::exp(j * 2.0 * kPi * d);
}

// The coating on a conductor: input impedance z = j tan(k n d) / n, and the
// reflection (z - 1)/(z + 1) in the convention of the perpendicular field.
Cd CoatingReflection(Cd eps, double d) {
    const Cd n = std::sqrt(eps);
    const Cd z = Cd(0.0, 1.0) * std::tan(2.0 * kPi * n * d) / n;
    return (z - 1.0) / (z + 1.0);
}

// Phases in degrees, compared on the circle.
double PhaseGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// A unit square lit along its normal scatters by physical optics r E = j A c
// (A = 1 square wavelength): back from a coated plate with c the coating's
// reflection, forward through a slab with c = 1 - T, the field the slab's
// shadow takes away. At normal incidence the edges' terms cancel on the
// square. Across half a wavelength and beyond, of air and of permittivity 4.
TEST(ThickLayerDeckTest, PlaneWaveScatterFollowsTheSlabClosedForms) {
    struct Case {
        int transparent;
        double permittivity;
        double thickness;  // metres = wavelengths at 299.7925 MHz
    };
    const Case cases[] = {
        {1, 1.0, 0.51}, {1, 4.0, 0.49}, {1, 4.0, 0.51}, {1, 4.0, 0.6}, {1, 4.0, 1.3},
        {0, 1.0, 0.51}, {0, 4.0, 0.49}, {0, 4.0, 0.51}, {0, 4.0, 0.6},
    };
    const std::string corners =
        "CR 0 1 -0.5 -0.5 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 -0.5 0.5 0\n";
    for (const Case& c : cases) {
        const std::string plate = "PL 1 " + std::to_string(c.transparent) + " 4 1\nDL 0 0 " +
                                  std::to_string(c.thickness) + " 0 " +
                                  std::to_string(c.permittivity) + " 1\n" + corners;
        // Lit from theta 0; the slab is seen forward (theta 180), the coating
        // back (theta 0).
        const std::string observer = c.transparent != 0 ? "180" : "0";
        const auto run = SolveDeck(
            PlaneWaveDeck(plate, "EX 1 1 1 0 0 0 0 0 0\nRP 0 1 1 1000 " + observer + " 0 0 0\n"));
        ASSERT_EQ(run.exitCode, 0) << run.console;
        const auto rows = BlockRows(run.output, "RADIATION PATTERNS");
        ASSERT_EQ(rows.size(), 1u);
        const Cd eps = CardPermittivity(c.permittivity);
        const Cd coefficient = c.transparent != 0 ? 1.0 - SlabTransmission(eps, c.thickness)
                                                  : CoatingReflection(eps, c.thickness);
        const Cd expected = Cd(0.0, 1.0) * coefficient;
        // The print keeps five digits and two decimals of the phase.
        EXPECT_NEAR(rows[0][kThetaMagnitude], std::abs(expected), 1e-4 * std::abs(expected))
            << plate;
        EXPECT_LT(PhaseGap(rows[0][kThetaPhase], std::arg(expected) * 180.0 / kPi), 0.011) << plate;
    }
}

// A dipole 0.25 m before a plate whose metal lies under a coating of air 0.3
// m thick, swept through 499.65 MHz, where the coating is half a wavelength:
// the input impedance changes smoothly. Its resonances are tens of MHz wide
// (Q of a few), so over 2.5 MHz steps the change per step varies by less than
// (2.5 / 25)^2 of the impedance, about 1 ohm; the half-space fault changed it
// by 20 ohm in one step.
TEST(ThickLayerDeckTest, CoatedPlateSweepsSmoothlyThroughHalfAWave) {
    const auto run = SolveDeck(
        "CM dipole before an air-coated plate\nCE\n"
        "GW 1 11 -0.14 0 0.25 0.14 0 0.25 0.001\n"
        "PL 1 0 4 1\nDL 0 0 0.3 0 1 1\n"
        "CR 0 1 -0.5 -0.5 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 -0.5 0.5 0\n"
        "GE\nFR 0 7 0 0 492.5 2.5\nEX 0 1 6 0 1\nXQ\nEN\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    std::vector<Cd> impedances;
    for (std::size_t f = 0; f < 7; ++f) {
        const auto rows = InputParameters(run.output, f);
        ASSERT_EQ(rows.size(), 1u) << f;
        impedances.emplace_back(rows[0].resistance, rows[0].reactance);
    }
    for (std::size_t f = 1; f + 1 < impedances.size(); ++f) {
        const Cd bend = impedances[f + 1] - 2.0 * impedances[f] + impedances[f - 1];
        EXPECT_LT(std::abs(bend), 1.0) << "step " << f;
    }
}

}  // namespace
}  // namespace orvo
