// A plate card whose corners leave one plane by a little (the card takes up
// to 2 degrees): the plate is solved in the plane that fits the corners
// best, so that the results follow the corners smoothly, and the run warns
// where that plane moves a corner by more than 1e-4 wavelength at the
// highest frequency of its runs. Before, a first corner 10 um off the plane
// of the other three turned the pattern by dB: the rays that cross the plate
// between its edges met the bent plate or not as the roundings fell.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

constexpr double kWavelength = 1.0;  // metres at 299.7925 MHz
const double kWaveNumber = 2.0 * std::acos(-1.0) / kWavelength;
// 20 log10 (1 + x) <= kDecibelsPerShare x: the gain change of a relative
// field change x.
const double kDecibelsPerShare = 20.0 / std::log(10.0);

// A half-wave dipole along z at the origin, fed at its middle, beside a
// tilted plate 1 m wide whose first corner lies lowered by offset (metres)
// below the plane of the other three; the gains at theta 30, 55 and 80
// degrees.
std::string TiltedPlateDeck(double offset) {
    char corner[64];
    std::snprintf(corner, sizeof corner, "CR 0 1 0.4 -0.5 %.7f\n", 0.5004 - offset);
    return std::string("CM tilted plate\nCE\nGW 1 7 0 0 0.25 0 0 0.75 0.001\nPL 1 0 4 0\n") +
           corner +
           "CR 0 1 0.4 0.5 0.8004\nCR 0 1 0.9 0.5 1.1004\nCR 0 1 0.9 -0.5 0.8004\nGE 0\n"
           "FR 0 1 0 0 299.7925\nEX 0 1 4 0 1 0\nRP 0 3 1 1000 30 0 25 0\nEN\n";
}

// Moving one corner by d moves the plate solved by at most d, which changes
// the length of every ray path over it by at most 2d: the field by a share
// of at most 2 k d of the plate's part in it, which is less than the whole.
// The print-out rounds each gain to 0.01 dB and each impedance to five
// digits. Before, 2 um gave 0.14 dB and 0.6 % in the impedance, 10 um 4.4
// dB.
TEST(PlateOutOfPlaneTest, ResultsFollowACornerOffThePlaneSmoothly) {
    const ImpedanceAndGains planar = SolveForImpedanceAndGains(TiltedPlateDeck(0.0));
    ASSERT_EQ(planar.gains.size(), 3u);
    for (const double offset : {2e-6, 7e-6, 1e-5, 2e-5, 1e-3}) {
        const ImpedanceAndGains bent = SolveForImpedanceAndGains(TiltedPlateDeck(offset));
        const double share = 2.0 * kWaveNumber * offset;
        ASSERT_EQ(bent.gains.size(), 3u) << offset;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(Near(bent.gains[i], planar.gains[i], kDecibelsPerShare * share + 0.01))
                << "offset " << offset << " m, direction " << i + 1;
        }
        EXPECT_LE(std::abs(bent.impedance - planar.impedance),
                  share * std::abs(planar.impedance) + 0.002)
            << "offset " << offset << " m: " << bent.impedance << " against " << planar.impedance;
    }
}

// A square plate lying 0.5 m above a dipole, its first corner lifted by
// lift (metres) over the plane of the other three, the runs' frequencies
// given by the FR card.
std::string LiftedSquareDeck(const char* lift, const char* frequencies) {
    return std::string("CM lifted corner\nCE\nGW 1 7 0 0 -0.25 0 0 0.25 0.001\nPL 7 0 4 0\n") +
           "CR 0 1 -0.5 -0.5 " + lift + "\nCR 0 1 0.5 -0.5 0.5\nCR 0 1 0.5 0.5 0.5\n" +
           "CR 0 1 -0.5 0.5 0.5\nGE 0\n" + frequencies + "EX 0 1 4 0 1 0\nXQ\nEN\n";
}

// A square with one corner lifted by d moves every corner by d/4 onto the
// plane that fits them (the least-squares residual of a parallelogram,
// BestFitPlaneTest): 0.38 mm moves them by 0.95e-4 m, 0.42 mm by 1.05e-4 m.
// At 299.7925 MHz a wavelength is 1 m; the highest frequency of a sweep to
// 319.7925 MHz makes 0.95e-4 m 1.013e-4 wavelength.
TEST(PlateOutOfPlaneTest, WarnsWhereTheCornersMoveMoreThanATenThousandthWavelength) {
    const struct {
        const char* name;
        const char* lift;
        const char* frequencies;
        const char* warning;  // null: none
    } cases[] = {
        {"0.38 mm at 299.7925 MHz", "0.50038", "FR 0 1 0 0 299.7925\n", nullptr},
        {"0.42 mm at 299.7925 MHz", "0.50042", "FR 0 1 0 0 299.7925\n",
         "WARNING Plate : The corners of plate 7 do not lie in one plane: it is solved in the "
         "plane that fits them best, a corner moved by 0.000105 m, 0.000105 wavelength at "
         "299.7925 MHz\n"},
        {"0.38 mm swept to 319.7925 MHz", "0.50038", "FR 0 3 0 0 299.7925 10\n",
         "WARNING Plate : The corners of plate 7 do not lie in one plane: it is solved in the "
         "plane that fits them best, a corner moved by 9.5e-05 m, 0.000101 wavelength at "
         "319.7925 MHz\n"},
        {"corners in one plane", "0.5", "FR 0 1 0 0 299.7925\n", nullptr},
    };
    for (const auto& c : cases) {
        const SolvedDeck solved = SolveDeck(LiftedSquareDeck(c.lift, c.frequencies));
        EXPECT_EQ(solved.exitCode, 0) << c.name << solved.console;
        if (c.warning == nullptr) {
            EXPECT_EQ(solved.console.find("WARNING"), std::string::npos)
                << c.name << solved.console;
        } else {
            EXPECT_EQ(Count(solved.console, c.warning), 1) << c.name << solved.console;
        }
    }
}

// The print-out shows the plate as it is solved: a square at z = 0.5 m with
// its first corner lifted by 48 mm is solved with its corners 12 mm (a
// quarter of the lift) off the card's, alternately down and up (0.536,
// 0.512, 0.488, 0.512 m), in the plate's blocks; its edges, 1.4 degrees
// out of the card polygon's plane, are still reported as bent.
TEST(PlateOutOfPlaneTest, PrintsThePlaneSolvedAndTheCardsBentEdges) {
    const SolvedDeck solved = SolveDeck(LiftedSquareDeck("0.548", "FR 0 1 0 0 299.7925\n"));
    ASSERT_EQ(solved.exitCode, 0) << solved.console;
    const char* const heights[] = {"0.54", "0.51", "0.49", "0.51"};
    const char* const x[] = {"-0.50", " 0.50", " 0.50", "-0.50"};
    const char* const y[] = {"-0.50", "-0.50", " 0.50", " 0.50"};
    for (int i = 0; i < 4; ++i) {
        const std::string corner = std::to_string(i + 1);
        EXPECT_NE(solved.output.find("Coordinates of corner " + corner + " : (" + x[i] + ", " +
                                     y[i] + ",  " + heights[i] + ") active"),
                  std::string::npos)
            << corner;
        EXPECT_NE(solved.output.find("Coordinates of corner " + corner + " :  " + x[i] + "  " +
                                     y[i] + "   " + heights[i] + "  active"),
                  std::string::npos)
            << corner;
        EXPECT_EQ(Count(solved.output, "Plate 7 edge " + corner +
                                           " is not flat angle between normal and edge tangent "
                                           "between 88 and 89 degrees\n"),
                  1)
            << corner;
    }
}

// Two plates of a roof share their ridge; each has a corner 10 um off its
// plane, so that their planes move the ridge's ends by 2.5 um each, apart.
// They stay joined: the ridge is the same side within the corners' moves.
TEST(PlateOutOfPlaneTest, PlatesSharingASideStayJoined) {
    const std::string deck =
        "CM roof\nCE\nGW 1 7 0 0 -0.25 0 0 0.25 0.001\n"
        "PL 1 0 4 0\nCR 0 1 0.3 -0.5 0.5\nCR 0 1 0.6 -0.5 0.8\nCR 0 1 0.6 0.5 0.8\n"
        "CR 0 1 0.3 0.5 0.50001\n"
        "PL 2 0 4 0\nCR 0 1 0.6 0.5 0.8\nCR 0 1 0.6 -0.5 0.8\nCR 0 1 0.9 -0.5 0.5\n"
        "CR 0 1 0.9 0.5 0.49999\n"
        "GE 0\nFR 0 1 0 0 299.7925\nEX 0 1 4 0 1 0\nXQ\nEN\n";
    const SolvedDeck solved = SolveDeck(deck);
    ASSERT_EQ(solved.exitCode, 0) << solved.console;
    EXPECT_NE(solved.output.find("\t\tPlate 1 edge 2 joined to plate 2 edge 1\n"),
              std::string::npos)
        << solved.output;
    EXPECT_NE(solved.output.find("\t\tCoordinates of corner 1 :   0.60   0.50   0.80  inactive"),
              std::string::npos)
        << solved.output;
}

}  // namespace
}  // namespace test
}  // namespace orvo
