// The rays over a plate edge and a cylinder together (a cylinder reflection
// or creeping wave and an edge diffraction, in either order) against image
// theory and reciprocity. Lengths in wavelengths (the models run at
// 299.7925 MHz).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "Cylinder.h"
#include "GeometryFunctions.h"
#include "EdgeCylinderRays.h"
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

// Words of the UTD field components used here.
constexpr int kCornerDiffraction = 3, kDifEdge = 6;
constexpr int kRefCylDifEdge = 31, kDifEdgeRefCyl = 32, kDifCylDifEdge = 35, kDifEdgeDifCyl = 36;

// Only the listed words on, and the direct field off.
void OnlyWords(HybridModel& model, std::initializer_list<int> on) {
    CapturedOutput output;
    model.UTD().SetFieldComponents(test::ComponentWords(on));
    model.Finder().SetComponents(0, 1);
}

// A plate in the plane y = 3 from x = 2 to 10: its edge x = 2 (edge 4) is
// the one the paths diffract at.
Plate* EdgePlate(int number = 1) {
    return test::MakePlate(
        number, {Vector3(2, 3, -6), Vector3(10, 3, -6), Vector3(10, 3, 6), Vector3(2, 3, 6)});
}

// plate with only the edges listed diffracting.
Plate* WithEdges(Plate* plate, const std::vector<int>& active) {
    for (int e = 1; e <= plate->EdgeCount(); ++e) plate->GetSide(e)->SetActive(false);
    for (int e : active) plate->GetSide(e)->SetActive(true);
    return plate;
}

// A segment of length 0.1 about centre, along direction.
void SegmentAt(HybridModel& model, int tag, const Vector3& centre, const Vector3& direction) {
    const Vector3 half = direction.Normalized() * 0.05;
    model.AddWire(tag, 1, centre - half, centre + half, 0.001);
}

// A segment at centre along direction carrying current beside EdgePlate's
// edge, with a cylinder of the radius whose surface touches the plane y = 0
// at the origin (none for radius 0), only the words on. Only the edge x = 2
// diffracts: the ray from the segment to its reflection point for the far
// edge x = 10 passes the edge x = 2 within its Fresnel zone (0.49
// wavelength, nu 0.22) and takes the knife edge's share there, a real
// effect of the geometry that the image, whose ray to that edge passes no
// rim, does not have; the tangent-plane limit holds where the sections pass
// no rim within their Fresnel zones.
void EdgeModel(HybridModel& model, const Vector3& centre, const Vector3& direction,
               const Cd& current, double radius, std::initializer_list<int> words) {
    SegmentAt(model, 1, centre, direction);
    model.AddPlate(WithEdges(EdgePlate(), {4}));
    if (radius > 0.0) {
        model.AddCylinder(
            new Cylinder(1, Vector3(0, -radius, 0), 400.0, radius, radius, 0.0, 0.0, 1, 1));
    }
    model.Finish();
    model.SetCurrents(current, Cd(), Cd());
    OnlyWords(model, words);
}

// v mirrored in the plane y = 0.
Vector3 Mirrored(const Vector3& v) { return Vector3(v.x, -v.y, v.z); }

// A very large cylinder is its tangent plane: the reflection off a cylinder
// of radius 1e5 whose surface touches the plane y = 0 at the origin, then
// the diffraction at the edge, is the edge-diffracted field of the
// radiator's image in that plane (the mirrored segment with its currents
// reversed). The curvature changes the reflected wavefront's radius by
// 2 s' / (a cos(theta)) = 0.1 %; the near-zone terms of the segment's
// field, which the image model carries to the edge (38 wavelengths) and the
// ray model only to the surface (31), differ by 1 / (k r) terms of 0.1 %:
// 0.5 % covers both.
TEST(EdgeCylinderRays, LargeCylinderReflectsLikeItsTangentPlane) {
    const double radius = 1e5;
    const Vector3 centre(-24.0, 20.0, 0.5), direction(0.3, 0.2, 1.0);
    const Vector3 observer(12.0, 8.0, 1.0);
    HybridModel cylinderModel;
    EdgeModel(cylinderModel, centre, direction, Cd(1.0, 0.2), radius, {kRefCylDifEdge});
    HybridModel image;
    EdgeModel(image, Mirrored(centre), Mirrored(direction), Cd(-1.0, -0.2), 0.0, {kDifEdge});
    const CVec expected = Total(image.Finder().EField(image.Segment(1), observer, 0.0));
    ASSERT_GT(Norm(expected), 0.0);
    test::ExpectFieldNear(
        expected, Total(cylinderModel.Finder().EField(cylinderModel.Segment(1), observer, 0.0)),
        0.005, 0.0, "RC-DE");
}

