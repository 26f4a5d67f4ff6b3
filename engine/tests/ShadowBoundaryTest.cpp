// Fields exactly on a shadow or reflection boundary of a plate's edge or of a
// fold. Decks drawn with round numbers put whole pattern cuts and near-field
// points there; the field is continuous, so it must equal its limits from
// either side, here the same direction moved 0.001 degree or the same point
// moved 1e-6 m (the field itself changes by far less than 0.01 dB over
// either). Before, the rounding of the corners, of the crossing tests and of
// the diffraction angles decided each on its own which side a ray lay on:
//  - the 90-degree corner reflector with its dipole 0.25 wavelength from the
//    fold gave +5.29 dB at theta 90, phi 90 (the reflection through the fold,
//    behind the other plate, was let through), -9.33 dB 0.001 degree away;
//  - a dipole 0.5 m before a 1 m square plate whose edge stands exactly at
//    phi 45 gave +3 to +5 dB along that cut (the direct ray counted lit, the
//    edge's diffraction taken from the shadow side), about -6 dB beside it,
//    and 0.693 V/m at (1, 1, 0.5) against 0.143 V/m 1e-6 m away;
//  - the same corner reflector turned 45 degrees let the direct ray through
//    the fold: -19.1 dB against -25.83;
//  - plates and dipoles drawn on a 0.25 m grid stepped by up to 12 dB at
//    round directions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "PrintoutSupport.h"

