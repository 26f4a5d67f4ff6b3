#include "CylinderFarZone.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "CubicStep.h"
#include "Cylinder.h"
#include "EndCap.h"
#include "FringeWave.h"
#include "PhaseIntegral.h"
#include "PlaneWave.h"
#include "UTDFieldComponents.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
// A wave whose direction makes a cosine below this with a face's normal
// grazes the face and does not light it.
constexpr double kGrazing = 1e-9;
// The most phase (radians) that the integrands turn by over one piece of
// the Gauss-Legendre rules (PhaseIntegral.h: well within 1e-6).
constexpr double kPiecePhase = 1.0;
// The fewest pieces around the lit half of the cross-section and around a
// rim: the currents follow the turn of the normal and of the rim's wedge.
constexpr int kFewestSurfacePieces = 8;
constexpr int kFewestRimPieces = 16;
// Below this sin^2 beta' the rim's fringe currents fade out (see the header).
constexpr double kTangentFade = 0.09;
// The least climb along the axis (per unit length) of a ray across the
// curved surface (GeneratorDepth).
constexpr double kLeastClimb = 1e-3;
// The turn (radians) of the incident or the observation direction towards
// either side of a cap's plane that it grazes: the two sides' mean stands
// for the grazing direction.
constexpr double kGrazingTurn = 1e-7;

// e^{j phase}.
Complex Phase(double phase) { return Exp(Complex(0.0, phase)); }

// A complex vector of the cylinder frame in global axes.
Phasor ToGlobal(const Cylinder& cylinder, const Phasor& local) {
    return {cylinder.ToGlobal(local.re, 0), cylinder.ToGlobal(local.im, 0)};
}

// The axial position (cylinder frame) of cap's plane over the point (x, y)
// of the cross-section: the plane through (0, 0, zc) normal to the cap's
// normal, which has an axial part (the caps' tilts stay below 90 degrees).
double CapHeight(const EndCap& cap, double x, double y) {
    const Vector3& n = cap.Normal();
    return cap.AxialPosition() - (n.x * x + n.y * y) / n.z;
}

// The largest rate at which cap's plane rises along the cross-section per
// radian of elliptical angle: |d z / d t| <= |(n_x a, n_y b)| / |n_z|.
double CapSlope(const EndCap& cap, double a, double b) {
    const Vector3& n = cap.Normal();
    return std::hypot(n.x * a, n.y * b) / std::fabs(n.z);
}

// 2 J1(w) / w, the unit disk's phase integral over its area, from its
// series where w is small. J1 from the C library's j1: std::cyl_bessel_j
// sums its series through lgamma, which writes the global signgam, a data
// race between the threads of a pattern.
double DiskFactor(double w) {
    if (w < 1e-4) return 1.0 - w * w / 8.0;
    return 2.0 * ::j1(w) / w;
}

// The unit direction d turned by kGrazingTurn towards the side of the unit
// normal n that side (+1 or -1) names.
Vector3 TurnedOff(const Vector3& d, const Vector3& n, double side) {
    return (d + n * (side * kGrazingTurn)).Normalized();
}

// The weight of the rim's fringe currents for the sine squared of the
// angle between the rim's tangent and the incident direction: 1 from
// kTangentFade up, falling smoothly (a cubic step) to 0 along the tangent.
double TangentFade(double sin2BetaPrime) { return CubicStep(sin2BetaPrime / kTangentFade); }

// The length of the chord of cap's rim from its point localPoint along the
// direction ray in the cap's plane (both in the cylinder frame): the line
// (x0 + t rx, y0 + t ry) meets the ellipse (x/a)^2 + (y/b)^2 = 1 again at
// t = -2 (x0 rx / a^2 + y0 ry / b^2) / (rx^2 / a^2 + ry^2 / b^2).
double ChordAcross(const EndCap& cap, const Vector3& localPoint, const Vector3& ray) {
    const double a2 = cap.RadiusX() * cap.RadiusX();
    const double b2 = cap.RadiusY() * cap.RadiusY();
    const double across = ray.x * ray.x / a2 + ray.y * ray.y / b2;
    if (!(across > 0.0)) return 0.0;
    return std::max(0.0, -2.0 * (localPoint.x * ray.x / a2 + localPoint.y * ray.y / b2) / across);
}

// The length of the curved surface's ray from the rim point localPoint of
// cap along the direction ray (cylinder frame) to the other cap: the
// generator's length there over the ray's climb along the axis (at least
// kLeastClimb: a ray that winds about the surface is taken as that long).
double GeneratorDepth(const Cylinder& cylinder, const EndCap& cap, const Vector3& localPoint,
                      const Vector3& ray) {
    const EndCap& other =
        &cap == cylinder.GetEndCap1() ? *cylinder.GetEndCap2() : *cylinder.GetEndCap1();
    const double length = std::fabs(CapHeight(cap, localPoint.x, localPoint.y) -
                                    CapHeight(other, localPoint.x, localPoint.y));
    return length / std::max(std::fabs(ray.z), kLeastClimb);
}

}  // namespace

Phasor CylinderFarZone::EtaH(const Vector3& propagation) const {
    return Cross(propagation, incident_);
}

CylinderFarZone::CylinderFarZone(const UTDStructure& utd, const PlaneWave& wave)
    : utd_(utd), propagation_(wave.Propagation()), incident_(wave.IncidentField(Vector3())) {}

ComplexVector CylinderFarZone::ScatteredField(const Vector3& direction) const {
    const UTDFieldComponents& words = utd_.FieldComponents();
    const bool curvedFaces = words.IsOn(UTDFieldComponents::kCylinderReflection);
    const Parts capParts{words.IsOn(UTDFieldComponents::kCapReflection),
                         words.IsOn(UTDFieldComponents::kRimDiffraction)};
    Phasor field;
    for (int i = 1; i <= utd_.CylinderCount(); ++i) {
        const Cylinder& cylinder = *utd_.GetCylinder(i);
        if (curvedFaces) field = field + CurvedFaceField(cylinder, direction);
        for (const EndCap* cap : {cylinder.GetEndCap1(), cylinder.GetEndCap2()}) {
            if (cap->RimDiffraction() != 0) {
                field = field + CapField(cylinder, *cap, capParts, propagation_, direction);
            }
        }
    }
    return field.ToComplexVector();
}

Phasor CylinderFarZone::Radiated(const Phasor& currents, const Vector3& direction) {
    return Transverse(currents, direction) * Complex(0.0, -kWaveNumber / (4.0 * PI));
}

Phasor CylinderFarZone::CapField(const Cylinder& cylinder, const EndCap& cap, const Parts& parts,
                                 const Vector3& propagation, const Vector3& direction) const {
    // Physical optics switches the face's currents on at grazing, and the
    // rim sees the directions along the face's plane from one side only.
    const Vector3 normal = cylinder.ToGlobal(cap.Normal(), 0);
    if (std::fabs(normal.Dot(propagation)) <= kGrazing) {
        return (CapField(cylinder, cap, parts, TurnedOff(propagation, normal, 1.0), direction) +
                CapField(cylinder, cap, parts, TurnedOff(propagation, normal, -1.0), direction)) *
               0.5;
    }
    Phasor field;
    if (parts.face) {
        field = Radiated(CapFaceCurrents(cylinder, cap, propagation, direction), direction);
    }
    if (!parts.rim) return field;
    if (std::fabs(normal.Dot(direction)) > kGrazing) {
        return field + RimField(cylinder, cap, propagation, direction);
    }
    return field + (RimField(cylinder, cap, propagation, TurnedOff(direction, normal, 1.0)) +
                    RimField(cylinder, cap, propagation, TurnedOff(direction, normal, -1.0))) *
                       0.5;
}

Phasor CylinderFarZone::CurvedFaceField(const Cylinder& cylinder, const Vector3& direction) const {
    const double a = cylinder.RadiusX();
    const double b = cylinder.RadiusY();
    // n dA = (b cos t, a sin t, 0) dt dz in the cylinder frame, so the lit
    // half is where b k_x cos t + a k_y sin t = r cos(t - t0) < 0.
    const Vector3 k = cylinder.ToLocal(propagation_, 0);
    const double r = std::hypot(b * k.x, a * k.y);
    if (r < kGrazing * std::max(a, b)) return {};
    const double t0 = std::atan2(a * k.y, b * k.x);
    const Vector3 q = cylinder.ToLocal(direction - propagation_, 0) * kWaveNumber;
    const EndCap& top = *cylinder.GetEndCap1();
    const EndCap& bottom = *cylinder.GetEndCap2();
    // The integral along each generator in closed form, with its phase.
    const auto generator = [&](double t) {
        const double x = a * std::cos(t);
        const double y = b * std::sin(t);
        const double high = CapHeight(top, x, y);
        const double low = CapHeight(bottom, x, y);
        if (high <= low) return Phasor();
        return Along(Vector3(b * std::cos(t), a * std::sin(t), 0.0),
                     SegmentPhaseIntegral(Vector3(x, y, low), Vector3(x, y, high), q));
    };
    // The phase turns around the cross-section at most at this rate per
    // radian, and the generators' ends along the tilted caps' planes.
    const double rate = std::hypot(q.x * a, q.y * b) +
                        std::fabs(q.z) * (CapSlope(top, a, b) + CapSlope(bottom, a, b));
    const int pieces = std::max(kFewestSurfacePieces, PiecesOfAtMost(PI * rate, kPiecePhase));
    const Phasor normalIntegral =
        ToGlobal(cylinder, GaussLegendreIntegral(generator, t0 + 0.5 * PI, t0 + 1.5 * PI, pieces));
    // eta J = 2 n x (eta H_i), the phase referred from the centre to the origin.
    const Complex centrePhase =
        Phase(kWaveNumber * (direction - propagation_).Dot(cylinder.Centre()));
    return Radiated(Cross(normalIntegral * centrePhase, EtaH(propagation_)) * 2.0, direction);
}

