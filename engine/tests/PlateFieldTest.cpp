// Plate field operators against closed forms: image theory on a perfect
// conductor, Fresnel coefficients of a half space, power balance of a
// lossless slab, and E and H reflected alike.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Complex.h"
#include "ComplexVector.h"
#include "Constants.h"
#include "DielectricLayer.h"
#include "Edge.h"
#include "ElecField.h"
#include "MagneticField.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {
namespace {

// A large square in z = 0 (normal +z), with at most one layer.
std::unique_ptr<Plate> SquarePlate(bool layered, double thickness, double permittivity,
                                   int transparent) {
    const Vector3 corners[] = {Vector3(-5, -5, 0), Vector3(5, -5, 0), Vector3(5, 5, 0),
                               Vector3(-5, 5, 0)};
    PVector<Edge> edges(5);
    for (int i = 1; i <= 4; ++i) edges[i] = new Edge(corners[i - 1], corners[i % 4]);
    PVector<DielectricLayer> layers(2);
    if (layered) layers[1] = new DielectricLayer(thickness, 0.0, permittivity, 1.0);
    auto plate = std::make_unique<Plate>(1, 4, edges, layered ? 1 : 0, layers, transparent);
    plate->SetFrequency(SPEED_OF_LIGHT);
    return plate;
}

// The unit direction of a ray coming down onto z = 0 at theta from the
// normal, in the plane at azimuth phi.
Vector3 Incoming(double theta, double phi) {
    return Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                   -std::cos(theta));
}

ComplexVector FieldOf(const Vector3& re, const Vector3& im) { return ComplexVector(re, im); }

void ExpectVector(const ComplexVector& expected, const ComplexVector& actual, double tolerance) {
    const Complex e[] = {expected.x, expected.y, expected.z};
    const Complex a[] = {actual.x, actual.y, actual.z};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(e[i].re, a[i].re, tolerance) << "component " << i;
        EXPECT_NEAR(e[i].im, a[i].im, tolerance) << "component " << i;
    }
}

// Compares every part of two magnetic fields.
void ExpectSameH(MagneticField& expected, MagneticField& actual) {
    for (int part = 1; part <= 3; ++part) {
        ExpectVector(ComplexVector(expected.Component1(part), expected.Component2(part),
                                   expected.Component3(part)),
                     ComplexVector(actual.Component1(part), actual.Component2(part),
                                   actual.Component3(part)),
                     4e-15);
    }
}

double Power(const ComplexVector& v) {
    return Abs(v.x) * Abs(v.x) + Abs(v.y) * Abs(v.y) + Abs(v.z) * Abs(v.z);
}

// A field transverse to d: a mix of both polarisations with complex weights.
ComplexVector TransverseField(const Vector3& d) {
    const Vector3 u = Vector3(0, 0, 1).Cross(d).Normalized();
    const Vector3 w = d.Cross(u);
    return FieldOf(u * 0.6 + w * 0.3, u * -0.2 + w * 0.7);
}

// Image theory: on a perfect conductor the reflected field is minus the
// mirror image of the incident one (tangential part reversed, normal part
// kept), expressed about the reflected ray.
TEST(PlateReflection, PerfectConductorMatchesImageTheory) {
    const auto plate = SquarePlate(false, 0.0, 1.0, 0);
    for (double thetaDegrees : {20.0, 45.0, 70.0, 85.0}) {
        const Vector3 in = Incoming(thetaDegrees * PI / 180.0, 0.7);
        const Vector3 out = plate->MirrorDirection(in);
        const ComplexVector incident = TransverseField(in);
        ElecFieldCSC field;
        field.PartVector(1) = incident;
        plate->ReflectEField(field, in, out);
        const ComplexVector image(Complex(-incident.x.re, -incident.x.im),
                                  Complex(-incident.y.re, -incident.y.im), incident.z);
        // Fields of order 1: a few roundings.
        ExpectVector(image, field.PartVector(1), 1e-14);
    }
}

TEST(PlateReflection, PerfectConductorIncidentFrameIsMinusOne) {
    const auto plate = SquarePlate(false, 0.0, 1.0, 0);
    for (double thetaDegrees : {0.0, 30.0, 60.0}) {
        const Vector3 in = Incoming(thetaDegrees * PI / 180.0, 0.2);
        const ComplexVector incident = TransverseField(in);
        ElecFieldCSC field;
        field.PartVector(1) = incident;
        plate->ReflectIncidentEField(field, in, plate->MirrorDirection(in));
        ExpectVector(incident * Complex(-1.0, 0.0), field.PartVector(1), 1e-14);
    }
}

