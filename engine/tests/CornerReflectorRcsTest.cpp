// Plates joined into corner reflectors and lit by plane waves: monostatic
// backscatter (the scattering cross-section over the square of the wavelength
// in the gain column) of a dihedral and a trihedral against the same plates
// as wire grids solved by the method of moments and against geometric
// optics, and the shadow one plate casts on another against physical optics
// in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "PlaneWaveWireGrid.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace {

using test::BlockRows;
using test::PlaneWaveDeck;
using test::PlateCards;
using test::RectangularPlate;
using test::SolveDeck;
using test::WireGridCards;

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kTotalGain = test::PatternColumn::kTotalGain;
constexpr std::size_t kThetaMagnitude = test::PatternColumn::kThetaMagnitude;
constexpr std::size_t kThetaPhase = test::PatternColumn::kThetaPhase;
constexpr std::size_t kPhiMagnitude = test::PatternColumn::kPhiMagnitude;
constexpr std::size_t kPhiPhase = test::PatternColumn::kPhiPhase;

// Every plate component on, and multiple reflections of order 3 (a
// trihedral returns the incident wave after three).
const char* const kThirdOrder =
    "FC 1 1\nFC 1 1 1 1 1 1 1 1\nFC 3 0 0 0 0 0 0 0\nFC 1 1 1\nFC 1 1 1 1 1 1\n"
    "FC 1 1 1 1 1 1 1 1\n";

// The plates' PL cards, numbered from 1.
std::string PlatesCards(const std::vector<RectangularPlate>& plates) {
    std::string cards;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        cards += PlateCards(plates[i], static_cast<int>(i) + 1);
    }
    return cards;
}

// Two faces of fold x face wavelengths meeting at right angles along the z
// axis (centred on the origin), in the planes y = 0 (x >= 0) and x = 0
// (y >= 0): the retro-reflection sector is phi 0..90 in the plane z = 0.
std::vector<RectangularPlate> Dihedral(double fold, double face) {
    const Vector3 corner(0.0, 0.0, -0.5 * fold);
    return {{corner, Vector3(face, 0.0, 0.0), Vector3(0.0, 0.0, fold)},
            {corner, Vector3(0.0, 0.0, fold), Vector3(0.0, face, 0.0)}};
}

// Three square faces of side wavelengths in the coordinate planes of the
// first octant: the symmetry axis is theta 54.74, phi 45.
std::vector<RectangularPlate> Trihedral(double side) {
    const Vector3 origin;
    const Vector3 x(side, 0.0, 0.0);
    const Vector3 y(0.0, side, 0.0);
    const Vector3 z(0.0, 0.0, side);
    return {{origin, x, y}, {origin, y, z}, {origin, z, x}};
}

// Directions of incidence stepped in theta (fastest) and phi, as the EX and
// RP cards step them.
struct Sweep {
    int thetaCount;
    int phiCount;
    double theta;
    double phi;
    double thetaStep;
    double phiStep;
};

// One polarisation's EX card (eta degrees from theta-hat towards phi-hat)
// and the RP card of the same directions.
std::string BackscatterCards(const Sweep& s, double eta) {
    char cards[200];
    std::snprintf(cards, sizeof cards,
                  "EX 1 %d %d 0 %.6g %.6g %.6g %.6g %.6g\nRP 0 %d %d 1000 %.6g %.6g %.6g %.6g\n",
                  s.thetaCount, s.phiCount, s.theta, s.phi, eta, s.thetaStep, s.phiStep,
                  s.thetaCount, s.phiCount, s.theta, s.phi, s.thetaStep, s.phiStep);
    return cards;
}

// The backscatter rows of a run of the two polarisations' cards (eta 0,
// then 90): each direction of incidence prints a block over the same
// directions, whose row of the same direction is the backscatter.
std::vector<std::vector<double>> BackscatterRows(const std::string& output, int count) {
    std::vector<std::vector<double>> rows;
    for (int block = 0; block < 2 * count; ++block) {
        const auto all = BlockRows(output, "RADIATION PATTERNS", static_cast<std::size_t>(block));
        if (all.size() != static_cast<std::size_t>(count)) return {};
        rows.push_back(all[static_cast<std::size_t>(block % count)]);
    }
    return rows;
}

// Backscatter of geometry over the sweep, both polarisations (eta 0 for
// the first count rows, 90 for the rest).
std::vector<std::vector<double>> Backscatter(const std::string& geometry, const Sweep& sweep,
                                             const std::string& components = "") {
    const auto run = SolveDeck(PlaneWaveDeck(
        geometry, components + BackscatterCards(sweep, 0.0) + BackscatterCards(sweep, 90.0)));
    EXPECT_EQ(run.exitCode, 0) << run.console;
    const auto rows = BackscatterRows(run.output, sweep.thetaCount * sweep.phiCount);
    EXPECT_FALSE(rows.empty());
    return rows;
}

