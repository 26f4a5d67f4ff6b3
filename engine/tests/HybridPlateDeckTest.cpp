// Whole antennas beside plates, solved by the engine from their decks: a
// half-wave dipole over a large perfectly conducting plate against the same
// dipole over the perfect ground (GN 1), and how the plate's size sets what
// it reproduces of the ground; and a plate lying on a ground, against the
// dipole over the ground alone (image theory, as the method of moments
// solves it over GN 1 without any ray path).
//
// With the edge paths switched off (the FC cards of kReflectionOnly) a plate
// acts by geometrical optics: a reflection
// exists where its image construction meets the plate and nowhere else. So
// the matrix of a dipole equals the ground's exactly once the plate holds
// every specular point between two of its segments, and the pattern equals
// the ground's out to the direction whose specular point leaves the plate,
// beyond which only the direct field is left (the edge-diffracted field that
// would bridge that boundary, and the slow approach of the impedance that it
// brings, are not modelled).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

using Cd = std::complex<double>;

// Height of the dipole over the plate or ground (wavelengths).
constexpr double kHeight = 0.25;

std::string RunDeck(const std::string& cards) {
    const ScratchDirectory directory;
    directory.Write("deck.nec", "CM plate test\nCE\n" + cards);
    const EngineRun run = RunEngine(directory.Path(), "deck.nec deck.out");
    EXPECT_EQ(0, run.exitCode) << run.console;
    return ReadFile(directory.Path() / "deck.out");
}

// A horizontal half-wave dipole along x of 21 segments at the height, fed at
// its centre at the frequency (by default 299.7925 MHz: one metre is one
// wavelength), with the pattern card; between them the cards of the plate or
// the ground.
std::string Dipole(const std::string& geometry, const std::string& ground,
                   const std::string& pattern, double height = kHeight,
                   double frequency = 299.7925) {
    char wire[96];
    std::snprintf(wire, sizeof wire, "GW 1 21 -0.25 0 %.9g 0.25 0 %.9g 0.001\n", height, height);
    char source[80];
    std::snprintf(source, sizeof source, "FR 0 1 0 0 %.9g\nEX 0 1 11 0 1.0 0.0\n", frequency);
    return wire + geometry + "GE\n" + ground + source + pattern + "EN\n";
}

// A perfectly conducting square plate in the plane z with half-width a (PL
// with four CR cards).
std::string SquarePlate(double a, double z = 0.0) {
    char cards[320];
    std::snprintf(
        cards, sizeof cards,
        "PL 1 0 4 0\nCR 1 1 %.3f %.3f %.9g\nCR 2 1 %.3f %.3f %.9g\nCR 3 1 %.3f %.3f %.9g\n"
        "CR 4 1 %.3f %.3f %.9g\n",
        -a, -a, z, a, -a, z, a, a, z, -a, a, z);
    return cards;
}

// FC cards that keep the direct field, the ground and the plate reflection
// and switch every edge and multiple-bounce path off.
const char* const kReflectionOnly =
    "FC 1 1\nFC 0 0 1 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\nFC 0 0 0\nFC 0 0 0 0 0 0\n"
    "FC 0 0 0 0 0 0 0 0\n";

// The input impedance of the source (ohms).
Cd Impedance(const std::string& output) {
    const std::vector<InputRow> rows = InputParameters(output);
    if (rows.empty()) {
        ADD_FAILURE() << "no input impedance in:\n" << output;
        return Cd();
    }
    return Cd(rows[0].resistance, rows[0].reactance);
}

// Theta and total gain (dB) of the pattern rows, in print order.
std::vector<std::pair<double, double>> Gains(const std::string& output) {
    std::vector<std::pair<double, double>> gains;
    const std::vector<std::string> lines = SplitLines(output);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("DEGREES  DEGREES") == std::string::npos) continue;
        for (std::size_t row = i + 1; row < lines.size(); ++row) {
            double theta = 0.0, phi = 0.0, vertical = 0.0, horizontal = 0.0, total = 0.0;
            if (std::sscanf(lines[row].c_str(), "%lf %lf %lf %lf %lf", &theta, &phi, &vertical,
                            &horizontal, &total) != 5) {
                break;
            }
            gains.emplace_back(theta, total);
        }
    }
    return gains;
}

