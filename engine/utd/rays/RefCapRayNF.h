#pragma once
// A specular reflection on the flat end cap of a cylinder: radiator,
// reflection point on the cap, observer. The field is that of the
// radiator's image in the cap's plane, with the perfect conductor's factor
// -1. The end-cap search keeps one per thread. Debug label "REFCAP".
// The radiator, the cylinder and its cap are only read. Lengths in
// wavelengths.

#include "Ray.h"

namespace orvo {

class EndCap;
class ImagePlane;

class RefCapRayNF : public Ray {
public:
    // frequency in MHz; one path.
    explicit RefCapRayNF(double frequency);

    // The reflection on cap (borrowed, a cap of cylinder) of the ray from
    // source to observer for an observing wire of radius there: 1 when the
    // line from the source's image to the observer crosses the cap and the
    // observer lies on the cap's outer side.
    int FindPaths(const Cylinder& cylinder, const EndCap& cap, const Vector3& source,
                  const Vector3& observer, double radius);

    int UsesPlate(const Plate&, int) const override { return 0; }
    // 1 for this ray's cylinder in every section.
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
    // The image radiator's magnetic field through the same steps.
    MagneticField* PathHField(EMSource& source, ElecField& e, int i) override;

private:
    // The plane of the cap, in global axes.
    ImagePlane CapPlane() const;

    const Cylinder* cylinder_ = nullptr;
    const EndCap* cap_ = nullptr;
};

}  // namespace orvo