// Plates against their wire grid over a sweep, both polarisations: within
// 3 dB (the accuracy asked of the far zone of joined plates) and never more
// than 3 dB above the grid.
void ExpectFollowsWireGrid(const std::vector<RectangularPlate>& plates, double spacing,
                           const Sweep& sweep, const std::string& components) {
    const auto grid = Backscatter(WireGridCards(plates, spacing, 1), sweep);
    const auto model = Backscatter(PlatesCards(plates), sweep, components);
    ASSERT_EQ(model.size(), grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double difference = model[i][kTotalGain] - grid[i][kTotalGain];
        EXPECT_LE(std::fabs(difference), 3.0)
            << "theta " << grid[i][0] << " phi " << grid[i][1] << " eta "
            << (i < grid.size() / 2 ? 0 : 90) << ": " << model[i][kTotalGain] << " against "
            << grid[i][kTotalGain];
    }
}

// A dihedral of 1.5 x 1.5 wavelengths over half its retro-reflection sector
// (the other half is its mirror image), against a grid of 0.15-wavelength
// spacing. (That grid lies 0.1 to 0.8 dB above one of 0.05; the far zone
// is 0.1 to 2.6 dB from it, furthest where the double reflection fades
// into the faces' own returns.)
TEST(CornerReflectorRcsTest, DihedralBackscatterFollowsTheWireGrid) {
    ExpectFollowsWireGrid(Dihedral(1.5, 1.5), 0.15, {1, 7, 90.0, 0.0, 0.0, 7.5}, "");
}

// A trihedral of 1.5-wavelength faces within 15 degrees of its axis, in the
// plane phi = 45, against a grid of 0.15-wavelength spacing (on the axis
// 0.05 dB from one of 0.1).
TEST(CornerReflectorRcsTest, TrihedralBackscatterFollowsTheWireGrid) {
    const double axis = std::acos(1.0 / std::sqrt(3.0)) * 180.0 / kPi;
    ExpectFollowsWireGrid(Trihedral(1.5), 0.15, {7, 1, axis - 15.0, 45.0, 5.0, 0.0}, kThirdOrder);
}

// Along a fold's own line the direction about it is undefined, and behind
// its faces the wedge hides its edge: the dihedral of 1 x 1 wavelengths
// (fold along z) lit from outside and from a side, observed 0.1 degree
// either side of the fold's line (from the outside and from the inside of
// the corner) and of each face's plane (theta 90, phi 0 and 90). Each
// sample on the line or a plane is the mean of its neighbours (the
// pattern's own curvature over 0.1 degree is below the prints' 0.01 dB),
// and on the line the field is within 3 dB of the same plates as a wire
// grid (spacing 0.1; the far zone lies 0.2 to 1.5 dB from it there). Before,
// the fold's edge current stepped by up to 3 dB within 0.1 degree of its
// line, and by up to 4 dB across a face's plane.
TEST(CornerReflectorRcsTest, DihedralFieldIsContinuousAlongItsFoldAndThroughItsFaces) {
    struct Case {
        double theta;
        double phi;
        double eta;
    };
    const Case cases[] = {
        {60.0, 160.0, 90.0}, {60.0, 160.0, 0.0}, {45.0, 300.0, 90.0}, {45.0, 300.0, 0.0}};
    const char* const cuts[] = {"fold from outside", "fold from inside", "face y = 0",
                                "face x = 0"};
    std::string control;
    for (const Case& c : cases) {
        char cards[300];
        std::snprintf(cards, sizeof cards,
                      "EX 1 1 1 0 %.1f %.1f %.1f 0 0\nRP 0 3 1 1000 -0.1 135 0.1 0\n"
                      "RP 0 3 1 1000 -0.1 45 0.1 0\nRP 0 1 3 1000 90 -0.1 0 0.1\n"
                      "RP 0 1 3 1000 90 89.9 0 0.1\n",
                      c.theta, c.phi, c.eta);
        control += cards;
    }
    const auto model = SolveDeck(PlaneWaveDeck(PlatesCards(Dihedral(1.0, 1.0)), control));
    const auto grid = SolveDeck(PlaneWaveDeck(WireGridCards(Dihedral(1.0, 1.0), 0.1, 1), control));
    ASSERT_EQ(model.exitCode, 0) << model.console;
    ASSERT_EQ(grid.exitCode, 0) << grid.console;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        for (std::size_t cut = 0; cut < std::size(cuts); ++cut) {
            const std::size_t block = std::size(cuts) * k + cut;
            const auto rows = BlockRows(model.output, "RADIATION PATTERNS", block);
            ASSERT_EQ(rows.size(), 3u);
            EXPECT_NEAR(rows[1][kTotalGain], 0.5 * (rows[0][kTotalGain] + rows[2][kTotalGain]),
                        0.03)
                << cases[k].phi << " " << cases[k].eta << " " << cuts[cut];
            if (cut > 0) continue;
            const auto reference = BlockRows(grid.output, "RADIATION PATTERNS", block);
            ASSERT_EQ(reference.size(), 3u);
            EXPECT_NEAR(rows[1][kTotalGain], reference[1][kTotalGain], 3.0)
                << cases[k].phi << " " << cases[k].eta;
        }
    }
}

