#include "RimCaustics.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"

namespace orvo {

namespace {

constexpr double kWaveNumber = 2.0 * PI;
// Samples of the residual around the rim in the search for its extrema,
// whose golden-section search narrows 10 degrees to 1e-5 of that.
constexpr int kScanSamples = 72;
constexpr int kGoldenSteps = 24;
// An extremum of the residual where the rim length per radian falls below
// this fraction of that 5 degrees either side is a turning point of the rim
// under the angle.
constexpr double kTurningRate = 0.1;
// A ray is near a caustic when its spreading exceeds that of a straight
// edge by the focus Q = C0 / |d^2 Phi/dl^2| (C0 = sin^2(beta) (1/s' + 1/s),
// the straight edge's curvature of the path length): below kRayFocus the ray
// holds, from kIntegralFocus on (the ray 8 dB up) the integral takes over.
constexpr double kRayFocus = 4.0;
// The focus given a ray whose Fresnel zone reaches past the lit stretch of
// the rim, times the ratio of the zone's half-width to the lit length.
constexpr double kFresnelFocus = 0.5;
constexpr double kLitStep = PI / 45.0;
// Bisections of the step where the light ends: to 2^-20 of the step.
constexpr int kLitBisections = 20;
constexpr double kIntegralFocus = 12.0;
// Near a caustic the integral takes the rays' place whole from this light
// on (of a lit ray, or on the fold's dark side of the extremum), fading to
// none as that light fades out.
constexpr double kCausticLight = 0.3;
// A ray's terms near their own boundaries stay whole beside the integral up
// to kIntegralFocus, and are left to the integral from kCausticFocus on,
// where the ray's field grows without bound (two rays meeting at a fold).
constexpr double kCausticFocus = 4.0 * kIntegralFocus;
// Two lit rays whose phases differ by less than kPairNone (radians) blend
// into the integral, fully below kPairFull: a fold whose rays lie at Airy
// argument -(3/4 k dPhi)^(2/3), -4.4 and -2.8, where the sum of the rays
// is within 2 and 5 % of the Airy function.
constexpr double kPairFull = 2.0 * PI;
constexpr double kPairNone = 4.0 * PI;
// On the dark side of a fold (no ray left) the integral's value is that of
// the Airy function, 2 pi Ai(x) u0 with u0 = (2 / (k |T|))^(1/3) and
// x = k^(2/3) |r| (2 / |T|)^(1/3) at the extremum of the residual r, T the
// third derivative of the path length there; relative to a straight edge's
// ray, sqrt(2 pi / (k C0)), it fades out between kDarkFull and kDarkNone.
constexpr double kDarkFull = 1.0;
constexpr double kDarkNone = 0.3;
// The window's core ends where the phase has turned by 9 pi from the
// stationary one (three Fresnel widths of a quadratic phase), its taper where
// it has turned by 36 pi (six): the taper then spans more than ten cycles.
constexpr double kCorePhase = 9.0 * PI;
constexpr double kTaperPhase = 36.0 * PI;
// The march that finds the window's ends (radians of rim angle).
constexpr double kMarchStep = PI / 60.0;
// Samples of the integral: at most this far apart in rim angle, and at most
// 1/16 wavelength along the rim, where the phase (|dPhi/dl| <= 2) turns by
// at most pi/4.
constexpr double kSampleAngle = 4.0 * PI / 180.0;
constexpr double kSamplesPerWavelength = 16.0;
constexpr int kMaxSamples = 4000;
constexpr int kMaxRays = 8;

double Wrap(double angle) {
    angle = std::fmod(angle, 2.0 * PI);
    return angle < 0.0 ? angle + 2.0 * PI : angle;
}

// d^2 Phi / dl^2 at alpha.
double Curvature(const RimPathFamily& family, double alpha) {
    const double h = 1e-3;
    return (family.Residual(alpha + h) - family.Residual(alpha - h)) /
           family.ArcBetween(alpha - h, alpha + h);
}

// d^3 Phi / dl^3 at alpha.
double Torsion(const RimPathFamily& family, double alpha) {
    const double h = 1e-2;
    const double step = 0.5 * family.ArcBetween(alpha - h, alpha + h);
    return (family.Residual(alpha + h) - 2.0 * family.Residual(alpha) +
            family.Residual(alpha - h)) /
           (step * step);
}

// The length of rim lit from alpha on to the side (-1 or 1), measured up to
// reach: in steps of kLitStep, and within the step where the light ends, up
// to where it does (by bisection), so that the length runs on continuously
// as that end moves.
double LitArc(const RimPathFamily& family, double alpha, double side, double reach) {
    double arc = 0.0;
    for (double step = 0.0; step < PI && arc < reach; step += kLitStep) {
        double length = kLitStep;
        if (family.Light(alpha + side * (step + kLitStep)) == 0.0) {
            double lit = 0.0;
            for (int i = 0; i < kLitBisections; ++i) {
                const double middle = 0.5 * (lit + length);
                (family.Light(alpha + side * (step + middle)) == 0.0 ? length : lit) = middle;
            }
            length = lit;
        }
        arc += family.ArcRate(alpha + side * (step + 0.5 * length)) * length;
        if (length < kLitStep) break;
    }
    return arc;
}

// How many times the spreading of the ray at alpha exceeds that of a
// straight edge, reference / |d^2 Phi/dl^2| (large near a caustic), given
// that curvature.
double CausticFocus(const RimPathFamily& family, double alpha, double curvature) {
    const double reference = family.ReferenceCurvature(alpha);
    return std::fabs(curvature) * 1e6 < reference ? 1e6 : reference / std::fabs(curvature);
}

// The focus of a ray at alpha: its CausticFocus (returned in caustic as
// well), or more where the stretch of rim that the ray stands for, its
// Fresnel zone, reaches past the end of the lit stretch: the ray then holds
// no better than near a caustic.
double Focus(const RimPathFamily& family, double alpha, double& caustic) {
    const double curvature = Curvature(family, alpha);
    caustic = CausticFocus(family, alpha, curvature);
    if (caustic >= 1e6) return caustic;
    const double fresnel = std::sqrt(2.0 * PI / (kWaveNumber * std::fabs(curvature)));
    double lit = 0.0;
    for (const double side : {-1.0, 1.0}) {
        const double arc = LitArc(family, alpha, side, fresnel);
        lit = side < 0.0 ? arc : std::min(lit, arc);
    }
    const double unlit = fresnel > lit ? kFresnelFocus * (fresnel / std::max(lit, 1e-3)) : 0.0;
    return std::max(caustic, unlit);
}

// The integral's weight beside a ray of the given focus.
double FocusWeight(double focus) {
    return SmoothStep((focus - kRayFocus) / (kIntegralFocus - kRayFocus));
}

// Airy's function Ai(x) for x >= 0: its Maclaurin series up to 3, its
// asymptotic form above.
double Airy(double x) {
    if (x > 3.0) {
        const double zeta = 2.0 / 3.0 * x * std::sqrt(x);
        return std::exp(-zeta) / (2.0 * std::sqrt(PI) * std::sqrt(std::sqrt(x))) *
               (1.0 - 5.0 / (72.0 * zeta));
    }
    // Ai(x) = c1 f(x) - c2 g(x).
    const double c1 = 0.355028053887817;
    const double c2 = 0.258819403792807;
    double f = 1.0, g = x, termF = 1.0, termG = x;
    const double x3 = x * x * x;
    for (int k = 1; k < 30; ++k) {
        termF *= x3 / ((3.0 * k - 1.0) * (3.0 * k));
        termG *= x3 / ((3.0 * k) * (3.0 * k + 1.0));
        f += termF;
        g += termG;
    }
    return c1 * f - c2 * g;
}

// A place where the zone search starts: a ray near a caustic, or an extremum
// of the residual on the dark side of one.
struct Seed {
    double alpha;
    double residual;  // dPhi/dl there (0 at a ray)
    double weight;
    int ray;  // 1-based, 0 for an extremum
};

// A window in unwrapped angles: core c0..c1 inside w0..w1.
struct Window {
    double w0, c0, c1, w1;
    double weight;
    unsigned rays;
    double centre;
    bool whole;
};

// The extremum of the residual in [a, b] (golden section), sense +1 for a
// maximum and -1 for a minimum.
double Extremum(const RimPathFamily& family, double a, double b, double sense) {
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double x1 = b - g * (b - a);
    double x2 = a + g * (b - a);
    double f1 = -sense * family.Residual(x1);
    double f2 = -sense * family.Residual(x2);
    for (int i = 0; i < kGoldenSteps; ++i) {
        if (f1 < f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = -sense * family.Residual(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = -sense * family.Residual(x2);
        }
    }
    return (a + b) / 2.0;
}

// Dark-side seeds: extrema of the residual that no ray lies next to, where
// the Airy argument x = k^(2/3) |r| (2 / |r''|)^(1/3) is small. No ray is
// left to carry what the integral does not, so its weight fades with the
// light at the extremum only as a lit ray's beside its own caustic does
// (kCausticLight): the weight then runs on across the fold.
int DarkSeeds(const RimPathFamily& family, Seed* seeds, int count, int capacity) {
    const double step = 2.0 * PI / kScanSamples;
    double residual[kScanSamples];
    for (int j = 0; j < kScanSamples; ++j) {
        residual[j] = family.Residual(step * j);
    }
    for (int j = 0; j < kScanSamples && count < capacity; ++j) {
        const double before = residual[(j + kScanSamples - 1) % kScanSamples];
        const double here = residual[j];
        const double after = residual[(j + 1) % kScanSamples];
        if ((here - before) * (after - here) >= 0.0) continue;
        const double sense = here > before ? 1.0 : -1.0;
        const double alpha = Extremum(family, step * (j - 1), step * (j + 1), sense);
        // Where the rim of the integral turns back under alpha the residual
        // turns with it: no caustic.
        const double rate = family.ArcRate(alpha);
        if (rate < kTurningRate * family.ArcRate(alpha - step) ||
            rate < kTurningRate * family.ArcRate(alpha + step)) {
            continue;
        }
        const double r = family.Residual(alpha);
        const double torsion = Torsion(family, alpha);
        // Rays on both sides: the lit side of a fold.
        if (r * torsion <= 0.0) continue;
        const double u0 = std::cbrt(2.0 / (kWaveNumber * std::fabs(torsion)));
        const double x = std::cbrt(kWaveNumber * kWaveNumber) * std::fabs(r) *
                         std::cbrt(2.0 / std::fabs(torsion));
        const double straight =
            std::sqrt(2.0 * PI / (kWaveNumber * family.ReferenceCurvature(alpha)));
        const double ratio = 2.0 * PI * Airy(x) * u0 / straight;
        double weight = SmoothStep((ratio - kDarkNone) / (kDarkFull - kDarkNone));
        if (weight > 0.0) weight *= SmoothStep(family.Light(alpha) / kCausticLight);
        if (weight > 0.0) seeds[count++] = {Wrap(alpha), r, weight, 0};
    }
    return count;
}

// The ray (1-based) whose angle lies in the half-open step from `from` by
// `step` (either sign), not yet in mask; 0 when none.
int RayPassed(const double* rayAngles, int rayCount, double from, double step, unsigned mask) {
    for (int i = 0; i < rayCount; ++i) {
        if ((mask >> i) & 1U) continue;
        const double ahead = Wrap((rayAngles[i] - from) * (step > 0.0 ? 1.0 : -1.0));
        if (ahead > 0.0 && ahead <= std::fabs(step)) return i + 1;
    }
    return 0;
}

// Marches from the seed in the direction of step until the phase, less its
// value and slope at the last stationary point passed, has turned by the
// core's and then the taper's amount; the rays passed join the window.
// Returns the core's and the window's ends as offsets from the seed (same
// sign as step); a march around the whole rim returns 2 pi.
void March(const RimPathFamily& family, const Seed& seed, const double* rayAngles, int rayCount,
           double step, unsigned& rays, double& core, double& end) {
    double alpha = seed.alpha;
    double reference = family.PathLength(alpha);
    // The phase's slope at the reference, times the rim length from it: only
    // a dark seed has one, until the march passes a ray.
    double slope = seed.residual;
    double arc = 0.0;
    core = -1.0;
    for (double travelled = 0.0; travelled < 2.0 * PI; travelled += std::fabs(step)) {
        const int ray = RayPassed(rayAngles, rayCount, alpha, step, rays);
        const double next = alpha + step;
        if (slope != 0.0) arc += family.ArcBetween(alpha, next);
        alpha = next;
        if (ray != 0) {
            rays |= 1U << (ray - 1);
            reference = family.PathLength(alpha);
            slope = 0.0;
            core = -1.0;
            continue;
        }
        const double phase =
            kWaveNumber * std::fabs(family.PathLength(alpha) - reference - slope * arc);
        if (core < 0.0 && phase >= kCorePhase) core = travelled + std::fabs(step);
        if (core >= 0.0 && phase >= kTaperPhase) {
            end = travelled + std::fabs(step);
            return;
        }
    }
    core = end = 2.0 * PI;
}

Window SeedWindow(const RimPathFamily& family, const Seed& seed, const double* rayAngles,
                  int rayCount) {
    Window w{};
    w.weight = seed.weight;
    w.centre = seed.alpha;
    w.rays = seed.ray != 0 ? 1U << (seed.ray - 1) : 0U;
    double coreAfter = 0.0, endAfter = 0.0, coreBefore = 0.0, endBefore = 0.0;
    March(family, seed, rayAngles, rayCount, kMarchStep, w.rays, coreAfter, endAfter);
    March(family, seed, rayAngles, rayCount, -kMarchStep, w.rays, coreBefore, endBefore);
    w.whole = endAfter + endBefore >= 2.0 * PI;
    w.c0 = seed.alpha - coreBefore;
    w.w0 = seed.alpha - endBefore;
    w.c1 = seed.alpha + coreAfter;
    w.w1 = seed.alpha + endAfter;
    return w;
}

// Shift (a multiple of 2 pi) that brings b's start nearest a's.
double Alignment(const Window& a, const Window& b) {
    return std::round((a.w0 - b.w0) / (2.0 * PI)) * 2.0 * PI;
}

bool Overlap(const Window& a, const Window& b) {
    if (a.whole || b.whole) return true;
    for (const double shift : {-2.0 * PI, 0.0, 2.0 * PI}) {
        const double s = Alignment(a, b) + shift;
        if (b.w0 + s <= a.w1 && a.w0 <= b.w1 + s) return true;
    }
    return false;
}

void Merge(Window& a, const Window& b) {
    double s = Alignment(a, b);
    for (const double shift : {-2.0 * PI, 2.0 * PI}) {
        if (b.w0 + s > a.w1 || a.w0 > b.w1 + s) s += shift;
    }
    a.whole = a.whole || b.whole;
    if (b.weight > a.weight) {
        a.centre = b.centre;
        a.weight = b.weight;
    }
    a.rays |= b.rays;
    a.w0 = std::min(a.w0, b.w0 + s);
    a.c0 = std::min(a.c0, b.c0 + s);
    a.c1 = std::max(a.c1, b.c1 + s);
    a.w1 = std::max(a.w1, b.w1 + s);
    a.whole = a.whole || a.w1 - a.w0 >= 2.0 * PI;
}

bool Contains(const Window& w, double alpha) {
    return w.whole || Wrap(alpha - w.w0) <= w.w1 - w.w0;
}

}  // namespace

double SmoothStep(double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    const double rise = std::exp(-1.0 / x);
    return rise / (rise + std::exp(-1.0 / (1.0 - x)));
}

bool RimZoneContains(const RimZone& zone, double alpha) {
    if (zone.whole != 0) return true;
    const double start = zone.first - zone.taperBefore;
    return Wrap(alpha - start) <= zone.last + zone.taperAfter - start;
}

double RimRayBoundaryShare(const RimPathFamily& family, double alpha) {
    double caustic = 0.0;
    const double focus = Focus(family, alpha, caustic);
    return 1.0 - SmoothStep((focus - kIntegralFocus) / (kCausticFocus - kIntegralFocus));
}

double RimRayWeight(const RimZone* zones, int zoneCount, int ray) {
    double weight = 1.0;
    for (int z = 0; z < zoneCount; ++z) {
        if ((zones[z].rays >> (ray - 1)) & 1U) weight *= 1.0 - zones[z].weight;
    }
    return weight;
}

double RimPathFamily::ArcBetween(double alpha1, double alpha2) const {
    return ArcRate(0.5 * (alpha1 + alpha2)) * (alpha2 - alpha1);
}

double RimPathFamily::Residual(double alpha) const {
    const double h = 1e-5;
    return (PathLength(alpha + h) - PathLength(alpha - h)) / (2.0 * h * ArcRate(alpha));
}

int FindRimZones(const RimPathFamily& family, const double* rayAngles, int rayCount,
                 RimZone* zones) {
    rayCount = std::min(rayCount, kMaxRays);
    Seed seeds[kMaxRays + kScanSamples];
    int seedCount = 0;
    double light[kMaxRays];
    for (int i = 0; i < rayCount; ++i) light[i] = family.Light(rayAngles[i]);
    for (int i = 0; i < rayCount; ++i) {
        // Near a caustic the ray's spreading has no bound, however faint the
        // curved face's fade leaves it: where the family lets it, the
        // integral takes its place there whole, lit or not (its currents
        // fade with the face themselves).
        const bool causticWhole = family.CausticOutlastsFade();
        double caustic = 0.0;
        if (light[i] == 0.0) {
            if (!causticWhole) continue;
            caustic = CausticFocus(family, rayAngles[i], Curvature(family, rayAngles[i]));
            if (FocusWeight(caustic) > 0.0) {
                seeds[seedCount++] = {rayAngles[i], 0.0, FocusWeight(caustic), i + 1};
            }
            continue;
        }
        double weight = FocusWeight(Focus(family, rayAngles[i], caustic));
        // Two lit rays whose phases differ little are the two sides of one
        // caustic (a fold, or the ring of a rim seen along its axis): the
        // Airy argument of a fold is -(3/4 k dPhi)^(2/3).
        for (int j = 0; j < rayCount; ++j) {
            if (j == i || light[j] == 0.0) continue;
            const double apart = kWaveNumber * std::fabs(family.PathLength(rayAngles[i]) -
                                                          family.PathLength(rayAngles[j]));
            weight = std::max(weight, SmoothStep((kPairNone - apart) / (kPairNone - kPairFull)) *
                                          light[j]);
        }
        // A ray that fades out as it grazes the curved face takes the
        // integral in with it, but for its own caustic: there the ray's
        // field has no bound, however lit, and the integral takes its place
        // whole while the ray is lit at all (the rays meeting at the fold
        // then leave no part of their field to end there), fading out only
        // as the ray's light does, where the family does not let the
        // integral take it whole in the dark too.
        weight *= light[i];
        const double causticLight = causticWhole ? 1.0 : SmoothStep(light[i] / kCausticLight);
        weight = std::max(weight, FocusWeight(caustic) * causticLight);
        if (weight > 0.0) seeds[seedCount++] = {rayAngles[i], 0.0, weight, i + 1};
    }
    seedCount = DarkSeeds(family, seeds, seedCount, kMaxRays + kScanSamples);

    Window windows[kMaxRays + kScanSamples];
    int windowCount = 0;
    for (int k = 0; k < seedCount; ++k) {
        Window w = SeedWindow(family, seeds[k], rayAngles, rayCount);
        // Windows that overlap become one.
        for (int m = 0; m < windowCount;) {
            if (Overlap(windows[m], w)) {
                Merge(w, windows[m]);
                windows[m] = windows[--windowCount];
                m = 0;
            } else {
                ++m;
            }
        }
        windows[windowCount++] = w;
    }
    int count = 0;
    for (int m = 0; m < windowCount && count < kMaxRimZones; ++m) {
        Window& w = windows[m];
        for (int i = 0; i < rayCount; ++i) {
            if (Contains(w, rayAngles[i])) w.rays |= 1U << i;
        }
        RimZone& zone = zones[count++];
        zone.centre = Wrap(w.centre);
        zone.whole = w.whole ? 1 : 0;
        zone.first = w.c0;
        zone.last = w.c1;
        zone.taperBefore = w.c0 - w.w0;
        zone.taperAfter = w.w1 - w.c1;
        zone.weight = w.weight;
        zone.rays = w.rays;
    }
    return count;
}

namespace {

double ZoneSpan(const RimZone& zone) {
    return zone.whole != 0 ? 2.0 * PI : zone.last - zone.first + zone.taperBefore + zone.taperAfter;
}

double ZoneStart(const RimZone& zone) {
    return zone.whole != 0 ? zone.centre : zone.first - zone.taperBefore;
}

double WindowWeight(const RimZone& zone, double alpha) {
    if (zone.whole != 0) return 1.0;
    if (alpha < zone.first) {
        return zone.taperBefore > 0.0
                   ? SmoothStep((alpha - (zone.first - zone.taperBefore)) / zone.taperBefore)
                   : 1.0;
    }
    if (alpha > zone.last) {
        return zone.taperAfter > 0.0
                   ? SmoothStep((zone.last + zone.taperAfter - alpha) / zone.taperAfter)
                   : 1.0;
    }
    return 1.0;
}

}  // namespace

int RimZoneSampleCount(const RimPathFamily& family, const RimZone& zone) {
    const double span = ZoneSpan(zone);
    const double start = ZoneStart(zone);
    double arc = 0.0;
    for (int j = 0; j < 8; ++j) arc += family.ArcRate(start + span * (j + 0.5) / 8.0);
    arc *= span / 8.0;
    const double bySpan = std::ceil(span / kSampleAngle);
    const double byArc = std::ceil(arc * kSamplesPerWavelength);
    return static_cast<int>(std::min(static_cast<double>(kMaxSamples), std::max(bySpan, byArc)));
}

double RimZoneSample(const RimPathFamily& family, const RimZone& zone, int count, int j,
                     double& weight) {
    const double span = ZoneSpan(zone);
    const double alpha = ZoneStart(zone) + span * (j + 0.5) / count;
    weight = span / count * family.ArcRate(alpha) * WindowWeight(zone, alpha);
    return Wrap(alpha);
}

}  // namespace orvo
