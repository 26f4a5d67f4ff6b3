// The diffraction at a cap's rim carries the field on where the rim ends a
// geometrical field, also where the ray it diffracts grazes the curved side
// and the rim's field fades into the creeping wave's. A short dipole stands
// beside a cylinder (length 2, radius 0.2 wavelength) turned 30 degrees
// about y, its top cap above and beside the dipole: the rim casts the
// shadow boundary of the dipole's field across the pattern near the zenith,
// and the side casts its own just beside the rim. Scanned in fine steps of
// direction, the pattern has no step there.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "PatternSteps.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace {

std::string TurnedCylinderDeck(const std::string& patternCards) {
    return "CE\nGW 1 1 0 0 -0.02 0 0 0.02 0.001\nCY 1 0 0 0 0 2 0.2 0.2\nCB 1 1 0 0\n"
           "MC 1 1 0 30 0 -0.5 0 0\nGE\nFR 0 1 0 0 299.7925\nEX 0 1 1 0 1 0\n" +
           patternCards + "EN\n";
}

struct Scan {
    const char* what;
    double firstTheta;
    double phi;
};

// theta from firstTheta over 0.4 degree in steps of 0.004: no two
// neighbours more than 0.1 dB apart (the pattern turns by at most 0.03 dB
// between them there).
TEST(CylinderRimBoundary, FineScansAcrossTheRimsBoundariesHaveNoStep) {
    constexpr double kStep = 0.004;
    constexpr int kCount = 101;
    const Scan scans[] = {
        // The ray from the dipole passes the top rim where it leaves the
        // side (theta 13.1842): the rim's diffraction faded as that ray
        // nears the side, and with it the jump that bridges the direct
        // field's shadow boundary: 3.3 dB.
        {"the direct field's shadow boundary at the rim", 13.0, 45.0},
        // Two rim rays near a caustic share their field with the rim's
        // integral by a weight that took the lit length of the rim in steps
        // of 4 degrees: it jumped (0.32 to 0.62) as the end of the lit
        // stretch passed a step, 2.1 to 3.2 dB.
        {"the rim's rays beside its integral", 5.35, 45.0},
        {"the rim's rays beside its integral", 8.3, 45.0},
        // The dipole's ray grazes the side 0.16 below the top cap's plane
        // (theta 14.605): the creeping wave that carries the direct and
        // reflected fields on there faded near the cap as deep in the
        // shadow, and left a part of them out: 4.4 dB.
        {"the side's shadow boundary near the top cap", 14.45, 90.0},
    };
    for (const Scan& scan : scans) {
        std::ostringstream card;
        card << "RP 0 " << kCount << " 1 1000 " << scan.firstTheta << " " << scan.phi << " "
             << kStep << " 0\n";
        const std::vector<test::PatternCut> cuts =
            test::PatternCuts(test::SolvedOutput(TurnedCylinderDeck(card.str())));
        ASSERT_EQ(1u, cuts.size());
        const std::vector<double>& gain = cuts[0].gain;
        ASSERT_EQ(static_cast<std::size_t>(kCount), gain.size());
        for (std::size_t i = 1; i < gain.size(); ++i) {
            EXPECT_LT(std::fabs(gain[i] - gain[i - 1]), 0.1)
                << scan.what << ": theta " << cuts[0].theta[i] << " phi " << scan.phi;
        }
    }
}

// The deck's one theta cut, count directions long: no two neighbours more
// than bound dB apart.
void ExpectNeighboursWithin(const std::string& deck, std::size_t count, double bound) {
    const std::vector<test::PatternCut> cuts = test::PatternCuts(test::SolvedOutput(deck));
    ASSERT_EQ(1u, cuts.size());
    const std::vector<double>& gain = cuts[0].gain;
    ASSERT_EQ(count, gain.size());
    for (std::size_t i = 1; i < gain.size(); ++i) {
        EXPECT_LT(std::fabs(gain[i] - gain[i - 1]), bound) << "theta " << cuts[0].theta[i];
    }
}

