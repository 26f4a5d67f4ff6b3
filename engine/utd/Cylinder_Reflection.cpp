// The cylinder's reflection geometry and its convex-surface functions. Lengths
// in wavelengths; k = 2 pi.

#include <algorithm>
#include <cmath>

#include "ArrayComplex.h"
#include "Constants.h"
#include "Cylinder.h"
#include "ElecField.h"
#include "EndCap.h"
#include "GeometryFunctions.h"
#include "Polynomial.h"
#include "ReflectedWavefront.h"
#include "ReportError.h"
#include "WedgeDiffraction.h"

namespace orvo {

namespace {

// Observers closer than this (radians) to the local +z axis, or to a shadow
// boundary of the source, have no reflection.
constexpr float kAxisClearance = 0.005f;
constexpr float kShadowClearance = 0.0085f;

constexpr float kSqrtPi = 1.7724539f;

constexpr int kFockTableSize = 51;  // xi = -3.0, -2.9, ..., 2.0

constexpr float kSoftReal[kFockTableSize] = {
    -0.054, 0.125, 0.276, 0.399, 0.493, 0.56,  0.605, 0.629, 0.638, 0.636, 0.624, 0.606, 0.584,
    0.56,   0.536, 0.51,  0.487, 0.464, 0.444, 0.425, 0.408, 0.393, 0.379, 0.367, 0.357, 0.347,
    0.338,  0.33,  0.322, 0.314, 0.307, 0.299, 0.292, 0.284, 0.276, 0.268, 0.259, 0.251, 0.242,
    0.234,  0.224, 0.215, 0.206, 0.198, 0.19,  0.18,  0.173, 0.165, 0.158, 0.15,  0.144};
constexpr float kSoftImag[kFockTableSize] = {
    0.879,  0.84,   0.769,  0.678,  0.577,  0.469,  0.354,  0.265,  0.173,  0.091,  0.019,
    -0.043, -0.113, -0.139, -0.174, -0.202, -0.224, -0.24,  -0.251, -0.257, -0.26,  -0.26,
    -0.256, -0.252, -0.244, -0.236, -0.225, -0.214, -0.202, -0.19,  -0.177, -0.164, -0.151,
    -0.138, -0.125, -0.113, -0.101, -0.09,  -0.08,  -0.07,  -0.061, -0.053, -0.045, -0.039,
    -0.032, -0.027, -0.023, -0.018, -0.014, -0.011, -0.01};
constexpr float kHardReal[kFockTableSize] = {
    -0.229, -0.411, -0.559, -0.673, -0.754, -0.807, -0.834, -0.841, -0.832, -0.81,  -0.78,
    -0.744, -0.705, -0.665, -0.625, -0.587, -0.551, -0.517, -0.486, -0.458, -0.432, -0.409,
    -0.388, -0.369, -0.352, -0.335, -0.32,  -0.306, -0.293, -0.279, -0.266, -0.253, -0.239,
    -0.226, -0.212, -0.198, -0.184, -0.17,  -0.155, -0.141, -0.126, -0.112, -0.098, -0.084,
    -0.071, -0.058, -0.046, -0.034, -0.023, -0.012, -0.0026};
constexpr float kHardImag[kFockTableSize] = {
    -0.838, -0.771, -0.676, -0.562, -0.44,  -0.317,  -0.199, -0.09,  0.008,  0.094,  0.166,
    0.226,  0.274,  0.311,  0.338,  0.357,  0.368,   0.372,  0.371,  0.365,  0.356,  0.342,
    0.327,  0.309,  0.289,  0.268,  0.246,  0.223,   0.2,    0.177,  0.154,  0.131,  0.109,
    0.088,  0.067,  0.048,  0.031,  0.014,  -0.0013, -0.015, -0.027, -0.038, -0.048, -0.056,
    -0.062, -0.068, -0.072, -0.075, -0.078, -0.079,  -0.079};

constexpr int kResidueTerms = 5;
// Zeros of Ai'(-x) (soft) with Ai'(-alpha_n), and of Ai(-x) (hard) with
// Ai(-beta_n).
constexpr float kSoftZeros[kResidueTerms] = {2.33811f, 4.08795f, 5.52056f, 6.78671f, 7.94413f};
constexpr float kSoftAiryPrime[kResidueTerms] = {0.70121f, -0.80311f, 0.86520f, -0.91085f,
                                                 0.94734f};
constexpr float kHardZeros[kResidueTerms] = {1.01879f, 3.24820f, 4.82010f, 6.16331f, 7.37218f};
constexpr float kHardAiry[kResidueTerms] = {0.53566f, -0.41902f, 0.38041f, -0.35791f, 0.34230f};

// Linear interpolation in a pair of tables, the imaginary table negated;
// -3 <= xi < 2.
Complex FockTable(float xi, const float* realTable, const float* imagTable) {
    const float position = 10.0f * (xi + 3.0f);
    // Rounding can bring an xi just below 2 onto the last node: stay inside.
    const int i = std::min(static_cast<int>(position), kFockTableSize - 2);
    const float f = position - static_cast<float>(i);
    const float re = realTable[i] + f * (realTable[i + 1] - realTable[i]);
    const float im = imagTable[i] + f * (imagTable[i + 1] - imagTable[i]);
    return Complex(re, -im);
}

// The deep-shadow residue series: sum over the n of exp(xi zero_n w) / weight_n,
// w = exp(-j 5 pi/6), times (-0.2443 - j 0.14105), plus 0.28209 / xi.
Complex FockSeries(float xi, const float* zeros, const float* weights) {
    const Complex w(std::cos(5.0f * PI / 6.0f), -std::sin(5.0f * PI / 6.0f));
    Complex sum;
    for (int n = 0; n < kResidueTerms; ++n) {
        sum += Exp(w * (xi * zeros[n])) / weights[n];
    }
    return sum * Complex(-0.2443f, -0.14105f) + 0.28209f / xi;
}

// exp(j (xi^3/12 + pi/4)) sqrt(|xi|), the lit-region oscillation.
Complex LitOscillation(float xi) {
    const float phase = xi * xi * xi / 12.0f + PI / 4.0f;
    return Complex(std::cos(phase), std::sin(phase)) * std::sqrt(std::fabs(xi));
}

}  // namespace

float Cylinder::GeodesicRadius(float t, float delta) const {
    float s = std::sin(delta);
    if (s < 1e-6f) {
        s = 1e-6f;
    }
    return EllipseCurvatureRadius(a_, b_, t) / (s * s);
}

float Cylinder::DistanceParameter(float rho1, float rho2, float rhoR, float s,
                                  int observerIsPoint) {
    if (!observerIsPoint) {
        return rho2 * rho1 / rhoR;
    }
    return s * (rho1 * rho2 / ((s + rho2) * (s + rho1))) * (rhoR + s) / rhoR;
}

Complex Cylinder::SoftFock(float xi) {
    if (xi < -3.0f) {
        const Complex g = LitOscillation(xi);
        return (1.0f / (xi * kSqrtPi) + g * Complex(1.0f, 2.0f / (xi * xi * xi))) * 0.5f;
    }
    if (xi < 2.0f) {
        return FockTable(xi, kSoftReal, kSoftImag);
    }
    float weights[kResidueTerms];
    for (int n = 0; n < kResidueTerms; ++n) {
        weights[n] = kSoftAiryPrime[n] * kSoftAiryPrime[n];
    }
    return FockSeries(xi, kSoftZeros, weights);
}

Complex Cylinder::HardFock(float xi) {
    if (xi < -3.0f) {
        const Complex g = LitOscillation(xi);
        return (1.0f / (xi * kSqrtPi) - g * Complex(1.0f, -2.0f / (xi * xi * xi))) * 0.5f;
    }
    if (xi < 2.0f) {
        return FockTable(xi, kHardReal, kHardImag);
    }
    float weights[kResidueTerms];
    for (int n = 0; n < kResidueTerms; ++n) {
        weights[n] = kHardZeros[n] * kHardAiry[n] * kHardAiry[n];
    }
    return FockSeries(xi, kHardZeros, weights);
}

void Cylinder::ReflectionCoefficients(float rho, float cosTheta, float L, Complex& hard,
                                      Complex& soft) const {
    const float k = wave_.k;
    // The Fock parameter of the reflection, negative in the lit region.
    const float xi = std::max(-2.0f * std::cbrt(k * rho / 2.0f) * cosTheta, -1000.0f);
    const float phase = -PI / 4.0f - xi * xi * xi / 12.0f;
    const Complex q = Complex(std::cos(phase), std::sin(phase)) * -std::sqrt(-2.0f / (PI * xi));
    const Complex transition = TransitionFunction(2.0f * k * L * cosTheta * cosTheta);
    const Complex cF = transition * (-1.0f / (std::sqrt(2.0f) * xi));
    const float sqrtTwoPi = std::sqrt(2.0f * PI);
    hard = q * (sqrtTwoPi * HardFock(xi) + cF);
    soft = q * (sqrtTwoPi * SoftFock(xi) + cF);
}

float Cylinder::ShadowAngle(const Vector3& observer, const Vector3& tangent, float t) const {
    const Vector3 touch = SurfacePoint(t, 0.0f);
    const Vector3 u = Vector3(observer.x - touch.x, observer.y - touch.y, 0.0f).Normalized();
    const float angle = PlanarAngle(u.Dot(NormalAtAngle(t)), -tangent.Dot(u));
    return angle < 0.0f ? angle + 2.0f * PI : angle;
}

bool Cylinder::ReflectionPoint(const Vector3& source, const Vector3& observer,
                               Vector3& point) const {
    // The stationary points of the path length S -> Q(t) -> O in the
    // cross-section, as a polynomial in z = exp(j t).
    const float sx = source.x;
    const float sy = source.y;
    const float ox = observer.x;
    const float oy = observer.y;
    const float a2 = a_ * a_;
    const float b2 = b_ * b_;
    const float p = sx * oy + sy * ox;
    const float q = a2 - b2 + sx * ox - sy * oy;
    const Complex c6((a2 - b2) * a_ * (sy + oy), (a2 - b2) * b_ * (sx + ox));
    const Complex c5(-2.0f * (a2 + b2) * p, -4.0f * a_ * b_ * q);
    const Complex c4(a_ * (5.0f * b2 - a2) * (sy + oy), b_ * (5.0f * a2 - b2) * (sx + ox));
    const Complex coefficients[7] = {
        Conj(c6), Conj(c5), Conj(c4), Complex(4.0f * (a2 - b2) * p, 0.0f), c4, c5, c6};
    Polynomial polynomial;
    SetNonZeroCoefficients(polynomial, coefficients, 6);
    const ArrayComplex roots = polynomial.Roots();

    const Vector3 flatSource(sx, sy, 0.0f);
    const Vector3 flatObserver(ox, oy, 0.0f);
    float shortest = 1e10f;
    bool found = false;
    float bestAngle = 0.0f;
    for (std::size_t i = 1; i <= roots.Size(); ++i) {
        if (std::fabs(1.0f - Abs(roots[i])) > 0.1f) {
            continue;
        }
        const float t = std::atan2(roots[i].im, roots[i].re);
        const Vector3 touch = SurfacePoint(t, 0.0f);
        const float length = (flatObserver - touch).Length() + (touch - flatSource).Length();
        if (length < shortest) {
            shortest = length;
            bestAngle = t;
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    const Vector3 touch = SurfacePoint(bestAngle, 0.0f);
    const Vector3 normal(b_ * std::cos(bestAngle), a_ * std::sin(bestAngle), 0.0f);
    const float r1 = normal.Dot(flatObserver - touch);
    const float r2 = normal.Dot(touch - flatSource);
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
    float t[2] = {0.0f, 0.0f};
    if (TangentPoints(localSource, d[0], d[1], t[0], t[1]) <= -1.5f) {
        return 0;
    }
    Vector3 observerD1;
    Vector3 observerD2;
    float observerT1 = 0.0f;
    float observerT2 = 0.0f;
    if (TangentPoints(localObserver, observerD1, observerD2, observerT1, observerT2) <= -1.5f) {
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
    const float incDot = n.Dot((reflectionPoint - source).Normalized());
    const float refDot = n.Dot((observer - reflectionPoint).Normalized());
    if (std::fabs(incDot + refDot) <= 0.01f) {
        return 1;
    }
    ReportWarning("Cylinder", "Law of reflection FAILED (incDot, refDot) = %f, %f",
                  static_cast<double>(incDot), static_cast<double>(refDot));
    return 0;
}

struct Cylinder::ReflectionGeometry {
    float s = 0.0f;  // reflected distance R -> O
    Vector3 eperp;   // perpendicular to the plane of incidence
    Vector3 parallelIncident;
    Vector3 parallelReflected;
    ReflectedWavefrontResult wavefront;
    Complex hard;
    Complex soft;
};

bool Cylinder::PrepareReflection(ElecField& field, const Vector3& source,
                                 const Vector3& reflectionPoint, const Vector3& observer,
                                 ReflectionGeometry& geometry) const {
    const Vector3 localSource = ToLocal(source, 1);
    const Vector3 localPoint = ToLocal(reflectionPoint, 1);
    const Vector3 localObserver = ToLocal(observer, 1);
    const float t = EllipticalAngle(localPoint);
    const Vector3 r = (localObserver - localPoint).Normalized();
    const Vector3 i = (localPoint - localSource).Normalized();
    geometry.s = (localObserver - localPoint).Length();
    if (geometry.s < 0.001f || (localPoint - localSource).Length() < 0.001f) {
        field.Clear();
        return false;
    }
    field.InverseRotate(orientation_);
    const float rhoC = GeodesicRadius(t, PI / 2.0f);
    const Vector3 n = NormalAtAngle(t);
    const Vector3 tau = TangentAtAngle(t);
    // An observer behind the tangent plane.
    if (n.Dot(r) < 0.0f) {
        field.Clear();
        return false;
    }
    // The angle of incidence in the tangent plane, from the axis.
    float d = -tau.Dot(i);
    if (std::fabs(d) < 0.001f) {
        d = d < 0.0f ? -0.001f : 0.001f;
    }
    const float b = std::fabs(i.z) < 0.001f ? 0.0f : -i.z;
    const float psi = PlanarAngle(d, b);
    const Vector3 axis(0.0f, 0.0f, 1.0f);
    const float rho1 = field.GetRadius1();
    const float rho2 = field.GetRadius2();
    geometry.wavefront = ReflectedWavefront(field.GetSourceAxis(), field.GetSourcePoint(), tau,
                                            axis, i, r, n, rhoC, 1e20f, rho1, rho2);
    float sinPsi = std::sin(psi);
    if (std::fabs(sinPsi) < 1e-6f) {
        sinPsi = 1e-6f;
    }
    // The surface's radius of curvature in the plane of incidence.
    const float rhoI = rhoC / (sinPsi * sinPsi);
    geometry.eperp = tau * std::sin(psi - PI / 2.0f) + axis * std::cos(psi - PI / 2.0f);
    geometry.parallelIncident = geometry.eperp.Cross(i);
    geometry.parallelReflected = geometry.eperp.Cross(r);
    const float L = DistanceParameter(rho1, rho2, geometry.wavefront.rho1r, geometry.s, 1);
    ReflectionCoefficients(rhoI, n.Dot(r), L, geometry.hard, geometry.soft);
    return true;
}

void Cylinder::ReflectedField(ElecField& field, const Vector3& source,
                              const Vector3& reflectionPoint, const Vector3& observer,
                              int /*observerIsPoint*/) const {
    ReflectionGeometry geometry;
    if (!PrepareReflection(field, source, reflectionPoint, observer, geometry)) {
        return;
    }
    const float s = geometry.s;
    const float rho1r = geometry.wavefront.rho1r;
    const float rho2r = geometry.wavefront.rho2r;
    // The divergence factor of the reflected ray tube.
    const float spreading = std::sqrt(std::fabs(rho1r * rho2r / ((rho1r + s) * (rho2r + s))));
    const float phase = -wave_.k * s;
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
    if (!PrepareReflection(field, source, reflectionPoint, observer, geometry)) {
        return;
    }
    const float s = geometry.s;
    field.ApplyReflectionCoefficients(geometry.parallelIncident, geometry.eperp, -geometry.hard,
                                      geometry.soft);
    field.SetSource(4, geometry.wavefront.x1r, geometry.wavefront.x2r, s + geometry.wavefront.rho1r,
                    s + geometry.wavefront.rho2r);
    field.Rotate(orientation_);
}

}  // namespace orvo
