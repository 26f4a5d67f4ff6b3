// The thin-wire and point-dipole kernels against physics: the near field of
// a segment against the integral of current-element fields, the far field
// against the Hertzian dipole and the radiation integral, the near field far
// away against the far field, the self term against the thin-wire reduced
// kernel and the radiation resistance of a short dipole, reciprocity, and the
// magnetic field against Biot-Savart.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "CSCPropagatorTW.h"
#include "FieldTestSupport.h"
#include "GeometryFunctions.h"
#include "PhaseSineCosine.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::CapturedOutput;
using test::Cd;
using test::CVec;
using test::ExpectNear;
using test::kEta0;
using test::kPiD;
using test::kWaveNumberD;
using test::LocalCoordinates;
using test::SegmentWithCurrent;
using test::TestFieldStore;
using test::ToCd;
using test::ToVec;
using test::Vec;

class KernelTest : public testing::Test {
public:
    KernelTest() { InitConstants(); }

    // The field of part (1..3) of segment per unit coefficient at a global
    // point, as global components: the kernel's local components turned with
    // the segment's axis and radial direction, as the radiator does.
    CVec PartField(SegmentWithCurrent& segment, const Vector3& point, double observationRadius,
                   int part) {
        const test::LocalPoint local = LocalCoordinates(segment, point, observationRadius);
        ElecField* field = kernel.ThinWireField(segment, local.rho, local.z, 0);
        field->FromLocalFrame(segment.GetDirection(), local.radial);
        const ComplexVector& v = field->PartVector(part);
        const CVec result{ToCd(v.x), ToCd(v.y), ToCd(v.z)};
        field->Release();
        return result;
    }

protected:
    TestFieldStore store;
    CSCPropagatorTW kernel{&store};
};

double Magnitude(const CVec& v) {
    return std::sqrt(std::norm(v[0]) + std::norm(v[1]) + std::norm(v[2]));
}

void ExpectVectorNear(const CVec& expected, const CVec& actual, double relative,
                      const std::string& what) {
    // The floor covers components that vanish by symmetry.
    const double tolerance = relative * Magnitude(expected) + 1e-9;
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(std::abs(actual[i] - expected[i]), tolerance)
            << what << " component " << i + 1 << ": expected " << expected[i] << " got "
            << actual[i];
    }
}

// ---- near field ---------------------------------------------------------------

struct NearCase {
    double length;
    Vector3 point;  // the segment runs along z through the origin
};

TEST_F(KernelTest, ExactFieldOfEachPartIsTheSumOfItsCurrentElements) {
    const NearCase cases[] = {
        {0.1, Vector3(0.05, 0.0, 0.0)},     {0.1, Vector3(0.0, 0.05, 0.08)},
        {0.1, Vector3(0.2, 0.1, 0.3)},      {0.1, Vector3(-0.3, 0.0, -0.5)},
        {0.25, Vector3(0.02, 0.0, 0.1)},    {0.45, Vector3(0.1, 0.1, 0.0)},
        {0.02, Vector3(0.004, 0.0, 0.011)},
    };
    for (const NearCase& c : cases) {
        SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.5 * c.length),
                                   Vector3(0.0, 0.0, 0.5 * c.length), 0.001);
        for (int part = 1; part <= 3; ++part) {
            const CVec reference = test::SegmentFieldByQuadrature(
                Vec{0, 0, 0}, Vec{0, 0, 1}, c.length, test::PartShape(part), ToVec(c.point), false);
            // Romberg's rule stops at a relative change of 1e-4 (1.4e-5
            // seen).
            ExpectVectorNear(reference, PartField(segment, c.point, 0.0, part), 2e-4,
                             "part " + std::to_string(part) + " L " + std::to_string(c.length));
        }
    }
    EXPECT_EQ(store.OnLoan(), 0);
}

TEST_F(KernelTest, ClosedFormBeyondTheApproximationDistanceIsThePointDipole) {
    // A short segment (kL = 0.31) seen from 2 and 5 wavelengths: the point
    // dipole leaves out the array factor sin(X) / X, X = kL cos(t) / 2, which
    // differs from 1 by up to (kL)^2 / 24 = 0.4 %, and terms of order (L/R)^2.
    SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.025), Vector3(0.0, 0.0, 0.025), 0.001);
    for (const Vector3& point : {Vector3(2.0, 0.0, 0.0), Vector3(1.0, 2.0, 4.0)}) {
        for (int part = 1; part <= 3; ++part) {
            const CVec reference = test::SegmentFieldByQuadrature(
                Vec{0, 0, 0}, Vec{0, 0, 1}, 0.05, test::PartShape(part), ToVec(point), false);
            if (part == 2) {
                // The odd part has no dipole moment: its field is a quadrupole's.
                EXPECT_LT(Magnitude(PartField(segment, point, 0.0, part)), 1e-12);
                continue;
            }
            ExpectVectorNear(reference, PartField(segment, point, 0.0, part), 5e-3, "dipole");
        }
    }
}

TEST_F(KernelTest, DistanceEqualToTheApproximationDistanceTakesTheClosedForm) {
    SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.2), Vector3(0.0, 0.0, 0.2), 0.001);
    kernel.SetApproximationDistance(0.5);
    ElecField* atDistance = kernel.ThinWireField(segment, 0.5, 0.0, 0);
    ElecField* closed = kernel.ApproximateField(segment, 0.5, 0.0);
    ElecField* exact = kernel.ExactField(segment, 0.5, 0.0, 0);
    for (int part = 1; part <= 3; ++part) {
        EXPECT_EQ(atDistance->E1Component(part), closed->E1Component(part));
        EXPECT_EQ(atDistance->E2Component(part), closed->E2Component(part));
    }
    // A 0.4 wavelength segment at 0.5 wavelengths is no point dipole.
    EXPECT_GT(Abs(exact->E1Component(1) - closed->E1Component(1)),
              0.01 * Abs(exact->E1Component(1)));
    for (ElecField* field : {atDistance, closed, exact}) field->Release();
    EXPECT_EQ(store.OnLoan(), 0);
}

// ---- far field ------------------------------------------------------------------

// The far field, without e^{-jkr}/r, of current(s) on a segment: -j eta/2 times
// the integral of current(s) e^{jk r.(c + s u)} ds (k = 2 pi).
CVec FarFieldByQuadrature(const Vec& c, const Vec& u, double length,
                          const test::CurrentShape& current, const Vec& direction) {
    const int intervals = 2000;
    const double h = length / intervals;
    Cd sum;
    for (int i = 0; i <= intervals; ++i) {
        const double s = -0.5 * length + i * h;
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        const double phase =
            kWaveNumberD * test::DotD(direction, test::Plus(c, test::Scaled(u, s)));
        sum += current(s) * std::exp(Cd(0.0, phase)) * (weight * h / 3.0);
    }
    const Cd factor = Cd(0.0, -kEta0 / 2.0) * sum;
    return CVec{factor * u[0], factor * u[1], factor * u[2]};
}

// The theta and phi components of a cartesian far field.
std::pair<Cd, Cd> ThetaPhi(const CVec& e, double theta, double phi) {
    const Vec thetaHat{std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi),
                       -std::sin(theta)};
    const Vec phiHat{-std::sin(phi), std::cos(phi), 0.0};
    return {e[0] * thetaHat[0] + e[1] * thetaHat[1] + e[2] * thetaHat[2],
            e[0] * phiHat[0] + e[1] * phiHat[1] + e[2] * phiHat[2]};
}

TEST_F(KernelTest, FarFieldOfAShortSegmentIsTheHertzianDipole) {
    // E-theta = j eta I L sin(theta) / 2 (times e^{-jkr}/r), for a z-directed
    // element of length L at the origin; a segment of 0.01 wavelengths differs
    // from it by its array factor, at most (kL)^2 / 24 = 1.6e-4.
    const double length = 0.01;
    SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.005), Vector3(0.0, 0.0, 0.005), 0.0001);
    segment.SetCurrent(Complex(2.0, -1.0), Complex(), Complex());
    const Cd current(2.0, -1.0);
    for (const double theta : {0.1, 0.7, (kPiD / 2.0), 2.5}) {
        for (const double phi : {0.0, 1.2, 4.0}) {
            FieldVector* far = kernel.FarField(segment, theta, phi);
            far->ToSpherical(theta, phi, 1.0);
            const Cd expected = Cd(0.0, kEta0 / 2.0) * current * length * std::sin(theta);
            ExpectNear(expected, far->ETheta(), 1e-9, 3e-4, "E-theta");
            // None along phi but rounding.
            EXPECT_LT(Abs(far->EPhi()), 1e-14 * Abs(far->ETheta()));
            far->Release();
        }
    }
}