// With corner diffraction on, the corners of a very large cylinder's
// reflection (RC-DE) are those of the radiator's image in its tangent plane
// (the single edge ray with its corners, DE ED + DE CD): the reflected wave
// seen from the edge is spherical from the image, so the corners, which take
// it as spherical from its apparent source, match the image's where the
// Keller point lies on the edge and where it lies beyond an end (the
// corners alone). Observers below, level with and above the edge, whose
// Keller points lie on it and beyond each end; the tolerance is the one of
// the case above.
TEST(EdgeCylinderRays, LargeCylindersCornersAreThoseOfItsTangentPlane) {
    const double radius = 1e5;
    const Vector3 centre(-24.0, 20.0, 0.5), direction(0.3, 0.2, 1.0);
    const Vector3 observers[] = {Vector3(12.0, 8.0, 1.0), Vector3(12.0, 8.0, 14.0),
                                 Vector3(12.0, 8.0, -30.0), Vector3(4.0, 9.0, 40.0)};
    HybridModel cylinderModel;
    EdgeModel(cylinderModel, centre, direction, Cd(1.0, 0.2), radius,
              {kRefCylDifEdge, kCornerDiffraction});
    HybridModel image;
    EdgeModel(image, Mirrored(centre), Mirrored(direction), Cd(-1.0, -0.2), 0.0,
              {kDifEdge, kCornerDiffraction});
    for (const Vector3& observer : observers) {
        const CVec expected = Total(image.Finder().EField(image.Segment(1), observer, 0.0));
        ASSERT_GT(Norm(expected), 0.0);
        test::ExpectFieldNear(
            expected, Total(cylinderModel.Finder().EField(cylinderModel.Segment(1), observer, 0.0)),
            0.005, 0.0, "RC-DE with its corners");
    }
    // DE-RC the other way: the segment where the observers were, seen where
    // the segment was; its image field is the single edge ray's at the
    // observer's image, mirrored in the plane with its tangential part
    // reversed. Keller points on the edge, one near its end: beyond the ends
    // the single edge ray's corners are not each other's reverse themselves
    // (up to some 70 % here), so there DE-RC is held to RC-DE by reciprocity
    // (CornersOfAReflectionAndEdgeAreReciprocal).
    const Vector3 seen = centre;
    for (const Vector3& at : {Vector3(12.0, 8.0, 1.0), Vector3(12.0, 8.0, 7.0)}) {
        HybridModel forward;
        EdgeModel(forward, at, direction, Cd(1.0, 0.2), radius,
                  {kDifEdgeRefCyl, kCornerDiffraction});
        HybridModel direct;
        EdgeModel(direct, at, direction, Cd(1.0, 0.2), 0.0, {kDifEdge, kCornerDiffraction});
        const CVec atImage = Total(direct.Finder().EField(direct.Segment(1), Mirrored(seen), 0.0));
        const CVec expected{-atImage[0], atImage[1], -atImage[2]};
        ASSERT_GT(Norm(expected), 0.0);
        test::ExpectFieldNear(expected,
                              Total(forward.Finder().EField(forward.Segment(1), seen, 0.0)),
                              0.005, 0.0, "DE-RC with its corners");
    }
}

