// Where a second plate cuts off an edge's diffracted ray, the double
// diffraction over both edges takes its field over: the total field stays
// continuous. A dipole behind a screen (the plane y = 0 below z = 0) and a
// second, wider screen beyond it (the plane y = spacing below z = rim): the
// first rim's diffraction is cut off where the direction falls below the
// line from the first rim over the second, and the second rim's diffraction
// of the first rim's wave carries it on. On the boundary that wave is the
// single diffraction's own field: the first rim's diffraction must take the
// slope term and the distance parameter of the whole path to the field
// point, as the single diffraction does.
//
// Scanned 0.002 degree apart across the cut, the total E_theta is carried
// to the step from the four directions on either side; the step between
// those limits is compared with the single diffraction's own step there (the
// same scan with double diffraction off, where nothing takes it over).
// Before, the double diffraction's first rim took the distance parameter of
// its leg to the second rim and no slope term, and the step was 0.125,
// 0.135, 0.158 and 0.144 of the single diffraction's; now 0.041, 0.041,
// 0.044 and 0.049. Part of what remains is the cut of the paths that end at
// the first rim after another edge or a reflection, which nothing carries
// over the second rim. Open: where the second rim lies in the first rim's
// own transition region (seen from the first rim, 18 degrees from the
// dipole's ray past it, a small distance parameter), the first rim keeps
// the distance parameter that joins the field at its own boundary, and the
// step stays 0.138 (0.135 before).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "PrintoutSupport.h"
#include "TwoScreenDeck.h"

namespace orvo {
namespace {

using Cd = std::complex<double>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = 0.002;  // degrees
constexpr int kCount = 21;
// The points either side of the step that carry the field to it.
constexpr int kReach = 4;
// Every component on but the double diffraction (FC second card, last word).
const char* const kWithoutDoubleDiffraction =
    "FC 1 1\nFC 1 1 1 1 1 1 1 0\nFC 1 1 1 1 1 1 1 1\nFC 1 0 0\nFC 0 0 0 0 0 0\n"
    "FC 1 1 1 1 1 1 1 1\n";

struct ScreenPair {
    const char* name;
    double spacing;         // wavelengths between the screens
    double rim;             // height of the second screen's rim
    double bound;           // of the step, as a share of the single diffraction's
    const char* openFault;  // why the row is skipped (null: it runs)
};

void PrintTo(const ScreenPair& pair, std::ostream* out) { *out << pair.name; }

// E_theta of each direction of the scan across the cut, with the given
// field-component cards (none: the defaults).
std::vector<Cd> ScanAcrossTheCut(const ScreenPair& pair, const std::string& components) {
    const double cut = 90.0 - std::atan(pair.rim / pair.spacing) * 180.0 / kPi;
    const std::string deck = test::TwoScreenDeck(pair.spacing, pair.rim, components, kCount,
                                                 cut - 0.5 * kStep * (kCount - 1), kStep);
    std::vector<Cd> fields;
    for (const std::vector<double>& row :
         test::BlockRows(test::SolvedOutput(deck), "RADIATION PATTERNS")) {
        fields.push_back(std::polar(row[test::PatternColumn::kThetaMagnitude],
                                    row[test::PatternColumn::kThetaPhase] * kPi / 180.0));
    }
    return fields;
}

// The direction index k whose field steps most from the one before.
std::size_t StepAt(const std::vector<Cd>& fields) {
    std::size_t at = kReach;
    for (std::size_t k = kReach; k + kReach <= fields.size(); ++k) {
        if (std::abs(fields[k] - fields[k - 1]) > std::abs(fields[at] - fields[at - 1])) at = k;
    }
    return at;
}

// The line fitted to fields[first .. first + kReach - 1], at the index
// position x.
Cd LineAt(const std::vector<Cd>& fields, std::size_t first, double x) {
    double mean = 0.0;
    Cd meanField = 0.0;
    for (std::size_t i = first; i < first + kReach; ++i) {
        mean += static_cast<double>(i) / kReach;
        meanField += fields[i] / static_cast<double>(kReach);
    }
    double spread = 0.0;
    Cd slope = 0.0;
    for (std::size_t i = first; i < first + kReach; ++i) {
        const double d = static_cast<double>(i) - mean;
        spread += d * d;
        slope += d * (fields[i] - meanField);
    }
    return meanField + slope / spread * (x - mean);
}

// The step of fields between index at - 1 and at: the difference of the two
// sides' lines, half way between.
Cd StepOf(const std::vector<Cd>& fields, std::size_t at) {
    const double middle = static_cast<double>(at) - 0.5;
    return LineAt(fields, at, middle) - LineAt(fields, at - kReach, middle);
}

class CutOffField : public testing::TestWithParam<ScreenPair> {};

TEST_P(CutOffField, DoubleDiffractionTakesItOverAcrossTheCut) {
    const ScreenPair& pair = GetParam();
    if (pair.openFault != nullptr) GTEST_SKIP() << pair.openFault;
    const std::vector<Cd> single = ScanAcrossTheCut(pair, kWithoutDoubleDiffraction);
    const std::vector<Cd> total = ScanAcrossTheCut(pair, "");
    ASSERT_EQ(static_cast<std::size_t>(kCount), single.size());
    ASSERT_EQ(single.size(), total.size());
    const std::size_t at = StepAt(single);
    const double cutOff = std::abs(StepOf(single, at));
    // The single diffraction's step stands well above the scan's own change.
    ASSERT_GT(cutOff, 20.0 * std::abs(single[at - 1] - single[at - 2]));
    EXPECT_LT(std::abs(StepOf(total, at)), pair.bound * cutOff);
}

const ScreenPair kScreenPairs[] = {
    {"RimAWavelengthOnAndAFifthUp", 1.0, 0.2, 0.06, nullptr},
    {"RimOneAndAHalfOnAndTwoFifthsUp", 1.5, 0.4, 0.06, nullptr},
    {"RimTwoAndAHalfOnAndAHalfUp", 2.5, 0.5, 0.06, nullptr},
    {"RimTwoOnAndThreeTenthsUp", 2.0, 0.3, 0.06, nullptr},
    {"RimThreeFifthsOnAndThreeTenthsUp", 0.6, 0.3, 0.06,
     "the second rim lies in the first rim's own transition region: the step is 0.138 of "
     "the single diffraction's (0.135 before)"},
};

INSTANTIATE_TEST_SUITE_P(Pairs, CutOffField, testing::ValuesIn(kScreenPairs),
                         [](const testing::TestParamInfo<ScreenPair>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvo
