// The field diffracted by a plate edge against physics: Keller's closed form
// of the half plane away from the shadow and reflection boundaries, the
// continuity of the total field across those boundaries (which the
// diffracted field exists to bridge), the far field referred to the origin
// like every other path's, and reciprocity of the interaction of two
// segments through an edge. The edge pairs a double-diffraction search
// leaves out for an observation point carry no path, and the pairs it
// settles together find the paths each finds alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DifEdgeDifEdgeRayNF.h"
#include "DifEdgeRayNF.h"
#include "DifEdgeRefPlateRayNF.h"
#include "ElecField.h"
#include "FieldVector.h"
#include "FixedPointStep.h"
#include "ObserverReach.h"
#include "Plate.h"
#include "Ray.h"
#include "RayTestSupport.h"

namespace orvo {
namespace {

using test::Cd;
using test::ComponentWords;
using test::CVec;
using test::HorizontalPlate;
using test::HybridModel;
using test::Norm;
using test::Total;

const double kPiD = test::kPiD;
const double kWaveNumber = 2.0 * kPiD;  // wavelengths

Cd Dot(const CVec& a, const Vector3& b) { return a[0] * b.x + a[1] * b.y + a[2] * b.z; }
CVec Scaled(const Vector3& v, const Cd& c) { return CVec{c * v.x, c * v.y, c * v.z}; }

// The angle (radians, [0, 2 pi)) of point about the edge through d with
// direction e, from the face direction t towards the face normal n, and the
// unit vector of growing angle there.
double EdgeAngle(const Vector3& point, const Vector3& d, const Vector3& e, const Vector3& t,
                 const Vector3& n, Vector3& phiHat) {
    const Vector3 w = (point - d) - e * e.Dot(point - d);
    double angle = std::atan2(w.Dot(n), w.Dot(t));
    if (angle < 0.0) angle += 2.0 * kPiD;
    phiHat = n * std::cos(angle) - t * std::sin(angle);
    return angle;
}

// Keller's field diffracted by a perfectly conducting half plane (faces t
// from the edge, normal n) at p2 for the incident field ei at the
// diffraction point d of a spherical wave from p1:
//   D_s,h = -e^{-j pi/4} / (2 sqrt(2 pi k) sin b0) [sec((phi - phi')/2) -+ sec((phi + phi')/2)]
//   E_d = -(D_s (E.b') b + D_h (E.phi') phi) sqrt(s' / (s (s + s'))) e^{-jks}
CVec KellerHalfPlane(const CVec& ei, const Vector3& p1, const Vector3& d, const Vector3& p2,
                     const Vector3& e, const Vector3& t, const Vector3& n) {
    const Vector3 sHatPrime = (d - p1).Normalized();
    const Vector3 sHat = (p2 - d).Normalized();
    const double sPrime = (d - p1).Length();
    const double s = (p2 - d).Length();
    Vector3 phiHatPrime;
    Vector3 phiHat;
    const double phiPrime = EdgeAngle(p1, d, e, t, n, phiHatPrime);
    const double phi = EdgeAngle(p2, d, e, t, n, phiHat);
    const Vector3 betaHatPrime = phiHatPrime.Cross(sHatPrime);
    const Vector3 betaHat = phiHat.Cross(sHat);
    const double sinBeta0 = e.Cross(sHat).Length();
    const Cd prefactor =
        -std::exp(Cd(0.0, -0.25 * kPiD)) / (2.0 * std::sqrt(2.0 * kPiD * kWaveNumber) * sinBeta0);
    const double secMinus = 1.0 / std::cos(0.5 * (phi - phiPrime));
    const double secPlus = 1.0 / std::cos(0.5 * (phi + phiPrime));
    const Cd soft = prefactor * (secMinus - secPlus);
    const Cd hard = prefactor * (secMinus + secPlus);
    const Cd spread = std::sqrt(sPrime / (s * (s + sPrime))) * std::exp(Cd(0.0, -kWaveNumber * s));
    return test::Sum(Scaled(betaHat, -soft * Dot(ei, betaHatPrime) * spread),
                     Scaled(phiHat, -hard * Dot(ei, phiHatPrime) * spread));
}

// A short segment (0.02 wavelength) at p along axis, tilted unless told.
void AddSource(HybridModel& model, const Vector3& p,
               const Vector3& axis = Vector3(0.3, 0.5, 0.81)) {
    const Vector3 half = axis.Normalized() * 0.01;
    model.AddWire(1, 1, p - half, p + half, 0.001);
}

void SetSourceCurrent(HybridModel& model) {
    model.SetCurrents(Cd(1.0, 0.5), Cd(0.0, 0.0), Cd(0.2, -0.3));
}

// A half plane: the plate x <= 0 in z = 0, 20000 wavelengths wide, whose
// edge 2 runs along y at x = 0. Source and observer some 300 wavelengths
// from the edge keep the transition function within 0.5 % of 1 (F(X) = 1 +
// j/(2X) + ..., X = k L a of order 100), so the uniform field is Keller's.
TEST(EdgeDiffractionRayTest, HalfPlaneFieldIsKellers) {
    const Vector3 source(300.0, 100.0, 400.0);
    struct Case {
        const char* name;
        Vector3 observer;
    };
    const Case cases[] = {
        {"lit side", {400.0, -50.0, 100.0}},
        {"shadow", {-200.0, -150.0, -100.0}},
        {"behind the face, oblique", {-100.0, 250.0, 300.0}},
    };
    HybridModel model;
    AddSource(model, source);
    model.AddPlate(HorizontalPlate(1, -10000.0, 0.0, -10000.0, 10000.0, 0.0));
    model.Finish();
    SetSourceCurrent(model);
    const Plate& plate = *model.UTD().GetPlate(1);
    DifEdgeRayNF ray(299.7925, 0, 0);
    for (const Case& c : cases) {
        ASSERT_EQ(1, ray.FindPaths(plate, 2, source, c.observer, 0.0)) << c.name;
        const Vector3 d = ray.GetPath(1)->GetPoint(2);
        ElecField* e = nullptr;
        MagneticField* h = nullptr;
        ray.Evaluate(model.Segment(1), e, h);
        h->Release();
        const CVec incident = Total(model.Segment(1).Field(d, 0.0));
        const CVec expected = KellerHalfPlane(incident, source, d, c.observer, Vector3(0, 1, 0),
                                              Vector3(-1, 0, 0), Vector3(0, 0, 1));
        // 3 %: the transition function's departure from 1 (0.5 %) and its
        // table's interpolation (about 1 %).
        test::ExpectFieldNear(expected, Total(e), 0.03, 0.0, c.name);
    }
}

// A segment 0.6 wavelength above a 2 x 2 plate in z = 0, and observers on
// circles about the middle of the edge at x = 1, in the plane y = 0 and off
// it (y = 0.3 r, a diffraction point away from the segment's plane). The
// direct field ends at the shadow boundary and the reflected field at the
// reflection boundary, each the plane through the edge and the segment or
// its image; the diffracted fields carry the total on. In the near zone
// too: the incident field is the segment's complete field at the unfolded
// observer, the field the direct and the reflected ray bring there, so the
// total joins to the digits of the transition function's limit. Across
// each boundary the total changes by 0.2 % at most between samples 0.0005
// degree either side (their own distance changes it by k r 1.7e-5, 4e-4 at
// r = 4), for a segment along the edge (E along it), one across it in the
// plane of incidence (E across, with a radial near field at the edge) and a
// tilted one, with slope and corner terms. Samples on a boundary itself are
// left out: there the geometrical-optics field is either fully on or off
// while the uniform diffracted field takes one side's limit.
TEST(EdgeDiffractionRayTest, TotalFieldIsContinuousAcrossTheBoundaries) {
    const Vector3 source(-0.5, 0.0, 0.6);
    const Vector3 edge(1.0, 0.0, 0.0);
    const Vector3 axes[] = {{0.0, 1.0, 0.0}, {0.6, 0.0, 0.8}, {0.3, 0.5, 0.81}};
    const double boundary = std::atan2(0.6, 1.5);  // both, mirrored in the plate
    const double half = 0.0005 * kPiD / 180.0;
    for (const Vector3& axis : axes) {
        HybridModel model;
        AddSource(model, source, axis);
        model.AddPlate(HorizontalPlate(1, -1, 1, -1, 1, 0.0));
        model.UseComponents(ComponentWords({3, 4, 5, 6}));
        model.Finish();
        SetSourceCurrent(model);
        model.Finder().SetComponents(1, 0);
        const auto total = [&](double angle, double radius, double across) {
            const Vector3 observer =
                edge + Vector3(std::cos(angle), across, std::sin(angle)) * radius;
            return Total(model.Finder().EField(model.Segment(1), observer, 0.0));
        };
        for (const double radius : {0.3, 1.0, 4.0}) {
            for (const double across : {0.0, 0.3}) {
                for (const double centre : {-boundary, boundary}) {
                    const CVec before = total(centre - half, radius, across);
                    const CVec after = total(centre + half, radius, across);
                    EXPECT_LE(Norm(test::Difference(after, before)), 2e-3 * Norm(before))
                        << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") r "
                        << radius << " off-plane " << across << " boundary "
                        << centre * 180.0 / kPiD;
                }
            }
        }
    }
}

// Where the Keller point leaves an edge through its end, the edge's
// diffracted field ends, and the corner's field, half of it with opposite
// signs on the two sides of that boundary, carries it on: with corner
// diffraction a Keller point beyond the end keeps a path through the
// corner, which carries the corner fields alone. A segment above a 2 x 2
// plate in z = 0 and observers below it beyond edge 2 (x = 1), moved along
// y: the straight ray the path unfolds to meets the edge's line at
// y = Y rho_s / (rho_s + rho_o) (rho the distances from that line), which
// passes the end y = 1 at Y_end. The single diffraction's field 1e-5 either
// side of Y_end is the same within 1e-3 (the two observers' own distance
// makes 1e-4; a path that ended there would lose half the edge's field).
// Without corner diffraction no path lies beyond the end.
TEST(EdgeDiffractionRayTest, CornerFieldsCarryTheEdgeFieldBeyondItsEnd) {
    const Vector3 source(0.0, 0.0, 0.6);
    HybridModel model;
    AddSource(model, source);
    model.AddPlate(HorizontalPlate(1, -1, 1, -1, 1, 0.0));
    model.Finish();
    SetSourceCurrent(model);
    const Plate& plate = *model.UTD().GetPlate(1);
    const double rhoSource = std::hypot(1.0, 0.6);
    const double rhoObserver = std::hypot(2.0, 1.0);
    const double yEnd = (rhoSource + rhoObserver) / rhoSource;
    const auto field = [&](DifEdgeRayNF& ray, double y) {
        const Vector3 observer(3.0, y, -1.0);
        if (ray.FindPaths(plate, 2, source, observer, 0.0) == 0) return CVec{};
        ElecField* e = nullptr;
        MagneticField* h = nullptr;
        ray.Evaluate(model.Segment(1), e, h);
        h->Release();
        return Total(e);
    };
    DifEdgeRayNF withCorners(299.7925, 0, 1);
    const CVec onEdge = field(withCorners, yEnd - 1e-5);
    const CVec beyond = field(withCorners, yEnd + 1e-5);
    EXPECT_GT(Norm(onEdge), 0.0);
    EXPECT_LE(Norm(test::Difference(beyond, onEdge)), 1e-3 * Norm(onEdge));
    DifEdgeRayNF edgeOnly(299.7925, 0, 0);
    EXPECT_EQ(1, edgeOnly.FindPaths(plate, 2, source, Vector3(3.0, yEnd - 1e-5, -1.0), 0.0));
    EXPECT_EQ(0, edgeOnly.FindPaths(plate, 2, source, Vector3(3.0, yEnd + 1e-5, -1.0), 0.0));
}

// The far field of the edge paths is the limit of R e^{jkR} E at R r-hat
// (kR a whole multiple of 2 pi): referred to the origin, not to the
// diffraction points. At R = 3e5 the near form differs by O(D^2 / R), about
// 1e-5 for points a wavelength from the origin; a phase referred to the
// diffraction points instead errs by k r-hat . D, of order one.
TEST(EdgeDiffractionRayTest, FarFieldIsReferredToTheOrigin) {
    HybridModel model;
    AddSource(model, Vector3(-0.3, 0.2, 0.7));
    model.AddPlate(HorizontalPlate(1, -1, 1, -1, 1, 0.0));
    model.UseComponents(ComponentWords({3, 4, 6}));
    model.Finish();
    SetSourceCurrent(model);
    model.Finder().SetComponents(0, 0);
    const double distance = 3e5;
    // 1e-3: every path ends at the far-field observer 10000 wavelengths out,
    // which leaves relative errors of order |D| / 10000 in the spreading and
    // k |D|^2 / 20000 in the phase of a path through D (4e-4 here).
    for (const double theta : {0.3, 0.9, 1.3, 2.2}) {
        const double phi = 0.4;
        const Vector3 direction(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                std::cos(theta));
        const CVec far = Total(model.Finder().FarField(model.Segment(1), theta, phi));
        const CVec near = Total(model.Finder().EField(model.Segment(1), direction * distance, 0.0));
        test::ExpectFieldNear(test::Times(near, Cd(distance, 0.0)), far, 1e-3, 0.0,
                              "theta " + std::to_string(theta));
    }
}

// Two skew segments beside a plate interact through its edges alike either
// way: the diffraction coefficient is symmetric in the two angles and the
// spreading in the two distances, and the incident field, the segment's
// complete field at the unfolded observer, has the near-field terms of the
// whole path's length whichever end sends. So the edge path is reciprocal
// to rounding (1e-6). The slope term is not (its coefficient is the
// derivative in the incidence angle alone), nor is the corner term formed
// with the edge path's angles: 1 % with them, where they make 0.4 %.
TEST(EdgeDiffractionRayTest, InteractionThroughAnEdgeIsReciprocal) {
    struct Case {
        const char* name;
        std::initializer_list<int> words;
        double tolerance;
    };
    const Case cases[] = {
        {"edge", {6}, 1e-6},
        {"edge with slope and corner terms", {3, 4, 6}, 0.01},
    };
    for (const Case& c : cases) {
        HybridModel model;
        model.AddWire(1, 1, Vector3(-8.0, 1.0, 6.0), Vector3(-7.99, 1.01, 6.02), 0.002);
        model.AddWire(2, 1, Vector3(9.0, -1.5, -7.0), Vector3(9.01, -1.52, -6.99), 0.002);
        model.AddPlate(HorizontalPlate(1, -1, 1, -1.5, 1.5, 0.0));
        model.UseComponents(ComponentWords(c.words));
        model.Finish();
        model.Finder().SetComponents(0, 0);
        NECSeg& a = model.Segment(1);
        NECSeg& b = model.Segment(2);
        ElecField* aOnB = model.Finder().EField(a, b.Location(), b.GetRadius());
        ElecField* bOnA = model.Finder().EField(b, a.Location(), a.GetRadius());
        aOnB->ComputeTangential(b.UnitVector());
        bOnA->ComputeTangential(a.UnitVector());
        const auto& ab = static_cast<const ElecFieldCSC&>(*aOnB);
        const auto& ba = static_cast<const ElecFieldCSC&>(*bOnA);
        const Cd x = test::ToCd(ab.EtanConst()), y = test::ToCd(ba.EtanConst());
        EXPECT_GT(std::abs(x), 0.0) << c.name;
        EXPECT_LE(std::abs(x - y), c.tolerance * std::abs(x)) << c.name << ": " << x << " vs " << y;
        aOnB->Release();
        bOnA->Release();
    }
}

// Two plates offset in height with a gap between them, and two skew
// segments on either side: the doubly diffracted interaction is the same
// either way (the search offers both orders of the two edges). 1 %: the
// second diffraction sees its source at the first point moved 0.02 off its
// edge, which the other order does not mirror (0.04 % here).
TEST(EdgeDiffractionRayTest, DoubleDiffractionIsReciprocal) {
    HybridModel model;
    model.AddWire(1, 1, Vector3(-8.0, 1.0, 6.0), Vector3(-7.99, 1.01, 6.02), 0.002);
    model.AddWire(2, 1, Vector3(9.0, -1.5, -7.0), Vector3(9.01, -1.52, -6.99), 0.002);
    model.AddPlate(HorizontalPlate(1, -3, -1, -2, 2, 0.0));
    model.AddPlate(HorizontalPlate(2, 1, 3, -2, 2, 1.0));
    model.UseComponents(ComponentWords({10}));
    model.Finish();
    model.Finder().SetComponents(0, 0);
    NECSeg& a = model.Segment(1);
    NECSeg& b = model.Segment(2);
    ElecField* aOnB = model.Finder().EField(a, b.Location(), b.GetRadius());
    ElecField* bOnA = model.Finder().EField(b, a.Location(), a.GetRadius());
    aOnB->ComputeTangential(b.UnitVector());
    bOnA->ComputeTangential(a.UnitVector());
    const Cd x = test::ToCd(static_cast<const ElecFieldCSC&>(*aOnB).EtanConst());
    const Cd y = test::ToCd(static_cast<const ElecFieldCSC&>(*bOnA).EtanConst());
    EXPECT_GT(std::abs(x), 0.0);
    EXPECT_LE(std::abs(x - y), 0.01 * std::abs(x)) << x << " vs " << y;
    aOnB->Release();
    bOnA->Release();
}

// Two parallel edges 1.4 wavelengths apart seen from 30 wavelengths away:
// each diffraction point moves with the other by nearly the whole step, so
// the plain fixed-point iteration between the two Keller cones creeps
// (a factor of about 0.9 per pass) and stops after its 20 passes well off the
// path. The points found must obey the diffraction law at both edges: equal
// angles with the edge on either side. 2e-3: the iteration settles to 0.001
// wavelength over sections at least 1.4 long, and edge 2's cone starts from
// D1 moved 0.01 off edge 1.
TEST(EdgeDiffractionRayTest, DoubleDiffractionPointsObeyTheLawAtBothEdges) {
    const std::unique_ptr<Plate> lower(HorizontalPlate(1, -3, 0, -20, 20, 0.0));
    const std::unique_ptr<Plate> upper(HorizontalPlate(2, 1, 4, -20, 20, 1.0));
    const Vector3 source(-25.0, -12.0, 18.0);
    const Vector3 observer(28.0, 15.0, -16.0);
    DifEdgeDifEdgeRayNF ray(299.7925, 0, 0);
    ASSERT_EQ(1, ray.FindPaths(*lower, *upper, 2, 4, source, observer, 0.0));
    const Vector3 d1 = ray.GetPath(1)->GetPoint(2);
    const Vector3 d2 = ray.GetPath(1)->GetPoint(3);
    const Vector3 e(0.0, 1.0, 0.0);
    const auto along = [&](const Vector3& from, const Vector3& to) {
        return e.Dot((to - from).Normalized());
    };
    EXPECT_NEAR(along(source, d1), along(d1, d2), 2e-3);
    EXPECT_NEAR(along(d1, d2), along(d2, observer), 2e-3);
}

// A closed box of 1 x 1 x 0.6 wavelengths (joined edges, wedges of 90
// degrees) and a tilted plate beside it (free edges), added to model, which
// is finished.
void AddBoxBesideTiltedPlate(HybridModel& model) {
    const double x0 = -0.5, x1 = 0.5, y0 = -0.5, y1 = 0.5, z0 = 0.0, z1 = 0.6;
    const std::vector<std::vector<Vector3>> plates = {
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
        {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}},
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},
        {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}},
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
        {{1.2, -1.0, 0.2}, {1.9, -0.6, 0.0}, {2.0, 0.4, 0.9}, {1.3, 0.0, 1.1}},
    };
    for (std::size_t p = 0; p < plates.size(); ++p) {
        model.AddPlate(test::MakePlate(static_cast<int>(p) + 1, plates[p]));
    }
    model.Finish();
}