// Geometric optics: a dihedral's double reflection has sigma / lambda^2 =
// 16 pi a^2 b^2 sin^2 phi for phi up to 45 degrees (8 pi a^2 b^2 at 45), a
// trihedral's triple reflection 12 pi a^4 along its axis.
double DihedralOptics(double side, double phiDegrees) {
    const double sine = std::sin(phiDegrees * kPi / 180.0);
    return 16.0 * kPi * std::pow(side, 4) * sine * sine;
}

double TrihedralOptics(double side, double) { return 12.0 * kPi * std::pow(side, 4); }

// Their beams spread past the faces' edges (1 dB or so at 10 wavelengths),
// so the bound is 1.5 dB: for the dihedral of 2 x 2 wavelengths at its
// symmetric aspect, for one of 10 x 10 across the sector and for a
// trihedral of 10.
TEST(CornerReflectorRcsTest, LargeReflectorsMeetGeometricOptics) {
    const double axis = std::acos(1.0 / std::sqrt(3.0)) * 180.0 / kPi;
    struct Case {
        const char* name;
        double side;
        std::string plates;
        Sweep sweep;
        const char* components;
        double (*optics)(double, double);
    };
    const Case cases[] = {
        {"dihedral",
         2.0,
         PlatesCards(Dihedral(2.0, 2.0)),
         {1, 1, 90.0, 45.0, 0.0, 0.0},
         "",
         DihedralOptics},
        {"dihedral",
         10.0,
         PlatesCards(Dihedral(10.0, 10.0)),
         {1, 6, 90.0, 20.0, 0.0, 5.0},
         "",
         DihedralOptics},
        {"trihedral",
         10.0,
         PlatesCards(Trihedral(10.0)),
         {1, 1, axis, 45.0, 0.0, 0.0},
         kThirdOrder,
         TrihedralOptics},
    };
    for (const Case& c : cases) {
        for (const auto& row : Backscatter(c.plates, c.sweep, c.components)) {
            EXPECT_NEAR(row[kTotalGain], 10.0 * std::log10(c.optics(c.side, row[1])), 1.5)
                << c.name << " " << c.side << " phi " << row[1];
        }
    }
}

// The dihedral is its own mirror image in the plane x = y: the backscatter
// at phi and 90 - phi is the same, also within a few degrees of either
// face, where the faces' wedge along the fold was misread (21.5 against
// 26.7 dB at 2.5 and 87.5 degrees).
TEST(CornerReflectorRcsTest, DihedralIsSymmetricAboutItsBisector) {
    const auto rows = Backscatter(PlatesCards(Dihedral(1.5, 1.5)), {1, 11, 90.0, 2.5, 0.0, 8.5});
    ASSERT_EQ(rows.size(), 22u);
    for (std::size_t i = 0; i < 11; ++i) {
        for (const std::size_t offset : {std::size_t{0}, std::size_t{11}}) {
            // The print keeps two decimals.
            EXPECT_NEAR(rows[offset + i][kTotalGain], rows[offset + 10 - i][kTotalGain], 0.011)
                << "phi " << rows[offset + i][1] << " eta " << (offset == 0 ? 0 : 90);
        }
    }
}

// The complex field of a print row (E_theta, E_phi).
std::complex<double> Component(const std::vector<double>& row, std::size_t magnitude,
                               std::size_t phase) {
    return std::polar(row[magnitude], row[phase] * kPi / 180.0);
}

