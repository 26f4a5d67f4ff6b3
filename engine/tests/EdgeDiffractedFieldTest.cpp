// The edge-diffracted field of a perfectly conducting half plane against
// Keller's closed form, its continuity across the shadow boundary and its
// 1/sqrt(s) spreading. Lengths in wavelengths (k = 2 pi), e^{j w t}.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "DielectricLayer.h"
#include "Edge.h"
#include "ElecField.h"
#include "PVector.h"
#include "PlanarSurface.h"
#include "Plate.h"

namespace orvo {
namespace {

using Cd = std::complex<double>;
constexpr double kPiD = 3.14159265358979323846;
constexpr double kK = 2.0 * kPiD;
// A plane wave: both radii of curvature this large (wavelengths).
constexpr double kPlaneRadius = 1e9;
constexpr double kSourceDistance = 1e4;

// The half plane z = 0, y >= 0 (a large square) with its free edge on the x
// axis; angles about the edge run from the face (+y) towards +z.
class HalfPlane : public ::testing::Test {
protected:
    HalfPlane()
        : plate_(
              {Vector3(-50, 0, 0), Vector3(50, 0, 0), Vector3(50, 100, 0), Vector3(-50, 100, 0)}) {
        edge_ = plate_.GetEdge(1);
        edge_->AttachToPlate(plate_);
    }

    static Vector3 Direction(double angleDegrees) {
        const double a = angleDegrees * kPiD / 180.0;
        return Vector3(0.0, std::cos(a), std::sin(a));
    }

    // A unit plane wave polarised along e, coming from p1.
    static void SetPlaneWave(ElecField& field, const Vector3& e, const Vector3& p1) {
        field.Clear();
        field.PartVector(1) = ComplexVector(e, Vector3());
        field.SetSource(1, Vector3(1, 0, 0), p1, kPlaneRadius, kPlaneRadius);
    }

    // The diffracted field at distance s in direction phi for a unit plane
    // wave from direction phiPrime polarised along e (the field at the
    // diffraction point).
    ComplexVector Diffracted(double phiPrime, double phi, double s, const Vector3& e) {
        const Vector3 p1 = Direction(phiPrime) * kSourceDistance;
        const Vector3 p2 = Direction(phi) * s;
        const Vector3 d = edge_->DiffractionPoint(p1, p2);
        ElecFieldCSC field;
        SetPlaneWave(field, e, p1);
        edge_->DiffractedField(field, nullptr, nullptr, nullptr, nullptr, nullptr, p1, d, p2, 1, 0,
                               0, 1);
        return field.TotalVector();
    }

    // The incident plane wave at p (unit amplitude at the origin).
    static Cd Incident(double phiPrime, const Vector3& p) {
        const Vector3 toward = Direction(phiPrime);  // towards the source
        return std::exp(Cd(0.0, kK * toward.Dot(p)));
    }

