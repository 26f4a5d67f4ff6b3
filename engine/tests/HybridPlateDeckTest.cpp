// Whole antennas beside plates, solved by the engine from their decks: a
// half-wave dipole over a large perfectly conducting plate against the same
// dipole over the perfect ground (GN 1), and how the plate's size sets what
// it reproduces of the ground.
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
// its centre at 299.7925 MHz (one metre is one wavelength), with the pattern
// card; between them the cards of the plate or the ground.
std::string Dipole(const std::string& geometry, const std::string& ground,
                   const std::string& pattern) {
    return "GW 1 21 -0.25 0 0.25 0.25 0 0.25 0.001\n" + geometry + "GE\n" + ground +
           "FR 0 1 0 0 299.7925\nEX 0 1 11 0 1.0 0.0\n" + pattern + "EN\n";
}

// A perfectly conducting square plate in z = 0 with half-width a (PL with
// four CR cards).
std::string SquarePlate(double a) {
    char cards[256];
    std::snprintf(cards, sizeof cards,
                  "PL 1 0 4 0\nCR 1 1 %.3f %.3f 0\nCR 2 1 %.3f %.3f 0\nCR 3 1 %.3f %.3f 0\n"
                  "CR 4 1 %.3f %.3f 0\n",
                  -a, -a, a, -a, a, a, -a, a);
    return cards;
}

// FC cards that keep the direct field, the ground and the plate reflection
// and switch every edge and multiple-bounce path off.
const char* const kReflectionOnly =
    "FC 1 1\nFC 0 0 1 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\nFC 0 0 0\nFC 0 0 0 0 0 0\n"
    "FC 0 0 0 0 0 0 0 0\n";

// The input impedance of the source (ohms).
Cd Impedance(const std::string& output) {
    const std::vector<std::string> lines = SplitLines(output);
    for (std::size_t i = 0; i + 4 < lines.size(); ++i) {
        if (lines[i].find("ANTENNA INPUT PARAMETERS") == std::string::npos) continue;
        std::istringstream row(lines[i + 4]);
        std::vector<double> numbers;
        for (double value = 0.0; row >> value;) numbers.push_back(value);
        if (numbers.size() >= 8) return Cd(numbers[6], numbers[7]);
    }
    ADD_FAILURE() << "no input impedance in:\n" << output;
    return Cd();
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

}  // namespace
}  // namespace test
}  // namespace orvo
