// The cylinder's reflection geometry and its convex-surface functions. Lengths
// in wavelengths; k = 2 pi.

#include <algorithm>
#include <cmath>

#include "ArrayComplex.h"
#include "Constants.h"
#include "CubicStep.h"
#include "Cylinder.h"
#include "ElecField.h"
#include "EndCap.h"
#include "FixedPolynomial.h"
#include "GeometryFunctions.h"
#include "ReflectedWavefront.h"
#include "ReportError.h"
#include "RimCaustics.h"
#include "WedgeDiffraction.h"

namespace orvo {

namespace {

// Observers closer than this (radians) to the local +z axis, or to a shadow
// boundary of the source, have no reflection. The reflection runs on up to
// the shadow boundary itself, where its coefficients' transition meets the
// creeping wave's: a wider gap (there was one of 0.0085) drops the
// reflection while the direct ray is still lit, a step of several dB in a
// pattern across the boundary.
constexpr double kAxisClearance = 0.005;
constexpr double kShadowClearance = 1e-7;
// The coefficients pass smoothly to those of the cross-section's plane,
// which normal incidence itself takes (the plane of incidence turns through
// every direction there), while the incident wave's phase along the axis
// over the cross-section's radius of curvature, k rhoC times the sine of the
// angle of incidence, stays below this (radians). The cone so narrows as
// the cylinder thickens: in the plane of the axis the exact series of a
// thin cylinder (radius 0.2, a cone of 11 degrees) follows the
// cross-section's coefficients to 4 % and 3 degrees, the flat plane of
// incidence's only to 9 % and 9 degrees from a degree on; on a thick one
// (radius 2, a cone of a degree) the flat plane's are the closer from a
// degree on. A cone of a degree on the thin cylinder bent the pattern
// across normal incidence by 0.1 dB in 0.2 degree.
constexpr double kNormalPhase = 0.25;
// The transition argument 2 k L cos^2(theta) of a reflection below which it
// counts as grazing: the transition function there is near its small-argument
// form sqrt(pi x) e^{j pi/4}, which sets the share of the field it cancels.
constexpr double kGrazingTransition = 1.0;

const double kSqrtPi = std::sqrt(PI);

constexpr int kFockTableSize = 51;  // xi = -3.0, -2.9, ..., 2.0

constexpr double kSoftReal[kFockTableSize] = {
    -0.054, 0.125, 0.276, 0.399, 0.493, 0.56,  0.605, 0.629, 0.638, 0.636, 0.624, 0.606, 0.584,
    0.56,   0.536, 0.51,  0.487, 0.464, 0.444, 0.425, 0.408, 0.393, 0.379, 0.367, 0.357, 0.347,
    0.338,  0.33,  0.322, 0.314, 0.307, 0.299, 0.292, 0.284, 0.276, 0.268, 0.259, 0.251, 0.242,
    0.234,  0.224, 0.215, 0.206, 0.198, 0.19,  0.18,  0.173, 0.165, 0.158, 0.15,  0.144};
constexpr double kSoftImag[kFockTableSize] = {
    0.879,  0.84,   0.769,  0.678,  0.577,  0.469,  0.354,  0.265,  0.173,  0.091,  0.019,
    -0.043, -0.113, -0.139, -0.174, -0.202, -0.224, -0.24,  -0.251, -0.257, -0.26,  -0.26,
    -0.256, -0.252, -0.244, -0.236, -0.225, -0.214, -0.202, -0.19,  -0.177, -0.164, -0.151,
    -0.138, -0.125, -0.113, -0.101, -0.09,  -0.08,  -0.07,  -0.061, -0.053, -0.045, -0.039,
    -0.032, -0.027, -0.023, -0.018, -0.014, -0.011, -0.01};
constexpr double kHardReal[kFockTableSize] = {
    -0.229, -0.411, -0.559, -0.673, -0.754, -0.807, -0.834, -0.841, -0.832, -0.81,  -0.78,
    -0.744, -0.705, -0.665, -0.625, -0.587, -0.551, -0.517, -0.486, -0.458, -0.432, -0.409,
    -0.388, -0.369, -0.352, -0.335, -0.32,  -0.306, -0.293, -0.279, -0.266, -0.253, -0.239,
    -0.226, -0.212, -0.198, -0.184, -0.17,  -0.155, -0.141, -0.126, -0.112, -0.098, -0.084,
    -0.071, -0.058, -0.046, -0.034, -0.023, -0.012, -0.0026};
constexpr double kHardImag[kFockTableSize] = {
    -0.838, -0.771, -0.676, -0.562, -0.44,  -0.317,  -0.199, -0.09,  0.008,  0.094,  0.166,
    0.226,  0.274,  0.311,  0.338,  0.357,  0.368,   0.372,  0.371,  0.365,  0.356,  0.342,
    0.327,  0.309,  0.289,  0.268,  0.246,  0.223,   0.2,    0.177,  0.154,  0.131,  0.109,
    0.088,  0.067,  0.048,  0.031,  0.014,  -0.0013, -0.015, -0.027, -0.038, -0.048, -0.056,
    -0.062, -0.068, -0.072, -0.075, -0.078, -0.079,  -0.079};

constexpr int kResidueTerms = 5;
// Zeros of Ai'(-x) (soft) with Ai'(-alpha_n), and of Ai(-x) (hard) with
// Ai(-beta_n).
constexpr double kSoftZeros[kResidueTerms] = {2.33811, 4.08795, 5.52056, 6.78671, 7.94413};
constexpr double kSoftAiryPrime[kResidueTerms] = {0.70121, -0.80311, 0.86520, -0.91085, 0.94734};
constexpr double kHardZeros[kResidueTerms] = {1.01879, 3.24820, 4.82010, 6.16331, 7.37218};
constexpr double kHardAiry[kResidueTerms] = {0.53566, -0.41902, 0.38041, -0.35791, 0.34230};

// Linear interpolation in a pair of tables, the imaginary table negated;
// -3 <= xi < 2.
Complex FockTable(double xi, const double* realTable, const double* imagTable) {
    const double position = 10.0 * (xi + 3.0);
    // Rounding can bring an xi just below 2 onto the last node: stay inside.
    const int i = std::min(static_cast<int>(position), kFockTableSize - 2);
    const double f = position - static_cast<double>(i);
    const double re = realTable[i] + f * (realTable[i + 1] - realTable[i]);
    const double im = imagTable[i] + f * (imagTable[i + 1] - imagTable[i]);
    return Complex(re, -im);
}

// The deep-shadow residue series: sum over the n of exp(xi zero_n w) / weight_n,
// w = exp(-j 5 pi/6), times (-0.2443 - j 0.14105), plus 0.28209 / xi.
Complex FockSeries(double xi, const double* zeros, const double* weights) {
    const Complex w(std::cos(5.0 * PI / 6.0), -std::sin(5.0 * PI / 6.0));
    Complex sum;
    for (int n = 0; n < kResidueTerms; ++n) {
        sum += Exp(w * (xi * zeros[n])) / weights[n];
    }
    return sum * Complex(-0.2443, -0.14105) + 0.28209 / xi;
}

// exp(j (xi^3/12 + pi/4)) sqrt(|xi|), the lit-region oscillation.
Complex LitOscillation(double xi) {
    const double phase = xi * xi * xi / 12.0 + PI / 4.0;
    return Complex(std::cos(phase), std::sin(phase)) * std::sqrt(std::fabs(xi));
}

}  // namespace

double Cylinder::GeodesicRadius(double t, double delta) const {
    double s = std::sin(delta);
    if (s < 1e-6) {
        s = 1e-6;
    }
    return EllipseCurvatureRadius(a_, b_, t) / (s * s);
}

double Cylinder::DistanceParameter(double rho1, double rho2, double rhoR, double s,
                                   int observerIsPoint) {
    if (!observerIsPoint) {
        return rho2 * rho1 / rhoR;
    }
    return s * (rho1 * rho2 / ((s + rho2) * (s + rho1))) * (rhoR + s) / rhoR;
}

Complex Cylinder::SoftFock(double xi) {
    if (xi < -3.0) {
        const Complex g = LitOscillation(xi);
        return (1.0 / (xi * kSqrtPi) + g * Complex(1.0, 2.0 / (xi * xi * xi))) * 0.5;
    }
    if (xi < 2.0) {
        return FockTable(xi, kSoftReal, kSoftImag);
    }
    double weights[kResidueTerms];
    for (int n = 0; n < kResidueTerms; ++n) {
        weights[n] = kSoftAiryPrime[n] * kSoftAiryPrime[n];
    }
    return FockSeries(xi, kSoftZeros, weights);
}

Complex Cylinder::HardFock(double xi) {
    if (xi < -3.0) {
        const Complex g = LitOscillation(xi);
        return (1.0 / (xi * kSqrtPi) - g * Complex(1.0, -2.0 / (xi * xi * xi))) * 0.5;
    }
    if (xi < 2.0) {
        return FockTable(xi, kHardReal, kHardImag);
    }
    double weights[kResidueTerms];
    for (int n = 0; n < kResidueTerms; ++n) {
        weights[n] = kHardZeros[n] * kHardAiry[n] * kHardAiry[n];
    }
    return FockSeries(xi, kHardZeros, weights);
}

void Cylinder::ReflectionCoefficients(double rho, double cosTheta, double L, Complex& hard,
                                      Complex& soft) const {
    ConvexReflectionCoefficients(wave_.k, rho, cosTheta, L, hard, soft);
}

void Cylinder::ConvexReflectionCoefficients(double k, double rho, double cosTheta, double L,
                                            Complex& hard, Complex& soft) {
    // The Fock parameter of the reflection, negative in the lit region.
    const double xi = std::max(-2.0 * std::cbrt(k * rho / 2.0) * cosTheta, -1000.0);
    const double phase = -PI / 4.0 - xi * xi * xi / 12.0;
    const Complex q = Complex(std::cos(phase), std::sin(phase)) * -std::sqrt(-2.0 / (PI * xi));
    const Complex transition = TransitionFunction(2.0 * k * L * cosTheta * cosTheta);
    const Complex cF = transition * (-1.0 / (std::sqrt(2.0) * xi));
    const double sqrtTwoPi = std::sqrt(2.0 * PI);
    hard = q * (sqrtTwoPi * HardFock(xi) + cF);
    soft = q * (sqrtTwoPi * SoftFock(xi) + cF);
}

double Cylinder::ShadowAngle(const Vector3& observer, const Vector3& tangent, double t) const {
    const Vector3 touch = SurfacePoint(t, 0.0);
    const Vector3 u = Vector3(observer.x - touch.x, observer.y - touch.y, 0.0).Normalized();
    const double angle = PlanarAngle(u.Dot(NormalAtAngle(t)), -tangent.Dot(u));
    return angle < 0.0 ? angle + 2.0 * PI : angle;
}

bool Cylinder::ReflectionPoint(const Vector3& source, const Vector3& observer,
                               Vector3& point) const {
    // The stationary points of the path length S -> Q(t) -> O in the
    // cross-section, as a polynomial in z = exp(j t).
    const double sx = source.x;
    const double sy = source.y;
    const double ox = observer.x;
    const double oy = observer.y;
    const double a2 = a_ * a_;
    const double b2 = b_ * b_;
    const double p = sx * oy + sy * ox;
    const double q = a2 - b2 + sx * ox - sy * oy;
    const Complex c6((a2 - b2) * a_ * (sy + oy), (a2 - b2) * b_ * (sx + ox));
    const Complex c5(-2.0 * (a2 + b2) * p, -4.0 * a_ * b_ * q);
    const Complex c4(a_ * (5.0 * b2 - a2) * (sy + oy), b_ * (5.0 * a2 - b2) * (sx + ox));
    const Complex coefficients[7] = {
        Conj(c6), Conj(c5), Conj(c4), Complex(4.0 * (a2 - b2) * p, 0.0), c4, c5, c6};
    FixedPolynomial polynomial;
    SetNonZeroCoefficients(polynomial, coefficients, 6);
    FixedPolynomial::RootArray roots;
    const int rootCount = polynomial.Roots(roots);

    const Vector3 flatSource(sx, sy, 0.0);
    const Vector3 flatObserver(ox, oy, 0.0);
    double shortest = 1e10;
    bool found = false;
    double bestAngle = 0.0;
    for (int i = 0; i < rootCount; ++i) {
        if (std::fabs(1.0 - Abs(roots[i])) > 0.1) {
            continue;
        }
        const double t = std::atan2(roots[i].im, roots[i].re);
        const Vector3 touch = SurfacePoint(t, 0.0);
        const double length = (flatObserver - touch).Length() + (touch - flatSource).Length();
        if (length < shortest) {
            shortest = length;
            bestAngle = t;
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    const Vector3 touch = SurfacePoint(bestAngle, 0.0);
    const Vector3 normal(b_ * std::cos(bestAngle), a_ * std::sin(bestAngle), 0.0);
    const double r1 = normal.Dot(flatObserver - touch);
    const double r2 = normal.Dot(touch - flatSource);
    // The height divides the height difference in the ratio of the two path
    // lengths in the cross-section.
    point = Vector3(touch.x, touch.y, (source.z * r1 - observer.z * r2) / (r1 - r2));
    return true;
}

int Cylinder::FindReflectionPoints(const Vector3& source, const Vector3& observer,
                                   Vector3& reflectionPoint) const {
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 localObserver = ToLocal(observer, 1);
    Vector3 d[2];
    double t[2] = {0.0, 0.0};
    if (TangentPoints(localSource, d[0], d[1], t[0], t[1]) <= -1.5) {
        return 0;
    }
    Vector3 observerD1;
    Vector3 observerD2;
    double observerT1 = 0.0;
    double observerT2 = 0.0;
    if (TangentPoints(localObserver, observerD1, observerD2, observerT1, observerT2) <= -1.5) {
        return 0;
    }
    const Vector3 o = localObserver.Normalized();
    if (std::atan2(std::sqrt(o.x * o.x + o.y * o.y), o.z) < kAxisClearance) {
        return 0;
    }
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(ShadowAngle(localObserver, d[i], t[i]) - PI) < kShadowClearance) {
            return 0;
        }
    }
    if (Blocks(source, observer, 1)) {
        return 0;
    }
    Vector3 localPoint;
    if (!ReflectionPoint(localSource, localObserver, localPoint)) {
        return 0;
    }
    reflectionPoint = ToGlobal(localPoint, 1);
    return 1;
}

int Cylinder::CheckReflectionLaw(const Vector3& source, const Vector3& reflectionPoint,
                                 const Vector3& observer) const {
    const Vector3 n = SurfaceNormal(reflectionPoint);
    const double incDot = n.Dot((reflectionPoint - source).Normalized());
    const double refDot = n.Dot((observer - reflectionPoint).Normalized());
    if (std::fabs(incDot + refDot) <= 0.01) {
        return 1;
    }
    ReportWarning("Cylinder", "Law of reflection FAILED (incDot, refDot) = %f, %f", incDot, refDot);
    return 0;
}

ReflectedWavefrontResult Cylinder::LocalReflectedWavefront(const Vector3& x1, const Vector3& x2,
                                                           double rho1, double rho2, double t,
                                                           const Vector3& i,
                                                           const Vector3& r) const {
    return ReflectedWavefront(x1, x2, TangentAtAngle(t), Vector3(0.0, 0.0, 1.0), i, r,
                              NormalAtAngle(t), GeodesicRadius(t, PI / 2.0), 1e20, rho1, rho2);
}

double Cylinder::ReflectedSpreading(const Wavefront& incident, const Vector3& source,
                                    const Vector3& reflectionPoint, const Vector3& observer) const {
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 localPoint = ToLocal(reflectionPoint, 1);
    const Vector3 localObserver = ToLocal(observer, 1);
    const double s = (localObserver - localPoint).Length();
    const ReflectedWavefrontResult w = LocalReflectedWavefront(
        ToLocal(incident.x1, 0), ToLocal(incident.x2, 0), incident.rho1, incident.rho2,
        EllipticalAngle(localPoint), (localPoint - localSource).Normalized(),
        (localObserver - localPoint).Normalized());
    return std::fabs(w.rho1r * w.rho2r / ((w.rho1r + s) * (w.rho2r + s)));
}

double Cylinder::ReflectedRadius(const Vector3& source, const Vector3& reflectionPoint,
                                 const Vector3& at, const Vector3& across) const {
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 localPoint = ToLocal(reflectionPoint, 1);
    const Vector3 localAt = ToLocal(at, 1);
    const Vector3 i = (localPoint - localSource).Normalized();
    // The spherical incident wave: any pair of directions across the ray.
    Vector3 x1 = i.Cross(Vector3(0.0, 0.0, 1.0));
    if (x1.Length() < 1e-6) x1 = i.Cross(Vector3(1.0, 0.0, 0.0));
    x1 = x1.Normalized();
    const double rho = (localPoint - localSource).Length();
    const double s = (localAt - localPoint).Length();
    const ReflectedWavefrontResult w =
        LocalReflectedWavefront(x1, i.Cross(x1), rho, rho, EllipticalAngle(localPoint), i,
                                (localAt - localPoint).Normalized());
    return Wavefront{w.x1r, w.x2r, w.rho1r + s, w.rho2r + s}.RadiusAlong(ToLocal(across, 0));
}

struct Cylinder::ReflectionGeometry {
    double s = 0.0;  // reflected distance R -> O
    Vector3 eperp;   // perpendicular to the plane of incidence
    Vector3 parallelIncident;
    Vector3 parallelReflected;
    ReflectedWavefrontResult wavefront;
    Complex hard;
    Complex soft;
};

void Cylinder::BlendNearNormal(double rhoC, double sinPsi, double cosTheta, double L, double trace,
                               Complex& hard, Complex& soft) const {
    const double cone = kNormalPhase / (wave_.k * rhoC);
    const double weight = 1.0 - SmoothStep(trace / cone);
    if (weight == 0.0) return;
    // The coefficients of the plane of the cross-section (the frame taken at
    // normal incidence itself), turned into the frame of the plane of
    // incidence, whose normal makes the angle psi - pi/2 with the axis:
    // their parts for +1 and -1 in the optical limit, hard and -soft,
    // mixed by cos^2 and sin^2 of that angle (what they would give across
    // the two frames is left out).
    Complex crossHard;
    Complex crossSoft;
    ReflectionCoefficients(rhoC, cosTheta, L, crossHard, crossSoft);
    const double along = sinPsi * sinPsi;
    const double across = 1.0 - along;
    const Complex turnedHard = crossHard * along - crossSoft * across;
    const Complex turnedSoft = crossSoft * along - crossHard * across;
    hard = hard * (1.0 - weight) + turnedHard * weight;
    soft = soft * (1.0 - weight) + turnedSoft * weight;
}

bool Cylinder::PrepareReflection(ElecField& field, const Vector3& source,
                                 const Vector3& reflectionPoint, const Vector3& observer,
                                 const ReflectionTransition& transition,
                                 ReflectionGeometry& geometry) const {
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 localPoint = ToLocal(reflectionPoint, 1);
    const Vector3 localObserver = ToLocal(observer, 1);
    const double t = EllipticalAngle(localPoint);
    const Vector3 r = (localObserver - localPoint).Normalized();
    const Vector3 i = (localPoint - localSource).Normalized();
    geometry.s = (localObserver - localPoint).Length();
    if (geometry.s < 0.001 || (localPoint - localSource).Length() < 0.001) {
        field.Clear();
        return false;
    }
    field.InverseRotate(orientation_);
    const double rhoC = GeodesicRadius(t, PI / 2.0);
    const Vector3 n = NormalAtAngle(t);
    const Vector3 tau = TangentAtAngle(t);
    // An observer behind the tangent plane.
    if (n.Dot(r) < 0.0) {
        field.Clear();
        return false;
    }
    // The angle of incidence in the tangent plane, from the axis, taken from
    // the incident ray's own components: near normal incidence the plane of
    // incidence turns with them continuously (a floor on either component
    // turned it at once, by up to 90 degrees at normal incidence itself,
    // and the coefficients with it).
    const double psi = PlanarAngle(-tau.Dot(i), -i.z);
    const Vector3 axis(0.0, 0.0, 1.0);
    const double rho1 = field.GetRadius1();
    const double rho2 = field.GetRadius2();
    geometry.wavefront =
        LocalReflectedWavefront(field.GetSourceAxis(), field.GetSourcePoint(), rho1, rho2, t, i, r);
    double sinPsi = std::sin(psi);
    if (std::fabs(sinPsi) < 1e-6) {
        sinPsi = 1e-6;
    }
    // The surface's radius of curvature in the plane of incidence.
    const double rhoI = rhoC / (sinPsi * sinPsi);
    geometry.eperp = tau * std::sin(psi - PI / 2.0) + axis * std::cos(psi - PI / 2.0);
    geometry.parallelIncident = geometry.eperp.Cross(i);
    geometry.parallelReflected = geometry.eperp.Cross(r);
    // The distance parameter s rhoP / (s + rhoP) from the incident
    // wavefront's radius rhoP in the plane of incidence, where the
    // reflection's transition takes place: for a spherical wave the usual
    // s s' / (s + s'), and the same for either sense of a path whose
    // incident wave comes off another surface (a creeping wave, whose
    // radius across the plane of incidence may be far larger, or a
    // reflection). The parameter from the reflected caustic grows without
    // bound at grazing incidence (rho1r ~ a cos(theta) / 2), where it should
    // cancel half the incident field at the shadow boundary. Where an edge
    // diffracts the ray too, the undiffracted ray's parameter takes its share
    // (ReflectionTransition).
    const double rhoP = field.EffectiveRadius(geometry.parallelIncident);
    double L = geometry.s * rhoP / (geometry.s + rhoP);
    const double cosTheta = n.Dot(r);
    // Near grazing (the reflection's own transition argument below
    // kGrazingTransition) the field that meets the surface keeps the
    // transition, which halves it on the surface's shadow boundary.
    const double share = transition.share *
                         CubicStep(2.0 * wave_.k * L * cosTheta * cosTheta / kGrazingTransition);
    if (share > 0.0) {
        const Wavefront* incident = transition.incident;
        const double rhoU = incident == nullptr
                                ? rhoP
                                : incident->RadiusAlong(ToGlobal(geometry.parallelIncident, 0));
        const double reflected = geometry.s + transition.onward;
        L += share * (reflected * rhoU / (reflected + rhoU) - L);
    }
    ReflectionCoefficients(rhoI, cosTheta, L, geometry.hard, geometry.soft);
    // The length of the incident ray's trace on the tangent plane: the sine
    // of the angle of incidence.
    const double trace = std::sqrt(tau.Dot(i) * tau.Dot(i) + i.z * i.z);
    BlendNearNormal(rhoC, sinPsi, cosTheta, L, trace, geometry.hard, geometry.soft);
    return true;
}

void Cylinder::ReflectedField(ElecField& field, const Vector3& source,
                              const Vector3& reflectionPoint, const Vector3& observer,
                              int /*observerIsPoint*/,
                              const ReflectionTransition& transition) const {
    ReflectionGeometry geometry;
    if (!PrepareReflection(field, source, reflectionPoint, observer, transition, geometry)) {
        return;
    }
    const double s = geometry.s;
    const double rho1r = geometry.wavefront.rho1r;
    const double rho2r = geometry.wavefront.rho2r;
    // The divergence factor of the reflected ray tube.
    const double spreading = std::sqrt(std::fabs(rho1r * rho2r / ((rho1r + s) * (rho2r + s))));
    const double phase = -wave_.k * s;
    field.ChangeFrame(geometry.eperp, geometry.parallelIncident, geometry.eperp,
                      geometry.parallelReflected);
    field.ApplyReflectionCoefficients(geometry.parallelReflected, geometry.eperp, geometry.hard,
                                      geometry.soft);
    field.Multiply(Complex(std::cos(phase), std::sin(phase)) * spreading);
    field.SetSource(4, geometry.wavefront.x1r, geometry.wavefront.x2r, rho1r + s, rho2r + s);
    field.Rotate(orientation_);
}

void Cylinder::NormalIncidenceReflectedField(ElecField& field, const Vector3& source,
                                             const Vector3& reflectionPoint,
                                             const Vector3& observer,
                                             int /*observerIsPoint*/) const {
    ReflectionGeometry geometry;
    if (!PrepareReflection(field, source, reflectionPoint, observer, {}, geometry)) {
        return;
    }
    const double s = geometry.s;
    field.ApplyReflectionCoefficients(geometry.parallelIncident, geometry.eperp, -geometry.hard,
                                      geometry.soft);
    field.SetSource(4, geometry.wavefront.x1r, geometry.wavefront.x2r, s + geometry.wavefront.rho1r,
                    s + geometry.wavefront.rho2r);
    field.Rotate(orientation_);
}

}  // namespace orvo
