// The field diffracted at the rim of an end cap: the wedge formed by the
// flat cap and the curved surface, with the rim's curvature in the caustic
// distances. Everything in the cylinder frame; lengths in wavelengths.
//
// Two forms share the wedge: the ray of one rim point (its spreading from
// the caustic of the diffracted wavefront) and one sample of the integral of
// the rim's equivalent currents (RimCaustics.h), which is finite at that
// caustic.

#include <algorithm>
#include <array>
#include <cmath>

#include "ComplexVector.h"
#include "Constants.h"
#include "Cylinder.h"
#include "ElecField.h"
#include "EndCap.h"
#include "GeometryFunctions.h"
#include "ReflectedWavefront.h"
#include "RimCaustics.h"
#include "WedgeDiffraction.h"

namespace orvo {

namespace {

// Rays and currents fade out smoothly over this range (radians) of the
// incidence and observation angles before either grazes the curved face
// into its shadow. The flat wedge's coefficient overstates the field there
// (the face curves away: the wave along it sheds as a creeping wave), and
// its abrupt end at the face is a jump of the field and, in the rim
// integral, a spurious end-point wave. A term of the coefficient within
// this range of its own shadow or reflection boundary is spared the fade
// (KeptTerms).
constexpr double kCurveFade = 0.25;
// A ray within this angle (radians) of the cap face grazes it; that of a
// far-field observer in the plane of a cap leaves every rim point at zero.
constexpr double kOnFace = 1e-5;
// The caustic distance (wavelengths) stored for a ray whose second caustic
// lies at infinity.
constexpr double kFarCaustic = 1e30;
// The least sine of a ray's angle with the rim.
constexpr double kAlongRim = 1e-6;
// A point this far (wavelengths) past the far rim lies beyond it; the
// second rim point of a double diffraction lies on it.
constexpr double kBeyondRim = 1e-6;
// A ray at least twice this steep (radians of elevation above the cap's
// plane) passes a far rim nearer than half a wavelength along the face as
// its own rim, one below this steepness as the far rim it is (OverFace).
constexpr double kSteepOverFace = 0.25;
// The curved face's reflection coefficients in the rim's coefficient pass to
// the flat face's +-1 as the cosine of incidence falls from this to 0, and
// are held to at most this magnitude.
constexpr double kLitCosine = 0.1;
constexpr double kLargestFaceCoefficient = 2.0;

// An angle from the cap face brought into [0, upper]: values within 1e-5
// of 0 taken positive, those above upper to 0, negative ones a turn up.
double FaceAngle(double angle, double upper) {
    if (std::fabs(angle) < 1e-5) angle = std::fabs(angle);
    if (angle > upper) angle = 0.0;
    if (angle < 0.0) angle += 2.0 * PI;
    return angle;
}

// How near a term of the rim's coefficient lies to its own shadow or
// reflection boundary: 1 on it, 0 from kCurveFade (radians) off it. a = 2
// sin^2(eps / 2) for the angle eps from the boundary; argument is a L /
// wavelength, distance L.
double Nearness(double argument, double distance, double wavelength) {
    const double a = distance > 0.0 ? std::max(argument * wavelength / distance, 0.0) : 2.0;
    return 1.0 - SmoothStep(std::sqrt(2.0 * a) / kCurveFade);
}

// The wedge's terms, each kept by its nearness to its own boundary. The
// curved face's fade (below 1) spares a term near its boundary: the jump it
// makes there stays that of the geometrical field ending there (the fade
// alone took a part of it: a step in the pattern wherever a cap's rim casts
// a boundary near the side). kept shares the rest between a ray and the rim
// integral beside it.
std::array<Complex, 4> KeptTerms(const WedgeTerms& terms, const std::array<double, 4>& distances,
                                 double fade, const RimTerms& kept, double wavelength) {
    std::array<Complex, 4> result = terms.terms;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const double near = Nearness(terms.arguments[i], distances[i], wavelength);
        const double faded = fade + (1.0 - fade) * near;
        result[i] = result[i] * (faded * (kept.away + (kept.near - kept.away) * near));
    }
    return result;
}

Vector3 PhiUnit(double phi, const Vector3& nc, const Vector3& t) {
    return nc * std::cos(phi) - t * std::sin(phi);
}

Vector3 BetaUnit(double beta, double phi, const Vector3& nc, const Vector3& t, const Vector3& e) {
    return (nc * std::sin(phi) + t * std::cos(phi)) * std::cos(beta) - e * std::sin(beta);
}

}  // namespace