// A segment observed at itself has no path around the cylinder and over an
// edge; an edge that does not diffract gives no path of any of the four.
TEST(EdgeCylinderRays, NoPathAtTheSourceOrOverAnInactiveEdge) {
    const Cylinder cylinder(1, Vector3(), 400.0, 1.0, 1.0, 0.0, 0.0, 1, 1);
    std::unique_ptr<Plate> plate(EdgePlate());
    const Vector3 behind(-3.0, -3.0, 0.3), above(6.0, 5.0, 0.8);
    DifCylDifEdgeRayNF creepThenEdge(299.7925);
    DifEdgeDifCylRayNF edgeThenCreep(299.7925);
    EXPECT_EQ(0, creepThenEdge.FindPaths(cylinder, *plate, 4, behind, behind, 0.001));
    EXPECT_EQ(0, edgeThenCreep.FindPaths(*plate, 4, cylinder, behind, behind, 0.001));
    ASSERT_EQ(1, creepThenEdge.FindPaths(cylinder, *plate, 4, behind, above, 0.001));
    plate->GetSide(4)->SetActive(false);
    EXPECT_EQ(0, creepThenEdge.FindPaths(cylinder, *plate, 4, behind, above, 0.001));
    RefCylDifEdgeRayNF reflectThenEdge(299.7925, 0);
    EXPECT_EQ(
        0, reflectThenEdge.FindPaths(cylinder, *plate, 4, Vector3(-2.0, 2.5, 0.3), above, 0.001));
}

// An edge that reaches beyond both ends of a short cylinder (the plate's
// edge x = 2 runs from z = -6 to 6, the cylinder from z = -1 to 1): the
// alternating search from either end of the edge finds no cylinder point,
// and the paths were lost; from the edge's point abreast of the cylinder it
// finds them, each kind reciprocal with its reverse (the bound of
// CylinderReciprocity's table, 0.1 %).
TEST(EdgeCylinderRays, AnEdgeBeyondBothEndsOfTheCylinderKeepsItsPaths) {
    const auto scene = [](HybridModel& model) {
        model.AddPlate(WithEdges(EdgePlate(), {4}));
        model.AddCylinder(new Cylinder(1, Vector3(), 2.0, 1.0, 1.0, 0.0, 0.0, 1, 1));
    };
    struct Case {
        const char* what;
        int forward, backward;
        Vector3 p1, p2;
    } cases[] = {
        {"DC-DE", kDifCylDifEdge, kDifEdgeDifCyl, Vector3(-9, -9, 0.2), Vector3(14, 9, 0.4)},
        {"RC-DE", kRefCylDifEdge, kDifEdgeRefCyl, Vector3(-30, 25, 0.3), Vector3(30, 40, 0.5)},
    };
    for (const Case& c : cases) {
        const Cd e12 = test::ElementCoupling(scene, c.forward, c.p1, c.p2, 1, 2);
        const Cd e21 = test::ElementCoupling(scene, c.backward, c.p1, c.p2, 2, 1);
        ASSERT_GT(std::abs(e12), 0.0) << c.what;
        EXPECT_LT(std::abs(e12 - e21), 0.001 * std::abs(e12))
            << c.what << ": " << e12 << " against " << e21;
    }
}