// A short dipole 0.045 above the origin: near theta 22, phi 45 the top
// rim's ray leaves nearly along the cap's normal, 0.15 radian from its own
// shadow boundary, with its trace on the face nearly along the rim. The
// far rim it passed a thousandth of a wavelength along the face counted as
// a second rim, and the ray's distance parameter fell from the observer's
// distance to that short chord at once: 1.5 dB. Where the observer crosses
// the side's tangent plane at the rim (theta 22.005) the side's reflection
// of the wave from the observer began grazing, and the parameter of the
// curved face's reflection boundary, 0.15 radian away, jumped from the
// incident wave's (that reflection missing) to near 0: 0.09 dB. In steps of
// 0.01 degree no two neighbours more than 0.03 dB apart (two printed values
// rounded to 0.01 dB, and the pattern's slope, below 0.01 dB a step).
TEST(CylinderRimBoundary, SteepRimRayKeepsItsDistanceParameter) {
    const std::string deck =
        "CE\nGW 1 1 0 0 0.025 0 0 0.065 0.001\nCY 1 0 0 0 0 2 0.2 0.2\nCB 1 1 0 0\n"
        "MC 1 1 0 30 0 -0.5 0 0\nGE\nFR 0 1 0 0 299.7925\nEX 0 1 1 0 1 0\n"
        "RP 0 61 1 1000 21.7 45 0.01 0\nEN\n";
    ExpectNeighboursWithin(deck, 61, 0.03);
}

// The double diffraction across a cap in the plane of symmetry phi = 0
// equals that beside it: the rays crossing a cap's diameter diffract at rim
// angles 0 and 180, where the search's intervals met, and were lost
// (theta 30, along the axis, and the zenith); and the passage share of the
// ray's first path, which crosses by another chord, scaled every path
// (theta 10 and 50): 0.04 to 1.06 dB below the directions 0.001 degree
// either side.
// Within 0.01 dB of the mean of its neighbours (print digits).
TEST(CylinderRimBoundary, DoubleDiffractionInThePlaneOfSymmetryEqualsThatBesideIt) {
    std::ostringstream cards;
    for (const double theta : {10.0, 30.0, 50.0}) {
        cards << "RP 0 1 3 1000 " << theta << " -0.001 0 0.001\n";
    }
    const std::vector<test::PatternCut> cuts =
        test::PatternCuts(test::SolvedOutput(TurnedCylinderDeck(cards.str())));
    ASSERT_EQ(3u, cuts.size());
    for (const test::PatternCut& cut : cuts) {
        ASSERT_EQ(3u, cut.gain.size());
        EXPECT_NEAR(0.5 * (cut.gain[0] + cut.gain[2]), cut.gain[1], 0.01)
            << "theta " << cut.theta[1];
    }
}

// The half-wave dipole of the pattern continuity table's turned cylinder, 11
// segments, with the given pattern cards.
std::string TurnedCylinderHalfWaveDeck(const std::string& patternCards) {
    return "CE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nCY 1 0 0 0 0 2 0.2 0.2\nCB 1 1 0 0\n"
           "MC 1 1 0 30 0 -0.5 0 0\nGE\nFR 0 1 0 0 299.7925\nEX 0 1 6 0 1 0\n" +
           patternCards + "EN\n";
}

struct CausticScan {
    const char* what;
    const char* card;
};

// The double diffraction across a cap passes caustics, one segment at a
// time, where the pattern has none: no second difference of the gain above
// 0.05 dB (three printed values rounded to 0.01 dB, and the pattern's own
// curvature below 0.01 dB at these steps).
TEST(CylinderRimBoundary, DoubleDiffractionPassesItsCausticsSmoothly) {
    const CausticScan scans[] = {
        // A segment's rays across the bottom cap leave it parallel towards
        // the far field (their caustic at infinity): the rays, faded to 0.62
        // by the curved side beside the second rim, kept 0.38 of their
        // field beside the rim's integral however strong their spreading
        // near the caustic; 0.86 and 0.44 dB between neighbours.
        {"the double diffraction's caustic in the far zone", "RP 0 41 1 1000 166.5 0 0.02 0\n"},
        {"the double diffraction's caustic in the far zone", "RP 0 41 1 1000 175.4 0 0.02 0\n"},
        // The first rim's diffracted wave has its caustic on the second rim
        // point: the first diffraction's spreading was kept off the caustic
        // by a floor on the distance to it, and the second diffraction's
        // wavefront took that distance without it (0.16 dB at phi 168.6).
        {"the first diffraction's caustic at the second rim", "RP 0 1 11 1000 90 167.6 0 0.2\n"},
    };
    for (const CausticScan& scan : scans) {
        const std::vector<test::PatternCut> cuts =
            test::PatternCuts(test::SolvedOutput(TurnedCylinderHalfWaveDeck(scan.card)));
        ASSERT_EQ(1u, cuts.size());
        const std::vector<double>& gain = cuts[0].gain;
        ASSERT_GE(gain.size(), 11u);
        for (std::size_t i = 1; i + 1 < gain.size(); ++i) {
            EXPECT_LT(std::fabs(gain[i + 1] - 2.0 * gain[i] + gain[i - 1]), 0.05)
                << scan.what << ": theta " << cuts[0].theta[i] << " phi " << cuts[0].phi[i];
        }
    }
}

