// Wire ends on a plate's edge or corner. An end within the contact
// tolerance (1e-4 wavelength) of the rim rests on the plate, and the rays
// decide what happens there one way, whatever side of the rim the deck's
// float corners, the plane that fits them and the ground's rest put it:
//  - a wire standing on the corner of a tilted plate that rests on a
//    perfect ground by that corner gave 111.5+83.6j ohms as the deck
//    wrote it 0.4 mm up, 39.1-530.5j drawn on the ground, and 744.2+797.6j
//    with a far corner 1e-7 m lower. The plate's corner and the wire's end
//    lay a rounding apart: which of them the rest took for the lowest point
//    decided whether the body came down, and whether the ground's
//    reflection between the wire's segments, through the corner, crossed
//    the plate decided whether the wire had an image;
//  - a wire standing on a free edge gave 134+659j on it, 102-72j a tenth of
//    a micrometre inside and 96-1788j outside, whose end the plate's angle
//    sum left off the plate.
// The rays give no reliable field there: a wire grid of the plate solved by
// the method of moments, extrapolated to zero spacing from 0.05, 0.036 and
// 0.025 wavelength, gives about 80+24j for a quarter-wave monopole at the
// middle of a free edge of a 1 x 1 wavelength plate (the rays 44+26j),
// 118+20j at a corner (42+25j) and 119+6j on the top edge of a wall
// standing on a perfect ground (158-171j), where on the face they agree
// within 12 % (43+21j; the rays 48+28j). The run warns of such an end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

// A vertical wire standing at (x, y, z) on corner 1 of a plate tilted up
// from it, 0.5 m by 1 m, whose corners are corner1 and the three given,
// over a perfect ground; fed in the middle.
std::string CornerDeck(const char* wireFoot, const char* wireTop, const char* corner1,
                       const char* corner2, const char* corner3, const char* corner4) {
    return std::string("CM corner wire\nCE\nGW 1 7 ") + wireFoot + " " + wireTop + " 0.001\n" +
           PlateCards({corner1, corner2, corner3, corner4}) +
           "GE 0\nFR 0 1 0 0 299.792458\nGN 1\nEX 0 1 4 0 1 0\nRP 0 3 1 1000 30 0 25 0\nEN\n";
}

// The value of a printed number and the unit of its last printed digit;
// false for a word.
bool PrintedNumber(const std::string& token, double& value, double& unit) {
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0') return false;
    const std::size_t exponent = token.find_first_of("Ee");
    const std::string mantissa = token.substr(0, exponent);
    const std::size_t point = mantissa.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int power = exponent == std::string::npos ? 0 : std::atoi(token.c_str() + exponent + 1);
    unit = std::pow(10.0, power - decimals);
    return true;
}

// The print-out from the solution on (the input parameters, currents,
// power budget and patterns), the run time left out.
std::vector<std::string> SolutionLines(const std::string& output) {
    std::vector<std::string> lines;
    bool on = false;
    for (const std::string& line : SplitLines(output)) {
        on = on || line.find("ANTENNA INPUT PARAMETERS") != std::string::npos;
        if (on && line.find("RUN TIME") == std::string::npos) lines.push_back(line);
    }
    return lines;
}

// Empty when the solutions of the two print-outs are the same to their
// printed digits: the same words, and numbers one unit of their last digit
// apart at most (a value that lies on a rounding boundary may print either
// way); else the first line that differs.
std::string DifferenceInPrintedDigits(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = SolutionLines(expected);
    const std::vector<std::string> b = SolutionLines(actual);
    if (a.empty() || a.size() != b.size()) return "no solution, or a different number of lines";
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::istringstream first(a[i]);
        std::istringstream second(b[i]);
        std::string x;
        std::string y;
        while (first >> x) {
            double u = 0.0;
            double v = 0.0;
            double unit = 0.0;
            double ignored = 0.0;
            const bool same =
                (second >> y) && (PrintedNumber(x, u, unit) && PrintedNumber(y, v, ignored)
                                      ? std::fabs(u - v) <= 1.0001 * unit
                                      : x == y);
            if (!same) return a[i] + "\n" + b[i];
        }
        if (second >> y) return a[i] + "\n" + b[i];
    }
    return "";
}

