#pragma once
// Plane-wave reflection and transmission coefficients of a plate's layer
// stack. No layers: a perfect conductor. Layers, not transparent: a coating on
// a perfect conductor. Layers, transparent: a free-standing slab. Phase
// lengths in wavelengths (k = 2 pi).

#include <vector>

#include "Complex.h"

namespace orvo {

class DielectricLayer;

// perp: electric field perpendicular to the plane of incidence; par: in it.
struct LayerCoefficientSet {
    Complex reflectionPerp;
    Complex reflectionPar;
    Complex transmissionPerp;
    Complex transmissionPar;
};

// The coefficients at incidence angle theta (radians from the normal).
// layers lists the stack in the order the field meets it, layer 1 first (not
// owned); k is the plate's wave number. A layer of thickness 1e9 is a half
// space that ends the stack: the layers behind it are not seen and nothing is
// transmitted.
LayerCoefficientSet LayerCoefficients(const std::vector<const DielectricLayer*>& layers,
                                      bool transparent, double k, double theta);

// The coefficients of a ground's plane (the ground's stack, layers) crossed
// by a field that image theory carries on straight into the ground: the
// field passes as the ground reflects it, against a perfect ground's
// image, which passes it whole. A perfect ground's image is its radiator's
// field mirrored with its tangential part reversed; the ground reflects
// the part perpendicular to the plane of incidence by reflectionPerp and
// the rest by reflectionPar (-1 and 1 for a perfect conductor), so the
// plane transmits -reflectionPerp and reflectionPar, both 1 for a perfect
// ground, and reflects nothing. Both weights act alike in the image's
// frame and in the field's, and at normal incidence they are equal.
LayerCoefficientSet MirrorPlaneCoefficients(const std::vector<const DielectricLayer*>& layers,
                                            double k, double theta);

}  // namespace orvo
