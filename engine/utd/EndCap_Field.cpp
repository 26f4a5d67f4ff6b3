// The field diffracted at the rim of an end cap: the wedge formed by the
// flat cap and the curved surface, with the rim's curvature in the caustic
// distances. Everything in the cylinder frame; lengths in wavelengths.

#include <algorithm>
#include <array>
#include <cmath>

#include "Constants.h"
#include "ElecField.h"
#include "EndCap.h"
#include "GeometryFunctions.h"
#include "WedgeDiffraction.h"

namespace orvo {

namespace {

// An angle from the cap face brought into [0, upper]: values within 1e-5
// of 0 taken positive, those above upper to 0, negative ones a turn up.
double FaceAngle(double angle, double upper) {
    if (std::fabs(angle) < 1e-5) angle = std::fabs(angle);
    if (angle > upper) angle = 0.0;
    if (angle < 0.0) angle += 2.0 * PI;
    return angle;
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

EndCap::RimGeometry EndCap::RimFrame(double alpha) const {
    const double sign = endNumber_ == 1 ? 1.0 : -1.0;
    const double sinTh = std::sin(tilt_);
    const double x = a_ * std::cos(alpha);
    RimGeometry g;
    g.point = Vector3(x, b_ * std::sin(alpha), zc_ + x / std::tan(tilt_));
    g.tangent = Vector3(-a_ * std::sin(alpha), b_ * std::cos(alpha),
                        -a_ * std::sin(alpha) / std::tan(tilt_))
                    .Normalized() *
                sign;
    g.normal = Vector3(-std::cos(tilt_), 0.0, sinTh) * sign;
    g.face = g.normal.Cross(g.tangent);
    g.rimNormal = Vector3(b_ * std::cos(alpha) * sinTh, (a_ / sinTh) * std::sin(alpha),
                          b_ * std::cos(alpha) * std::cos(tilt_))
                      .Normalized();
    return g;
}

void EndCap::RimDiffractedField(ElecField& field, const Vector3& source, const Vector3& observer,
                                double alphaDegrees, int /*observerIsPoint*/, int grazing) const {
    const double alpha = DegToRad(alphaDegrees);
    const RimGeometry g = RimFrame(alpha);
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 localObserver = ToLocal(observer, 1);
    const double s = (localObserver - g.point).Length();
    const double sIn = (g.point - localSource).Length();
    if (s < 1e-6 || sIn < 0.001) {
        field.Clear();
        return;
    }
    const Vector3 d = (localObserver - g.point).Normalized();
    const Vector3 i = (g.point - localSource).Normalized();
    field.InverseRotate(orientation_);
    const Vector3& nc = g.normal;
    const Vector3& t = g.face;
    const Vector3& e = g.tangent;
    const Vector3 nS = RimNormalAtAngle(alpha);
    const double n = 1.0 + SafeAcos(nc.Dot(nS)) / PI;

    const double phiIn = FaceAngle(PlanarAngle(-nc.Dot(i), -t.Dot(i)), 2.0 * PI - 0.001);
    const double phiOut = FaceAngle(SafeAtan2(nc.Dot(d), t.Dot(d)), 2.0 * PI - 0.01);
    if (phiIn > n * PI || phiOut > n * PI) {
        field.Clear();
        return;
    }
    const double betaIn =
        PlanarAngle(std::sqrt(nc.Dot(i) * nc.Dot(i) + t.Dot(i) * t.Dot(i)), -e.Dot(i));
    const double betaOut =
        SafeAtan2(std::sqrt(nc.Dot(d) * nc.Dot(d) + t.Dot(d) * t.Dot(d)), e.Dot(d));
    // A rounding may put e . d just beyond +-1 either way.
    const double c = std::clamp(e.Dot(d), -1.0, 1.0);
    const double sin2Beta = 1.0 - c * c;
    const double sinBeta = std::sqrt(sin2Beta);
    const Vector3 phiHatIn = PhiUnit(phiIn, nc, t);
    const Vector3 betaHatIn = BetaUnit(betaIn, phiIn, nc, t, e);
    const Vector3 phiHatOut = PhiUnit(phiOut, nc, t);
    const Vector3 betaHatOut = BetaUnit(betaOut, phiOut, nc, t, e);

    // The distance parameter of all four terms, the incident wave taken as
    // spherical from S: L = s s' sin^2(beta0) / (s + s'), symmetric in the
    // two ends of the ray. (A parameter of the curved face's reflection
    // boundary from the caustics of the wave that face reflects towards the
    // observer is not: it differs between the two senses of one path, and a
    // ray that leaves the rim along the cap face, towards a second rim, needs
    // that term equal to the incident one for the pair of diffractions to be
    // reciprocal.)
    const double lIncident = s * sIn * sin2Beta / (s + sIn);
    const double rc = RimCurvatureRadius(alpha);
    const double sinTh = std::sin(tilt_);
    const double aE = rc / (sinTh * sinTh);  // the rim's own radius of curvature

    const WedgeTerms w = WedgeDiffraction(wave_, phiIn, phiOut, sinBeta, n,
                                          {lIncident, lIncident, lIncident, lIncident});
    const Complex hard = grazing != 0 ? w.terms[0] + w.terms[1] : HardCoefficient(w.terms);
    const Complex soft = grazing != 0 ? Complex(0.0, 0.0) : SoftCoefficient(w.terms);
    field.ApplyReflectionCoefficients(phiHatIn, betaHatIn, hard * -1.0, soft * -1.0);

    // Spreading from the caustic of the diffracted ray.
    const double rho = field.EffectiveRadius(betaHatIn);
    const double q = aE * sin2Beta;
    const double rhoE = rho * q / (q - rho * g.rimNormal.Dot(i - d));
    double sum = s + rhoE;
    if (std::fabs(sum) < 0.001) sum = sum > 0.0 ? 0.001 : -0.001;
    double spread = rhoE / (s * sum);
    Complex phase(std::cos(-wave_.k * s), std::sin(-wave_.k * s));
    if (spread < 0.0) {
        // A caustic has been passed.
        spread = -spread;
        phase = phase * Complex(0.0, 1.0);
    }
    field.Multiply(phase * std::sqrt(spread));
    field.ChangeFrame(phiHatIn, betaHatIn, phiHatOut, betaHatOut);
    // The diffracted wavefront's caustics lie on the rim and at rhoE from it
    // (the rim's curvature moves the second one off the incident wave's): a
    // second diffraction across the cap spreads from there, which keeps the
    // pair of diffractions reciprocal.
    field.SetSource(4, phiHatOut, betaHatOut, s, rhoE + s);
    field.Rotate(orientation_);
}

}  // namespace orvo
