// Plates standing on a perfect ground with wires beside or on them.
//  - A wire's end on a fold (an edge joined to another plate or to the
//    ground) that diffracts its field has no ray solution: a source on the
//    edge is where the diffraction coefficients have their singularity. A
//    slanted plate on the ground with a wire from the middle of its foot
//    gave -3646 ohms and gains of -999.99 dB, and the same structure with
//    its image in free space -404 and -893 ohms at its two sources, where a
//    wire grid of it gives 232 - j1891 ohms. The run refuses such a wire,
//    naming it and the edge; where the fold diffracts nothing (a right
//    angle with the ground, whose images make the field; a plate lying on
//    the ground, part of it) the wire stays.
//  - A wall joined at its foot to an apron behind it: the reflections from
//    the dipole to itself through the fold of wall and ground pass the line
//    where the apron meets them too, and whether the apron blocked them
//    turned on the roundings of that point from one frequency to the next
//    (0.8 % in the impedance for 0.2 ppm).

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

const char* const kSlantedPlate =
    "PL 1 0 4 0\nCR 0 1 0.4 -0.5 0\nCR 0 1 0.4 0.5 0\nCR 0 1 0.9 0.5 0.8\nCR 0 1 0.9 -0.5 0.8\n";
// Its image in z = 0, joined to it along the foot.
const char* const kSlantedPlateImage =
    "PL 2 0 4 0\nCR 0 1 0.4 0.5 0\nCR 0 1 0.4 -0.5 0\nCR 0 1 0.9 -0.5 -0.8\nCR 0 1 0.9 0.5 -0.8\n";
const char* const kWall =
    "PL 1 0 4 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 0.5 0.5 1\nCR 0 1 0.5 -0.5 1\n";
const char* const kLyingPlate =
    "PL 1 0 4 0\nCR 0 1 -0.5 -0.5 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 -0.5 0.5 0\n";

std::string Deck(const std::string& geometry, const std::string& ground,
                 const std::string& source) {
    return "CM plate edges\nCE\n" + geometry + "GE 0\nFR 0 1 0 0 299.7925\n" + ground + source +
           "XQ\nEN\n";
}

TEST(PlateEdgeOnGroundTest, RefusesAWireEndOnADiffractingFold) {
    const char* const refusal =
        "ERROR UTDStructure : Segment %s ends on edge 1 of plate 1, a fold with another plate or "
        "the ground whose diffraction the rays cannot give at a wire's end: end the wire on a "
        "plate's face or off the fold";
    const auto refused = [refusal](const char* segment) {
        char text[256];
        std::snprintf(text, sizeof text, refusal, segment);
        return std::string(text);
    };
    const struct {
        const char* name;
        std::string deck;
        std::string error;  // empty: the run completes
    } cases[] = {
        {"slanted plate's foot on the ground",
         Deck(std::string("GW 1 9 0.4 0 0 -0.1 0 0.3 0.001\n") + kSlantedPlate, "GN 1\n",
              "EX 0 1 5 0 1 0\n"),
         refused("1")},
        {"its image in free space, the wire's last end on the fold",
         Deck(std::string("GW 1 9 -0.1 0 -0.3 0.4 0 0 0.001\nGW 2 9 0.4 0 0 -0.1 0 0.3 0.001\n") +
                  kSlantedPlate + kSlantedPlateImage,
              "", "EX 0 1 5 0 1 0\nEX 0 2 5 0 1 0\n"),
         refused("9")},
        // The foot of a wall standing on the ground is a right-angled fold:
        // the images of the wire in the wall and the ground make its field.
        {"foot of an upright wall on the ground",
         Deck(std::string("GW 1 9 0.5 0 0 0 0 0.3 0.001\n") + kWall, "GN 1\n", "EX 0 1 5 0 1 0\n"),
         ""},
        // A plate lying on the ground is part of it: its edges diffract
        // nothing.
        {"edge of a plate lying on the ground",
         Deck(std::string("GW 1 9 0.5 0 0 0.5 0 0.25 0.001\n") + kLyingPlate, "GN 1\n",
              "EX 0 1 1 0 1 0\n"),
         ""},
        {"middle of a plate's face",
         Deck(std::string("GW 1 9 0 0 0 0 0 0.25 0.001\n") + kLyingPlate, "", "EX 0 1 5 0 1 0\n"),
         ""},
    };
    for (const auto& c : cases) {
        const SolvedDeck solved = SolveDeck(c.deck);
        if (c.error.empty()) {
            EXPECT_EQ(solved.exitCode, 0) << c.name << solved.console;
            EXPECT_GT(FirstInputImpedance(solved.output).real(), 0.0) << c.name;
        } else {
            EXPECT_EQ(solved.exitCode, 1) << c.name << solved.console;
            EXPECT_NE(solved.console.find(c.error), std::string::npos) << c.name << solved.console;
        }
    }
}

// A half-wave dipole 0.5 m before a wall 1 m
// square standing on the ground, an apron rising behind the wall from its
// foot to 0.2 m.
const char* const kDipole = "GW 1 7 0 0 0.25 0 0 0.75 0.001\n";
const char* const kWallAndApron =
    "PL 1 0 4 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 0.5 0.5 1\nCR 0 1 0.5 -0.5 1\n"
    "PL 2 0 4 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 1 -0.5 0.2\nCR 0 1 1 0.5 0.2\nCR 0 1 0.5 0.5 0\n";