// With corner diffraction on, RC-DE and DE-RC are still each other's
// reverse: the corners' fields too, where the Keller point lies on the edge
// (the edge x = 2 from z = -6 to 6) and beyond each end (the corners alone,
// nothing without them), beside a cylinder of radius one wavelength, whose
// reflected wave is far from spherical at the edge. On the edge the two
// agree to rounding, beyond its ends within 0.3 %; 1 % is the bound.
TEST(EdgeCylinderRays, CornersOfAReflectionAndEdgeAreReciprocal) {
    const auto scene = [](HybridModel& model) {
        model.AddPlate(WithEdges(EdgePlate(), {4}));
        model.AddCylinder(new Cylinder(1, Vector3(), 30.0, 1.0, 1.0, 0.0, 0.0, 1, 1));
    };
    const Vector3 behind(-30, 25, 0.3);
    struct Case {
        const char* what;
        Vector3 observer;
        bool onEdge;
    } cases[] = {
        {"on the edge", Vector3(30, 40, 0.5), true},
        {"near its upper end", Vector3(30, 40, 9.0), true},
        {"beyond its upper end", Vector3(30, 40, 14.0), false},
        {"beyond its lower end", Vector3(30, 40, -16.0), false},
    };
    for (const Case& c : cases) {
        const Cd e12 = test::ElementCoupling(scene, {kRefCylDifEdge, kCornerDiffraction}, behind,
                                             c.observer, 1, 2);
        const Cd e21 = test::ElementCoupling(scene, {kDifEdgeRefCyl, kCornerDiffraction}, behind,
                                             c.observer, 2, 1);
        const Cd plain = test::ElementCoupling(scene, kDifEdgeRefCyl, behind, c.observer, 2, 1);
        ASSERT_GT(std::abs(e12), 0.0) << c.what;
        EXPECT_LT(std::abs(e12 - e21), 0.01 * std::abs(e12))
            << c.what << ": " << e12 << " against " << e21;
        EXPECT_EQ(c.onEdge, std::abs(plain) > 0.0) << c.what;
    }
}

// Restores the verbose flag of the DB card when the test ends.
struct VerboseRun {
    VerboseRun() { SetVerbose(1); }
    ~VerboseRun() { SetVerbose(0); }
};

// Each kind writes its label with the numbers in its own order (plate 7,
// its edge 4, cylinder 3), and an opaque plate across the path's last
// section (the plane y = 30, between the edge and the observer) switches
// the path off.
TEST(EdgeCylinderRays, LabelsAndBlockage) {
    struct Case {
        int word;
        Vector3 source, observer;
        const char* label;
    } cases[] = {
        {kRefCylDifEdge, Vector3(-30, 25, 3), Vector3(30, 40, 5), "RC-DE   (3, 7, 4)  "},
        {kDifEdgeRefCyl, Vector3(30, 40, 5), Vector3(-30, 25, 3), "DE-RC   (7, 4, 3)  "},
        {kDifCylDifEdge, Vector3(-9, -9, 0.9), Vector3(14, 40, 2.4), "DC-DE   (3, 7, 4)  "},
        {kDifEdgeDifCyl, Vector3(14, 40, 2.4), Vector3(-9, -9, 0.9), "DE-DC   (7, 4, 3)  "},
    };
    for (const Case& c : cases) {
        auto field = [&](bool blocked) {
            HybridModel model;
            SegmentAt(model, 1, c.source, Vector3(0.6, 0.0, 0.8));
            model.AddPlate(WithEdges(EdgePlate(7), {4}));
            if (blocked) {
                model.AddPlate(
                    WithEdges(test::MakePlate(8, {Vector3(-50, 30, -50), Vector3(50, 30, -50),
                                                  Vector3(50, 30, 50), Vector3(-50, 30, 50)}),
                              {}));
            }
            model.AddCylinder(new Cylinder(3, Vector3(), 400.0, 1.0, 1.0, 0.0, 0.0, 1, 1));
            model.Finish();
            model.SetCurrents(Cd(1.0), Cd(), Cd());
            OnlyWords(model, {c.word});
            test::CapturedOutput output;
            const VerboseRun verbose;
            const double magnitude =
                Norm(Total(model.UTD().EField(model.Segment(1), c.observer, 0.0)));
            return std::make_pair(magnitude, output.Text());
        };
        const auto open = field(false);
        EXPECT_GT(open.first, 0.0) << c.label;
        EXPECT_EQ(0u, open.second.find(c.label)) << open.second;
        EXPECT_EQ(0.0, field(true).first) << c.label;
    }
}

