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
//  - A monopole beside a wall whose side edges stand upright on the ground:
//    with its image the wall is one plate through z = 0, and the side
//    edges' feet are no corners. The near fields and the impedance follow
//    the image structure in free space, and run on continuously past the
//    feet.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// The FC cards of every component at its default but double diffraction.
const char* const kWithoutDoubleDiffraction =
    "FC 1 1\nFC 1 1 1 1 1 1 1 0\nFC 0 0 0 0 0 0 0 0\nFC 0 0 0\nFC 0 0 0 0 0 0\n"
    "FC 0 0 0 0 0 0 0 0\n";

// A quarter-wave monopole of six segments fed at its base on a perfect
// ground at (0.1, 0.3), 0.4 in front of a plate standing upright on the
// ground in x = 0.5 with the given corners. With image set, the same in free
// space with its image, as image theory has it: the dipole of twice the
// length fed alike on its two middle segments (each source then sees the
// monopole's impedance, half the dipole's), and corners for the plate with
// its image, one plate through z = 0. control: the cards before FR (FC
// cards); requests: the cards after the sources.
std::string UprightPlateDeck(bool image, const std::vector<std::string>& corners,
                             const std::string& control, const std::string& requests) {
    const std::string wire = image ? "GW 1 12 0.1 0.3 -0.25 0.1 0.3 0.25 0.001\n"
                                   : "GW 1 6 0.1 0.3 0 0.1 0.3 0.25 0.001\n";
    return "CM monopole beside an upright plate\nCE\n" + wire + PlateCards(corners) + "GE 0\n" +
           control + "FR 0 1 0 0 299.7925\n" +
           (image ? "EX 0 1 6 0 1 0\nEX 0 1 7 0 1 0\n" : "GN 1\nEX 0 1 1 0 1 0\n") + requests +
           "EN\n";
}

// The plate of UprightPlateDeck a wall 1 wide and 1 high: its side edges
// stand upright with their feet on the ground, and with the image the wall
// reaches down to z = -1, so that the side edges run on straight through
// z = 0.
std::string WallFootDeck(bool image, const std::string& control, const std::string& requests) {
    const std::string low = image ? "-1" : "0";
    return UprightPlateDeck(image, {"0.5 -0.5 " + low, "0.5 0.5 " + low, "0.5 0.5 1", "0.5 -0.5 1"},
                            control, requests);
}

using FieldVector = std::array<std::complex<double>, 3>;

// The fields of the occurrence-th NEAR ELECTRIC FIELDS block, in print order.
std::vector<FieldVector> NearFields(const std::string& output, std::size_t occurrence) {
    std::vector<FieldVector> fields;
    for (const std::vector<double>& row : BlockRows(output, "NEAR ELECTRIC FIELDS", occurrence)) {
        if (row.size() < 9) continue;
        FieldVector e;
        for (std::size_t k = 0; k < 3; ++k) {
            e[k] = std::polar(row[3 + 2 * k], row[4 + 2 * k] * std::acos(-1.0) / 180.0);
        }
        fields.push_back(e);
    }
    return fields;
}

double Magnitude(const FieldVector& e) {
    return std::sqrt(std::norm(e[0]) + std::norm(e[1]) + std::norm(e[2]));
}

FieldVector Combined(const FieldVector& a, const FieldVector& b, double weight) {
    return {a[0] + weight * b[0], a[1] + weight * b[1], a[2] + weight * b[2]};
}

// The components the runs take, and what still keeps them from image
// theory where that is not mended yet (the row is then skipped).
struct WallFootRun {
    const char* name;
    const char* control;
    const char* openFault;
};

std::string WallFootRunName(const testing::TestParamInfo<WallFootRun>& info) {
    return info.param.name;
}

class WallFootAgainstImage : public testing::TestWithParam<WallFootRun> {};

