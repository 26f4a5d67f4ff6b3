#pragma once
// The double diffraction across an end cap: radiator, first rim point,
// second rim point, observer; up to eight paths. The end-cap search keeps
// one per thread. Debug label "DL-DL". The radiator, the cylinder and
// its cap are only read. Lengths in wavelengths.

#include "ArrayDouble.h"
#include "Ray.h"

namespace orvo {

class EndCap;

class DifRimDifRimRayNF : public Ray {
public:
    // frequency in MHz; eight paths.
    explicit DifRimDifRimRayNF(double frequency);

    // The paths across cap (borrowed, a cap of cylinder) from source to
    // observer; none for a source at the observer. 1 when one exists.
    int FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                  const Vector3& observer, double radius);

    int UsesPlate(const Plate&, int) const override { return 0; }
    // 1 for this ray's cylinder in every section.
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

private:
    const Cylinder* cylinder_ = nullptr;
    const EndCap* cap_ = nullptr;
    ArrayDouble first_{8};   // degrees, 1-based
    ArrayDouble second_{8};  // degrees, 1-based
};

}  // namespace orvo
