#pragma once
// The direct path from a radiator to an observation point, for models with
// plates or cylinders: the path finder tests it for blockage through the UTD
// container's shadow test (which records the transparent plates it crosses)
// and takes the direct field through it, passed through those plates and
// weighted by the share of it that passes them (a plate crossed between a
// free edge and a wire's end on the face near it lets part of the ray pass,
// Plate::FaceEndPassage, as the edge's diffraction takes it). The path
// always exists; it touches no object, so the shadow test checks it against
// every plate and cylinder. Debug label "DF".

#include "Ray.h"

namespace orvo {

class DirectRayNF : public Ray {
public:
    // frequency in MHz; one path.
    explicit DirectRayNF(double frequency);

    // The path from the radiator's location to the observation point
    // (wavelengths) for an observing wire of radius there (0 off wires).
    // Returns 1: a direct path always exists.
    int FindPaths(const Vector3& location, const Vector3& point, double radius);

    int UsesPlate(const Plate&, int) const override { return 0; }
    int UsesCylinder(const Cylinder&, int) const override { return 0; }
    // Keeps the share of the path that passes the objects (1 until a shadow
    // test that finds shares gives one).
    bool TakePathShare(int, const Complex& passage) override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

    // The share of the path that passes the objects.
    const Complex& Share() const { return share_; }
    // The radiator's thin-wire field at the observation point, through the
    // transparent plates recorded on the path, times the share; writes the
    // debug line.
    ElecField* EField(EMSource& source) const;
    // The radiator's magnetic field there, through the same plates, times
    // the share.
    MagneticField* HField(EMSource& source) const;

private:
    Complex share_{1.0, 0.0};
};

}  // namespace orvo
