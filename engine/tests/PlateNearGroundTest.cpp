// Plates over a perfect ground (GN 1), and over a finite one, solved from
// their decks, against models that share no code with the ray fields: image
// theory (the plates and the dipole with their mirror images in free space)
// and the same plates as wire grids over the ground, solved by our own
// method of moments.
// At 299.7925 MHz a metre is a wavelength.
//
// Over the ground every edge diffracts four ways (alone, after a ground
// reflection, before one, and between two: the edge's image seen directly),
// and each path that reaches the observer has a twin that reaches it by the
// ground, which towards the horizon cancels the path's horizontal field. A
// plate standing on the ground and raised a little keeps its field: the gap
// under it closes for the field along its edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ElecField.h"
#include "FieldStore.h"
#include "GndFinite.h"
#include "PlateWireGrid.h"
#include "PrintoutSupport.h"
#include "RayTestSupport.h"
#include "UTDStructure.h"

namespace orvo {
namespace test {
namespace {

using Cd = std::complex<double>;

constexpr double kGridSpacing = 0.1;
// The HOR. gain column of a pattern row.
constexpr std::size_t kHorizontalGain = 3;

// The deck: geometry cards, then the ground, the FC cards (none: every path
// at its default), the feeds on segment 6 of the listed tags (voltage 1, or
// -1 for a negative tag) and the requests.
std::string Deck(const std::string& geometry, const std::string& ground,
                 const std::string& fieldComponents, const std::vector<int>& feeds,
                 const std::string& requests) {
    std::string deck = "CM plate near the ground\nCE\n" + geometry + "GE\n" + ground +
                       fieldComponents + "FR 0 1 0 0 299.7925\n";
    for (int tag : feeds) {
        deck += "EX 0 " + std::to_string(std::abs(tag)) + " 6 0 " + (tag > 0 ? "1" : "-1") + " 0\n";
    }
    return deck + requests + "EN\n";
}

std::string RunPlates(const std::string& geometry, const std::string& requests,
                      const std::string& fieldComponents = "") {
    return SolvedOutput(Deck(geometry, "GN 1\n", fieldComponents, {1}, requests));
}

// A half-wave dipole of 11 segments (radius 0.001) from a to b, tag.
std::string Dipole(int tag, const Vector3& a, const Vector3& b) {
    char card[160];
    std::snprintf(card, sizeof card, "GW %d 11 %.9g %.9g %.9g %.9g %.9g %.9g 0.001\n", tag, a.x,
                  a.y, a.z, b.x, b.y, b.z);
    return card;
}

// The 1 x 1 wavelength plate standing in the plane x = 0 on its bottom edge,
// height above the ground.
RectangularPlate StandingPlate(double height) {
    return {Vector3(0.0, -0.5, height), Vector3(0.0, 1.0, 0.0), Vector3(0.0, 0.0, 1.0)};
}

// The pattern rows (theta, phi, gains, ...) of the occurrence-th pattern.
std::vector<std::vector<double>> Pattern(const std::string& output, std::size_t occurrence = 0) {
    return BlockRows(output, "RADIATION PATTERNS", occurrence);
}

double Peak(const std::vector<std::vector<double>>& rows) {
    double peak = -999.99;
    for (const std::vector<double>& row : rows) {
        peak = std::max(peak, row[PatternColumn::kTotalGain]);
    }
    return peak;
}

// A plate standing on the ground and raised from it by a thousandth and by
// a twentieth of a wavelength, a dipole 0.25 beside it, along its bottom
// edge 0.3 above it or upright with its centre 0.5 above it (the heights
// from the plate's bottom edge); and the plate leaning back by 30 degrees,
// away from the dipole along its edge, whose bottom edge on the ground is a
// fold of 120 degrees (not an image corner: it diffracts). Raised by a
// thousandth the impedance keeps its value on the ground within 1 % (the
// wire grid moves by 0.3 % along the edge and 0.9 % upright, where the
// field across the gap passes it). At the heights listed the impedance lies
// within the tolerance of the plate as a wire grid over the ground (0.1
// spacing, its wires along the ground thinned to stay five radii from their
// images), which moves by 0.3 % when refined to 0.05: 2 % for the standing
// plate, whose rays on the ground come within 0.5 % (along the edge) and
// 0.2 % (upright) of the grid and the plate reaching down to the ground
// that the rays take at these heights within 0.6 % and 1.6 %; 3 % for the
// leaning one, which is 2.6 % off on the ground already. Before, raising
// the plate by a thousandth moved the impedance by 12 % (3 % upright, 7 %
// leaning) and put it 10 % (2.7 %, 8.5 %) off the grid: the edge became a
// free edge without its image seen directly, and the double reflection by
// plate and ground through the fold was cut off.
TEST(PlateNearGroundTest, StandingPlateRisesFromTheGroundContinuously) {
    struct Case {
        const char* name;
        Vector3 start, end;  // the dipole's ends over the plate's bottom edge
        double lean;         // degrees, away from the dipole
        std::vector<double> gridHeights;
        double gridTolerance;  // relative
    };
    const Case cases[] = {
        {"along the bottom edge", {0.25, -0.25, 0.3}, {0.25, 0.25, 0.3}, 0.0, {1e-3, 0.05}, 0.02},
        {"upright", {0.25, 0.0, 0.25}, {0.25, 0.0, 0.75}, 0.0, {1e-3}, 0.02},
        {"leaning", {0.25, -0.25, 0.3}, {0.25, 0.25, 0.3}, 30.0, {1e-3}, 0.03}};
    for (const Case& c : cases) {
        const auto plate = [&](double height) {
            const double lean = c.lean * 3.14159265358979323846 / 180.0;
            RectangularPlate standing = StandingPlate(height);
            standing.side2 = Vector3(-std::sin(lean), 0.0, std::cos(lean));
            return standing;
        };
        const auto dipole = [&](double height) {
            const Vector3 lift(0.0, 0.0, height);
            return Dipole(1, c.start + lift, c.end + lift);
        };
        const auto rays = [&](double height) {
            return FirstInputImpedance(
                RunPlates(dipole(height) + PlateCards(plate(height), 1), "XQ\n"));
        };
        const Cd onGround = rays(0.0);
        const Cd raised = rays(1e-3);
        EXPECT_LT(std::abs(raised - onGround), 0.01 * std::abs(onGround))
            << c.name << ": " << raised << " against " << onGround << " on the ground";
        for (double height : c.gridHeights) {
            const Cd z = height == 1e-3 ? raised : rays(height);
            const Cd grid = FirstInputImpedance(RunPlates(
                dipole(height) + WireGridOverGroundCards(plate(height), kGridSpacing, 2), "XQ\n"));
            EXPECT_LT(std::abs(z - grid), c.gridTolerance * std::abs(grid))
                << c.name << " at " << height << ": " << z << " against the grid's " << grid;
        }
    }
}

// A 1 x 1 wavelength plate 0.1 above the ground under a dipole along x, 0.25
// above the plate, and the plate as a wire grid (0.1 spacing): the cut along
// the dipole towards the horizon, the horizon all round, and the cuts along
// the dipole and across it through the zenith in steps of half a degree.
//
// All the plate's currents run parallel to the ground, so over it the far
// field vanishes at the horizon; towards the horizon the cut along the
// dipole follows the wire grid (0.05 spacing moves it by 0.05 dB here)
// within 3 dB, the ray field's own error 50 dB below the peak (2.4 dB at 88
// degrees). At the horizon every sample lies 45 dB or more below the peak
// (48 dB, where the diagonal grazes the plate). Before, the double
// diffraction reached the horizon without its twin by the ground (10 to 27
// dB over the grid from 84 to 88 degrees), and at the horizon the far
// observer, in the ground's plane 10000 wavelengths away, saw the plate's
// far edge from below the plate with its twin (-13.5 dBi, 21.5 dB below the
// peak).
//
// Through the zenith the twins by the ground of the edges' diffractions
// return through the edges themselves (all four at the zenith, two in each
// cut), and pass them by the knife edge: both cuts change by at most 0.02
// dB from sample to sample (their own slope there: 0.01 dB), and the
// zenith lies within 0.5 dB of the wire grid (0.06 dB, since a section
// arriving at the ground takes the same share as its reverse leaving it;
// 0.23 before; the grid falls by 0.08 dB when refined to 0.05). Before, the twins were blocked or passed
// whole at the zenith as a rounding fell: a step of 0.5 dB in the cut along
// the dipole, 0.23 dB across it, and the zenith 0.93 dB over the grid.
TEST(PlateNearGroundTest, FlatPlateIsContinuousAtTheZenithAndSilentAtTheHorizon) {
    const RectangularPlate plate{Vector3(-0.5, -0.5, 0.1), Vector3(1.0, 0.0, 0.0),
                                 Vector3(0.0, 1.0, 0.0)};
    const std::string dipole = Dipole(1, Vector3(-0.25, 0.0, 0.35), Vector3(0.25, 0.0, 0.35));
    const std::string requests =
        "RP 0 5 1 1000 80 0 2 0\nRP 0 1 7 1000 90 0 0 15\n"
        "RP 0 9 2 1000 -2 0 0.5 90\n";
    const std::string rays = RunPlates(dipole + PlateCards(plate, 1), requests);
    const std::string grid = RunPlates(dipole + WireGridCards(plate, kGridSpacing, 2), requests);

    const auto rayCut = Pattern(rays), gridCut = Pattern(grid);
    ASSERT_EQ(5u, rayCut.size());
    ASSERT_EQ(rayCut.size(), gridCut.size());
    for (std::size_t i = 0; i < rayCut.size(); ++i) {
        EXPECT_TRUE(
            Near(rayCut[i][PatternColumn::kTotalGain], gridCut[i][PatternColumn::kTotalGain], 3.0))
            << "theta " << rayCut[i][0];
    }
    const auto zenithCuts = Pattern(rays, 2);
    ASSERT_EQ(18u, zenithCuts.size());
    const double peak = Peak(zenithCuts);
    const auto horizon = Pattern(rays, 1);
    ASSERT_EQ(7u, horizon.size());
    for (const std::vector<double>& row : horizon) {
        EXPECT_LT(row[PatternColumn::kTotalGain], peak - 45.0) << "phi " << row[1];
    }

    // Theta turns fastest: the cut along the dipole, then the one across.
    for (std::size_t cut = 0; cut < 2; ++cut) {
        for (std::size_t i = 1; i < 9; ++i) {
            const std::vector<double>& row = zenithCuts[9 * cut + i];
            const std::vector<double>& before = zenithCuts[9 * cut + i - 1];
            EXPECT_TRUE(
                Near(row[PatternColumn::kTotalGain], before[PatternColumn::kTotalGain], 0.02))
                << "theta " << row[0] << " phi " << row[1];
        }
    }
    const std::size_t zenith = 4;
    EXPECT_TRUE(Near(zenithCuts[zenith][PatternColumn::kTotalGain],
                     Pattern(grid, 2)[zenith][PatternColumn::kTotalGain], 0.5));
}

// Image theory: over a perfect ground the horizontal field vanishes at the
// horizon, whatever the structure. A plate standing a twentieth of a
// wavelength above the ground and one leaning back by 30 degrees a tenth
// above it, each with a horizontal dipole along its bottom edge: at the
// horizon, in every direction, the horizontal gain lies more than 50 dB
// below the pattern's peak (each path meets its twin there; a double
// diffraction and its twin by the ground take the first edge's incident
// field alike only in the far zone, which leaves 55 dB behind the leaning
// plate). Before, the double diffraction had no twin: -7 dBi, 13 dB below
// the peak.
TEST(PlateNearGroundTest, HorizontalFieldVanishesAtTheHorizon) {
    const double lean = 30.0 * 3.14159265358979323846 / 180.0;
    const RectangularPlate plates[] = {StandingPlate(0.05),
                                       {Vector3(0.0, -0.5, 0.1), Vector3(0.0, 1.0, 0.0),
                                        Vector3(-std::sin(lean), 0.0, std::cos(lean))}};
    for (const RectangularPlate& plate : plates) {
        const double z = plate.corner.z + 0.3;
        const std::string output = RunPlates(
            Dipole(1, Vector3(0.25, -0.25, z), Vector3(0.25, 0.25, z)) + PlateCards(plate, 1),
            "RP 0 1 13 1000 90 0 0 15\nRP 0 10 1 1000 0 0 10 0\n");
        const double peak = std::max(Peak(Pattern(output)), Peak(Pattern(output, 1)));
        for (const std::vector<double>& row : Pattern(output)) {
            EXPECT_LT(row[kHorizontalGain], peak - 50.0)
                << "plate leaning " << plate.side2.x << ", phi " << row[1];
        }
    }
}

// The plate standing 0.6 above the ground (where it counts as it is) with a
// dipole along its bottom edge, with the reflections and the single
// diffractions only (which over the ground include their paths by it),
// against the plate, its mirror image in the ground's plane and the
// dipole's mirror image (driven with the opposite voltage) in free space,
// with the reflections and single diffractions alone: the same currents
// (the input impedance to the printed digits) and the same far field above
// the ground (each component within 0.5 %, the far observer's distance
// seen from the two models' paths). Before, the image of the edge, which
// the ground shows by a reflection before and after the diffraction, was
// missing: 3 to 7 dB in the field.
TEST(PlateNearGroundTest, EdgePathsByTheGroundAreTheImageStructuresPaths) {
    const double height = 0.6;
    const std::string singles =
        "FC 1 1\nFC 1 1 1 1 1 1 1 0\nFC 0 0 0 0 0 0 0 0\nFC 0 0 0\nFC 0 0 0 0 0 0\n"
        "FC 0 0 0 0 0 0 0 0\n";
    const std::string freeSingles =
        "FC 1 1\nFC 1 1 1 1 0 0 0 0\nFC 0 0 0 0 0 0 0 0\nFC 0 0 0\nFC 0 0 0 0 0 0\n"
        "FC 0 0 0 0 0 0 0 0\n";
    const double z = height + 0.3;
    const std::string dipole = Dipole(1, Vector3(0.25, -0.25, z), Vector3(0.25, 0.25, z));
    const std::string requests = "RP 0 6 3 1000 30 0 10 90\n";
    const std::string ground = SolvedOutput(
        Deck(dipole + PlateCards(StandingPlate(height), 1), "GN 1\n", singles, {1}, requests));
    const RectangularPlate image{Vector3(0.0, -0.5, -height), Vector3(0.0, 0.0, -1.0),
                                 Vector3(0.0, 1.0, 0.0)};
    const std::string images =
        SolvedOutput(Deck(dipole + Dipole(2, Vector3(0.25, -0.25, -z), Vector3(0.25, 0.25, -z)) +
                              PlateCards(StandingPlate(height), 1) + PlateCards(image, 2),
                          "", freeSingles, {1, -2}, requests));
    const Cd zGround = FirstInputImpedance(ground);
    EXPECT_LT(std::abs(zGround - FirstInputImpedance(images)), 1e-4 * std::abs(zGround));
    const auto groundRows = Pattern(ground), imageRows = Pattern(images);
    ASSERT_EQ(18u, groundRows.size());
    ASSERT_EQ(groundRows.size(), imageRows.size());
    double largest = 0.0;
    for (const std::vector<double>& row : groundRows) {
        largest = std::max(
            {largest, row[PatternColumn::kThetaMagnitude], row[PatternColumn::kPhiMagnitude]});
    }
    for (std::size_t i = 0; i < groundRows.size(); ++i) {
        for (std::size_t column : {PatternColumn::kThetaMagnitude, PatternColumn::kPhiMagnitude}) {
            const double field = groundRows[i][column];
            if (field < 0.01 * largest) continue;
            EXPECT_TRUE(Near(field, imageRows[i][column], 0.005 * field))
                << "theta " << groundRows[i][0] << " phi " << groundRows[i][1] << " column "
                << column;
        }
    }
}

// Image theory for every path at its default, the double diffractions
// among them: a 3 x 2 wavelength plate standing upright over the ground in
// the plane x = 0, a half-wave dipole upright 0.75 in front of it (its
// centre 1.1 over the plate's bottom edge), against the plate and the
// dipole with their mirror images in free space, both dipoles fed alike
// (the upright dipole's image carries its current), whose pair radiates
// twice the power into the whole space (gains 3.01 dB lower). Three cuts
// off the plate's plane (which holds the zenith, a boundary of every edge
// path, left to the boundary tests), theta 2 to 88 degrees: the gains
// within 0.3 dB rms at each height of the bottom edge (they agree within
// 0.03 dB; below a tenth of a wavelength the gap under the plate closes,
// GroundProximity.h). Before, the double diffraction over the ground had
// only its twin reflected by the ground after the second edge, and below
// half a wavelength the plate was blended with itself reaching down to the
// ground: 0.76, 1.06, 0.95, 3.1 and 3.7 dB rms at 2, 1, 0.5, 0.25 and 0.1.
TEST(PlateNearGroundTest, DoubleDiffractionOverTheGroundIsTheImageStructures) {
    const std::string requests = "RP 0 44 3 1000 2 0 2 67.5\n";
    constexpr double kImagePower = 3.0103;  // dB, 10 log10 2
    for (double height : {2.0, 1.0, 0.5, 0.25, 0.1}) {
        const double centre = height + 1.1;
        const RectangularPlate plate{Vector3(0.0, -1.5, height), Vector3(0.0, 3.0, 0.0),
                                     Vector3(0.0, 0.0, 2.0)};
        const RectangularPlate image{Vector3(0.0, -1.5, -height), Vector3(0.0, 0.0, -2.0),
                                     Vector3(0.0, 3.0, 0.0)};
        const std::string dipole =
            Dipole(1, Vector3(-0.75, 0.2, centre - 0.25), Vector3(-0.75, 0.2, centre + 0.25));
        const std::string imageDipole =
            Dipole(2, Vector3(-0.75, 0.2, -centre - 0.25), Vector3(-0.75, 0.2, -centre + 0.25));
        const auto ground = Pattern(RunPlates(dipole + PlateCards(plate, 1), requests));
        const auto images = Pattern(SolvedOutput(
            Deck(dipole + imageDipole + PlateCards(plate, 1) + PlateCards(image, 2), "", "",
                 {1, 2}, requests)));
        ASSERT_EQ(132u, ground.size());
        ASSERT_EQ(ground.size(), images.size());
        double sum = 0.0;
        for (std::size_t i = 0; i < ground.size(); ++i) {
            const double gap = ground[i][PatternColumn::kTotalGain] -
                               (images[i][PatternColumn::kTotalGain] + kImagePower);
            sum += gap * gap;
        }
        EXPECT_LT(std::sqrt(sum / static_cast<double>(ground.size())), 0.3)
            << "bottom edge " << height << " over the ground";
    }
}

// The plate and dipole of DoubleDiffractionOverTheGroundIsTheImageStructures
// over a finite ground (GN 0, the reflection-coefficient ground), whose
// double diffractions are those of the plate with its image too, each ray
// crossing the ground's plane weighted by the ground's reflection
// coefficients there. Four cuts (phi 0, 45, 90 and 135 degrees, theta 0 to
// 89), gains floored 40 dB below the peak (the depth of a null is no
// measure of either model), at each height of the bottom edge:
// - a ground of 1e8 S/m reflects as a perfect one (its coefficients lie
//   within 2.6e-5 / cos theta of -1 and 1 at 299.7925 MHz, theta the
//   angle from the normal): the gains equal those over
//   GN 1 within 0.05 dB rms (they agree within 0.003). Before, the finite
//   ground had the double diffractions by the plate alone and those
//   reflected by the ground after the second edge only: 1.23, 1.09, 2.76
//   and 2.27 dB rms at 1, 0.5, 0.25 and 0.1 wavelength.
// - an average ground (relative permittivity 10, 0.01 S/m) against the
//   plate as a wire grid (0.1 spacing) over the same ground, solved by our
//   own method of moments, whose ground is the same reflection-coefficient
//   ground: 1.64, 1.52, 1.51 and 1.28 dB rms at 1, 0.5, 0.25 and 0.1
//   wavelength, each bound lying between that and the figure before (2.14,
//   2.01, 1.79, 1.91).
TEST(PlateNearGroundTest, FiniteGroundTakesTheImagePathsWithItsReflectionCoefficients) {
    struct Case {
        double height;   // of the plate's bottom edge
        double gridRms;  // dB, the bound against the wire grid
    };
    const Case cases[] = {{1.0, 1.9}, {0.5, 1.8}, {0.25, 1.65}, {0.1, 1.6}};
    const std::string requests = "RP 0 90 4 1000 0 0 1 45\n";
    constexpr double kFloor = 40.0;  // dB below the peak
    const auto rms = [&](const std::vector<std::vector<double>>& a,
                         const std::vector<std::vector<double>>& b) {
        const double floor = std::max(Peak(a), Peak(b)) - kFloor;
        double sum = 0.0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const double gap = std::max(a[i][PatternColumn::kTotalGain], floor) -
                               std::max(b[i][PatternColumn::kTotalGain], floor);
            sum += gap * gap;
        }
        return std::sqrt(sum / static_cast<double>(a.size()));
    };
    for (const Case& c : cases) {
        const double centre = c.height + 1.1;
        const RectangularPlate plate{Vector3(0.0, -1.5, c.height), Vector3(0.0, 3.0, 0.0),
                                     Vector3(0.0, 0.0, 2.0)};
        const std::string dipole =
            Dipole(1, Vector3(-0.75, 0.2, centre - 0.25), Vector3(-0.75, 0.2, centre + 0.25));
        const auto over = [&](const std::string& ground, const std::string& body) {
            return Pattern(SolvedOutput(Deck(dipole + body, ground, "", {1}, requests)));
        };
        const auto perfect = over("GN 1\n", PlateCards(plate, 1));
        const auto conducting = over("GN 0 0 0 0 10 1e8\n", PlateCards(plate, 1));
        const std::string average = "GN 0 0 0 0 10 0.01\n";
        const auto rays = over(average, PlateCards(plate, 1));
        const auto grid = over(average, WireGridCards(plate, kGridSpacing, 2));
        ASSERT_EQ(360u, perfect.size());
        ASSERT_EQ(perfect.size(), conducting.size());
        ASSERT_EQ(rays.size(), grid.size());
        EXPECT_LT(rms(conducting, perfect), 0.05) << "bottom edge " << c.height;
        EXPECT_LT(rms(rays, grid), c.gridRms) << "bottom edge " << c.height;
    }
}

// Which structures take their double diffractions from the plates with
// their images (UTDStructure::GroundImage): over a perfect and over a finite
// ground alike where the plates stand clear of the ground, and where a plate
// lies on a perfect ground, which it then is. A plate lying on a finite
// ground is metal set into it, where the ground's plane among the images
// would weight the rays as the ground does, and a plate lying level above
// the ground faces its image across a gap that the ground's own paths treat:
// those structures keep their own searches.
TEST(PlateNearGroundTest, ImageStructureWherePlatesStandClearOfEitherGround) {
    const auto standing = [] {
        return MakePlate(1, {Vector3(0, -0.5, 0.2), Vector3(0, 0.5, 0.2), Vector3(0, 0.5, 1.2),
                             Vector3(0, -0.5, 1.2)});
    };
    const auto lying = [] { return HorizontalPlate(2, 0.5, 1.5, -0.5, 0.5, 0.0); };
    const auto level = [] { return HorizontalPlate(2, 0.5, 1.5, -0.5, 0.5, 0.3); };
    struct Case {
        const char* name;
        bool finite;
        std::vector<Plate* (*)()> plates;
        bool image;
    };
    const Case cases[] = {{"perfect, standing", false, {standing}, true},
                          {"finite, standing", true, {standing}, true},
                          {"perfect, standing and lying", false, {standing, lying}, true},
                          {"finite, standing and lying", true, {standing, lying}, false},
                          {"finite, standing and level", true, {standing, level}, false}};
    for (const Case& c : cases) {
        HybridModel model;
        model.AddWire(1, 5, Vector3(-0.3, -0.25, 0.6), Vector3(-0.3, 0.25, 0.6), 0.001);
        for (Plate* (*plate)() : c.plates) model.AddPlate(plate());
        Plate* ground =
            c.finite ? HorizontalPlate(100, -1e9, 1e9, -1e9, 1e9, 0.0, {{1e9, 0.01, 10.0, 1.0}})
                     : GroundPlate();
        for (int i = 1; i <= 4; ++i) ground->GetSide(i)->SetActive(false);
        model.UTD().SetGroundPlate(ground);
        model.Grounds().AddGround(
            c.finite ? static_cast<Ground*>(new GndFinite(0.01, 10.0, 0, -1e10, 1e10))
                     : new GndPerfect(0, -1e10, 1e10));
        model.Finish();
        EXPECT_EQ(c.image, model.UTD().GroundImage() != nullptr) << c.name;
    }
}

// FC cards read after the plates were joined switch the paths of the plate
// as it is and of the plate reaching down to the ground that the rays blend
// with it alike: the ray fields of a plate standing a twentieth above the
// ground, the edge diffractions switched off after the join, equal those of
// the model switched so from the start (to rounding).
TEST(PlateNearGroundTest, FieldComponentsSetAfterTheJoinReachTheBlend) {
    UTDFieldComponents::Words noEdges{};
    noEdges[0] = noEdges[1] = 1;
    noEdges[UTDFieldComponents::kSingleReflection - 1] = 1;
    noEdges[UTDFieldComponents::kDoubleReflection - 1] = 1;
    const auto build = [](HybridModel& model) {
        model.AddWire(1, 5, Vector3(0.25, -0.25, 0.35), Vector3(0.25, 0.25, 0.35), 0.001);
        model.AddPlate(MakePlate(1, {Vector3(0, -0.5, 0.05), Vector3(0, 0.5, 0.05),
                                     Vector3(0, 0.5, 1.05), Vector3(0, -0.5, 1.05)}));
        model.UTD().SetGroundPlate(GroundPlate());
        model.Grounds().AddGround(new GndPerfect(0, -1e10, 1e10));
    };
    HybridModel late;
    build(late);
    late.Finish();
    {
        const CapturedOutput output;
        late.UTD().SetFieldComponents(noEdges);
    }
    HybridModel early;
    build(early);
    early.UseComponents(noEdges);
    early.Finish();
    ASSERT_NE(nullptr, late.UTD().ClosedGaps());
    for (HybridModel* model : {&late, &early}) model->SetCurrents(Cd(1.0), Cd(0.5), Cd(0.2));
    const Vector3 at = late.Segment(4).Location();
    const LentField<ElecField> lateField(late.UTD().EField(late.Segment(1), at, 0.001));
    const LentField<ElecField> earlyField(early.UTD().EField(early.Segment(1), at, 0.001));
    ComplexVector a = lateField->TotalVector(), b = earlyField->TotalVector();
    EXPECT_LT(Abs(a.x - b.x) + Abs(a.y - b.y) + Abs(a.z - b.z),
              1e-12 * (Abs(b.x) + Abs(b.y) + Abs(b.z)));
}

// Solves deckAt(h) at each height (the first within the ground band, the
// structure rested on the ground) and expects rows pattern rows each time;
// the field's amplitude in each direction moves between neighbouring
// heights by less than 0.6 % of the first pattern's peak, and stays within
// 1 % of that peak of the first's.
void ExpectGainsKeptThroughTheBand(const std::vector<double>& heights, std::size_t rows,
                                   const std::function<std::string(double)>& deckAt) {
    std::vector<std::vector<std::vector<double>>> cuts;
    for (double h : heights) {
        cuts.push_back(Pattern(SolvedOutput(deckAt(h))));
        ASSERT_EQ(rows, cuts.back().size()) << "height " << h;
    }
    const auto amplitude = [](const std::vector<double>& row) {
        return std::pow(10.0, row[PatternColumn::kTotalGain] / 20.0);
    };
    double peak = 0.0;
    for (const std::vector<double>& row : cuts[0]) peak = std::max(peak, amplitude(row));
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        for (std::size_t i = 0; i < cuts[k].size(); ++i) {
            const double field = amplitude(cuts[k][i]);
            const std::string where = "height " + std::to_string(heights[k]) + " theta " +
                                      std::to_string(cuts[k][i][0]) + " phi " +
                                      std::to_string(cuts[k][i][1]);
            EXPECT_LT(std::abs(field - amplitude(cuts[k - 1][i])), 0.006 * peak) << where;
            EXPECT_LT(std::abs(field - amplitude(cuts[0][i])), 0.01 * peak) << where;
        }
    }
}

// A flat 1 x 1 plate with a monopole (9 segments, fed on the third) standing
// from its centre up to a 0.4 x 0.4 plate 0.5 above it, over GN 1, raised
// through the height (1e-4 wavelength) below which the plate is taken to
// rest on the ground. Rested, the plate is the ground itself; raised, it
// reflects in its own right, and a path that the top plate's edge or corner
// diffracts returns past that edge after either reflection alike, so the
// field runs on: its amplitude in each direction moves between neighbouring
// heights by less than 0.6 % of the pattern's peak (0.05 dB at the peak),
// and stays within 1 % of the peak of the rested plate's, the structure
// drawn on the ground (the plate rising by 4e-5 wavelength turns the
// field's phase by 0.01 degree). In the cuts along the edges (phi 0 and
// 90), the ray that the top plate's corner diffracts and the raised plate
// reflects comes back through the top plate's own edge; blocked there by
// the top plate (a crossing 2e-5 inside its rim at the observer's finite
// distance) while its twin by the ground passed by the knife-edge share,
// the gain stepped by 5.2 dB at theta 10 (10 % of the peak's amplitude)
// and 0.3 dB at theta 20 (1.9 %) as the plate left the band. Across the
// cuts (phi 45), where the raised plate's reflection of the Keller point
// on a top plate's edge fell beyond its rim, the path was dropped with the
// edge's start corner, whose own reflection lay on the plate (its twin by
// the ground is blocked by the plate): the gain stepped by 0.15 dB at
// theta 50 (1.7 %).
TEST(PlateNearGroundTest, FlatPlateRaisedThroughTheGroundBandKeepsItsGains) {
    const std::vector<double> heights = {0.9e-4,  0.95e-4, 0.99e-4, 1.01e-4,
                                         1.05e-4, 1.1e-4,  1.2e-4,  1.3e-4};
    ExpectGainsKeptThroughTheBand(heights, 24, [](double h) {
        const RectangularPlate flat{Vector3(-0.5, -0.5, h), Vector3(1.0, 0.0, 0.0),
                                    Vector3(0.0, 1.0, 0.0)};
        const RectangularPlate top{Vector3(-0.2, -0.2, h + 0.5), Vector3(0.4, 0.0, 0.0),
                                   Vector3(0.0, 0.4, 0.0)};
        char wire[120];
        std::snprintf(wire, sizeof wire, "GW 1 9 0 0 %.9g 0 0 %.9g 0.001\n", h, h + 0.5);
        return "CM flat plate through the ground band\nCE\n" + PlateCards(flat, 1) + wire +
               PlateCards(top, 2) +
               "GE 1\nFR 0 1 0 0 299.792458\nGN 1\nEX 0 1 3 0 1 0\n"
               "RP 0 8 3 1000 10 0 10 45\nEN\n";
    });
}

// The same flat plate with a quarter-wave monopole 0.05 inside its rim and
// a 0.6 x 0.4 plate half a wavelength up that reaches out beyond that rim,
// over the cut across the top plate's edges (phi 45) in steps of a degree.
// The rays from the monopole's image in the flat plate (or in the ground)
// to the top plate's edges along x reflect beyond the flat plate's rim
// where the Keller point lies on their outer half, while the inner corners'
// own rays reflect on it. Raised, the flat plate blocks the ground's
// reflections of those corners, and its own must carry them on, as it does
// the same path taken backwards (reflecting after the edge, above).
// Before, the flat plate dropped its path with the corners: the gain fell
// by up to 0.14 dB from theta 30 to 80 (1.6 % of the peak's amplitude at
// theta 40) as the plate left the band.
TEST(PlateNearGroundTest,
     FlatPlateRaisedThroughTheGroundBandKeepsTheCornersOfRaysReflectedBeforeAnEdge) {
    const std::vector<double> heights = {0.99e-4, 1.01e-4, 1.1e-4, 1.3e-4};
    ExpectGainsKeptThroughTheBand(heights, 31, [](double h) {
        const RectangularPlate flat{Vector3(-0.5, -0.5, h), Vector3(1.0, 0.0, 0.0),
                                    Vector3(0.0, 1.0, 0.0)};
        const RectangularPlate top{Vector3(0.3, -0.2, h + 0.5), Vector3(0.6, 0.0, 0.0),
                                   Vector3(0.0, 0.4, 0.0)};
        char wire[120];
        std::snprintf(wire, sizeof wire, "GW 1 9 0.45 0 %.9g 0.45 0 %.9g 0.001\n", h, h + 0.25);
        return "CM monopole near the rim of a flat plate through the ground band\nCE\n" +
               PlateCards(flat, 1) + wire + PlateCards(top, 2) +
               "GE 1\nFR 0 1 0 0 299.792458\nGN 1\nEX 0 1 1 0 1 0\n"
               "RP 0 31 1 1000 30 45 1 0\nEN\n";
    });
}

}  // namespace
}  // namespace test
}  // namespace orvo
