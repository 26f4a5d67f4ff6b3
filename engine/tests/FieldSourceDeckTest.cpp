// Decks lit by field sources: a wire driven by a plane wave (checked by
// reciprocity against the same wire transmitting), an ideal dipole alone
// (its gain and field at several frequencies), and a plate without wires lit
// by a plane wave (its standing wave), with the messages of the run without
// wires, and the angle counts of a plane wave.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <utility>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::BlockRows;
using test::SolveDeck;

// The engine's impedance of free space, ohms.
constexpr double kEta0 = 376.73;
constexpr double kPi = 3.14159265358979323846;

// A half-wave wire along z (one metre is one wavelength at the default
// 299.7925 MHz), fed at its centre segment 6, then the control cards.
std::string DipoleDeck(const std::string& control) {
    return "CM dipole\nCE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE\n" + control + "EN\n";
}

// The current (real, imaginary, magnitude) of segment in the occurrence-th
// CURRENTS AND LOCATION block.
std::vector<double> SegmentCurrent(const std::string& output, int segment, std::size_t occurrence) {
    const auto rows = BlockRows(output, "CURRENTS AND LOCATION", occurrence);
    if (rows.size() < static_cast<std::size_t>(segment)) return {};
    return rows[static_cast<std::size_t>(segment - 1)];
}

// Reciprocity: the short-circuit current that a theta-polarised plane wave
// of 1 V/m from direction d drives at the feed equals 2 lambda |r E_theta(d)|
// / eta0, r E_theta being the far field of the same wire fed with 1 V. Two
// incidence directions of one sweep, one right-hand side each.
TEST(FieldSourceDeckTest, PlaneWaveCurrentAgreesWithTheTransmittingPatternByReciprocity) {
    const auto transmit = SolveDeck(DipoleDeck("EX 0 1 6 0 1 0\nRP 0 2 1 1000 90 30 -30 0\n"));
    ASSERT_EQ(transmit.exitCode, 0) << transmit.console;
    const auto pattern = BlockRows(transmit.output, "RADIATION PATTERNS");
    ASSERT_EQ(pattern.size(), 2u);
    const auto receive = SolveDeck(DipoleDeck("EX 1 2 1 0 90 30 0 -30 0\nXQ\n"));
    ASSERT_EQ(receive.exitCode, 0) << receive.console;
    for (std::size_t direction = 0; direction < 2; ++direction) {
        // Row: theta, phi, three gains, axial ratio, tilt, |E_theta| (V, the
        // far field times the range), its phase, |E_phi|, its phase.
        const double farField = pattern[direction][7];
        const std::vector<double> current = SegmentCurrent(receive.output, 6, direction);
        ASSERT_EQ(current.size(), 10u);
        // 1 %: the two runs solve the same matrix; the prints keep 5 digits.
        EXPECT_NEAR(current[8], 2.0 * farField / kEta0, 0.01 * current[8])
            << "direction " << direction;
    }
    // Each direction's own EXCITATION line, in the order of the sweep.
    EXPECT_TRUE(test::HasLinesInOrder(
        receive.output,
        {"   PLANE WAVE    THETA=  90.00 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
         "AXIAL RATIO=  0.000 ",
         "   PLANE WAVE    THETA=  60.00 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
         "AXIAL RATIO=  0.000 "}));
}

// An ideal dipole in free space, without wires: 1.76 dBi broadside and a
// sin^2 theta pattern at 100, 300 and 900 MHz, and the far field r|E| =
// eta0 I l / (2 lambda) sin theta of a current element of 1 A m.
TEST(FieldSourceDeckTest, IdealDipoleAloneHasTheGainAndFieldOfACurrentElement) {
    const auto run = SolveDeck(
        "CM dipole\nCE\nGE\nFR 1 3 0 0 100 3\nEX 4 0 0 0 0 0 0 90 0 1\n"
        "RP 0 3 1 1000 30 0 30 0\nEN\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const double frequencies[] = {100.0, 300.0, 900.0};
    for (std::size_t f = 0; f < 3; ++f) {
        const double wavelength = 299.7925 / frequencies[f];
        const auto rows = BlockRows(run.output, "RADIATION PATTERNS", f);
        ASSERT_EQ(rows.size(), 3u);
        for (const auto& row : rows) {
            const double sine = std::sin(row[0] * kPi / 180.0);
            // Gains print with two decimals.
            EXPECT_NEAR(row[2], 10.0 * std::log10(1.5 * sine * sine), 0.006) << row[0];
            // Magnitudes print with five digits.
            const double expected = kEta0 / (2.0 * wavelength) * sine;
            EXPECT_NEAR(row[7], expected, 1e-4 * expected) << row[0];
        }
    }
}

// A plate of 20 x 20 wavelengths under a wave from the zenith polarised
// along x: above its middle the incident and the reflected wave stand as
// |E_x| = 2 |sin(2 pi z)| (the perfectly conducting plate reflects with -1).
// The FC cards keep the incident wave and the reflection alone: the waves
// diffracted by the plate's rim, ten wavelengths away, add a ripple of a few
// tenths of a per cent.
TEST(FieldSourceDeckTest, PlateLitByAPlaneWaveHasAStandingWaveAboveIt) {
    const auto run = SolveDeck(
        "CM plate\nCE\nPL 1 0 4 0\nCR 0 1 -10 -10 0\nCR 0 1 10 -10 0\nCR 0 1 10 10 0\n"
        "CR 0 1 -10 10 0\nGE\nFC 1 1\nFC 0 0 1 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\nFC 0 0 0\n"
        "FC 0 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\nEX 1 1 1 0 0 0 0 0 0\nNE 0 1 1 3 0 0 0.125 0 0 0.125\n"
        "NH 0 1 1 3 0 0 0.125 0 0 0.125\nEN\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const auto rows = BlockRows(run.output, "NEAR ELECTRIC FIELDS");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) {
        // x, y, z, then magnitude and phase of Ex, Ey, Ez.
        const double expected = 2.0 * std::fabs(std::sin(2.0 * kPi * row[2]));
        // The print keeps four digits.
        EXPECT_NEAR(row[3], expected, 1e-3 * expected) << "z = " << row[2];
        EXPECT_NEAR(row[5] + row[7], 0.0, 1e-6);
    }
    // The magnetic field stands as |H_y| = 2 |cos(2 pi z)| / eta0 (the rays
    // turn E into H with 120 pi; the print keeps four digits).
    const auto magnetic = BlockRows(run.output, "NEAR MAGNETIC FIELDS");
    ASSERT_EQ(magnetic.size(), 3u);
    for (const auto& row : magnetic) {
        const double expected = 2.0 * std::fabs(std::cos(2.0 * kPi * row[2])) / (120.0 * kPi);
        EXPECT_NEAR(row[5], expected, 1e-3 * expected + 1e-9) << "z = " << row[2];
        EXPECT_NEAR(row[3] + row[7], 0.0, 1e-6);
    }
}

// Image theory: a wire and an ideal dipole over a perfect ground carry the
// currents of the same wire and dipole with their mirror images in free
// space (a vertical element's image points the same way). The dipole's
// right-hand side must therefore include the ground's reflection. A
// Sommerfeld/Norton ground of 1e8 S/m is that perfect ground too; the
// dipole, which has no current of its own to integrate, is reflected there
// with the ground's coefficients both near its image and farther away
// (segment centres 0.83 to 1.27 wavelengths from it). Before, that ground
// took the dipole's missing current and the run ended in a segmentation
// fault.
TEST(FieldSourceDeckTest, IdealDipoleOverGroundDrivesWiresWithItsImage) {
    const std::string wire = "GW 1 9 0 0 0.2 0 0 0.7 0.001\n";
    const auto images =
        SolveDeck("CM images\nCE\n" + wire +
                  "GW 2 9 0 0 -0.2 0 0 -0.7 0.001\nGE\nEX 4 0 0 0 0.6 0 0.45 90 0 1\n"
                  "EX 4 0 0 0 0.6 0 -0.45 90 0 1\nXQ\nEN\n");
    ASSERT_EQ(images.exitCode, 0) << images.console;
    for (const char* ground : {"GN 1\n", "GN 2 0 0 0 1 1e8\n"}) {
        SCOPED_TRACE(ground);
        const auto overGround = SolveDeck("CM ground\nCE\n" + wire + "GE\n" + ground +
                                          "EX 4 0 0 0 0.6 0 0.45 90 0 1\nXQ\nEN\n");
        ASSERT_EQ(overGround.exitCode, 0) << overGround.console;
        for (int segment = 1; segment <= 9; ++segment) {
            const std::vector<double> grounded = SegmentCurrent(overGround.output, segment, 0);
            const std::vector<double> imaged = SegmentCurrent(images.output, segment, 0);
            ASSERT_EQ(grounded.size(), 10u);
            ASSERT_EQ(imaged.size(), 10u);
            // 1 %: the two models are the same by image theory (the finite
            // ground's reflection coefficients differ from -1 and 1 by about
            // 1 / sqrt(60 sigma lambda), 1e-5); the prints keep five digits.
            EXPECT_NEAR(grounded[8], imaged[8], 0.01 * imaged[8]) << "segment " << segment;
        }
    }
}

// The complex current of segment in the occurrence-th CURRENTS AND LOCATION
// block.
std::complex<double> ComplexCurrent(const std::string& output, int segment,
                                    std::size_t occurrence) {
    const std::vector<double> row = SegmentCurrent(output, segment, occurrence);
    if (row.size() != 10u) {
        ADD_FAILURE() << "no current of segment " << segment << " in:\n" << output;
        return {};
    }
    return {row[6], row[7]};
}

// A wave from the zenith, polarised along theta-hat at phi 30 (the card's
// phi fixes theta-hat on the axis: cos 30 x + sin 30 y), drives a wire along
// y 0.3 above a perfect ground. By image theory that is the wire and its
// image (along y at -0.3, its current reversed) in free space, lit by the
// wave and by its mirror image: a wave from theta 180 with the same eta,
// whose theta-hat is the reverse. The free-space pair solves the two waves
// as two directions of one sweep, and the sum of their currents is the
// current over the ground. Before, the image was polarised as if phi were 0
// (along x, across the wire) and the wave mirrored back took phi 0 as well:
// the wire carried almost no current.
TEST(FieldSourceDeckTest, WaveFromTheZenithOverAPerfectGroundIsTheWaveAndItsImage) {
    const std::string wire = "GW 1 11 0 -0.25 0.3 0 0.25 0.3 0.001\n";
    const auto overGround =
        SolveDeck("CM ground\nCE\n" + wire + "GE\nGN 1\nEX 1 1 1 0 0 30 0 0 0\nXQ\nEN\n");
    ASSERT_EQ(overGround.exitCode, 0) << overGround.console;
    const auto images = SolveDeck("CM images\nCE\n" + wire +
                                  "GW 2 11 0 -0.25 -0.3 0 0.25 -0.3 0.001\nGE\n"
                                  "EX 1 2 1 0 0 30 0 180 0\nXQ\nEN\n");
    ASSERT_EQ(images.exitCode, 0) << images.console;
    const std::complex<double> centre =
        ComplexCurrent(images.output, 6, 0) + ComplexCurrent(images.output, 6, 1);
    EXPECT_GT(std::abs(centre), 1e-3);
    for (int segment = 1; segment <= 11; ++segment) {
        const std::complex<double> expected =
            ComplexCurrent(images.output, segment, 0) + ComplexCurrent(images.output, segment, 1);
        // The prints keep four digits.
        EXPECT_LT(std::abs(ComplexCurrent(overGround.output, segment, 0) - expected),
                  2e-3 * std::abs(centre))
            << "segment " << segment;
    }
}

// A vertical wire and a horizontal one along y over a perfect and a finite
// ground, lit from the zenith (and, which the cards allow as well, from
// below) and 0.01 degree off it, phi 30: the currents go on through the
// axis (the step changes the horizontal wire's by about 1e-5) and
// each direction's EXCITATION line prints the card's phi. On the axis the
// vertical wire sees no field along it: its current is nothing beside the
// horizontal wire's. Before, the axis lost phi: the image and, mirrored
// back, the wave itself were polarised as if phi were 0, along x across the
// horizontal wire, which carried 1e-19 A; the axis printed phi 0 and the
// direction beside it phi - 360, "PHI= -3E+02".
TEST(FieldSourceDeckTest, WaveFromTheAxisOverAGroundIsTheLimitBesideIt) {
    const struct {
        const char* ground;
        const char* sweep;  // from the axis, then 0.01 degree off it
        const char* lines[2];
    } cases[] = {
        {"GN 1\n",
         "EX 1 2 1 0 0 30 0 0.01 0\n",
         {"   PLANE WAVE    THETA=   0.00 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
          "AXIAL RATIO=  0.000 ",
          "   PLANE WAVE    THETA=   0.01 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
          "AXIAL RATIO=  0.000 "}},
        {"GN 0 0 0 0 13 0.005\n",
         "EX 1 2 1 0 0 30 0 0.01 0\n",
         {"   PLANE WAVE    THETA=   0.00 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
          "AXIAL RATIO=  0.000 ",
          "   PLANE WAVE    THETA=   0.01 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
          "AXIAL RATIO=  0.000 "}},
        {"GN 0 0 0 0 13 0.005\n",
         "EX 1 2 1 0 180 30 0 -0.01 0\n",
         {"   PLANE WAVE    THETA= 180.00 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
          "AXIAL RATIO=  0.000 ",
          "   PLANE WAVE    THETA= 179.99 DEG,  PHI=  30.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
          "AXIAL RATIO=  0.000 "}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ground) + c.sweep);
        const auto run = SolveDeck(
            "CM axis\nCE\nGW 1 11 0.5 0 0.2 0.5 0 0.7 0.001\nGW 2 11 0 -0.25 0.3 0 0.25 0.3 0.001\n"
            "GE\n" +
            std::string(c.ground) + c.sweep + "XQ\nEN\n");
        ASSERT_EQ(run.exitCode, 0) << run.console;
        EXPECT_TRUE(test::HasLinesInOrder(run.output, {c.lines[0], c.lines[1]}));
        const std::complex<double> onAxis = ComplexCurrent(run.output, 17, 0);
        const std::complex<double> beside = ComplexCurrent(run.output, 17, 1);
        EXPECT_GT(std::abs(beside), 1e-3);
        // The prints keep four digits.
        EXPECT_LT(std::abs(onAxis - beside), 2e-3 * std::abs(beside));
        EXPECT_LT(std::abs(ComplexCurrent(run.output, 6, 0)), 1e-7 * std::abs(onAxis));
    }
}

// Without wires each incidence direction of a sweep is evaluated in turn:
// a wave from 10 degrees off the zenith, polarised along theta, stands above
// the plate as |E_x| = 2 cos(10) |sin(2 pi z cos(10))|.
TEST(FieldSourceDeckTest, PlateLitByASweepTakesEachDirection) {
    const auto run = SolveDeck(
        "CM plate\nCE\nPL 1 0 4 0\nCR 0 1 -10 -10 0\nCR 0 1 10 -10 0\nCR 0 1 10 10 0\n"
        "CR 0 1 -10 10 0\nGE\nEX 1 2 1 0 0 0 0 10 0\nNE 0 1 1 2 0 0 0.125 0 0 0.125\nEN\n");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_TRUE(test::HasLinesInOrder(
        run.output,
        {"   PLANE WAVE    THETA=   0.00 DEG,  PHI=   0.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
         "AXIAL RATIO=  0.000 ",
         "   PLANE WAVE    THETA=  10.00 DEG,  PHI=   0.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR  "
         "AXIAL RATIO=  0.000 "}));
    const auto rows = BlockRows(run.output, "NEAR ELECTRIC FIELDS", 1);
    ASSERT_EQ(rows.size(), 2u);
    const double cosine = std::cos(10.0 * kPi / 180.0);
    for (const auto& row : rows) {
        const double expected = 2.0 * cosine * std::fabs(std::sin(2.0 * kPi * row[2] * cosine));
        // The print keeps four digits.
        EXPECT_NEAR(row[3], expected, 1e-3 * expected) << "z = " << row[2];
    }
}

