// The rays over a plate and a cylinder together, and the reflection on a
// flat end cap, against image theory (a perfectly conducting plane reflects
// as the mirror image of the radiator with its current reversed) and
// reciprocity. Lengths in wavelengths (the models run at 299.7925 MHz).

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "Cylinder.h"
#include "PatternSteps.h"
#include "PrintoutSupport.h"
#include "RayTestSupport.h"
#include "UTDFieldComponents.h"

namespace orvo {
namespace {

using test::CapturedOutput;
using test::Cd;
using test::CVec;
using test::HybridModel;
using test::Norm;
using test::Total;

const Cd kA(1.0, 0.2), kB(-0.3, 0.1), kC(0.5, -0.4);

// Words of the UTD field components used here.
constexpr int kRefCap = 12, kRefCyl = 14, kDifCyl = 15;
constexpr int kRefPlateRefCyl = 29, kRefCylRefPlate = 30, kDifCylRefPlate = 33,
              kRefPlateDifCyl = 34;

// Only the listed words on, and the direct field off.
void OnlyWords(HybridModel& model, std::initializer_list<int> on) {
    UTDFieldComponents::Words words{};
    for (int w : on) words[static_cast<std::size_t>(w - 1)] = 1;
    CapturedOutput output;
    model.UTD().SetFieldComponents(words);
    model.Finder().SetComponents(0, 1);
}

// A unit-radius cylinder about the z axis, 400 long.
Cylinder* Upright() { return new Cylinder(1, Vector3(), 400.0, 1.0, 1.0, 0.0, 0.0, 1, 1); }

// A segment from p1 to p2 with the currents times sign.
void Segment(HybridModel& model, const Vector3& p1, const Vector3& p2) {
    model.AddWire(1, 1, p1, p2, 0.001);
}

Vector3 Mirror(const Vector3& p, double planeZ) { return Vector3(p.x, p.y, 2.0 * planeZ - p.z); }

// The paths that meet the plate z = 0 first are the paths of the radiator's
// image (the mirrored segment with reversed currents) without the plate:
// RP-RC is the image's cylinder reflection, RP-DC its creeping waves.
// Both sides compute the same image field; 1e-9 allows for the roundings
// of two searches.
TEST(PlateCylinderRays, PlateFirstPathsAreTheImagesCylinderPaths) {
    const Vector3 p1(3.0, 0.4, 1.0), p2(3.05, 0.43, 1.08);
    struct Case {
        int pathWord, imageWord;
        Vector3 observer;
        const char* what;
    } cases[] = {
        {kRefPlateRefCyl, kRefCyl, Vector3(2.5, 2.5, 1.5), "RP-RC"},
        {kRefPlateDifCyl, kDifCyl, Vector3(-3.0, -0.5, 2.0), "RP-DC"},
    };
    for (const Case& c : cases) {
        HybridModel withPlate;
        Segment(withPlate, p1, p2);
        withPlate.AddPlate(test::HorizontalPlate(1, -20, 20, -20, 20, 0.0));
        withPlate.AddCylinder(Upright());
        withPlate.Finish();
        withPlate.SetCurrents(kA, kB, kC);
        OnlyWords(withPlate, {c.pathWord});
        HybridModel image;
        Segment(image, Mirror(p1, 0.0), Mirror(p2, 0.0));
        image.AddCylinder(Upright());
        image.Finish();
        image.SetCurrents(-kA, -kB, -kC);
        OnlyWords(image, {c.imageWord});
        const CVec expected = Total(image.Finder().EField(image.Segment(1), c.observer, 0.0));
        ASSERT_GT(Norm(expected), 0.0) << c.what;
        test::ExpectFieldNear(
            expected, Total(withPlate.Finder().EField(withPlate.Segment(1), c.observer, 0.0)), 1e-9,
            0.0, c.what);
    }
}

// Reciprocity: the field of segment 1 along segment 2 over a path equals
// that of segment 2 along segment 1 over the reversed path (RP-RC against
// RC-RP, RP-DC against DC-RP) for equal currents. 1 % is the bound asked of
// every path kind; the segments stand several wavelengths off the surfaces.
TEST(PlateCylinderRays, ReversedPathsAreReciprocal) {
    struct Case {
        int forward, backward;
        Vector3 p1, p2;
        const char* what;
    } cases[] = {
        {kRefPlateRefCyl, kRefCylRefPlate, Vector3(5.0, 0.5, 1.5), Vector3(3.0, 4.0, 2.0), "RP-RC"},
        {kRefPlateDifCyl, kDifCylRefPlate, Vector3(5.0, 0.5, 1.5), Vector3(-5.0, -1.0, 2.5),
         "RP-DC"},
    };
    for (const Case& c : cases) {
        auto along = [&](int word, int from, int to) {
            HybridModel model;
            model.AddWire(1, 1, c.p1 - Vector3(0, 0.03, 0.04), c.p1 + Vector3(0, 0.03, 0.04),
                          0.001);
            model.AddWire(2, 1, c.p2 - Vector3(0.03, 0, 0.04), c.p2 + Vector3(0.03, 0, 0.04),
                          0.001);
            model.AddPlate(test::HorizontalPlate(1, -20, 20, -20, 20, 0.0));
            model.AddCylinder(Upright());
            model.Finish();
            model.SetCurrents(Cd(1.0), Cd(), Cd());
            OnlyWords(model, {word});
            NECSeg& target = model.Segment(to);
            const CVec e =
                Total(model.Finder().EField(model.Segment(from), target.Location(), 0.0));
            const Vector3 u = target.UnitVector();
            return e[0] * u.x + e[1] * u.y + e[2] * u.z;
        };
        const Cd e12 = along(c.forward, 1, 2);
        const Cd e21 = along(c.backward, 2, 1);
        ASSERT_GT(std::abs(e12), 0.0) << c.what;
        EXPECT_LT(std::abs(e12 - e21), 0.01 * std::abs(e12)) << c.what;
    }
}

// A flat cap reflects as a perfectly conducting plane: the field is that of
// the radiator's image in the cap's plane (z = 1 here, the top of a
// cylinder of radius 5 centred at the origin, 2 long). An observer whose
// image line misses the cap, or a cap whose rim flag is off, has no path.
TEST(EndCapReflectionRay, CapReflectsAsItsPlanesImage) {
    const Vector3 p1(0.5, 0.2, 3.0), p2(0.53, 0.24, 3.0);
    const Vector3 onCap(-0.8, 0.4, 2.5), offCap(30.0, 0.0, 1.5);
    auto capModel = [&](HybridModel& model, int rimFlag) {
        Segment(model, p1, p2);
        model.AddCylinder(new Cylinder(1, Vector3(), 2.0, 5.0, 5.0, 0.0, 0.0, rimFlag, 1));
        model.Finish();
        model.SetCurrents(kA, kB, kC);
        OnlyWords(model, {kRefCap});
    };
    HybridModel cap;
    capModel(cap, 1);
    HybridModel image;
    Segment(image, Mirror(p1, 1.0), Mirror(p2, 1.0));
    image.Finish();
    image.SetCurrents(-kA, -kB, -kC);
    image.Finder().SetComponents(1, 1);
    // The same image field: a few roundings.
    test::ExpectFieldNear(Total(image.Finder().EField(image.Segment(1), onCap, 0.0)),
                          Total(cap.Finder().EField(cap.Segment(1), onCap, 0.0)), 1e-12, 0.0,
                          "on the cap");
    EXPECT_EQ(0.0, Norm(Total(cap.Finder().EField(cap.Segment(1), offCap, 0.0))));
    HybridModel noRim;
    capModel(noRim, 0);
    EXPECT_EQ(0.0, Norm(Total(noRim.Finder().EField(noRim.Segment(1), onCap, 0.0))));
}

// A plate and a cylinder beside a dipole with the plate-cylinder reflection
// (RP-RC) among the paths: where the cylinder's reflection point of the
// dipole's image in the plate leaves over the rim, no diffraction at the rim
// carries the path on, and it stopped at each segment's own direction: 29
// steps of up to 0.26 dB in a cut at 21 segments, 16 of up to 0.41 at 11.
// It fades out before the rim instead, whatever the segmentation.
TEST(PlateCylinderRays, PlateCylinderReflectionFadesOutAtTheRim) {
    for (const int segments : {11, 21}) {
        const std::string deck =
            "CE\nGW 1 " + std::to_string(segments) +
            " 0.013 0.021 -0.237 0.013 0.021 0.263 0.001\n"
            "PL 1 0 4 0\nCR 0 1 0.73 -1.07 -1.11\nCR 0 1 0.73 1.13 -1.11\n"
            "CR 0 1 0.73 1.13 1.09\nCR 0 1 0.73 -1.07 1.09\n"
            "CY 1 0 0 0 0 2.1 0.27 0.27\nCB 1 1 0 0\nMC 1 1 0 0 0 -0.11 1.03 0.017\n"
            "GE 0\nFR 0 1 0 0 299.792458\nFC 1 0\nFC 1 0 1 1 0 0 0 0\nFC 0 0 0 0 0 0 0 0\n"
            "FC 1 1 0\nFC 0 0 0 0 0 0\nFC 1 0 0 0 0 0 0 0\nEX 0 1 " +
            std::to_string(segments / 2 + 1) + " 0 1 0\nRP 0 51 1 1000 50.0371 17.3 0.2 0\nEN\n";
        const std::vector<test::PatternStep> steps =
            test::PatternSteps(test::PatternCuts(test::SolvedOutput(deck)));
        EXPECT_TRUE(steps.empty()) << segments << " segments: " << test::DescribeSteps(steps);
    }
}

}  // namespace
}  // namespace orvo
