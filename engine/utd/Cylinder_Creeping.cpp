// Creeping waves around the curved surface: the attachment and launch
// points, the law check, the convex-surface diffraction coefficients and the
// diffracted field. Lengths in wavelengths; k = 2 pi.

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "Cylinder.h"
#include "RimCaustics.h"
#include "ElecField.h"
#include "GeometryFunctions.h"
#include "Line.h"
#include "ReportError.h"
#include "WedgeDiffraction.h"

namespace orvo {

namespace {

// Observers closer than this (radians) to the local +z axis, or to a shadow
// boundary of the source, as for reflection: only an observer on the
// boundary itself takes the grazing form.
constexpr double kAxisClearance = 0.005;
constexpr double kShadowClearance = 1e-7;
// The distance (wavelengths, along the axis) from a cap's plane over which
// a creeping wave fades out at the end of the cylinder.
constexpr double kEndFade = 0.25;
// At its shadow boundary the creeping wave carries on the direct and
// reflected fields that end there, which no end fades: its fade there spans
// only this distance (wavelengths) from the cap's plane, and widens to
// kEndFade as the wave runs into the shadow, up to the Fock parameter
// kEndFadeFock (17 degrees round a cylinder of radius 0.2 wavelength):
// wider, the fade of a wave that leaves the surface past a cap's plane
// just inside the shadow grows steep.
constexpr double kGrazingEndFade = 0.05;
constexpr double kEndFadeFock = 0.25;
// A Fock parameter below this is taken at its limit 0 (the coefficient's
// transition term divides by it).
constexpr double kSmallFock = 1e-9;

// The angle of the unit direction v from the local +z axis.
double AxisAngle(const Vector3& v) { return std::atan2(std::sqrt(v.x * v.x + v.y * v.y), v.z); }

Vector3 Flat(const Vector3& v) { return Vector3(v.x, v.y, 0.0); }

Complex Phase(double angle) { return Complex(std::cos(angle), std::sin(angle)); }

// The spherical unit vectors theta-hat and phi-hat of the direction d.
void SphericalUnits(const Vector3& d, Vector3& thetaHat, Vector3& phiHat) {
    const double delta = AxisAngle(d);
    const double phi = std::atan2(d.y, d.x);
    thetaHat =
        Vector3(std::cos(phi) * std::cos(delta), std::sin(phi) * std::cos(delta), -std::sin(delta));
    phiHat = Vector3(-std::sin(phi), std::cos(phi), 0.0);
}

// The sign flips of the field's (normal, binormal, tangent) components on
// its way around the axis in the given sense.
void FlipForSense(ElecField& field, bool normalFirst) {
    const Complex minus(-1.0, 0.0);
    const Complex plus(1.0, 0.0);
    if (normalFirst) {
        field.ScaleComponents(minus, plus, plus);
    } else {
        field.ScaleComponents(plus, minus, plus);
    }
}

}  // namespace

double Cylinder::SenseInterval(double ta, double tb, int counterClockwise) {
    double dt = tb - ta;
    if (counterClockwise != 0 && dt < 0.0) dt += 2.0 * PI;
    if (counterClockwise == 0 && dt > 0.0) dt -= 2.0 * PI;
    return dt;
}

double Cylinder::SenseArcLength(double ta, double tb, int counterClockwise) const {
    const double dt = SenseInterval(ta, tb, counterClockwise);
    return dt >= 0.0 ? ArcLength(ta, ta + dt) : ArcLength(ta + dt, ta);
}

int Cylinder::FindDiffractionPoints(const Vector3& source, const Vector3& observer,
                                    Vector3& attachment, Vector3& launch,
                                    int counterClockwise) const {
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 localObserver = ToLocal(observer, 1);
    Vector3 d1S, d2S, d1O, d2O;
    double t1S = 0.0, t2S = 0.0, t1O = 0.0, t2O = 0.0;
    if (TangentPoints(localSource, d1S, d2S, t1S, t2S) <= -1.5 ||
        TangentPoints(localObserver, d1O, d2O, t1O, t2O) <= -1.5) {
        return 0;
    }
    if (AxisAngle(localObserver.Normalized()) < kAxisClearance) return 0;
    const Vector3 d = counterClockwise != 0 ? d1S : d2S;
    const double ta = counterClockwise != 0 ? t1S : t2S;
    const double tb = counterClockwise != 0 ? t2O : t1O;
    const double shadowAngle = ShadowAngle(localObserver, d, ta);
    if (std::fabs(PI - shadowAngle) < kShadowClearance) {
        if (GrazingPoint(localSource, localObserver, ta, attachment) == 0) return 0;
        launch = attachment;
        return 1;
    }
    if (shadowAngle <= PI) return 0;  // lit on this side
    return GeodesicPoints(localSource, localObserver, ta, tb, counterClockwise, attachment, launch);
}

int Cylinder::GeodesicPoints(const Vector3& source, const Vector3& observer, double ta, double tb,
                             int counterClockwise, Vector3& attachment, Vector3& launch) const {
    const Vector3 pa = SurfacePoint(ta, 0.0);
    const Vector3 pb = SurfacePoint(tb, 0.0);
    const double d1 = (pa - Flat(source)).Length();
    const double d2 = (Flat(observer) - pb).Length();
    const double arc = SenseArcLength(ta, tb, counterClockwise);
    // On the developed surface the path is straight: the heights grow in
    // proportion to the length run.
    const double slope = (observer.z - source.z) / (d1 + arc + d2);
    const double z1 = source.z + d1 * slope;
    const Vector3 localLaunch(pb.x, pb.y, z1 + arc * slope);
    attachment = ToGlobal(Vector3(pa.x, pa.y, z1), 1);
    launch = ToGlobal(localLaunch, 1);
    return (observer - localLaunch).Length() >= 0.001 && IsOnSurface(attachment) != 0 &&
                   IsOnSurface(launch) != 0
               ? 1
               : 0;
}

int Cylinder::GrazingPoint(const Vector3& source, const Vector3& observer, double t,
                           Vector3& point) const {
    const Vector3 u = observer - source;
    if (u.Length() < 0.001) return 0;
    const double delta = AxisAngle(u.Normalized());
    const Vector3 p = SurfacePoint(t, 0.0);
    const double run = (p - Flat(source)).Length();
    point = ToGlobal(
        Vector3(p.x, p.y, source.z + std::cos(delta) * run / std::max(std::sin(delta), 1e-6)), 1);
    return IsOnSurface(point);
}

int Cylinder::CheckDiffractionLaw(const Vector3& source, const Vector3& attachment,
                                  const Vector3& launch, const Vector3& observer) const {
    const Vector3 n1 = NormalAtAngle(EllipticalAngle(ToLocal(attachment, 1)));
    const Vector3 n2 = NormalAtAngle(EllipticalAngle(ToLocal(launch, 1)));
    const Vector3 i = ToLocal((attachment - source).Normalized(), 0);
    const Vector3 e = ToLocal((observer - launch).Normalized(), 0);
    if (std::fabs(n1.Dot(i)) <= 0.02 && std::fabs(n2.Dot(e)) <= 0.02 &&
        std::fabs(AxisAngle(i) - AxisAngle(e)) <= 0.01) {
        return 1;
    }
    ReportWarning("Cylinder", "Law of diffraction FAILED");
    return 0;
}

double Cylinder::FockParameter(double delta, double ta, double tb) const {
    if (std::fabs(ta - tb) < 1e-6) return 0.0;
    // The integral of m / rho_g along the helix at angle delta to the axis.
    return std::fabs(InverseArcIntegral(ta, tb)) * std::cbrt(std::fabs(std::sin(delta))) *
           std::cbrt(wave_.k / 2.0) * std::pow(a_ * b_, 2.0 / 3.0);
}

void Cylinder::DiffractionCoefficients(double rho1, double rho2, double arc, double L, double delta,
                                       double ta, double tb, Complex& hard, Complex& soft) const {
    const double k = wave_.k;
    // The geometric mean of m1 = (k rho1 / 2)^(1/3) and m2 = (k rho2 / 2)^(1/3).
    const double mm = std::pow(k * k * rho1 * rho2 / 4.0, 1.0 / 6.0);
    const Complex base = Phase(-k * arc - PI / 4.0) * (-mm / std::sqrt(PI * k));
    const double xi = FockParameter(delta, ta, tb);
    Complex cF;
    if (xi < kSmallFock) {
        // F(X) -> sqrt(pi X) e^{j pi/4} as X = L k xi^2 / (2 mm^2) -> 0, so
        // -F / (sqrt(2) xi) tends to -sqrt(pi L k) e^{j pi/4} / (2 mm).
        cF = Phase(PI / 4.0) * (-std::sqrt(PI * L * k) / (2.0 * mm));
    } else {
        cF = TransitionFunction(L * k * xi * xi / (2.0 * mm * mm)) * (-1.0 / (std::sqrt(2.0) * xi));
    }
    const double sqrtTwoPi = std::sqrt(2.0 * PI);
    hard = base * (HardFock(xi) * sqrtTwoPi + cF);
    soft = base * (SoftFock(xi) * sqrtTwoPi + cF);
}

double Cylinder::HelixLength(double t1, double t2, double delta, int counterClockwise) const {
    return SenseArcLength(t1, t2, counterClockwise) / std::max(std::fabs(std::sin(delta)), 1e-6);
}

double Cylinder::CreepingSpreading(const Wavefront& incident, const Vector3& source,
                                   const Vector3& attachment, const Vector3& launch,
                                   const Vector3& observer, int counterClockwise) const {
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 q1 = ToLocal(attachment, 1);
    const Vector3 q2 = ToLocal(launch, 1);
    const Vector3 localObserver = ToLocal(observer, 1);
    const Wavefront local{ToLocal(incident.x1, 0), ToLocal(incident.x2, 0), incident.rho1,
                          incident.rho2};
    const double t1 = EllipticalAngle(q1);
    const Vector3 n1 = NormalAtAngle(t1);
    const double s = (localObserver - q2).Length();
    if ((q2 - q1).Length() < 1e-6) {
        const Vector3 b = (localObserver - localSource).Normalized().Cross(n1).Normalized();
        const double rhoB = local.RadiusAlong(b);
        const double rhoN = local.RadiusAlong(n1);
        return std::fabs(rhoB * rhoN / ((rhoB + s) * (rhoN + s)));
    }
    // As in CreepingField: the surface rays fan out along the binormal.
    const double rhoB = local.RadiusAlong((q1 - localSource).Normalized().Cross(n1).Normalized());
    const double arc = HelixLength(t1, EllipticalAngle(q2),
                                   AxisAngle((localObserver - q2).Normalized()), counterClockwise);
    return std::fabs(rhoB / ((rhoB + arc + s) * s));
}

void Cylinder::DiffractedField(ElecField& field, const Vector3& source, const Vector3& attachment,
                               const Vector3& launch, const Vector3& observer, int counterClockwise,
                               int /*observerIsPoint*/) const {
    const Vector3 gap = launch - attachment;
    if (std::fabs(gap.x) < 1e-6 && std::fabs(gap.y) < 1e-6 && std::fabs(gap.z) < 1e-6) {
        GrazingCreepingField(field, source, attachment, observer, counterClockwise);
    } else {
        CreepingField(field, source, attachment, launch, observer, counterClockwise);
    }
    const double fade = CreepingEndFade(
        attachment, launch, CreepingFockParameter(attachment, launch, observer, counterClockwise));
    if (fade < 1.0) field.Scale(fade);
}

double Cylinder::CreepingFockParameter(const Vector3& attachment, const Vector3& launch,
                                       const Vector3& observer, int counterClockwise) const {
    const Vector3 q1 = ToLocal(attachment, 1);
    const Vector3 q2 = ToLocal(launch, 1);
    const double t1 = EllipticalAngle(q1);
    const double t2 = t1 + SenseInterval(t1, EllipticalAngle(q2), counterClockwise);
    return FockParameter(AxisAngle((ToLocal(observer, 1) - q2).Normalized()), t1, t2);
}

double Cylinder::CreepingEndFade(const Vector3& attachment, const Vector3& launch,
                                 double fock) const {
    const double width =
        kGrazingEndFade + (kEndFade - kGrazingEndFade) * SmoothStep(fock / kEndFadeFock);
    return SmoothStep(CapDistance(attachment) / width) * SmoothStep(CapDistance(launch) / width);
}

void Cylinder::FadeAtEnd(ElecField& field, const Vector3& point) const {
    const double fade = EndFade(point);
    if (fade < 1.0) field.Scale(fade);
}

double Cylinder::EndFade(const Vector3& point) const {
    // A creeping wave whose path reaches the end of the cylinder stops there
    // (what reaches the rim diffracts at it): it fades out smoothly as its
    // points come within kEndFade of a cap's plane, instead of vanishing
    // at once when a point passes it.
    return SmoothStep(CapDistance(point) / kEndFade);
}

double Cylinder::CapDistance(const Vector3& point) const {
    const Vector3 p = ToLocal(point, 1);
    return std::min(UpperCapHeight(p.x) - p.z, p.z - LowerCapHeight(p.x));
}

void Cylinder::CreepingField(ElecField& field, const Vector3& source, const Vector3& attachment,
                             const Vector3& launch, const Vector3& observer,
                             int counterClockwise) const {
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 q1 = ToLocal(attachment, 1);
    const Vector3 q2 = ToLocal(launch, 1);
    const Vector3 localObserver = ToLocal(observer, 1);
    const double t1 = EllipticalAngle(q1);
    const double t2 = EllipticalAngle(q2);
    const double dt = SenseInterval(t1, t2, counterClockwise);
    const Vector3 d = (localObserver - q2).Normalized();
    const double s = (localObserver - q2).Length();
    const double delta = AxisAngle(d);
    Vector3 thetaHat, phiHat;
    SphericalUnits(d, thetaHat, phiHat);
    // The creeping arc along the helix.
    const double arc = HelixLength(t1, t2, delta, counterClockwise);
    const Vector3 i = (q1 - localSource).Normalized();
    if (s < 0.001 || (q1 - localSource).Length() < 0.001) {
        field.Clear();
        return;
    }
    field.InverseRotate(orientation_);
    const double rhoG1 = GeodesicRadius(t1, delta);
    const double rhoG2 = GeodesicRadius(t2, delta);
    const Vector3 n1 = NormalAtAngle(t1);
    const Vector3 n2 = NormalAtAngle(t2);
    // The surface rays fan out across the tangent plane, along the binormal
    // b1: the incident wavefront's radius there spreads the creeping wave.
    // (Along the normal it is the small caustic of a wave that comes off
    // another curved surface, which would spread it far too fast.)
    const Vector3 b1 = i.Cross(n1).Normalized();
    const double rhoB = field.EffectiveRadius(b1);
    const double rhoC = rhoB + arc;
    const double spreading = std::sqrt(rhoC / ((rhoC + s) * s)) * std::sqrt(rhoB / (arc + rhoB));
    // The distance parameter s s' / (s + s') from the distances of the
    // attachment to the point the ray comes from and of the launch to the
    // observer: the same for either sense of a path. For a spherical wave it
    // is the parameter with which the field carried across the shadow
    // boundary is continuous. (Taken from the incident wavefront's caustics
    // instead, it differs between the two senses whenever the ray comes off
    // another curved surface: the reverse ray, launched towards that surface,
    // cannot know the caustic the surface will give it.)
    const double sIn = (q1 - localSource).Length();
    const double L = s * sIn / (s + sIn);
    Complex hard, soft;
    DiffractionCoefficients(rhoG1, rhoG2, arc, L, delta, t1, t1 + dt, hard, soft);
    // The normal component at attachment becomes the phi-hat one at launch,
    // the binormal one the theta-hat one.
    field.ToLocalFrame(n1, b1);
    FlipForSense(field, counterClockwise != 0);
    field.FromLocalFrame(phiHat, thetaHat);
    field.ApplyReflectionCoefficients(phiHat, thetaHat, hard, soft);
    field.Multiply(Phase(-wave_.k * s) * spreading);
    field.SetSource(4, n2, n2.Cross(d).Normalized(), s, rhoC + s);
    field.Rotate(orientation_);
}

void Cylinder::GrazingCreepingField(ElecField& field, const Vector3& source, const Vector3& point,
                                    const Vector3& observer, int counterClockwise) const {
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 q = ToLocal(point, 1);
    const Vector3 localObserver = ToLocal(observer, 1);
    const Vector3 d = (localObserver - localSource).Normalized();
    const double s = (localObserver - q).Length();
    if (s < 0.001) {
        field.Clear();
        return;
    }
    const double delta = std::max(AxisAngle(d), 1e-6);
    Vector3 thetaHat, phiHat;
    SphericalUnits(d, thetaHat, phiHat);
    const double t = EllipticalAngle(q);
    const Vector3 n = NormalAtAngle(t);
    // +1 on the lit side of the boundary. Taken from the blockage test that
    // switches the direct ray, so that the half of the incident field carried
    // here changes sign exactly where the direct field appears: an observer
    // on the tangent line itself, where n . d is rounding, would otherwise
    // count as lit for one and shadowed for the other.
    const double sigma = BlocksLine(Line(source, observer)) != 0 ? -1.0 : 1.0;
    const double m = std::cbrt(wave_.k * GeodesicRadius(t, delta) / 2.0);
    const Vector3 b = d.Cross(n).Normalized();
    field.InverseRotate(orientation_);
    field.ToLocalFrame(n, b);
    FlipForSense(field, counterClockwise == 0);
    field.FromLocalFrame(phiHat, thetaHat);
    // As the creeping field at zero arc: the Fock part spreads from the
    // surface with the incident radius rhoB across the surface rays, the
    // distance parameter a1^2 takes the radius rhoN in the plane of the ray
    // and the normal (the two differ for a wave off an edge, whose caustic
    // lies in that plane).
    const double rhoB = field.EffectiveRadius(b);
    const double rhoN = field.EffectiveRadius(n);
    const double a1 = std::sqrt(s * rhoN / (rhoN + s));
    const double a2 = std::sqrt(rhoB / (s * (s + rhoB)));
    const Complex K = Phase(-PI / 4.0) * (std::sqrt(2.0 / wave_.k) * m);
    // The shadow boundary carries half the incident field.
    const Complex half(sigma * a1 / 2.0, 0.0);
    const Complex hard = K * HardFock(0.0) + half;
    const Complex soft = K * SoftFock(0.0) + half;
    field.ApplyReflectionCoefficients(phiHat, thetaHat, hard, soft);
    field.Multiply(Phase(-wave_.k * s) * a2);
    field.SetSource(4, n, b, s, rhoB + s);
    field.Rotate(orientation_);
}

}  // namespace orvo