// The print-out without its card echoes and its run-time line.
std::string WithoutEchoes(const std::string& output) {
    std::string result;
    for (const std::string& line : test::SplitLines(test::WithoutRunTime(output))) {
        if (line.compare(0, 15, "***** DATA CARD") != 0) result += line + "\n";
    }
    return result;
}

// As in NEC-2, each angle loop of a plane wave runs at least once: a count
// of 0 reads as 1. A wire lit in a sweep of two frequencies and a plate
// without wires print what the same decks print with the count written as
// 1, and solve one direction per angle pair. Before, a phi count of 0 gave
// no direction at all (no solution, no pattern, no word) and a theta count
// of 0 took the last theta one step before the first, refused as out of
// range.
TEST(FieldSourceDeckTest, ZeroAngleCountReadsAsOne) {
    const std::string wire =
        "CM wire lit by a plane wave\nCE\nGW 1 9 -0.4 0 0 0.4 0 0 0.001\nGE\n"
        "FR 0 2 0 0 250 30\nEX 1 ";
    const std::string plate =
        "CM plate lit by a plane wave\nCE\nPL 1 0 4 0\nCR 0 1 -0.5 -0.5 0\nCR 0 1 0.5 -0.5 0\n"
        "CR 0 1 0.5 0.5 0\nCR 0 1 -0.5 0.5 0\nGE\nEX 1 ";
    // Theta from 0 by 20 degrees, phi from 0 by 30.
    const std::string wave = " 0 0 0 0 20 30\nRP 0 2 1 1000 30 0 30 0\nEN\n";
    const struct {
        const char* counts;
        const char* written;
        int directions;
    } cases[] = {{"3 0", "3 1", 3}, {"0 3", "1 3", 3}, {"0 0", "1 1", 1}};
    for (const auto& c : cases) {
        for (const auto& [model, frequencies] : {std::pair{wire, 2}, std::pair{plate, 1}}) {
            const auto zero = SolveDeck(model + c.counts + wave);
            const auto one = SolveDeck(model + c.written + wave);
            ASSERT_EQ(zero.exitCode, 0) << c.counts << "\n" << zero.console;
            EXPECT_TRUE(WithoutEchoes(zero.output) == WithoutEchoes(one.output)) << c.counts;
            const int solved = frequencies * c.directions;
            EXPECT_EQ(test::Count(zero.output, "   PLANE WAVE    THETA="), solved) << c.counts;
            EXPECT_EQ(test::Count(zero.output, "- - - RADIATION PATTERNS - - -"), solved)
                << c.counts;
        }
    }
}

TEST(FieldSourceDeckTest, RunWithoutWiresNeedsASourceAndHasNoGroundWave) {
    const std::string plate =
        "CM plate\nCE\nPL 1 0 3 0\nCR 0 1 0 0 0\nCR 0 1 1 0 0\nCR 0 1 0 1 0\nGE\n";
    const auto noSource = SolveDeck(plate + "RP 0 1 1 0 0 0 0 0\nEN\n");
    EXPECT_EQ(noSource.exitCode, 1);
    EXPECT_NE(noSource.console.find(
                  "ERROR ORVO : No illuminating sources specified for pure UTD solution"),
              std::string::npos)
        << noSource.console;
    const auto groundWave =
        SolveDeck(plate + "GN 1\nEX 1 1 1 0 0 0 0 0 0\nRP 1 1 1 0 0 0 0 0 10 0\nEN\n");
    EXPECT_EQ(groundWave.exitCode, 0) << groundWave.console;
    EXPECT_NE(groundWave.console.find(
                  "WARNING RadPat : Cannot find ground fields for pure UTD structure"),
              std::string::npos)
        << groundWave.console;
}

}  // namespace
}  // namespace orvo