// Lines of points near the side edges' feet and around them (NE cards,
// all above the ground and off the edges).
const struct {
    const char* name;
    const char* card;
} kFootLines[] = {
    {"behind the wall, across the shadow boundary past the near foot",
     "NE 0 1 21 1 0.6 0.4 0.05 0 0.01 0\n"},
    {"in front of the wall along its foot", "NE 0 1 21 1 0.45 0.3 0.05 0 0.02 0\n"},
    {"up from beside the near foot", "NE 0 1 1 15 0.55 0.55 0.02 0 0 0.02\n"},
    {"behind the wall past the far foot", "NE 0 1 11 1 0.55 -0.7 0.03 0 0.04 0\n"},
    {"from the wall's front past the near edge to behind it",
     "NE 0 11 1 1 0.3 0.52 0.02 0.04 0 0\n"},
};

// Image theory: the structure on the ground is its image structure in free
// space above z = 0. Each near field (printed to four digits) agrees with
// the image's within 2e-3 of its magnitude (now within 4e-4), and the
// impedance to the print-out's five digits (now equal: 51.382+17.981j). While
// the feet were corners of the near field's edge paths, those points were 22
// to 54 % off and the impedance 51.420+17.405j; the monopole of 3 and 12
// segments was off alike (0.67 and 0.54 ohm), so no segment length mends it.
// With the feet handed over but a Keller point at a foot itself (a
// segment's field at itself, the ray from its image rising to it) carried
// by neither path, 51.403+17.840j. With every component the double
// diffractions over the ground lacked the paths from the radiator's image
// (behind the wall past the far foot 13 % off, the impedance 51.382+17.981j);
// the wall with its image as one plate now gives the image's 51.374+17.989j.
// Wire grids of the wall on the ground (0.1 and 0.05 apart, solved by the
// moment method) give 51.779+17.662j and 51.552+17.807j, running towards the
// image's figure, away from the corners' reactance.
TEST_P(WallFootAgainstImage, NearFieldsAndImpedanceFollowTheImage) {
    if (GetParam().openFault != nullptr) GTEST_SKIP() << GetParam().openFault;
    std::string requests;
    for (const auto& line : kFootLines) requests += line.card;
    const SolvedDeck grounded = SolveDeck(WallFootDeck(false, GetParam().control, requests));
    const SolvedDeck image = SolveDeck(WallFootDeck(true, GetParam().control, requests));
    ASSERT_EQ(grounded.exitCode, 0) << grounded.console;
    ASSERT_EQ(image.exitCode, 0) << image.console;
    const std::complex<double> z = FirstInputImpedance(grounded.output);
    const std::complex<double> zImage = FirstInputImpedance(image.output);
    EXPECT_LE(std::abs(z - zImage), 2e-4 * std::abs(zImage)) << z << " against " << zImage;
    for (std::size_t k = 0; k < std::size(kFootLines); ++k) {
        const std::vector<FieldVector> fields = NearFields(grounded.output, k);
        const std::vector<FieldVector> expected = NearFields(image.output, k);
        ASSERT_FALSE(expected.empty()) << kFootLines[k].name;
        ASSERT_EQ(fields.size(), expected.size()) << kFootLines[k].name;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_LE(Magnitude(Combined(fields[i], expected[i], -1.0)),
                      2e-3 * Magnitude(expected[i]))
                << kFootLines[k].name << ", point " << i << ": " << Magnitude(fields[i])
                << " against " << Magnitude(expected[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OnGround, WallFootAgainstImage,
                         testing::Values(WallFootRun{"WithoutDoubleDiffraction",
                                                     kWithoutDoubleDiffraction, nullptr},
                                         WallFootRun{"EveryComponent", "", nullptr}),
                         WallFootRunName);

// A line of points 0.001 apart passing a side edge's foot.
struct FootScan {
    const char* name;
    const char* card;
    const char* control;
    const char* openFault;
};

std::string FootScanName(const testing::TestParamInfo<FootScan>& info) { return info.param.name; }

class WallFootScan : public testing::TestWithParam<FootScan> {};

// The near field runs on continuously past the foot: the second difference
// of neighbouring points stays within 5e-3 of the line's largest field
// (now 1.8e-3, the image structure's own curvature by the shadow
// boundaries, which it matches). While the feet were corners, the paths
// over the ground lost or gained their edge field at each segment's Keller
// cone through the foot: 0.04 to 0.15. With every component, the edge pairs
// reflected by the ground stepped where their second Keller point passed
// the foot, 0.01 above the ground (0.021; now 3.8e-4).
TEST_P(WallFootScan, NearFieldRunsOnPastTheFoot) {
    if (GetParam().openFault != nullptr) GTEST_SKIP() << GetParam().openFault;
    const SolvedDeck solved = SolveDeck(WallFootDeck(false, GetParam().control, GetParam().card));
    ASSERT_EQ(solved.exitCode, 0) << solved.console;
    const std::vector<FieldVector> fields = NearFields(solved.output, 0);
    ASSERT_GT(fields.size(), 2u);
    double largest = 0.0;
    for (const FieldVector& e : fields) largest = std::max(largest, Magnitude(e));
    for (std::size_t i = 1; i + 1 < fields.size(); ++i) {
        const FieldVector second =
            Combined(Combined(fields[i - 1], fields[i], -2.0), fields[i + 1], 1.0);
        EXPECT_LE(Magnitude(second), 5e-3 * largest) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OnGround, WallFootScan,
    testing::Values(FootScan{"BehindTheWallPastTheNearFoot",
                             "NE 0 1 401 1 0.55 0.3 0.03 0 0.001 0\n", "", nullptr},
                    FootScan{"BehindTheWallPastTheFarFoot",
                             "NE 0 1 401 1 0.55 -0.7 0.02 0 0.001 0\n", "", nullptr},
                    FootScan{"FromTheFrontPastTheNearEdge",
                             "NE 0 401 1 1 0.3 0.52 0.01 0.001 0 0\n", "", nullptr},
                    FootScan{"UpFromBesideTheFoot", "NE 0 1 1 300 0.55 0.55 0.001 0 0 0.001\n",
                             kWithoutDoubleDiffraction, nullptr},
                    FootScan{"UpFromBesideTheFootEveryComponent",
                             "NE 0 1 1 300 0.55 0.55 0.001 0 0 0.001\n", "", nullptr}),
    FootScanName);

// Image theory for the double diffractions alone: the impedance they add
// (with every component against without double diffraction) over the ground
// is the image structure's, for a wall, whose side edges run on straight
// through the ground with the image, and for a triangle standing on its
// base, whose feet stay corners of the plate with its image (a rhombus).
// The other components' share is the image's for the wall alone, so the
// difference of the two runs takes it out. Before, the ground's double
// diffractions lacked the paths from the radiator's image and those between
// an edge and the ground: 0.051+0.055j against the image's 0.077+0.121j for
// the triangle, 0.011 ohm off for the wall. Bound: four units of the
// print-out's last digit (now within one).
TEST(PlateEdgeOnGroundTest, DoubleDiffractionOfAnUprightPlateFollowsItsImage) {
    const struct {
        const char* name;
        std::vector<std::string> corners;
        std::vector<std::string> withImage;
    } plates[] = {
        {"wall",
         {"0.5 -0.5 0", "0.5 0.5 0", "0.5 0.5 1", "0.5 -0.5 1"},
         {"0.5 -0.5 -1", "0.5 0.5 -1", "0.5 0.5 1", "0.5 -0.5 1"}},
        {"triangle on its base",
         {"0.5 -0.5 0", "0.5 0.5 0", "0.5 0 1"},
         {"0.5 -0.5 0", "0.5 0 -1", "0.5 0.5 0", "0.5 0 1"}},
    };
    const auto added = [](bool image, const std::vector<std::string>& corners) {
        std::complex<double> z[2];
        for (const bool twice : {true, false}) {
            const SolvedDeck solved = SolveDeck(
                UprightPlateDeck(image, corners, twice ? "" : kWithoutDoubleDiffraction, "XQ\n"));
            EXPECT_EQ(solved.exitCode, 0) << solved.console;
            z[twice ? 0 : 1] = FirstInputImpedance(solved.output);
        }
        return z[0] - z[1];
    };
    for (const auto& plate : plates) {
        const std::complex<double> grounded = added(false, plate.corners);
        const std::complex<double> image = added(true, plate.withImage);
        EXPECT_GT(std::abs(image), 0.005) << plate.name;
        EXPECT_LE(std::abs(grounded - image), 0.004)
            << plate.name << ": " << grounded << " against " << image;
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
