#pragma once
// The families of paths over the rim of an end cap whose caustics the rim
// integral handles (RimCaustics.h): the single rim diffraction, and the
// double diffraction across the cap whose second rim point takes the
// integral. The source and observer are global points; the families work
// in the cylinder frame. For the far-field observer the last rim point sees
// it in the far-field direction (farDirection, global; zero for any other
// observer). Lengths in wavelengths, angles in radians.

#include "RimCaustics.h"
#include "Vector3.h"

namespace orvo {

class EndCap;

// Source - rim point of alpha - observer. The cap is borrowed.
class SingleRimPaths : public RimPathFamily {
public:
    SingleRimPaths(const EndCap& cap, const Vector3& source, const Vector3& observer,
                   const Vector3& farDirection);
    double PathLength(double alpha) const override;
    double ArcRate(double alpha) const override;
    double Residual(double alpha) const override;
    double ReferenceCurvature(double alpha) const override;
    double Light(double alpha) const override;

private:
    const EndCap& cap_;
    Vector3 source_;    // cylinder frame
    Vector3 observer_;  // cylinder frame
    Vector3 farDirection_;  // cylinder frame
    double observerRange_;
};

// Source - rim point of alpha - across the face to the rim point where the
// ray diffracted at alpha meets the rim again - observer; the arc is that of
// the second rim point. The cap is borrowed.
class DoubleRimPaths : public RimPathFamily {
public:
    DoubleRimPaths(const EndCap& cap, const Vector3& source, const Vector3& observer,
                   const Vector3& farDirection);
    double PathLength(double alpha) const override;
    double ArcRate(double alpha) const override;
    double ArcBetween(double alpha1, double alpha2) const override;
    double Residual(double alpha) const override;
    double ReferenceCurvature(double alpha) const override;
    double Light(double alpha) const override;
    // The second diffraction's caustic in the far zone (its rays leaving
    // parallel) lies where the second rim's fade may leave the ray a part
    // of its field: the integral takes it whole.
    bool CausticOutlastsFade() const override { return true; }
    // The second rim point's angle for the first at alpha.
    double SecondAngle(double alpha) const;

private:
    const EndCap& cap_;
    Vector3 source_;     // cylinder frame
    Vector3 capSource_;  // cap-plane frame
    Vector3 observer_;   // cylinder frame
    Vector3 farDirection_;  // cylinder frame
    double observerRange_;
};

// The observer as seen from the global point `from`: the observer, or with
// a far direction the point as far away in that direction.
Vector3 SeenObserver(const Vector3& from, const Vector3& observer, const Vector3& farDirection);

}  // namespace orvo