// The face currents of the incident wave, of the waves reflected once and of
// those reflected twice are switched by the single reflection, double
// reflection and multiple reflection FC words: each alone, then all three,
// on a trihedral lit from near one face's normal (theta 15, phi 40), where
// the three are within 11 dB of each other; the parts add up to the whole.
TEST(CornerReflectorRcsTest, ReflectionOrdersAreSwitchedAndAddUp) {
    const auto components = [](int single, int twice, int order) {
        return "FC 1 1\nFC 0 0 " + std::to_string(single) + " 0 0 0 " + std::to_string(twice) +
               " 0\nFC " + std::to_string(order) +
               " 0 0 0 0 0 0 0\nFC 0 0 0\nFC 0 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\n";
    };
    const std::string plates = PlatesCards(Trihedral(1.5));
    const Sweep sweep{1, 1, 15.0, 40.0, 0.0, 0.0};
    const auto whole = Backscatter(plates, sweep, components(1, 1, 3));
    std::vector<std::vector<std::vector<double>>> parts;
    for (const std::string& part :
         {components(1, 0, 0), components(0, 1, 0), components(0, 0, -3)}) {
        parts.push_back(Backscatter(plates, sweep, part));
        ASSERT_EQ(parts.back().size(), whole.size());
    }
    for (std::size_t i = 0; i < whole.size(); ++i) {
        std::complex<double> theta;
        std::complex<double> phi;
        for (const auto& part : parts) {
            // Each part is there on its own.
            EXPECT_GT(part[i][kTotalGain], whole[i][kTotalGain] - 20.0) << i;
            theta += Component(part[i], kThetaMagnitude, kThetaPhase);
            phi += Component(part[i], kPhiMagnitude, kPhiPhase);
        }
        // Five digits of each printed magnitude, two decimals of a degree.
        const double scale = std::abs(Component(whole[i], kThetaMagnitude, kThetaPhase)) +
                             std::abs(Component(whole[i], kPhiMagnitude, kPhiPhase));
        EXPECT_NEAR(std::abs(theta - Component(whole[i], kThetaMagnitude, kThetaPhase)), 0.0,
                    1e-3 * scale)
            << i;
        EXPECT_NEAR(std::abs(phi - Component(whole[i], kPhiMagnitude, kPhiPhase)), 0.0,
                    1e-3 * scale)
            << i;
    }
}

// The integral of e^{j q . r} over the rectangle [x0, x1] x [y0, y1] in the
// plane z = z0: physical optics' sinc x sinc.
std::complex<double> RectangleIntegral(double x0, double x1, double y0, double y1, double z0,
                                       const Vector3& q) {
    const auto sinc = [](double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; };
    const double phase = q.x * 0.5 * (x0 + x1) + q.y * 0.5 * (y0 + y1) + q.z * z0;
    return std::polar(
        (x1 - x0) * (y1 - y0) * sinc(0.5 * q.x * (x1 - x0)) * sinc(0.5 * q.y * (y1 - y0)), phase);
}

// A square of 1 wavelength half a wavelength above the centre of one of 2,
// lit from theta 0 to 30 in the plane phi = 0: the upper square's shadow
// (its outline moved by 0.5 tan theta along x) is dark on the lower one.
// With the face currents of the incident wave alone, physical optics gives
// the backscatter r E = -j cos theta (I_upper + I_lower - I_shadow), each I
// the integral of e^{j q . r} over its rectangle, q = 2 k s.
TEST(CornerReflectorRcsTest, ShadowOnALowerPlateFollowsPhysicalOptics) {
    const std::vector<RectangularPlate> plates = {
        {Vector3(-1.0, -1.0, 0.0), Vector3(2.0, 0.0, 0.0), Vector3(0.0, 2.0, 0.0)},
        {Vector3(-0.5, -0.5, 0.5), Vector3(1.0, 0.0, 0.0), Vector3(0.0, 1.0, 0.0)}};
    const std::string faces =
        "FC 1 1\nFC 0 0 1 0 0 0 0 0\nFC 0 0 0 0 0 0 0 0\nFC 0 0 0\nFC 0 0 0 0 0 0\n"
        "FC 0 0 0 0 0 0 0 0\n";
    const auto rows = Backscatter(PlatesCards(plates), {4, 1, 0.0, 0.0, 10.0, 0.0}, faces);
    ASSERT_EQ(rows.size(), 8u);
    for (const auto& row : rows) {
        const double theta = row[0] * kPi / 180.0;
        const Vector3 q = Vector3(std::sin(theta), 0.0, std::cos(theta)) * (4.0 * kPi);
        const double shift = 0.5 * std::tan(theta);
        const std::complex<double> integral =
            RectangleIntegral(-0.5, 0.5, -0.5, 0.5, 0.5, q) +
            RectangleIntegral(-1.0, 1.0, -1.0, 1.0, 0.0, q) -
            RectangleIntegral(-0.5 - shift, 0.5 - shift, -0.5, 0.5, 0.0, q);
        const double expected = std::cos(theta) * std::abs(integral);
        const double magnitude = std::hypot(row[kThetaMagnitude], row[kPhiMagnitude]);
        // The print keeps five digits.
        EXPECT_NEAR(magnitude, expected, 1e-4 * (1.0 + expected)) << "theta " << row[0];
    }
}

}  // namespace
}  // namespace orvo