// Calls visit(a, e, b, g) for every ordered pair of active edges, edge e of
// plate a and edge g of plate b (1-based), but an edge with itself.
template <typename Visit>
void ForEachEdgePair(const UTDStructure& utd, Visit visit) {
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& first = *utd.GetPlate(a);
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            const Plate& second = *utd.GetPlate(b);
            for (int e = 1; e <= first.EdgeCount(); ++e) {
                for (int g = 1; g <= second.EdgeCount(); ++g) {
                    if (first.GetSide(e)->IsActive() && second.GetSide(g)->IsActive() &&
                        !(a == b && e == g)) {
                        visit(a, e, b, g);
                    }
                }
            }
        }
    }
}

// A structure-wide sum leaves out, once per observation point, the edge
// pairs ObserverReach finds cannot carry a double diffraction to the point.
// Each pair it leaves out must carry no path from any source: the box
// beside a tilted plate, seen by two far-field observers of a pattern and
// a near one, from sources around them. It must also leave pairs out, and
// keep pairs that carry paths.
TEST(EdgeDiffractionRayTest, EdgePairsLeftOutForAnObserverCarryNoPath) {
    HybridModel model;
    AddBoxBesideTiltedPlate(model);
    const UTDStructure& utd = model.UTD();
    const Vector3 observers[] = {utd.FarFieldObserver(0.3, 1.1), utd.FarFieldObserver(2.0, -2.5),
                                 Vector3(1.2, -0.7, 1.5)};
    const Vector3 sources[] = {Vector3(0.1, 0.2, 1.1), Vector3(-1.0, 0.3, 0.2),
                               Vector3(0.8, -0.9, 0.4), Vector3(2.5, 1.5, -0.5)};
    DifEdgeDifEdgeRayNF ray(299.7925, 0, 0);
    int leftOut = 0;
    int keptWithPath = 0;
    for (const Vector3& observer : observers) {
        ObserverReach reach(utd, observer);
        ForEachEdgePair(utd, [&](int a, int e, int b, int g) {
            const bool mayReach = reach.MayReach(a, e, b, g);
            leftOut += mayReach ? 0 : 1;
            for (const Vector3& source : sources) {
                const int found = ray.FindPaths(*utd.GetPlate(a), *utd.GetPlate(b), e, g, source,
                                                observer, 0.0);
                EXPECT_TRUE(mayReach || found == 0)
                    << "plate " << a << " edge " << e << ", plate " << b << " edge " << g
                    << ", observer " << observer.x << " " << observer.y << " " << observer.z;
                keptWithPath += found;
            }
        });
    }
    EXPECT_GT(leftOut, 0);
    EXPECT_GT(keptWithPath, 0);
}

