#pragma once
// The caustics of rays diffracted at the rim of an end cap, and the stretches
// of the rim where the rays are replaced by the integral of the rim's
// equivalent currents.
//
// The field diffracted at a rim is the integral along the rim of an
// equivalent current whose phase is that of the path source - rim point -
// observer. Where the path length Phi(l) has well separated stationary
// points the integral is the sum of the diffracted rays (its stationary-phase
// value). Where two or more stationary points come close, or where one has
// just vanished (a caustic; the rays' spreading then grows without bound),
// the integral itself is evaluated over a window of the rim around them: a
// core in which the window is 1, and a smooth taper at each end over which
// the integrand turns through many cycles, so that the ends add nothing. A
// blend weight passes smoothly from the rays to the integral as the caustic
// comes near.
//
// Angles are rim angles in radians; lengths in wavelengths (k = 2 pi).

namespace orvo {

// A one-parameter family of paths over a rim: for each rim angle alpha the
// path through the rim point of alpha (and whatever points precede it)
// from the source to the observer, whether or not the law of diffraction
// holds there.
class RimPathFamily {
public:
    virtual ~RimPathFamily() = default;
    // The length of the path of alpha less a constant of the family.
    virtual double PathLength(double alpha) const = 0;
    // The length of the rim of the last diffraction per radian of alpha.
    virtual double ArcRate(double alpha) const = 0;
    // sin^2(beta) (1/s' + 1/s) at the last rim point: d^2 Phi / dl^2 of a
    // straight edge there (s' the path's length before it, s after it,
    // beta the angle of the outgoing ray with the rim).
    virtual double ReferenceCurvature(double alpha) const = 0;
    // How fully the path of alpha carries a field: 0 unless every rim
    // point is lit and the observer in sight, rising smoothly to 1 away
    // from grazing the curved face.
    virtual double Light(double alpha) const = 0;
    // Whether the integral takes the place of a ray near its own caustic
    // whole however faint the curved face's fade leaves the ray, a dark ray
    // too (else whole only while the ray is well lit, fading out with the
    // ray's light near its end, and a dark ray seeds nothing). The single
    // rim's dark rays seed nothing: near grazing incidence on the curved
    // face the rim's currents fade out, and at a fold there the integral
    // comes out well below the field of the rays.
    virtual bool CausticOutlastsFade() const { return false; }
    // The rim's length from alpha1 to alpha2 (negative when alpha2 <
    // alpha1): ArcRate at the middle times the difference, unless a family
    // knows better.
    virtual double ArcBetween(double alpha1, double alpha2) const;
    // dPhi/dl along that rim: the residual of the law of diffraction, 0
    // where a ray diffracts; from PathLength unless a family knows it.
    virtual double Residual(double alpha) const;
};

// A stretch of the rim whose rays are taken as the rim integral.
struct RimZone {
    double centre = 0.0;  // the angle whose path stands for the zone in the shadow test
    double first = 0.0;   // the core, where the window is 1: first..last (last >= first)
    double last = 0.0;
    double taperBefore = 0.0;  // the taper below first and above last
    double taperAfter = 0.0;
    int whole = 0;         // 1: the whole rim, no taper
    double weight = 0.0;   // of the integral; the rays of the zone take 1 - weight
    unsigned rays = 0;     // bit i - 1 set when ray i (1-based) lies in the zone
};

// How the rim's coefficient keeps each of its four terms, by the term's
// nearness to its own shadow or reflection boundary (1 on it, 0 a quarter
// radian off it): `away` of a term far from it, passing to `near` on it.
struct RimTerms {
    double away = 1.0;
    double near = 1.0;
};

constexpr int kMaxRimZones = 4;

// The zones of the family whose rays diffract at rayAngles[0..rayCount-1]
// (at most 8): at most kMaxRimZones, returned in zones; the count.
int FindRimZones(const RimPathFamily& family, const double* rayAngles, int rayCount,
                 RimZone* zones);

// The number of samples of the zone's integral.
int RimZoneSampleCount(const RimPathFamily& family, const RimZone& zone);
// Sample j (0-based) of count: its angle, and in weight the rim length it
// stands for times the window.
double RimZoneSample(const RimPathFamily& family, const RimZone& zone, int count, int j,
                     double& weight);

// True when the zone's window holds the angle (radians).
bool RimZoneContains(const RimZone& zone, double alpha);

// The weight of ray i (1-based) beside the zones: 1 - the weight of the zone
// that holds it, 1 outside every zone.
double RimRayWeight(const RimZone* zones, int zoneCount, int ray);
// How much of the terms of its coefficient near their own shadow and
// reflection boundaries the ray at alpha keeps whole beside a zone's
// integral (the integral leaving that out): the jump of the geometrical
// field ending there is then the ray's alone, as the integral of the rim's
// currents is continuous. 1 but near a caustic, where the ray's field has
// no bound (two rays meeting at a fold): 0 there.
double RimRayBoundaryShare(const RimPathFamily& family, double alpha);

// 0 below 0, 1 above 1, and between a step with all derivatives 0 at both
// ends.
double SmoothStep(double x);

}  // namespace orvo
