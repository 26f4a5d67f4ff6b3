// The path finder against physics: in free space the field of one segment at
// a point against the integral of its current elements, far fields against
// the Hertzian dipole, the structure's magnetic field against Biot-Savart,
// the field at a wire against the filament field at the wire's surface and
// reciprocity of two equal segments; over a perfect ground image theory; and
// the pool that lends every result: in the steady state of a fill it neither
// grows nor leaks.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CSCPropagatorTW.h"
#include "Constants.h"
#include "Current.h"
#include "ElecField.h"
#include "Environment.h"
#include "FieldStore.h"
#include "FieldTestSupport.h"
#include "FieldVector.h"
#include "GndFinite.h"
#include "MagneticField.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "StructureFixtures.h"
#include "UTDStructure.h"
#include "Wire.h"

namespace orvo {
namespace {

using test::CapturedOutput;
using test::Cd;
using test::CVec;
using test::FatalMessage;
using test::kEta0;
using test::kPiD;
using test::kWaveNumberD;
using test::SegmentFieldByQuadrature;
using test::ToCd;
using test::ToVec;
using test::Vec;

const Cd kJ(0.0, 1.0);

// A model as the engine builds it, at 299.7925 MHz (one metre is one
// wavelength): the pool, the thin-wire kernel, and the path finder owning a
// wire structure, an empty UTD container and a free-space environment.
class Model {
public:
    Model()
        : structure_(new NECSegST()),
          environment_(new Environment()),
          pathFinder_(structure_, new UTDStructure(), environment_) {
        InitConstants();
    }

    // A straight wire of n segments from p1 to p2 (wavelengths).
    void AddWire(int tag, int n, const Vector3& p1, const Vector3& p2, double radius) {
        StraightWire wire(structure_, &store_, 1, tag, n, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z,
                          radius, 1.0, 1.0, radius, radius);
        ASSERT_TRUE(wire.Generate(""));
    }
    // Numbers and connects the wires, gives them the kernel and sets the
    // frequency, as the first solution does.
    void Finish() {
        structure_->NumberSegments();
        CapturedOutput output;
        pathFinder_.ConnectToUTD(0);
        structure_->SetPropagator(&kernel_);
        pathFinder_.SetFrequency(299.7925);
    }
    // Every segment carries current a + b sin(ks) + c cos(ks).
    void SetCurrents(const Cd& a, const Cd& b, const Cd& c) {
        for (int i = 1; i <= structure_->SegmentCount(); ++i) {
            static_cast<CurrentCSC&>(*Segment(i).GetCurrent()) =
                CurrentCSC(ToComplex(a), ToComplex(b), ToComplex(c));
        }
    }

    NECSeg& Segment(int i) { return *structure_->GetSegment(i); }
    NECSegST& Structure() { return *structure_; }
    Environment& Grounds() { return *environment_; }
    PathFinder& Finder() { return pathFinder_; }
    FieldStoreCSC& Store() { return store_; }

private:
    static Complex ToComplex(const Cd& c) { return Complex(c.real(), c.imag()); }