// The deck (its plate's lowest corner and the wire's foot 0.4 mm
// above the ground, which they rest on) is the same structure as the deck
// drawn 0.4 mm lower; a far corner 1e-7 m off the plane of the others (a
// ten-millionth of the plate, which the plane that fits the corners moves
// the resting corner a rounding off the wire's foot for) changes the
// solution by about 1e-5 of itself (the smoothness table's slope), so both
// print as the plane plate does, to one unit of the last digit.
TEST(PlateRimEndTest, AWireOnAPlatesRestingCornerIsTheStructureDrawnOnTheGround) {
    const std::string onGround = CornerDeck("0.4 -0.5 0", "0.4 -0.5 0.5", "0.4 -0.5 0",
                                            "0.4 0.5 0.3", "0.9 0.5 0.6", "0.9 -0.5 0.3");
    const struct {
        const char* name;
        std::string deck;
        std::string expected;
    } cases[] = {
        {"resting 0.4 mm above the ground",
         CornerDeck("0.4 -0.5 0.0004", "0.4 -0.5 0.5", "0.4 -0.5 0.0004", "0.4 0.5 0.3004",
                    "0.9 0.5 0.6004", "0.9 -0.5 0.3004"),
         CornerDeck("0.4 -0.5 0", "0.4 -0.5 0.4996", "0.4 -0.5 0", "0.4 0.5 0.3", "0.9 0.5 0.6",
                    "0.9 -0.5 0.3")},
        {"a far corner 1e-7 m lower",
         CornerDeck("0.4 -0.5 0", "0.4 -0.5 0.5", "0.4 -0.5 0", "0.4 0.5 0.3", "0.9 0.5 0.5999999",
                    "0.9 -0.5 0.3"),
         onGround},
        {"a far corner 1e-7 m higher",
         CornerDeck("0.4 -0.5 0", "0.4 -0.5 0.5", "0.4 -0.5 0", "0.4 0.5 0.3", "0.9 0.5 0.6000001",
                    "0.9 -0.5 0.3"),
         onGround},
    };
    for (const auto& c : cases) {
        const SolvedDeck expected = SolveDeck(c.expected);
        const SolvedDeck actual = SolveDeck(c.deck);
        ASSERT_EQ(expected.exitCode, 0) << c.name << expected.console;
        ASSERT_EQ(actual.exitCode, 0) << c.name << actual.console;
        EXPECT_EQ(DifferenceInPrintedDigits(expected.output, actual.output), "") << c.name;
    }
}

// A deck with a wire's end or a corner moved by delta metres along an axis.
using MovedDeck = std::string (*)(int axis, double delta);

std::string Coordinates(double x, double y, double z) {
    char text[96];
    std::snprintf(text, sizeof text, "%.9g %.9g %.9g", x, y, z);
    return text;
}

// The corner deck with the corner at the origin, where a float card holds a
// move of 1e-9 m: the wire's foot moved.
std::string CornerWireMoved(int axis, double delta) {
    double foot[3] = {0.0, 0.0, 0.0};
    foot[axis] = delta;
    return CornerDeck(Coordinates(foot[0], foot[1], foot[2]).c_str(), "0 0 0.5", "0 0 0", "0 1 0.3",
                      "0.5 1 0.6", "0.5 0 0.3");
}

// The same with the plate's corner moved under the wire.
std::string CornerMoved(int axis, double delta) {
    double corner[3] = {0.0, 0.0, 0.0};
    corner[axis] = delta;
    return CornerDeck("0 0 0", "0 0 0.5", Coordinates(corner[0], corner[1], corner[2]).c_str(),
                      "0 1 0.3", "0.5 1 0.6", "0.5 0 0.3");
}

// A quarter-wave monopole fed at its foot, standing on the rim of a 1 x 1
// wavelength plate in z = 0 in free space, at (x, y, 0) moved along an axis.
std::string MonopoleOnSquare(double x, double y, int axis, double delta) {
    double foot[3] = {x, y, 0.0};
    foot[axis] += delta;
    return "CM monopole on a plate\nCE\nGW 1 8 " + Coordinates(foot[0], foot[1], foot[2]) + " " +
           Coordinates(x, y, 0.25) +
           " 0.001\nPL 1 0 4 0\nCR 0 1 -0.5 -0.5 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\n"
           "CR 0 1 -0.5 0.5 0\nGE 0\nFR 0 1 0 0 299.7925\nEX 0 1 1 0 1 0\nXQ\nEN\n";
}

