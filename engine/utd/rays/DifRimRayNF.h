#pragma once
// The diffraction at the rim of an end cap: radiator, rim point, observer;
// up to four paths, one per rim point that obeys the law of edge
// diffraction. The end-cap search keeps one per thread. Debug label
// "ENDIF". The radiator, the cylinder and its cap are only read. Lengths in
// wavelengths.

#include "ArrayDouble.h"
#include "Ray.h"

namespace orvo {

class EndCap;

class DifRimRayNF : public Ray {
public:
    // frequency in MHz; four paths.
    explicit DifRimRayNF(double frequency);

    // The rim diffractions on cap (borrowed, a cap of cylinder) from source
    // to observer; a source at the observer searches towards the observer
    // moved by the radius along x. 1 when a rim point exists.
    int FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                  const Vector3& observer, double radius);

    int UsesPlate(const Plate&, int) const override { return 0; }
    // 1 for this ray's cylinder in every section.
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

private:
    const Cylinder* cylinder_ = nullptr;
    const EndCap* cap_ = nullptr;
    ArrayDouble angles_{4};  // degrees, 1-based
};

}  // namespace orvo