// The dipole over a 10 x 10 wavelength plate: the impedance within 3 % and
// the broadside gain within 0.5 dB of the dipole over the perfect ground.
TEST(HybridPlateDeckTest, DipoleOverALargePlateIsTheDipoleOverPerfectGround) {
    const std::string broadside = "RP 0 1 1 1000 0 0 10 0\n";
    const std::string plate = RunDeck(Dipole(SquarePlate(5.0), kReflectionOnly, broadside));
    const std::string ground = RunDeck(Dipole("", "GN 1\n", broadside));
    const Cd z = Impedance(ground);
    EXPECT_LT(std::abs(Impedance(plate) - z), 0.03 * std::abs(z));
    const auto plateGain = Gains(plate), groundGain = Gains(ground);
    ASSERT_EQ(1u, plateGain.size());
    ASSERT_EQ(1u, groundGain.size());
    EXPECT_NEAR(groundGain[0].second, plateGain[0].second, 0.5);
}

// The impedance approaches the ground's as the plate grows and equals it (to
// its five printed digits) once the plate reaches beyond the dipole's ends
// (half-width 0.25), where it holds every specular point of the matrix. The
// broadside gain likewise (two printed decimals).
TEST(HybridPlateDeckTest, ImpedanceReachesTheGroundsOnceThePlateHoldsTheSpecularPoints) {
    const std::string broadside = "RP 0 1 1 1000 0 0 10 0\n";
    const std::string ground = RunDeck(Dipole("", "GN 1\n", broadside));
    const Cd z = Impedance(ground);
    const double gain = Gains(ground).at(0).second;
    double previousError = 1e30;
    for (double a : {0.1, 0.15, 0.2}) {
        const std::string plate = RunDeck(Dipole(SquarePlate(a), kReflectionOnly, broadside));
        const double error = std::abs(Impedance(plate) - z);
        EXPECT_LT(error, previousError) << "half-width " << a;
        EXPECT_GT(error, 1e-3 * std::abs(z)) << "half-width " << a;
        previousError = error;
    }
    for (double a : {0.26, 1.0, 5.0}) {
        const std::string plate = RunDeck(Dipole(SquarePlate(a), kReflectionOnly, broadside));
        EXPECT_LT(std::abs(Impedance(plate) - z), 2e-4 * std::abs(z)) << "half-width " << a;
        EXPECT_NEAR(gain, Gains(plate).at(0).second, 0.005) << "half-width " << a;
    }
}

// In the plane across the dipole (phi = 90 degrees) the specular point of
// the direction theta lies at y = h tan(theta): the plate of half-width a
// reflects up to theta_a = atan(a / h), where the gain is the ground's (the
// field at the far observer, 10000 wavelengths away, differs from the far
// field by 1e-3 at most: 0.01 dB, one printed digit, allowed twice); beyond
// it only the direct field arrives, which over the ground the image would
// cancel towards the horizon (by more than 0.5 dB in every row past the
// boundary). The agreement reaches nearer the horizon as the plate grows.
TEST(HybridPlateDeckTest, PatternIsTheGroundsUpToTheSpecularBoundary) {
    const std::string pattern = "RP 0 90 1 1000 0 90 1 0\n";
    const auto ground = Gains(RunDeck(Dipole("", "GN 1\n", pattern)));
    ASSERT_EQ(90u, ground.size());
    for (double a : {1.0, 2.0, 5.0}) {
        const auto plate = Gains(RunDeck(Dipole(SquarePlate(a), kReflectionOnly, pattern)));
        ASSERT_EQ(ground.size(), plate.size());
        const double boundary = std::atan(a / kHeight) * 180.0 / 3.14159265358979;
        for (std::size_t i = 0; i < plate.size(); ++i) {
            const double theta = plate[i].first;
            const double difference = std::fabs(plate[i].second - ground[i].second);
            if (theta <= boundary - 1.0) {
                EXPECT_LE(difference, 0.02) << "half-width " << a << " theta " << theta;
            } else if (theta >= boundary + 1.0) {
                EXPECT_GT(difference, 0.5) << "half-width " << a << " theta " << theta;
            }
        }
    }
}

// A plate lying on the ground: the 1.5-wavelength square plate under the
// dipole, which stays kHeight above the plate, with every ray path on (no FC
// cards). The pattern: theta 0 to 60 degrees by 10 in the planes phi 0 and
// 90, all within 11 dB of the peak.
constexpr double kLyingHalfWidth = 0.75;
const char* const kLyingCuts = "RP 0 7 2 1000 0 0 10 90\n";

std::string LyingPlate(double height, const std::string& ground, const std::string& pattern) {
    return RunDeck(Dipole(SquarePlate(kLyingHalfWidth, height), ground, pattern, kHeight + height));
}