struct EndCap::RimGeometry {
    Vector3 point;    // R
    Vector3 tangent;  // e
    Vector3 normal;   // nc, the cap's outward normal
    Vector3 face;     // t = nc x e, in the face towards the cap
    Vector3 rimNormal;
};

// One diffraction at the rim, in the cylinder frame.
struct EndCap::RimWedge {
    RimGeometry g;
    double alpha = 0.0;  // the rim angle (radians)
    Vector3 i;  // unit, source to rim
    Vector3 d;  // unit, rim to observer
    double s = 0.0;
    double sIn = 0.0;  // source to rim
    // The distances of the distance parameter: s and sIn, or less for a
    // ray that crosses the cap face (OverFace).
    double lengthIn = 0.0;
    double lengthOut = 0.0;
    double wedge = 0.0;  // n
    double phiIn = 0.0;
    double phiOut = 0.0;
    double sinBeta = 0.0;
    // 1/2 for a ray that grazes the cap face and passes beyond the rim on
    // the far side, to or from a point beyond it: the boundary between the
    // rays that pass over the cap and those the cylinder stops (the
    // diffraction at the far rim, with its shadow boundary there, carries
    // the other half). 1/4 when both rays do.
    double boundary = 1.0;
    Vector3 phiHatIn, betaHatIn, phiHatOut, betaHatOut;
};

EndCap::RimGeometry EndCap::RimFrame(double alpha) const {
    const double sign = endNumber_ == 1 ? 1.0 : -1.0;
    const double sinTh = sinTilt_;
    RimGeometry g;
    g.point = LocalRimPoint(alpha);
    g.tangent = LocalRimTangent(alpha).Normalized() * sign;
    g.normal = Vector3(-std::cos(tilt_), 0.0, sinTh) * sign;
    g.face = g.normal.Cross(g.tangent);
    g.rimNormal = Vector3(b_ * std::cos(alpha) * sinTh, (a_ / sinTh) * std::sin(alpha),
                          b_ * std::cos(alpha) * std::cos(tilt_))
                      .Normalized();
    return g;
}

double EndCap::RimRadius(double alpha) const {
    // The rim is the ellipse (A cos alpha, b sin alpha) of its plane,
    // A = a / sin(th).
    const double bigA = a_ / sinTilt_;
    const double c = std::cos(alpha);
    const double s = std::sin(alpha);
    const double q = bigA * bigA * s * s + b_ * b_ * c * c;
    return q * std::sqrt(q) / (bigA * b_);
}

bool EndCap::OpenRimWedge(const Vector3& localSource, const Vector3& localObserver, double alpha,
                          RimWedge& w) const {
    w.g = RimFrame(alpha);
    w.alpha = alpha;
    w.s = (localObserver - w.g.point).Length();
    w.sIn = (w.g.point - localSource).Length();
    if (w.s < 1e-6 || w.sIn < 0.001) return false;
    w.d = (localObserver - w.g.point) / w.s;
    w.i = (w.g.point - localSource) / w.sIn;
    const Vector3& nc = w.g.normal;
    const Vector3& t = w.g.face;
    w.wedge = 1.0 + SafeAcos(nc.Dot(RimNormalAtAngle(alpha))) / PI;
    w.phiIn = FaceAngle(PlanarAngle(-nc.Dot(w.i), -t.Dot(w.i)), 2.0 * PI - 0.001);
    w.phiOut = FaceAngle(SafeAtan2(nc.Dot(w.d), t.Dot(w.d)), 2.0 * PI - 0.01);
    return w.phiIn <= w.wedge * PI && w.phiOut <= w.wedge * PI;
}

