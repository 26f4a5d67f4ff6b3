// The rays over the curved surface of a cylinder: the creeping-wave
// geometry, the reflected field against image theory and the divergence of
// geometrical optics, the total field across the shadow boundary and
// reciprocity. Lengths in wavelengths (the models run at 299.7925 MHz).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ArrayDouble.h"
#include "Cylinder.h"
#include "DifRimDifRimRayNF.h"
#include "EndCap.h"
#include "RayTestSupport.h"
#include "RunOutput.h"
#include "UTDFieldComponents.h"

namespace orvo {
namespace {

using test::CapturedOutput;
using test::Cd;
using test::CVec;
using test::HybridModel;
using test::Norm;
using test::Total;

constexpr double kPiD = 3.14159265358979323846;

// A circular cylinder about the z axis through centre, long enough that its
// caps play no part.
Cylinder* Circular(double radius, const Vector3& centre = Vector3()) {
    return new Cylinder(1, centre, 400.0, radius, radius, 0.0, 0.0, 1, 1);
}

double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

// ---- creeping-wave geometry ----------------------------------------------------------

// From (2, 0, 0) the unit circle's tangents touch it at +-60 degrees, and
// from (-2, 0, 0) at 180 -+ 60: the creeping arc on each side runs from 60
// to 120 degrees (pi/3), at height 0 for source and observer at height 0,
// and at heights that grow in proportion to the developed length otherwise.
TEST(CylinderCreeping, AttachmentAndLaunchPointsOfTheUnitCircle) {
    const Cylinder circle(1, Vector3(), 10.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    const double c = 0.5, s = std::sqrt(3.0) / 2.0;
    struct Case {
        int counterClockwise;
        Vector3 q1, q2;
    } cases[] = {{1, Vector3(c, s, 0), Vector3(-c, s, 0)},
                 {0, Vector3(c, -s, 0), Vector3(-c, -s, 0)}};
    for (const Case& k : cases) {
        Vector3 q1, q2;
        ASSERT_EQ(1, circle.FindDiffractionPoints(Vector3(2, 0, 0), Vector3(-2, 0, 0), q1, q2,
                                                  k.counterClockwise));
        // 1e-9: the tangent points are closed forms; rounding only.
        EXPECT_NEAR(0.0, (q1 - k.q1).Length(), 1e-9) << k.counterClockwise;
        EXPECT_NEAR(0.0, (q2 - k.q2).Length(), 1e-9) << k.counterClockwise;
        EXPECT_EQ(1, circle.CheckDiffractionLaw(Vector3(2, 0, 0), q1, q2, Vector3(-2, 0, 0)));
    }
    // 1e-9: the 32-point Gauss rule is exact to rounding on a circle.
    EXPECT_NEAR(kPiD / 3.0, circle.ArcLength(kPiD / 3.0, 2.0 * kPiD / 3.0), 1e-9);
    // Developed path: tangent run sqrt(3) on each side, arc pi/3; a height
    // rise of 2 is shared in proportion.
    Vector3 q1, q2;
    ASSERT_EQ(1, circle.FindDiffractionPoints(Vector3(2, 0, -1), Vector3(-2, 0, 1), q1, q2, 1));
    const double total = 2.0 * std::sqrt(3.0) + kPiD / 3.0;
    EXPECT_NEAR(-1.0 + 2.0 * std::sqrt(3.0) / total, q1.z, 1e-9);
    EXPECT_NEAR(q1.z + 2.0 * (kPiD / 3.0) / total, q2.z, 1e-9);
}

TEST(CylinderCreeping, LitObserversAndInsideSourcesHaveNoCreepingPath) {
    const Cylinder circle(1, Vector3(), 10.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    Vector3 q1, q2;
    // (0, 3, 0) is lit from (2, 0, 0) on the counter-clockwise side and
    // shadowed only the long way round.
    EXPECT_EQ(0, circle.FindDiffractionPoints(Vector3(2, 0, 0), Vector3(0, 3, 0), q1, q2, 1));
    EXPECT_EQ(0, circle.FindDiffractionPoints(Vector3(0.5, 0, 0), Vector3(-2, 0, 0), q1, q2, 1));
    // On the tangent line beyond the tangent point: one grazing point.
    const Vector3 t(0.5, std::sqrt(3.0) / 2.0, 0.0);
    const Vector3 beyond = Vector3(2, 0, 0) + (t - Vector3(2, 0, 0)) * 3.0;
    ASSERT_EQ(1, circle.FindDiffractionPoints(Vector3(2, 0, 0), beyond, q1, q2, 1));
    EXPECT_NEAR(0.0, (q1 - t).Length(), 1e-9);
    EXPECT_NEAR(0.0, (q2 - t).Length(), 1e-9);
    EXPECT_EQ(0.0, circle.FockParameter(kPiD / 2.0, 1.0, 1.0 + 1e-7));
}

// The Fock parameter of a circle of radius a over the angle theta is
// m theta with m = (k a / 2)^(1/3) (Pathak's convex-surface UTD).
TEST(CylinderCreeping, FockParameterOfACircleIsMTheta) {
    for (double a : {0.5, 2.0, 10.0}) {
        const Cylinder circle(1, Vector3(), 10.0, a, a, 0.0, 0.0, 1, 1);
        const double m = std::cbrt(2.0 * kPiD * a / 2.0);
        EXPECT_NEAR(m * 1.2, circle.FockParameter(kPiD / 2.0, 0.3, 1.5), 1e-9 * m) << a;
    }
}

// ---- fields -------------------------------------------------------------------------

const Cd kA(1.0, 0.2), kB(-0.3, 0.1), kC(0.5, -0.4);

// A short z-directed segment at centre, its currents set.
void AddSource(HybridModel& model, const Vector3& centre) {
    model.AddWire(1, 1, centre - Vector3(0, 0, 0.05), centre + Vector3(0, 0, 0.05), 0.001);
}

void Finish(HybridModel& model, const Cd& sign) {
    model.Finish();
    model.SetCurrents(kA * sign, kB * sign, kC * sign);
}

// Only the listed words of the UTD field components on.
void OnlyWords(HybridModel& model, std::initializer_list<int> on) {
    UTDFieldComponents::Words words{};
    for (int w : on) words[static_cast<std::size_t>(w - 1)] = 1;
    CapturedOutput output;
    model.UTD().SetFieldComponents(words);
}

// The reflected field of a segment beside a cylinder (direct field off).
double ReflectedMagnitude(double radius, const Vector3& source, const Vector3& observer) {
    HybridModel model;
    AddSource(model, source);
    model.AddCylinder(Circular(radius, Vector3(-radius, 0, 0)));
    Finish(model, Cd(1.0));
    model.Finder().SetComponents(0, 1);
    OnlyWords(model, {14});
    return Norm(Total(model.Finder().EField(model.Segment(1), observer, 0.0)));
}

// The field of the source's image in the plane x = 0 (a tangential current
// reverses).
double ImageMagnitude(const Vector3& source, const Vector3& observer) {
    HybridModel model;
    AddSource(model, Vector3(-source.x, source.y, source.z));
    Finish(model, Cd(-1.0));
    return Norm(Total(model.Finder().EField(model.Segment(1), observer, 0.0)));
}

// A cylinder of radius 50 wavelengths is locally flat for a source 2
// wavelengths off it: the reflection near the specular direction is the
// tangent plane's image field. 0.5 dB covers the curvature's divergence
// (1 - 2 s'/a: 8 % in power at most here) and the near-zone terms that the
// ray form leaves out.
TEST(CylinderReflectionRay, LargeCylinderReflectsLikeItsTangentPlane) {
    // Near the surface at near-normal incidence (within one wavelength) the
    // ray takes the image radiator's field itself.
    const struct {
        Vector3 source, observer;
    } cases[] = {{Vector3(2, 0, 0), Vector3(3, 0.5, 0.3)},
                 {Vector3(2, 0, 0), Vector3(4, -1.0, 1.0)},
                 {Vector3(0.5, 0, 0), Vector3(0.6, 0.05, 0.02)}};
    for (const auto& c : cases) {
        const double curved = ReflectedMagnitude(50.0, c.source, c.observer);
        const double flat = ImageMagnitude(c.source, c.observer);
        EXPECT_NEAR(0.0, Decibels(curved / flat), 0.5) << c.observer.x;
    }
}

// Normal incidence on a cylinder of radius a from s' = 2 and back to an
// observer at s = 3 from the surface: geometrical optics divides the image
// field by sqrt(rho_r (s' + s) / (s' (rho_r + s))) with the reflected
// caustic rho_r = s' a / (a + 2 s') in the cross-section (unchanged along
// the axis). 0.5 dB covers the Fock coefficients' departure from +-1 at
// a = 1 wavelength and the near-zone terms.
TEST(CylinderReflectionRay, SmallCylinderDivergesAsGeometricalOptics) {
    const double a = 1.0, sIn = 2.0, sOut = 3.0;
    const Vector3 source(sIn, 0, 0), observer(sOut, 0.02, 0.0);
    const double rhoR = sIn * a / (a + 2.0 * sIn);
    const double divergence = std::sqrt(rhoR * (sIn + sOut) / (sIn * (rhoR + sOut)));
    const double curved = ReflectedMagnitude(a, source, observer);
    const double flat = ImageMagnitude(source, observer);
    EXPECT_NEAR(Decibels(divergence), Decibels(curved / flat), 0.5);
}

// The total field of a segment beside a unit cylinder, on a circle of
// radius 5 about the axis through the source's shadow boundary: the direct
// field switches off there, and the reflection and the creeping waves must
// take over without a jump above 1 dB per 0.1 degree.
TEST(CylinderRays, TotalFieldIsContinuousAcrossTheShadowBoundary) {
    HybridModel model;
    const Vector3 source(3, 0, 0);
    AddSource(model, source);
    model.AddCylinder(Circular(1.0));
    // The direct field, the curved surface's reflection and the creeping waves.
    model.UseComponents(test::ComponentWords({1, 14, 15}));
    Finish(model, Cd(1.0));
    // The tangent from (3, 0) touches at cos t = 1/3; its continuation meets
    // radius 5 at the polar angle below.
    const double t = std::acos(1.0 / 3.0);
    const Vector3 touch(std::cos(t), std::sin(t), 0.0);
    const Vector3 dir = (touch - source).Normalized();
    const double b = source.Dot(dir);
    const double run = -b + std::sqrt(b * b - (source.Dot(source) - 25.0));
    const Vector3 boundary = source + dir * run;
    const double boundaryAngle = std::atan2(boundary.y, boundary.x);
    double previous = 0.0;
    for (int step = -20; step <= 20; ++step) {
        const double phi = boundaryAngle + step * 0.1 * kPiD / 180.0;
        const Vector3 observer(5.0 * std::cos(phi), 5.0 * std::sin(phi), 0.0);
        const double magnitude =
            Norm(Total(model.Finder().EField(model.Segment(1), observer, 0.0)));
        ASSERT_GT(magnitude, 0.0);
        if (step > -20) {
            EXPECT_LT(std::fabs(Decibels(magnitude / previous)), 1.0) << "step " << step;
        }
        previous = magnitude;
    }
}

// Where the curved surface's reflection point leaves over a cap's rim, the
// rim's diffraction carries the reflected field on: the sum of the two is
// continuous across the rim's reflection boundary for either polarisation
// (a segment along the axis and one across it) and in planes of the
// observer at 0, 45 and 90 degrees to the plane of the source and the axis.
// The second difference of the sum's magnitude over directions 0.05 degree
// apart stays below 5 % of the reflection where it ends: the curved face's
// coefficients enter the rim's for the edge's polarisations, not for the
// plane of incidence's, and their cross terms are left out (3.2 % at 90
// degrees). Before, it was 60 % with the rim's soft coefficient of the
// wrong sign, and 39 % while the curved face's term took a flat face's
// reflection.
TEST(CylinderRays, RimCarriesTheReflectionOverTheRim) {
    const Vector3 source(0.0, 0.0, 0.1);
    for (const Vector3& along : {Vector3(0, 0, 0.03), Vector3(0, 0.03, 0)}) {
        for (const double phiDegrees : {0.0, 45.0, 90.0}) {
            const double phi = phiDegrees * kPiD / 180.0;
            // The magnitudes of the reflection alone and of reflection and rim.
            std::vector<double> reflection, both;
            for (double theta = 15.0; theta <= 25.0; theta += 0.05) {
                const double t = theta * kPiD / 180.0;
                const Vector3 observer =
                    Vector3(std::sin(t) * std::cos(phi), std::sin(t) * std::sin(phi), std::cos(t)) *
                    50.0;
                for (const bool withRim : {false, true}) {
                    HybridModel model;
                    model.AddWire(1, 1, source - along, source + along, 0.001);
                    model.AddCylinder(
                        new Cylinder(1, Vector3(-0.5, 0, 0), 2.0, 0.2, 0.2, 0.0, 0.0, 1, 1));
                    model.Finish();
                    model.SetCurrents(Cd(1.0), Cd(), Cd());
                    model.Finder().SetComponents(0, 1);
                    if (withRim) {
                        OnlyWords(model, {11, 14});
                    } else {
                        OnlyWords(model, {14});
                    }
                    (withRim ? both : reflection)
                        .push_back(
                            Norm(Total(model.Finder().EField(model.Segment(1), observer, 0.0))));
                }
            }
            // The boundary: the reflection starts at the first direction
            // low enough for its point to lie below the rim.
            std::size_t first = 0;
            while (first < reflection.size() && reflection[first] == 0.0) ++first;
            const std::string where = "along " + std::to_string(along.y > 0 ? 1 : 0) + ", phi " +
                                      std::to_string(phiDegrees);
            ASSERT_GT(first, 2u) << where;
            ASSERT_LT(first + 2, reflection.size()) << where;
            for (std::size_t i = first - 2; i <= first + 1; ++i) {
                const double step = std::fabs(both[i + 1] - 2.0 * both[i] + both[i - 1]);
                EXPECT_LT(step, 0.05 * reflection[first])
                    << where << ", theta " << 15.0 + 0.05 * static_cast<double>(i);
            }
        }
    }
}

// Reciprocity of each path kind: the field of segment 1 along segment 2
// equals that of segment 2 along segment 1 for equal currents. 1 % is the
// bound asked of every path kind; the segments stand several wavelengths
// off the surface, where the near-zone terms of the incident field (which a
// ray carries from its first interaction on) stay below a few tenths of a
// percent. The rim is held to the same bound: its terms take the distance
// parameter of the incident ray, symmetric in source and observer, and the
// curved face's reflection term the geometric mean of the reflected wave's
// parameters from either end (3 % with that of the incident side alone).
TEST(CylinderRays, EachPathKindIsReciprocal) {
    struct Case {
        int word;
        double length;
        double tolerance;
        Vector3 p1, p2;
        const char* what;
    } cases[] = {
        {14, 400.0, 0.01, Vector3(2.5, 0.3, 0.2), Vector3(1.8, 2.0, -0.4), "reflection"},
        {15, 400.0, 0.01, Vector3(6.0, 0.5, 0.3), Vector3(-5.5, -1.0, 1.0), "creeping waves"},
        {11, 2.0, 0.01, Vector3(-3.0, 3.5, 3.0), Vector3(4.5, 1.0, 2.5), "rim diffraction"},
    };
    for (const Case& c : cases) {
        HybridModel model;
        model.AddWire(1, 1, c.p1 - Vector3(0, 0.03, 0.04), c.p1 + Vector3(0, 0.03, 0.04), 0.001);
        model.AddWire(2, 1, c.p2 - Vector3(0.03, 0, 0.04), c.p2 + Vector3(0.03, 0, 0.04), 0.001);
        model.AddCylinder(new Cylinder(1, Vector3(), c.length, 1.0, 1.0, 0.0, 0.0, 1, 1));
        model.Finish();
        model.SetCurrents(Cd(1.0), Cd(), Cd());
        model.Finder().SetComponents(0, 1);
        OnlyWords(model, {c.word});
        auto along = [&](int from, int to) {
            NECSeg& target = model.Segment(to);
            const CVec e =
                Total(model.Finder().EField(model.Segment(from), target.Location(), 0.0));
            const Vector3 u = target.UnitVector();
            return e[0] * u.x + e[1] * u.y + e[2] * u.z;
        };
        const Cd e12 = along(1, 2);
        const Cd e21 = along(2, 1);
        ASSERT_GT(std::abs(e12), 0.0) << c.what;
        EXPECT_LT(std::abs(e12 - e21), c.tolerance * std::abs(e12)) << c.what;
    }
}

// ---- double diffraction across a cap -----------------------------------------------

// Source and observer on the x axis on either side of a unit circular cap
// (at z = 1), a little above it: the ray crosses the cap along its diameter
// from rim angle 180 to 0 (360) degrees, where the incident and diffracted
// rays are normal to the rim. 0.1 degree: the bisection stops at a residual
// of 0.001. A source at the observer has no such path.
TEST(EndCapDoubleDiffraction, AcrossTheDiameterOfACircularCap) {
    const Cylinder cylinder(1, Vector3(), 2.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    const EndCap& cap = *cylinder.GetEndCap1();
    ArrayDouble first(8), second(8);
    const int count =
        cap.FindDoubleDiffractionPaths(Vector3(-3, 0, 1.5), Vector3(3, 0, 1.5), first, second);
    bool diameter = false;
    for (int i = 1; i <= count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const double apart = std::fmod(second[k], 360.0);  // 360 and 0 are one rim point
        diameter =
            diameter || (std::fabs(first[k] - 180.0) < 0.1 && std::min(apart, 360.0 - apart) < 0.1);
    }
    EXPECT_TRUE(diameter) << count;
    DifRimDifRimRayNF ray(299.7925);
    EXPECT_EQ(0, ray.FindPaths(cylinder, cap, Vector3(2, 0, 2), Vector3(2, 0, 2), 0.001));
}

// Regression: the bisection stopped where the residual fell below 0.001,
// which a flat residual (a ray across the cap near a diameter) meets 1.5
// degrees off its root, so a path and its reverse diffracted at different
// rim points. Each pair of the reversed search is a pair of the forward
// one with its two points exchanged; 1e-4 degree allows for the bisection
// width of 1e-8 radians and the residual's slope.
TEST(EndCapDoubleDiffraction, ReversedPathDiffractsAtTheSameRimPoints) {
    const Cylinder cylinder(1, Vector3(), 2.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    const EndCap& cap = *cylinder.GetEndCap1();
    const Vector3 source(-30, 0.5, 10), observer(30, -0.4, 9);
    ArrayDouble first(8), second(8), firstBack(8), secondBack(8);
    const int count = cap.FindDoubleDiffractionPaths(source, observer, first, second);
    ASSERT_EQ(count, cap.FindDoubleDiffractionPaths(observer, source, firstBack, secondBack));
    ASSERT_GE(count, 1);
    for (int i = 1; i <= count; ++i) {
        bool reversed = false;
        for (int j = 1; j <= count; ++j) {
            const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
            reversed = reversed || (std::fabs(first[a] - secondBack[b]) < 1e-4 &&
                                    std::fabs(second[a] - firstBack[b]) < 1e-4);
        }
        EXPECT_TRUE(reversed) << first[static_cast<std::size_t>(i)];
    }
}

}  // namespace
}  // namespace orvo
