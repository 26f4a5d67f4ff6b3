// The reflection-diffraction path against physics: image theory (over a
// perfectly conducting floor the path is the edge diffraction of the
// source's image) and reciprocity with the diffraction-reflection path (the
// same geometric path run the other way).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "DifEdgeRayNF.h"
#include "DifEdgeRefPlateDifEdgeRayNF.h"
#include "DifEdgeRefPlateRayNF.h"
#include "DifEdgeRefPlateRefPlateRayNF.h"
#include "ElecField.h"
#include "GndFinite.h"
#include "IdealDipole.h"
#include "Plate.h"
#include "RayTestSupport.h"
#include "RefPlateDifEdgeRayNF.h"
#include "RefPlateDifEdgeRefPlateRayNF.h"
#include "RefPlateRefPlateDifEdgeRayNF.h"

namespace orvo {
namespace {

using test::Cd;
using test::ComponentWords;
using test::CVec;
using test::HorizontalPlate;
using test::HybridModel;
using test::TangentialCoupling;
using test::Total;

// The E field of ray's paths for source, handed back to the pool.
CVec RayField(Ray& ray, EMSource& source) {
    ElecField* e = nullptr;
    MagneticField* h = nullptr;
    ray.Evaluate(source, e, h);
    h->Release();
    return Total(e);
}

// The plate 2 x 3 at height, its edges along y (2 and 4) alone diffracting.
Plate* PlateWithEdgesAlongY(double height) {
    Plate* plate = HorizontalPlate(1, -1, 1, -1.5, 1.5, height);
    plate->GetSide(1)->SetActive(false);
    plate->GetSide(3)->SetActive(false);
    return plate;
}

// Two ideal dipoles 17 apart across that plate, and the field each gets
// from the other along its own axis.
struct DipolesAcross {
    explicit DipolesAcross(HybridModel& model)
        : axisA(Vector3(0.3, 0.5, 0.81).Normalized()),
          axisB(Vector3(-0.6, 0.2, 0.77).Normalized()),
          a(nullptr, nullptr, &model.Store(), Vector3(-8.0, 1.0, 6.0), axisA, 1.0),
          b(nullptr, nullptr, &model.Store(), Vector3(9.0, -1.5, 7.0), axisB, 1.0) {}
    // The field of ray's paths from a along b's axis.
    Cd AtB(Ray& ray) { return Along(RayField(ray, a), axisB); }
    // The field of ray's paths from b along a's axis.
    Cd AtA(Ray& ray) { return Along(RayField(ray, b), axisA); }
    static Cd Along(const CVec& e, const Vector3& u) {
        return e[0] * u.x + e[1] * u.y + e[2] * u.z;
    }

    Vector3 axisA;
    Vector3 axisB;
    IdealDipole a;
    IdealDipole b;
};

// The height of the ceiling above the dipoles (plate 3) where a scene has
// one.
constexpr double kCeilingHeight = 12.0;

// That plate at height 3 over a floor at height 0 cut to floorFrom <= y <=
// floorTo, and third (borrowed and then owned by the model; null: none) as
// plate 3, finished, with the two dipoles across it.
struct EdgeAboveFloor {
    EdgeAboveFloor(double floorFrom, double floorTo, Plate* third = nullptr)
        : dipoles(Finished(model, floorFrom, floorTo, third)),
          edgePlate(*model.UTD().GetPlate(1)),
          floor(*model.UTD().GetPlate(2)) {}
    static HybridModel& Finished(HybridModel& model, double floorFrom, double floorTo,
                                 Plate* third) {
        model.AddPlate(PlateWithEdgesAlongY(3.0));
        model.AddPlate(HorizontalPlate(2, -40, 40, floorFrom, floorTo, 0.0));
        if (third != nullptr) model.AddPlate(third);
        model.Finish();
        return model;
    }

