#include "PlateFarZone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "Constants.h"
#include "Edge.h"
#include "FaceExtent.h"
#include "FaceWaves.h"
#include "FreeEdgeFringe.h"
#include "FringeWave.h"
#include "PhaseIntegral.h"
#include "PlaneWave.h"
#include "Plate.h"
#include "PlateOutline.h"
#include "UTDFieldComponents.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
// Incidence along an edge's line (sin^2 beta' below this) sends no wave
// off the edge.
constexpr double kAlongEdge = 1e-12;
// A wave whose direction makes a cosine below this with a plate's normal
// grazes the plate and lights neither face.
constexpr double kGrazing = 1e-9;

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

// The wedge that an edge's faces form towards the source of a wave: the two
// faces that bound the free space holding the unit direction toSource (not
// along the edge), as the first face met turning either way about the edge
// from it, with n the free space's angle over pi. The turns are exact: the
// edges' own wedge, made for the ray paths, reads a turn within 8 degrees of
// a face as none, which misplaces the faces of a fold lit near one of them.
struct FarZoneWedge {
    double n = 2.0;
    // The faces' indices, 1-based; the same for a free edge.
    int oFace = 1;
    int nFace = 1;
    // The o-face's vector (along it, away from the edge) and its normal into
    // the free space.
    Vector3 oFaceVector;
    Vector3 oNormal;
};

FarZoneWedge WedgeTowards(const Edge& edge, const Vector3& toSource) {
    const Vector3& e = edge.Direction();
    FarZoneWedge wedge;
    wedge.oFaceVector = edge.FaceVector(1);
    if (edge.FaceCount() <= 1) {
        const PlanarSurface* plate = edge.FacePlate(1);
        const Vector3 normal = plate != nullptr ? plate->Normal() : Vector3();
        wedge.oNormal = normal.Dot(toSource) < 0.0 ? -normal : normal;
        return wedge;
    }
    const Vector3 s = (toSource - e * e.Dot(toSource)).Normalized();
    double lowest = 2.0 * PI;
    double highest = 0.0;
    for (int i = 1; i <= edge.FaceCount(); ++i) {
        const Vector3& face = edge.FaceVector(i);
        double turn = std::atan2(e.Dot(s.Cross(face)), s.Dot(face));
        if (turn < 0.0) turn += 2.0 * PI;
        if (turn < lowest) {
            lowest = turn;
            wedge.oFace = i;
        }
        if (turn > highest) {
            highest = turn;
            wedge.nFace = i;
        }
    }
    wedge.n = 2.0 - (highest - lowest) / PI;
    wedge.oFaceVector = edge.FaceVector(wedge.oFace);
    // A quarter turn back from the o-face, towards the source.
    wedge.oNormal = wedge.oFaceVector.Cross(e);
    return wedge;
}