bool EndCap::PrepareRimWedge(const Vector3& source, const Vector3& observer, double alpha,
                             RimWedge& w) const {
    if (!OpenRimWedge(ToLocal(source, 1), ToLocal(observer, 1), alpha, w)) return false;
    const Vector3& nc = w.g.normal;
    const Vector3& t = w.g.face;
    const Vector3& e = w.g.tangent;
    w.lengthIn = OverFace(alpha, w.g, w.i * -1.0, w.sIn, w.boundary);
    w.lengthOut = OverFace(alpha, w.g, w.d, w.s, w.boundary);
    const double betaOut =
        SafeAtan2(std::sqrt(nc.Dot(w.d) * nc.Dot(w.d) + t.Dot(w.d) * t.Dot(w.d)), e.Dot(w.d));
    // A rounding may put e . d just beyond +-1 either way.
    const double c = std::clamp(e.Dot(w.d), -1.0, 1.0);
    // A ray along the rim itself (the integral passes such rim points) keeps
    // a finite coefficient.
    w.sinBeta = std::max(std::sqrt(1.0 - c * c), kAlongRim);
    w.phiHatIn = PhiUnit(w.phiIn, nc, t);
    // beta0' = phi' x s' for the incident ray, as beta0 = phi x s for the
    // diffracted one: the soft coefficient acts between these two.
    w.betaHatIn = w.phiHatIn.Cross(w.i).Normalized();
    w.phiHatOut = PhiUnit(w.phiOut, nc, t);
    w.betaHatOut = BetaUnit(betaOut, w.phiOut, nc, t, e);
    return true;
}

void EndCap::TakeLineVerdict(RimWedge& w, int lineBlocked) {
    if (lineBlocked < 0) return;
    // The incident wave goes on past the rim at phi' + pi, or phi' - pi for
    // a source beyond the face at pi; the face hides the source from the
    // observers beyond that boundary, away from the source's side.
    const double beyond = w.phiIn < PI ? w.phiOut - (w.phiIn + PI) : (w.phiIn - PI) - w.phiOut;
    if (std::fabs(beyond) < kSameBoundary && (beyond > 0.0) != (lineBlocked == 1)) {
        w.phiOut += w.phiIn < PI ? -2.0 * beyond : 2.0 * beyond;
    }
}

double EndCap::CurvedFaceFade(const RimWedge& w) {
    return SmoothStep((w.wedge * PI - w.phiIn) / kCurveFade) *
           SmoothStep((w.wedge * PI - w.phiOut) / kCurveFade);
}

double EndCap::ChordLength(double alpha, const Vector3& direction) const {
    // R + lambda d on the rim ellipse (x/A)^2 + (y/b)^2 = 1 of the cap's
    // plane, R itself at lambda = 0.
    Vector3 d = direction;
    CapRotation().InverseRotate(d);
    const double bigA = a_ / sinTilt_;
    const double rx = bigA * std::cos(alpha);
    const double ry = b_ * std::sin(alpha);
    const double quadratic = b_ * b_ * d.x * d.x + bigA * bigA * d.y * d.y;
    if (quadratic <= 0.0) return 0.0;
    return std::fabs(-2.0 * (bigA * bigA * d.y * ry + b_ * b_ * d.x * rx) / quadratic);
}

