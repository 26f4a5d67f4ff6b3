// The reflection of a radiator's field on a plate against physics: where the
// reflection point lies and when there is none, image theory on a perfect
// conductor (near field, magnetic field and far field), the Fresnel
// coefficients of a dielectric half space (as the reflection-coefficient
// ground gives them), power balance and the half-wave slab's zero reflection
// for a transparent slab, and reciprocity of the interaction of two segments
// beside a plate.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Constants.h"
#include "ElecField.h"
#include "FieldVector.h"
#include "GndFinite.h"
#include "Plate.h"
#include "RayTestSupport.h"
#include "RefPlateRayNF.h"

namespace orvo {
namespace {

using test::Cd;
using test::CVec;
using test::HorizontalPlate;
using test::HybridModel;
using test::LayerValues;
using test::Norm;
using test::Total;

const double kPiD = test::kPiD;

// ---- the reflection point ---------------------------------------------------------

// A plate in z = 0 with x and y in -1..1. A source at height h and an
// observer at height g reflect at the point that divides their horizontal
// offset in the ratio h : g (the image construction); the path exists only
// when that point lies on the plate and both points lie above it.
TEST(PlateReflectionTest, ReflectionPointFollowsTheImage) {
    const std::unique_ptr<Plate> plate(HorizontalPlate(1, -1, 1, -1, 1, 0.0));
    struct Case {
        const char* name;
        Vector3 source;
        Vector3 observer;
        int found;
        Vector3 reflection;
    };
    const Case cases[] = {
        {"above, on the plate", {-0.6, 0.2, 1.0}, {0.9, 0.8, 2.0}, 1, {-0.1, 0.4, 0.0}},
        {"below, seen from below", {0.2, 0.0, -0.5}, {0.8, 0.0, -1.0}, 1, {0.4, 0.0, 0.0}},
        {"reflection point beyond the edge", {0.0, 0.0, 1.0}, {3.0, 0.0, 1.0}, 0, {}},
        {"opposite sides", {0.0, 0.0, 1.0}, {0.5, 0.0, -1.0}, 0, {}},
        {"source in the plate's plane", {0.5, 0.5, 0.0}, {0.0, 0.0, 1.0}, 0, {}},
    };
    RefPlateRayNF ray(299.7925);
    for (const Case& c : cases) {
        EXPECT_EQ(c.found, ray.FindPaths(*plate, c.source, c.observer, 0.0)) << c.name;
        EXPECT_EQ(c.found, ray.HasValidPath()) << c.name;
        if (c.found == 0) continue;
        const Vector3 r = ray.GetPath(1)->GetPoint(2);
        EXPECT_NEAR(c.reflection.x, r.x, 1e-15) << c.name;
        EXPECT_NEAR(c.reflection.y, r.y, 1e-15) << c.name;
        EXPECT_NEAR(c.reflection.z, r.z, 1e-15) << c.name;
        EXPECT_EQ(1, plate->CheckReflectionLaw(c.source, r, c.observer)) << c.name;
        EXPECT_EQ(1, ray.UsesPlate(*plate, 1));
    }
}

// ---- image theory -----------------------------------------------------------------

// A short segment (0.02 wavelength) and its image in z = 0: the mirrored
// segment carrying the negated current (a horizontal current's image runs
// the other way, a vertical one's the same way).
const Vector3 kEnd1(0.1, -0.05, 0.2);
const Vector3 kEnd2(0.1062, -0.0356, 0.2124);
const Cd kA(1.0, 0.2), kB(-0.3, 0.1), kC(0.5, -0.4);

// The segment beside a perfectly conducting plate in z = 0 (10 x 10), with
// the direct field switched off.
void BuildOverPlate(HybridModel& model) {
    model.AddWire(1, 1, kEnd1, kEnd2, 0.001);
    model.AddPlate(HorizontalPlate(1, -5, 5, -5, 5, 0.0));
    model.Finish();
    model.SetCurrents(kA, kB, kC);
    model.Finder().SetComponents(0, 1);
}

// The image segment alone in free space.
void BuildImage(HybridModel& model) {
    model.AddWire(1, 1, Vector3(kEnd1.x, kEnd1.y, -kEnd1.z), Vector3(kEnd2.x, kEnd2.y, -kEnd2.z),
                  0.001);
    model.Finish();
    model.SetCurrents(-kA, -kB, -kC);
}

TEST(PlateReflectionTest, PerfectConductorReflectsTheImageField) {
    HybridModel plate;
    BuildOverPlate(plate);
    HybridModel image;
    BuildImage(image);
    const Vector3 points[] = {{0.2, 0.1, 0.05}, {-0.3, 0.2, 0.4}, {1.5, -1.0, 0.7}, {0, 0, 3}};
    for (const Vector3& p : points) {
        const std::string where = " at x " + std::to_string(p.x);
        // The same image field, multiplied by -1 exactly: a few roundings.
        test::ExpectFieldNear(Total(image.Finder().EField(image.Segment(1), p, 0.0)),
                              Total(plate.Finder().EField(plate.Segment(1), p, 0.0)), 1e-13, 0.0,
                              "E" + where);
        test::ExpectFieldNear(Total(image.Finder().StructureHField(p)),
                              Total(plate.Finder().StructureHField(p)), 1e-13, 0.0, "H" + where);
    }
}

// E-theta and E-phi of a far field given in cartesian components (a
// radiator's own far field also carries a radial part, which the pattern
// drops).
CVec Transverse(const CVec& e, double theta, double phi) {
    const test::Vec thetaHat{std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi),
                             -std::sin(theta)};
    const test::Vec phiHat{-std::sin(phi), std::cos(phi), 0.0};
    Cd eTheta, ePhi;
    for (int k = 0; k < 3; ++k) {
        eTheta += e[k] * thetaHat[k];
        ePhi += e[k] * phiHat[k];
    }
    return CVec{eTheta, ePhi, Cd()};
}

// The far field of the reflection is the image's far field. The reflection
// is evaluated as the field at the observer 10000 wavelengths away, where
// the kernel takes the point-dipole form of the segment, whose error is
// (kL)^2 / 24 = 6.6e-4 (the near-zone terms, 1/(kR) = 1.6e-5, and the
// wavefront's curvature over the image's offset, 3e-5, are smaller); the
// radiator's own far field is exact.
TEST(PlateReflectionTest, FarFieldOfTheReflectionIsTheImagesFarField) {
    HybridModel plate;
    BuildOverPlate(plate);
    plate.Finder().SetComponents(1, 1);
    HybridModel image;
    BuildImage(image);
    HybridModel alone;
    alone.AddWire(1, 1, kEnd1, kEnd2, 0.001);
    alone.Finish();
    alone.SetCurrents(kA, kB, kC);
    const double directions[][2] = {{0.0, 0.0}, {30.0, 10.0}, {60.0, 200.0}, {80.0, 300.0}};
    for (const auto& d : directions) {
        const double theta = d[0] * kPiD / 180.0, phi = d[1] * kPiD / 180.0;
        const CVec expected =
            Transverse(test::Sum(Total(alone.Finder().FarField(alone.Segment(1), theta, phi)),
                                 Total(image.Finder().FarField(image.Segment(1), theta, phi))),
                       theta, phi);
        const std::string where = " theta " + std::to_string(d[0]);
        test::ExpectFieldNear(
            expected,
            Transverse(Total(plate.Finder().FarField(plate.Segment(1), theta, phi)), theta, phi),
            1e-3, 0.0, "far field" + where);
        test::ExpectFieldNear(
            expected, Transverse(Total(plate.Finder().StructureFarField(theta, phi)), theta, phi),
            1e-3, 0.0, "structure far field" + where);
    }
}

// ---- a dielectric half space --------------------------------------------------------

// A plate whose first layer is a half space (thickness 1e9) reflects with
// the Fresnel coefficients, as the reflection-coefficient ground of the same
// material does for the same image. Incidence is kept beyond 8.1 degrees from
// the normal, where the plate's coefficients take the exact angle.
TEST(PlateReflectionTest, HalfSpaceReflectsLikeTheReflectionCoefficientGround) {
    const double sigma = 0.002, epsr = 6.0;
    HybridModel model;
    model.AddWire(1, 1, Vector3(0.05, -0.1, 0.5), Vector3(-0.02, 0.03, 0.58), 0.001);
    model.AddPlate(HorizontalPlate(1, -50, 50, -50, 50, 0.0, {{1e9, sigma, epsr, 1.0}}));
    model.Grounds().AddGround(new GndFinite(sigma, epsr, 0, -1e10, 1e10));
    model.Finish();
    model.SetCurrents(kA, kB, kC);
    NECSeg& segment = model.Segment(1);
    // Incidence about 21, 45 and 72 degrees from the normal.
    const Vector3 points[] = {{0.5, 0.2, 2.0}, {1.2, -0.3, 0.8}, {3.5, 1.0, 0.7}};
    for (const Vector3& p : points) {
        const std::string where = " at x " + std::to_string(p.x);
        // The same image field times the same coefficients: roundings.
        test::ExpectFieldNear(Total(model.Grounds().FindEField(segment, p, 0.0)),
                              Total(model.UTD().EField(segment, p, 0.0)), 1e-12, 0.0, "E" + where);
        test::ExpectFieldNear(Total(model.Grounds().FindHField(segment, p, 0.0)),
                              Total(model.UTD().HField(segment, p, 0.0)), 1e-12, 0.0, "H" + where);
    }
}

// ---- a transparent slab ---------------------------------------------------------------

// A short segment 2 wavelengths above a transparent slab in z = 0 (40 x 40)
// of one lossless layer.
struct SlabModel {
    explicit SlabModel(const LayerValues& layer) {
        model.AddWire(1, 1, Vector3(-0.02, -0.02, 1.99), Vector3(0.02, 0.02, 2.01), 0.001);
        model.AddPlate(HorizontalPlate(1, -20, 20, -20, 20, 0.0, {layer}, 1));
        model.Finish();
        model.SetCurrents(Cd(1.0, 0.0), Cd(0.0, 0.0), Cd(0.0, 0.0));
    }
    // The reflected field at p (above the slab), the transmitted field at p
    // (below it) and the free-space field there.
    CVec Reflected(const Vector3& p) {
        model.Finder().SetComponents(0, 0);
        return Total(model.Finder().EField(model.Segment(1), p, 0.0));
    }
    CVec Transmitted(const Vector3& p) {
        model.Finder().SetComponents(1, 0);
        return Total(model.Finder().EField(model.Segment(1), p, 0.0));
    }
    CVec Free(const Vector3& p) { return Total(model.Segment(1).ThinWireField(p, 0.0)); }

