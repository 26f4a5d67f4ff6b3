// The double diffraction is a smooth function of the field point and of the
// geometry: a dipole beside a square wavelength plate standing upright,
// turned 30 degrees about the vertical (wavelength 1 m). Its near field on a
// line behind the plate runs without steps, and moving the plate's corners
// by the last digits a user types leaves the pattern as it was. Before, the
// points of the double diffraction were settled to a millimetre and taken
// or dropped at the edges' ends: the line stepped by up to 0.6 dB, and the
// corners typed to 5 decimals moved the gain by 0.73 dB.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "PrintoutSupport.h"
#include "TwoScreenDeck.h"

namespace orvo {
namespace {

const std::string kDipole = "GW 1 7 0 0 0.25 0 0 0.75 0.001\n";
const std::string kControl = "GE 0\nFR 0 1 0 0 299.792458\nEX 0 1 4 0 1 0\n";

// 20 log10 |E| (dB V/m) of each point of the first NEAR ELECTRIC FIELDS
// block.
std::vector<double> NearFieldLevels(const std::string& output) {
    std::vector<double> levels;
    for (const std::vector<double>& row : test::BlockRows(output, "NEAR ELECTRIC FIELDS")) {
        if (row.size() < 9) continue;
        levels.push_back(10.0 * std::log10(row[3] * row[3] + row[5] * row[5] + row[7] * row[7]));
    }
    return levels;
}

// The field on the vertical line x = 3 behind the plate, from z = 0 up at
// 12.5 mm: no second difference above 0.05 dB between neighbouring points
// (the field's own curvature there stays below 0.01 dB).
TEST(DoubleDiffractionContinuityTest, NearFieldBehindTurnedPlateHasNoSteps) {
    const std::string deck = "CE\n" + kDipole +
                             "PL 1 0 4 0\nCR 0 1 0.75 -0.433012702 0\nCR 0 1 0.25 0.433012702 0\n"
                             "CR 0 1 0.25 0.433012702 1\nCR 0 1 0.75 -0.433012702 1\n" +
                             kControl + "NE 0 1 1 401 3 0 1 0 0 0.0125\nEN\n";
    const std::vector<double> levels = NearFieldLevels(test::SolvedOutput(deck));
    ASSERT_EQ(401u, levels.size());
    for (std::size_t i = 1; i + 1 < levels.size(); ++i) {
        const double step = levels[i + 1] - 2.0 * levels[i] + levels[i - 1];
        EXPECT_LE(std::fabs(step), 0.05) << "z " << 1.0 + 0.0125 * static_cast<double>(i);
    }
}

// The dipole and plate turned 30 degrees about x, written to full precision
// and typed to 5 decimals (corners moved by at most 5e-6 m): the pattern
// within 0.02 dB, twice the print's last digit.
TEST(DoubleDiffractionContinuityTest, CornersTypedToFiveDecimalsKeepThePattern) {
    const std::string pattern = "RP 0 19 1 1000 0 0 10 0\nEN\n";
    const std::string full =
        "CE\nGW 1 7 0 -0.125 0.21650635094611 0 -0.375 0.649519052838329 0.001\n"
        "PL 1 0 4 0\nCR 0 1 0.4 -0.683012701892219 0.183012701892219\n"
        "CR 0 1 0.4 0.0330127018922194 0.942820323027551\n"
        "CR 0 1 0.9 -0.116987298107781 1.20262794416288\n"
        "CR 0 1 0.9 -0.833012701892219 0.442820323027551\n" +
        kControl + pattern;
    const std::string typed =
        "CE\nGW 1 7 0 -0.12500 0.21651 0 -0.37500 0.64952 0.001\n"
        "PL 1 0 4 0\nCR 0 1 0.40000 -0.68301 0.18301\nCR 0 1 0.40000 0.03301 0.94282\n"
        "CR 0 1 0.90000 -0.11699 1.20263\nCR 0 1 0.90000 -0.83301 0.44282\n" +
        kControl + pattern;
    const auto rows = [](const std::string& deck) {
        return test::BlockRows(test::SolvedOutput(deck), "RADIATION PATTERNS");
    };
    const std::vector<std::vector<double>> fullRows = rows(full);
    const std::vector<std::vector<double>> typedRows = rows(typed);
    ASSERT_EQ(19u, fullRows.size());
    ASSERT_EQ(fullRows.size(), typedRows.size());
    for (std::size_t i = 0; i < fullRows.size(); ++i) {
        for (const std::size_t column : {std::size_t{2}, std::size_t{3}, std::size_t{4}}) {
            EXPECT_NEAR(fullRows[i][column], typedRows[i][column], 0.02)
                << "theta " << fullRows[i][0] << ", column " << column;
        }
    }
}

// A dipole behind a screen (the plane y = 0 below z = 0) and a second,
// wider screen beyond it (the plane y = spacing below z = rim), whose rim
// the dipole cannot see: behind both, the first rim's diffracted ray is
// cut off by the second screen where the direction falls below the line
// from the first rim over the second, and the double diffraction over the
// second rim carries it on there. Scanned 0.005 degree apart within 0.025
// degree of that direction (phi 90), the gain goes over from its level
// above to its level below and never beyond either (0.1 dB, for the gain's
// own slope over the scan); it still steps from one level to the other
// where the single diffraction is cut off, by second differences of 0.18
// and 0.33 dB in 0.002 degree (0.82 and 0.52 while the double diffraction's
// first rim took neither the single diffraction's slope term nor its
// distance parameter of the whole path there; CutOffFieldTest). Before, the
// second rim saw its source at the first diffraction point moved back
// towards the dipole, which turned its shadow boundary some 0.03 degree off
// that line: the double diffraction was on its shadow side while the
// single diffraction still passed, and the gain rose by 10 dB there.
struct ScreenPair {
    const char* name;
    double spacing;  // wavelengths between the screens
    double rim;      // height of the second screen's rim
};

void PrintTo(const ScreenPair& pair, std::ostream* out) { *out << pair.name; }

class SecondScreen : public testing::TestWithParam<ScreenPair> {};

TEST_P(SecondScreen, GainGoesOverAcrossItsRimsBoundary) {
    const ScreenPair& pair = GetParam();
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kStep = 0.005;
    constexpr int kCount = 11;
    const double boundary = 90.0 - std::atan(pair.rim / pair.spacing) * 180.0 / kPi;
    const std::string deck = test::TwoScreenDeck(pair.spacing, pair.rim, "", kCount,
                                                 boundary - 0.5 * kStep * (kCount - 1), kStep);
    const std::vector<std::vector<double>> rows =
        test::BlockRows(test::SolvedOutput(deck), "RADIATION PATTERNS");
    ASSERT_EQ(static_cast<std::size_t>(kCount), rows.size());
    const double above = rows.front()[4];
    const double below = rows.back()[4];
    for (const std::vector<double>& row : rows) {
        EXPECT_GE(row[4], std::min(above, below) - 0.1) << "theta " << row[0];
        EXPECT_LE(row[4], std::max(above, below) + 0.1) << "theta " << row[0];
    }
}

const ScreenPair kScreenPairs[] = {
    {"RimAWavelengthOnAndAFifthUp", 1.0, 0.2},
    {"RimOneAndAHalfOnAndTwoFifthsUp", 1.5, 0.4},
};

INSTANTIATE_TEST_SUITE_P(Pairs, SecondScreen, testing::ValuesIn(kScreenPairs),
                         [](const testing::TestParamInfo<ScreenPair>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvo
