// The paths of three plate interactions that begin with an edge diffraction
// against physics: image theory for the sequences that end in reflections
// on perfectly conducting plates (the path is the diffraction towards the
// observer's image), reciprocity for those that are their own reverse, and
// the debug labels; and the corner fields of a diffraction-reflection in a
// trihedral, which no searched path carries on past a rim, run on
// continuously where the path crosses that rim.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Constants.h"
#include "DifEdgeDifEdgeDifEdgeRayNF.h"
#include "DifEdgeDifEdgeRayNF.h"
#include "DifEdgeDifEdgeRefPlateRayNF.h"
#include "DifEdgeRayNF.h"
#include "DifEdgeRefPlateDifEdgeRayNF.h"
#include "DifEdgeRefPlateRefPlateRayNF.h"
#include "ElecField.h"
#include "FarZone.h"
#include "IdealDipole.h"
#include "Plate.h"
#include "PrintoutSupport.h"
#include "RayTestSupport.h"
#include "RunOutput.h"

namespace orvo {
namespace {

using test::Cd;
using test::ComponentWords;
using test::CVec;
using test::HorizontalPlate;
using test::HybridModel;
using test::Total;

// Three level plates whose edges run along y at x = -1 (plate 1's edge 2,
// height 2), 0.2 (plate 2's edge 4, height 5) and 4 (plate 4's edge 4,
// height 1), over a floor (plate 3) at height -3; the model finished.
void AddEdgesOverAFloor(HybridModel& model) {
    model.AddPlate(HorizontalPlate(1, -60, -1, -60, 60, 2.0));
    model.AddPlate(HorizontalPlate(2, 0.2, 60, -60, 60, 5.0));
    model.AddPlate(HorizontalPlate(3, -60, 60, -60, 60, -3.0));
    model.AddPlate(HorizontalPlate(4, 4, 60, -60, 60, 1.0));
    model.Finish();
}

// The E field of ray's paths for source, handed back to the pool.
CVec RayField(Ray& ray, EMSource& source) {
    ElecField* e = nullptr;
    MagneticField* h = nullptr;
    ray.Evaluate(source, e, h);
    h->Release();
    return Total(e);
}

// The largest of changes, the steps between a scan's neighbours, stays
// within four times their median: the field turns smoothly, with no jump.
// name heads a failure. Returns the median.
double ExpectNoStepAboveFourMedians(std::vector<double> changes, const std::string& name) {
    std::sort(changes.begin(), changes.end());
    const double median = changes[changes.size() / 2];
    EXPECT_LE(changes.back(), 4.0 * median)
        << name << "largest step " << changes.back() << " against the median " << median;
    return median;
}

// The steps between neighbours of a scan of fields.
std::vector<double> Steps(const std::vector<Cd>& fields) {
    std::vector<double> changes;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        changes.push_back(std::abs(fields[i] - fields[i - 1]));
    }
    return changes;
}

// A dipole above a plate x <= 0 at height 2 whose edge 2 runs along y at
// x = 0, between a perfectly conducting floor (z = 0) and ceiling (z = 4).
class TriplePlateImageTest : public testing::Test {
protected:
    TriplePlateImageTest() {
        model_.AddPlate(HorizontalPlate(1, -3, 0, -3, 3, 2.0));
        model_.AddPlate(HorizontalPlate(2, -60, 60, -60, 60, 0.0));
        model_.AddPlate(HorizontalPlate(3, -60, 60, -60, 60, 4.0));
        model_.AddPlate(HorizontalPlate(4, 1, 3, -3, 3, 1.0));
        model_.Finish();
    }
    const Plate& PlateAt(int k) { return *model_.UTD().GetPlate(k); }

    HybridModel model_;
    const Vector3 source_{-2.0, 0.3, 3.0};
    IdealDipole dipole_{
        nullptr, nullptr, &model_.Store(), source_, Vector3(0.3, 0.5, 0.81).Normalized(), 0.7};
};

// Diffracted and then reflected by the floor and the ceiling, the field at
// the observer is the field diffracted to the observer's image in the
// ceiling and then the floor: the two mirrorings make a shift and the two
// conductors' signs cancel. Both sides diffract the same incident field at
// the same point towards the same image: roundings only.
TEST_F(TriplePlateImageTest, DiffractionThenTwoReflectionsIsTheDiffractionToTheDoubleImage) {
    const Vector3 observer(3.0, -0.5, 1.5);
    const Vector3 doubleImage(observer.x, observer.y, observer.z - 8.0);
    DifEdgeRayNF diffraction(299.7925, 0, 0);
    ASSERT_EQ(1, diffraction.FindPaths(PlateAt(1), 2, source_, doubleImage, 0.0));
    DifEdgeRefPlateRefPlateRayNF ray(299.7925, 0);
    ASSERT_EQ(1, ray.FindPaths(PlateAt(1), 2, PlateAt(2), PlateAt(3), source_, observer, 0.0));
    EXPECT_NEAR(0.0, ray.GetPath(1)->GetPoint(3).z, 1e-12);
    EXPECT_NEAR(4.0, ray.GetPath(1)->GetPoint(4).z, 1e-12);
    test::ExpectFieldNear(RayField(diffraction, dipole_), RayField(ray, dipole_), 1e-9, 0.0,
                          "two reflections");
    // The same plate twice in a row reflects nothing.
    EXPECT_EQ(0, ray.FindPaths(PlateAt(1), 2, PlateAt(2), PlateAt(2), source_, observer, 0.0));
}

// A plate (z = 0, x -2..0, y -2..2) whose edge 2 runs along y at x = 0, and
// two large walls at a right angle (y = -6, then x = -6) beside it. Towards
// a far observer at phi 45, the field diffracted at the edge and reflected
// by the two walls leaves the edge back over the plate, towards the
// observer's image in the walls, and crosses the plate's plane at theta 90:
// there it passes the plate's far rim (y = -2) by the knife edge. Image
// theory: the walls' two mirrorings take the observer to its double image,
// and the field is the single diffraction's towards that image, far-rim
// passage and all, turned half a turn about z (1e-9). Scanned across the plane
// in steps of 0.05 degree. Before, the two reflections after the edge left
// the far rim out and passed both faces' waves whole: the field was 10
// times the image diffraction's 2 degrees off the plane, 90 times 0.25
// degree off it, where the two waves nearly cancel past the rim.
TEST(TriplePlateGrazingTest,
     DiffractionThenTwoReflectionsPassesTheFarRimAsTheImageDiffractionDoes) {
    HybridModel model;
    model.AddPlate(HorizontalPlate(1, -2, 0, -2, 2, 0.0));
    model.AddPlate(test::MakePlate(2, {Vector3(-40, -6, -40), Vector3(40, -6, -40),
                                       Vector3(40, -6, 40), Vector3(-40, -6, 40)}));
    model.AddPlate(test::MakePlate(3, {Vector3(-6, -40, -40), Vector3(-6, 40, -40),
                                       Vector3(-6, 40, 40), Vector3(-6, -40, 40)}));
    model.Finish();
    const Plate& plate = *model.UTD().GetPlate(1);
    const Plate& first = *model.UTD().GetPlate(2);
    const Plate& second = *model.UTD().GetPlate(3);
    IdealDipole dipole(nullptr, nullptr, &model.Store(), Vector3(-1.0, 0.5, 1.0),
                       Vector3(0.3, 0.5, 0.81).Normalized(), 0.7);
    const FarZone zone;
    double largest = 0.0;
    for (int i = 0; i <= 80; ++i) {
        const double theta = (88.0 + 0.05 * i) * PI / 180.0;
        const Vector3 observer = zone.Observer(FarZone::Direction(theta, 0.25 * PI));
        const Vector3 doubleImage = first.MirrorPoint(second.MirrorPoint(observer));
        DifEdgeRayNF diffraction(299.7925, 0, 0);
        ASSERT_EQ(1, diffraction.FindPaths(plate, 2, dipole.Location(), doubleImage, 0.0))
            << "theta " << theta;
        DifEdgeRefPlateRefPlateRayNF ray(299.7925, 0);
        ASSERT_EQ(1, ray.FindPaths(plate, 2, first, second, dipole.Location(), observer, 0.0))
            << "theta " << theta;
        // The walls' two mirrorings turn the field half a turn about z; the
        // two conductors' signs cancel.
        const CVec atImage = RayField(diffraction, dipole);
        const CVec expected{-atImage[0], -atImage[1], atImage[2]};
        largest = std::max(largest, test::Norm(expected));
        test::ExpectFieldNear(expected, RayField(ray, dipole), 1e-9, 0.0,
                              "theta " + std::to_string(88.0 + 0.05 * i));
    }
    EXPECT_GT(largest, 0.0);
}

// Diffracted by the plate's edge and by edge 4 (x = 1) of the lower plate
// at x 1..3, then reflected by the floor: the field at the observer is the
// mirror image, negated, of the doubly diffracted field at the observer's
// image. 1e-3: the two searches move the first point off its edge by
// different amounts (0.01 and 0.001 wavelength) to aim at the second edge,
// which shifts the points found by less than the iteration's 0.001.
TEST_F(TriplePlateImageTest, TwoDiffractionsThenAReflectionIsTheImageOfTheDoubleDiffraction) {
    const Vector3 observer(6.0, 1.2, 0.8);
    const Vector3 image(observer.x, observer.y, -observer.z);
    DifEdgeDifEdgeRayNF twice(299.7925, 0, 0);
    ASSERT_EQ(1, twice.FindPaths(PlateAt(1), PlateAt(4), 2, 4, source_, image, 0.0));
    DifEdgeDifEdgeRefPlateRayNF ray(299.7925);
    ASSERT_EQ(1, ray.FindPaths(PlateAt(1), PlateAt(4), PlateAt(2), 2, 4, source_, observer, 0.0));
    EXPECT_NEAR(0.0, ray.GetPath(1)->GetPoint(4).z, 1e-12);
    const CVec diffracted = RayField(twice, dipole_);
    const CVec mirrored{-diffracted[0], -diffracted[1], diffracted[2]};
    test::ExpectFieldNear(mirrored, RayField(ray, dipole_), 1e-3, 0.0, "reflected");
}

// A floor plate (z = 0, x 0..1, y 0..1.5) between two walls at right
// angles (x = 0 and y = 0) whose edge x = 1 stands upright on the wall y = 0
// and ends on it. A wire's field reflected by the wall x = 0, then the wall
// y = 0, then diffracted at that edge is the field of its double image
// diffracted at the edge. Where the wall runs on beyond the edge's end (to x
// = 2), the edge's mirror image in it continues the edge straight: where the
// diffraction point leaves the edge across that end, the path that reflects
// on the wall after the edge carries the field on, the edge's far end and
// that end's image diffract on both sides and the end on the wall diffracts
// nothing (image theory of a right-angle corner). Where the wall ends with
// the edge (at x = 1, a trihedral's corner), nothing continues the edge and
// the end's corner field bridges the edge's, as at a free end. The walls'
// mirrorings commute, so where the ray between the two reflections runs
// into the walls' fold (theta 65.0), the edge path reflecting on the walls
// in the other order reaches the same image and takes over. Scanned on a circle of
// radius 50 at phi 60 across that end (theta 20.9 for the wire at z 0.3)
// and across the fold, the field is continuous: no step between neighbours
// 0.002 degree apart exceeds four times the median step (the field's smooth
// turn). Each corner's path takes its own order of the walls, which near
// the fold differs from the edge path's. Before, the edge's field ended at
// the end, the corners' fields jumped there by 1.6 to 1.9 dB, both orders
// of the reflections were refused for 0.17 degree at the fold (4.6 dB lower
// there), and a corner traced in the edge path's order crossed the other
// wall and was blocked near the fold (with the wall ending at the edge's
// end, a step of 35 % of the field); with the wall running on past that
// end, the end diffracted in one order of the walls and not in the other,
// whose last wall the edge does not stand on (a step of 0.0034 against a
// median of 7.7e-6 across the fold).
TEST(TriplePlateUprightEdgeTest, TwoReflectionsAndADiffractionCarryOnBeyondAnUprightEdgesEnd) {
    struct Case {
        const char* name;
        std::initializer_list<int> words;
        double wallEnd;     // the wall y = 0 spans x 0..wallEnd
        double firstTheta;  // degrees; the scan spans 0.4 degree from there
    };
    const Case cases[] = {
        {"edge", {22}, 2.0, 20.7},
        {"edge and corners", {3, 22}, 2.0, 20.7},
        {"edge and corners, the wall ending at the edge's end", {3, 22}, 1.0, 20.7},
        {"the reflections at the walls' fold", {22}, 2.0, 64.8},
        {"corners at the walls' fold, the wall ending at the edge's end", {3, 22}, 1.0, 64.8},
        {"corners at the walls' fold, the wall running on past the edge's end",
         {3, 22},
         2.0,
         64.8}};
    for (const Case& c : cases) {
        HybridModel model;
        model.AddWire(1, 1, Vector3(0.35, 0.45, 0.29), Vector3(0.35, 0.45, 0.31), 0.001);
        model.AddPlate(test::MakePlate(
            1, {Vector3(0, 0, -1), Vector3(0, 2, -1), Vector3(0, 2, 2), Vector3(0, 0, 2)}));
        model.AddPlate(test::MakePlate(2, {Vector3(0, 0, -1), Vector3(0, 0, 2),
                                           Vector3(c.wallEnd, 0, 2), Vector3(c.wallEnd, 0, -1)}));
        model.AddPlate(HorizontalPlate(3, 0, 1, 0, 1.5, 0.0));
        model.UseComponents(ComponentWords(c.words));
        model.Finish();
        model.Finder().SetComponents(0, 0);
        model.SetCurrents(Cd(1.0), Cd(), Cd());
        const double phi = 60.0 * PI / 180.0;
        std::vector<CVec> fields;
        for (int i = 0; i <= 200; ++i) {
            const double theta = (c.firstTheta + 0.002 * i) * PI / 180.0;
            const Vector3 point(50.0 * std::sin(theta) * std::cos(phi),
                                50.0 * std::sin(theta) * std::sin(phi), 50.0 * std::cos(theta));
            fields.push_back(Total(model.Finder().EField(model.Segment(1), point, 0.0)));
        }
        double largest = 0.0;
        double smallest = 1e300;
        std::vector<double> changes;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            largest = std::max(largest, test::Norm(fields[i]));
            smallest = std::min(smallest, test::Norm(fields[i]));
            if (i > 0) changes.push_back(test::Norm(test::Difference(fields[i], fields[i - 1])));
        }
        EXPECT_GT(smallest, 0.2 * largest) << c.name << ": the field ends within the scan";
        ExpectNoStepAboveFourMedians(changes, std::string(c.name) + ": ");
    }
}

// A floor (z = 0, x and y 0..1.5) joined at a right angle to a wall (x = 0)
// along the y axis, a dipole in the corner. The field diffracted at the
// floor's far edge (x = 1.5), then at its edge y = 1.5, which ends on the
// fold, runs along the floor to the wall and is reflected there. As the
// direction crosses the floor's plane (theta 90), the reflection point
// reaches the fold, and below the plane the ray leaves the second edge on the
// floor's underside, which the wall does not face. The reflected field then
// passes the fold by Fresnel's knife edge: the wave of the floor's upper
// face (the other face's wave negated) by K(nu), 1/2 on the fold. Scanned in
// steps of 0.002 degree across the plane at phi -30, the field is
// continuous: no step between neighbours exceeds four times the median step
// (the field's smooth turn), and 0.4 degree below the plane it keeps more
// than half its strength 0.4 degree above (the fold lies 0.6 wavelength
// from the second edge, well inside the knife edge's zone). Before, the path
// ended at the plane, a step of its whole field.
TEST(TriplePlateFoldTest, TwoDiffractionsThenAReflectionPassTheFoldOfTheEdgesPlate) {
    HybridModel model;
    model.AddPlate(HorizontalPlate(1, 0, 1.5, 0, 1.5, 0.0));
    model.AddPlate(test::MakePlate(
        2, {Vector3(0, 0, 0), Vector3(0, 0, 1.5), Vector3(0, 1.5, 1.5), Vector3(0, 1.5, 0)}));
    model.Finish();
    const Plate& floor = *model.UTD().GetPlate(1);
    const Plate& wall = *model.UTD().GetPlate(2);
    const Vector3 source(0.6, 0.4, 0.4);
    IdealDipole dipole(nullptr, nullptr, &model.Store(), source,
                       Vector3(0.3, 0.5, 0.81).Normalized(), 0.7);
    const double phi = -30.0 * PI / 180.0;
    const auto field = [&](double thetaDegrees) {
        const double theta = thetaDegrees * PI / 180.0;
        const Vector3 observer(50.0 * std::sin(theta) * std::cos(phi),
                               50.0 * std::sin(theta) * std::sin(phi), 50.0 * std::cos(theta));
        DifEdgeDifEdgeRefPlateRayNF ray(299.7925);
        if (ray.FindPaths(floor, floor, wall, 2, 3, source, observer, 0.0) == 0) return CVec{};
        return RayField(ray, dipole);
    };
    std::vector<double> changes;
    CVec previous = field(89.6);
    for (int i = 1; i <= 400; ++i) {
        const CVec next = field(89.6 + 0.002 * i);
        changes.push_back(test::Norm(test::Difference(next, previous)));
        previous = next;
    }
    EXPECT_GT(ExpectNoStepAboveFourMedians(changes, ""), 0.0);
    EXPECT_GT(test::Norm(field(90.4)), 0.5 * test::Norm(field(89.6)))
        << "the field ends below the plane";
}

// Restores the verbose flag of the DB card when the test ends.
struct VerboseRun {
    VerboseRun() { SetVerbose(1); }
    ~VerboseRun() { SetVerbose(0); }
};

// With the verbose flag each labelled sequence writes its label with its
// plates and edges before the field; the diffraction followed by two
// reflections has no label.
TEST_F(TriplePlateImageTest, VerboseFlagWritesTheLabels) {
    const Vector3 observer(6.0, 1.2, 0.8);
    DifEdgeDifEdgeRefPlateRayNF twiceThenReflected(299.7925);
    ASSERT_EQ(1, twiceThenReflected.FindPaths(PlateAt(1), PlateAt(4), PlateAt(2), 2, 4, source_,
                                              observer, 0.0));
    DifEdgeRefPlateDifEdgeRayNF reflectedBetween(299.7925);
    ASSERT_EQ(1, reflectedBetween.FindPaths(PlateAt(1), PlateAt(2), PlateAt(4), 2, 4, source_,
                                            observer, 0.0));
    DifEdgeDifEdgeDifEdgeRayNF thrice(299.7925);
    ASSERT_EQ(
        1, thrice.FindPaths(PlateAt(1), PlateAt(4), PlateAt(4), 2, 4, 2, source_, observer, 0.0));
    DifEdgeRefPlateRefPlateRayNF reflectedTwice(299.7925, 0);
    ASSERT_EQ(1, reflectedTwice.FindPaths(PlateAt(1), 2, PlateAt(2), PlateAt(3), source_,
                                          Vector3(3.0, -0.5, 1.5), 0.0));
    const VerboseRun verbose;
    {
        test::CapturedOutput output;
        for (Ray* ray :
             std::initializer_list<Ray*>{&twiceThenReflected, &reflectedBetween, &thrice}) {
            RayField(*ray, dipole_);
        }
        const std::string text = "\n" + output.Text();
        for (const char* label : {"\nDE-DE-RP (1, 2, 4, 4, 2)  (", "\nDE-RP-DE (1, 2, 4, 2, 4)  (",
                                  "\nDE-DE-DE (1, 2, 4, 4, 4, 2)  ("}) {
            EXPECT_NE(std::string::npos, text.find(label)) << label << " in" << text;
        }
    }
    test::CapturedOutput output;
    RayField(reflectedTwice, dipole_);
    EXPECT_EQ("", output.Text());
}

// Two dipoles couple alike either way over the sequences that are their own
// reverse (diffraction-reflection-diffraction, three diffractions): the
// field of one at the other, along the other's axis, is the same both ways.
// Half planes at three heights with edges along y and a floor; every
// diffracted ray runs at least 20 degrees off its edge's shadow and
// reflection boundaries, where the wavefront's two radii enter the
// coefficient only through the transition function's departure from 1
// (which is not reciprocal when the incident wavefront is astigmatic). The
// dipoles lie nearly broadside to the edges: the search aims at each next
// edge from a point moved off the last one, which shifts the points along
// the edges, and differently either way, in proportion to how obliquely
// the rays meet them. 1 %: the near-field terms of the incident field
// (order 1/(kR)) at the 40 to 50 wavelengths used.
TEST(TriplePlateRayTest, SelfReverseSequencesAreReciprocal) {
    HybridModel model;
    AddEdgesOverAFloor(model);
    const Vector3 axisA = Vector3(0.3, 0.5, 0.81).Normalized();
    const Vector3 axisB = Vector3(-0.6, 0.2, 0.77).Normalized();
    IdealDipole a(nullptr, nullptr, &model.Store(), Vector3(-40.0, 1.0, 30.0), axisA, 1.0);
    IdealDipole b(nullptr, nullptr, &model.Store(), Vector3(44.0, -1.5, 18.0), axisB, 1.0);
    const auto along = [](const CVec& e, const Vector3& u) {
        return e[0] * u.x + e[1] * u.y + e[2] * u.z;
    };
    const auto plate = [&](int k) -> const Plate& { return *model.UTD().GetPlate(k); };
    {
        DifEdgeRefPlateDifEdgeRayNF ray(299.7925);
        ASSERT_EQ(
            1, ray.FindPaths(plate(1), plate(3), plate(4), 2, 4, a.Location(), b.Location(), 0.0));
        const Cd x = along(RayField(ray, a), axisB);
        ASSERT_EQ(
            1, ray.FindPaths(plate(4), plate(3), plate(1), 4, 2, b.Location(), a.Location(), 0.0));
        const Cd y = along(RayField(ray, b), axisA);
        EXPECT_GT(std::abs(x), 0.0);
        EXPECT_LE(std::abs(x - y), 0.01 * std::abs(x)) << "DE-RP-DE: " << x << " vs " << y;
    }
    {
        DifEdgeDifEdgeDifEdgeRayNF ray(299.7925);
        ASSERT_EQ(1, ray.FindPaths(plate(1), plate(2), plate(4), 2, 4, 4, a.Location(),
                                   b.Location(), 0.0));
        const Cd x = along(RayField(ray, a), axisB);
        ASSERT_EQ(1, ray.FindPaths(plate(4), plate(2), plate(1), 4, 4, 2, b.Location(),
                                   a.Location(), 0.0));
        const Cd y = along(RayField(ray, b), axisA);
        EXPECT_GT(std::abs(x), 0.0);
        EXPECT_LE(std::abs(x - y), 0.01 * std::abs(x)) << "DE-DE-DE: " << x << " vs " << y;
    }
}

