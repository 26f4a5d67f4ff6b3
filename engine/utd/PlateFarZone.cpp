#include "PlateFarZone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "Constants.h"
#include "Edge.h"
#include "FaceExtent.h"
#include "FreeEdgeFringe.h"
#include "FringeWave.h"
#include "LayerCoefficients.h"
#include "PhaseIntegral.h"
#include "PlaneWave.h"
#include "Plate.h"
#include "UTDFieldComponents.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
// A point this many wavelengths away stands for its direction when the
// wedge of an edge is found for the incident wave.
constexpr double kFarPoint = 1e4;
// Incidence along an edge's line (sin^2 beta' below this) sends no wave
// off the edge.
constexpr double kAlongEdge = 1e-12;
// A wave whose direction makes a cosine below this with a plate's normal
// grazes the plate and lights neither face.
constexpr double kGrazing = 1e-9;

// The unit normal of the plane of incidence on a face with unit normal
// normal; at normal incidence, where every plane through the normal is one,
// any unit vector in the face.
Vector3 IncidencePlaneNormal(const Vector3& normal, const Vector3& propagation) {
    const Vector3 axis = normal.Cross(propagation);
    if (axis.Length() > 1e-12) return axis.Normalized();
    return normal.Cross(std::fabs(normal.x) < 0.9 ? Vector3(1.0, 0.0, 0.0) : Vector3(0.0, 1.0, 0.0))
        .Normalized();
}

// The longest piece of an edge (wavelengths) that one Gauss-Legendre rule
// integrates: the edge wave's phase turns by at most 4 pi per wavelength
// along the edge, about 3 radians per piece.
constexpr double kGaussPiece = 0.25;

// e^{j k distance}, distance in wavelengths.
Complex Phase(double distance) { return Exp(Complex(0.0, kWaveNumber * distance)); }

// The path of an edge wave across a plate's face: from the edge from along
// the face direction along to the edge to. A point l along to (from its
// start) is reached from the point u along from over the distance s, both
// linear in l: p_B - s along = start_A + u e_A. The wave reaches the part of
// to where s > 0 and u lies on from.
class FaceCrossing {
public:
    FaceCrossing(const Edge& from, const Edge& to, const Vector3& along, const Vector3& normal)
        : from_(from),
          to_(to),
          along_(along),
          normal_(normal),
          det_(along.Cross(from.Direction()).Dot(normal)),
          last_(to.Length()) {
        double u0 = 0.0;
        double u1 = 0.0;
        const double s0 = Distance(0.0, u0);
        const double s1 = Distance(last_, u1);
        Keep(s0, s1, 1e-9, 1e30);
        Keep(u0, u1, 0.0, from.Length());
    }

    bool Reaches() const { return last_ > first_; }
    double First() const { return first_; }
    double Last() const { return last_; }
    // The distance s to the point l of to; u receives where along from the
    // wave started.
    double Distance(double l, double& u) const {
        const Vector3 w = to_.Start() + to_.Direction() * l - from_.Start();
        u = along_.Cross(w).Dot(normal_) / det_;
        return w.Cross(from_.Direction()).Dot(normal_) / det_;
    }

private:
    // Narrows [first, last] to where v, going linearly from v0 at 0 to v1
    // at to's length, lies in [low, high].
    void Keep(double v0, double v1, double low, double high) {
        const double slope = (v1 - v0) / to_.Length();
        if (slope == 0.0) {
            if (v0 < low || v0 > high) last_ = first_ - 1.0;
            return;
        }
        const double a = (low - v0) / slope;
        const double b = (high - v0) / slope;
        first_ = std::max(first_, std::min(a, b));
        last_ = std::min(last_, std::max(a, b));
    }

    const Edge& from_;
    const Edge& to_;
    Vector3 along_;
    Vector3 normal_;
    double det_;
    double first_ = 0.0;
    double last_;
};

// True when every corner of plate turns the same way (a convex polygon).
bool IsConvex(const Plate& plate) {
    const int count = plate.EdgeCount();
    for (int i = 1; i <= count; ++i) {
        const Vector3 turn =
            plate.GetEdge(i)->Direction().Cross(plate.GetEdge(i % count + 1)->Direction());
        if (turn.Dot(plate.Normal()) < -1e-9) return false;
    }
    return true;
}

// A free, diffracting edge of a conducting plate: the edge wave runs along
// its face.
bool CarriesEdgeWave(const Plate& plate, const Edge& edge) {
    return edge.IsActive() && edge.FaceCount() == 1 && plate.HasLayers() == 0;
}