double EndCap::OverFace(double alpha, const RimGeometry& g, const Vector3& direction,
                        double distance, double& boundary) const {
    // The angle of the ray above the face it crosses (the face lies at 0,
    // the cap beyond the rim at pi).
    const double above = SafeAtan2(g.normal.Dot(direction), g.face.Dot(direction));
    if (std::fabs(above) >= PI / 2.0) return distance;
    const double chord = ChordLength(alpha, direction);
    if (chord < kBeyondRim || distance <= chord + kBeyondRim) return distance;
    if (std::fabs(above) < kOnFace) boundary *= 0.5;
    // Near the face the ray passes the far rim, whose diffraction of this
    // ray (the double diffraction across the cap, at its shadow boundary)
    // takes the distance parameter of the chord: this one tends to it, so
    // that the pair stays continuous across the boundary. The far rim's
    // transition spans about 1 / sqrt(k chord) radians.
    const double span = 1.0 / std::sqrt(wave_.k * chord);
    const double nearFarRim = 1.0 - SmoothStep(std::fabs(above) / span);
    // A ray that rises steeply from the face passes a far rim a small part
    // of a wavelength along the face (its trace on the face nearly along
    // the rim) within its own rim point's neighbourhood, where no second
    // rim diffracts apart from the first: its parameter stays the distance
    // (it fell to the short chord at once as the trace turned a little
    // inwards, a jump of the transition near the ray's own shadow
    // boundary). Grazing the face, the far rim's transition keeps the
    // chord's parameter at any chord.
    const double rise = std::min(std::fabs(g.normal.Dot(direction)), 1.0);
    const double apart = SmoothStep(wave_.k * chord * std::sqrt(1.0 - rise * rise) / PI);
    const double steep = SmoothStep(std::asin(rise) / kSteepOverFace - 1.0);
    return distance - (distance - chord) * nearFarRim * (1.0 - (1.0 - apart) * steep);
}

double EndCap::ReflectedWaveDistance(const RimWedge& w, const Vector3& arriving,
                                     const Vector3& axis, double rho1, double rho2, double onward,
                                     double cosine) const {
    if (cosine <= 0.0) return 0.0;
    const Vector3 normal = RimNormalAtAngle(w.alpha);
    // The arriving ray turned about the normal to the given angle of
    // incidence, its trace on the face kept.
    const Vector3 trace = arriving - normal * normal.Dot(arriving);
    const double traceLength = trace.Length();
    const Vector3 incident =
        traceLength < 1e-9
            ? normal * -1.0
            : trace * (std::sqrt(std::max(1.0 - cosine * cosine, 0.0)) / traceLength) -
                  normal * cosine;
    // The incident principal directions across the ray (any pair for a
    // spherical wave).
    Vector3 x1 = axis - incident * incident.Dot(axis);
    if (rho1 == rho2 || x1.Length() < 1e-6) x1 = w.g.tangent.Cross(incident);
    x1 = x1.Normalized();
    const Vector3 x2 = incident.Cross(x1);
    const Vector3 reflected = incident - normal * (2.0 * normal.Dot(incident));
    const ReflectedWavefrontResult r =
        ReflectedWavefront(x1, x2, RimTangentAtAngle(w.alpha), Vector3(0.0, 0.0, 1.0), incident,
                           reflected, normal, RimCurvatureRadius(w.alpha), 1e20, rho1, rho2);
    // The reflected wave's radius in the plane of the rim and the reflected
    // ray, where the diffracted wave's caustic lies on the boundary.
    const Vector3 across = (w.g.tangent - reflected * w.g.tangent.Dot(reflected)).Normalized();
    const double c1 = across.Dot(r.x1r);
    const double c2 = across.Dot(r.x2r);
    const double rhoE = 1.0 / (c1 * c1 / r.rho1r + c2 * c2 / r.rho2r);
    if (!(r.rho1r > 0.0 && r.rho2r > 0.0 && rhoE > 0.0 && std::isfinite(rhoE))) return 0.0;
    // L = s (rhoE + s) rho1r rho2r sin^2(beta) / (rhoE (rho1r + s)(rho2r + s)),
    // in a form that stays finite for a distant observer.
    const double s = onward;
    return w.sinBeta * w.sinBeta * (r.rho1r * r.rho2r / rhoE) * (s / (r.rho1r + s)) *
           ((rhoE + s) / (r.rho2r + s));
}