// The plane phi = 0 holds the cylinder's axis and the dipole: a plane of
// symmetry, in which the field has no phi component. Near theta 120 the
// curved side reflects at normal incidence (the direction is the side's
// normal there); its plane of incidence took a floor on the incident ray's
// components and turned at once by up to 90 degrees where they crossed it,
// and the coefficients, mixed without their cross terms, gave E_phi up to
// 0.04 of E_theta. A half-wave dipole of 11 segments, so that the rays of
// most segments are near normal incidence but not on it.
TEST(CylinderRimBoundary, SymmetryPlaneStaysLinearlyPolarisedNearNormalIncidence) {
    const std::vector<std::vector<double>> rows = test::BlockRows(
        test::SolvedOutput(TurnedCylinderHalfWaveDeck("RP 0 51 1 1000 119.5 0 0.02 0\n")),
        "RADIATION PATTERNS");
    ASSERT_EQ(51u, rows.size());
    for (const std::vector<double>& row : rows) {
        // |E_phi| below 1e-6 of |E_theta|: rounding of the mirror image.
        EXPECT_LT(row[test::PatternColumn::kPhiMagnitude],
                  1e-6 * row[test::PatternColumn::kThetaMagnitude])
            << "theta " << row[0];
    }
}

// A short dipole beside an upright cylinder (length 2.1, radius 0.27
// wavelength), 1.01 from its axis and 0.12 below its middle, with the
// given pattern cards: the segment of the PlateWithCylinder row's dipole
// whose reflection on the side leaves it over the bottom rim near theta
// 138.2, phi 0, and the row's plate beside it when asked, past whose lower
// edge the reflected and the rim-diffracted rays run half a wavelength off.
std::string SideReflectionDeck(bool withPlate, const std::string& patternCards) {
    const std::string plate = withPlate ? "PL 1 0 4 0\nCR 0 1 0.73 -1.07 -1.11\n"
                                          "CR 0 1 0.73 1.13 -1.11\nCR 0 1 0.73 1.13 1.09\n"
                                          "CR 0 1 0.73 -1.07 1.09\n"
                                        : "";
    return "CE\nGW 1 1 0.013 0.021 -0.14609 0.013 0.021 -0.10063 0.001\n" + plate +
           "CY 1 0 0 0 0 2.1 0.27 0.27\nCB 1 1 0 0\nMC 1 1 0 0 0 -0.11 1.03 0.017\nGE 0\n"
           "FR 0 1 0 0 299.792458\nEX 0 1 1 0 1 0\n" +
           patternCards + "EN\n";
}

struct SideReflectionScan {
    const char* what;
    bool withPlate;
    const char* card;
};

// Where the side's reflection leaves over a rim, the rim's diffraction
// jumps by exactly the reflected field and the pattern runs on: no two
// neighbours more than 0.05 dB apart (printed values rounded to 0.01 dB;
// the pattern turns by below 0.005 dB a step).
TEST(CylinderRimBoundary, SideReflectionLeavingOverTheRimRunsOn) {
    const SideReflectionScan scans[] = {
        // The rim's term for the side's reflection boundary took the side's
        // soft and hard coefficients (on this thin cylinder -1.24 + 0.28j and
        // 0.79 + 0.19j) in the rim's frame, not in the side's plane of
        // incidence: it jumped by 0.88 at 7 degrees of the reflected field
        // in one polarisation, 0.4 dB.
        {"the rim's frame", false, "RP 0 41 1 1000 138 0 0.01 0\n"},
        // The reflection ended where the ray to the observer's point (10^4
        // wavelengths off) left the side, the rim's diffraction where the
        // ray in the observer's direction did: the two differ by the
        // specular point's offset over that distance, and between them the
        // field doubled, 4 dB.
        {"the far observer's direction", false, "RP 0 41 1 1000 138.15 0 0.0025 0\n"},
        // The rim's ray passed the plate's edge by the knife edge (0.83 at 6
        // degrees), the reflection it carries on by the plain test, its
        // diffraction at that edge searched apart: 1.2 dB.
        {"the plate's edge", true, "RP 0 41 1 1000 138 0 0.01 0\n"},
    };
    for (const SideReflectionScan& scan : scans) {
        const std::vector<test::PatternCut> cuts =
            test::PatternCuts(test::SolvedOutput(SideReflectionDeck(scan.withPlate, scan.card)));
        ASSERT_EQ(1u, cuts.size());
        const std::vector<double>& gain = cuts[0].gain;
        ASSERT_EQ(41u, gain.size());
        for (std::size_t i = 1; i < gain.size(); ++i) {
            EXPECT_LT(std::fabs(gain[i] - gain[i - 1]), 0.05)
                << scan.what << ": theta " << cuts[0].theta[i];
        }
    }
}