TEST_F(KernelTest, FarFieldOfEachPartIsTheRadiationIntegral) {
    // An oblique segment off the origin carrying all three parts, including
    // the end-fire direction where the direction cosine is 1 and the
    // broadside one where it is 0.
    const Vector3 end1(0.3, -0.2, 0.1);
    const Vector3 end2(0.5, 0.1, 0.35);
    SegmentWithCurrent segment(&store, end1, end2, 0.001);
    const Vec c = ToVec(segment.GetCentre());
    const Vec u = ToVec(segment.GetDirection());
    const double length = segment.GetLength();
    const double axisTheta = std::acos(segment.GetDirection().z);
    const double axisPhi = std::atan2(segment.GetDirection().y, segment.GetDirection().x);
    const std::pair<double, double> directions[] = {
        {0.3, 0.4}, {1.9, 5.0}, {axisTheta, axisPhi}, {axisTheta + (kPiD / 2.0), axisPhi}};
    const Cd coefficients[] = {Cd(1.0, 0.5), Cd(-0.3, 2.0), Cd(0.7, -1.1)};
    segment.SetCurrent(Complex(1.0, 0.5), Complex(-0.3, 2.0), Complex(0.7, -1.1));
    const test::CurrentShape shape = [&](double s) {
        return coefficients[0] + coefficients[1] * std::sin(kWaveNumberD * s) +
               coefficients[2] * std::cos(kWaveNumberD * s);
    };
    for (const auto& [theta, phi] : directions) {
        const Vec direction{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                            std::cos(theta)};
        const auto [eTheta, ePhi] =
            ThetaPhi(FarFieldByQuadrature(c, u, length, shape, direction), theta, phi);
        FieldVector* far = kernel.FarField(segment, theta, phi);
        far->ToSpherical(theta, phi, 1.0);
        const double scale = std::abs(eTheta) + std::abs(ePhi) + 1.0;
        // The quadrature has converged; the engine's eta / (4 pi), tabulated
        // as 29.979221, is 4.8e-9 above 376.73 / (4 pi).
        ExpectNear(eTheta, far->ETheta(), 2e-8 * scale, 0.0, "E-theta");
        ExpectNear(ePhi, far->EPhi(), 2e-8 * scale, 0.0, "E-phi");
        far->Release();
    }
}

// The transverse components of the total near field of segment at a point r
// wavelengths away in (theta, phi) and of its far field times e^{-jkr} / r.
void ExpectFarFieldAt(KernelTest& test, CSCPropagatorTW& kernel, SegmentWithCurrent& segment,
                      double r, double theta, double phi, double relative) {
    const Vector3 point(r * std::sin(theta) * std::cos(phi), r * std::sin(theta) * std::sin(phi),
                        r * std::cos(theta));
    CVec near{};
    for (int part = 1; part <= 3; ++part) {
        const CVec field = test.PartField(segment, point, 0.0, part);
        const auto& current = segment.Coefficients();
        const Cd coefficient =
            ToCd(part == 1 ? current.A() : (part == 2 ? current.B() : current.C()));
        for (int i = 0; i < 3; ++i) near[i] += field[i] * coefficient;
    }
    const auto [nearTheta, nearPhi] = ThetaPhi(near, theta, phi);
    FieldVector* far = kernel.FarField(segment, theta, phi);
    far->ToSpherical(theta, phi, 1.0);
    const Cd wave = std::exp(Cd(0.0, -kWaveNumberD * r)) / r;
    const Cd farTheta = ToCd(far->ETheta()) * wave;
    const Cd farPhi = ToCd(far->EPhi()) * wave;
    const double tolerance = relative * (std::abs(farTheta) + std::abs(farPhi));
    EXPECT_LE(std::abs(nearTheta - farTheta), tolerance) << nearTheta << " vs " << farTheta;
    EXPECT_LE(std::abs(nearPhi - farPhi), tolerance) << nearPhi << " vs " << farPhi;
    far->Release();
}