// The same in free space with its image in z = 0: the wall reaching down to
// z = -1, the apron's image, and the dipole's image, fed alike (the image
// of a vertical current runs the same way).
const char* const kImageStructure =
    "GW 2 7 0 0 -0.75 0 0 -0.25 0.001\n"
    "PL 1 0 4 0\nCR 0 1 0.5 -0.5 -1\nCR 0 1 0.5 0.5 -1\nCR 0 1 0.5 0.5 1\nCR 0 1 0.5 -0.5 1\n"
    "PL 2 0 4 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 1 -0.5 0.2\nCR 0 1 1 0.5 0.2\nCR 0 1 0.5 0.5 0\n"
    "PL 3 0 4 0\nCR 0 1 0.5 0.5 0\nCR 0 1 1 0.5 -0.2\nCR 0 1 1 -0.5 -0.2\nCR 0 1 0.5 -0.5 0\n";

std::string SweepDeck(const std::string& geometry, const std::string& ground,
                      const std::string& sources) {
    // Five frequencies 0.1 kHz (a third of a ppm) apart from 299.7925 MHz.
    return "CM wall and apron\nCE\n" + geometry + "GE 0\nFR 0 5 0 0 299.7925 0.0001\n" + ground +
           sources + "XQ\nEN\n";
}

// The impedances of the first source over the sweep.
std::vector<std::complex<double>> SweptImpedances(const std::string& output, std::size_t rows) {
    std::vector<std::complex<double>> impedances;
    for (std::size_t k = 0; k < 5; ++k) {
        const std::vector<InputRow> found = InputParameters(output, k);
        EXPECT_EQ(found.size(), rows) << "frequency " << k + 1;
        if (found.size() == rows) impedances.emplace_back(found[0].resistance, found[0].reactance);
    }
    return impedances;
}

// Over 1.3 ppm the impedance drifts smoothly by some 3.4 ohm/MHz x 0.0004
// MHz = 0.0014 ohm; the print-out rounds it to 0.001 ohm. So each frequency
// lies on the line through the sweep's ends within the rounding, and the
// ends lie within a few thousandths. Before, neighbouring frequencies
// differed by up to 0.5 ohm.
TEST(PlateEdgeOnGroundTest, WallAndApronOnTheGroundAreSmoothInFrequency) {
    const SolvedDeck solved =
        SolveDeck(SweepDeck(std::string(kDipole) + kWallAndApron, "GN 1\n", "EX 0 1 4 0 1 0\n"));
    ASSERT_EQ(solved.exitCode, 0) << solved.console;
    const std::vector<std::complex<double>> z = SweptImpedances(solved.output, 1);
    ASSERT_EQ(z.size(), 5u);
    EXPECT_LE(std::abs(z[4] - z[0]), 0.004) << z[4] << " against " << z[0];
    for (std::size_t k = 1; k + 1 < z.size(); ++k) {
        const std::complex<double> onLine = z[0] + (z[4] - z[0]) * (k / 4.0);
        EXPECT_LE(std::abs(z[k] - onLine), 0.0015)
            << "frequency " << k + 1 << ": " << z[k] << " against " << onLine;
    }
}

// Image theory: over a perfect ground the structure is the structure with
// its image in free space. The image structure is symmetric in z = 0, so
// its two sources see the same impedance (to the print-out's 0.001 ohm;
// before, 67.375 and 67.170 ohms). The ground's ray sums and the image
// structure's differ in the edge paths beyond the second interaction (the
// ground, the edge and the ground again, which the image's edge holds at
// once): for the wall alone by 0.4 %; 1 % bounds them.
TEST(PlateEdgeOnGroundTest, WallAndApronOnTheGroundAgreeWithTheirImage) {
    const SolvedDeck image = SolveDeck(
        SweepDeck(std::string(kDipole) + kImageStructure, "", "EX 0 1 4 0 1 0\nEX 0 2 4 0 1 0\n"));
    const SolvedDeck grounded =
        SolveDeck(SweepDeck(std::string(kDipole) + kWallAndApron, "GN 1\n", "EX 0 1 4 0 1 0\n"));
    ASSERT_EQ(image.exitCode, 0) << image.console;
    ASSERT_EQ(grounded.exitCode, 0) << grounded.console;
    const std::vector<std::complex<double>> z = SweptImpedances(grounded.output, 1);
    ASSERT_EQ(z.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        const std::vector<InputRow> rows = InputParameters(image.output, k);
        ASSERT_EQ(rows.size(), 2u) << "frequency " << k + 1;
        const std::complex<double> first(rows[0].resistance, rows[0].reactance);
        const std::complex<double> second(rows[1].resistance, rows[1].reactance);
        EXPECT_LE(std::abs(first - second), 0.002) << "frequency " << k + 1;
        EXPECT_LE(std::abs(z[k] - first), 0.01 * std::abs(first))
            << "frequency " << k + 1 << ": " << z[k] << " against " << first;
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