    PlanarSurface plate_;
    Edge* edge_ = nullptr;
};

Cd ToStd(const Complex& c) { return Cd(c.Real(), c.Imag()); }

// Keller's coefficient of the wedge of exterior angle n pi at normal
// incidence, angles in degrees from one face, sign -1 soft (E along the
// edge), +1 hard: the diffracted field is D u(edge) e^{-jks}/sqrt(s).
Cd KellerWedge(double n, double phiPrime, double phi, int sign) {
    const double a = phiPrime * kPiD / 180.0;
    const double b = phi * kPiD / 180.0;
    const double c = std::cos(kPiD / n);
    const Cd prefactor =
        std::exp(Cd(0.0, -kPiD / 4.0)) * std::sin(kPiD / n) / (n * std::sqrt(2.0 * kPiD * kK));
    return prefactor * (1.0 / (c - std::cos((b - a) / n)) + sign / (c - std::cos((b + a) / n)));
}

// The half plane's (n = 2): -e^{-j pi/4} / (2 sqrt(2 pi k)) (sec((phi - phi')/2)
// + sign sec((phi + phi')/2)).
Cd Keller(double phiPrime, double phi, int sign) { return KellerWedge(2.0, phiPrime, phi, sign); }

TEST_F(HalfPlane, FarFromBoundariesMatchesKeller) {
    struct Case {
        double phiPrime;
        double phi;
    };
    const Case cases[] = {{60, 200}, {30, 300}, {150, 250}, {45, 330}};
    const double s = 30.0;
    for (const Case& c : cases) {
        const Cd spread = std::exp(Cd(0.0, -kK * s)) / std::sqrt(s);
        // Soft: E along the edge; the diffracted field stays along it.
        const ComplexVector soft = Diffracted(c.phiPrime, c.phi, s, Vector3(1, 0, 0));
        const Cd expectSoft = Keller(c.phiPrime, c.phi, -1) * spread;
        EXPECT_LT(std::abs(ToStd(soft.x) - expectSoft), 0.03 * std::abs(expectSoft))
            << c.phiPrime << " " << c.phi;
        // Hard: E across the edge, its magnetic field along the edge.
        const double a = c.phiPrime * kPiD / 180.0;
        const Vector3 across(0.0, -std::sin(a), std::cos(a));
        const ComplexVector hard = Diffracted(c.phiPrime, c.phi, s, across);
        const double b = c.phi * kPiD / 180.0;
        const Cd along = ToStd(hard.y) * -std::sin(b) + ToStd(hard.z) * std::cos(b);
        const Cd expectHard = -Keller(c.phiPrime, c.phi, 1) * spread;
        EXPECT_LT(std::abs(along - expectHard), 0.03 * std::abs(expectHard))
            << c.phiPrime << " " << c.phi;
        // No component along the edge but rounding of fields of order 0.2.
        EXPECT_LT(std::abs(ToStd(hard.x)), 1e-15);
    }
}

// The incident field vanishes behind the shadow boundary phi = pi + phi';
// incident + diffracted stays continuous across it.
TEST_F(HalfPlane, TotalFieldContinuousAcrossShadowBoundary) {
    for (double phiPrime : {40.0, 60.0, 100.0}) {
        const double boundary = 180.0 + phiPrime;
        const double s = 20.0;
        const double offset = 0.05;
        const Vector3 edgeParallel(1, 0, 0);
        const Cd lit = ToStd(Diffracted(phiPrime, boundary - offset, s, edgeParallel).x) +
                       Incident(phiPrime, Direction(boundary - offset) * s);
        const Cd shadow = ToStd(Diffracted(phiPrime, boundary + offset, s, edgeParallel).x);
        EXPECT_LT(std::abs(lit - shadow), 0.05) << phiPrime;
        EXPECT_NEAR(std::abs(shadow), 0.5, 0.1) << phiPrime;
    }
}

// An astigmatic wave whose principal directions are turned 45 degrees about
// the ray against the edge (radii 2 and 50 at the edge, soft polarisation)
// stays continuous too. The diffracted field makes up for the incident
// wave's spreading rho1 rho2 / ((rho1 + s)(rho2 + s)) through the distance
// parameter, which therefore takes the principal radii (Kouyoumjian and
// Pathak, Proc. IEEE 1974); the radii of the sections along and across the
// edge (3.85 both here) would make the jump 1.6 times too large.
TEST_F(HalfPlane, TurnedAstigmaticWaveContinuousAcrossShadowBoundary) {
    const double phiPrime = 60.0;
    const double s = 20.0;
    const double offset = 0.05;
    const double rho1 = 2.0;
    const double rho2 = 50.0;
    const double a = phiPrime * kPiD / 180.0;
    const Vector3 across(0.0, -std::sin(a), std::cos(a));
    const Vector3 axis = (Vector3(1, 0, 0) + across).Normalized();
    const Vector3 p1 = Direction(phiPrime) * kSourceDistance;
    const auto diffracted = [&](double phi) {
        const Vector3 p2 = Direction(phi) * s;
        const Vector3 d = edge_->DiffractionPoint(p1, p2);
        ElecFieldCSC field;
        field.PartVector(1) = ComplexVector(Vector3(1, 0, 0), Vector3());
        field.SetSource(1, axis, p1, rho1, rho2);
        edge_->DiffractedField(field, nullptr, nullptr, nullptr, nullptr, nullptr, p1, d, p2, 1, 0,
                               0, 1);
        return ToStd(field.TotalVector().x);
    };
    const double boundary = 180.0 + phiPrime;
    const Cd incident =
        std::exp(Cd(0.0, -kK * s)) * std::sqrt(rho1 * rho2 / ((rho1 + s) * (rho2 + s)));
    const Cd lit = diffracted(boundary - offset) + incident;
    const Cd shadow = diffracted(boundary + offset);
    // 5 % of the incident field, as for the plane wave.
    EXPECT_LT(std::abs(lit - shadow), 0.05 * std::abs(incident));
    EXPECT_NEAR(std::abs(shadow), 0.5 * std::abs(incident), 0.1 * std::abs(incident));
}

TEST_F(HalfPlane, PlaneWaveFieldDecaysAsInverseRootDistance) {
    const Vector3 e(1, 0, 0);
    for (double phi : {200.0, 300.0}) {
        const double near = std::abs(ToStd(Diffracted(60, phi, 10.0, e).x));
        const double far = std::abs(ToStd(Diffracted(60, phi, 40.0, e).x));
        EXPECT_NEAR(far / near, 0.5, 0.01) << phi;
    }
}

TEST_F(HalfPlane, SourceOnDiffractionPointClearsAllFields) {
    const Vector3 p2 = Direction(200) * 10.0;
    ElecFieldCSC field;
    ElecFieldCSC start;
    ElecFieldCSC end;
    for (ElecFieldCSC* f : {&field, &start, &end})
        SetPlaneWave(*f, Vector3(1, 0, 0), Direction(60));
    const Vector3 d(0, 0, 0);
    edge_->DiffractionPoint(Direction(60), p2);
    edge_->DiffractedField(field, &start, &end, nullptr, nullptr, nullptr, d, d, p2, 1, 0, 1, 1);
    for (ElecFieldCSC* f : {&field, &start, &end}) {
        EXPECT_EQ(Abs(f->TotalVector().x), 0.0);
    }
}

// Beyond the edge's end the diffraction point leaves the segment: the main
// field is cleared and only the corner fields carry a result.
TEST_F(HalfPlane, OffEdgePathLeavesOnlyCornerFields) {
    const Vector3 p1 = Direction(60) * kSourceDistance + Vector3(80, 0, 0);
    const Vector3 p2 = Direction(200) * 10.0 + Vector3(80, 0, 0);
    const Vector3 d = edge_->DiffractionPoint(p1, p2);
    ElecFieldCSC field;
    ElecFieldCSC start;
    ElecFieldCSC end;
    for (ElecFieldCSC* f : {&field, &start, &end}) SetPlaneWave(*f, Vector3(1, 0, 0), p1);
    edge_->DiffractedField(field, &start, &end, nullptr, nullptr, nullptr, p1, d, p2, 1, 0, 1, 0);
    EXPECT_EQ(Abs(field.TotalVector().x), 0.0);
    const double nearCorner = Abs(start.TotalVector().x) + Abs(end.TotalVector().x);
    EXPECT_GT(nearCorner, 0.0);
    EXPECT_TRUE(std::isfinite(nearCorner));
}

// A ray grazing a face, from its free side or (for a half plane) from its
// back, which is the free side of the other face: the diffracted field runs
// on continuously to its limit on that side, whatever the rounding of the
// ray's angle. The hard field (E across the edge) does not vanish there and
// reverses from one side of a half plane to the other, as the normal field
// of the surface charge does: Keller's coefficient at phi = 0 and 2 pi are
// opposite. The half plane is scanned across its face with the observer
// and with the source, the wedge of two plates at right angles (exterior
// 270 degrees, the second plate along -z) with the observer across each
// face; within 1e-6 radian of a face inside the wedge's material a ray
// lies on the face by rounding and takes its limit. Angles about the edge
// from +y towards +z (degrees); plane wave, observer 30 wavelengths out,
// far from every shadow boundary: Keller's coefficient within 3 %, and
// neighbours in the scan within 2e-3 of each other.
TEST_F(HalfPlane, GrazingFieldRunsOnToItsLimitOnEitherSideOfAFace) {
    struct Case {
        const char* name;
        bool wedge;
        bool scanSource;  // else the observer is scanned
        double fixed;     // the other end's angle
        double face;      // the face's angle
        double side;      // +1: scanned towards larger angles
        bool material;    // that side lies inside the wedge's material
    };
    const Case cases[] = {
        {"half plane, observer above", false, false, 60.0, 0.0, 1.0, false},
        {"half plane, observer below", false, false, 60.0, 360.0, -1.0, false},
        {"half plane, source above", false, true, 100.0, 0.0, 1.0, false},
        {"half plane, source below", false, true, 100.0, 360.0, -1.0, false},
        {"wedge, observer over the first face", true, false, 135.0, 0.0, 1.0, false},
        {"wedge, observer in the first face", true, false, 135.0, 0.0, -1.0, true},
        {"wedge, observer over the second face", true, false, 135.0, 270.0, -1.0, false},
        {"wedge, observer in the second face", true, false, 135.0, 270.0, 1.0, true},
    };
    PlanarSurface flap(
        {Vector3(50, 0, 0), Vector3(-50, 0, 0), Vector3(-50, 0, -100), Vector3(50, 0, -100)});
    flap.GetEdge(1)->AttachToPlate(flap);
    const double s = 30.0;
    const Cd spread = std::exp(Cd(0.0, -kK * s)) / std::sqrt(s);
    // The field component across the edge (increasing angle) at the
    // observer for a unit hard plane wave.
    const auto hard = [&](double sourceAngle, double observerAngle) {
        const double a = sourceAngle * kPiD / 180.0;
        const double b = observerAngle * kPiD / 180.0;
        const ComplexVector e =
            Diffracted(sourceAngle, observerAngle, s, Vector3(0.0, -std::sin(a), std::cos(a)));
        return ToStd(e.y) * -std::sin(b) + ToStd(e.z) * std::cos(b);
    };
    bool joined = false;
    for (const Case& c : cases) {
        if (c.wedge && !joined) {
            edge_->JoinFace(flap, 1);
            joined = true;
        }
        const double n = c.wedge ? 1.5 : 2.0;
        const Cd limit = -(c.scanSource ? KellerWedge(n, c.face, c.fixed, 1)
                                        : KellerWedge(n, c.fixed, c.face, 1)) *
                         spread;
        Cd last;
        bool first = true;
        for (const double offset : {1e-3, 1e-4, 1e-5, 3e-6, 1e-6, 3e-7, 1e-7, 1e-8}) {
            // Inside the material only rounding puts a ray.
            if (c.material && offset >= 1e-6) continue;
            const double scanned = c.face + c.side * offset * 180.0 / kPiD;
            const Cd field = c.scanSource ? hard(scanned, c.fixed) : hard(c.fixed, scanned);
            EXPECT_LT(std::abs(field - limit), 0.03 * std::abs(limit))
                << c.name << ", offset " << offset << ": " << field << " vs " << limit;
            if (!first) {
                EXPECT_LT(std::abs(field - last), 2e-3 * std::abs(limit))
                    << c.name << ", offset " << offset;
            }
            last = field;
            first = false;
        }
    }
}

// A vacuum coating of vanishing thickness on the conductor weights the four
// terms exactly as the bare conductor: the face matrices reduce to the
// identity (transmission) and diag(-1, 1) (reflection).
TEST(EdgeFaceMatricesTest, VanishingCoatingWeightsAsConductor) {
    const std::vector<Vector3> corners = {Vector3(-50, 0, 0), Vector3(50, 0, 0),
                                          Vector3(50, 100, 0), Vector3(-50, 100, 0)};
    PVector<Edge> edges(corners.size() + 1);
    for (std::size_t i = 1; i <= corners.size(); ++i) {
        edges[static_cast<std::int64_t>(i)] = new Edge(corners[i - 1], corners[i % corners.size()]);
    }
    PVector<DielectricLayer> layers(2);
    layers[1] = new DielectricLayer(1e-7, 0.0, 1.0, 1.0);
    Plate plate(1, 4, edges, 1, layers, 0);
    Edge& edge = *plate.GetEdge(1);
    edge.AttachToPlate(plate);
    ASSERT_EQ(plate.HasLayers(), 1);
    const Vector3 p1 = Vector3(0.0, 0.5, std::sqrt(0.75)) * kSourceDistance;
    const Vector3 p2(0.0, -10.0, -3.0);
    const Vector3 d = edge.DiffractionPoint(p1, p2);
    const Vector3 sHatPrime = (d - p1) / (d - p1).Length();
    const Vector3 phiPrime(0.0, -std::sqrt(0.75), 0.5);
    const FaceMatrixSet m = edge.FaceMatrices(sHatPrime, phiPrime, phiPrime.Cross(sHatPrime));
    const Complex expectedT[4] = {Complex(1, 0), Complex(), Complex(), Complex(1, 0)};
    const Complex expectedR[4] = {Complex(-1, 0), Complex(), Complex(), Complex(1, 0)};
    // The round trip through a coating of thickness t turns the reflection
    // by 2 k t cos(theta): at most 1.3e-6 for t = 1e-7 wavelengths.
    for (int i = 0; i < 8; ++i) {
        EXPECT_LT(Abs(m.transmission[i] - expectedT[i % 4]), 1e-5) << i;
        EXPECT_LT(Abs(m.reflection[i] - expectedR[i % 4]), 1e-5) << i;
    }
}

}  // namespace
}  // namespace orvo