TEST_F(KernelTest, NearFieldFarAwayIsTheFarFieldTimesTheSphericalWave) {
    const std::pair<double, double> directions[] = {{0.6, 0.3}, {1.4, 2.2}, {2.8, 4.4}};
    // The integrated field of an oblique 0.22 wavelength segment carrying all
    // three parts, at 300 wavelengths.
    kernel.SetApproximationDistance(1000.0);
    SegmentWithCurrent segment(&store, Vector3(-0.1, 0.05, -0.1), Vector3(0.1, -0.05, 0.1), 0.001);
    segment.SetCurrent(Complex(0.4, 0.2), Complex(1.0, -0.5), Complex(-0.8, 0.3));
    for (const auto& [theta, phi] : directions) {
        ExpectFarFieldAt(*this, kernel, segment, 300.0, theta, phi, 0.01);
    }
    // The closed form of a 0.02 wavelength segment: it keeps the dipole
    // moments of the constant and cosine parts, exact to (kL)^2 / 24.
    kernel.SetApproximationDistance(1.0);
    SegmentWithCurrent shortSegment(&store, Vector3(-0.01, 0.005, -0.01),
                                    Vector3(0.01, -0.005, 0.01), 0.001);
    shortSegment.SetCurrent(Complex(0.4, 0.2), Complex(), Complex(-0.8, 0.3));
    for (const auto& [theta, phi] : directions) {
        ExpectFarFieldAt(*this, kernel, shortSegment, 300.0, theta, phi, 0.005);
    }
}

// ---- self term -----------------------------------------------------------------

// The axial field at the surface of a thin segment (half length h, radius a)
// at its centre for a unit constant current, from the reduced thin-wire
// kernel: -j eta / (4 pi k) [2 h D(R_h) + k^2 (2 asinh(h / a) + the integral of
// (e^{-jkR} - 1) / R)], R = sqrt(s^2 + a^2), D(R) = -(1 + jkR) e^{-jkR} / R^3.
// The static part 2 asinh(h / a) is the known integral of 1 / R.
Cd ReducedKernelSelfField(double h, double a) {
    const double k = kWaveNumberD;
    const int intervals = 4000;
    const double step = 2.0 * h / intervals;
    Cd regular;
    for (int i = 0; i <= intervals; ++i) {
        const double s = -h + i * step;
        const double r = std::sqrt(s * s + a * a);
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        regular += (std::exp(Cd(0.0, -k * r)) - 1.0) / r * (weight * step / 3.0);
    }
    const double rh = std::sqrt(h * h + a * a);
    const Cd d = -Cd(1.0, k * rh) * std::exp(Cd(0.0, -k * rh)) / (rh * rh * rh);
    const Cd bracket = 2.0 * h * d + k * k * (2.0 * std::asinh(h / a) + regular);
    return Cd(0.0, -kEta0 / (4.0 * kPiD * k)) * bracket;
}

TEST_F(KernelTest, SelfTermMatchesTheReducedKernelAndTheShortDipoleResistance) {
    const std::pair<double, double> segments[] = {
        {0.02, 0.0005}, {0.05, 0.001}, {0.1, 0.0001}, {0.2, 0.005}};
    for (const auto& [length, radius] : segments) {
        SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.5 * length),
                                   Vector3(0.0, 0.0, 0.5 * length), radius);
        ElecField* self = kernel.ThinWireField(segment, radius, 0.0, 1);
        const Complex ez = self->E1Component(1);
        // The Romberg steps converge to 1e-4 each.
        ExpectNear(ReducedKernelSelfField(0.5 * length, radius), ez, 0.0, 1e-3, "self term");
        // The half-segment integral with the static part in closed form agrees
        // with integrating the whole segment directly.
        ElecField* direct = kernel.ThinWireField(segment, radius, 0.0, 0);
        ExpectNear(ToCd(direct->E1Component(1)), ez, 0.0, 1e-3, "direct integration");
        // By symmetry the centre sees no axial field of the odd part and no
        // radial field of the even parts: zero but for rounding.
        EXPECT_LT(Abs(self->E1Component(2)), 1e-13 * Abs(ez));
        EXPECT_LT(Abs(self->E2Component(1)), 1e-13 * Abs(ez));
        if (length <= 0.05) {
            // -E L is the input impedance of a short dipole with a uniform
            // current, whose real part is the radiation resistance
            // 80 pi^2 (L / lambda)^2 ohms (Balanis, Antenna Theory, 4-19).
            const double resistance = 80.0 * kPiD * kPiD * length * length;
            EXPECT_NEAR(-ez.re * length, resistance, 0.01 * resistance);
        }
        self->Release();
        direct->Release();
    }
}