// The same for far-field observers nearly end-on to the box's edges (within
// 6 degrees of their lines), where the last point aims at the far zone's
// target (FarZone::KellerTarget) and the Keller points beside the edges'
// ends move farthest with it: the rays carry the structure's far zone, as
// the searches' rays do.
TEST(EdgeDiffractionRayTest, EdgePairsLeftOutForEndOnObserversCarryNoPath) {
    HybridModel model;
    AddBoxBesideTiltedPlate(model);
    const UTDStructure& utd = model.UTD();
    const double degree = kPiD / 180.0;
    std::vector<Vector3> observers;
    for (int k = -12; k <= 12; ++k) {
        observers.push_back(utd.FarFieldObserver(90.0 * degree, 0.5 * k * degree));
        observers.push_back(utd.FarFieldObserver((90.0 + 0.5 * k) * degree, 90.0 * degree));
        if (k > 0) observers.push_back(utd.FarFieldObserver(0.5 * k * degree, 30.0 * degree));
    }
    const Vector3 sources[] = {Vector3(0.1, 0.2, 1.1), Vector3(-1.0, 0.3, 0.2),
                               Vector3(0.8, -0.9, 0.4)};
    DifEdgeDifEdgeRayNF ray(299.7925, 0, 0);
    ray.SetFarZone(utd.GetFarZone());
    int kept = 0;
    for (const Vector3& observer : observers) {
        ObserverReach reach(utd, observer);
        ForEachEdgePair(utd, [&](int a, int e, int b, int g) {
            if (reach.MayReach(a, e, b, g)) {
                ++kept;
                return;
            }
            for (const Vector3& source : sources) {
                EXPECT_EQ(0, ray.FindPaths(*utd.GetPlate(a), *utd.GetPlate(b), e, g, source,
                                           observer, 0.0))
                    << "plate " << a << " edge " << e << ", plate " << b << " edge " << g;
            }
        });
    }
    EXPECT_GT(kept, 0);
}