std::string EdgeMonopoleMoved(int axis, double delta) {
    return MonopoleOnSquare(0.5, 0.0, axis, delta);
}

// The monopole standing on the free edge of the plate raised 0.3 wavelength
// over a perfect ground, its foot moved along an axis.
std::string EdgeMonopoleOverGroundMoved(int axis, double delta) {
    double foot[3] = {0.5, 0.0, 0.3};
    foot[axis] += delta;
    return "CM monopole on a plate over a ground\nCE\nGW 1 9 " +
           Coordinates(foot[0], foot[1], foot[2]) +
           " 0.5 0 0.55 0.001\nPL 1 0 4 0\nCR 0 1 -0.5 -0.5 0.3\nCR 0 1 0.5 -0.5 0.3\n"
           "CR 0 1 0.5 0.5 0.3\nCR 0 1 -0.5 0.5 0.3\nGE 1\nFR 0 1 0 0 299.7925\nGN 1\n"
           "EX 0 1 1 0 1 0\nXQ\nEN\n";
}

std::string CornerMonopoleMoved(int axis, double delta) {
    return MonopoleOnSquare(0.5, 0.5, axis, delta);
}

// Moving a wire's end on a plate's edge or corner, or the corner under it,
// by 1e-9 to 1e-5 m changes the input impedance in proportion to the move:
// by at most 2e5 ohm/m times it, and one unit of the print's fifth digit.
// The bound is that of an end on the plate's face, which the rays solve
// smoothly: lifted off the face by 1e-5 m (its image moves by twice that)
// its impedance moves by 1.6 ohm. Before, a move of 1e-7 m changed it by up
// to 2300 ohms, and over a ground by 3.8 ohm: the ground's reflection from
// the wire to itself, which passes the plate at the end, was lit, but the
// edge's diffraction of it took the shadow side a tenth of a micrometre
// inside the rim.
TEST(PlateRimEndTest, TheImpedanceChangesInProportionToAMoveOfTheEndOrTheCorner) {
    const struct {
        const char* name;
        MovedDeck deck;
        std::vector<int> axes;
    } cases[] = {
        {"wire's foot on a resting corner", CornerWireMoved, {0, 1, 2}},
        {"resting corner under the wire", CornerMoved, {0, 1, 2}},
        {"monopole on a free edge", EdgeMonopoleMoved, {0, 1}},
        {"monopole on a free corner", CornerMonopoleMoved, {0, 1}},
        {"monopole on a free edge over a ground", EdgeMonopoleOverGroundMoved, {0, 1}},
    };
    constexpr double kSlope = 2e5;  // ohm/m
    for (const auto& c : cases) {
        const SolvedDeck still = SolveDeck(c.deck(0, 0.0));
        ASSERT_EQ(still.exitCode, 0) << c.name << still.console;
        const std::complex<double> z0 = FirstInputImpedance(still.output);
        const double printUnit = 1e-4 * std::pow(10.0, std::floor(std::log10(std::abs(z0))));
        for (const int axis : c.axes) {
            for (const double delta : {1e-9, -1e-9, 1e-7, -1e-7, 1e-5, -1e-5}) {
                const SolvedDeck moved = SolveDeck(c.deck(axis, delta));
                ASSERT_EQ(moved.exitCode, 0) << c.name << moved.console;
                const std::complex<double> z = FirstInputImpedance(moved.output);
                EXPECT_LE(std::abs(z - z0), kSlope * std::fabs(delta) + 2.0 * printUnit)
                    << c.name << ", axis " << axis << ", moved " << delta << ": " << z
                    << " against " << z0;
            }
        }
    }
}

// The deck over three frequencies 1 MHz apart instead of one.
std::string Swept(std::string deck) {
    const std::string one = "FR 0 1 0 0 299.7925\n";
    return deck.replace(deck.find(one), one.size(), "FR 0 3 0 0 299.7925 1\n");
}