// ---- reciprocity ---------------------------------------------------------------

// The reaction of the field of part i of a on part j of b: the integral over
// b of E_a,i . u_b f_j(s) ds, by Simpson's rule over the field at points of
// b's axis seen with observation radius.
Cd Reaction(KernelTest& test, SegmentWithCurrent& a, int i, SegmentWithCurrent& b, int j,
            double radius) {
    const int intervals = 60;
    const double length = b.GetLength();
    const double h = length / intervals;
    const test::CurrentShape shape = test::PartShape(j);
    Cd sum;
    for (int n = 0; n <= intervals; ++n) {
        const double s = -0.5 * length + n * h;
        const double weight = (n == 0 || n == intervals) ? 1.0 : (n % 2 == 1 ? 4.0 : 2.0);
        const Vector3 point = b.GetCentre() + b.GetDirection() * s;
        const CVec e = test.PartField(a, point, radius, i);
        const Vec u = ToVec(b.GetDirection());
        sum += (e[0] * u[0] + e[1] * u[1] + e[2] * u[2]) * shape(s) * (weight * h / 3.0);
    }
    return sum;
}

TEST_F(KernelTest, FieldsAreReciprocal) {
    // The reaction of a on b equals that of b on a (Lorentz reciprocity),
    // for every pair of current parts, equal and unequal segments, parallel,
    // collinear and skew.
    kernel.SetApproximationDistance(10.0);
    const double radius = 0.001;
    struct Pair {
        Vector3 a1, a2, b1, b2;
    };
    const Pair pairs[] = {
        {Vector3(0, 0, -0.05), Vector3(0, 0, 0.05), Vector3(0.1, 0, 0.02), Vector3(0.1, 0, 0.12)},
        {Vector3(0, 0, -0.05), Vector3(0, 0, 0.05), Vector3(0, 0, 0.1), Vector3(0, 0, 0.2)},
        {Vector3(0, 0, 0), Vector3(0.1, 0, 0), Vector3(0.05, 0.08, 0.05),
         Vector3(0.05, 0.15, 0.12)},
        {Vector3(-0.06, 0, 0), Vector3(0.06, 0.02, 0), Vector3(0.2, -0.1, 0.1),
         Vector3(0.25, 0.05, 0.1)},
    };
    for (const Pair& pair : pairs) {
        SegmentWithCurrent a(&store, pair.a1, pair.a2, radius, 1);
        SegmentWithCurrent b(&store, pair.b1, pair.b2, radius, 2);
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                const Cd ab = Reaction(*this, a, i, b, j, radius);
                const Cd ba = Reaction(*this, b, j, a, i, radius);
                EXPECT_LE(std::abs(ab - ba), 2e-4 * std::abs(ab) + 1e-5)
                    << "parts " << i << ", " << j << ": " << ab << " vs " << ba;
            }
        }
    }
}

// ---- magnetic field ------------------------------------------------------------

TEST_F(KernelTest, MagneticFieldOfEachPartIsBiotSavart) {
    // Points beside the segment, near its end, at negative z, and close to the
    // axis beyond the end (rho / (|z| - L/2) below 0.001: the near-axis forms).
    const double length = 0.2;
    SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.1), Vector3(0.0, 0.0, 0.1), 0.001);
    const Vector3 points[] = {Vector3(0.05, 0.0, 0.0), Vector3(0.0, 0.03, 0.09),
                              Vector3(0.2, 0.1, -0.3), Vector3(0.0003, 0.0, 0.45),
                              Vector3(0.0, -0.0002, -0.6)};
    for (const Vector3& point : points) {
        const test::LocalPoint local = LocalCoordinates(segment, point, 0.0);
        MagneticField* h = kernel.HField(segment, local.rho, local.z);
        h->SetCrossProduct(segment.GetDirection(), local.radial);
        for (int part = 1; part <= 3; ++part) {
            const CVec reference =
                test::SegmentFieldByQuadrature(Vec{0, 0, 0}, Vec{0, 0, 1}, length,
                                               test::PartShape(part), ToVec(point), true, 20000);
            const CVec actual{ToCd(h->Component1(part)), ToCd(h->Component2(part)),
                              ToCd(h->Component3(part))};
            // The constant part's integral stops at a relative change of
            // 1e-4 (1.6e-5 seen).
            ExpectVectorNear(reference, actual, 3e-4, "H part " + std::to_string(part));
        }
        h->Release();
    }
}

TEST_F(KernelTest, MagneticFieldVanishesOnTheAxis) {
    SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.1), Vector3(0.0, 0.0, 0.1), 0.001);
    auto* h = static_cast<MagneticFieldCSC*>(kernel.HField(segment, 0.0, 0.5));
    EXPECT_EQ(h->ConstantFactor(), Complex());
    EXPECT_EQ(h->SineFactor(), Complex());
    EXPECT_EQ(h->CosineFactor(), Complex());
    h->Release();
}

// ---- on the axis -----------------------------------------------------------------

TEST_F(KernelTest, OnTheAxisBeyondTheEndTheFieldIsTheAxialLimit) {
    SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.05), Vector3(0.0, 0.0, 0.05), 0.001);
    for (const double approximationDistance : {1.0, 0.0}) {
        kernel.SetApproximationDistance(approximationDistance);
        for (const double z : {0.3, -0.12}) {
            const Vector3 point(0.0, 0.0, z);
            for (int part = 1; part <= 3; ++part) {
                const CVec reference = test::SegmentFieldByQuadrature(
                    Vec{0, 0, 0}, Vec{0, 0, 1}, 0.1, test::PartShape(part), ToVec(point), false);
                const CVec actual = PartField(segment, point, 0.0, part);
                for (const Cd& component : actual) EXPECT_TRUE(std::isfinite(std::abs(component)));
                // Romberg's 1e-4, as above.
                if (approximationDistance > 0.0) ExpectVectorNear(reference, actual, 2e-4, "axis");
                EXPECT_EQ(actual[0], Cd());
                EXPECT_EQ(actual[1], Cd());
            }
        }
    }
}

TEST_F(KernelTest, PointOnTheCurrentFilamentIsRefused) {
    // Observation radius 0 on the segment's own axis: the filament's field is
    // infinite there, by the exact kernel (KH 1) and by the closed form at its
    // centre (KH 0).
    SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.05), Vector3(0.0, 0.0, 0.05), 0.001, 7);
    const std::string message =
        "Propagator : Observation point on the current filament of segment 7, where its field "
        "is infinite";
    EXPECT_EQ(test::FatalText([&] { kernel.ThinWireField(segment, 0.0, 0.02, 0); }), message);
    EXPECT_EQ(test::FatalText([&] { kernel.ThinWireField(segment, 0.0, 0.05, 0); }), message);
    EXPECT_EQ(test::FatalText([&] { kernel.ThinWireField(segment, 0.0, 0.0, 1); }), message);
    kernel.SetApproximationDistance(0.0);
    EXPECT_EQ(test::FatalText([&] { kernel.ThinWireField(segment, 0.0, 0.0, 1); }), message);
}

// ---- far-zone field at a point and element values --------------------------------

TEST_F(KernelTest, FarZoneFieldAtAPointIsTheHertzianDipole) {
    // E = theta^ j eta k I L sin(theta) e^{-jkR} / (4 pi R) for a short segment.
    SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.005), Vector3(0.0, 0.0, 0.005), 0.0001);
    segment.SetCurrent(Complex(1.0, 1.0), Complex(), Complex());
    for (const Vector3& point : {Vector3(1000.0, 0.0, 0.0), Vector3(300.0, 400.0, 500.0)}) {
        ElecField* field = kernel.Field(segment, point, 0.0);
        const ComplexVector total = field->TotalVector();
        const double r = point.Length();
        const double sinTheta = std::sqrt(1.0 - (point.z / r) * (point.z / r));
        const Vec thetaHat{point.z / r * point.x / (r * sinTheta),
                           point.z / r * point.y / (r * sinTheta), -sinTheta};
        // 30 ohms is the engine's eta / (4 pi). The point dipole leaves out
        // the segment's array factor, within (kL)^2 / 24 = 1.6e-4 of 1; the
        // phase at 1000 wavelengths is good to 1e-12.
        const Cd amplitude = Cd(0.0, 30.0 * kWaveNumberD * 0.01 * sinTheta) * Cd(1.0, 1.0) *
                             std::exp(Cd(0.0, -kWaveNumberD * r)) / r;
        ExpectNear(amplitude * thetaHat[0], total.x, 0.0, 4e-4, "x");
        ExpectNear(amplitude * thetaHat[1], total.y, 1e-12, 4e-4, "y");
        ExpectNear(amplitude * thetaHat[2], total.z, 0.0, 4e-4, "z");
        field->Release();
    }
}

// The far-zone field projected with the plane of e1 and e2 (a wedge's face
// normal and face vector: the edge rays' slope field) changes continuously
// with the direction from the segment to the point, on the line of its axis
// too, ahead of it and behind it: there it is the transverse part of o (the
// direction in that plane facing the point) times c F, whatever transverse
// frame is taken. Pairs of directions 1e-7 radian apart, at the angle theta
// from the axis, give fields 1e-7 of themselves apart, well within 1e-5.
// Before, the frame was undefined behind the segment (a zero field on the
// line, a full one a rounding off it) and fixed to x and y ahead of it
// within acos 0.999 of the axis, which is transverse only to a segment
// along z: a step where that cone begins for any other.
TEST_F(KernelTest, ProjectedFarZoneFieldIsContinuousUpToTheAxisLine) {
    const Vector3 e1(1.0, 0.0, 0.0);
    const Vector3 e2(0.0, 0.0, 1.0);
    // Points 0.3 from the centre along the axis (negative: behind) and
    // across it; pairs 3e-8 across apart, 1e-7 radian as seen from the
    // centre.
    const double coneEdge = 0.3 * std::tan(std::acos(0.999));
    const struct {
        const char* name;
        double along;
        double across;
    } pairs[] = {
        {"on the line ahead", 0.3, 0.0},
        {"on the line behind", -0.3, 0.0},
        {"across the cone's edge", 0.3, coneEdge - 1.5e-8},
    };
    for (const Vector3& axis : {Vector3(0.0, 0.0, 1.0), Vector3(0.6, 0.0, 0.8)}) {
        SegmentWithCurrent segment(&store, axis * -0.03, axis * 0.03, 0.001);
        const Vector3 side = axis.Cross(Vector3(0.0, 1.0, 0.0)).Normalized();
        const auto field = [&](double along, double across) {
            ElecField* lent = kernel.FieldAlong(segment, axis * along + side * across, e1, e2, 0.0);
            const ComplexVector v = lent->TotalVector();
            lent->Release();
            return std::vector<Cd>{ToCd(v.x), ToCd(v.y), ToCd(v.z)};
        };
        for (const auto& p : pairs) {
            const std::vector<Cd> a = field(p.along, p.across);
            const std::vector<Cd> b = field(p.along, p.across + 3e-8);
            double size = 0.0;
            double apart = 0.0;
            for (std::size_t i = 0; i < 3; ++i) {
                size += std::norm(b[i]);
                apart += std::norm(a[i] - b[i]);
            }
            ASSERT_GT(size, 0.0) << p.name;
            EXPECT_LE(std::sqrt(apart), 1e-5 * std::sqrt(size))
                << p.name << ", axis (" << axis.x << ", " << axis.y << ", " << axis.z << ")";
        }
    }
}

TEST_F(KernelTest, ElementValueIsTheCurrentMomentTowardsThePoint) {
    // G = the integral of I(s) e^{jk d.(c + s u)} ds for the unit direction d
    // from the centre to the point; a segment in z = 0 equals its image.
    SegmentWithCurrent segment(&store, Vector3(0.1, 0.2, 0.0), Vector3(0.3, 0.1, 0.0), 0.001);
    segment.SetCurrent(Complex(1.0, 0.0), Complex(0.5, 0.5), Complex(-1.0, 0.2));
    const Cd a(1.0, 0.0), b(0.5, 0.5), c(-1.0, 0.2);
    const Vec centre = ToVec(segment.GetCentre());
    const Vec u = ToVec(segment.GetDirection());
    const double length = segment.GetLength();
    const double rho = 2.0, phi = 0.7, z = 1.5;
    const Vec point{rho * std::cos(phi), rho * std::sin(phi), z};
    Vec d = test::Minus(point, centre);
    d = test::Scaled(d, 1.0 / std::sqrt(test::DotD(d, d)));
    Cd expected;
    const int intervals = 2000;
    const double h = length / intervals;
    for (int i = 0; i <= intervals; ++i) {
        const double s = -0.5 * length + i * h;
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        const Cd current = a + b * std::sin(kWaveNumberD * s) + c * std::cos(kWaveNumberD * s);
        const double phase = kWaveNumberD * test::DotD(d, test::Plus(centre, test::Scaled(u, s)));
        expected += current * std::exp(Cd(0.0, phase)) * (weight * h / 3.0);
    }
    // Simpson's rule with 2000 intervals has converged: a few roundings.
    ExpectNear(expected, kernel.EvaluateG(segment, rho, phi, z), 0.0, 1e-12, "G");
    Complex direct;
    Complex image;
    kernel.EvaluateGTerms(segment, *segment.GetCurrent(), rho, phi, z, direct, image);
    ExpectNear(expected, direct, 0.0, 1e-12, "direct");
    EXPECT_EQ(direct, image);
}

// ---- factory, prints and the pool -----------------------------------------------

TEST_F(KernelTest, NewCurrentsHaveUnitParts) {
    const std::unique_ptr<Current> current = kernel.CreateCurrent();
    const auto& csc = static_cast<const CurrentCSC&>(*current);
    for (const Complex& coefficient : {csc.A(), csc.B(), csc.C()}) {
        EXPECT_EQ(coefficient, Complex(1.0, 0.0));
    }
}

TEST_F(KernelTest, KernelLines) {
    CapturedOutput output;
    kernel.PrintKernel();
    kernel.SetApproximationDistance(12.5);
    kernel.PrintKernel();
    EXPECT_EQ(output.Text(),
              "\n\n\n\n                   APPROXIMATE INTEGRATION EMPLOYED FOR SEGMENTS MORE THAN "
              "   1.000 WAVELENGTHS APART\n"
              "\n\n\n\n                   APPROXIMATE INTEGRATION EMPLOYED FOR SEGMENTS MORE THAN "
              "  12.500 WAVELENGTHS APART\n");
}

TEST_F(KernelTest, EveryEvaluationLendsOneObjectAndTheSteadyStateMakesNone) {
    SegmentWithCurrent segment(&store, Vector3(0.0, 0.0, -0.05), Vector3(0.0, 0.0, 0.05), 0.001);
    for (int pass = 0; pass < 3; ++pass) {
        for (const double rho : {0.001, 0.5, 3.0}) {
            ElecField* e = kernel.ThinWireField(segment, rho, 0.01, 0);
            MagneticField* h = kernel.HField(segment, rho, 0.01);
            FieldVector* f = kernel.FarField(segment, 0.3, rho);
            ElecField* g = kernel.Field(segment, Vector3(rho, 2.0, 0.0), 0.0);
            EXPECT_EQ(store.OnLoan(), 4);
            e->Release();
            h->Release();
            f->Release();
            g->Release();
        }
    }
    EXPECT_EQ(store.Made(), 4u);
}

// The reduced kernel's sine and cosine of a phase agree with the library's
// within 2 units of the last place (of 1) over its whole range: at the
// multiples of pi / 4 where the quadrants meet, over random phases of every
// scale, and at the top of the range, where the reduction by multiples of
// pi / 2 has used most of its exact bits.
TEST(PhaseSineCosine, AgreesWithTheLibraryOverItsRange) {
    const double tolerance = 2.0 * DBL_EPSILON;
    std::vector<double> phases;
    for (int k = 0; k <= 16; ++k) phases.push_back(k * std::atan(1.0));
    std::mt19937_64 random(1);
    for (double top : {1.0, 100.0, 1e4, kLargestPhase}) {
        std::uniform_real_distribution<double> phase(0.0, top);
        for (int k = 0; k < 20000; ++k) phases.push_back(phase(random));
    }
    phases.push_back(kLargestPhase);
    for (double x : phases) {
        double sine = 0.0;
        double cosine = 0.0;
        PhaseSineCosine(x, sine, cosine);
        EXPECT_NEAR(sine, std::sin(x), tolerance) << x;
        EXPECT_NEAR(cosine, std::cos(x), tolerance) << x;
    }
}

}  // namespace
}  // namespace orvo