// Over the perfect ground a plate lying in it is invisible, and a plate
// raised a little is the ground raised to its height: the dipole kHeight
// over the ground alone (image theory, solved without any ray path) is the
// reference at every height. What departs from it as the plate rises is the
// field the plate's edges scatter, which grows from nothing on the ground
// (0.18 % and 0.26 dB at a hundredth of a wavelength). Tolerances: on the
// ground, and just above the distance within which a plate counts as lying
// in the ground's plane (1e-4 wavelength), the printed digits (0.01 dB with
// its rounding, five digits of the impedance and twice that above), so that
// crossing that distance shows no step; higher up 0.5 % and 0.3 dB. Before,
// the plate in the ground hid both reflections (the free-space dipole,
// 84.8 + j48.0 ohms), and just above it the free edges put the zenith 0.8 dB
// high.
TEST(HybridPlateDeckTest, PlateLyingOnThePerfectGroundIsTheGroundAtItsHeight) {
    struct Case {
        double height;
        double impedanceTolerance;  // relative
        double gainTolerance;       // dB
    };
    const Case cases[] = {
        {0.0, 1e-4, 0.01}, {2e-4, 2e-4, 0.02}, {1e-3, 5e-3, 0.3}, {1e-2, 5e-3, 0.3}};
    const std::string ground = RunDeck(Dipole("", "GN 1\n", kLyingCuts));
    const Cd z = Impedance(ground);
    const auto gains = Gains(ground);
    ASSERT_EQ(14u, gains.size());
    for (const Case& c : cases) {
        const std::string plate = LyingPlate(c.height, "GN 1\n", kLyingCuts);
        EXPECT_LT(std::abs(Impedance(plate) - z), c.impedanceTolerance * std::abs(z))
            << "height " << c.height << ": " << Impedance(plate) << " against " << z;
        const auto plateGains = Gains(plate);
        ASSERT_EQ(gains.size(), plateGains.size());
        for (std::size_t i = 0; i < gains.size(); ++i) {
            EXPECT_NEAR(gains[i].second, plateGains[i].second, c.gainTolerance)
                << "height " << c.height << " row " << i << " theta " << gains[i].first;
        }
    }
}

// The plate lying in the perfect ground changes nothing either beside a
// second plate, a triangle tilted above the ground past the lying plate's
// edge, whose paths by the ground (its reflection, diffraction after a
// reflection on the ground, with corner diffraction and every other path on)
// have reflection points on the lying plate and beside it: the run with the
// lying plate is the run without it, to the printed digits. (Left to compete
// with the ground's reflections, the lying plate's own paths lost the
// corners of a diffraction after a reflection whose reflection points fell
// on it while the edge's own did not: 0.17 dB.)
TEST(HybridPlateDeckTest, PlateLyingOnThePerfectGroundIsInvisibleBesideAnotherPlate) {
    const std::string triangle =
        "PL 2 0 3 0\nCR 1 1 0.9 -0.5 0.2\nCR 2 1 1.9 -0.5 0.2\nCR 3 1 1.4 0.5 0.8\n";
    const std::string cuts = "RP 0 10 3 1000 0 0 10 45\n";
    const std::string alone = RunDeck(Dipole(triangle, "GN 1\n", cuts));
    const std::string lying =
        RunDeck(Dipole(SquarePlate(kLyingHalfWidth) + triangle, "GN 1\n", cuts));
    const Cd z = Impedance(alone);
    EXPECT_LT(std::abs(Impedance(lying) - z), 1e-4 * std::abs(z)) << Impedance(lying);
    const auto aloneGains = Gains(alone), lyingGains = Gains(lying);
    ASSERT_EQ(30u, aloneGains.size());
    ASSERT_EQ(aloneGains.size(), lyingGains.size());
    for (std::size_t i = 0; i < aloneGains.size(); ++i) {
        // The horizon (theta 90) of a horizontal dipole is a null.
        if (aloneGains[i].first > 85.0) continue;
        EXPECT_NEAR(aloneGains[i].second, lyingGains[i].second, 0.015) << "row " << i;
    }
}

// E-theta magnitude (volts/metre) of each row of the occurrence-th pattern,
// per ampere of the source's current.
std::vector<double> ThetaFieldPerAmpere(const std::string& output, std::size_t occurrence = 0) {
    const std::vector<InputRow> input = InputParameters(output);
    if (input.empty()) return {};
    const double current = std::hypot(input[0].currentRe, input[0].currentIm);
    std::vector<double> fields;
    for (const std::vector<double>& row : BlockRows(output, "RADIATION PATTERNS", occurrence)) {
        if (row.size() >= 9) fields.push_back(row[7] / current);
    }
    return fields;
}