namespace orvo {
namespace test {
namespace {

// A step smaller than this (dB) between a field on a boundary and beside it
// is no step: the print-out's 0.01 dB and the field's change over 0.001
// degree or 1e-6 m lie far below it.
constexpr double kContinuous = 0.1;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The half-wave dipole 0.25 m from the fold of a 90-degree corner reflector
// of plates 1 x 1.5 m, every plate word of the FC cards on.
const char* const kCornerReflector =
    "GW 1 21 0.25 0 -0.25 0.25 0 0.25 0.001\n"
    "PL 1 0 4 0\nCR 0 1 0 0 -0.75\nCR 0 1 0.70710678 0.70710678 -0.75\n"
    "CR 0 1 0.70710678 0.70710678 0.75\nCR 0 1 0 0 0.75\n"
    "PL 2 0 4 0\nCR 0 1 0 0 -0.75\nCR 0 1 0 0 0.75\n"
    "CR 0 1 0.70710678 -0.70710678 0.75\nCR 0 1 0.70710678 -0.70710678 -0.75\n"
    "GE 0\nFR 0 1 0 0 299.793\n"
    "FC 1 1\nFC 1 1 1 1 1 1 1 1\nFC 0 1 0 0 0 0 0 0\nFC 1 1 1\nFC 1 1 1 1 1 1\n"
    "FC 1 1 1 1 1 1 1 1\nEX 0 1 11 0 1 0\n";

// The same kind of reflector, plates 1 x 1.5 m, turned 45 degrees about
// (1, 1, 0), its dipole on the bisector and corners typed to 12 digits.
const char* const kTurnedCornerReflector =
    "GW 1 9 0.233600000000 0.473600000000 -0.169705627485 0.473600000000 0.233600000000 "
    "0.169705627485 0.001\n"
    "PL 1 0 4 0\nCR 0 1 -0.375000000000 0.375000000000 -0.530330085890\n"
    "CR 0 1 0.478553390593 0.521446609407 -1.030330085890\n"
    "CR 0 1 1.228553390593 -0.228553390593 0.030330085890\n"
    "CR 0 1 0.375000000000 -0.375000000000 0.530330085890\n"
    "PL 2 0 4 0\nCR 0 1 -0.375000000000 0.375000000000 -0.530330085890\n"
    "CR 0 1 0.375000000000 -0.375000000000 0.530330085890\n"
    "CR 0 1 0.521446609407 0.478553390593 1.030330085890\n"
    "CR 0 1 -0.228553390593 1.228553390593 -0.030330085890\n"
    "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 5 0 1 0\n";

// A half-wave dipole on the z axis 0.5 m before a 1 x 1 m plate in x = 0.5:
// its edge y = 0.5 stands at phi 45 seen from every segment.
const char* const kSquarePlate =
    "GW 1 7 0 0 0.25 0 0 0.75 0.001\n"
    "PL 1 0 4 0\nCR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 0.5 0.5 1\nCR 0 1 0.5 -0.5 1\n"
    "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 4 0 1 0\n";

struct Direction {
    double theta;
    double phi;
};

// A direction on a boundary and its neighbours on either side.
struct DirectionCase {
    const char* name;
    const char* structure;  // the cards up to the excitation
    Direction onBoundary;
    std::vector<Direction> beside;
};

const DirectionCase kDirectionCases[] = {
    {"corner reflector: the reflection through the fold, behind the other plate",
     kCornerReflector,
     {90, 90},
     {{90, 89.999}, {90, 90.001}, {90.001, 90.001}}},
    {"corner reflector: the same through the other plate's side of the fold",
     kCornerReflector,
     {90, 270},
     {{90, 269.999}, {90, 270.001}, {90.001, 270.001}}},
    {"turned corner reflector: the direct ray through the fold",
     kTurnedCornerReflector,
     {90, 225},
     {{90, 224.999}, {90, 225.001}}},
    {"square plate: the edge's shadow boundary, theta 60", kSquarePlate, {60, 45},
     {{60, 44.999}, {60, 45.001}}},
    {"square plate: the edge's shadow boundary, theta 90", kSquarePlate, {90, 45},
     {{90, 44.999}, {90, 45.001}}},
    {"square plate: the edge's shadow boundary, theta 120", kSquarePlate, {120, 45},
     {{120, 44.999}, {120, 45.001}}},
};

std::string PatternCard(const Direction& d) {
    return "RP 0 1 1 1000 " + Number(d.theta) + " " + Number(d.phi) + " 0 0\n";
}

// The total gains (dB) of the deck's single-direction patterns, in order.
std::vector<double> TotalGains(const std::string& output, std::size_t count) {
    std::vector<double> gains;
    for (std::size_t k = 0; k < count; ++k) {
        const auto rows = BlockRows(output, "RADIATION PATTERNS", k);
        if (rows.size() != 1 || rows[0].size() <= PatternColumn::kTotalGain) return {};
        gains.push_back(rows[0][PatternColumn::kTotalGain]);
    }
    return gains;
}

TEST(ShadowBoundaryTest, DirectionOnABoundaryGivesTheFieldBesideIt) {
    for (const DirectionCase& c : kDirectionCases) {
        std::string deck = std::string("CM boundary\nCE\n") + c.structure + PatternCard(c.onBoundary);
        for (const Direction& d : c.beside) deck += PatternCard(d);
        const std::string output = SolvedOutput(deck + "EN\n");
        const std::vector<double> gains = TotalGains(output, c.beside.size() + 1);
        ASSERT_EQ(gains.size(), c.beside.size() + 1) << c.name;
        for (std::size_t k = 1; k < gains.size(); ++k) {
            EXPECT_NEAR(gains[0], gains[k], kContinuous)
                << c.name << ": theta " << c.beside[k - 1].theta << ", phi "
                << c.beside[k - 1].phi;
        }
    }
}

struct Point {
    double x;
    double y;
    double z;
};

// A near-field point on a boundary and its neighbours on either side.
struct PointCase {
    const char* name;
    const char* structure;
    Point onBoundary;
    std::vector<Point> beside;
};

const PointCase kPointCases[] = {
    // Every segment's ray to the point passes the edge y = 0.5.
    {"square plate: behind the edge, on its shadow boundary",
     kSquarePlate,
     {1, 1, 0.5},
     {{1, 1.000001, 0.5}, {1, 0.999999, 0.5}}},
    // Every segment's image (on x = 1) sees the point across the edge.
    {"square plate: before it, on the edge's reflection boundary",
     kSquarePlate,
     {0, 1, 0.5},
     {{0, 1.000001, 0.5}, {0, 0.999999, 0.5}}},
};

std::string NearFieldCard(const Point& p) {
    return "NE 0 1 1 1 " + Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + " 0 0 0\n";
}

// |E| (V/m) of a NEAR ELECTRIC FIELDS row: x y z, then magnitude and phase
// of each component.
double FieldMagnitude(const std::vector<double>& row) {
    return std::sqrt(row[3] * row[3] + row[5] * row[5] + row[7] * row[7]);
}

// The near fields' magnitudes (V/m), all blocks' rows in order.
std::vector<double> NearFieldMagnitudes(const std::string& output, std::size_t blocks) {
    std::vector<double> magnitudes;
    for (std::size_t k = 0; k < blocks; ++k) {
        for (const auto& row : BlockRows(output, "NEAR ELECTRIC FIELDS", k)) {
            if (row.size() >= 9) magnitudes.push_back(FieldMagnitude(row));
        }
    }
    return magnitudes;
}

double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

TEST(ShadowBoundaryTest, NearFieldOnABoundaryGivesTheFieldBesideIt) {
    for (const PointCase& c : kPointCases) {
        std::string deck = std::string("CM boundary\nCE\n") + c.structure + NearFieldCard(c.onBoundary);
        for (const Point& p : c.beside) deck += NearFieldCard(p);
        const std::string output = SolvedOutput(deck + "EN\n");
        const std::vector<double> fields = NearFieldMagnitudes(output, c.beside.size() + 1);
        ASSERT_EQ(fields.size(), c.beside.size() + 1) << c.name;
        for (std::size_t k = 1; k < fields.size(); ++k) {
            EXPECT_LE(std::fabs(Decibels(fields[0] / fields[k])), kContinuous)
                << c.name << ": " << fields[0] << " against " << fields[k] << " V/m at y "
                << c.beside[k - 1].y;
        }
    }
}

// Behind the corner reflector, on the line x = 0.70710678 through both free
// edges: the rays that the edge of plate 2 diffracts there graze the edge of
// plate 1. Beside it the shadow that plate 1 casts on them starts at that
// rim: the shadow test displaced the rays off the edge they diffract at,
// 1e-4 wavelength, and let them pass plate 1 up to 6.5e-5 m inside its
// shadow (0.0324 V/m there, 0.0345 deeper in). The step at the rim itself
// is the double diffraction's (a matter of its own); on the rim the field
// takes the lit side's value.
TEST(ShadowBoundaryTest, ShadowOfAnotherPlatesRimStartsAtTheRim) {
    const double rim = 0.70710678;
    const Point onRim{rim, 2, 0};
    const Point lit{rim + 1e-6, 2, 0};
    const Point shadow{rim - 1e-6, 2, 0};
    const Point deeper{rim - 1e-4, 2, 0};
    const std::string deck = std::string("CM rim\nCE\n") + kCornerReflector + NearFieldCard(onRim) +
                             NearFieldCard(lit) + NearFieldCard(shadow) + NearFieldCard(deeper) +
                             "EN\n";
    const std::vector<double> fields = NearFieldMagnitudes(SolvedOutput(deck), 4);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_LE(std::fabs(Decibels(fields[0] / fields[1])), kContinuous)
        << fields[0] << " on the rim against " << fields[1] << " V/m beside it, lit";
    EXPECT_LE(std::fabs(Decibels(fields[2] / fields[3])), kContinuous)
        << fields[2] << " 1e-6 m inside the shadow against " << fields[3] << " V/m 1e-4 m";
}

// A deck drawn on a 0.25 m grid: a half-wave dipole on the z axis (10
// segments, so that no segment's ray meets a corner at a round direction)
// and a rectangular plate in a plane x = c or y = c, |c| >= 0.25, whose
// vertical edges often stand at round azimuths from the axis (y1 = 0 or
// +-c). Double diffraction off (FC second card, last word): its paths at
// such boundaries are a matter of their own.
std::string GridDeck(std::mt19937& random) {
    const auto onGrid = [&](int low, int high) {
        return 0.25 * std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto sign = [&] { return std::uniform_int_distribution<int>(0, 1)(random) ? 1.0 : -1.0; };
    const double centre = onGrid(-2, 2);
    const double c = onGrid(1, 4) * sign();
    const double choices[4] = {0.0, c, -c, onGrid(-4, 4)};
    const double y1 = choices[std::uniform_int_distribution<int>(0, 3)(random)];
    const double y2 = y1 + onGrid(2, 5) * sign();
    const double z1 = onGrid(-4, 2);
    const double z2 = z1 + onGrid(2, 5);
    const bool acrossX = std::uniform_int_distribution<int>(0, 1)(random) != 0;
    const auto corner = [&](double y, double z) {
        return "CR 0 1 " + (acrossX ? Number(c) + " " + Number(y) : Number(y) + " " + Number(c)) +
               " " + Number(z) + "\n";
    };
    return "CM grid deck\nCE\nGW 1 10 0 0 " + Number(centre - 0.25) + " 0 0 " +
           Number(centre + 0.25) + " 0.001\nPL 1 0 4 0\n" + corner(y1, z1) + corner(y2, z1) +
           corner(y2, z2) + corner(y1, z2) + "GE 0\nFR 0 1 0 0 299.792458\nFC 1 1\nFC 1 1 1 1 1 1 1 0"
           "\nFC 0 0 0 0 0 0 0 0\nFC 1 1 1\nFC 1 1 1 1 1 1\nFC 1 1 1 1 1 1 1 1\nEX 0 1 5 0 1 0\n"
           // Theta 45 to 135 by 15, phi 0 to 315 by 45; then the same moved.
           "RP 0 7 8 1000 45 0 15 45\nRP 0 7 8 1000 45.001 0.001 15 45\n"
           // The 0.25 m grid from (-1, -1, -1) to (1, 1, 1); then moved.
           "NE 0 9 9 9 -1 -1 -1 0.25 0.25 0.25\n"
           "NE 0 9 9 9 -0.999999 -0.999999 -0.999999 0.25 0.25 0.25\nEN\n";
}

// Round directions and their neighbours: within 25 dB of the peak (deeper
// down a null's own slope moves the gain by more over 0.001 degree).
void ExpectContinuousPattern(const std::string& output, const std::string& deck) {
    const auto round = BlockRows(output, "RADIATION PATTERNS", 0);
    const auto moved = BlockRows(output, "RADIATION PATTERNS", 1);
    ASSERT_EQ(round.size(), 56u) << deck;
    ASSERT_EQ(moved.size(), round.size()) << deck;
    double peak = -999.0;
    for (const auto& row : round) peak = std::max(peak, row[PatternColumn::kTotalGain]);
    for (std::size_t k = 0; k < round.size(); ++k) {
        const double a = round[k][PatternColumn::kTotalGain];
        const double b = moved[k][PatternColumn::kTotalGain];
        if (std::max(a, b) < peak - 25.0) continue;
        EXPECT_NEAR(a, b, kContinuous) << "theta " << round[k][0] << ", phi " << round[k][1]
                                       << "\n" << deck;
    }
}

// Round points and their neighbours, where the field lies within 25 dB of
// the grid's strongest (points on the wire or on the plate are no boundary).
void ExpectContinuousNearField(const std::string& output, const std::string& deck) {
    const auto round = BlockRows(output, "NEAR ELECTRIC FIELDS", 0);
    const auto moved = BlockRows(output, "NEAR ELECTRIC FIELDS", 1);
    ASSERT_EQ(round.size(), 729u) << deck;
    ASSERT_EQ(moved.size(), round.size()) << deck;
    double strongest = 0.0;
    for (const auto& row : round) strongest = std::max(strongest, FieldMagnitude(row));
    for (std::size_t k = 0; k < round.size(); ++k) {
        const double a = FieldMagnitude(round[k]);
        const double b = FieldMagnitude(moved[k]);
        if (std::max(a, b) < strongest * std::pow(10.0, -25.0 / 20.0) || std::min(a, b) <= 0.0) {
            continue;
        }
        EXPECT_LE(std::fabs(Decibels(a / b)), kContinuous)
            << "at (" << round[k][0] << ", " << round[k][1] << ", " << round[k][2] << ")\n"
            << deck;
    }
}

TEST(ShadowBoundaryTest, GridDecksAreContinuousAtRoundDirectionsAndPoints) {
    std::mt19937 random(71);
    for (int k = 0; k < 8; ++k) {
        const std::string deck = GridDeck(random);
        const std::string output = SolvedOutput(deck);
        ExpectContinuousPattern(output, deck);
        ExpectContinuousNearField(output, deck);
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