// A free, diffracting edge of a conducting plate: the edge wave runs along
// its face.
bool CarriesEdgeWave(const Plate& plate, const Edge& edge) {
    return edge.IsActive() && edge.FaceCount() == 1 && plate.HasLayers() == 0;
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
    : utd_(utd),
      propagation_(wave.Propagation()),
      incident_(wave.IncidentField(Vector3())),
      illumination_(utd, propagation_, Phasor(incident_), HighestOrder(utd.FieldComponents())),
      fingerprint_(Fingerprint(utd, wave)) {}

bool PlateFarZone::IsFor(const UTDStructure& utd, const PlaneWave& wave) const {
    return &utd == &utd_ && Fingerprint(utd, wave) == fingerprint_;
}

std::vector<double> PlateFarZone::Fingerprint(const UTDStructure& utd, const PlaneWave& wave) {
    const Vector3 propagation = wave.Propagation();
    const ComplexVector incident = wave.IncidentField(Vector3());
    std::vector<double> print = {utd.GetFrequency(), propagation.x,         propagation.y,
                                 propagation.z,      incident.x.re,         incident.x.im,
                                 incident.y.re,      incident.y.im,         incident.z.re,
                                 incident.z.im,      1.0 * utd.PlateCount()};
    const UTDFieldComponents& words = utd.FieldComponents();
    for (int k = 1; k <= UTDFieldComponents::kWordCount; ++k) print.push_back(words.Word(k));
    const auto add = [&print](const Vector3& v) { print.insert(print.end(), {v.x, v.y, v.z}); };
    for (int i = 1; i <= utd.PlateCount(); ++i) {
        const Plate& plate = *utd.GetPlate(i);
        print.insert(print.end(),
                     {&plate == utd.GetGroundPlate() ? 1.0 : 0.0, 1.0 * plate.IsTransparent(),
                      1.0 * plate.LayerCount(), 1.0 * plate.EdgeCount()});
        add(plate.Normal());
        for (int e = 1; e <= plate.EdgeCount(); ++e) {
            const Edge& edge = *plate.GetEdge(e);
            add(edge.Start());
            add(edge.End());
            print.insert(print.end(), {edge.IsActive() ? 1.0 : 0.0, 1.0 * edge.FaceCount()});
            for (int f = 1; f <= edge.FaceCount(); ++f) add(edge.FaceVector(f));
        }
    }
    return print;
}

int PlateFarZone::HighestOrder(const UTDFieldComponents& words) {
    int highest = 0;
    for (int order = 1; order <= UTDFieldComponents::kHighestReflectionOrder; ++order) {
        if (OrderIsOn(words, order)) highest = order;
    }
    return highest;
}

bool PlateFarZone::OrderIsOn(const UTDFieldComponents& words, int order) {
    if (order == 1) return words.IsOn(UTDFieldComponents::kSingleReflection);
    if (order == 2) return words.IsOn(UTDFieldComponents::kDoubleReflection);
    const UTDFieldComponents::ReflectionOrders higher = words.HigherReflectionOrders();
    return order >= higher.first && order <= higher.last;
}

ComplexVector PlateFarZone::ScatteredField(const Vector3& direction) const {
    const UTDFieldComponents& words = utd_.FieldComponents();
    const bool edges = words.IsOn(UTDFieldComponents::kSingleDiffraction);
    const bool edgeWaves = words.IsOn(UTDFieldComponents::kDoubleDiffraction);
    Phasor sum;
    for (const PlateIllumination::Patch& patch : illumination_.Patches()) {
        if (OrderIsOn(words, patch.order)) sum = sum + FaceField(patch, direction);
    }
    for (int i = 1; i <= utd_.PlateCount(); ++i) {
        const Plate& plate = *utd_.GetPlate(i);
        if (&plate == utd_.GetGroundPlate()) continue;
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
    const HardSheet sheetB = HardSheetDirections(eB, to.FaceVector(1), lit, rayB, direction);
    const auto integrand = [&](double l) {
        double u = 0.0;
        const double s = crossing.Distance(l, u);
        const Vector3 pointA = from.Start() + from.Direction() * u;
        const Vector3 pointB = to.Start() + eB * l;
        const double launch = std::sqrt(2.0 * kWaveNumber * s * sin2BetaA) * cosHalfPhiPrimeA;
        const Complex wave =
            twoC * FresnelTail(launch) * incidentPhi * Phase(-propagation_.Dot(pointA) - s);
        const double reachB = kWaveNumber * sin2BetaB * extentB.Distance(l);
        const FringeSheet f = TruncatedHalfPlaneSheet(0.0, rayQB, reachB);
        const Complex scale = fringeScale * wave * Phase(direction.Dot(pointB));
        return Along(sheetB.sheet, scale * f.hard) + Along(sheetB.ends, scale * f.ends);
    };
    const Phasor integral =
        GaussLegendreIntegral(integrand, crossing.First(), crossing.Last(),
                              PiecesOfAtMost(crossing.Last() - crossing.First(), kGaussPiece));
    // The second edge's fringe currents, -4 pi e^{-j pi/4} D_B eta H_B /
    // (sqrt(2 pi k) sin beta) with D_B's 1 / sin beta_B' (the edge current of
    // the edge diffraction), where the wave's E is normal to the face and eta
    // H_B = e_B . (along x E), radiated as the sheet they are (FringeSheet-
    // Field: -j k / (4 pi) times the sheet's directions, over sin beta_B'),
    // make e^{j pi/4} / sin beta_B' times the integral (k = 2 pi). The waves
    // on both sides of the plate (antisymmetric) each count with the half
    // that grazing incidence takes, so together once.
    const double hAlongB = eB.Dot(along.Cross(lit));
    return (integral * (Exp(Complex(0.0, 0.25 * PI)) * (hAlongB / sinBetaB))).ToComplexVector();
}

Phasor PlateFarZone::FaceField(const PlateIllumination::Patch& patch,
                               const Vector3& direction) const {
    const Vector3& propagation = patch.propagation;
    const FaceWaves waves = WavesAtFace(*patch.plate, propagation, patch.field);
    // eta J and M of the lit face at the origin's phase; eta H = k x E for
    // each wave.
    const Phasor etaJ = Cross(waves.lit, Cross(propagation, patch.field - waves.transmitted) +
                                             Cross(waves.reflectedDirection, waves.reflected));
    const Phasor m =
        Cross(waves.lit, patch.field + waves.reflected - waves.transmitted) * Complex(-1.0, 0.0);
    const Vector3 q = (direction - propagation) * kWaveNumber;
    const Complex integral = patch.PhaseIntegral(q);
    // r E = -j k / (4 pi) [(eta J)_across + M x s] times the phase integral.
    const Phasor radiated = Transverse(etaJ, direction) - Cross(direction, m);
    return radiated * (integral * Complex(0.0, -kWaveNumber / (4.0 * PI)));
}

ComplexVector PlateFarZone::EdgeField(const Edge& edge, const Vector3& direction) const {
    const Vector3& e = edge.Direction();
    if (e.Cross(propagation_).Dot(e.Cross(propagation_)) < kAlongEdge) return {};
    const FarZoneWedge wedge = WedgeTowards(edge, -propagation_);
    const Plate* oPlate = dynamic_cast<const Plate*>(edge.FacePlate(wedge.oFace));
    const Plate* nPlate = dynamic_cast<const Plate*>(edge.FacePlate(wedge.nFace));
    // The fringe wave is that of conducting faces.
    if ((oPlate != nullptr && oPlate->HasLayers()) || (nPlate != nullptr && nPlate->HasLayers())) {
        return {};
    }
    // A face's currents end at the edge when the edge is one of its plate's
    // sides (not a line across the surface of a plate it was joined to).
    const auto endsHere = [&](const Plate* plate) {
        return plate != nullptr && plate != utd_.GetGroundPlate() && plate->HasEdge(edge) != 0;
    };
    // A free edge's face ends where its plate does.
    if (edge.FaceCount() == 1 && endsHere(oPlate)) {
        return FreeEdgeFringeField(CoplanarFace(utd_, *oPlate), wedge.oNormal, wedge.oFaceVector,
                                   edge.Start(), edge.End(), propagation_, Phasor(incident_),
                                   direction)
            .ToComplexVector();
    }
    const Phasor fringe =
        WedgeFringeField(e, wedge.oFaceVector, wedge.oNormal, edge.FaceVector(wedge.nFace), wedge.n,
                         propagation_, Phasor(incident_), direction, endsHere(oPlate),
                         wedge.nFace != wedge.oFace && endsHere(nPlate));
    const Complex integral =
        SegmentPhaseIntegral(edge.Start(), edge.End(), (direction - propagation_) * kWaveNumber);
    return (fringe * integral).ToComplexVector();
}

}  // namespace orvo