// In a finite ground (relative permittivity 13, 5 mS/m) the plate reflects
// as the metal it is where it lies and the ground reflects elsewhere. Every
// specular point between two segments of the dipole lies on the plate, and
// so does that of every direction up to theta 45 degrees (0.25 tan 45 +
// 0.24 < 0.75): the impedance and that part of the pattern are the dipole's
// over the perfect ground, to the printed digits. Towards the horizon (theta
// 80 and 85 in the dipole's plane, specular points 1.2 wavelengths and more
// from the plate) the ground alone reflects: the field per ampere of feed
// current is the dipole's over the finite ground, within the 0.15 dB by
// which the currents' shape differs over the two grounds. Raised by a
// thousandth of a wavelength, the plate's edges come in at 3 % of their free
// strength: the impedance moves by less than 0.1 %, the gains near the peak
// by 0.05 dB and the field towards the horizon, 26 dB below the peak, by
// 0.3 dB. Before, the plate in the ground hid both reflections.
TEST(HybridPlateDeckTest, PlateLyingInAFiniteGroundReflectsAsMetalWhereItLies) {
    const std::string finite = "GN 0 0 0 0 13 0.005\n";
    const std::string nearPeak = "RP 0 10 1 1000 0 0 5 0\n";
    const std::string horizon = "RP 0 2 1 1000 80 0 5 0\n";
    const std::string perfect = RunDeck(Dipole("", "GN 1\n", nearPeak));
    const std::string plate = LyingPlate(0.0, finite, nearPeak + horizon);
    EXPECT_LT(std::abs(Impedance(plate) - Impedance(perfect)), 1e-4 * std::abs(Impedance(perfect)));
    const auto perfectGains = Gains(perfect), plateGains = Gains(plate);
    ASSERT_EQ(10u, perfectGains.size());
    ASSERT_EQ(12u, plateGains.size());
    for (std::size_t i = 0; i < perfectGains.size(); ++i) {
        EXPECT_NEAR(perfectGains[i].second, plateGains[i].second, 0.015)
            << "theta " << perfectGains[i].first;
    }

    const auto groundFields = ThetaFieldPerAmpere(RunDeck(Dipole("", finite, horizon)));
    const auto plateFields = ThetaFieldPerAmpere(plate, 1);
    ASSERT_EQ(2u, groundFields.size());
    ASSERT_EQ(groundFields.size(), plateFields.size());
    for (std::size_t i = 0; i < plateFields.size(); ++i) {
        EXPECT_NEAR(0.0, 20.0 * std::log10(plateFields[i] / groundFields[i]), 0.15) << "row " << i;
    }

    const std::string raised = LyingPlate(1e-3, finite, nearPeak + horizon);
    EXPECT_LT(std::abs(Impedance(raised) - Impedance(plate)), 1e-3 * std::abs(Impedance(plate)));
    const auto raisedGains = Gains(raised);
    ASSERT_EQ(plateGains.size(), raisedGains.size());
    for (std::size_t i = 0; i < perfectGains.size(); ++i) {
        EXPECT_NEAR(plateGains[i].second, raisedGains[i].second, 0.05)
            << "theta " << plateGains[i].first;
    }
    const auto raisedFields = ThetaFieldPerAmpere(raised, 1);
    ASSERT_EQ(plateFields.size(), raisedFields.size());
    for (std::size_t i = 0; i < plateFields.size(); ++i) {
        EXPECT_NEAR(0.0, 20.0 * std::log10(raisedFields[i] / plateFields[i]), 0.3) << "row " << i;
    }
}

// A 1 x 1 m plate in a finite ground under the dipole, at 300 MHz, raised
// through a tenth of a millimetre: the impedance moves by less than 0.1 %
// from height to height (where the plate leaves the ground's plane, at 1e-4
// of the wavelength at which the plates were joined, by 0.02 %). A plate
// found lying in the ground when the plates are joined keeps the ground's
// reflection points under it at whatever frequency the run is solved.
// Before, a plate from 1e-4 wavelength (0.09993 mm) up to 0.1 mm still lay
// in the ground but no longer held those points: the ground's reflection
// was added under the metal, and the impedance jumped by 15 %.
TEST(HybridPlateDeckTest, PlateInAFiniteGroundRisesContinuouslyAtAnyFrequency) {
    const double heights[] = {0.0999e-3, 0.09995e-3, 0.09999e-3, 0.10001e-3, 0.101e-3};
    Cd previous;
    for (double height : heights) {
        const Cd z = Impedance(RunDeck(Dipole(SquarePlate(0.5, height), "GN 0 0 0 0 13 0.005\n",
                                              "XQ\n", kHeight + height, 300.0)));
        if (height != heights[0]) {
            EXPECT_LT(std::abs(z - previous), 1e-3 * std::abs(previous))
                << "height " << height << ": " << z << " against " << previous;
        }
        previous = z;
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