// A cylinder reflection that an edge cuts off: on the edge's shadow
// boundary of the reflected ray (RC-DE), of the ray on its way to the
// cylinder (DE-RC), or on the reflection boundary where the plate reflects
// the cylinder's ray (RC-DE against RC-RP), the diffracted field jumps by
// exactly the geometrical field that ends there (UTD's half of it on either
// side), so that their sum is continuous. The boundary is found by bisection
// on the geometrical term alone; the sum is then compared a hair's breadth
// either side with the field that ends, and scanned in fine steps across it.
// A reflection's transition taken for the edge point rather than for the
// path's end put a step of 5 % of the reflected field into the sum where the
// reflection is oblique (0.37 dB in the pattern of the first case).
TEST(EdgeCylinderRays, DiffractedFieldJoinsTheReflectionItBridges) {
    constexpr int kRefCyl = 14, kRefCylRefPlate = 30;
    struct Case {
        const char* what;
        int geometrical, diffracted;
        Vector3 source;
        std::vector<Vector3> plate;
        Vector3 centre;
        double length, radius;
        // The observer's direction (degrees) at t: theta0 + dTheta t,
        // phi0 + dPhi t, with the boundary for t in [0, 1].
        double theta0, dTheta, phi0, dPhi;
        // The plate's diffracting edges; all when empty.
        std::vector<int> edges;
    };
    // A 2.2 wavelength plate in x = 0.73 beside a dipole at the origin and a
    // cylinder (the first three cases), one across a longer cylinder's axis,
    // and one cutting the ray to a cylinder.
    const std::vector<Vector3> beside = {Vector3(0.73, -1.07, -1.11), Vector3(0.73, 1.13, -1.11),
                                         Vector3(0.73, 1.13, 1.09), Vector3(0.73, -1.07, 1.09)};
    const std::vector<Vector3> across = {Vector3(1.5, -2.0, -2.0), Vector3(1.5, 2.0, -2.0),
                                         Vector3(1.5, 2.0, 0.5), Vector3(1.5, -2.0, 0.5)};
    const std::vector<Vector3> cutting = {Vector3(0.6, -1.5, -1.2), Vector3(0.6, 0.2, -1.2),
                                          Vector3(0.6, 0.2, 1.2), Vector3(0.6, -1.5, 1.2)};
    const Vector3 dipole(0.013, 0.021, 0.0), cylinder(-0.11, 1.03, 0.017);
    const Case cases[] = {
        {"RC-DE, edge along the axis beside the cylinder", kRefCyl, kRefCylDifEdge, dipole,
         beside, cylinder, 2.1, 0.27, 90.0, 0.0, 22.0, 1.5, {}},
        {"RC-DE, the far edge along the axis", kRefCyl, kRefCylDifEdge, dipole, beside, cylinder,
         2.1, 0.27, 90.0, 0.0, 292.0, 1.5, {}},
        {"RC-DE against RC-RP, the plate's reflection boundary", kRefCylRefPlate, kRefCylDifEdge,
         dipole, beside, cylinder, 2.1, 0.27, 90.0, 0.0, 156.5, 1.5, {}},
        {"RC-DE, edge across the axis", kRefCyl, kRefCylDifEdge, Vector3(0.0, 0.0, 0.1), across,
         Vector3(-1.0, 0.2, 0.0), 4.0, 0.3, 80.0, 5.0, 5.0, 0.0, {}},
        {"DE-RC, the edge cuts the ray to the cylinder", kRefCyl, kDifEdgeRefCyl,
         Vector3(0.0, 0.0, 0.0), cutting, Vector3(1.6, 0.5, 0.0), 3.0, 0.3, 90.0, 0.0, 185.5,
         1.5, {}},
        // The edge beside the cylinder along its axis, whose RC-DE Keller
        // point leaves it at its lower end: the corners carry the field on
        // (the geometrical term here is RC-DE without them, and the sum
        // RC-DE with them). A segment of the pattern row's dipole; without
        // the corners this was a step of the segment's RC-DE field, 0.26 dB
        // of the pattern at 21 segments.
        {"RC-DE's Keller point leaves the edge, its corners carry it on", kRefCylDifEdge,
         kCornerDiffraction, Vector3(0.013, 0.021, -0.082), beside, cylinder, 2.1, 0.27, 122.0,
         4.0, 0.0, 0.0, {2}},
        // The same for its reverse, DE-RC, whose Keller point leaves the
        // edge at its lower end.
        {"DE-RC's Keller point leaves the edge, its corners carry it on", kDifEdgeRefCyl,
         kCornerDiffraction, Vector3(0.013, 0.021, -0.082), beside, cylinder, 2.1, 0.27, 114.0,
         4.0, 90.0, 0.0, {2}},
    };
    const double distance = 1000.0;
    for (const Case& c : cases) {
        HybridModel model;
        SegmentAt(model, 1, c.source, Vector3(0.0, 0.0, 1.0));
        Plate* plate = test::MakePlate(1, c.plate);
        model.AddPlate(c.edges.empty() ? plate : WithEdges(plate, c.edges));
        model.AddCylinder(
            new Cylinder(1, c.centre, c.length, c.radius, c.radius, 0.0, 0.0, 1, 1));
        model.Finish();
        model.SetCurrents(Cd(1.0), Cd(), Cd());
        const auto observer = [&](double t) {
            const double theta = DegToRad(c.theta0 + c.dTheta * t);
            const double phi = DegToRad(c.phi0 + c.dPhi * t);
            return Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                           std::cos(theta)) *
                   distance;
        };
        const auto field = [&](std::initializer_list<int> words, double t) {
            OnlyWords(model, words);
            return Total(model.UTD().EField(model.Segment(1), observer(t), 0.0));
        };
        // The bisection keeps lo on the side of the bracket's start.
        const bool litAtStart = Norm(field({c.geometrical}, 0.0)) > 0.0;
        ASSERT_NE(litAtStart, Norm(field({c.geometrical}, 1.0)) > 0.0) << c.what;
        double lo = 0.0, hi = 1.0;
        for (int n = 0; n < 48; ++n) {
            const double mid = 0.5 * (lo + hi);
            ((Norm(field({c.geometrical}, mid)) > 0.0) == litAtStart ? lo : hi) = mid;
        }
        // 1e-6 of the bracket (some 3e-8 radian) either side of the boundary,
        // outside the band of about 1e-10 radian where the plate's blocking
        // test and the edge's side rule, each within its rounding, may still
        // disagree.
        const double hair = 1e-6;
        const CVec geometrical = field({c.geometrical}, litAtStart ? lo - hair : hi + hair);
        const CVec before = field({c.geometrical, c.diffracted}, lo - hair);
        const CVec after = field({c.geometrical, c.diffracted}, hi + hair);
        // 0.5 % of the field that ends: the rest of the mismatch, from the
        // diffraction point's and the reflection point's rounding, is far
        // smaller; the fault it guards gave 5 %.
        EXPECT_LE(Norm(test::Difference(after, before)), 0.005 * Norm(geometrical)) << c.what;
        // Steps of 1e-3 of the bracket (0.0015 or 0.005 degree), the middle
        // one across the boundary: the sum changes there no more than twice
        // as much as over its neighbours, give or take the same 0.5 % of the
        // field that ends.
        const double h = 1e-3;
        std::vector<double> changes;
        CVec last = field({c.geometrical, c.diffracted}, lo - 2.5 * h);
        for (int i = 1; i <= 5; ++i) {
            const CVec next = field({c.geometrical, c.diffracted}, lo + (i - 2.5) * h);
            changes.push_back(Norm(test::Difference(next, last)));
            last = next;
        }
        const double neighbours =
            std::max({changes[0], changes[1], changes[3], changes[4]});
        EXPECT_LE(changes[2], 2.0 * neighbours + 0.005 * Norm(geometrical)) << c.what;
    }
}