struct FoldScan {
    const char* what;
    const char* wire;
    const char* card;
};

// Segments of the PlateWithCylinder row's dipole alone, scanned at phi 90
// in steps of 0.01 degree across a fold of the caps' rim rays, where a ray
// lit by the dipole meets one the curved side darkens: no two neighbours
// more than 0.2 dB apart (the pattern turns by below 0.15 dB a step there).
TEST(CylinderRimBoundary, RimIntegralRunsOnAcrossTheFoldsOfItsRays) {
    const FoldScan scans[] = {
        // On the fold's dark side the integral's weight fell with the light
        // where the rays had met (1 to 0.2 within 0.01 degree), no ray left
        // to carry the rest: 5.8 dB.
        {"the fold's dark side", "GW 1 1 0.013 0.021 0.035636 0.013 0.021 0.081091 0.001\n",
         "RP 0 13 1 1000 44.75 90 0.01 0\n"},
        // On its lit side the integral's weight was bounded by the lit
        // ray's light (0.45), the ray keeping the rest of a field that grows
        // without bound at the fold: 6.5 dB.
        {"the fold's lit side", "GW 1 1 0.013 0.021 -0.022714 0.013 0.021 -0.000905 0.001\n",
         "RP 0 14 1 1000 135.57 90 0.01 0\n"},
    };
    for (const FoldScan& scan : scans) {
        const std::string deck = std::string("CE\n") + scan.wire +
                                 "PL 1 0 4 0\nCR 0 1 0.73 -1.07 -1.11\nCR 0 1 0.73 1.13 -1.11\n"
                                 "CR 0 1 0.73 1.13 1.09\nCR 0 1 0.73 -1.07 1.09\n"
                                 "CY 1 0 0 0 0 2.1 0.27 0.27\nCB 1 1 0 0\n"
                                 "MC 1 1 0 0 0 -0.11 1.03 0.017\nGE 0\n"
                                 "FR 0 1 0 0 299.792458\nEX 0 1 1 0 1 0\n" +
                                 scan.card + "EN\n";
        const std::vector<test::PatternCut> cuts = test::PatternCuts(test::SolvedOutput(deck));
        ASSERT_EQ(1u, cuts.size());
        const std::vector<double>& gain = cuts[0].gain;
        ASSERT_GE(gain.size(), 13u);
        for (std::size_t i = 1; i < gain.size(); ++i) {
            EXPECT_LT(std::fabs(gain[i] - gain[i - 1]), 0.2)
                << scan.what << ": theta " << cuts[0].theta[i];
        }
    }
}

// The PlateWithCylinder row's dipole (21 segments) at phi 90 near theta
// 139.6, where the straight ray from one segment passes the bottom rim: the
// direct ray, drawn to the far observer's point, and the rim's diffraction,
// whose wedge takes the far direction, crossed the rim's shadow boundary
// 0.003 degree apart (139.6025 and 139.5995), and the pattern dipped by
// 0.73 dB between. In steps of 0.001 degree no two neighbours more than
// 0.02 dB apart (the pattern turns by below 0.01 dB over the scan).
TEST(CylinderRimBoundary, RimAndDirectRayCrossTheRimsShadowBoundaryTogether) {
    const std::string deck =
        "CE\nGW 1 21 0.013 0.021 -0.237 0.013 0.021 0.263 0.001\n"
        "PL 1 0 4 0\nCR 0 1 0.73 -1.07 -1.11\nCR 0 1 0.73 1.13 -1.11\n"
        "CR 0 1 0.73 1.13 1.09\nCR 0 1 0.73 -1.07 1.09\n"
        "CY 1 0 0 0 0 2.1 0.27 0.27\nCB 1 1 0 0\nMC 1 1 0 0 0 -0.11 1.03 0.017\nGE 0\n"
        "FR 0 1 0 0 299.792458\nEX 0 1 11 0 1 0\nRP 0 11 1 1000 139.5955 90 0.001 0\nEN\n";
    ExpectNeighboursWithin(deck, 11, 0.02);
}

}  // namespace
}  // namespace orvo