// A path's last diffraction point towards a far-zone observer is the one
// towards infinity in the observer's direction, however far the zone's
// centre lies off the last edge's line (200 wavelengths across it here, the
// zone 1e4 out): the half planes of the reciprocity test above, over the
// diffraction-reflection-diffraction and the three diffractions to the
// last edge (x = 4, along y) at angles beta of 20 to 50 degrees with it.
// After the reflection the last point is the Keller point of the ray from
// D1's image in the floor, t = t_image + rho cot(beta) along the edge
// (closed form); after three diffractions it is aimed from D2 moved 0.02
// off its edge, and the reference is the same search towards a point 1e9
// out in the observer's direction. Both within twice the error a finite
// distance leaves (0.04 to 0.4 along the edge here; found: 0.004 to 0.045).
// Taken towards the observer as it stands, the centre's offset added to
// the observer's own across the line, and the points lay 0.2 to 1.8 off.
TEST(TriplePlateRayTest, TheLastPointTowardsAFarObserverIsTheOneTowardsInfinity) {
    HybridModel model;
    AddEdgesOverAFloor(model);
    const auto plate = [&](int k) -> const Plate& { return *model.UTD().GetPlate(k); };
    const Edge& last = *plate(4).GetSide(4);
    // Across the last edge's line in the observers' direction, 200 from it,
    // beside the points along it; 1e4 out.
    const Vector3 across(0.8, 0.0, 0.6);
    const FarZone zone(Vector3(4.0, -20.0, 1.0) + across * 200.0, 1.0);
    const Vector3 source(-3.0, 1.0, 4.0);
    const auto along = [&](const Vector3& p) { return (p - last.Start()).Dot(last.Direction()); };
    const auto offLine = [&](const Vector3& p) {
        const Vector3 offset = p - last.Start();
        return (offset - last.Direction() * offset.Dot(last.Direction())).Length();
    };
    for (const double degrees : {20.0, 35.0, 50.0}) {
        const double beta = degrees * test::kPiD / 180.0;
        const Vector3 u = last.Direction() * std::cos(beta) + across * std::sin(beta);
        // Twice the finite distance's error of a Keller point aimed from a
        // point rho off the line and t along it: rho (|t_centre - t| + rho)
        // / (distance sin^2(beta)); slack, how far rho and t may be off.
        const auto tolerance = [&](const Vector3& from, double slack) {
            const double rho = offLine(from) + slack;
            const double sine = std::sin(beta);
            return 2.0 * rho * (std::fabs(along(zone.Centre()) - along(from)) + slack + rho) /
                   (zone.Distance() * sine * sine);
        };
        {
            DifEdgeRefPlateDifEdgeRayNF ray(299.7925);
            ray.SetFarZone(zone);
            ASSERT_EQ(
                1, ray.FindPaths(plate(1), plate(3), plate(4), 2, 4, source, zone.Observer(u), 0.0))
                << "DE-RP-DE, beta " << degrees;
            const Vector3 image = plate(3).MirrorPoint(ray.GetPath(1)->GetPoint(2));
            const Vector3 d = ray.GetPath(1)->GetPoint(4);
            const double expected = along(image) + offLine(image) / std::tan(beta);
            EXPECT_NEAR(along(d), expected, tolerance(image, 0.0)) << "DE-RP-DE, beta " << degrees;
        }
        {
            DifEdgeDifEdgeDifEdgeRayNF ray(299.7925);
            ray.SetFarZone(zone);
            ASSERT_EQ(1, ray.FindPaths(plate(1), plate(2), plate(4), 2, 4, 4, source,
                                       zone.Observer(u), 0.0))
                << "DE-DE-DE, beta " << degrees;
            const Vector3 d = ray.GetPath(1)->GetPoint(4);
            DifEdgeDifEdgeDifEdgeRayNF towardsInfinity(299.7925);
            ASSERT_EQ(1, towardsInfinity.FindPaths(plate(1), plate(2), plate(4), 2, 4, 4, source,
                                                   zone.Centre() + u * 1e9, 0.0))
                << "DE-DE-DE towards infinity, beta " << degrees;
            const Vector3 expected = towardsInfinity.GetPath(1)->GetPoint(4);
            EXPECT_NEAR(along(d), along(expected), tolerance(ray.GetPath(1)->GetPoint(3), 0.02))
                << "DE-DE-DE, beta " << degrees;
        }
    }
}

// A right-angled trihedral of 1.7 wavelength square plates, turned, with a
// half-wave dipole of the given segments inside, the diffraction-reflections
// alone (with the corners' fields when corners is set), and the scan theta
// 118.11 to 118.31 at 0.02 degree, phi 90. Plate 3's free edge 2 runs
// parallel to plate 1's free edge 3, both 1.7 from the fold between them: at
// theta 118.215 the field diffracted at the first, reflected by plate 2,
// passes the second's line, for every point of the edge at once, as the
// path's section from the edge to plate 2 crosses plate 1 or its section on
// from there does. The edge's field goes on past that rim by the
// diffraction-reflection-diffraction; its corners' fields only by the knife
// edge.
// The trihedral of the pattern-continuity table with its dipole at the
// given segmentation: the components' FC cards, the dipole's middle segment
// fed, then the pattern's cards.
std::string TrihedralDeck(int segments, const std::string& components, const std::string& pattern) {
    char wire[200];
    std::snprintf(wire, sizeof wire,
                  "CE\nGW 1 %d 0.188094999 0.673686508 0.509771282 0.130797665 0.554828636 "
                  "0.992046952 0.001\n",
                  segments);
    return std::string(wire) +
           "PL 1 0 4 0\nCR 0 1 0 0 0\nCR 0 1 1.418915074 0.855944296 0.379525197\n"
           "CR 0 1 0.503093742 2.268052296 0.618736996\nCR 0 1 -0.915821332 1.412108 0.239211799\n"
           "PL 2 0 4 0\nCR 0 1 0 0 0\nCR 0 1 -0.915821332 1.412108 0.239211799\n"
           "CR 0 1 -1.110632268 1.007991236 1.878949077\n"
           "CR 0 1 -0.194810937 -0.404116764 1.639737278\n"
           "PL 3 0 4 0\nCR 0 1 0 0 0\nCR 0 1 -0.194810937 -0.404116764 1.639737278\n"
           "CR 0 1 1.224104137 0.451827532 2.019262475\nCR 0 1 1.418915074 0.855944296 "
           "0.379525197\n"
           "GE 0\nFR 0 1 0 0 299.792458\n" +
           components + "EX 0 1 " + std::to_string(segments / 2 + 1) + " 0 1 0\n" + pattern +
           "EN\n";
}

std::string TrihedralDiffractionReflections(int segments, bool corners) {
    return TrihedralDeck(segments,
                         std::string("FC 1 0\nFC ") + (corners ? "1" : "0") +
                             " 1 0 0 0 1 0 0\nFC 0 0 0 0 0 0 0 0\nFC 1 1 1\nFC 1 1 1 1 1 1\n"
                             "FC 1 1 1 1 1 1 1 1\n",
                         "RP 0 11 1 1000 118.11 90 0.02 0\n");
}