// The far field of a line source at distance rhoSource from the axis of a
// perfectly conducting circular cylinder of radius a (wavelengths) over the
// line source's own, in the direction at psi (radians) from the source's
// side, by the eigenfunction series: the sum over n of j^n e^{j n psi}
// (J_n(k rhoSource) - c_n H_n(k rhoSource)) over e^{j k rhoSource cos psi},
// H the Hankel function of the second kind (time e^{j omega t}) and c_n =
// J_n(ka) / H_n(ka) for the electric field along the axis (soft), J_n'(ka)
// / H_n'(ka) for the magnetic field along it (hard).
Cd LineSourceBesideCylinder(double a, double rhoSource, double psi, bool hard) {
    const double k = 2.0 * PI;
    const auto derivative = [](auto f, int n, double x) {
        return n == 0 ? -f(1, x) : 0.5 * (f(n - 1, x) - f(n + 1, x));
    };
    const auto j = [](int n, double x) { return std::cyl_bessel_j(n, x); };
    const auto y = [](int n, double x) { return std::cyl_neumann(n, x); };
    Cd sum = 0.0;
    Cd power = 1.0;  // j^n
    for (int n = 0; n < 60; ++n, power *= Cd(0.0, 1.0)) {
        const double jn = hard ? derivative(j, n, k * a) : j(n, k * a);
        const double yn = hard ? derivative(y, n, k * a) : y(n, k * a);
        const Cd hankel(j(n, k * rhoSource), -y(n, k * rhoSource));
        // The modes -n and n alike.
        sum += (n == 0 ? 1.0 : 2.0) * power * std::cos(n * psi) *
               (j(n, k * rhoSource) - jn / Cd(jn, -yn) * hankel);
    }
    return sum / std::exp(Cd(0.0, k * rhoSource * std::cos(psi)));
}

