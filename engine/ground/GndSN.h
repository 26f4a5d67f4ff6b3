#pragma once
// The finite ground of GN type 2, evaluated with the Sommerfeld solution
// (GndSN), and the Norton approximation (GndNG) that it uses away from the
// image. For each near-field question GndSN asks its Sommerfeld ground when
// the point lies within a squared distance of 0.95 square wavelengths of the
// radiator's image, its Norton ground beyond. The far field, the magnetic
// field and the surface wave are the base's, with the Sommerfeld ground's
// impedance ratio.
//
// Units: points and lengths in wavelengths, conductivity in S/m, region
// bounds in metres.

#include <memory>

#include "Ground.h"

namespace orvo {

class GndSG;

// The Norton approximation of the field reflected by a finite ground.
class GndNG : public Ground {
public:
    GndNG(double sigma, double epsr, int circular, double innerBound, double outerBound);

    int IsType(const char* word) const override;
    // The region, the ground constants and the image ratio M = (eps - 1) /
    // (eps + 1) at frequency (MHz).
    void SetFrequency(double frequency) override;
    // "NORTON GROUND" and the medium lines.
    void Display() const override;
    // The Norton field minus M times the image field. Lent from the
    // radiator's pool.
    ElecField* FindEField(EMSource& radiator, Vector3 point, double radius) override;

    // The Norton field of the radiator's current lumped t wavelengths along
    // its axis from its location, observed at (x, y, z); sa is the horizontal
    // length of the axis and (cb, sb) its horizontal direction. Lent from the
    // radiator's pool.
    ElecField* NortonField(EMSource& radiator, double t, double sa, double cb, double sb, double x,
                           double y, double z) const;
    const Complex& ImageRatio() const { return imageRatio_; }

private:
    Complex imageRatio_;
};

// The Sommerfeld/Norton ground; owns one ground of each kind with its own
// constants and region.
class GndSN : public Ground {
public:
    GndSN(double sigma, double epsr, int circular, double innerBound, double outerBound);
    ~GndSN() override;

    int IsType(const char* word) const override;
    // Both owned grounds, then the constants copied from the Sommerfeld one.
    void SetFrequency(double frequency) override;
    // "FINITE GROUND.  SOMMERFELD SOLUTION" and the medium lines.
    void Display() const override;
    // The Sommerfeld ground's field near the radiator's image, the Norton
    // ground's beyond; the reflection-coefficient field for a field source
    // (length 0, or no current).
    ElecField* FindEField(EMSource& radiator, Vector3 point, double radius) override;

    GndSG& Sommerfeld() { return *sommerfeld_; }
    GndNG& Norton() { return *norton_; }

private:
    std::unique_ptr<GndSG> sommerfeld_;
    std::unique_ptr<GndNG> norton_;
    int scaled_ = 0;
};

}  // namespace orvo