// The far field's theta and phi parts of each direction of the print-out.
std::vector<std::complex<double>> PatternParts(const std::string& output) {
    using test::PatternColumn;
    std::vector<std::complex<double>> parts;
    for (const std::vector<double>& row : test::BlockRows(output, "RADIATION PATTERNS")) {
        for (const auto& columns :
             {std::make_pair(PatternColumn::kThetaMagnitude, PatternColumn::kThetaPhase),
              std::make_pair(PatternColumn::kPhiMagnitude, PatternColumn::kPhiPhase)}) {
            parts.push_back(
                std::polar(row[columns.first], row[columns.second] * test::kPiD / 180.0));
        }
    }
    return parts;
}

// The corners' fields (the pattern with them less the pattern without) run
// on across the rim: away from it they change by 0.3 % of their largest
// value over 0.02 degree. Before, they changed by 89 % of it between the
// two directions either side of the rim, at both segmentations: the
// corners' far-rim shares of the edge's plate (the rim joined there standing
// in their way, and the fold with plate 2, at which a corner on it reflects
// itself, taken for a blocking plate) fell from 1 to 0 as the path came to
// leave across that plate.
TEST(TrihedralCornerFieldTest, DiffractionReflectionCornersPassTheFarPlatesRimContinuously) {
    for (const int segments : {11, 21}) {
        const std::vector<std::complex<double>> with =
            PatternParts(test::SolvedOutput(TrihedralDiffractionReflections(segments, true)));
        const std::vector<std::complex<double>> without =
            PatternParts(test::SolvedOutput(TrihedralDiffractionReflections(segments, false)));
        ASSERT_EQ(with.size(), 22u);
        ASSERT_EQ(without.size(), 22u);
        double largest = 0.0;
        for (std::size_t i = 0; i < with.size(); ++i) {
            largest = std::max(largest, std::abs(with[i] - without[i]));
        }
        ASSERT_GT(largest, 0.0);
        for (std::size_t i = 2; i < with.size(); ++i) {
            const std::complex<double> change =
                (with[i] - without[i]) - (with[i - 2] - without[i - 2]);
            EXPECT_LE(std::abs(change), 0.1 * largest)
                << segments << " segments, theta " << 118.11 + 0.02 * static_cast<double>(i / 2)
                << (i % 2 == 0 ? " theta part" : " phi part");
        }
    }
}

// Where the direction crosses plate 1's plane (theta 75.52, phi 45), every
// component of the pattern-continuity row on: the diffractions at plate 1's
// free edges that plates 2 and 3, joined to it, reflect in turn leave back
// over plate 1 and reach the joined plate at their fold. Whole on one side
// of the plane, they end on the other, where the paths below plate 1 carry
// the field on; the far field runs on across the plane in steps of 0.02
// degree. Before, such a path passed plate 1's far rim by the knife edge, as
// if that rim were free: its field faded out at the plane, with nothing to
// carry it on, and the field stepped by 6 % of itself (0.57 dB; 0.9 dB while
// the first reflecting plate was also taken for one standing in the path's
// way). Within 0.01 degree of the plane itself (theta 75.513 to 75.522) the
// gain still lies 0.23 dB above both sides: the far-field point lies 10 km
// off, and the paths from points some wavelengths apart cross the plane that
// much apart in direction; the scan steps over that band.
TEST(TrihedralCornerFieldTest, PatternRunsOnWhereTheDirectionCrossesAPlatesPlane) {
    const std::string components =
        "FC 1 0\nFC 1 1 1 1 1 1 1 0\nFC 1 1 1 1 1 1 1 0\nFC 1 1 1\nFC 1 1 1 1 1 1\n"
        "FC 1 1 1 1 1 1 1 1\n";
    const std::vector<std::complex<double>> parts = PatternParts(
        test::SolvedOutput(TrihedralDeck(11, components, "RP 0 13 1 1000 75.41 45 0.02 0\n")));
    ASSERT_EQ(parts.size(), 26u);
    // The far field's change between neighbours, theta and phi parts
    // together.
    std::vector<double> changes;
    for (std::size_t i = 2; i < parts.size(); i += 2) {
        changes.push_back(
            std::hypot(std::abs(parts[i] - parts[i - 2]), std::abs(parts[i + 1] - parts[i - 1])));
    }
    ExpectNoStepAboveFourMedians(changes, "across plate 1's plane: ");
}