double EndCap::CurvedFaceReflectionDistance(ElecField& field, const RimWedge& w) const {
    // The cosine of incidence of the reflection that the boundary continues
    // (CurvedFaceCoefficients); beyond the incident ray's shadow boundary,
    // where it falls below 0, its mirror: the parameter falls to 0 on that
    // boundary from either side.
    const Vector3 normal = RimNormalAtAngle(w.alpha);
    const double cosine = std::fabs(0.5 * (normal.Dot(w.d) - normal.Dot(w.i)));
    const double forward = ReflectedWaveDistance(w, w.i, field.GetSourceAxis(), field.GetRadius1(),
                                                 field.GetRadius2(), w.lengthOut, cosine);
    // The same path taken from the observer's end, as a spherical wave.
    const double backward =
        ReflectedWaveDistance(w, w.d * -1.0, w.d, w.lengthOut, w.lengthOut, w.lengthIn, cosine);
    return std::sqrt(forward * backward);
}

void EndCap::CurvedFaceCoefficients(const RimWedge& w, Complex& hard, Complex& soft) const {
    const Complex flatHard(1.0, 0.0);
    const Complex flatSoft(-1.0, 0.0);
    hard = flatHard;
    soft = flatSoft;
    const Vector3 normal = RimNormalAtAngle(w.alpha);
    // The reflection that the boundary continues: on it the diffracted ray
    // is the reflected one, whose angle of incidence and trace on the face
    // these take from both rays alike, so that they are the same from
    // either end of the path.
    const double cosTheta = 0.5 * (normal.Dot(w.d) - normal.Dot(w.i));
    const double lit = SmoothStep(cosTheta / kLitCosine);
    if (lit == 0.0) return;
    // The face's radius of curvature in the plane of incidence: that of the
    // cross-section over sin^2(psi), psi the angle of the ray's trace on the
    // face with the axis.
    const Vector3 mean = (w.i + w.d) * 0.5;
    const Vector3 trace = mean - normal * normal.Dot(mean);
    const double traceLength = trace.Length();
    const double across =
        traceLength < 1e-6 ? 1.0 : std::fabs(RimTangentAtAngle(w.alpha).Dot(trace)) / traceLength;
    const double sinPsi = std::max(across, 1e-6);
    const double rho = RimCurvatureRadius(w.alpha) / (sinPsi * sinPsi);
    const double distance = w.lengthOut * w.lengthIn / (w.lengthOut + w.lengthIn);
    Complex curvedHard;
    Complex curvedSoft;
    Cylinder::ConvexReflectionCoefficients(wave_.k, rho, cosTheta, distance, curvedHard,
                                           curvedSoft);
    // Towards grazing the curved surface's coefficients grow without bound
    // (its reflected field's spreading vanishes instead): they are held to
    // kLargestFaceCoefficient and pass to the flat face's as the reflection
    // leaves the face.
    for (Complex* c : {&curvedHard, &curvedSoft}) {
        const double size = Abs(*c);
        if (size > kLargestFaceCoefficient) *c = *c * (kLargestFaceCoefficient / size);
    }
    hard = flatHard + (curvedHard - flatHard) * lit;
    soft = flatSoft + (curvedSoft - flatSoft) * lit;
}