std::vector<Vector3> Corners(const Plate& plate) {
    std::vector<Vector3> corners;
    for (int i = 1; i <= plate.EdgeCount(); ++i) corners.push_back(plate.GetEdge(i)->Start());
    return corners;
}

// Plates whose normals and corners agree with a plate's plane within this
// (wavelengths, and in the normals' cosine) lie in that plane.
constexpr double kCoplanar = 1e-6;

// The polygons of the conducting face that plate's currents run on: its
// own, then those of every other conducting plate in its plane (joined to
// it side to side or laid on it), across which its edges' fringe currents
// run on (FaceExtent.h).
std::vector<std::vector<Vector3>> CoplanarFace(const UTDStructure& utd, const Plate& plate) {
    std::vector<std::vector<Vector3>> face{Corners(plate)};
    const Vector3& normal = plate.Normal();
    const Vector3& origin = face.front().front();
    for (int i = 1; i <= utd.PlateCount(); ++i) {
        const Plate& other = *utd.GetPlate(i);
        if (&other == &plate || &other == utd.GetGroundPlate() || other.HasLayers() != 0 ||
            std::fabs(other.Normal().Dot(normal)) < 1.0 - kCoplanar) {
            continue;
        }
        std::vector<Vector3> corners = Corners(other);
        const bool inPlane = std::all_of(corners.begin(), corners.end(), [&](const Vector3& c) {
            return std::fabs(normal.Dot(c - origin)) < kCoplanar;
        });
        if (inPlane) face.push_back(std::move(corners));
    }
    return face;
}

}  // namespace

PlateFarZone::PlateFarZone(const UTDStructure& utd, const PlaneWave& wave)
    : utd_(utd), propagation_(wave.Propagation()), incident_(wave.IncidentField(Vector3())) {}

ComplexVector PlateFarZone::ScatteredField(const Vector3& direction) const {
    const UTDFieldComponents& words = utd_.FieldComponents();
    const bool faces = words.IsOn(UTDFieldComponents::kSingleReflection);
    const bool edges = words.IsOn(UTDFieldComponents::kSingleDiffraction);
    const bool edgeWaves = words.IsOn(UTDFieldComponents::kDoubleDiffraction);
    Phasor sum;
    for (int i = 1; i <= utd_.PlateCount(); ++i) {
        const Plate& plate = *utd_.GetPlate(i);
        if (&plate == utd_.GetGroundPlate()) continue;
        if (faces) sum = sum + Phasor(FaceField(plate, direction));
        for (int e = 1; e <= plate.EdgeCount() && edges; ++e) {
            const Edge& edge = *plate.GetEdge(e);
            if (edge.IsActive()) sum = sum + Phasor(EdgeField(edge, direction));
        }
        if (edgeWaves) sum = sum + Phasor(EdgeWavesField(plate, direction));
    }
    return sum.ToComplexVector();
}

ComplexVector PlateFarZone::EdgeWavesField(const Plate& plate, const Vector3& direction) const {
    // The paths across a face that is not convex may leave it.
    if (std::fabs(plate.Normal().Dot(propagation_)) < kGrazing || !IsConvex(plate)) return {};
    Phasor sum;
    for (int a = 1; a <= plate.EdgeCount(); ++a) {
        const Edge& from = *plate.GetEdge(a);
        if (!CarriesEdgeWave(plate, from)) continue;
        for (int b = 1; b <= plate.EdgeCount(); ++b) {
            const Edge& to = *plate.GetEdge(b);
            if (b != a && CarriesEdgeWave(plate, to)) {
                sum = sum + Phasor(EdgeWaveField(plate, from, to, direction));
            }
        }
    }
    return sum.ToComplexVector();
}