// A wire's end on a free edge or corner is warned of, once per set-up (a
// sweep's frequencies share one), naming the segment, the plate and the
// edge or corner; an end on the face, on a fold that diffracts nothing (a
// wall's foot on the ground) or on the edge of a plate lying on the ground
// (which is part of the ground) is not.
TEST(PlateRimEndTest, WarnsOfAWireEndOnAFreeEdgeOrCorner) {
    const std::string warning =
        " of plate 1, where the rays give no reliable field for a wire's end: end the wire on "
        "the plate's face\n";
    const std::string wall =
        "PL 1 0 4 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 0.5 0.5 1\nCR 0 1 0.5 -0.5 1\n";
    const std::string lying =
        "PL 1 0 4 0\nCR 0 1 -0.5 -0.5 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\n"
        "CR 0 1 -0.5 0.5 0\n";
    const auto grounded = [](const std::string& geometry, const char* frequencies) {
        return "CM wire on a plate\nCE\n" + geometry + "GE 0\n" + frequencies +
               "GN 1\nEX 0 1 1 0 1 0\nXQ\nEN\n";
    };
    const struct {
        const char* name;
        std::string deck;
        std::string warned;  // empty: none
    } cases[] = {
        {"the issue's resting corner",
         CornerDeck("0.4 -0.5 0.0004", "0.4 -0.5 0.5", "0.4 -0.5 0.0004", "0.4 0.5 0.3004",
                    "0.9 0.5 0.6004", "0.9 -0.5 0.3004"),
         "WARNING PathFinder : Segment 1 ends on corner 1" + warning},
        {"free edge", EdgeMonopoleMoved(0, 0.0),
         "WARNING PathFinder : Segment 1 ends on edge 2" + warning},
        {"free corner, the end a tenth of a micrometre off", CornerMonopoleMoved(0, -1e-7),
         "WARNING PathFinder : Segment 1 ends on corner 3" + warning},
        {"free corner over a sweep", Swept(CornerMonopoleMoved(0, 0.0)),
         "WARNING PathFinder : Segment 1 ends on corner 3" + warning},
        {"face", MonopoleOnSquare(0.0, 0.0, 0, 0.0), ""},
        {"foot of a wall on the ground",
         grounded("GW 1 9 0.5 0 0 0 0 0.3 0.001\n" + wall, "FR 0 1 0 0 299.7925\n"), ""},
        {"edge of a plate lying on the ground",
         grounded("GW 1 9 0.5 0 0 0.5 0 0.25 0.001\n" + lying, "FR 0 1 0 0 299.7925\n"), ""},
    };
    for (const auto& c : cases) {
        const SolvedDeck solved = SolveDeck(c.deck);
        EXPECT_EQ(solved.exitCode, 0) << c.name << solved.console;
        if (c.warned.empty()) {
            EXPECT_EQ(solved.console.find("WARNING"), std::string::npos)
                << c.name << solved.console;
        } else {
            EXPECT_EQ(Count(solved.console, c.warned), 1) << c.name << solved.console;
        }
    }
}

// A quarter-wave monopole fed at its foot, standing at (x, y) on the 1 x 1
// wavelength plate in z = 0 in free space, with its pattern in the plane
// phi = 0 every 30 degrees.
std::string MonopoleWithPattern(double x, double y) {
    const std::string foot = Coordinates(x, y, 0.0);
    return "CM monopole on a plate\nCE\nGW 1 9 " + foot + " " + Coordinates(x, y, 0.25) +
           " 0.001\nPL 1 0 4 0\nCR 0 1 -0.5 -0.5 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\n"
           "CR 0 1 -0.5 0.5 0\nGE 0\nFR 0 1 0 0 299.792458\nEX 0 1 1 0 1 0\n"
           "RP 0 7 1 1000 0 0 30 0\nEN\n";
}

// The greatest and the median of the changes from each value to the next.
struct Changes {
    double largest = 0.0;
    double median = 0.0;
};

template <typename Value, typename Distance>
Changes ChangesAlong(const std::vector<Value>& values, Distance distance) {
    std::vector<double> changes;
    for (std::size_t i = 1; i < values.size(); ++i) {
        changes.push_back(distance(values[i - 1], values[i]));
    }
    std::sort(changes.begin(), changes.end());
    return {changes.back(), changes[changes.size() / 2]};
}

