// A structure's ray fields turn with it: a dipole before two plates joined
// at 120 degrees, turned about all three axes, radiates in each direction
// what the unturned structure radiates in the direction turned back. Every
// default component is on, double diffraction among them, whose paths over
// each pair of edges must not depend on where the structure points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PatternSteps.h"
#include "PrintoutSupport.h"
#include "Vector3.h"

namespace orvo {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Turns (a, b) by angle degrees in their plane.
void TurnIn(double angle, double& a, double& b) {
    const double c = std::cos(angle * kDegree);
    const double s = std::sin(angle * kDegree);
    const double first = c * a - s * b;
    b = s * a + c * b;
    a = first;
}

// The turn: 15 degrees about x, then 20 about y, then 35 about z.
Vector3 Turned(const Vector3& p) {
    Vector3 q = p;
    TurnIn(15.0, q.y, q.z);
    TurnIn(20.0, q.z, q.x);
    TurnIn(35.0, q.x, q.y);
    return q;
}

// The inverse turn.
Vector3 TurnedBack(const Vector3& p) {
    Vector3 q = p;
    TurnIn(-35.0, q.x, q.y);
    TurnIn(-20.0, q.z, q.x);
    TurnIn(-15.0, q.y, q.z);
    return q;
}

std::string Point(const Vector3& p) {
    char text[96];
    std::snprintf(text, sizeof text, " %.9f %.9f %.9f", p.x, p.y, p.z);
    return text;
}

// The fold (plates of 2 x 3 wavelengths along z, their faces at +-60
// degrees from x) and a dipole on its bisector 0.75 from the fold, turned
// by turn; wavelength 1 m.
template <typename Turn>
std::string FoldGeometry(Turn turn) {
    const double y = std::sqrt(3.0);
    const std::vector<std::vector<Vector3>> plates = {
        {{0, 0, -1.5}, {1, y, -1.5}, {1, y, 1.5}, {0, 0, 1.5}},
        {{0, 0, -1.5}, {0, 0, 1.5}, {1, -y, 1.5}, {1, -y, -1.5}},
    };
    std::string cards = "CE\nGW 1 21" + Point(turn(Vector3(0.75, 0, -0.15))) +
                        Point(turn(Vector3(0.75, 0, 0.35))) + " 0.001\n";
    for (std::size_t p = 0; p < plates.size(); ++p) {
        cards += "PL " + std::to_string(p + 1) + " 0 4 0\n";
        for (const Vector3& corner : plates[p]) cards += "CR 0 1" + Point(turn(corner)) + "\n";
    }
    return cards + "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 11 0 1 0\n";
}

Vector3 Direction(double theta, double phi) {
    return Vector3(std::sin(theta * kDegree) * std::cos(phi * kDegree),
                   std::sin(theta * kDegree) * std::sin(phi * kDegree),
                   std::cos(theta * kDegree));
}

// Directions this far (dB) below the pattern's peak are left out: in a null
// the gain moves by more than the print's digits over the 1e-6 degree by
// which the turned-back directions are rounded.
constexpr double kWithinPeak = 20.0;

// The turned fold's cuts at phi 0, 45, 90 and 135 (theta 0 to 180 at 1
// degree) against the unturned fold in the same directions turned back,
// within 20 dB of the peak: 0.1 dB, the size of a step in a pattern (the
// cards' corners and directions are rounded to their digits; 0.06 remain
// 13 dB below the peak, where ray terms of the fold graze its faces). The
// double diffraction differed by up to 3.5 dB, where a ray along a face ran
// on the side the roundings chose.
TEST(TurnedStructureTest, TurnedFoldRadiatesTheUnturnedFoldsPattern) {
    const auto same = [](const Vector3& p) { return p; };
    std::string turnedDeck = FoldGeometry(Turned);
    std::string canonicalDeck = FoldGeometry(same);
    std::vector<Vector3> directions;
    for (const int phi : {0, 45, 90, 135}) {
        turnedDeck += "RP 0 181 1 1000 0 " + std::to_string(phi) + " 1 0\n";
        for (int theta = 0; theta <= 180; ++theta) directions.push_back(Direction(theta, phi));
    }
    for (const Vector3& d : directions) {
        const Vector3 back = TurnedBack(d);
        const double theta = std::acos(std::max(-1.0, std::min(1.0, back.z))) / kDegree;
        const double phi = std::atan2(back.y, back.x) / kDegree;
        char card[96];
        std::snprintf(card, sizeof card, "RP 0 1 1 1000 %.6f %.6f 0 0\n", theta, phi);
        canonicalDeck += card;
    }
    const std::vector<test::PatternCut> turned =
        test::PatternCuts(test::SolvedOutput(turnedDeck + "EN\n"));
    const std::vector<test::PatternCut> canonical =
        test::PatternCuts(test::SolvedOutput(canonicalDeck + "EN\n"));
    std::vector<double> turnedGains;
    for (const test::PatternCut& cut : turned) {
        turnedGains.insert(turnedGains.end(), cut.gain.begin(), cut.gain.end());
    }
    std::vector<double> canonicalGains;
    for (const test::PatternCut& cut : canonical) {
        canonicalGains.insert(canonicalGains.end(), cut.gain.begin(), cut.gain.end());
    }
    ASSERT_EQ(turnedGains.size(), directions.size());
    ASSERT_EQ(canonicalGains.size(), directions.size());
    double peak = -1e30;
    for (const double gain : turnedGains) peak = std::max(peak, gain);
    double worst = 0.0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        if (turnedGains[i] < peak - kWithinPeak) continue;
        const double difference = std::fabs(turnedGains[i] - canonicalGains[i]);
        if (difference > worst) {
            worst = difference;
            worstAt = i;
        }
    }
    EXPECT_LE(worst, 0.1) << "cut " << worstAt / 181 << ", theta " << worstAt % 181 << ": "
                           << turnedGains[worstAt] << " against " << canonicalGains[worstAt];
}

}  // namespace
}  // namespace orvo