    // Declared first: the pool outlives everything that borrows from it.
    FieldStoreCSC store_;
    CSCPropagatorTW kernel_{&store_};
    NECSegST* structure_;
    Environment* environment_;
    PathFinder pathFinder_;
};

CVec ToCVec(const ComplexVector& v) { return CVec{ToCd(v.x), ToCd(v.y), ToCd(v.z)}; }

double Magnitude(const CVec& v) {
    return std::sqrt(std::norm(v[0]) + std::norm(v[1]) + std::norm(v[2]));
}

// Expects the vector error |actual - expected| within relative |expected|.
void ExpectVectorNear(const CVec& expected, const CVec& actual, double relative,
                      const std::string& what) {
    const CVec error{actual[0] - expected[0], actual[1] - expected[1], actual[2] - expected[2]};
    EXPECT_LE(Magnitude(error), relative * Magnitude(expected) + 1e-9)
        << what << ": expected (" << expected[0] << ", " << expected[1] << ", " << expected[2]
        << ") got (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ")";
}

// The current a + b sin(ks) + c cos(ks) as a function of s.
test::CurrentShape Shape(Cd a, Cd b, Cd c) {
    return [=](double s) {
        return a + b * std::sin(kWaveNumberD * s) + c * std::cos(kWaveNumberD * s);
    };
}

// The sum over the structure's segments of the quadrature of their current
// elements at point.
CVec WireFieldByQuadrature(NECSegST& structure, const test::CurrentShape& current, const Vec& point,
                           bool magnetic) {
    CVec sum{};
    for (int i = 1; i <= structure.SegmentCount(); ++i) {
        const NECSeg& s = *structure.GetSegment(i);
        const CVec e = SegmentFieldByQuadrature(ToVec(s.GetCentre()), ToVec(s.GetDirection()),
                                                s.GetLength(), current, point, magnetic);
        for (int k = 0; k < 3; ++k) sum[k] += e[k];
    }
    return sum;
}

// ---- the field of one radiator at a point -------------------------------------------

struct PointCase {
    const char* name;
    Vector3 end1;
    Vector3 end2;
    Vector3 point;
    // Below the approximation distance (1 wavelength) the exact field, whose
    // integral Romberg's rule takes to a relative change of 1e-4 (1.1e-6
    // seen); beyond it the point-dipole closed form, whose error is of order
    // (L/2R)^2 and (kL)^2 / 24 (4e-4 here).
    double relative;
};

TEST(PathFinderTest, FieldOfOneSegmentIsTheIntegralOfItsCurrentElements) {
    const PointCase cases[] = {
        {"near, beside the middle", {0, 0, -0.05}, {0, 0, 0.05}, {0.07, 0.02, 0.01}, 1e-4},
        {"near, beyond the end", {0, 0, -0.05}, {0, 0, 0.05}, {0.02, -0.01, 0.12}, 1e-4},
        {"near, slanted segment", {0.1, 0.2, 0.3}, {0.16, 0.25, 0.36}, {0.0, 0.3, 0.45}, 1e-4},
        {"far, closed form", {0, 0, -0.025}, {0, 0, 0.025}, {1.5, 0.8, 1.1}, 1e-3},
    };
    const Cd a(1.0, 0.5), b(0.3, -0.2), c(-0.4, 0.7);
    for (const PointCase& pc : cases) {
        Model model;
        model.AddWire(1, 1, pc.end1, pc.end2, 0.001);
        model.Finish();
        model.SetCurrents(a, b, c);
        ElecField* field = model.Finder().EField(model.Segment(1), pc.point, 0.0);
        const CVec expected =
            WireFieldByQuadrature(model.Structure(), Shape(a, b, c), ToVec(pc.point), false);
        ExpectVectorNear(expected, ToCVec(field->TotalVector()), pc.relative, pc.name);
        field->Release();
    }
}

// ---- far fields --------------------------------------------------------------------

// The far field of a current element of moment p (amperes times wavelengths)
// along u at c, in the direction (theta, phi), without e^{-jkr}/r: the
// transverse part of -j eta k p u / (4 pi), with the phase e^{jk r.c} of the
// element's offset from the origin. Gives E-theta and E-phi.
std::pair<Cd, Cd> HertzianFarField(const Vec& u, const Vec& c, double p, double theta, double phi) {
    const Vec r{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    const Vec thetaHat{std::cos(theta) * std::cos(phi), std::cos(theta) * std::sin(phi),
                       -std::sin(theta)};
    const Vec phiHat{-std::sin(phi), std::cos(phi), 0.0};
    const Cd factor = -kJ * kEta0 * kWaveNumberD * p / (4.0 * kPiD) *
                      std::exp(kJ * kWaveNumberD * test::DotD(r, c));
    return {factor * test::DotD(u, thetaHat), factor * test::DotD(u, phiHat)};
}

struct DirectionCase {
    double thetaDegrees;
    double phiDegrees;
};

const DirectionCase kDirections[] = {{30, 0}, {90, 45}, {150, 200}, {60, 300}, {5, 90}};

// The engine's far-field factor eta0 / (4 pi) is tabulated as 29.979221,
// 4.8e-9 above 376.73 / (4 pi): far fields that are exact in closed form
// agree with it to that.
constexpr double kFarFieldConstants = 2e-8;

// Expects E-theta and E-phi of field (spherical) to match expected within
// relative of the larger.
void ExpectSpherical(const std::pair<Cd, Cd>& expected, const FieldVector& field, double relative,
                     const std::string& what) {
    const double tolerance =
        relative * std::max(std::abs(expected.first), std::abs(expected.second));
    EXPECT_LE(std::abs(ToCd(field.ETheta()) - expected.first), tolerance) << what << " E-theta";
    EXPECT_LE(std::abs(ToCd(field.EPhi()) - expected.second), tolerance) << what << " E-phi";
}

// A segment of 0.01 wavelengths with a uniform unit current is a Hertzian
// dipole of moment 0.01; the radiation integral differs from it by at most
// (pi L)^2 / 6 = 1.6e-4.
TEST(PathFinderTest, FarFieldOfAShortSegmentIsTheHertzianDipole) {
    struct SegmentCase {
        const char* name;
        Vector3 end1;
        Vector3 end2;
    };
    const SegmentCase segments[] = {
        {"along z at the origin", {0, 0, -0.005}, {0, 0, 0.005}},
        {"slanted, off the origin", {0.3, -0.2, 0.5}, {0.306, -0.2, 0.508}},
    };
    for (const SegmentCase& sc : segments) {
        Model model;
        model.AddWire(1, 1, sc.end1, sc.end2, 0.0001);
        model.Finish();
        model.SetCurrents(Cd(1, 0), Cd(0, 0), Cd(0, 0));
        const NECSeg& segment = model.Segment(1);
        for (const DirectionCase& d : kDirections) {
            const double theta = d.thetaDegrees * kPiD / 180.0;
            const double phi = d.phiDegrees * kPiD / 180.0;
            FieldVector* field = model.Finder().FarField(model.Segment(1), theta, phi);
            field->ToSpherical(theta, phi, 0.0);
            const auto expected =
                HertzianFarField(ToVec(segment.GetDirection()), ToVec(segment.GetCentre()),
                                 segment.GetLength(), theta, phi);
            ExpectSpherical(expected, *field, 3e-4,
                            std::string(sc.name) + " theta " + std::to_string(d.thetaDegrees));
            field->Release();
        }
    }
}

// The moment of a uniform unit current on a line of length L along u, seen
// from the direction r: the radiation integral L sin(x) / x, x = pi L u.r.
double LineMoment(double length, const Vec& u, double theta, double phi) {
    const Vec r{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    const double x = kPiD * length * test::DotD(u, r);
    return std::abs(x) < 1e-12 ? length : length * std::sin(x) / x;
}

// A wire of three segments, 0.03 wavelengths in all, with a uniform unit
// current: the structure's far field is that of the uniform line current, a
// dipole whose moment is 0.03 sin(x) / x; near the ground (in free space) the
// same times e^{-jkR}/R at the point's distance R.
TEST(PathFinderTest, StructureFarFieldOfAShortWireIsOneHertzianDipole) {
    Model model;
    model.AddWire(1, 3, Vector3(0, 0, -0.015), Vector3(0, 0, 0.015), 0.0001);
    model.Finish();
    model.SetCurrents(Cd(1, 0), Cd(0, 0), Cd(0, 0));
    const Vec axis{0, 0, 1};
    for (const DirectionCase& d : kDirections) {
        const double theta = d.thetaDegrees * kPiD / 180.0;
        const double phi = d.phiDegrees * kPiD / 180.0;
        FieldVector* field = model.Finder().StructureFarField(theta, phi);
        field->ToSpherical(theta, phi, 0.0);
        ExpectSpherical(
            HertzianFarField(axis, Vec{0, 0, 0}, LineMoment(0.03, axis, theta, phi), theta, phi),
            *field, kFarFieldConstants, "theta " + std::to_string(d.thetaDegrees));
        field->Release();
    }

    struct GroundPoint {
        double rho;
        double phi;
        double z;
    };
    const GroundPoint points[] = {{50.0, 0.3, 20.0}, {120.0, 2.0, 0.0}, {3.0, 4.0, 40.0}};
    for (const GroundPoint& g : points) {
        const double range = std::hypot(g.rho, g.z);
        const double theta = g.z > 0.0 ? std::atan(g.rho / g.z) : kPiD / 2.0;
        auto expected = HertzianFarField(axis, Vec{0, 0, 0}, LineMoment(0.03, axis, theta, g.phi),
                                         theta, g.phi);
        const Cd wave = std::exp(-kJ * kWaveNumberD * range) / range;
        expected.first *= wave;
        expected.second *= wave;
        FieldVector* field = model.Finder().FarFieldWithGround(g.rho, g.phi, g.z);
        ASSERT_NE(field, nullptr);
        // The phase of e^{-jkR} at R = 130 wavelengths is good to 1e-13
        // radians: what is left is the engine's constants.
        ExpectSpherical(expected, *field, kFarFieldConstants, "rho " + std::to_string(g.rho));
        field->Release();
    }
}

TEST(PathFinderTest, FieldNearTheGroundNeedsSegmentsAndADistance) {
    Model empty;
    EXPECT_EQ(empty.Finder().FarFieldWithGround(10.0, 0.0, 1.0), nullptr);
    EXPECT_EQ(FatalMessage([&] { empty.Finder().StructureEField(Vector3(1, 0, 0)); }),
              "PathFinder : StructureEField needs a structure with at least one wire segment");

    Model model;
    model.AddWire(1, 1, Vector3(0, 0, 0.1), Vector3(0, 0, 0.2), 0.001);
    model.Finish();
    EXPECT_EQ(FatalMessage([&] { model.Finder().FarFieldWithGround(0.0, 0.0, 0.0); }),
              "PathFinder : The radiated field near the ground is not defined at the origin "
              "(RHO and Z both 0)");
}

// ---- structure-wide near fields -------------------------------------------------------

// A half-wave dipole of 11 segments with a sinusoidal current: the total
// magnetic field at points off the wire against Biot-Savart over its current
// elements, and the electric field at a segment's centre, seen by that
// segment's wire (radius a), against the filament field at distance a from
// the axis, where only the axial component survives.
class DipoleModel : public testing::Test {
protected:
    static constexpr double kRadius = 0.001;

    DipoleModel() {
        model.AddWire(1, 11, Vector3(0, 0, -0.25), Vector3(0, 0, 0.25), kRadius);
        model.Finish();
        // cos(k z) over the dipole: each segment's current in its own s is
        // cos(k (z_c + s)) = cos(k z_c) cos(ks) - sin(k z_c) sin(ks).
        for (int i = 1; i <= model.Structure().SegmentCount(); ++i) {
            NECSeg& segment = model.Segment(i);
            const double kzc = (2.0 * kPiD) * segment.GetCentre().z;
            static_cast<CurrentCSC&>(*segment.GetCurrent()) =
                CurrentCSC(Complex(), Complex(-std::sin(kzc), 0.0), Complex(std::cos(kzc), 0.0));
        }
    }

    static Cd DipoleCurrent(double z) { return Cd(std::cos(kWaveNumberD * z), 0.0); }

    CVec ReferenceField(const Vec& point, bool magnetic) {
        CVec sum{};
        for (int i = 1; i <= model.Structure().SegmentCount(); ++i) {
            const NECSeg& s = model.Segment(i);
            const double zc = s.GetCentre().z;
            const CVec e = SegmentFieldByQuadrature(
                ToVec(s.GetCentre()), ToVec(s.GetDirection()), s.GetLength(),
                [zc](double t) { return DipoleCurrent(zc + t); }, point, magnetic);
            for (int k = 0; k < 3; ++k) sum[k] += e[k];
        }
        return sum;
    }

    Model model;
};

TEST_F(DipoleModel, StructureMagneticFieldIsBiotSavart) {
    const Vector3 points[] = {{0.1, 0.05, 0.03}, {0.02, -0.03, 0.3}, {2.0, 1.0, 0.5}};
    for (const Vector3& p : points) {
        MagneticField* field = model.Finder().StructureHField(p);
        const auto& h = static_cast<const MagneticFieldCSC&>(*field);
        const CVec actual{ToCd(h.TotalX()), ToCd(h.TotalY()), ToCd(h.TotalZ())};
        // The closed form against 4000-interval Simpson quadrature: both
        // converged to rounding (2.3e-14 seen).
        ExpectVectorNear(ReferenceField(ToVec(p), true), actual, 1e-11,
                         "H at x " + std::to_string(p.x));
        field->Release();
    }
}

TEST_F(DipoleModel, StructureElectricFieldOffTheWireIsTheSumOfCurrentElements) {
    const Vector3 points[] = {{0.1, 0.05, 0.03}, {0.02, -0.03, 0.3}, {2.0, 1.0, 0.5}};
    for (const Vector3& p : points) {
        ElecField* field = model.Finder().StructureEField(p);
        // The point 2.3 wavelengths away takes the point-dipole closed form
        // (error about 1.5e-4), the others the exact field.
        ExpectVectorNear(ReferenceField(ToVec(p), false), ToCVec(field->TotalVector()), 5e-4,
                         "E at x " + std::to_string(p.x));
        field->Release();
    }
}

TEST_F(DipoleModel, FieldAtASegmentCentreIsTakenAtTheWireSurface) {
    // Segment 4's centre: every segment's field is taken at the radial
    // distance a of segment 4's wire, as on the wire's surface.
    const Vector3 centre = model.Segment(4).GetCentre();
    ElecField* field = model.Finder().StructureEField(centre);
    const CVec surface = ReferenceField(Vec{kRadius, 0.0, centre.z}, false);
    const Cd axial = ToCd(field->TotalVector().z);
    EXPECT_LE(std::abs(axial - surface[2]), 1e-4 * std::abs(surface[2]))
        << "expected " << surface[2] << " got " << axial;
    // On the axis there is no radial direction: the radial parts vanish.
    EXPECT_EQ(Abs(field->TotalVector().x) + Abs(field->TotalVector().y), 0.0);
    field->Release();
}

// ---- reciprocity ---------------------------------------------------------------------

// Two equal segments that a half turn about an axis through the midpoint of
// their centres exchanges (with their directions): the field of each current
// part of a tested along b at b's centre equals that of b tested along a at
// a's centre, as the fill forms its elements.
TEST(PathFinderTest, EqualSegmentsAreReciprocal) {
    struct PairCase {
        const char* name;
        Vector3 offset;  // from a's centre to b's centre
        Vector3 axisA;
        Vector3 axisB;
    };
    const double c = std::cos(0.6), s = std::sin(0.6);
    const PairCase cases[] = {
        {"side by side", {0.2, 0, 0}, {0, 0, 1}, {0, 0, 1}},
        {"skew, near", {0.15, 0, 0}, {0, c, s}, {0, c, -s}},
        {"skew, far", {1.7, 0, 0}, {0, c, s}, {0, c, -s}},
        {"crossing in a plane", {0.0, 0, 0.12}, {c, s, 0}, {c, -s, 0}},
    };
    const double length = 0.08;
    for (const PairCase& pc : cases) {
        Model model;
        const Vector3 centreA(0.1, 0.2, 0.3);
        const Vector3 centreB = centreA + pc.offset;
        const Vector3 halfA = pc.axisA.Normalized() * (0.5 * length);
        const Vector3 halfB = pc.axisB.Normalized() * (0.5 * length);
        model.AddWire(1, 1, centreA - halfA, centreA + halfA, 0.002);
        model.AddWire(2, 1, centreB - halfB, centreB + halfB, 0.002);
        model.Finish();
        NECSeg& a = model.Segment(1);
        NECSeg& b = model.Segment(2);
        ElecField* aOnB = model.Finder().EField(a, b.Location(), b.GetRadius());
        ElecField* bOnA = model.Finder().EField(b, a.Location(), a.GetRadius());
        aOnB->ComputeTangential(b.UnitVector());
        bOnA->ComputeTangential(a.UnitVector());
        const auto& ab = static_cast<const ElecFieldCSC&>(*aOnB);
        const auto& ba = static_cast<const ElecFieldCSC&>(*bOnA);
        const std::pair<Complex, Complex> parts[] = {{ab.EtanConst(), ba.EtanConst()},
                                                     {ab.EtanSin(), ba.EtanSin()},
                                                     {ab.EtanCos(), ba.EtanCos()}};
        const char* names[] = {"constant", "sine", "cosine"};
        for (int p = 0; p < 3; ++p) {
            const Cd x = ToCd(parts[p].first), y = ToCd(parts[p].second);
            // The two evaluations differ by roundings of the geometry.
            EXPECT_LE(std::abs(x - y), 1e-12 * std::abs(x) + 1e-15)
                << pc.name << " " << names[p] << ": " << x << " vs " << y;
        }
        aOnB->Release();
        bOnA->Release();
    }
}

// ---- over a perfect ground -----------------------------------------------------------

// Image theory: over a perfectly conducting plane z = 0 the field of a
// segment is its free-space field plus that of its image, the mirrored
// segment carrying the negated current (a horizontal current's image runs
// the other way, a vertical one's the same way). The image is built as a
// second free-space segment with mirrored ends and compared point by point;
// the far field likewise.
TEST(PathFinderTest, OverAPerfectGroundTheImageAdds) {
    const Vector3 end1(0.1, -0.05, 0.2), end2(0.13, 0.02, 0.26);
    const Cd a(1.0, 0.2), b(-0.3, 0.1), c(0.5, -0.4);
    Model grounded;
    grounded.AddWire(1, 1, end1, end2, 0.001);
    grounded.Grounds().AddGround(new GndPerfect(0, -1e10, 1e10));
    grounded.Finish();
    grounded.SetCurrents(a, b, c);

    Model imaged;
    imaged.AddWire(1, 1, end1, end2, 0.001);
    imaged.AddWire(2, 1, Vector3(end1.x, end1.y, -end1.z), Vector3(end2.x, end2.y, -end2.z), 0.001);
    imaged.Finish();
    imaged.SetCurrents(a, b, c);
    static_cast<CurrentCSC&>(*imaged.Segment(2).GetCurrent()) =
        CurrentCSC(Complex(-1.0, -0.2), Complex(0.3, -0.1), Complex(-0.5, 0.4));

    const Vector3 points[] = {{0.2, 0.1, 0.05}, {-0.3, 0.2, 0.4}, {1.5, -1.0, 0.7}};
    for (const Vector3& p : points) {
        ElecField* field = grounded.Finder().EField(grounded.Segment(1), p, 0.0);
        ElecField* direct = imaged.Finder().EField(imaged.Segment(1), p, 0.0);
        ElecField* image = imaged.Finder().EField(imaged.Segment(2), p, 0.0);
        direct->Add(*image);
        // The same fields, summed: a few roundings.
        ExpectVectorNear(ToCVec(direct->TotalVector()), ToCVec(field->TotalVector()), 1e-13,
                         "E at x " + std::to_string(p.x));
        field->Release();
        direct->Release();
        image->Release();
    }
    for (const DirectionCase& d : kDirections) {
        if (d.thetaDegrees >= 90.0) continue;
        const double theta = d.thetaDegrees * kPiD / 180.0;
        const double phi = d.phiDegrees * kPiD / 180.0;
        FieldVector* field = grounded.Finder().StructureFarField(theta, phi);
        FieldVector* pair = imaged.Finder().StructureFarField(theta, phi);
        const CVec expected{ToCd(pair->Ex()), ToCd(pair->Ey()), ToCd(pair->Ez())};
        const CVec actual{ToCd(field->Ex()), ToCd(field->Ey()), ToCd(field->Ez())};
        ExpectVectorNear(expected, actual, 1e-13, "far field theta " + std::to_string(theta));
        field->Release();
        pair->Release();
    }
}

// ---- the pool in the steady state ---------------------------------------------------

// A fill of every element, near fields, patterns and the field near the
// ground, twice over: the pool never grows, nothing is printed, and when the
// model goes, nothing is reported as leaked.
TEST(PathFinderTest, RepeatedRequestsNeitherGrowThePoolNorLeak) {
    CapturedOutput output;
    testing::internal::CaptureStdout();
    {
        Model model;
        model.AddWire(1, 7, Vector3(0, 0, -0.25), Vector3(0, 0, 0.25), 0.001);
        model.AddWire(2, 5, Vector3(0.3, 0, -0.2), Vector3(0.3, 0.1, 0.2), 0.001);
        model.Finish();
        NECSegST& structure = model.Structure();
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 1; i <= structure.SegmentCount(); ++i) {
                for (int j = 1; j <= structure.SegmentCount(); ++j) {
                    NECSeg& observer = model.Segment(i);
                    ElecField* field = model.Finder().EField(model.Segment(j), observer.Location(),
                                                             observer.GetRadius());
                    field->ComputeTangential(observer.UnitVector());
                    field->Release();
                }
            }
            model.Finder().StructureEField(Vector3(0.1, 0.1, 0.1))->Release();
            model.Finder().StructureHField(Vector3(0.1, 0.1, 0.1))->Release();
            model.Finder().StructureFarField(0.5, 1.0)->Release();
            model.Finder().FarField(model.Segment(3), 0.5, 1.0)->Release();
            model.Finder().FarFieldWithGround(10.0, 0.2, 3.0)->Release();
        }
        EXPECT_EQ(model.Store().ElecFieldCount(), 12);
        EXPECT_EQ(model.Store().MagneticFieldCount(), 12);
        EXPECT_EQ(model.Store().FieldVectorCount(), 12);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(output.Text(), "");
}

// Without plates or cylinders the FC card's direct-field and ground switches
// select nothing: the field stays the radiator's own.
TEST(PathFinderTest, FieldComponentSwitchesHaveNoEffectWithoutUTDObjects) {
    Model model;
    model.AddWire(1, 2, Vector3(0, 0, -0.1), Vector3(0, 0, 0.1), 0.001);
    model.Finish();
    auto fieldAt = [&](int direct, int ground) {
        model.Finder().SetComponents(direct, ground);
        ElecField* field = model.Finder().EField(model.Segment(1), Vector3(0.2, 0, 0.1), 0.0);
        const ComplexVector total = field->TotalVector();
        field->Release();
        FieldVector* far = model.Finder().FarField(model.Segment(1), 1.0, 0.5);
        const Complex farZ = far->Ez();
        far->Release();
        return std::make_pair(ToCVec(total), ToCd(farZ));
    };
    const auto on = fieldAt(1, 1);
    EXPECT_NE(Magnitude(on.first), 0.0);
    for (const auto& flags : {std::make_pair(0, 0), std::make_pair(0, 1), std::make_pair(1, 0)}) {
        const auto other = fieldAt(flags.first, flags.second);
        EXPECT_EQ(other.first, on.first);
        EXPECT_EQ(other.second, on.second);
    }
}

}  // namespace
}  // namespace orvo
