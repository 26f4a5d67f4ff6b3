#pragma once
// The rays with one reflection on a plate and one interaction with the
// curved surface of a cylinder (a reflection, or a creeping wave in either
// sense around the axis), in either order. The plate-cylinder search keeps
// one of each per thread and offers it every pair of a cylinder with a
// plate. The field that comes off the plate first is the field of the
// radiator's image in the plate, read from the radiator at mirror points
// (the radiator is never moved). The radiator, plates and cylinders are only
// read. Lengths in wavelengths.
//
// A source at the observer (a segment's own field) searches towards the
// observer moved by the wire radius along x.
//
// The sequences with an edge diffraction of the plate are in
// EdgeCylinderRays.h.

#include "SummedPathsRay.h"

namespace orvo {

// What the four classes share: the candidate pair and the observer used by
// the search.
class PlateCylinderRay : public SummedPathsRay {
public:
    using SummedPathsRay::SummedPathsRay;

protected:
    // Keeps the candidate and the radius; the observer the search uses.
    Vector3 Start(const Plate& plate, const Cylinder& cylinder, const Vector3& source,
                  const Vector3& observer, double radius);
    const Plate& GetPlate() const { return *plate_; }
    const Cylinder& GetCylinder() const { return *cylinder_; }
    bool IsOwnPlate(const Plate& plate) const { return &plate == plate_; }
    bool IsOwnCylinder(const Cylinder& cylinder) const { return &cylinder == cylinder_; }

private:
    const Plate* plate_ = nullptr;
    const Cylinder* cylinder_ = nullptr;
};

// RP-RC: S, plate reflection Rp, cylinder reflection Rc, O.
class RefPlateRefCylRayNF : public PlateCylinderRay {
public:
    explicit RefPlateRefCylRayNF(double frequency);
    int FindPaths(const Plate& plate, const Cylinder& cylinder, const Vector3& source,
                  const Vector3& observer, double radius);
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    // No path diffracting at a rim that blocks one of its sections is
    // searched.
    bool PassesRimsByKnifeEdge() const override { return true; }
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
};

// RC-RP: S, Rc, Rp, O.
class RefCylRefPlateRayNF : public PlateCylinderRay {
public:
    explicit RefCylRefPlateRayNF(double frequency);
    int FindPaths(const Cylinder& cylinder, const Plate& plate, const Vector3& source,
                  const Vector3& observer, double radius);
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    // No path diffracting at a rim that blocks one of its sections is
    // searched.
    bool PassesRimsByKnifeEdge() const override { return true; }
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
};

// DC-RP: S, attachment Q1, launch Q2, Rp, O'; path 1 counter-clockwise,
// path 2 clockwise.
class DifCylRefPlateRayNF : public PlateCylinderRay {
public:
    explicit DifCylRefPlateRayNF(double frequency);
    int FindPaths(const Cylinder& cylinder, const Plate& plate, const Vector3& source,
                  const Vector3& observer, double radius);
    // The creeping arc (section 2) is exempt from every plate.
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
};

// RP-DC: S, Rp, Q1, Q2, O'; path 1 counter-clockwise, path 2 clockwise.
class RefPlateDifCylRayNF : public PlateCylinderRay {
public:
    explicit RefPlateDifCylRayNF(double frequency);
    int FindPaths(const Plate& plate, const Cylinder& cylinder, const Vector3& source,
                  const Vector3& observer, double radius);
    // The creeping arc (section 3) is exempt from every plate.
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
};

}  // namespace orvo