    HybridModel model;
    DipolesAcross dipoles;
    const Plate& edgePlate;
    const Plate& floor;
};

// A dipole 0.5 wavelength above a perfectly conducting floor, under the
// plate x <= 0 at height 1 whose edge 2 runs along y at x = 0, and an
// observer far above the plate's open side. Reflected in the floor and then
// diffracted, the field is the edge diffraction of the dipole's image,
// whose moment is the mirror image of the dipole's negated (the tangential
// field vanishes on the floor). Both sides diffract the same incident field
// at the same point for the same image source: roundings only, edge,
// slope and corner fields alike.
TEST(ReflectionDiffractionRayTest, FloorReflectionIsTheDiffractionOfTheImage) {
    const Vector3 source(1.5, -0.4, 0.5);
    const Vector3 axis = Vector3(0.3, 0.5, 0.81).Normalized();
    const Vector3 observer(20.0, 3.0, 30.0);
    HybridModel model;
    model.AddPlate(HorizontalPlate(1, -3, 0, -3, 3, 1.0));
    model.AddPlate(HorizontalPlate(2, -50, 50, -50, 50, 0.0));
    model.Finish();
    IdealDipole dipole(nullptr, nullptr, &model.Store(), source, axis, 0.7);
    IdealDipole image(nullptr, nullptr, &model.Store(), Vector3(source.x, source.y, -source.z),
                      Vector3(axis.x, axis.y, -axis.z), -0.7);
    const Plate& edgePlate = *model.UTD().GetPlate(1);
    const Plate& floor = *model.UTD().GetPlate(2);
    for (const int flags : {0, 1}) {
        const std::string what = flags != 0 ? "with slope and corners" : "edge alone";
        DifEdgeRayNF diffraction(299.7925, flags, flags);
        ASSERT_EQ(1, diffraction.FindPaths(edgePlate, 2, image.Location(), observer, 0.0)) << what;
        RefPlateDifEdgeRayNF ray(299.7925, flags, flags);
        ASSERT_EQ(1, ray.FindPaths(floor, edgePlate, 2, source, observer, 0.0)) << what;
        const Vector3 reflection = ray.GetPath(1)->GetPoint(2);
        EXPECT_NEAR(0.0, reflection.z, 1e-12) << what;
        EXPECT_NEAR(0.0,
                    reflection.Distance(ray.GetPath(1)->GetPoint(3)) +
                        reflection.Distance(image.Location()) -
                        image.Location().Distance(ray.GetPath(1)->GetPoint(3)),
                    1e-12)
            << what << ": the reflection point lies on the image's ray";
        test::ExpectFieldNear(RayField(diffraction, image), RayField(ray, dipole), 1e-9, 0.0, what);
    }
}

// With corner diffraction the path through each corner serves the shadow
// test of that corner's field: a corner whose path an object blocks adds
// nothing, so with both corner paths blocked only the edge-diffracted field
// is left, as with corner diffraction off; a blocked edge path leaves the
// open corner's field alone (a corner diffracts on its own, as where the
// diffraction comes before the reflection), and all three blocked leave
// nothing. Same class, same points: roundings only.
TEST(ReflectionDiffractionRayTest, BlockedCornerPathsDropTheirCornerFields) {
    const Vector3 source(1.5, -0.4, 0.5);
    const Vector3 observer(20.0, 3.0, 30.0);
    HybridModel model;
    model.AddPlate(HorizontalPlate(1, -3, 0, -3, 3, 1.0));
    model.AddPlate(HorizontalPlate(2, -50, 50, -50, 50, 0.0));
    model.Finish();
    IdealDipole dipole(nullptr, nullptr, &model.Store(), source,
                       Vector3(0.3, 0.5, 0.81).Normalized(), 0.7);
    const Plate& edgePlate = *model.UTD().GetPlate(1);
    const Plate& floor = *model.UTD().GetPlate(2);
    RefPlateDifEdgeRayNF edgeAlone(299.7925, 0, 0);
    ASSERT_EQ(1, edgeAlone.FindPaths(floor, edgePlate, 2, source, observer, 0.0));
    const CVec edgeField = RayField(edgeAlone, dipole);
    RefPlateDifEdgeRayNF ray(299.7925, 0, 1);
    ASSERT_EQ(1, ray.FindPaths(floor, edgePlate, 2, source, observer, 0.0));
    ASSERT_EQ(3, ray.PathCount());
    const CVec withCorners = RayField(ray, dipole);
    EXPECT_GT(test::Norm(test::Difference(withCorners, edgeField)), 1e-6 * test::Norm(edgeField));
    ray.SetPathValid(2, 0);
    ray.SetPathValid(3, 0);
    test::ExpectFieldNear(edgeField, RayField(ray, dipole), 1e-12, 0.0, "corner paths blocked");
    ray.SetPathValid(2, 1);
    const CVec startCorner = test::Difference(RayField(ray, dipole), edgeField);
    EXPECT_GT(test::Norm(startCorner), 1e-6 * test::Norm(edgeField));
    ray.SetPathValid(1, 0);
    test::ExpectFieldNear(startCorner, RayField(ray, dipole), 1e-12, 0.0,
                          "edge path blocked, start corner open");
    ray.SetPathValid(2, 0);
    EXPECT_EQ(0.0, test::Norm(RayField(ray, dipole))) << "every path blocked";
}

// A floor of a dielectric half space (relative permittivity 4) in place of
// the conductor: where the ray from the source's image meets the edge
// straight up, the reflection is at normal incidence and weights the field
// by the Fresnel coefficient (1 - sqrt 4) / (1 + sqrt 4) = -1/3 against
// the conductor's -1, so the diffracted field is a third of the
// conductor's. The edge and its wedge are the same either way: roundings
// only.
TEST(ReflectionDiffractionRayTest, DielectricFloorWeightsByTheFresnelCoefficient) {
    const Vector3 source(0.0, 0.0, 0.5);
    const Vector3 observer(5.0, 0.0, 3.0);
    HybridModel model;
    model.AddPlate(HorizontalPlate(1, -3, 0, -3, 3, 2.0));
    model.AddPlate(HorizontalPlate(2, -50, 50, -50, 50, 0.0));
    model.AddPlate(HorizontalPlate(3, -50, 50, -50, 50, 0.0, {{1e9, 0.0, 4.0, 1.0}}));
    model.Finish();
    IdealDipole dipole(nullptr, nullptr, &model.Store(), source,
                       Vector3(0.3, 0.5, 0.81).Normalized(), 0.7);
    const Plate& edgePlate = *model.UTD().GetPlate(1);
    RefPlateDifEdgeRayNF ray(299.7925, 0, 0);
    ASSERT_EQ(1, ray.FindPaths(*model.UTD().GetPlate(2), edgePlate, 2, source, observer, 0.0));
    const CVec conductor = RayField(ray, dipole);
    ASSERT_EQ(1, ray.FindPaths(*model.UTD().GetPlate(3), edgePlate, 2, source, observer, 0.0));
    test::ExpectFieldNear(test::Times(conductor, Cd(1.0 / 3.0, 0.0)), RayField(ray, dipole), 1e-9,
                          0.0, "dielectric floor");
}

// Two skew segments above a perfectly conducting floor beside a smaller
// plate at height 3: the field of one at the other reflected by the floor
// and then diffracted by the plate's edges is the field of the other at
// the one diffracted and then reflected. Both take the sending segment's
// complete field at the unfolded observer and reflect it as its image, so
// the edge path is reciprocal to rounding (1e-6), and so are the corner
// terms (1e-6 allowed, 1e-12 found). With the observer's angle to the edge
// alone in the corner coefficient, where the Keller points of the edges
// along x lie beyond their ends, they differed by 0.1 %.
// Without slope terms: the slope coefficient is the derivative of the
// coefficient in the incidence angle alone, so it is not symmetric in the
// two angles and the term (weighted by the incident field's slope) carries
// no reciprocity; here it would change the coupling by some 4 %.
TEST(ReflectionDiffractionRayTest, ReflectionDiffractionIsReciprocalToDiffractionReflection) {
    struct Case {
        const char* name;
        std::initializer_list<int> oneWay;
        std::initializer_list<int> otherWay;
        double tolerance;
    };
    const Case cases[] = {
        {"edge", {8}, {9}, 1e-6},
        {"edge with corner terms", {3, 8}, {3, 9}, 1e-6},
    };
    const Vector3 ends[2][2] = {{Vector3(-8.0, 1.0, 6.0), Vector3(-7.99, 1.01, 6.02)},
                                {Vector3(9.0, -1.5, 7.0), Vector3(9.01, -1.52, 7.01)}};
    // The field of segment from at segment to, tangential to it, with only
    // the paths of words.
    auto coupling = [&](std::initializer_list<int> words, int from, int to) {
        HybridModel model;
        model.AddWire(1, 1, ends[0][0], ends[0][1], 0.002);
        model.AddWire(2, 1, ends[1][0], ends[1][1], 0.002);
        model.AddPlate(HorizontalPlate(1, -1, 1, -1.5, 1.5, 3.0));
        model.AddPlate(HorizontalPlate(2, -40, 40, -40, 40, 0.0));
        model.UseComponents(ComponentWords(words));
        model.Finish();
        return TangentialCoupling(model, from, to);
    };
    for (const Case& c : cases) {
        const Cd x = coupling(c.oneWay, 1, 2);
        const Cd y = coupling(c.otherWay, 2, 1);
        EXPECT_GT(std::abs(x), 0.0) << c.name;
        EXPECT_LE(std::abs(x - y), c.tolerance * std::abs(x)) << c.name << ": " << x << " vs " << y;
    }
}

// A reflection on a floor, a diffraction at a plate's edge and a second
// reflection on the floor is its own reverse: two dipoles couple alike
// either way over it, with corner diffraction on, where the floor (cut back
// to y <= 0.1) misses the edge path's reflection on the side of one dipole
// (at y = 0.17 on the edge x = 1), before the edge one way and after it
// the other, while the corner at y = -1.5 reflects on it on both sides:
// the plate 2 x 3 at height 3 above the floor, its edges along y alone
// diffracting, the dipoles 17 apart across it. Each way the path carries
// that corner's field alone, the same to rounding. Before, only the path
// missing the floor after the edge kept it; the reverse had no path.
TEST(ReflectionDiffractionRayTest,
     ReflectionsBeforeAndAfterAnEdgeWhoseOwnMissTheFloorAreReciprocal) {
    EdgeAboveFloor scene(-40.0, 0.1);
    auto& [model, dipoles, edgePlate, floor] = scene;
    const IdealDipole& a = dipoles.a;
    const IdealDipole& b = dipoles.b;
    RefPlateDifEdgeRefPlateRayNF ray(299.7925, 0, 1);
    for (const int edge : {2, 4}) {
        ASSERT_EQ(1, ray.FindPaths(floor, edgePlate, edge, floor, a.Location(), b.Location(), 0.0))
            << "edge " << edge;
        const Cd x = dipoles.AtB(ray);
        ASSERT_EQ(1, ray.FindPaths(floor, edgePlate, edge, floor, b.Location(), a.Location(), 0.0))
            << "edge " << edge;
        const Cd y = dipoles.AtA(ray);
        EXPECT_GT(std::abs(x), 0.0) << "edge " << edge;
        EXPECT_LE(std::abs(x - y), 1e-6 * std::abs(x))
            << "edge " << edge << ": " << x << " vs " << y;
    }
}

// A reflection on a floor and then a diffraction at a plate's edge is the
// reverse of that diffraction followed by the reflection: two dipoles couple
// alike either way with corner diffraction on, also where the floor (cut to
// y >= 0.5) misses the edge path's reflection on the side of one dipole
// while a corner's own reflection lands on it. Each way the path then
// carries the corners whose own reflections lie on the floor, each
// reflected at its own point, the same to rounding; before, only the
// reflection before the edge kept them and the reverse had no path. The
// plate 2 x 3 at height 3 above the floor, its edges along y alone
// diffracting, the dipoles 17 apart across it.
TEST(ReflectionDiffractionRayTest,
     DiffractionReflectionKeepsTheCornersOfAnEdgePathMissingTheFloor) {
    EdgeAboveFloor scene(0.5, 40.0);
    auto& [model, dipoles, edgePlate, floor] = scene;
    const IdealDipole& a = dipoles.a;
    const IdealDipole& b = dipoles.b;
    RefPlateDifEdgeRayNF reflectedFirst(299.7925, 0, 1);
    DifEdgeRefPlateRayNF diffractedFirst(299.7925, 0, 1);
    for (const int edge : {2, 4}) {
        ASSERT_EQ(1,
                  reflectedFirst.FindPaths(floor, edgePlate, edge, a.Location(), b.Location(), 0.0))
            << "edge " << edge;
        EXPECT_LT(reflectedFirst.GetPath(1)->GetPoint(2).y, 0.5) << "edge " << edge;
        const Cd x = dipoles.AtB(reflectedFirst);
        ASSERT_EQ(
            1, diffractedFirst.FindPaths(edgePlate, edge, floor, b.Location(), a.Location(), 0.0))
            << "edge " << edge;
        EXPECT_LT(diffractedFirst.GetPath(1)->GetPoint(3).y, 0.5) << "edge " << edge;
        const Cd y = dipoles.AtA(diffractedFirst);
        EXPECT_GT(std::abs(x), 0.0) << "edge " << edge;
        EXPECT_LE(std::abs(x - y), 1e-6 * std::abs(x))
            << "edge " << edge << ": " << x << " vs " << y;
    }
}

// The same reciprocity between two short segments, with the shadow tests
// and over a perfect ground: the field of one at the other through the
// reflection-diffraction paths and that of the other at the one through the
// diffraction-reflection paths, with corner diffraction on, the floor cut
// to y >= 0.5 so that every edge path misses it and only corner fields are
// left (in free space), or join the ground's paths. The floor on the ground's
// plane, within its band and half a wavelength up, the rest raised with it.
// Likewise, with a ceiling 12 above the floor (its edges diffracting
// nothing), the diffraction-reflection-diffraction between the plate's two
// edges either way, and two reflections before the edge against the
// diffraction followed by two reflections (in free space and over the
// ground, where the section between the ground and the ceiling passes the
// plate's plane beside the edge, and takes the knife edge's share both
// ways): every sequence of the plates either way. Roundings only: 1e-6
// allowed (1e-13 found).
// Before, the diffraction-reflection carried nothing where the reflection-
// diffraction carried the corners (-0.0024+0.0016j in free space), and the
// diffraction followed by two reflections carried no corner fields at all.
// The diffraction-reflection-diffraction's corner paths, each shadow-tested
// and passed by its own share, move its coupling in free space from
// (1.40-4.39j)e-4 (the edge path alone, as before) to (2.40-4.80j)e-4.
TEST(ReflectionDiffractionRayTest, SegmentsCoupleAlikeEitherWayWhereTheEdgePathsMissTheFloor) {
    struct Case {
        const char* name;
        double lift;
        bool ground;
    };
    const Case cases[] = {
        {"free space", 0.0, false},
        {"floor on the ground", 0.0, true},
        {"floor in the ground's band", 1e-4, true},
        {"floor half a wavelength up", 0.5, true},
    };
    // The words of a sequence and of its reverse, and whether the scene has
    // the ceiling.
    struct Sequence {
        const char* name;
        int oneWay;
        int otherWay;
        bool ceiling;
    };
    const Sequence sequences[] = {
        {"reflection-diffraction", 8, 9, false},
        {"diffraction-reflection-diffraction", 26, 26, true},
        {"two reflections and a diffraction", 22, 25, true},
    };
    const Vector3 ends[2][2] = {{Vector3(-8.0, 1.0, 6.0), Vector3(-7.99, 1.01, 6.02)},
                                {Vector3(9.0, -1.5, 7.0), Vector3(9.01, -1.52, 7.01)}};
    // The field of segment from at segment to, tangential to it, with the
    // corner terms and the paths of word.
    const auto coupling = [&](const Case& c, bool ceiling, int word, int from, int to) {
        const Vector3 up(0.0, 0.0, c.lift);
        HybridModel model;
        model.AddWire(1, 1, ends[0][0] + up, ends[0][1] + up, 0.002);
        model.AddWire(2, 1, ends[1][0] + up, ends[1][1] + up, 0.002);
        model.AddPlate(PlateWithEdgesAlongY(3.0 + c.lift));
        const auto inert = [](Plate* plate) {
            for (int k = 1; k <= 4; ++k) plate->GetSide(k)->SetActive(false);
            return plate;
        };
        model.AddPlate(inert(HorizontalPlate(2, -40, 40, 0.5, 40, c.lift)));
        if (ceiling) {
            model.AddPlate(inert(HorizontalPlate(3, -40, 40, -40, 40, kCeilingHeight + c.lift)));
        }
        if (c.ground) {
            model.UTD().SetGroundPlate(test::GroundPlate());
            model.Grounds().AddGround(new GndPerfect(0, -1e10, 1e10));
        }
        model.UseComponents(ComponentWords({3, word}));
        model.Finish();
        return TangentialCoupling(model, from, to);
    };
    for (const Sequence& q : sequences) {
        for (const Case& c : cases) {
            const Cd x = coupling(c, q.ceiling, q.oneWay, 1, 2);
            const Cd y = coupling(c, q.ceiling, q.otherWay, 2, 1);
            EXPECT_GT(std::abs(x), 0.0) << q.name << ", " << c.name;
            EXPECT_LE(std::abs(x - y), 1e-6 * std::abs(x))
                << q.name << ", " << c.name << ": " << x << " vs " << y;
        }
    }
}

// A diffraction at a plate's edge with the ground's reflection after it,
// whose leg from the ground passes the same edge on its way up, is the
// reverse of the ground's reflection before the diffraction, whose leg down
// to the ground passes the edge first: two short segments couple alike
// either way through the path finder, the leg passing the edge within the
// knife edge's zone and beyond it on both sides. Segment a stands off the
// edge x = 1 of the plate 2 x 3 at height 3 by offset in x, 6 above the
// perfect ground: straight above the edge the path goes down from the edge
// to the ground and back up through the edge (nu = 0). Edge fields alone,
// and with the corner terms: at offsets -0.1 to 0.6 the edge paths of the
// edges y = -1.5 and 1.5 cross the plate on the leg at a and are blocked,
// while the paths of their corners on the edge x = 1 pass that edge by the
// knife edge (shares of magnitude 0.22 to 0.38, each corner its own).
// Roundings only (1e-6 allowed).
// Before, only the leg leaving the ground passed the edge by the knife edge,
// the leg arriving at it being blocked or passed whole: the two ways
// differed by a factor 2 straight above the edge (the share 1/2 one way),
// and one way had no field where the leg crosses the plate; and with the
// edge path blocked the reflection-diffraction dropped its corners while
// the diffraction-reflection kept them whole (6 to 7 % of the coupling at
// offsets -0.1 to 0.6).
TEST(ReflectionDiffractionRayTest, GroundReflectionEitherSideOfAnEdgeIsReciprocal) {
    const auto coupling = [](double offset, std::initializer_list<int> words, int from, int to) {
        const Vector3 a(1.0 + offset, 0.3, 6.0);
        const Vector3 b(-9.0, -1.5, 7.0);
        HybridModel model;
        model.AddWire(1, 1, a, a + Vector3(0.01, 0.01, 0.02), 0.002);
        model.AddWire(2, 1, b, b + Vector3(0.01, -0.02, 0.01), 0.002);
        model.AddPlate(HorizontalPlate(1, -1, 1, -1.5, 1.5, 3.0));
        model.UTD().SetGroundPlate(test::GroundPlate());
        model.Grounds().AddGround(new GndPerfect(0, -1e10, 1e10));
        model.UseComponents(ComponentWords(words));
        model.Finish();
        return TangentialCoupling(model, from, to);
    };
    struct Terms {
        const char* name;
        std::initializer_list<int> oneWay;
        std::initializer_list<int> otherWay;
    };
    const Terms terms[] = {
        {"edge", {8}, {9}},
        {"edge with corner terms", {3, 8}, {3, 9}},
    };
    for (const Terms& t : terms) {
        for (const double offset : {-4.0, -0.6, -0.1, 0.0, 0.1, 0.6, 4.0}) {
            const Cd x = coupling(offset, t.oneWay, 1, 2);
            const Cd y = coupling(offset, t.otherWay, 2, 1);
            EXPECT_GT(std::abs(x), 0.0) << t.name << ", offset " << offset;
            EXPECT_LE(std::abs(x - y), 1e-6 * std::abs(x))
                << t.name << ", offset " << offset << ": " << x << " vs " << y;
        }
    }
}

// Two reflections, on a ceiling or a wall and then on a floor, before a
// diffraction at a plate's edge are the reverse of that diffraction
// followed by the reflections on the floor and then the ceiling or wall:
// two dipoles couple alike either way with corner diffraction on, with the
// whole floor and with the floor cut back where the edge path's reflection
// next to the edge misses it beyond its rim while the corner at y = 1.5
// reflects on it: under a ceiling 12 up, the edge path meets the floor's
// plane at y = -0.54 (edge 2) and -0.44 (edge 4); with the floor (up to y =
// 3) folded up at 80 degrees into the wall, at y = 1.09 and 1.30. Each way
// the path then carries that corner's field alone, each reflection at its
// own points, the same to rounding (1e-6 allowed, 1e-14 found). Before, the
// diffraction followed by two reflections had no corner fields (under the
// ceiling with the whole floor, 39 % and 107 % of the coupling on edges 2
// and 4) and no path at all where the floor misses the edge path. The plate
// 2 x 3 at height 3 above the floor, its edges along y alone diffracting,
// the dipoles 17 apart across it.
TEST(ReflectionDiffractionRayTest, TwoReflectionsBeforeAnEdgeAreReciprocalToThoseAfterIt) {
    struct Case {
        const char* name;
        double floorFrom;
        double floorTo;
        double foldDegrees;  // the wall's fold with the floor; 0: the ceiling
        bool edgeMisses;     // the edge path misses the floor
    };
    const Case cases[] = {
        {"ceiling, whole floor", -40.0, 40.0, 0.0, false},
        {"ceiling, floor from y = 0.5", 0.5, 40.0, 0.0, true},
        {"ceiling, floor from y = 1", 1.0, 40.0, 0.0, true},
        {"ceiling, floor from y = 1.2", 1.2, 40.0, 0.0, true},
        {"80-degree fold, whole floor", -40.0, 3.0, 80.0, false},
        {"80-degree fold, floor from y = 1.5", 1.5, 3.0, 80.0, true},
    };
    for (const Case& c : cases) {
        const double fold = c.foldDegrees * test::kPiD / 180.0;
        const Vector3 up = Vector3(0.0, -std::cos(fold), std::sin(fold)) * 14.0;
        const Vector3 foot(0.0, c.floorTo, 0.0);
        EdgeAboveFloor scene(
            c.floorFrom, c.floorTo,
            c.foldDegrees == 0.0
                ? HorizontalPlate(3, -40, 40, -40, 40, kCeilingHeight)
                : test::MakePlate(3, {foot - Vector3(40, 0, 0), foot - Vector3(40, 0, 0) + up,
                                      foot + Vector3(40, 0, 0) + up, foot + Vector3(40, 0, 0)}));
        auto& [model, dipoles, edgePlate, floor] = scene;
        const Plate& third = *model.UTD().GetPlate(3);
        const IdealDipole& a = dipoles.a;
        const IdealDipole& b = dipoles.b;
        RefPlateRefPlateDifEdgeRayNF reflectedFirst(299.7925, 0, 1);
        DifEdgeRefPlateRefPlateRayNF diffractedFirst(299.7925, 1);
        for (const int edge : {2, 4}) {
            const std::string what = std::string(c.name) + ", edge " + std::to_string(edge);
            ASSERT_EQ(1, reflectedFirst.FindPaths(third, floor, edgePlate, edge, a.Location(),
                                                  b.Location(), 0.0))
                << what;
            const Cd x = dipoles.AtB(reflectedFirst);
            ASSERT_EQ(1, diffractedFirst.FindPaths(edgePlate, edge, floor, third, b.Location(),
                                                   a.Location(), 0.0))
                << what;
            EXPECT_EQ(c.edgeMisses, diffractedFirst.GetPath(1)->GetPoint(3).y < c.floorFrom)
                << what << ": whether the edge path misses the floor";
            const Cd y = dipoles.AtA(diffractedFirst);
            EXPECT_GT(std::abs(x), 0.0) << what;
            EXPECT_LE(std::abs(x - y), 1e-6 * std::abs(x)) << what << ": " << x << " vs " << y;
        }
    }
}

// Where the Keller point lies beyond the edge's end only the corners
// diffract, and their field obeys reciprocity as the edge's does: two
// dipoles couple alike either way through a reflection on a floor and the
// diffraction (the reverse: the diffraction and then the reflection), and
// through reflections on a wall folded up from the floor at 80, 90 or 100
// degrees and on the floor before the diffraction (the reverse: the
// diffraction and the reflections on the floor and then the wall). The
// dipoles stand beyond the plate's end y = 1.5 (the plate 2 x 3 at height 3,
// its edges along y alone diffracting), so that every path unfolds to a
// straight ray meeting the edge's line beyond that end, and each path
// carries its corner fields alone. The corner coefficient takes the angles
// the rays make with the edge at the corner itself, symmetric in the two;
// the source's and the observer's ray meet the edge at different angles
// there, and with the observer's alone the two ways differed by 0.35 % to
// 50 % over the floor and by 1.6 % to 29 % by the folds. Roundings only:
// 1e-6 allowed. The wall stands on the floor's far rim y = 5.
TEST(ReflectionDiffractionRayTest, CornerFieldsBeyondTheEndAreReciprocal) {
    struct Case {
        const char* name;
        double foldDegrees;  // the wall's fold with the floor; 0: no wall
        Vector3 a;
        Vector3 b;
    };
    const Case cases[] = {
        {"floor", 0.0, Vector3(-8.0, 4.0, 6.0), Vector3(9.0, 3.5, 7.0)},
        {"floor, dipoles far apart in y", 0.0, Vector3(-8.0, 2.5, 6.0), Vector3(9.0, 9.0, 7.0)},
        {"80-degree fold", 80.0, Vector3(-8.0, 2.5, 6.0), Vector3(9.0, 2.6, 7.0)},
        {"90-degree fold", 90.0, Vector3(-8.0, 2.5, 6.0), Vector3(9.0, 2.6, 7.0)},
        {"100-degree fold", 100.0, Vector3(-8.0, 2.5, 6.0), Vector3(9.0, 2.6, 7.0)},
    };
    const Vector3 axisA = Vector3(0.3, 0.5, 0.81).Normalized();
    const Vector3 axisB = Vector3(-0.6, 0.2, 0.77).Normalized();
    for (const Case& c : cases) {
        const double fold = c.foldDegrees * test::kPiD / 180.0;
        const Vector3 up = Vector3(0.0, -std::cos(fold), std::sin(fold)) * 14.0;
        const Vector3 foot(0.0, 5.0, 0.0);
        const bool wall = c.foldDegrees != 0.0;
        EdgeAboveFloor scene(
            -40.0, wall ? 5.0 : 40.0,
            wall ? test::MakePlate(3, {foot - Vector3(40, 0, 0), foot - Vector3(40, 0, 0) + up,
                                       foot + Vector3(40, 0, 0) + up, foot + Vector3(40, 0, 0)})
                 : nullptr);
        HybridModel& model = scene.model;
        IdealDipole a(nullptr, nullptr, &model.Store(), c.a, axisA, 1.0);
        IdealDipole b(nullptr, nullptr, &model.Store(), c.b, axisB, 1.0);
        const Plate& floor = scene.floor;
        RefPlateDifEdgeRayNF reflectedFirst(299.7925, 0, 1);
        DifEdgeRefPlateRayNF diffractedFirst(299.7925, 0, 1);
        RefPlateRefPlateDifEdgeRayNF reflectedTwiceFirst(299.7925, 0, 1);
        DifEdgeRefPlateRefPlateRayNF diffractedFirstTwice(299.7925, 1);
        for (const int edge : {2, 4}) {
            const std::string what = std::string(c.name) + ", edge " + std::to_string(edge);
            Ray* oneWay = &reflectedFirst;
            Ray* otherWay = &diffractedFirst;
            int found = 0;
            int foundBack = 0;
            int diffraction = 3;
            if (wall) {
                const Plate& third = *model.UTD().GetPlate(3);
                oneWay = &reflectedTwiceFirst;
                otherWay = &diffractedFirstTwice;
                diffraction = 4;
                found = reflectedTwiceFirst.FindPaths(third, floor, scene.edgePlate, edge,
                                                      a.Location(), b.Location(), 0.0);
                foundBack = diffractedFirstTwice.FindPaths(scene.edgePlate, edge, floor, third,
                                                           b.Location(), a.Location(), 0.0);
            } else {
                found = reflectedFirst.FindPaths(floor, scene.edgePlate, edge, a.Location(),
                                                 b.Location(), 0.0);
                foundBack = diffractedFirst.FindPaths(scene.edgePlate, edge, floor, b.Location(),
                                                      a.Location(), 0.0);
            }
            ASSERT_EQ(1, found) << what;
            ASSERT_EQ(1, foundBack) << what;
            EXPECT_NEAR(1.5, oneWay->GetPath(1)->GetPoint(diffraction).y, 1e-4)
                << what << ": the path passes through the corner";
            EXPECT_NEAR(1.5, otherWay->GetPath(1)->GetPoint(2).y, 1e-4)
                << what << ": the reverse passes through the corner";
            const Cd x = DipolesAcross::Along(RayField(*oneWay, a), axisB);
            const Cd y = DipolesAcross::Along(RayField(*otherWay, b), axisA);
            EXPECT_GT(std::abs(x), 0.0) << what;
            EXPECT_LE(std::abs(x - y), 1e-6 * std::abs(x)) << what << ": " << x << " vs " << y;
        }
    }
}

// A diffraction at one of the plate's edges, a reflection on the ceiling or
// the floor and a diffraction at the other edge is its own reverse over the
// edges taken the other way: with corner diffraction on, the path through a
// corner of the first edge one way is the path through the same corner of
// the second edge the other way, and the paths through a corner of each
// swap likewise, each corner's wedge terms taken at the same Keller point
// on its edge's line (beyond the edge too) and every wave's spreading the
// same either way. So two dipoles couple alike either way: roundings only
// (1e-9 allowed, 2e-14 found), with the edge path open and where the floor
// (cut to y >= 0.5) misses it and only corner paths are left. The corner
// paths carry 77 % to 87 % of the coupling (the difference from the edge
// path alone, all there was before) with the edge path open, the dipoles
// near the edges' ends. The plate 2 x 3 at height 3 above the
// floor, its edges along y alone diffracting, the ceiling 12 up, the
// dipoles 17 apart.
TEST(ReflectionDiffractionRayTest, DiffractionReflectionDiffractionWithCornersIsReciprocal) {
    struct Case {
        const char* name;
        double floorFrom;
        bool viaCeiling;
        int first;   // the edge the ray from a meets first
        int second;  // and then
        bool edgePath;
    };
    const Case cases[] = {
        {"ceiling, edge 4 then 2", -40.0, true, 4, 2, true},
        {"ceiling, edge 2 then 4", -40.0, true, 2, 4, true},
        {"floor, edge 4 then 2", -40.0, false, 4, 2, true},
        {"floor from y = 0.5, edge 4 then 2", 0.5, false, 4, 2, false},
    };
    for (const Case& c : cases) {
        EdgeAboveFloor scene(c.floorFrom, 40.0,
                             HorizontalPlate(3, -40, 40, -40, 40, kCeilingHeight));
        auto& [model, dipoles, edgePlate, floor] = scene;
        const Plate& reflecting = c.viaCeiling ? *model.UTD().GetPlate(3) : floor;
        const Vector3 a = dipoles.a.Location();
        const Vector3 b = dipoles.b.Location();
        DifEdgeRefPlateDifEdgeRayNF ray(299.7925, 1);
        ASSERT_EQ(1, ray.FindPaths(edgePlate, reflecting, edgePlate, c.first, c.second, a, b, 0.0))
            << c.name;
        EXPECT_EQ(c.edgePath, ray.GetPath(1)->IsValid() != 0) << c.name << ": the edge path";
        const Cd x = dipoles.AtB(ray);
        ASSERT_EQ(1, ray.FindPaths(edgePlate, reflecting, edgePlate, c.second, c.first, b, a, 0.0))
            << c.name;
        const Cd y = dipoles.AtA(ray);
        EXPECT_GT(std::abs(x), 0.0) << c.name;
        EXPECT_LE(std::abs(x - y), 1e-9 * std::abs(x)) << c.name << ": " << x << " vs " << y;
        DifEdgeRefPlateDifEdgeRayNF edgeAlone(299.7925, 0);
        const Cd edge =
            edgeAlone.FindPaths(edgePlate, reflecting, edgePlate, c.first, c.second, a, b, 0.0) != 0
                ? dipoles.AtB(edgeAlone)
                : Cd();
        EXPECT_GT(std::abs(x - edge), 0.1 * std::abs(x)) << c.name << ": the corners' part";
    }
}

// The diffraction-reflection-diffraction's field (edge path and corner
// paths) is continuous where a Keller point leaves its edge across an end:
// one dipole under the ceiling, the other moved along y in steps of 0.002,
// so that the point on edge 2 (x = 1) nearest the moving dipole leaves it
// at both ends (near y = -2.37 and 1.67), and from the path's reverse (the
// point on the first edge leaves). The corner's field takes back half the
// edge's at the end, and spreads as the edge's own wave (its caustic along
// the edge) on the way to the other edge, so that the two still sum to the
// edge's field beyond it. Neighbouring fields differ by less than 0.6 % of
// the larger (0.4 % found, the field's own turn over a step some 0.3 %),
// and the second differences, where a step shows alone, stay below 0.4 %
// of the field: 0.1 % at the ends, 0.27 % found elsewhere. With the corner
// field a spherical wave from the corner each end stepped by 9.7 % (second
// differences of 10 %); without the corner paths the edge path's field
// ends there whole (a step of 100 %).
TEST(ReflectionDiffractionRayTest, DiffractionReflectionDiffractionCarriesOnPastEdgeEnds) {
    struct Case {
        const char* name;
        bool movingSource;  // the moving dipole radiates, or observes
    };
    const Case cases[] = {
        {"moving observer (the second point leaves)", false},
        {"moving source (the first point leaves)", true},
    };
    EdgeAboveFloor scene(-40.0, 40.0, HorizontalPlate(3, -40, 40, -40, 40, kCeilingHeight));
    auto& [model, dipoles, edgePlate, floor] = scene;
    const Plate& ceiling = *model.UTD().GetPlate(3);
    for (const Case& c : cases) {
        // The largest relative change between neighbours with corner
        // diffraction off (0) and on (1), and the largest second difference
        // with it on, relative to the field in the middle.
        double largest[2] = {0.0, 0.0};
        double largestSecond = 0.0;
        for (const int corners : {0, 1}) {
            DifEdgeRefPlateDifEdgeRayNF ray(299.7925, corners);
            Cd last;
            Cd beforeLast;
            for (int k = 0; k <= 2750; ++k) {
                const Vector3 moved(9.0, -3.0 + 0.002 * k, 7.0);
                IdealDipole dipole(nullptr, nullptr, &model.Store(), moved, dipoles.axisB, 1.0);
                const int found = c.movingSource
                                      ? ray.FindPaths(edgePlate, ceiling, edgePlate, 2, 4, moved,
                                                      dipoles.a.Location(), 0.0)
                                      : ray.FindPaths(edgePlate, ceiling, edgePlate, 4, 2,
                                                      dipoles.a.Location(), moved, 0.0);
                const Cd field =
                    found == 0 ? Cd()
                    : c.movingSource
                        ? DipolesAcross::Along(RayField(ray, dipole), dipoles.axisA)
                        : DipolesAcross::Along(RayField(ray, dipoles.a), dipoles.axisB);
                if (k > 0) {
                    const double change =
                        std::abs(field - last) / std::max(std::abs(field), std::abs(last));
                    largest[corners] = std::max(largest[corners], change);
                }
                if (k > 1 && corners == 1) {
                    largestSecond = std::max(
                        largestSecond, std::abs(field - 2.0 * last + beforeLast) / std::abs(last));
                }
                beforeLast = last;
                last = field;
            }
        }
        EXPECT_EQ(1.0, largest[0]) << c.name << ": the scan passes the edge path's end";
        EXPECT_LT(largest[1], 0.006) << c.name;
        EXPECT_LT(largestSecond, 0.004) << c.name;
    }
}

}  // namespace
}  // namespace orvo