// The corner of TriplePlateUprightEdgeTest (walls x = 0 and y = 0, the wall
// y = 0 running on to x = 2 past the end of the floor's edge x = 1 upright on
// it), with a second short segment 50 away at phi 60 in the place of the
// observer. Reciprocity: the field of the wire in the corner at that
// segment through two reflections and then the diffraction (and the paths
// beyond the edge's end that reflect on the wall y = 0 after the edge) is
// the field of that segment at the wire through the diffraction and then
// the two reflections (and the paths beyond the end that reflect on the
// wall y = 0 before the edge), with and without the corner fields.
// Scanned across the end (theta 20.88), and across the walls' fold (theta
// 65.0, where the ray between the two reflections runs into the fold), in
// steps of 0.004 degree, the two agree on both sides (roundings only: 1e-6
// allowed), and the diffraction followed by the reflections runs on
// continuously: no step between neighbours exceeds four times the median
// step. Before, that path stopped where its Keller point left the edge
// across the end, with nothing to carry it on (the two ways 16.5 % apart
// on that side, and a step of 390 times the median), and the end on the
// wall diffracted; and at the walls' fold the far corner's path kept the
// edge path's order of the walls, crossed the other wall and was blocked
// (with the corners, the two ways 39 % to 43 % apart on both sides). And
// the edge path of the diffraction followed by the reflections refused a
// second reflection within 0.001 of the first at the fold, where the
// reverse keeps it: the two ways 25 % apart over 0.16 degree there, and a
// step of 700 times the median.
TEST(TriplePlateUprightEdgeTest, DiffractionAndTwoReflectionsCarryOnBeyondAnUprightEdgesEnd) {
    const Vector3 axis = Vector3(0.3, -0.5, 0.81).Normalized();
    // The field of segment `from` at segment `to`, tangential to it, through
    // the path finder with the component words, the far segment at theta
    // (degrees).
    const auto coupling = [&](std::initializer_list<int> words, double theta, int from, int to) {
        const double t = theta * PI / 180.0;
        const double phi = 60.0 * PI / 180.0;
        const Vector3 far(50.0 * std::sin(t) * std::cos(phi), 50.0 * std::sin(t) * std::sin(phi),
                          50.0 * std::cos(t));
        HybridModel model;
        model.AddWire(1, 1, Vector3(0.35, 0.45, 0.29), Vector3(0.35, 0.45, 0.31), 0.001);
        model.AddWire(2, 1, far - axis * 0.01, far + axis * 0.01, 0.001);
        model.AddPlate(test::MakePlate(
            1, {Vector3(0, 0, -1), Vector3(0, 2, -1), Vector3(0, 2, 2), Vector3(0, 0, 2)}));
        model.AddPlate(test::MakePlate(
            2, {Vector3(0, 0, -1), Vector3(0, 0, 2), Vector3(2, 0, 2), Vector3(2, 0, -1)}));
        model.AddPlate(HorizontalPlate(3, 0, 1, 0, 1.5, 0.0));
        model.UseComponents(ComponentWords(words));
        model.Finish();
        model.SetCurrents(Cd(1.0), Cd(), Cd());
        return test::TangentialCoupling(model, from, to);
    };
    struct Case {
        const char* name;
        std::initializer_list<int> oneWay;
        std::initializer_list<int> otherWay;
        double firstTheta;  // degrees; the scan spans 0.4 degree from there
    };
    const Case cases[] = {{"edge", {22}, {25}, 20.7},
                          {"edge and corners", {3, 22}, {3, 25}, 20.7},
                          {"edge at the walls' fold", {22}, {25}, 64.8},
                          {"edge and corners at the walls' fold", {3, 22}, {3, 25}, 64.8}};
    for (const Case& c : cases) {
        std::vector<Cd> back;
        for (int i = 0; i <= 100; ++i) {
            const double theta = c.firstTheta + 0.004 * i;
            const Cd x = coupling(c.oneWay, theta, 1, 2);
            const Cd y = coupling(c.otherWay, theta, 2, 1);
            EXPECT_GT(std::abs(x), 0.0) << c.name << ", theta " << theta;
            EXPECT_LE(std::abs(x - y), 1e-6 * std::abs(x))
                << c.name << ", theta " << theta << ": " << x << " vs " << y;
            back.push_back(y);
        }
        ExpectNoStepAboveFourMedians(Steps(back), std::string(c.name) + ": ");
    }
}

// Two plates one wavelength apart (z = 0 and z = 1, 40 wavelengths square)
// and between them a half plane standing on both (y = 0, x 0..3) whose edge
// x = 0 runs upright from one to the other and ends on each: the edge's
// images in the two plates continue it without end. Only that edge
// diffracts (the other sides and the plates' rims
// are switched off). A short wire at (-0.8, 0.6, 0.3) and another at
// distance rho from the edge, phi -50 degrees, height z; with a unit
// current on segment from, the field at segment to of the paths of the
// words, tangential to it. With lean, the edge's top end moves lean along x
// (the edge then a hair off upright on both plates).
Cd CouplingBetweenParallelPlates(std::initializer_list<int> words, double rho, double z, int from,
                                 int to, double lean = 0.0) {
    const double phi = -50.0 * PI / 180.0;
    const Vector3 b(rho * std::cos(phi), rho * std::sin(phi), z);
    const Vector3 axis = Vector3(0.3, -0.5, 0.81).Normalized();
    HybridModel model;
    model.AddWire(1, 1, Vector3(-0.8, 0.6, 0.29), Vector3(-0.8, 0.6, 0.31), 0.001);
    model.AddWire(2, 1, b - axis * 0.01, b + axis * 0.01, 0.001);
    Plate* const plates[] = {
        HorizontalPlate(1, -20, 20, -20, 20, 0.0), HorizontalPlate(2, -20, 20, -20, 20, 1.0),
        test::MakePlate(
            3, {Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(3, 0, 1), Vector3(lean, 0, 1)})};
    for (Plate* plate : plates) {
        // Side 4 of the half plane is the upright edge.
        for (int i = 1; i <= 4; ++i) plate->GetSide(i)->SetActive(plate == plates[2] && i == 4);
        model.AddPlate(plate);
    }
    model.UseComponents(ComponentWords(words));
    model.Finish();
    model.SetCurrents(Cd(1.0), Cd(), Cd());
    return test::TangentialCoupling(model, from, to);
}

// With the second wire at rho 1, the paths over the upright edge between
// the parallel plates run only by a reflection on one plate, the
// diffraction and a reflection on the other (Keller points at z 0.52 to
// 0.68 for the second wire at heights 0.35 to 0.65): those of the
// diffraction followed by two reflections, and of its reverse, lie on the
// edge's images (z -0.68 to -0.52 and 1.33 to 1.48). The reflection,
// diffraction and reflection carries the first beyond the edge's end on
// its first plate and the second beyond the end on its second: with both
// sequences on it is searched once, and the field is each sequence's alone
// (roundings only), not twice that.
TEST(TriplePlateUprightEdgeTest, AnEdgeUprightBetweenParallelPlatesCountsItsReflectionsOnce) {
    for (const double z : {0.35, 0.5, 0.65}) {
        const Cd both = CouplingBetweenParallelPlates({22, 25}, 1.0, z, 1, 2);
        EXPECT_GT(std::abs(both), 0.0) << "height " << z;
        for (const int word : {22, 25}) {
            const Cd alone = CouplingBetweenParallelPlates({word}, 1.0, z, 1, 2);
            EXPECT_LE(std::abs(both - alone), 1e-9 * std::abs(alone))
                << "height " << z << ", word " << word << " alone: " << alone << " vs " << both;
        }
    }
}