void EndCap::ApplyRimCoefficients(ElecField& field, const RimWedge& w, int grazing,
                                  const RimTerms& kept) const {
    // The distance parameter of the incident wave taken as spherical from S:
    // L = s s' sin^2(beta0) / (s + s'), symmetric in the two ends of the ray.
    const double sin2Beta = w.sinBeta * w.sinBeta;
    const double lIncident = w.lengthOut * w.lengthIn * sin2Beta / (w.lengthOut + w.lengthIn);
    // The curved face's reflection boundary (the third term) takes the
    // parameter of the wave that face reflects: its jump there then equals
    // the curved surface's reflected field that ends at the rim, whose
    // spreading differs from the incident wave's (with the incident one the
    // jump overstated it, a step in the pattern at each segment's boundary).
    const double lCurved = CurvedFaceReflectionDistance(field, w);
    const std::array<double, 4> distances = {lIncident, lIncident,
                                             lCurved > 0.0 ? lCurved : lIncident, lIncident};
    const double fade = CurvedFaceFade(w);
    if (grazing != 0) {
        // A ray along the face: the shadow and reflection boundaries of its
        // continuation coincide at phi = pi. On them the two sides' values
        // are averaged: the grazing ray itself counts half there (above).
        const bool onBoundary = std::fabs(w.phiOut - PI) < kOnFace;
        Complex hard;
        const Complex soft;
        for (const double side : {-1.0, 1.0}) {
            const double phi = onBoundary ? PI + side * kOnFace : w.phiOut;
            const std::array<Complex, 4> t = KeptTerms(
                WedgeDiffraction(wave_, w.phiIn, phi, w.sinBeta, w.wedge, distances), distances,
                fade, kept, wave_.wavelength);
            hard += (t[0] + t[1]) * 0.5;
        }
        field.ApplyReflectionCoefficients(w.phiHatIn, w.betaHatIn, hard * w.boundary * -1.0,
                                          soft * w.boundary * -1.0);
        return;
    }
    const WedgeTerms terms =
        WedgeDiffraction(wave_, w.phiIn, w.phiOut, w.sinBeta, w.wedge, distances);
    // The curved face reflects with its own coefficients, not the flat
    // face's +-1: its reflection-boundary term takes them (as an imperfect
    // wedge's face does its reflection coefficients), so that its jump
    // equals the curved surface's reflected field that ends at the rim.
    Complex faceHard;
    Complex faceSoft;
    CurvedFaceCoefficients(w, faceHard, faceSoft);
    const std::array<Complex, 4> t = KeptTerms(terms, distances, fade, kept, wave_.wavelength);
    ApplyCurvedFaceTerms(field, w, (t[0] + t[1] + t[3]) * w.boundary,
                         (t[0] + t[1] - t[3]) * w.boundary, t[2] * w.boundary, faceHard, faceSoft,
                         Nearness(terms.arguments[2], distances[2], wave_.wavelength));
}

