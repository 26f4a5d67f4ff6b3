#pragma once
// A single specular reflection on a plate: radiator, reflection point on the
// plate, observer. The path is found through the radiator's mirror image in
// the plate's plane, and the reflected field is the image radiator's field
// weighted by the plate's reflection coefficients. The plate search keeps
// one per thread; the path finder uses one for the ground's plate.
// Debug label "RP". The radiator is only read.

#include "Ray.h"

namespace orvo {

class RefPlateRayNF : public Ray {
public:
    // frequency in MHz; one path.
    explicit RefPlateRayNF(double frequency);

    // The reflection on plate (borrowed, read only) of the ray from source
    // to observer (wavelengths) for an observing wire of radius there. 1
    // when the line from the source's image to the observer crosses the
    // plate; the crossing is the reflection point.
    int FindPaths(const Plate& plate, const Vector3& source, const Vector3& observer,
                  double radius);

    // 1 for this ray's plate.
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder&, int) const override { return 0; }
    // The image radiator's fields at the observer, through the transparent
    // plates of both sections and the plate's reflection coefficients.
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
    // The image radiator's magnetic field, treated as the electric one.
    MagneticField* PathHField(EMSource& source, ElecField& e, int i) override;

    // The debug line: plate number, 0, 0 and the field.
    void PrintLabel(const ElecField& field) const;

private:
    // The unit directions of the incident section (source to reflection
    // point) and the reflected one (reflection point to observer).
    Vector3 IncidentDirection() const;
    Vector3 ReflectedDirection() const;

    const Plate* plate_ = nullptr;
};

}  // namespace orvo