// Where the monopole's foot stands at move t (wavelengths).
using FootAt = std::pair<double, double> (*)(double t);

// A monopole's foot moved over the face in fine steps, towards a corner of
// the plate, where the rays of the edges and the corners take over from one
// another, gives an impedance and a pattern that follow the move: no step
// from one position to the next goes beyond three times the median step
// (the smooth trend) and two units of the printed digits. Before, the
// segments' field at themselves through the edge was found as if each
// observed itself a wire radius (1e-3 wavelength) along x: 5e-4 wavelength
// from the corner, where that Keller point left the edge, Z stepped from
// 94.8-269.0j to 46.8-198.9j (30 %) and the gains by 3 dB.
TEST(PlateRimEndTest, AMonopoleMovedOverTheFaceNearACornerFollowsTheMove) {
    const struct {
        const char* name;
        FootAt foot;
    } cases[] = {
        {"along the diagonal, 4e-4 to 6e-4 from both edges",
         [](double t) { return std::make_pair(0.5 - t, 0.5 - t); }},
        {"across edge 2's line, 2e-3 from edge 3",
         [](double t) { return std::make_pair(0.5 - t, 0.498); }},
        {"across edge 3's line, 2e-3 from edge 2",
         [](double t) { return std::make_pair(0.498, 0.5 - t); }},
    };
    for (const auto& c : cases) {
        std::vector<ImpedanceAndGains> scan;
        for (int i = 0; i <= 20; ++i) {
            const std::pair<double, double> foot = c.foot(4e-4 + 1e-5 * i);
            scan.push_back(SolveForImpedanceAndGains(MonopoleWithPattern(foot.first, foot.second)));
        }
        const Changes impedance = ChangesAlong(scan, [](const ImpedanceAndGains& a, const ImpedanceAndGains& b) {
            return std::abs(b.impedance - a.impedance);
        });
        EXPECT_LE(impedance.largest, 3.0 * impedance.median + 0.02) << c.name;
        for (std::size_t k = 0; k < scan.front().gains.size(); ++k) {
            const Changes gain = ChangesAlong(scan, [k](const ImpedanceAndGains& a, const ImpedanceAndGains& b) {
                return std::fabs(b.gains.at(k) - a.gains.at(k));
            });
            EXPECT_LE(gain.largest, 3.0 * gain.median + 0.02) << c.name << ", theta " << 30 * k;
        }
    }
}

// The monopole standing on the free corner, its foot moved by up to 2e-6
// wavelength about it, or up to 9e-5 inwards along the diagonal (within the
// rim band of both edges, where it rests on the corner), keeps the pattern
// of the foot drawn on the corner to 0.02 dB. Before, the far field's
// Keller point on an edge up to 1e-6 beyond the corner counted as on the
// edge while the corner's diffraction took it as beyond: the two added up,
// and a foot 1e-6 off the corner moved the gain at theta 180 by 5.3 dB.
// Grazing the plate along edge 3 (theta 90), the double diffraction along
// the face from edge 4 near the corner the edges share to edge 3 found its
// point on edge 3 as far along it as the observer's distance times the
// first point's offset from edge 3's line over the structure's centre's:
// a point at infinity for the far field, but on the edge for a foot 7e-5 to
// 1.2e-4 inside, and the gain rose by 0.22 dB there.
TEST(PlateRimEndTest, APatternOfAMonopoleOnACornerKeepsToTheCornersWithinTheBand) {
    const ImpedanceAndGains onCorner = SolveForImpedanceAndGains(MonopoleWithPattern(0.5, 0.5));
    const struct {
        const char* name;
        FootAt foot;
    } cases[] = {
        {"diagonal", [](double t) { return std::make_pair(0.5 + t, 0.5 + t); }},
        {"along x", [](double t) { return std::make_pair(0.5 + t, 0.5); }},
        {"along y", [](double t) { return std::make_pair(0.5, 0.5 + t); }},
        {"inwards along the diagonal to 9e-5",
         [](double t) {
             const double inside = 45.0 * std::fabs(t);
             return std::make_pair(0.5 - inside, 0.5 - inside);
         }},
    };
    for (const auto& c : cases) {
        for (int i = -10; i <= 10; ++i) {
            const double t = 2e-7 * i;
            const std::pair<double, double> foot = c.foot(t);
            const ImpedanceAndGains moved = SolveForImpedanceAndGains(MonopoleWithPattern(foot.first, foot.second));
            ASSERT_EQ(moved.gains.size(), onCorner.gains.size()) << c.name;
            EXPECT_LE(std::abs(moved.impedance - onCorner.impedance), 0.02)
                << c.name << ", moved " << t;
            for (std::size_t k = 0; k < moved.gains.size(); ++k) {
                EXPECT_NEAR(moved.gains[k], onCorner.gains[k], 0.02)
                    << c.name << ", moved " << t << ", theta " << 30 * k;
            }
        }
    }
}