Phasor CylinderFarZone::CapFaceCurrents(const Cylinder& cylinder, const EndCap& cap,
                                        const Vector3& propagation,
                                        const Vector3& direction) const {
    const Vector3 normal = cylinder.ToGlobal(cap.Normal(), 0);
    if (normal.Dot(propagation) > -kGrazing) return {};
    // The ellipse c + u cos t + v sin t, u and v from the rim's points.
    const Vector3 centre(0.0, 0.0, cap.AxialPosition());
    const Vector3 u = cylinder.ToGlobal(cap.LocalRimPoint(0.0) - centre, 0);
    const Vector3 v = cylinder.ToGlobal(cap.LocalRimPoint(0.5 * PI) - centre, 0);
    const Vector3 q = (direction - propagation) * kWaveNumber;
    const double w = std::hypot(q.Dot(u), q.Dot(v));
    const Complex integral =
        Phase(q.Dot(cylinder.ToGlobal(centre, 1))) * (PI * u.Cross(v).Length() * DiskFactor(w));
    return Cross(normal, EtaH(propagation)) * (integral * 2.0);
}

Phasor CylinderFarZone::RimField(const Cylinder& cylinder, const EndCap& cap,
                                 const Vector3& propagation, const Vector3& direction) const {
    const Vector3 capNormal = cylinder.ToGlobal(cap.Normal(), 0);
    const Vector3 centre(0.0, 0.0, cap.AxialPosition());
    const Vector3 q = (direction - propagation) * kWaveNumber;
    const auto rimCurrents = [&](double alpha) {
        const Vector3 localPoint = cap.LocalRimPoint(alpha);
        const Vector3 tangent = cap.LocalRimTangent(alpha);
        const double length = tangent.Length();
        const Vector3 e = cylinder.ToGlobal(tangent / length, 0);
        const Vector3 curvedNormal = cylinder.ToGlobal(cylinder.NormalAtAngle(alpha), 0);
        // The faces run from the rim into the cap and along the generators
        // away from the cap; both normals are across the rim's tangent.
        Vector3 capFace = capNormal.Cross(e);
        if (capFace.Dot(cylinder.ToGlobal(centre - localPoint, 0)) < 0.0) capFace = -capFace;
        Vector3 curvedFace = curvedNormal.Cross(e);
        if (curvedFace.Dot(capNormal) > 0.0) curvedFace = -curvedFace;
        const double exterior = AngleFromFace(capNormal, capFace, curvedFace);
        const double phiPrime = AngleFromFace(capNormal, capFace, -propagation);
        // From inside the wedge the wave lights neither face at the rim.
        if (phiPrime > exterior) return Phasor();
        // The faces end across the cap and at the other cap: their fringe
        // currents' depths along the grazing rays on each.
        const double cosBeta = e.Dot(propagation);
        const double sinBeta = std::sqrt(std::max(0.0, 1.0 - cosBeta * cosBeta));
        const double reachScale = kWaveNumber * sinBeta * sinBeta;
        const double capDepth =
            ChordAcross(cap, localPoint, cylinder.ToLocal(e * cosBeta + capFace * sinBeta, 0));
        const double curvedDepth = GeneratorDepth(
            cylinder, cap, localPoint, cylinder.ToLocal(e * cosBeta + curvedFace * sinBeta, 0));
        const TruncatedFringe fringe = TruncatedWedgeFringe(
            exterior / PI, phiPrime, AngleFromFace(capNormal, capFace, direction), true, true,
            reachScale * capDepth, reachScale * curvedDepth);
        const Vector3 point = cylinder.ToGlobal(localPoint, 1);
        const double weight = length * TangentFade(e.Cross(propagation).Dot(e.Cross(propagation)));
        return FringeCurrentField(e, propagation, incident_, direction, fringe) *
               (Phase(q.Dot(point)) * weight);
    };
    const double size = std::max(cap.LocalRimPoint(0.0).Distance(centre),
                                 cap.LocalRimPoint(0.5 * PI).Distance(centre));
    const int pieces =
        std::max(kFewestRimPieces, PiecesOfAtMost(2.0 * PI * size * q.Length(), kPiecePhase));
    return GaussLegendreIntegral(rimCurrents, 0.0, 2.0 * PI, pieces);
}

}  // namespace orvo
