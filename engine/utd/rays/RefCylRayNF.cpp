#include "RefCylRayNF.h"

#include <cmath>

#include "CarriedBackField.h"
#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "ImagePlane.h"
#include "MagneticField.h"
#include "RimPathFamilies.h"
#include "Wavefront.h"

namespace orvo {

namespace {

// Incidence and reflection this close to the normal (cosines), with the
// observer this near the surface (wavelengths), take the image field.
constexpr double kNearNormalCosine = 0.9;
constexpr double kNearDistance = 1.0;

}  // namespace

RefCylRayNF::RefCylRayNF(double frequency) : Ray(frequency, 1) {}

int RefCylRayNF::FindPaths(const Cylinder& cylinder, const Vector3& source, const Vector3& observer,
                           double radius) {
    Reset();
    cylinder_ = &cylinder;
    SetObservationRadius(radius);
    SetPathCount(1);
    SetPathValid(1, 0);
    TestFarField(observer);
    Vector3 reflection;
    if (cylinder.FindReflectionPoints(source, observer, reflection) == 0 ||
        cylinder.IsOnSurface(EndTestPoint(cylinder, source, observer, reflection)) == 0 ||
        cylinder.Blocks(source, observer, 1) != 0) {
        return 0;
    }
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    path.AddPoint(reflection);
    path.AddPoint(observer);
    path.SetValid(1);
    SetFound(1);
    return 1;
}

Vector3 RefCylRayNF::EndTestPoint(const Cylinder& cylinder, const Vector3& source,
                                  const Vector3& observer, const Vector3& reflection) const {
    if (IsFarField() == 0) return reflection;
    Vector3 seen = reflection;
    return cylinder.FindReflectionPoints(source, SeenObserver(reflection, observer, FarDirection()),
                                         seen) != 0
               ? seen
               : reflection;
}

int RefCylRayNF::UsesCylinder(const Cylinder& cylinder, int) const {
    return &cylinder == cylinder_ ? 1 : 0;
}

ElecField* RefCylRayNF::ReflectedEField(EMSource& source, const RayPath& path) const {
    const Vector3 s = path.GetPoint(1);
    const Vector3 r = path.GetPoint(2);
    const Vector3 o = path.GetPoint(3);
    const Vector3 n = cylinder_->SurfaceNormal(r);
    const bool nearNormal = std::fabs(n.Dot((r - s).Normalized())) > kNearNormalCosine &&
                            std::fabs(n.Dot((o - r).Normalized())) > kNearNormalCosine &&
                            (o - r).Length() < kNearDistance;
    if (!nearNormal) {
        LentField<ElecField> field(
            CarriedBackField(source, s, r, (o - r).Length(), ObservationRadius()));
        path.TransmitEField(*field, nullptr, 1);
        cylinder_->ReflectedField(*field, s, r, o, 1);
        return field.Take();
    }
    // The incident section extended beyond the tangent plane crosses the
    // same transparent plates as the image's ray: they act on the radiator's
    // field before it is mirrored.
    const ImagePlane tangentPlane(n, r);
    LentField<ElecField> field(
        source.ThinWireField(tangentPlane.MirrorPoint(o), ObservationRadius()));
    path.TransmitEField(*field, nullptr, 1);
    tangentPlane.ToImage(*field, o);
    cylinder_->NormalIncidenceReflectedField(*field, s, r, o, 1);
    field->Scale(CurvatureDivergence(s, r, o));
    return field.Take();
}

double RefCylRayNF::CurvatureDivergence(const Vector3& s, const Vector3& r,
                                        const Vector3& o) const {
    // The image's field spreads as the wave a flat conductor reflects, from
    // the image at s' + s: s' / (s' + s) for the spherical wave of S. The
    // convex surface spreads it further, by its reflected caustics.
    const Vector3 incident = (r - s).Normalized();
    Vector3 across = incident.Cross(Vector3(0.0, 0.0, 1.0));
    if (across.Length() < 1e-6) across = incident.Cross(Vector3(1.0, 0.0, 0.0));
    Wavefront spherical;
    spherical.x1 = across.Normalized();
    spherical.x2 = incident.Cross(spherical.x1);
    spherical.rho1 = spherical.rho2 = (r - s).Length();
    const double flat = spherical.rho1 / (spherical.rho1 + (o - r).Length());
    return std::sqrt(cylinder_->ReflectedSpreading(spherical, s, r, o)) / flat;
}

void RefCylRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    const RayPath& path = *GetPath(1);
    if (path.IsValid() != 0) {
        const LentField<ElecField> field(ReflectedEField(source, path));
        path.TransmitEField(*field, nullptr, 2);
        const LentField<MagneticField> pathH(PathHField(source, *field, 1));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabelLine("REFCYL  (%i, %i, %i)  ", cylinder_->Number(), 0, 0, *sumE);
    e = sumE.Take();
    h = sumH.Take();
}

}  // namespace orvo
