// The ray fields of a corner of two plates, and of a plate standing on a
// perfect ground, opened a little off the right angle. Within the
// image-corner tolerance (|2 alpha / pi - 1| below 5e-4) the fold is a
// corner of images; from there to twice the tolerance its fields are
// blended into those of a diffracting fold by a twin of the structure. The
// fields follow the opening continuously through both ends of that blend,
// and the twin exists only while a fold lies within it. Within the tolerance
// the plate on the ground gives the right angle's pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ElecField.h"
#include "GndFinite.h"
#include "PatternSteps.h"
#include "PrintoutSupport.h"
#include "RayTestSupport.h"
#include "UTDStructure.h"

namespace orvo {
namespace test {
namespace {

constexpr double kHalfPi = 1.57079632679489661923;
// The image-corner tolerance and the blend's end, as shares |2 alpha / pi - 1|.
constexpr double kTolerance = 5e-4;
constexpr double kBlendEnd = 1e-3;

enum class Fold { kTwoPlates, kOnGround };

// kTwoPlates: a corner reflector's plates, 1 wide and 1.5 along the fold
// (the z axis), the free space between them pi/2 (1 + miss) wide, opening
// towards +x, and a half-wave dipole (5 segments) 0.5 from the fold, a
// little off the bisector. kOnGround: a plate 1.5 wide and 1 high standing
// on a perfect ground along the y axis, leaning so that the free space
// between it and the ground towards +x is pi/2 (1 + miss) wide, and the
// dipole upright 0.5 in front of it, from 0.25 to 0.75 high. Every field
// component at its default (reflections to order 2, single and double
// diffraction, corner and slope diffraction).
void Build(HybridModel& model, Fold fold, double miss) {
    if (fold == Fold::kTwoPlates) {
        const double half = 0.5 * kHalfPi * (1.0 + miss);
        const Vector3 side1(std::cos(half), std::sin(half), 0.0);
        const Vector3 side2(std::cos(half), -std::sin(half), 0.0);
        const Vector3 fold0(0.0, 0.0, -0.75);
        const Vector3 fold1(0.0, 0.0, 0.75);
        model.AddWire(1, 5, Vector3(0.5, 0.07, -0.25), Vector3(0.5, 0.07, 0.25), 0.001);
        model.AddPlate(MakePlate(1, {fold0, fold0 + side1, fold1 + side1, fold1}));
        model.AddPlate(MakePlate(2, {fold0, fold1, fold1 + side2, fold0 + side2}));
    } else {
        const double angle = kHalfPi * (1.0 + miss);
        const Vector3 up(std::cos(angle), 0.0, std::sin(angle));
        const Vector3 foot0(0.0, -0.75, 0.0);
        const Vector3 foot1(0.0, 0.75, 0.0);
        model.AddWire(1, 5, Vector3(0.5, 0.07, 0.25), Vector3(0.5, 0.07, 0.75), 0.001);
        model.AddPlate(MakePlate(1, {foot0, foot1, foot1 + up, foot0 + up}));
        model.UTD().SetGroundPlate(GroundPlate());
        model.Grounds().AddGround(new GndPerfect(0, -1e10, 1e10));
    }
    const UTDFieldComponents defaults;
    UTDFieldComponents::Words words{};
    for (int k = 1; k <= UTDFieldComponents::kWordCount; ++k) {
        words[static_cast<std::size_t>(k - 1)] = defaults.Word(k);
    }
    model.UseComponents(words);
    model.Finish();
    model.SetCurrents(Cd(1.0), Cd(0.3, 0.2), Cd(-0.4, 0.1));
}

// The ray fields of the dipole's middle segment at points around the fold:
// on the dipole, in front of the fold, beside a plate and behind it (all
// above the ground).
std::vector<CVec> RayFields(Fold fold, double miss) {
    HybridModel model;
    Build(model, fold, miss);
    const double lift = fold == Fold::kOnGround ? 0.5 : 0.0;
    std::vector<CVec> fields;
    for (const Vector3& point : {Vector3(0.5, 0.07, 0.1), Vector3(2.0, 0.6, 0.3),
                                 Vector3(0.9, 1.4, -0.2), Vector3(-1.2, 0.3, 0.4)}) {
        fields.push_back(
            Total(model.UTD().EField(model.Segment(3), point + Vector3(0.0, 0.0, lift), 0.0)));
    }
    return fields;
}

struct TwinCase {
    const char* name;
    Fold fold;
    double miss;
    bool twin;
};

std::string TwinCaseName(const testing::TestParamInfo<TwinCase>& info) { return info.param.name; }

class ImageCornerTwin : public testing::TestWithParam<TwinCase> {};

// The twin costs a second ray search per field: only a fold within the blend
// has one, opened or closed.
TEST_P(ImageCornerTwin, ExistsOnlyForAFoldWithinTheBlend) {
    const TwinCase& c = GetParam();
    HybridModel model;
    Build(model, c.fold, c.miss);
    EXPECT_EQ(c.twin, model.UTD().ImageCorners() != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Corner, ImageCornerTwin,
    testing::Values(TwinCase{"RightAngle", Fold::kTwoPlates, 0.0, false},
                    TwinCase{"WithinTheTolerance", Fold::kTwoPlates, 4.9e-4, false},
                    TwinCase{"ClosedWithinTheTolerance", Fold::kTwoPlates, -4.9e-4, false},
                    TwinCase{"JustBeyondTheTolerance", Fold::kTwoPlates, 5.1e-4, true},
                    TwinCase{"ClosedJustBeyondTheTolerance", Fold::kTwoPlates, -5.1e-4, true},
                    TwinCase{"NearTheBlendsEnd", Fold::kTwoPlates, 9.9e-4, true},
                    TwinCase{"BeyondTheBlend", Fold::kTwoPlates, 1.01e-3, false},
                    TwinCase{"ClosedBeyondTheBlend", Fold::kTwoPlates, -1.01e-3, false},
                    TwinCase{"FarBeyond", Fold::kTwoPlates, 1e-2, false},
                    TwinCase{"UprightOnGround", Fold::kOnGround, 0.0, false},
                    TwinCase{"LeaningOnGroundWithinTheTolerance", Fold::kOnGround, 4.9e-4, false},
                    TwinCase{"LeaningOnGroundWithinTheBlend", Fold::kOnGround, -7e-4, true},
                    TwinCase{"LeaningOnGroundBeyondTheBlend", Fold::kOnGround, 1.01e-3, false}),
    TwinCaseName);

// Either side of each end of the blend, 2e-9 apart in the share (3e-9
// radian): the plates move by 3e-9 wavelength at most, so the fields may
// change by about that share of themselves; 1e-6 of the largest field holds
// that with room and is far below a switch between the two treatments. A
// fold taken for a corner of images on one side and for a diffracting fold
// on the other stepped the fields by 1e-3 to 1e-2 of themselves.
TEST(ImageCornerBlend, RayFieldsRunOnThroughBothEndsOfTheBlend) {
    for (const Fold fold : {Fold::kTwoPlates, Fold::kOnGround}) {
        const char* what = fold == Fold::kTwoPlates ? "two plates" : "plate on the ground";
        for (const double edge : {kTolerance, -kTolerance, kBlendEnd, -kBlendEnd}) {
            const std::vector<CVec> inside = RayFields(fold, edge * (1.0 - 2e-6));
            const std::vector<CVec> outside = RayFields(fold, edge * (1.0 + 2e-6));
            double largest = 0.0;
            for (const CVec& v : inside) largest = std::max(largest, Norm(v));
            for (std::size_t i = 0; i < inside.size(); ++i) {
                EXPECT_LE(Norm(Difference(outside[i], inside[i])), 1e-6 * largest)
                    << what << ", share " << edge << ", point " << i << ": " << Norm(inside[i])
                    << " to " << Norm(outside[i]);
            }
        }
    }
}

// The cards of the plate of Fold::kOnGround (PL and CR), its foot on the
// ground's plane.
std::string LeaningPlateCards(double miss) {
    const double angle = kHalfPi * (1.0 + miss);
    char corners[256];
    std::snprintf(corners, sizeof corners, "CR 0 1 %.15f 0.75 %.15f\nCR 0 1 %.15f -0.75 %.15f\n",
                  std::cos(angle), std::sin(angle), std::cos(angle), std::sin(angle));
    return std::string("PL 1 0 4 0\nCR 0 1 0 -0.75 0\nCR 0 1 0 0.75 0\n") + corners;
}

// The dipole of Fold::kOnGround with 11 segments, fed at its middle.
const char* const kLeaningPlateDipole = "GW 1 11 0.5 0.07 0.25 0.5 0.07 0.75 0.001\n";

// The deck of Fold::kOnGround with an 11-segment dipole fed at its middle, the
// field components at their defaults, and the theta cuts at phi (degrees),
// 0.2 degree apart.
std::string LeaningPlateDeck(double miss, const std::vector<int>& phis) {
    std::string deck = std::string("CE\n") + kLeaningPlateDipole + LeaningPlateCards(miss);
    deck += "GE 1\nGN 1\nFR 0 1 0 0 299.792458\nEX 0 1 6 0 1 0\n";
    for (const int phi : phis) deck += "RP 0 901 1 1000 0 " + std::to_string(phi) + " 0.2 0\n";
    return deck + "EN\n";
}

// The print-out of the leaning plate's deck, each deck solved once.
const std::string& LeaningPlateOutput(double miss, const std::vector<int>& phis) {
    static std::map<std::pair<double, std::vector<int>>, std::string> solved;
    const auto key = std::make_pair(miss, phis);
    auto found = solved.find(key);
    if (found == solved.end()) {
        found = solved.emplace(key, SolvedOutput(LeaningPlateDeck(miss, phis))).first;
    }
    return found->second;
}

struct LeanCase {
    const char* name;
    double miss;
    double tolerance;  // dB
};

std::string LeanCaseName(const testing::TestParamInfo<LeanCase>& info) { return info.param.name; }

class LeaningPlate : public testing::TestWithParam<LeanCase> {
protected:
    // The largest difference (dB) between the gains of the leaning plate and
    // of the upright one, among directions within 20 dB of the upright
    // one's peak on the theta cuts at phis; where into where.
    double LargestDifference(const std::vector<int>& phis, std::string& where) const {
        const std::vector<PatternCut> upright = PatternCuts(LeaningPlateOutput(0.0, phis));
        const std::vector<PatternCut> leaning =
            PatternCuts(LeaningPlateOutput(GetParam().miss, phis));
        double peak = -1e9;
        for (const PatternCut& cut : upright) {
            for (const double g : cut.gain) peak = std::max(peak, g);
        }
        double largest = 0.0;
        EXPECT_EQ(upright.size(), leaning.size());
        for (std::size_t c = 0; c < std::min(upright.size(), leaning.size()); ++c) {
            const PatternCut& a = upright[c];
            const PatternCut& b = leaning[c];
            EXPECT_EQ(a.gain.size(), b.gain.size());
            for (std::size_t i = 0; i < std::min(a.gain.size(), b.gain.size()); ++i) {
                const double difference = std::fabs(a.gain[i] - b.gain[i]);
                if (a.gain[i] < peak - 20.0 || !(difference > largest)) continue;
                largest = difference;
                where = "theta " + std::to_string(a.theta[i]) + ", phi " + std::to_string(a.phi[i]);
            }
        }
        return largest;
    }
};

// A plate leaning on a perfect ground by less than the image-corner
// tolerance is, for the physics, upright: with its image it is one plate, and
// as the lean goes to 0 its pattern must tend to the upright one's. The
// reflection through the foot of the plate (ground, then plate, or plate,
// then ground) was lost by both sequences where the lean split the image
// opposite the source in two: the gain at theta 45, phi 0 fell by 0.77 dB at
// a lean of 2e-5, and the leans of 4.9e-4 moved the cuts by up to 2.7 dB.
TEST_P(LeaningPlate, GainsOffThePlatesPlaneFollowTheUprightPlate) {
    std::string where;
    const double largest = LargestDifference({0, 45}, where);
    EXPECT_LE(largest, GetParam().tolerance) << "at " << where;
}

// The impedance runs on from the upright plate's in proportion to the lean
// (about 1e-3 of itself for a lean of 4.9e-4). The lost reflection moved it
// by 0.7 % at a lean of 1e-6.
TEST_P(LeaningPlate, ImpedanceFollowsTheUprightPlate) {
    const std::complex<double> upright = FirstInputImpedance(LeaningPlateOutput(0.0, {0, 45}));
    const std::complex<double> leaning =
        FirstInputImpedance(LeaningPlateOutput(GetParam().miss, {0, 45}));
    EXPECT_LE(std::abs(leaning - upright),
              (1e-4 + 10.0 * std::fabs(GetParam().miss)) * std::abs(upright))
        << leaning << " against " << upright;
}

// The cut at phi 90 runs along the plate's plane: the edge-diffracted rays
// that reflect on the ground run down the plate's face.
TEST_P(LeaningPlate, GainsAlongThePlatesPlaneFollowTheUprightPlate) {
    std::string where;
    const double largest = LargestDifference({90}, where);
    EXPECT_LE(largest, GetParam().tolerance) << "at " << where;
}

// Symmetry: the plate and the ground are their own mirror images in the
// plate's plane. The sources' part that is odd in that mirror sees no plate
// (the plane is then an electric wall), and the even part's field has no
// component across the plane within it. So along the plane the field across
// it (E_phi at phi 90) is that of the upright dipole alone in free space
// (with its image): none. The top edge's field that runs down the plate's
// face to the ground and back up past the edge carried it, passed whole by
// the upright plate (0.087 of the cut's largest E_theta within 20 degrees of
// the zenith) and blocked whole by the plate leaning away; both faces'
// waves pass the edge by the knife edge, and cancel in the plane. Bound:
// 0.005 (now 0.0022 to 0.0025). Further from the zenith the other paths'
// field across the plane, up to 0.045, is not yet traced.
TEST_P(LeaningPlate, FieldAcrossThePlatesPlaneVanishesAlongIt) {
    constexpr double kNearZenith = 20.0;  // degrees
    for (const double miss : {0.0, GetParam().miss}) {
        const std::string& output = LeaningPlateOutput(miss, {90});
        const std::vector<std::vector<double>> rows = BlockRows(output, "RADIATION PATTERNS");
        ASSERT_FALSE(rows.empty());
        double largest = 0.0;
        for (const std::vector<double>& row : rows) {
            largest = std::max(largest, row[PatternColumn::kThetaMagnitude]);
        }
        for (const std::vector<double>& row : rows) {
            if (row[0] > kNearZenith) continue;
            EXPECT_LE(row[PatternColumn::kPhiMagnitude], 0.005 * largest)
                << "lean " << miss << ", theta " << row[0];
        }
    }
}

// Along the plane the side edge's field reaches the ground's paths by its
// foot: with its image the edge runs on through the ground, and the Keller
// point of the ray from the dipole's image passes from the edge (ground,
// then edge) to its image (edge, then ground) there, with no corner between
// them. Both paths dropped their reflection within 0.001 of the foot, and
// took the foot as a corner: at the upright plate the segment whose Keller
// point reached the foot at theta 55 lost its side-edge field for that one
// direction (a 0.99 dB step), and the corners' fields jumped by 15 % at the
// hand-over; a plate a hair off upright decides once for both paths.
TEST_P(LeaningPlate, CutAlongThePlatesPlaneHasNoSteps) {
    for (const double miss : {0.0, GetParam().miss}) {
        const std::vector<PatternStep> steps =
            PatternSteps(PatternCuts(LeaningPlateOutput(miss, {90})));
        EXPECT_TRUE(steps.empty()) << "lean " << miss << ": " << DescribeSteps(steps);
    }
}

INSTANTIATE_TEST_SUITE_P(OnGround, LeaningPlate,
                         testing::Values(LeanCase{"Away1e6", 1e-6, 0.05},
                                         LeanCase{"Towards1e6", -1e-6, 0.05},
                                         LeanCase{"Away2e5", 2e-5, 0.05},
                                         LeanCase{"Towards2e5", -2e-5, 0.05},
                                         LeanCase{"Away1e4", 1e-4, 0.05},
                                         LeanCase{"Towards1e4", -1e-4, 0.05},
                                         LeanCase{"Away49e5", 4.9e-4, 0.4},
                                         LeanCase{"Towards49e5", -4.9e-4, 0.4}),
                         LeanCaseName);

// The upright plate of LeaningPlateDeck as a wire grid on the ground (0.1
// apart, radius 0.008), solved by the moment method alone, with the same
// dipole and the theta cut at phi 90.
std::string UprightPlateGridDeck() {
    std::string deck = "CE\nGW 1 11 0.5 0.07 0.25 0.5 0.07 0.75 0.001\n";
    char card[128];
    int tag = 2;
    for (int i = 0; i <= 15; ++i) {
        const double y = -0.75 + 0.1 * i;
        std::snprintf(card, sizeof card, "GW %d 10 0 %.4f 0 0 %.4f 1 0.008\n", tag++, y, y);
        deck += card;
    }
    for (int k = 1; k <= 10; ++k) {
        const double z = 0.1 * k;
        std::snprintf(card, sizeof card, "GW %d 15 0 -0.75 %.4f 0 0.75 %.4f 0.008\n", tag++, z, z);
        deck += card;
    }
    return deck + "GE 1\nGN 1\nFR 0 1 0 0 299.792458\nEX 0 1 6 0 1 0\n"
                  "RP 0 901 1 1000 0 90 0.2 0\nEN\n";
}

// The cut along the upright plate's plane against the wire grid, between
// theta 45 and 70 where the side edge's ground paths hand over at its foot:
// rms of the gains relative to each cut's peak, floored 30 dB below it.
// 4.4 dB while the foot diffracted as a corner, 1.2 now.
TEST(UprightPlateOnGround, CutAlongThePlaneFollowsAWireGrid) {
    const PatternCut plate = PatternCuts(LeaningPlateOutput(0.0, {90})).at(0);
    const PatternCut grid = PatternCuts(SolvedOutput(UprightPlateGridDeck())).at(0);
    ASSERT_EQ(plate.gain.size(), grid.gain.size());
    const double platePeak = *std::max_element(plate.gain.begin(), plate.gain.end());
    const double gridPeak = *std::max_element(grid.gain.begin(), grid.gain.end());
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < plate.gain.size(); ++i) {
        if (plate.theta[i] < 45.0 || plate.theta[i] > 70.0) continue;
        const double a = std::max(plate.gain[i] - platePeak, -30.0);
        const double b = std::max(grid.gain[i] - gridPeak, -30.0);
        sum += (a - b) * (a - b);
        ++count;
    }
    EXPECT_LE(std::sqrt(sum / count), 1.5);
}

// The FC cards of every component at its default but corner diffraction and
// double diffraction (whose paths over the ground lack those from the
// radiator's image).
const char* const kWithoutCornersOrDoubleDiffraction =
    "FC 1 1\nFC 0 1 1 1 1 1 1 0\nFC 0 0 0 0 0 0 0 0\nFC 1 1 1\nFC 1 1 1 1 1 1\n"
    "FC 1 1 1 1 1 1 1 1\n";

// Lines of points by the side edge's foot y = 0.75 (NE cards, above the
// ground): behind the plate and in front of it along the foot, and up from
// beside it.
const char* const kFootNearFields =
    "NE 0 1 21 1 -0.1 0.55 0.05 0 0.02 0\nNE 0 1 21 1 0.3 0.55 0.05 0 0.02 0\n"
    "NE 0 1 1 15 0.05 0.8 0.02 0 0 0.05\n";

// The leaning plate's deck with the components of
// kWithoutCornersOrDoubleDiffraction and the near fields kFootNearFields;
// with image set, its image structure in free space as image theory has it:
// the upright plate reaching down to z = -1 and the dipole's image below the
// ground fed alike (each source then sees the dipole's impedance over the
// ground).
std::string LeaningPlateFootDeck(double miss, bool image) {
    std::string deck = std::string("CE\n") + kLeaningPlateDipole;
    if (image) {
        deck += "GW 2 11 0.5 0.07 -0.75 0.5 0.07 -0.25 0.001\n" +
                PlateCards({"0 -0.75 -1", "0 0.75 -1", "0 0.75 1", "0 -0.75 1"}) + "GE 0\n";
    } else {
        deck += LeaningPlateCards(miss) + "GE 1\nGN 1\n";
    }
    deck += std::string(kWithoutCornersOrDoubleDiffraction) + "FR 0 1 0 0 299.792458\n" +
            "EX 0 1 6 0 1 0\n" + (image ? "EX 0 2 6 0 1 0\n" : "");
    return deck + kFootNearFields + "EN\n";
}

// The largest difference of the near fields of block k of output from
// those of expected, each relative to the expected field's magnitude.
double LargestNearFieldDifference(const std::string& output, const std::string& expected,
                                  std::size_t k) {
    const std::vector<std::vector<double>> rows = BlockRows(output, "NEAR ELECTRIC FIELDS", k);
    const std::vector<std::vector<double>> wanted = BlockRows(expected, "NEAR ELECTRIC FIELDS", k);
    EXPECT_FALSE(wanted.empty()) << "block " << k;
    EXPECT_EQ(rows.size(), wanted.size()) << "block " << k;
    double largest = 0.0;
    for (std::size_t i = 0; i < std::min(rows.size(), wanted.size()); ++i) {
        double difference = 0.0;
        double magnitude = 0.0;
        for (std::size_t c = 0; c < 3; ++c) {
            const auto part = [c](const std::vector<double>& row) {
                return std::polar(row[3 + 2 * c], row[4 + 2 * c] * kHalfPi / 90.0);
            };
            difference += std::norm(part(rows[i]) - part(wanted[i]));
            magnitude += std::norm(part(wanted[i]));
        }
        largest = std::max(largest, std::sqrt(difference / magnitude));
    }
    return largest;
}

// Image theory with the corner and the double diffractions off: the plate
// leaning on the ground by 1e-6 either way is, within a hair, its image
// structure in free space (the upright plate gives the image's print-out
// to the digit). The impedance lies within 2e-5 of the image's (now 1e-5,
// the print-out's five digits), and the near fields by the side edge's
// foot within 5e-4 of their magnitudes (now 3.0e-4 at most, the print-out's
// four digits and the lean). Before, the plate leaning away gave
// 68.373+30.368j against 68.385+30.377j, and near fields up to 6.9e-4 off:
// the edge's diffraction and then the ground's reflection gave up where
// its own Keller point left the edge across the foot a hair before the
// path reflecting on the ground first took the field over, and neither
// path carried the edge's field there.
TEST(LeaningPlateWithoutCorners, ImpedanceAndNearFieldsFollowTheImageStructure) {
    const SolvedDeck image = SolveDeck(LeaningPlateFootDeck(0.0, true));
    ASSERT_EQ(image.exitCode, 0) << image.console;
    const std::complex<double> zImage = FirstInputImpedance(image.output);
    for (const double miss : {1e-6, -1e-6}) {
        const SolvedDeck grounded = SolveDeck(LeaningPlateFootDeck(miss, false));
        ASSERT_EQ(grounded.exitCode, 0) << grounded.console;
        const std::complex<double> z = FirstInputImpedance(grounded.output);
        EXPECT_LE(std::abs(z - zImage), 2e-5 * std::abs(zImage))
            << "lean " << miss << ": " << z << " against " << zImage;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_LE(LargestNearFieldDifference(grounded.output, image.output, k), 5e-4)
                << "lean " << miss << ", line " << k;
        }
    }
}

}  // namespace
}  // namespace test
}  // namespace orvo