// The double-diffraction search settles several edge pairs at once, their
// iterations interleaved (DifEdgeDifEdgeRayNF::Settle). Each ray must end
// with the path FindPaths finds for its pair alone, bit for bit, and with
// the same wedge states (the shadow test's sections moved off the edges):
// the closed box of joined edges and a tilted free plate beside it, seen
// from a source above, one beside and one in the plane of the box's top
// (where edge 1's wedge follows the iteration's estimate), by far-field and
// near observers, in groups of one to four pairs. The points found must
// also be those of the plain iteration (edge 1's wedge set, both Keller
// points formed and D1 moved off the edge afresh in every pass), which the
// search spares what stays put from pass to pass.
TEST(EdgeDiffractionRayTest, PairsSettledTogetherFindThePathsOfEachAlone) {
    HybridModel model;
    AddBoxBesideTiltedPlate(model);
    const UTDStructure& utd = model.UTD();
    struct Pair {
        const Plate* first;
        const Plate* second;
        int e;
        int g;
    };
    std::vector<Pair> pairs;
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            const Plate& first = *utd.GetPlate(a);
            const Plate& second = *utd.GetPlate(b);
            for (int e = 1; e <= first.EdgeCount(); ++e) {
                for (int g = 1; g <= second.EdgeCount(); ++g) {
                    if (first.GetSide(e)->IsActive() && second.GetSide(g)->IsActive() &&
                        !(a == b && e == g)) {
                        pairs.push_back({&first, &second, e, g});
                    }
                }
            }
        }
    }
    // The path's points and the shadow test's sections, as bits.
    const auto state = [](const DifEdgeDifEdgeRayNF& ray) {
        std::vector<double> bits;
        if (ray.PathCount() == 0) return bits;
        for (int k = 1; k <= 4; ++k) {
            const Vector3 p = ray.GetPath(1)->GetPoint(k);
            bits.insert(bits.end(), {p.x, p.y, p.z});
        }
        for (int s = 1; s <= 3; ++s) {
            const Line section = ray.GetSection(1, s, 1);
            const Vector3 end = section.End();
            bits.insert(bits.end(), {section.Start().x, section.Start().y, section.Start().z, end.x,
                                     end.y, end.z});
        }
        return bits;
    };
    const auto sameBits = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
    };
    // D1 and D2 of the plain iteration: passes of 0.01 off edge 1, settled
    // when no point moves by 1e-9 of the longer edge, 50 at the most,
    // Broyden's step between.
    const auto plainIteration = [](const Pair& p, const Vector3& source, const Vector3& observer) {
        Edge edge1(Vector3(0, 0, 0), Vector3(1, 0, 0));
        Edge edge2(Vector3(0, 0, 0), Vector3(1, 0, 0));
        edge1.CopyWedge(*p.first->GetSide(p.e));
        edge2.CopyWedge(*p.second->GetSide(p.g));
        const Vector3& start2 = edge2.Start();
        Vector3 x = start2 == edge1.Start() || start2 == edge1.End() ? edge2.End() : start2;
        Vector3 previous(1e9, 0.0, 0.0);
        FixedPointStep<1> step({&edge2});
        std::vector<double> bits(6);
        const double settled = 1e-9 * std::max(edge1.Length(), edge2.Length());
        for (int n = 1; n <= 50; ++n) {
            if (edge1.FaceCount() > 1) edge1.ComputeWedgeNormals(source, x);
            const Vector3 d1 = edge1.KellerPoint(source, x);
            Vector3 off = d1;
            edge1.Displace(off, 0.01);
            const Vector3 d2 = edge2.KellerPoint(off, observer);
            bits = {d1.x, d1.y, d1.z, d2.x, d2.y, d2.z};
            if ((d1.Distance(previous) < settled && d2.Distance(x) < settled) || n == 50) break;
            previous = d1;
            std::array<Vector3, 1> estimate{x};
            step.Next(estimate, {d2});
            x = estimate[0];
        }
        return bits;
    };
    const Vector3 sources[] = {Vector3(0.1, 0.2, 1.1), Vector3(-1.0, 0.3, 0.2),
                               Vector3(0.3, 2.0, 0.6)};
    const Vector3 observers[] = {utd.FarFieldObserver(0.3, 1.1), utd.FarFieldObserver(2.0, -2.5),
                                 Vector3(1.2, -0.7, 1.5)};
    DifEdgeDifEdgeRayNF alone(299.7925, 0, 0);
    std::vector<std::unique_ptr<DifEdgeDifEdgeRayNF>> together;
    for (int k = 0; k < 4; ++k)
        together.push_back(std::make_unique<DifEdgeDifEdgeRayNF>(299.7925, 0, 0));
    int found = 0;
    int groups = 0;
    for (const Vector3& source : sources) {
        for (const Vector3& observer : observers) {
            for (std::size_t next = 0, size = 1; next < pairs.size();
                 next += size, size = size % 4 + 1) {
                std::vector<DifEdgeDifEdgeRayNF*> begun;
                std::vector<std::vector<double>> expected;
                for (std::size_t k = next; k < std::min(pairs.size(), next + size); ++k) {
                    const Pair& p = pairs[k];
                    const int paths =
                        alone.FindPaths(*p.first, *p.second, p.e, p.g, source, observer, 0.0);
                    found += paths;
                    if (paths != 0) {
                        const std::vector<double> points = state(alone);
                        EXPECT_TRUE(sameBits({points.begin() + 3, points.begin() + 9},
                                             plainIteration(p, source, observer)))
                            << "pair " << k << ", source " << source.x << " " << source.y << " "
                            << source.z;
                    }
                    DifEdgeDifEdgeRayNF& ray = *together[begun.size()];
                    if (!ray.Begin(*p.first, *p.second, p.e, p.g, source, observer)) {
                        EXPECT_EQ(paths, 0);
                        continue;
                    }
                    begun.push_back(&ray);
                    expected.push_back(state(alone));
                }
                DifEdgeDifEdgeRayNF::Settle(begun.data(), static_cast<int>(begun.size()));
                groups += begun.size() > 1 ? 1 : 0;
                for (std::size_t k = 0; k < begun.size(); ++k) {
                    EXPECT_TRUE(sameBits(state(*begun[k]), expected[k]))
                        << "group from pair " << next << ", ray " << k << ", source " << source.x
                        << " " << source.y << " " << source.z;
                }
            }
        }
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(groups, 0);
}

