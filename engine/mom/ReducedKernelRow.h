#pragma once
// The reduced kernel of the wire kernels over a row of observation points at
// once: the tangential electric field that a source segment produces at the
// centres of a range of observation segments when its parts radiate as point
// dipoles at its centre, the form every wire kernel takes for segments at or
// beyond the approximation distance (CSCPropagatorHD::ApproximateField,
// projected on the observation segment's direction as the fill tests it).
// The observation data are held as arrays, one per coordinate, and every
// value is computed in loops over them that the compiler vectorises, without
// a field object, a virtual call or an allocation per element.
//
// Units: wavelengths (k = 2 pi), e^{jwt}. The sine part of a point dipole has
// no moment, so its tangential field is 0; the constant part has the moment
// L and the cosine part sin(pi L) / pi, L the source segment's length.

#include <vector>

#include "Vector3.h"

namespace orvo {

class NECSegST;

class ReducedKernelRow {
public:
    // The most observation segments of one Evaluate.
    static constexpr int kMostRows = 64;

    // The tangential fields of one Evaluate, per unit current coefficient,
    // index row - first; far[k] is 1 when the pair is at or beyond the
    // approximation distance, else 0 with fields of 0 (a double, as every
    // value of the loops, so that they keep one vector type).
    struct Fields {
        double constantRe[kMostRows];
        double constantIm[kMostRows];
        double cosineRe[kMostRows];
        double cosineIm[kMostRows];
        double far[kMostRows];
    };

    // The centres, unit vectors and radii of segments 1..count of structure
    // (wavelengths: the geometry at the frequency of the fill).
    ReducedKernelRow(const NECSegST& structure, int count);

    // The fields of the source segment (centre, unit direction, length) at
    // the observation segments first..last (1-based, at most kMostRows) for
    // pairs whose distance, the observation radius included as the thin-wire
    // kernels include it, is at least approximationDistance.
    void Evaluate(const Vector3& centre, const Vector3& direction, double length,
                  double approximationDistance, int first, int last, Fields& fields) const;

private:
    // Index i - 1 for segment i.
    std::vector<double> x_, y_, z_;
    std::vector<double> ux_, uy_, uz_;
    std::vector<double> radiusSquared_;
};

}  // namespace orvo