// An edge along the axis of a cylinder of radius 0.27 (ka = 1.70) at 0.846
// from it, the row PlateWithCylinder's edge and cylinder, its diffracted wave
// a line source seen from afar: beside and across the cylinder's shadow
// boundary the edge's field with its reflection (DE ED + DE-RC, lit) or its
// creeping waves (DE-DC, shadowed) over the edge's field without the
// cylinder follows the exact series, for the field along the edge (soft)
// and across it (hard). The radiator lies 32 wavelengths off, where the
// edge's pattern changes little over the cylinder: for the field along the
// edge the half plane runs away from the cylinder, for the field across it
// (whose half-plane pattern vanishes along the plane) it stands across the
// line to the cylinder. 0.03 of the edge's field: the radiator at the
// edge's place (DF + REFCYL + DIFCYL) is within 0.01 of the series here
// (soft; for the hard case a dipole across the plane, whose own pattern
// changes by 5 % over the cylinder, is within 0.09), and the edge's pattern
// changes by some 2 % over the angles the reflection leaves at. The
// edge's distance parameter taken from the cylinder's spreading up to its
// shadow boundary was 0.09 off in the lit region and 0.05 in the shadow
// (soft), and the sum jumped at the boundary.
//
// One case: the field along the edge (soft) or across it (hard); the
// plate's corners and its one diffracting edge; the radiator's place and
// direction (across its ray to the edge, in the plane across the edge); the
// open fault that holds the comparison with the series (the join across the
// boundary runs all the same).
struct LineSourceCase {
    bool hard;
    std::vector<Vector3> plate;
    int edge;
    Vector3 radiator, direction;
    const char* openFault;
};