ComplexVector PlateFarZone::EdgeWaveField(const Plate& plate, const Edge& from, const Edge& to,
                                          const Vector3& direction) const {
    const Vector3 lit = plate.Normal().Dot(propagation_) < 0.0 ? plate.Normal() : -plate.Normal();
    const Vector3& faceA = from.FaceVector(1);
    const double cosBetaA = from.Direction().Dot(propagation_);
    const double sin2BetaA = 1.0 - cosBetaA * cosBetaA;
    if (sin2BetaA < kAlongEdge) return {};
    // The edge wave leaves the first edge on its Keller cone, along the face.
    const Vector3 along = from.Direction() * cosBetaA + faceA * std::sqrt(sin2BetaA);
    const Vector3& eB = to.Direction();
    const double sin2BetaB = eB.Cross(along).Dot(eB.Cross(along));
    const FaceCrossing crossing(from, to, along, lit);
    if (sin2BetaB < kAlongEdge || !crossing.Reaches()) return {};
    // In [0, pi]: the wave comes from the lit side.
    const double phiPrimeA = std::atan2(std::fabs(lit.Dot(propagation_)), -faceA.Dot(propagation_));
    const double phiB = AngleFromFace(lit, to.FaceVector(1), direction);
    const Complex incidentPhi =
        Phasor(incident_).Dot(lit * std::cos(phiPrimeA) - faceA * std::sin(phiPrimeA));
    const double cosHalfPhiPrimeA = std::cos(0.5 * phiPrimeA);
    const double sinBetaB = std::sqrt(sin2BetaB);
    // The second edge's fringe current runs back across the face along its
    // own Keller cone, as far as the plate reaches.
    const Vector3 rayB = eB * eB.Dot(along) + to.FaceVector(1) * sinBetaB;
    const FaceExtent extentB(CoplanarFace(utd_, plate), lit, to.Start(), eB, to.Length(), rayB);
    // The observer's phase along the second edge's ray fixes its q.
    const double rayQB = std::sqrt(std::max(0.0, 1.0 - direction.Dot(rayB)) / (2.0 * sin2BetaB));
    // The wave on the face at p_B, -D_A (E_i(p_A) . phi'_A) e^{-jks} /
    // sqrt(s) along the face normal, in the uniform form of the half plane's
    // exact solution: D_A e^{-jks} / sqrt(s) is -2c K(sqrt(2 k s) sin beta_A'
    // cos(phi_A'/2)) e^{-jks} (FringeWave.h; Keller's D_A far from the
    // boundaries). Diffracted again by the fringe part of D_B, -e^{-j pi/4}
    // f_B / (sqrt(2 pi k) sin beta_B) with f_B the truncated half plane's
    // for grazing incidence (phi' = 0): the physical-optics part of D_B, the
    // truncation of the edge wave's face currents, is in the first edge's
    // truncated fringe currents. Times e^{jk s . p_B}, integrated along the
    // part of the second edge the wave reaches.
    const Complex twoC = Complex(1.0, 1.0) * std::sqrt(2.0 / PI);
    const Complex fringeScale = Complex(-std::sqrt(0.5), std::sqrt(0.5)) / (kWaveNumber * sinBetaB);
    const auto integrand = [&](double l) {
        double u = 0.0;
        const double s = crossing.Distance(l, u);
        const Vector3 pointA = from.Start() + from.Direction() * u;
        const Vector3 pointB = to.Start() + eB * l;
        const double launch = std::sqrt(2.0 * kWaveNumber * s * sin2BetaA) * cosHalfPhiPrimeA;
        const Complex wave =
            twoC * FresnelTail(launch) * incidentPhi * Phase(-propagation_.Dot(pointA) - s);
        const double reachB = kWaveNumber * sin2BetaB * extentB.Distance(l);
        return fringeScale * TruncatedHalfPlaneFringe(0.0, phiB, rayQB, reachB).hard * wave *
               Phase(direction.Dot(pointB));
    };
    const Complex integral =
        GaussLegendreIntegral(integrand, crossing.First(), crossing.Last(),
                              PiecesOfAtMost(crossing.Last() - crossing.First(), kGaussPiece));
    // M = -4 pi e^{-j pi/4} D_B eta H_B / (sqrt(2 pi k) sin beta), D_B with
    // its 1 / sin beta_B' (the edge current of the edge diffraction), where
    // the wave's E is normal to the face and eta H_B = e_B . (along x E);
    // radiated as r E = -j k / (4 pi) M e_B x s times the phase integral
    // along the edge, it makes e^{j pi/4} / sin beta (e_B x s) times the
    // integral (k = 2 pi). The waves on both sides of the plate
    // (antisymmetric) each count with the half that grazing incidence takes,
    // so together once.
    const double hAlongB = eB.Dot(along.Cross(lit));
    return Along(eB.Cross(direction),
                 integral * Exp(Complex(0.0, 0.25 * PI)) * (hAlongB / SinBeta(eB, direction)))
        .ToComplexVector();
}