void EndCap::ApplyCurvedFaceTerms(ElecField& field, const RimWedge& w, const Complex& hard,
                                  const Complex& soft, const Complex& faceTerm,
                                  const Complex& faceHard, const Complex& faceSoft,
                                  double nearness) const {
    // The face's reflection, soft across its plane of incidence and hard in
    // it, is the flat face's reflection times (hard - soft) / 2, which the
    // edge's frames take as they are (phi' to phi by +1, beta' to beta by
    // -1; the rim's coefficient carries the sign -1 of both), and a
    // transport of the field times (hard + soft) / 2, which they do not:
    // across the plane it keeps the unit normal to it (the reflected
    // field's frame is its plane of incidence, not the rim's; the mirror
    // turns the edge's phi-hat round, so the transport's sign is the
    // opposite). On the boundary the term then jumps by the curved
    // surface's reflected field itself. Off it the term passes, by its
    // nearness to the boundary, to the coefficients taken in the edge's
    // frames, as the wedge's terms are, which a wire grid of the bundled
    // cylinder follows better there (0.32 dB rms at phi 90 against 0.41
    // with the plane of incidence throughout). The plane is that of the
    // reflection that the boundary continues (CurvedFaceCoefficients); its
    // normal, taken across the incident ray and across the diffracted one,
    // transports one to the other the same way for either sense of the
    // path.
    const Vector3 normal = RimNormalAtAngle(w.alpha);
    const Vector3 mean = (w.i + w.d) * 0.5;
    const Vector3 trace = mean - normal * normal.Dot(mean);
    const Vector3 across = trace.Length() < 1e-6 ? w.g.tangent : normal.Cross(trace);
    const Vector3 acrossIn = (across - w.i * w.i.Dot(across)).Normalized();
    const Vector3 acrossOut = (across - w.d * w.d.Dot(across)).Normalized();
    const Vector3 inPlaneIn = acrossIn.Cross(w.i);
    const Vector3 inPlaneOut = acrossOut.Cross(w.d);
    const Complex image = (faceHard - faceSoft) * (0.5 * nearness) * faceTerm;
    const Complex transport = (faceHard + faceSoft) * (0.5 * nearness) * faceTerm;
    const Complex phiPhi = hard + image + faceHard * faceTerm * (1.0 - nearness);
    const Complex betaBeta = soft - image + faceSoft * faceTerm * (1.0 - nearness);
    // A part along the incident ray (none in a ray's field) is taken as soft.
    const Complex along = soft + faceTerm * faceSoft;
    for (int part = 1; part <= field.GetKind(); ++part) {
        ComplexVector& p = field.PartVector(part);
        const Complex ePhi = Dot(p, w.phiHatIn);
        const Complex eBeta = Dot(p, w.betaHatIn);
        const Complex eAlong = Dot(p, w.i);
        const Complex eAcross = Dot(p, acrossIn);
        const Complex eInPlane = Dot(p, inPlaneIn);
        // The transported field's parts along the diffracted ray's frame.
        const Complex tPhi =
            eAcross * w.phiHatOut.Dot(acrossOut) + eInPlane * w.phiHatOut.Dot(inPlaneOut);
        const Complex tBeta =
            eAcross * w.betaHatOut.Dot(acrossOut) + eInPlane * w.betaHatOut.Dot(inPlaneOut);
        const Complex cPhi = transport * tPhi - phiPhi * ePhi;
        const Complex cBeta = transport * tBeta - betaBeta * eBeta;
        const Complex cAlong = along * eAlong * -1.0;
        p = ComplexVector(w.phiHatIn.x * cPhi + w.betaHatIn.x * cBeta + w.i.x * cAlong,
                          w.phiHatIn.y * cPhi + w.betaHatIn.y * cBeta + w.i.y * cAlong,
                          w.phiHatIn.z * cPhi + w.betaHatIn.z * cBeta + w.i.z * cAlong);
    }
}

void EndCap::RimDiffractedField(ElecField& field, const Vector3& source, const Vector3& observer,
                                double alphaDegrees, int /*observerIsPoint*/, int grazing,
                                const RimTerms& kept, int lineBlocked) const {
    const double alpha = DegToRad(alphaDegrees);
    RimWedge w;
    if (!PrepareRimWedge(source, observer, alpha, w)) {
        field.Clear();
        return;
    }
    TakeLineVerdict(w, lineBlocked);
    field.InverseRotate(orientation_);
    ApplyRimCoefficients(field, w, grazing, kept);

    // Spreading from the caustic of the diffracted ray, at rhoE:
    // 1/rhoE = 1/rho - nR . (i - d) / q. Where that vanishes (a ray that
    // meets its caustic only at infinity, as every ray of a rim seen along
    // its axis does) the spreading is that of a cylindrical wave, 1/s.
    const double rho = field.EffectiveRadius(w.betaHatIn);
    const double q = RimRadius(alpha) * w.sinBeta * w.sinBeta;
    const double inverse = 1.0 / rho - w.g.rimNormal.Dot(w.i - w.d) / q;
    const double s = w.s;
    const double rhoE = inverse != 0.0 ? 1.0 / inverse : kFarCaustic;
    // The distance from the observer to the caustic, kept off 0.
    double sum = s + rhoE;
    if (std::fabs(sum) < 0.001) sum = sum > 0.0 ? 0.001 : -0.001;
    double spread = inverse != 0.0 ? rhoE / (s * sum) : 1.0 / s;
    Complex phase(std::cos(-wave_.k * s), std::sin(-wave_.k * s));
    if (spread < 0.0) {
        // A caustic has been passed.
        spread = -spread;
        phase = phase * Complex(0.0, 1.0);
    }
    field.Multiply(phase * std::sqrt(spread));
    field.ChangeFrame(w.phiHatIn, w.betaHatIn, w.phiHatOut, w.betaHatOut);
    // The diffracted wavefront's caustics lie on the rim and at rhoE from it
    // (the rim's curvature moves the second one off the incident wave's): a
    // second diffraction across the cap spreads from there, which keeps the
    // pair of diffractions reciprocal. Kept off 0 as the spreading above
    // keeps it: where the second rim point lies on that caustic, the second
    // diffraction's spreading then makes up for this one's.
    field.SetSource(4, w.phiHatOut, w.betaHatOut, s, sum);
    field.Rotate(orientation_);
}

