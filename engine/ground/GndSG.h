#pragma once
// The Sommerfeld ground: the field reflected by a lossy ground from a wire
// segment close to it. It is the field of the segment's image times minus the
// image factor (eps - 1)/(eps + 1), plus a correction interpolated in the
// three Sommerfeld grids of the frequency and integrated along the segment,
// with a thin-wire correction near the image. Only the Sommerfeld/Norton
// ground (GndSN) makes and asks one.
//
// The grids are made by SetFrequency; a field evaluation only reads the
// ground (its integration and interpolation state is its own), so threads
// may evaluate at once, each with its own radiator.
//
// Units: positions, lengths and radii in wavelengths (wave number 2 pi);
// angles in radians; conductivity in S/m.

#include <memory>

#include "Ground.h"
#include "SommerfeldGrid.h"
#include "SommerfeldInterpolation.h"

namespace orvo {

class GndSG : public Ground {
public:
    // sigma in S/m (a negative value is turned into a conductivity at the
    // first frequency, see SetFrequency); region bounds in metres. Unusable
    // for fields until the first SetFrequency.
    GndSG(double sigma, double epsr, int circular, double innerBound, double outerBound);

    int IsType(const char* word) const override;
    // The ground constants and the grids at frequency (MHz); the grids are
    // regenerated only when the frequency changed.
    void SetFrequency(double frequency) override;
    // The reflected field of a wire segment at point, one part per part of its
    // current; radius is the observation wire's. Lent from the radiator's
    // pool.
    ElecField* FindEField(EMSource& radiator, Vector3 point, double radius) override;

    // ERV, EZV, ERH and EPH at distance r from the image and elevation theta,
    // by cubics through the 4 x 4 grid points around it.
    SommerfeldComponents Interpolate(double r, double theta) const;

    // The grids of the current frequency.
    const SommerfeldGrid& Grid() const { return *grid_; }
    // (eps - 1)/(eps + 1) of the current frequency.
    const Complex& ImageFactor() const { return imageFactor_; }

private:
    // The correction field of one evaluation, with its own state (GndSG.cpp).
    class ImageCorrection;

    std::unique_ptr<SommerfeldGrid> grid_;
    Complex imageFactor_;
    // The frequency (MHz) the grids were generated for; 0 before the first.
    double gridFrequency_ = 0.0;
};

}  // namespace orvo