ComplexVector PlateFarZone::FaceField(const Plate& plate, const Vector3& direction) const {
    const double cosine = plate.Normal().Dot(propagation_);
    if (std::fabs(cosine) < kGrazing) return {};
    const Vector3 lit = cosine < 0.0 ? plate.Normal() : -plate.Normal();
    const LayerCoefficientSet c =
        plate.LayerCoefficients(std::acos(std::min(1.0, std::fabs(cosine))));
    const Vector3 reflected = propagation_ - lit * (2.0 * lit.Dot(propagation_));
    // The field's parts across the plane of incidence and in it; the part in
    // it turns with the ray (u x k) on reflection, as the layer coefficients
    // take it (a perfect conductor reflects with -1 and +1).
    const Vector3 across = IncidencePlaneNormal(lit, propagation_);
    const Vector3 inIncident = across.Cross(propagation_);
    const Vector3 inReflected = across.Cross(reflected);
    const Phasor e0(incident_);
    const Complex eAcross = e0.Dot(across);
    const Complex eIn = e0.Dot(inIncident);
    const Phasor eReflected =
        Along(across, c.reflectionPerp * eAcross) + Along(inReflected, c.reflectionPar * eIn);
    const Phasor eTransmitted =
        Along(across, c.transmissionPerp * eAcross) + Along(inIncident, c.transmissionPar * eIn);
    // eta J and M of the lit face at the origin's phase; eta H = k x E for
    // each wave.
    const Phasor etaJ =
        Cross(lit, Cross(propagation_, e0 - eTransmitted) + Cross(reflected, eReflected));
    const Phasor m = Cross(lit, e0 + eReflected - eTransmitted) * Complex(-1.0, 0.0);
    const Complex integral =
        PolygonPhaseIntegral(Corners(plate), (direction - propagation_) * kWaveNumber);
    // r E = -j k / (4 pi) [(eta J)_across + M x s] times the phase integral.
    const Phasor radiated = Transverse(etaJ, direction) - Cross(direction, m);
    return (radiated * (integral * Complex(0.0, -kWaveNumber / (4.0 * PI)))).ToComplexVector();
}

ComplexVector PlateFarZone::EdgeField(const Edge& edge, const Vector3& direction) const {
    const Vector3& e = edge.Direction();
    if (e.Cross(propagation_).Dot(e.Cross(propagation_)) < kAlongEdge) return {};
    // The wedge that the edge's faces form towards the incident wave, in a
    // copy: the container's edges are shared by the threads.
    Edge wedge(edge.Start(), edge.End());
    wedge.CopyWedge(edge);
    const Vector3 middle = (edge.Start() + edge.End()) * 0.5;
    wedge.ComputeWedgeNormals(middle - propagation_ * kFarPoint, middle + direction * kFarPoint);
    const Plate* oPlate = dynamic_cast<const Plate*>(wedge.FacePlate(wedge.OFace()));
    const Plate* nPlate = dynamic_cast<const Plate*>(wedge.FacePlate(wedge.NFace()));
    // The fringe wave is that of conducting faces.
    if ((oPlate != nullptr && oPlate->HasLayers()) || (nPlate != nullptr && nPlate->HasLayers())) {
        return {};
    }
    // A face's currents end at the edge when the edge is one of its plate's
    // sides (not a line across the surface of a plate it was joined to).
    const auto endsHere = [&](const Plate* plate) {
        return plate != nullptr && plate != utd_.GetGroundPlate() && plate->HasEdge(edge) != 0;
    };
    Vector3 oNormal;
    Vector3 nNormal;
    wedge.WedgeNormals(oNormal, nNormal);
    const Vector3& oFace = wedge.IlluminatedFace();
    // A free edge's face ends where its plate does.
    if (edge.FaceCount() == 1 && endsHere(oPlate)) {
        return FreeEdgeFringeField(CoplanarFace(utd_, *oPlate), oNormal, oFace, edge.Start(),
                                   edge.End(), propagation_, Phasor(incident_), direction)
            .ToComplexVector();
    }
    // A wave that comes from inside the wedge as its faces were turned
    // (two coplanar faces lit nearly edge-on) lights no face at the edge.
    const double phiPrime = AngleFromFace(oNormal, oFace, -propagation_);
    if (phiPrime > wedge.N() * PI) return {};
    const FringeCoefficients fringe =
        WedgeFringe(wedge.N(), phiPrime, AngleFromFace(oNormal, oFace, direction), endsHere(oPlate),
                    wedge.NFace() != wedge.OFace() && endsHere(nPlate));
    const Complex integral =
        SegmentPhaseIntegral(edge.Start(), edge.End(), (direction - propagation_) * kWaveNumber);
    return (FringeCurrentField(e, propagation_, Phasor(incident_), direction, fringe) * integral)
        .ToComplexVector();
}

}  // namespace orvo