void EndCap::RimCurrentField(ElecField& field, const Vector3& source, const Vector3& observer,
                             double alpha, int grazing, double length,
                             const RimTerms& kept) const {
    RimWedge w;
    if (!PrepareRimWedge(source, observer, alpha, w)) {
        field.Clear();
        return;
    }
    // Off the cone of diffracted rays the incident and diffracted angles
    // with the rim differ; their geometric mean keeps the current's field
    // reciprocal, and on the cone it is both.
    const double sinIn = std::max(w.g.tangent.Cross(w.i).Length(), kAlongRim);
    w.sinBeta = std::sqrt(sinIn * w.sinBeta);
    field.InverseRotate(orientation_);
    // A radiator's complete field has a part along the incident ray, which
    // no current of the rim takes up.
    field.ApplyReflectionCoefficients(w.i, w.i, Complex(0.0, 0.0), Complex(1.0, 0.0));
    ApplyRimCoefficients(field, w, grazing, kept);
    // The current of a length dl of the rim radiates
    // -D sin(beta0) sqrt(k / (2 pi)) e^{j pi/4} e^{-jks} / s dl times the
    // incident field: at a rim point where the law of diffraction holds, the
    // integral's stationary phase gives the ray's spreading.
    const double magnitude = length * w.sinBeta * std::sqrt(wave_.k / (2.0 * PI)) / w.s;
    const double phase = PI / 4.0 - wave_.k * w.s;
    field.Multiply(Complex(std::cos(phase), std::sin(phase)) * magnitude);
    field.ChangeFrame(w.phiHatIn, w.betaHatIn, w.phiHatOut, w.betaHatOut);
    // Near the rim the currents' field is that of current elements, not its
    // far-zone part alone: the hard part (along phi-hat) comes from the
    // magnetic current, 1 + 1/(jks), the soft part from the electric current,
    // 1 + 1/(jks) - 1/(ks)^2 across the ray (the parts along the ray left
    // out). Half a wavelength from the rim (a monopole at the centre of a cap
    // of radius 0.5) 1/(ks) is a third and turns the field by 18 degrees.
    const double ks = wave_.k * w.s;
    const Complex magneticElement(1.0, -1.0 / ks);
    const Complex electricElement(1.0 - 1.0 / (ks * ks), -1.0 / ks);
    field.ApplyReflectionCoefficients(w.phiHatOut, w.betaHatOut, magneticElement, electricElement);
    field.SetSource(4, w.phiHatOut, w.betaHatOut, w.s, w.s);
    field.Rotate(orientation_);
}

double EndCap::RimPathLight(const Vector3& localSource, const Vector3& localObserver,
                            double alpha) const {
    RimWedge w;
    return OpenRimWedge(localSource, localObserver, alpha, w) ? CurvedFaceFade(w) : 0.0;
}

double EndCap::RimObservationAngle(const Vector3& source, const Vector3& observer,
                                   double alpha) const {
    RimWedge w;
    return OpenRimWedge(ToLocal(source, 1), ToLocal(observer, 1), alpha, w) ? w.phiOut : -1.0;
}


}  // namespace orvo