    HybridModel model;
};

// Power balance: the field reflected to an observer and the field passed to
// the observer's mirror image share the free-space field's power there,
// |R|^2 + |T|^2 = 1 for each polarisation (the image of the source sees the
// observer as the source sees its mirror image). Both sides of the balance
// are sums of products of order 1: roundings.
TEST(PlateReflectionTest, LosslessSlabReflectsAndTransmitsAllThePower) {
    SlabModel slab({0.1, 0.0, 4.0, 1.0});
    const double height = 2.0;
    for (double thetaDegrees : {0.0, 30.0, 60.0}) {
        const double offset = 2.0 * height * std::tan(thetaDegrees * kPiD / 180.0);
        const Vector3 above(offset, 0.4 * offset, height + 0.5);
        const Vector3 below(above.x, above.y, -above.z);
        const double reflected = std::pow(Norm(slab.Reflected(above)), 2);
        const double transmitted = std::pow(Norm(slab.Transmitted(below)), 2);
        const double incident = std::pow(Norm(slab.Free(below)), 2);
        EXPECT_GT(reflected, 0.01 * incident) << thetaDegrees;
        EXPECT_NEAR(incident, reflected + transmitted, 1e-12 * incident) << thetaDegrees;
    }
}

// A slab half a wavelength thick in the dielectric (0.25 free-space
// wavelengths at relative permittivity 4) reflects nothing at normal
// incidence and passes all the power.
TEST(PlateReflectionTest, HalfWaveSlabReflectsNothingAtNormalIncidence) {
    SlabModel slab({0.25, 0.0, 4.0, 1.0});
    const Vector3 above(0.0, 0.0, 3.0);
    const Vector3 below(0.0, 0.0, -3.0);
    const double incident = Norm(slab.Free(below));
    EXPECT_LT(Norm(slab.Reflected(above)), 1e-12 * incident);
    EXPECT_NEAR(incident, Norm(slab.Transmitted(below)), 1e-12 * incident);
}

// ---- a slab on the incident section ------------------------------------------------

// A transparent slab (relative permittivity 4, 0.1 thick) standing in the
// plane x = 0.2, from just above z = 0 up to z = 2.
Plate* StandingSlab() {
    return test::MakePlate(
        2, {Vector3(0.2, -2, 0.01), Vector3(0.2, 2, 0.01), Vector3(0.2, 2, 2), Vector3(0.2, -2, 2)},
        {{0.1, 0.0, 4.0, 1.0}}, 1);
}

// Two segments 1.02 wavelengths apart (where the kernel takes the segments'
// point-dipole form), the slab crossing the section from a to the
// reflection point on z = 0 but not the one from there to b.
const Vector3 kCentreA(0.3, 0.2, 0.4);
const Vector3 kCentreB(-0.5, 0.6, 0.9);

void AddSkewPair(HybridModel& model, double length) {
    const Vector3 halfA = Vector3(0.8, 0.0, 0.6) * (0.5 * length);
    const Vector3 halfB = Vector3(0.2, 0.9, -0.4).Normalized() * (0.5 * length);
    model.AddWire(1, 1, kCentreA - halfA, kCentreA + halfA, 0.002);
    model.AddWire(2, 1, kCentreB - halfB, kCentreB + halfB, 0.002);
}

// Image theory with a slab on the way: on a perfect conductor the field
// reflected to b is minus the mirror image of the field that the slab
// passes to b's mirror point (the slab is crossed by the straight path
// there, at the same point and angle as by the incident section). The same
// kernel fields, mirrored: roundings.
TEST(PlateReflectionTest, FieldThroughASlabReflectsAsItsMirrorImage) {
    HybridModel reflecting;
    AddSkewPair(reflecting, 0.02);
    reflecting.AddPlate(HorizontalPlate(1, -3, 3, -3, 3, 0.0));
    reflecting.AddPlate(StandingSlab());
    reflecting.Finish();
    reflecting.SetCurrents(kA, kB, kC);
    HybridModel open;
    AddSkewPair(open, 0.02);
    open.AddPlate(StandingSlab());
    open.Finish();
    open.SetCurrents(kA, kB, kC);
    // Only a radiates in the open model.
    open.SetCurrent(2, Cd(), Cd(), Cd());
    const Vector3 b = reflecting.Segment(2).Location();
    const Vector3 mirror(b.x, b.y, -b.z);
    // The perfect conductor's image current is minus the mirrored current:
    // its E is -M E, and its H, a pseudovector, is +M H (M the mirror in
    // z = 0).
    const CVec passedE = Total(open.Finder().StructureEField(mirror));
    const CVec passedH = Total(open.Finder().StructureHField(mirror));
    test::ExpectFieldNear(CVec{-passedE[0], -passedE[1], passedE[2]},
                          Total(reflecting.UTD().EField(reflecting.Segment(1), b, 0.0)), 1e-13, 0.0,
                          "E");
    test::ExpectFieldNear(CVec{passedH[0], passedH[1], -passedH[2]},
                          Total(reflecting.UTD().HField(reflecting.Segment(1), b, 0.0)), 1e-13, 0.0,
                          "H");
}

// ---- reciprocity ----------------------------------------------------------------------

// Reciprocity of the interaction of two equal skew segments beside a plate,
// with the slab crossing the paths: the field of each current part of a
// tested along b at b's centre equals that of b tested along a at a's
// centre, as the fill forms its elements, for the direct field through the
// slab and the reflection on plates of every kind. Roundings.
TEST(PlateReflectionTest, InteractionBesideAPlateIsReciprocal) {
    struct PlateCase {
        const char* name;
        std::vector<LayerValues> layers;
    };
    const PlateCase cases[] = {
        {"perfect conductor", {}},
        {"coated conductor", {{0.05, 0.01, 3.0, 1.0}}},
        {"half space", {{1e9, 0.01, 3.0, 1.0}}},
    };
    for (const PlateCase& pc : cases) {
        HybridModel model;
        AddSkewPair(model, 0.02);
        model.AddPlate(HorizontalPlate(1, -3, 3, -3, 3, 0.0, pc.layers));
        model.AddPlate(StandingSlab());
        model.Finish();
        NECSeg& a = model.Segment(1);
        NECSeg& b = model.Segment(2);
        ElecField* aOnB = model.Finder().EField(a, b.Location(), b.GetRadius());
        ElecField* bOnA = model.Finder().EField(b, a.Location(), a.GetRadius());
        aOnB->ComputeTangential(b.UnitVector());
        bOnA->ComputeTangential(a.UnitVector());
        const auto& ab = static_cast<const ElecFieldCSC&>(*aOnB);
        const auto& ba = static_cast<const ElecFieldCSC&>(*bOnA);
        // The sine part vanishes in the point-dipole form.
        const std::pair<Complex, Complex> parts[] = {{ab.EtanConst(), ba.EtanConst()},
                                                     {ab.EtanCos(), ba.EtanCos()}};
        for (const auto& part : parts) {
            const Cd x = test::ToCd(part.first), y = test::ToCd(part.second);
            EXPECT_LE(std::abs(x - y), 1e-13 * std::abs(x)) << pc.name << ": " << x << " vs " << y;
        }
        aOnB->Release();
        bOnA->Release();
    }
}

}  // namespace
}  // namespace orvo