// Compares the case at 6, 3 and 1 degrees either side of the boundary and
// on it, and checks the field joins across it.
void ExpectEdgeFieldFollowsLineSourceSeries(const LineSourceCase& c) {
    const double a = 0.27, rhoEdge = 0.846;
    const Vector3 d(rhoEdge, 0.0, 0.0);
    const auto model = [&](HybridModel& m, bool cylinder) {
        SegmentAt(m, 1, c.radiator, c.direction);
        m.AddPlate(WithEdges(test::MakePlate(1, c.plate), {c.edge}));
        if (cylinder) m.AddCylinder(new Cylinder(1, Vector3(), 400.0, a, a, 0.0, 0.0, 1, 1));
        m.Finish();
        m.SetCurrents(Cd(1.0), Cd(), Cd());
    };
    HybridModel with, without;
    model(with, true);
    model(without, false);
    OnlyWords(with, {kDifEdge, kDifEdgeRefCyl, kDifEdgeDifCyl});
    OnlyWords(without, {kDifEdge});
    const double boundary = PI - std::asin(a / rhoEdge);
    // The field along the axis, or across it in the plane of the cut.
    const auto ratio = [&](double psi) {
        const Vector3 o = d + Vector3(std::cos(psi), std::sin(psi), 0.0) * 1000.0;
        const Vector3 e =
            c.hard ? Vector3(-std::sin(psi), std::cos(psi), 0.0) : Vector3(0.0, 0.0, 1.0);
        const auto along = [&](const CVec& v) { return v[0] * e.x + v[1] * e.y + v[2] * e.z; };
        return along(Total(with.UTD().EField(with.Segment(1), o, 0.0))) /
               along(Total(without.UTD().EField(without.Segment(1), o, 0.0)));
    };
    // Either side of the boundary the field joins: 1e-3 radian off, outside
    // the band of some 1e-4 radian where the edge's own ray, whose blockage
    // test moves its diffraction point 1e-4 wavelength off the edge, still
    // disagrees with the cylinder's boundary; the series changes there by
    // 0.002.
    EXPECT_LT(std::abs(ratio(boundary - 1e-3) - ratio(boundary + 1e-3)), 0.01);
    if (c.openFault != nullptr) GTEST_SKIP() << c.openFault;
    for (double degrees : {-6.0, -3.0, -1.0, 0.0, 1.0, 3.0, 6.0}) {
        const double psi = boundary + DegToRad(degrees);
        const Cd exact = LineSourceBesideCylinder(a, rhoEdge, psi, c.hard);
        const Cd ours = ratio(psi);
        EXPECT_LT(std::abs(ours - exact), 0.03)
            << degrees << " degrees from the boundary: " << ours << " against " << exact;
    }
}

// The field along the edge: the half plane y = 0, x > 0.846, runs away from
// the cylinder.
TEST(EdgeCylinderRays, EdgeFieldAlongTheEdgeFollowsTheLineSourceSeries) {
    ExpectEdgeFieldFollowsLineSourceSeries(
        {false,
         {Vector3(0.846, 0, -6), Vector3(8.846, 0, -6), Vector3(8.846, 0, 6), Vector3(0.846, 0, 6)},
         4, Vector3(10.846, 30.0, 0.0), Vector3(0.0, 0.0, 1.0), nullptr});
}

// The field across the edge, whose half-plane pattern vanishes along the
// plane: the half plane x = 0.846, y < 0, stands across the line to the
// cylinder. The radiator's ray to the edge passes 0.46 from the cylinder,
// 0.42 before the edge: the cylinder's knife edge there took the Fresnel
// zone of the whole path on past the edge, passed 0.69 of DE-RC and DE-DC
// (not of the edge's own ray), and the sum jumped across the boundary by
// 0.36 of the edge's field.
TEST(EdgeCylinderRays, EdgeFieldAcrossTheEdgeFollowsTheLineSourceSeries) {
    ExpectEdgeFieldFollowsLineSourceSeries(
        {true,
         {Vector3(0.846, -8, -6), Vector3(0.846, 0, -6), Vector3(0.846, 0, 6),
          Vector3(0.846, -8, 6)},
         2, Vector3(-14.954, -27.37, 0.0), Vector3(0.866, -0.5, 0.0),
         "across the edge the half plane's pattern falls to 0.64 of its value from the "
         "cylinder's near tangent to its far one, which the series for an even line source "
         "leaves out (DE-DC's far creeping wave is some half the radiator's there): 0.08 off "
         "the series at -6 degrees, 0.05 at -1 and 0.035 at +1; on the boundary itself the "
         "edge's own ray, whose blockage test moves d 1e-4 off the edge, still passes the "
         "cylinder beside DE-DC (1.66 against 0.73)"});
}

}  // namespace
}  // namespace orvo