// Fresnel coefficients of a half space of relative permittivity 4 at 60
// degrees: with ct = cos theta and st = sin theta,
// R perp = (ct - sqrt(4 - st^2)) / (ct + sqrt(4 - st^2)),
// R par = (4 ct - sqrt(4 - st^2)) / (4 ct + sqrt(4 - st^2)).
TEST(PlateReflection, HalfSpaceGivesFresnelCoefficients) {
    const auto plate = SquarePlate(true, 1e9, 4.0, 0);
    const double theta = 60.0 * PI / 180.0;
    const double ct = std::cos(theta);
    const double root = std::sqrt(4.0 - std::sin(theta) * std::sin(theta));
    const double rPerp = (ct - root) / (ct + root);
    const double rPar = (4.0 * ct - root) / (4.0 * ct + root);
    const Vector3 in = Incoming(theta, 0.0);
    const Vector3 u = Vector3(0, 0, 1).Cross(in).Normalized();
    const Vector3 w = in.Cross(u);
    ElecFieldCSC field;
    field.PartVector(1) = FieldOf(u + w, Vector3());
    plate->ReflectIncidentEField(field, in, plate->MirrorDirection(in));
    ExpectVector(FieldOf(u * rPerp - w * rPar, Vector3()), field.PartVector(1), 1e-14);
    // Normal incidence: (1 - 2) / (1 + 2).
    ElecFieldCSC normal;
    normal.PartVector(1) = FieldOf(Vector3(1, 0, 0), Vector3());
    plate->ReflectEField(normal, Vector3(0, 0, -1), Vector3(0, 0, 1));
    ExpectVector(FieldOf(Vector3(-1.0 / 3.0, 0, 0), Vector3()), normal.PartVector(1), 1e-14);
}

// A lossless slab neither gains nor loses power: for each polarisation
// |R|^2 + |T|^2 = 1.
TEST(PlateTransmission, LosslessSlabConservesPower) {
    const auto plate = SquarePlate(true, 0.13, 3.5, 1);
    for (double thetaDegrees : {0.0, 25.0, 50.0, 75.0}) {
        const Vector3 in = Incoming(thetaDegrees * PI / 180.0, 1.1);
        const Vector3 u =
            thetaDegrees == 0.0 ? Vector3(1, 0, 0) : Vector3(0, 0, 1).Cross(in).Normalized();
        const Vector3 w = in.Cross(u);
        for (const Vector3& polarisation : {u, w}) {
            ElecFieldCSC reflected;
            reflected.PartVector(1) = FieldOf(polarisation, Vector3());
            plate->ReflectIncidentEField(reflected, in, plate->MirrorDirection(in));
            ElecFieldCSC transmitted;
            transmitted.PartVector(1) = FieldOf(polarisation, Vector3());
            plate->TransmitEField(transmitted, in);
            EXPECT_NEAR(1.0, Power(reflected.PartVector(1)) + Power(transmitted.PartVector(1)),
                        1e-13)
                << thetaDegrees << " degrees";
            EXPECT_GT(Power(reflected.PartVector(1)), 1e-4);
        }
    }
}

// The reflected H of a plane wave is d x E / eta of the reflected E, both in
// the incident frame: the magnetic operator must give each polarisation its
// own coefficient.
TEST(PlateReflection, MagneticFieldFollowsElectricField) {
    for (int transparent : {0, 1}) {
        const auto plate = SquarePlate(true, 0.07, 5.0, transparent);
        const Vector3 in = Incoming(40.0 * PI / 180.0, -0.4);
        ElecFieldCSC field;
        field.PartVector(1) = TransverseField(in);
        MagneticFieldCSC h;
        h.SetFromFarEField(field, in);
        plate->ReflectHField(h, in, plate->MirrorDirection(in));
        plate->ReflectIncidentEField(field, in, plate->MirrorDirection(in));
        MagneticFieldCSC expected;
        expected.SetFromFarEField(field, in);
        ExpectSameH(expected, h);
        if (!transparent) continue;
        ElecFieldCSC through;
        through.PartVector(1) = TransverseField(in);
        MagneticFieldCSC hThrough;
        hThrough.SetFromFarEField(through, in);
        plate->TransmitHField(hThrough, in);
        plate->TransmitEField(through, in);
        expected.SetFromFarEField(through, in);
        ExpectSameH(expected, hThrough);
    }
}

TEST(PlateTransmission, OpaquePlateIsFatal) {
    for (bool layered : {false, true}) {
        const auto plate = SquarePlate(layered, 0.1, 2.0, 0);
        ElecFieldCSC field;
        try {
            plate->TransmitEField(field, Vector3(0, 0, -1));
            ADD_FAILURE() << "transmission through an opaque plate";
        } catch (const FatalError& error) {
            EXPECT_EQ("Plate", error.Context());
            EXPECT_EQ("Requesting transmitted field from non-transparent plate", error.Message());
        }
        MagneticFieldCSC h;
        EXPECT_THROW(plate->TransmitHField(h, Vector3(0, 0, -1)), FatalError);
    }
}

}  // namespace
}  // namespace orvo