// The monopole of MonopoleWithPattern standing d wavelength inside the
// plate's rim: at the middle of edge 2, or on the diagonal at corner 3.
std::string EdgeMiddleInside(double d) { return MonopoleWithPattern(0.5 - d, 0.0); }
std::string CornerInside(double d) { return MonopoleWithPattern(0.5 - d, 0.5 - d); }

// The same at the middle of the free edge of the plate raised 0.3
// wavelength over a perfect ground.
std::string EdgeMiddleInsideOverGround(double d) {
    const double x = 0.5 - d;
    return "CM monopole on a plate over a ground\nCE\nGW 1 9 " + Coordinates(x, 0.0, 0.3) + " " +
           Coordinates(x, 0.0, 0.55) +
           " 0.001\nPL 1 0 4 0\nCR 0 1 -0.5 -0.5 0.3\nCR 0 1 0.5 -0.5 0.3\n"
           "CR 0 1 0.5 0.5 0.3\nCR 0 1 -0.5 0.5 0.3\nGE 1\nFR 0 1 0 0 299.792458\nGN 1\n"
           "EX 0 1 1 0 1 0\nRP 0 4 1 1000 0 0 30 0\nEN\n";
}

// The impedances and gains of a monopole moved from 5e-5 to 2.5e-4
// wavelength inside the rim in steps of 1e-5: through the edge of the rim
// band (1e-4 wavelength), where the end stops resting on the rim and the
// edge's diffraction of the wire's own rays grows back over the face.
std::vector<ImpedanceAndGains> AcrossTheBandsEdge(std::string (*deck)(double d)) {
    std::vector<ImpedanceAndGains> scan;
    for (int i = 0; i <= 20; ++i) scan.push_back(SolveForImpedanceAndGains(deck(5e-5 + 1e-5 * i)));
    return scan;
}

// No step from one position to the next beyond three times the median step
// (the smooth trend) and two units of the printed digits for the impedance,
// nor beyond 0.3 dB for a gain at the angles given (0-based indices of the
// pattern's rows).
void ExpectNoStep(const std::vector<ImpedanceAndGains>& scan, const std::vector<std::size_t>& angles,
                  const char* name) {
    const Changes impedance = ChangesAlong(scan, [](const ImpedanceAndGains& a, const ImpedanceAndGains& b) {
        return std::abs(b.impedance - a.impedance);
    });
    EXPECT_LE(impedance.largest, 3.0 * impedance.median + 0.02) << name;
    for (const std::size_t k : angles) {
        const Changes gain = ChangesAlong(scan, [k](const ImpedanceAndGains& a, const ImpedanceAndGains& b) {
            return std::fabs(b.gains.at(k) - a.gains.at(k));
        });
        EXPECT_LE(gain.largest, 0.3) << name << ", theta " << 30 * k;
    }
}

// Moved over the face out of the rim band, the monopole's impedance and
// pattern follow the move. Before, the end stopped resting on the rim
// 1e-4 wavelength inside it and the edge diffracted the wire's own rays in
// full at once: Z went from 44.1+25.7j to 106.7-77.8j at the middle of an
// edge and from 42.4+24.8j to 70.3-126.1j and then 98.3-274.7j at a corner,
// with a spike of 9 dB at theta 0 where the far rays' mirror paths crossed
// the plate just beyond the band.
TEST(PlateRimEndTest, AMonopoleMovedOutOfTheRimBandFollowsTheMove) {
    ExpectNoStep(AcrossTheBandsEdge(EdgeMiddleInside), {0, 1, 2, 3, 4, 5, 6}, "middle of an edge");
    ExpectNoStep(AcrossTheBandsEdge(CornerInside), {0, 1, 2, 4, 5, 6}, "diagonal at a corner");
}