// The same with the corners and the second wire at height 0.5, moved away
// from the edge across the places where a Keller point leaves the edge
// across an end and the path that carries it on beyond takes over: the
// diffraction followed by two reflections hands over to the reflection,
// diffraction and reflection at the end on its first plate (rho 5 with the
// plates in the order z = 0, z = 1; rho 2.14 in the other order), which
// hands over to the two reflections followed by the diffraction at the
// end on its second plate (rho 0.385, and 0.294 in the other order). With
// both sequences on, neither end diffracts: each continues the edge.
// Reciprocity: the field of the first wire at the second equals that of the
// second at the first (1e-6), and the field runs on continuously: no step
// between neighbours exceeds four times the median step. No scan point
// falls on an end itself. Before, the reflection, diffraction and
// reflection handed over at the end on its second plate alone, and the end
// on its first diffracted while the diffraction followed by two
// reflections carried the edge on past it: the two ways 12 % to 53 % apart
// along every scan, and steps of 8 and 11 times the median where the
// diffraction followed by two reflections hands over. And the shadow test
// of a corner path met the plate its corner lies on at the very end of the
// section to the corner: the roundings blocked or passed the corner's
// field, one way 0.2 % to 3 % off the other at scattered points.
TEST(TriplePlateUprightEdgeTest, AnEdgeUprightBetweenParallelPlatesHandsOverAtBothEnds) {
    struct Row {
        const char* name;
        double firstRho;
        double step;
    };
    const Row rows[] = {{"the end on z = 0, the plates in turn z = 0, z = 1", 4.805, 0.01},
                        {"the end on z = 1, the plates in turn z = 1, z = 0", 2.04, 0.005},
                        {"the end on z = 1, the plates in turn z = 0, z = 1", 0.365, 0.001},
                        {"the end on z = 0, the plates in turn z = 1, z = 0", 0.274, 0.001}};
    for (const Row& row : rows) {
        std::vector<Cd> fields;
        for (int i = 0; i <= 40; ++i) {
            const double rho = row.firstRho + row.step * i;
            const Cd x = CouplingBetweenParallelPlates({3, 22, 25}, rho, 0.5, 1, 2);
            const Cd y = CouplingBetweenParallelPlates({3, 22, 25}, rho, 0.5, 2, 1);
            EXPECT_GT(std::abs(x), 0.0) << row.name << ", rho " << rho;
            EXPECT_LE(std::abs(x - y), 1e-6 * std::abs(x))
                << row.name << ", rho " << rho << ": " << x << " vs " << y;
            fields.push_back(x);
        }
        ExpectNoStepAboveFourMedians(Steps(fields), std::string(row.name) + ": ");
    }
}

// The same where the Keller point falls on an end itself, or within a hair
// of it (1e-7, 1e-6 and 1e-5 either side), with the edge upright and 1e-5
// off upright either way (its own and its image's Keller points then leave
// it at slightly different places). The Keller point of the ray from
// height zSource at distance 1 from the edge to zTarget at distance rho
// lies at zSource + (zTarget - zSource) / (1 + rho) (the ray unfolded about
// the edge is straight), so rho places it at will; the heights are the
// wire's and the second wire's (0.5) images behind the plates the row's
// sequence reflects on. Each way, the path on the edge and the one on its
// image hand over there, one of a pair of reflections followed by a
// diffraction and the diffraction followed by a pair, the other the
// reflection, diffraction and reflection: one of them carries the field
// however the roundings place the point, which lies between its
// neighbours with the Keller point 1e-4 either side (within their own
// difference), and the two ways agree: within a hair of the end the path
// that carries the field diffracts 1e-5 up the edge one way and at its own
// point the other, which moves the phase by at most 4 pi 1e-5 (1.3e-4
// allowed; 1.3e-5 seen). Before, both paths refused a point on the end:
// the field there dropped to 14 % to 87 % of its neighbours' (and one way
// differed from the other by up to 27 %), and 1e-7 and 1e-6 before the
// end, where a path held the point with its reflection on the plate's
// plane, it lay up to 1.6 % off them; the edges off upright failed alike,
// up to 1e-5 off the end.
TEST(TriplePlateUprightEdgeTest, AKellerPointOnAnUprightEdgesEndIsCarriedOnce) {
    struct Row {
        const char* name;
        double end;
        double zSource;
        double zTarget;
    };
    const Row rows[] = {{"the end on z = 0, the plates in turn z = 0, z = 1", 0.0, 0.3, -1.5},
                        {"the end on z = 1, the plates in turn z = 0, z = 1", 1.0, 2.3, 0.5},
                        {"the end on z = 1, the plates in turn z = 1, z = 0", 1.0, 0.3, 2.5},
                        {"the end on z = 0, the plates in turn z = 1, z = 0", 0.0, -1.7, 0.5}};
    for (const Row& row : rows) {
        for (const double lean : {0.0, 1e-5, -1e-5}) {
            const auto rhoFor = [&](double keller) {
                return (row.zTarget - row.zSource) / (keller - row.zSource) - 1.0;
            };
            const auto coupling = [&](double keller, int from, int to) {
                return CouplingBetweenParallelPlates({3, 22, 25}, rhoFor(keller), 0.5, from, to,
                                                     lean);
            };
            const Cd below = coupling(row.end - 1e-4, 1, 2);
            const Cd above = coupling(row.end + 1e-4, 1, 2);
            for (const double off : {-1e-5, -1e-6, -1e-7, 0.0, 1e-7, 1e-6, 1e-5}) {
                const Cd x = coupling(row.end + off, 1, 2);
                const Cd y = coupling(row.end + off, 2, 1);
                EXPECT_LE(std::abs(x - 0.5 * (below + above)),
                          0.5 * std::abs(above - below) + 1e-6 * std::abs(x))
                    << row.name << ", lean " << lean << ", Keller point " << off
                    << " off the end: " << x << " between " << below << " and " << above;
                EXPECT_LE(std::abs(x - y), 1.3e-4 * std::abs(x))
                    << row.name << ", lean " << lean << ", Keller point " << off
                    << " off the end: " << x << " vs " << y;
            }
        }
    }
}

}  // namespace
}  // namespace orvo