// Image theory for a diffraction followed by a reflection on a perfectly
// conducting floor: the field reflected to the observer is the field
// diffracted to the observer's mirror image, mirrored (its components
// parallel to the floor negated), edge and corner fields alike (the
// conductor's coefficients do not depend on the angle), down to the part
// along the ray that the segment's near field brings: both paths take the
// complete field at the same unfolded observer, and the reflection turns it
// as the mirror does. 1e-9: rounding.
TEST(EdgeDiffractionRayTest, DiffractionThenReflectionIsTheImageOfTheDiffraction) {
    const Vector3 source(20.0, 3.0, 30.0);
    const Vector3 observer(1.5, -0.4, 0.5);
    const Vector3 image(observer.x, observer.y, -observer.z);
    HybridModel model;
    AddSource(model, source);
    model.AddPlate(HorizontalPlate(1, -3, 0, -3, 3, 1.0));
    model.AddPlate(HorizontalPlate(2, -50, 50, -50, 50, 0.0));
    model.Finish();
    SetSourceCurrent(model);
    const Plate& edgePlate = *model.UTD().GetPlate(1);
    const Plate& floor = *model.UTD().GetPlate(2);
    for (const int flags : {0, 1}) {
        DifEdgeRayNF direct(299.7925, flags, flags);
        ASSERT_EQ(1, direct.FindPaths(edgePlate, 2, source, image, 0.0));
        ElecField* e = nullptr;
        MagneticField* h = nullptr;
        direct.Evaluate(model.Segment(1), e, h);
        h->Release();
        const CVec diffracted = Total(e);
        const CVec mirrored{-diffracted[0], -diffracted[1], diffracted[2]};

        DifEdgeRefPlateRayNF ray(299.7925, flags, flags);
        ASSERT_EQ(1, ray.FindPaths(edgePlate, 2, floor, source, observer, 0.0));
        const Vector3 reflection = ray.GetPath(1)->GetPoint(3);
        EXPECT_NEAR(0.0, reflection.z, 1e-12);
        ray.Evaluate(model.Segment(1), e, h);
        h->Release();
        test::ExpectFieldNear(mirrored, Total(e), 1e-9, 0.0,
                              flags != 0 ? "with slope and corners" : "edge alone");
    }
}

}  // namespace
}  // namespace orvo
