// The ray-path framework: the direction in which a path's sections carry the
// wave (and so the sign of the H field formed from E), the transmission
// through the transparent plates recorded on one section only, the
// far-field observer, and the refusals of paths and points that do not
// exist.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DirectRayNF.h"
#include "Edge.h"
#include "ElecField.h"
#include "FarZone.h"
#include "ImageFields.h"
#include "MagneticField.h"
#include "Plate.h"
#include "RayPath.h"
#include "RayTestSupport.h"
#include "RefPlateRayNF.h"

namespace orvo {
namespace {

using test::Cd;
using test::CVec;
using test::FatalText;
using test::HorizontalPlate;
using test::HybridModel;
using test::Norm;

void ExpectSameVector(const Vector3& expected, const Vector3& actual) {
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.z, actual.z);
}

void ExpectSameVector(const ComplexVector& expected, const ComplexVector& actual) {
    EXPECT_TRUE(expected.x == actual.x && expected.y == actual.y && expected.z == actual.z);
}

// A section's direction is the way the wave travels along it, from its
// start point to its end point; a section of zero length has none.
TEST(RayPathTest, SectionsPointTheWayTheWaveTravels) {
    RayPath path;
    path.AddPoint(Vector3(0, 0, 0));
    path.AddPoint(Vector3(0, 0, 2));
    path.AddPoint(Vector3(3, 0, 2));
    path.AddPoint(Vector3(3, 0, 2));
    EXPECT_EQ(3, path.SectionCount());
    ExpectSameVector(Vector3(0, 0, 1), path.SectionDirection(1));
    ExpectSameVector(Vector3(1, 0, 0), path.SectionDirection(2));
    ExpectSameVector(Vector3(0, 0, 0), path.SectionDirection(3));
}

// The H field that a ray forms from its E field is that of a wave leaving
// the radiator: 100 wavelengths from a short segment it is the segment's
// own H field, and the power flows outwards. (The field beyond the far zone
// differs by terms of order 1/(kR) = 1.6e-3 at R = 100.)
TEST(RayPathTest, HFieldFromEFieldIsThatOfTheOutgoingWave) {
    HybridModel model;
    model.AddWire(1, 1, Vector3(-0.02, 0.01, 0.3), Vector3(0.02, -0.01, 0.32), 0.001);
    model.Finish();
    model.SetCurrents(Cd(1.0, 0.3), Cd(0.2, -0.1), Cd(-0.5, 0.2));
    NECSeg& segment = model.Segment(1);
    const Vector3 directions[] = {Vector3(0.3, 0.4, 0.866), Vector3(-1, 0.2, -0.1)};
    for (const Vector3& d : directions) {
        const Vector3 point = segment.Location() + d.Normalized() * 100.0;
        DirectRayNF ray(299.7925);
        ray.FindPaths(segment.Location(), point, 0.0);
        ElecField* e = ray.EField(segment);
        const CVec formed = test::Total(ray.PathHField(segment, *e, 1));
        const CVec electric = test::Total(e);
        const CVec own = test::Total(segment.HField(point, 0.0));
        test::ExpectFieldNear(own, formed, 5e-3, 0.0, "H from E");
        // Re(E x H*) . d > 0: the wave travels away from the radiator.
        const test::Vec u = test::ToVec(d.Normalized());
        const Cd flow =
            (electric[1] * std::conj(formed[2]) - electric[2] * std::conj(formed[1])) * u[0] +
            (electric[2] * std::conj(formed[0]) - electric[0] * std::conj(formed[2])) * u[1] +
            (electric[0] * std::conj(formed[1]) - electric[1] * std::conj(formed[0])) * u[2];
        EXPECT_GT(flow.real(), 0.0);
    }
}

// A slab of relative permittivity 4 and thickness 0.1 in z = 0, through which
// the field of a section travels at normal incidence.
std::unique_ptr<Plate> Slab() {
    std::unique_ptr<Plate> slab(HorizontalPlate(7, -1, 1, -1, 1, 0.0, {{0.1, 0.0, 4.0, 1.0}}, 1));
    slab->SetFrequency(299.7925);
    return slab;
}

// A transparent plate acts on the field of the section that crosses it only,
// on both fields handed over; a path with no plate recorded leaves the
// field alone without asking for a direction (an empty path has none).
TEST(RayPathTest, TransparentPlateActsOnItsOwnSectionOnly) {
    const auto slab = Slab();
    RayPath path;
    path.AddPoint(Vector3(0.5, 0, 3));
    path.AddPoint(Vector3(0, 0, 2));
    path.AddPoint(Vector3(0, 0, -2));
    path.AddTransparentPlate(*slab, 2);
    const ComplexVector value(Vector3(0.3, -0.2, 0.1), Vector3(0.7, 0.4, -0.5));
    ElecFieldCSC first;
    ElecFieldCSC second;
    first.PartVector(1) = value;
    second.PartVector(2) = value;
    path.TransmitEField(first, &second, 1);
    ExpectSameVector(value, first.PartVector(1));
    path.TransmitEField(first, &second, 2);
    // Normal incidence: both fields times the slab's perpendicular
    // transmission coefficient.
    const Complex t = slab->LayerCoefficients(0.0).transmissionPerp;
    EXPECT_GT(std::abs(test::ToCd(t) - Cd(1.0, 0.0)), 0.1);
    ExpectSameVector(value * t, first.PartVector(1));
    ExpectSameVector(value * t, second.PartVector(2));

    RayPath empty;
    ElecFieldCSC untouched;
    untouched.PartVector(1) = value;
    EXPECT_EQ("no error", FatalText([&] { empty.TransmitEField(untouched, nullptr, 1); }));
    ExpectSameVector(value, untouched.PartVector(1));
}

// A ray whose search found nothing has no valid path, although its unused
// path is still marked valid.
TEST(RayPathTest, NothingFoundIsNoValidPath) {
    const std::unique_ptr<Plate> plate(HorizontalPlate(1, -1, 1, -1, 1, 0.0));
    RefPlateRayNF ray(299.7925);
    EXPECT_EQ(1, ray.FindPaths(*plate, Vector3(0, 0, 1), Vector3(0.5, 0, 1), 0.0));
    EXPECT_EQ(1, ray.HasValidPath());
    // Source and observer on opposite sides: no reflection.
    EXPECT_EQ(0, ray.FindPaths(*plate, Vector3(0, 0, 1), Vector3(0.5, 0, -1), 0.0));
    EXPECT_EQ(1, ray.GetPath(1)->IsValid());
    EXPECT_EQ(0, ray.HasValidPath());
    EXPECT_EQ(0, ray.PathCount());
}

// The far-field observer lies within 0.1 wavelength of 10000 wavelengths
// from the origin.
TEST(RayPathTest, FarFieldObserverIsRecognisedWithinATenthOfAWavelength) {
    const std::unique_ptr<Plate> plate(HorizontalPlate(1, -1e4, 1e4, -1e4, 1e4, 0.0));
    const Vector3 direction = Vector3(0.6, 0.0, 0.8);
    struct Case {
        double distance;
        int farField;
    };
    for (const Case c : {Case{9999.95, 1}, Case{10000.08, 1}, Case{9999.8, 0}, Case{9999.0, 0}}) {
        RefPlateRayNF ray(299.7925);
        ASSERT_EQ(1, ray.FindPaths(*plate, Vector3(0, 0, 1), direction * c.distance, 0.0));
        EXPECT_EQ(c.farField, ray.IsFarField()) << c.distance;
        if (c.farField != 0) ExpectSameVector(direction, ray.FarFieldDirection());
    }
}

// A far zone away from the origin: its observers lie within 0.1 wavelength
// of its distance from its centre, and their direction is the one from the
// centre, not from the origin (a structure 10^5 wavelengths out along x).
TEST(RayPathTest, FarZoneObserversAreRecognisedFromTheZonesCentre) {
    const Vector3 centre(1e5, 0.0, 0.0);
    const FarZone zone(centre, 1.0);
    const std::unique_ptr<Plate> plate(HorizontalPlate(1, 9e4, 1.1e5, -1e4, 1e4, 0.0));
    const Vector3 direction = Vector3(-0.6, 0.0, 0.8);
    // The coordinates' rounding at 10^5 wavelengths, over the distance.
    const auto expectDirection = [&](const Vector3& actual) {
        EXPECT_LT(actual.Distance(direction), 1e-13);
    };
    struct Case {
        double distance;
        int farField;
    };
    const double d = zone.Distance();
    for (const Case c : {Case{d - 0.05, 1}, Case{d + 0.08, 1}, Case{d - 0.2, 0}}) {
        RefPlateRayNF ray(299.7925);
        ray.SetFarZone(zone);
        ASSERT_EQ(1, ray.FindPaths(*plate, centre + Vector3(0, 0, 1),
                                   centre + direction * c.distance, 0.0));
        EXPECT_EQ(c.farField, ray.IsFarField()) << c.distance;
        if (c.farField != 0) expectDirection(ray.FarFieldDirection());
    }
    // The zone's observer of a direction is recognised as that direction.
    RefPlateRayNF ray(299.7925);
    ray.SetFarZone(zone);
    ASSERT_EQ(1, ray.FindPaths(*plate, centre + Vector3(0, 0, 1), zone.Observer(direction), 0.0));
    EXPECT_EQ(1, ray.IsFarField());
    expectDirection(ray.FarFieldDirection());
}

// A Keller point on an edge towards a far-zone observer is the one towards
// infinity: from a point eps = 2e-5 off the edge's line beside its start,
// the ray to the far direction at angle beta with the edge diffracts
// eps cot(beta) along it, whatever the zone's distance and however far the
// zone's centre lies off the edge's line (0.5 here). Taken towards the
// observer as it stands, the centre's offset stood in for the distance
// times sin(beta): along the edge (beta 0) the point lay distance x eps /
// 0.5 along it, on a 1-wavelength edge for a zone 2.5e4 out, instead of at
// infinity, and the double diffraction of a ray grazing a plate along its
// edge came and went with the distance and with eps.
TEST(RayPathTest, AKellerPointTowardsAFarObserverIsTheOneTowardsInfinity) {
    const Edge edge(Vector3(-0.5, 0.5, 0.0), Vector3(0.5, 0.5, 0.0));
    const double eps = 2e-5;
    const Edge::LineFoot source = edge.FootOf(Vector3(-0.5, 0.5 - eps, 0.0));
    for (const double radius : {1.0, 15.8}) {  // distances 1e4 and 2.5e4
        const FarZone zone(Vector3(0.0, 0.0, 0.0), radius);
        for (const double beta : {0.0, 1e-5, 4e-5, 1e-3, 0.3}) {
            const Vector3 direction(std::cos(beta), -std::sin(beta), 0.0);
            const Vector3 target = zone.KellerTarget(zone.Observer(direction), edge);
            const double along = (edge.KellerPoint(source, edge.FootOf(target)) - edge.Start())
                                     .Dot(edge.Direction());
            if (beta == 0.0) {
                EXPECT_GT(along, 1e3) << "distance " << zone.Distance();
            } else {
                // Within twice the relative error of a finite distance: the
                // offsets across (eps / sin(beta)) and along the edge (up to
                // its length, 1) over the distance.
                const double expected = eps / std::tan(beta);
                const double error = (eps / std::sin(beta) + 1.0) / zone.Distance();
                EXPECT_NEAR(along, expected, 2.0 * error * expected)
                    << "distance " << zone.Distance() << ", beta " << beta;
            }
        }
    }
    // Any other point is its own target.
    const FarZone zone;
    const Vector3 near(3.0, -1.0, 2.0);
    EXPECT_EQ(0.0, zone.KellerTarget(near, edge).Distance(near));
}

TEST(RayPathTest, PathsAndPointsOutsideTheCountAreRefused) {
    DirectRayNF ray(299.7925);
    ray.FindPaths(Vector3(0, 0, 0), Vector3(1, 0, 0), 0.0);
    EXPECT_EQ("Ray : Ray accessing invalid path 2 of 1",
              FatalText([&] { ray.GetSection(2, 1, 1); }));
    EXPECT_EQ("Ray : Ray accessing invalid path 0 of 1",
              FatalText([&] { ray.GetSection(0, 1, 0); }));
    EXPECT_EQ("Ray : Requesting invalid point in ray path",
              FatalText([&] { ray.GetPath(1)->GetPoint(3); }));
    EXPECT_EQ("Ray : Requesting invalid point in ray path",
              FatalText([&] { ray.GetSection(1, 2, 1); }));
}

// A finite ground's plane among the plates with their images (Plate::
// MirrorPlane) passes the field of a ray crossing it so that the image's
// field, mirrored back with a perfect ground image's sign, is the field the
// ground itself reflects, as a plate reflection takes it (the radiator's
// field at the mirror point, mirrored, then reflected): for incidence
// normal, oblique and grazing, on a field with a part along each axis.
TEST(RayPathTest, GroundsMirrorPlanePassesWhatTheGroundReflects) {
    std::unique_ptr<Plate> ground(
        HorizontalPlate(100, -1e9, 1e9, -1e9, 1e9, 0.0, {{1e9, 0.01, 10.0, 1.0}}));
    ground->SetFrequency(299.7925);
    const std::unique_ptr<Plate> plane(ground->MirrorPlane());
    EXPECT_NE(0, plane->IsTransparent());
    const ComplexVector value(Vector3(0.3, -0.2, 0.1), Vector3(0.7, 0.4, -0.5));
    const Vector3 point(0.4, -0.3, 1.5);
    for (double theta : {0.0, 0.5, 1.3, 1.56}) {
        const Vector3 incident(std::sin(theta) * 0.6, std::sin(theta) * 0.8, -std::cos(theta));
        const Vector3 reflected = ground->MirrorDirection(incident);
        ElecFieldCSC byGround;
        byGround.PartVector(1) = value;
        MirrorToImage(byGround, *ground, point);
        ground->ReflectIncidentEField(byGround, incident, reflected);
        ElecFieldCSC byPlane;
        byPlane.PartVector(1) = value;
        plane->TransmitEField(byPlane, incident);
        MirrorToImage(byPlane, *ground, point);
        byPlane.Multiply(Complex(-1.0, 0.0));
        const ComplexVector a = byGround.PartVector(1);
        const ComplexVector b = byPlane.PartVector(1);
        // The same coefficients by two routes: a few roundings.
        EXPECT_LT(Abs(a.x - b.x) + Abs(a.y - b.y) + Abs(a.z - b.z), 1e-14) << theta;
    }
}

}  // namespace
}  // namespace orvo
