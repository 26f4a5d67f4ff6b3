#pragma once
// The creeping waves around the curved surface of a cylinder: radiator,
// attachment point, launch point, observer; path 1 runs counter-clockwise
// around the axis, path 2 clockwise. The cylinder search keeps one per thread
//. Debug label "DIFCYL". The radiator and the cylinder are only read.
// Lengths in wavelengths.

#include "Ray.h"

namespace orvo {

class DifCylRayNF : public Ray {
public:
    // frequency in MHz; two paths.
    explicit DifCylRayNF(double frequency);

    // The creeping paths around cylinder (borrowed) from source to observer
    // for an observing wire of radius there; 1 when one sense has a path. A
    // source at the observer (a segment's own field) searches towards the
    // observer moved by the radius along x.
    int FindPaths(const Cylinder& cylinder, const Vector3& source, const Vector3& observer,
                  double radius);

    // 1 for the creeping arc (section 2), exempt from every plate.
    int UsesPlate(const Plate&, int s) const override { return s == 2 ? 1 : 0; }
    // 1 for this ray's cylinder in every section.
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

private:
    const Cylinder* cylinder_ = nullptr;
};

}  // namespace orvo