// Off a corner, grazing the plate (theta 90).
TEST(PlateRimEndTest, AMonopoleMovedOutOfTheRimBandAtACornerFollowsTheMoveGrazingThePlate) {
    ExpectNoStep(AcrossTheBandsEdge(CornerInside), {3}, "diagonal at a corner");
}

// The same over a ground. Before, the ground's reflections of the wire's
// rays, which cross the plate between the edge and the line of the wire
// parallel to it, were lit while the end rested on the rim and blocked
// beyond the band, and the edge's diffraction took them on its boundary's
// lit side and then its shadow side: Z stepped by 1.2 ohm and the gain at
// theta 0 by 4 dB 1e-4 wavelength inside the rim. Now the share of them
// that passes falls over the same distance as the edge's diffraction of
// the wire's rays grows back.
TEST(PlateRimEndTest, AMonopoleMovedOutOfTheRimBandOverAGroundFollowsTheMove) {
    ExpectNoStep(AcrossTheBandsEdge(EdgeMiddleInsideOverGround), {0, 1, 2, 3}, "middle of an edge");
}

// A quarter-wave monopole (5 segments) standing on the face of the 1 x 1
// wavelength plate in free space, 2e-4, 5e-4 and 8e-4 wavelength inside
// the middle of a free edge (beyond the rim band, within the edge's fade),
// and its near field 0.05 below the plate, in steps of 1e-5 across the
// edge from 2e-4 inside the foot's line to 1.2e-3 beyond the edge. The
// rays from the wire that cross the plate between the edge and the foot's
// line pass with the share the fade leaves them, as the edge's diffraction
// takes their boundary: the field runs on. The second difference of |E|
// stays below 4 % of |E| (found: 1.3 to 2.6 % on the foot's line, where
// the edge's term, whose jump is the direct field only on the geometric
// boundary, takes it; 0.7 % for a foot within the band, 0.07 % for one
// beyond the fade). Before, the direct rays crossing there were blocked
// whole while the edge's term took them as lit, and the share counted
// beyond the edge as well: right below the foot |E| stood at 31.8 V/m
// against 8.1 on either side (second differences up to 480 %).
TEST(PlateRimEndTest, TheNearFieldBelowAMonopoleOnTheFaceNearAFreeEdgeRunsOn) {
    for (const double depth : {2e-4, 5e-4, 8e-4}) {
        const double foot = 0.5 - depth;
        const double first = foot - 2e-4;
        const int count = static_cast<int>(std::lround((0.5012 - first) / 1e-5)) + 1;
        char cards[240];
        std::snprintf(cards, sizeof cards,
                      "GW 1 5 %.9g 0 0 %.9g 0 0.25 0.001\nGE 0\nFR 0 1 0 0 299.792458\n"
                      "EX 0 1 1 0 1 0\nNE 0 %d 1 1 %.9g 0 -0.05 1e-5 0 0\nEN\n",
                      foot, foot, count, first);
        const std::string deck =
            "CM monopole on the face near a free edge\nCE\nPL 1 0 4 0\nCR 0 1 -0.5 -0.5 0\n"
            "CR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 -0.5 0.5 0\n" +
            std::string(cards);
        std::vector<double> field;
        for (const std::vector<double>& row :
             BlockRows(SolvedOutput(deck), "NEAR ELECTRIC FIELDS")) {
            if (row.size() >= 9) {
                field.push_back(std::sqrt(row[3] * row[3] + row[5] * row[5] + row[7] * row[7]));
            }
        }
        ASSERT_EQ(static_cast<std::size_t>(count), field.size()) << "depth " << depth;
        for (std::size_t i = 1; i + 1 < field.size(); ++i) {
            EXPECT_LT(std::fabs(field[i - 1] - 2.0 * field[i] + field[i + 1]), 0.04 * field[i])
                << "depth " << depth << ", x " << first + 1e-5 * static_cast<double>(i) << ": "
                << field[i - 1] << " " << field[i] << " " << field[i + 1];
        }
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
