#pragma once
// A single specular reflection on the curved surface of a cylinder:
// radiator, specular point, observer. The cylinder search keeps one per
// thread. Debug label "REFCYL". The radiator and the cylinder are only
// read. Lengths in wavelengths.

#include "Ray.h"

namespace orvo {

class RefCylRayNF : public Ray {
public:
    // frequency in MHz; one path.
    explicit RefCylRayNF(double frequency);

    // The reflection on cylinder (borrowed) of the ray from source to
    // observer for an observing wire of radius there; 1 when the specular
    // point exists, lies on the surface and the cross-section does not hide
    // the observer.
    int FindPaths(const Cylinder& cylinder, const Vector3& source, const Vector3& observer,
                  double radius);

    int UsesPlate(const Plate&, int) const override { return 0; }
    // 1 for this ray's cylinder in every section.
    int UsesCylinder(const Cylinder& cylinder, int s) const override;
    // The reflected fields at the observer. Within one wavelength of the
    // surface at near-normal incidence and reflection, the field is that of
    // the radiator's image in the tangent plane (the curved-surface formula's
    // caustic distances are not valid there); elsewhere the curved-surface
    // formula reflects the radiator's field carried back to the specular
    // point from as far along the ray as the path goes on (CarriedBackField), so
    // that both keep the near-field terms of the whole path.
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

private:
    // The specular point whose place on the side decides whether the
    // reflection exists: for a far observer that of its direction, as seen
    // from the reflection point found towards the observer's point, for
    // every cap's rim sees a far observer in its direction (DifRimRayNF)
    // and the reflection must end where the rim's diffraction takes it on,
    // not where the ray to the observer's point (turned by the point's
    // offset over the observer's distance) leaves the side; else
    // reflection. The reflection's own shadow boundary, where the creeping
    // wave and the direct ray take it on towards the observer's point,
    // stays that of the point.
    Vector3 EndTestPoint(const Cylinder& cylinder, const Vector3& source, const Vector3& observer,
                         const Vector3& reflection) const;
    // The reflected E field of path (lent from source's pool) at the
    // observer, through the transparent plates of the incident section.
    ElecField* ReflectedEField(EMSource& source, const RayPath& path) const;
    // The divergence factor of the wave from the global point s reflected
    // at r on the curved surface towards o, over that of the same wave
    // reflected by the tangent plane at r (the image's).
    double CurvatureDivergence(const Vector3& s, const Vector3& r, const Vector3& o) const;

    const Cylinder* cylinder_ = nullptr;
};

}  // namespace orvo
