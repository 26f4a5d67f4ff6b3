// The UTD container's field sums: the dispatcher that runs the search
// groups (RaySearch.h) in their order, and the shadow test that switches off
// blocked paths and records the transparent plates a path crosses.
//
// A search uses the calling thread's ray objects and only reads the plates,
// the cylinders and the radiator, so threads may search at once.
#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "FieldVector.h"
#include "MagneticField.h"
#include "Plate.h"
#include "Ray.h"
#include "RaySearch.h"
#include "SearchRays.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// True when a plate the section does not touch blocks section s of path i
// of ray. A transparent plate crossed does not block: it is recorded on the
// path for section s, and stays recorded even when a later section of the
// path is blocked.
bool SectionIsBlocked(const UTDStructure& utd, const Ray& ray, RayPath& path, const Line& section,
                      int s) {
    for (int k = 1; k <= utd.PlateCount(); ++k) {
        const Plate& plate = *utd.GetPlate(k);
        if (ray.UsesPlate(plate, s) != 0 || plate.Intersects(section) == 0) continue;
        if (plate.IsTransparent() == 0) return true;
        path.AddTransparentPlate(plate, s);
    }
    for (int k = 1; k <= utd.CylinderCount(); ++k) {
        const Cylinder& cylinder = *utd.GetCylinder(k);
        if (ray.UsesCylinder(cylinder, s) == 0 && cylinder.BlocksLine(section) != 0) return true;
    }
    return false;
}

// True when an object blocks one of the sections of path i of ray; the
// sections after the first blocked one are not tested.
bool PathIsBlocked(const UTDStructure& utd, const Ray& ray, RayPath& path, int i) {
    for (int s = 1; s <= path.SectionCount(); ++s) {
        if (SectionIsBlocked(utd, ray, path, ray.GetSection(i, s, 1), s)) return true;
    }
    return false;
}

}  // namespace

void RaySearch::AddOpenPaths(Ray& ray) const {
    if (ray.HasValidPath() == 0 || utd.IsShadowed(ray) != 0) return;
    ElecField* pathE = nullptr;
    MagneticField* pathH = nullptr;
    ray.Evaluate(source, pathE, pathH);
    const LentField<ElecField> heldE(pathE);
    const LentField<MagneticField> heldH(pathH);
    e.Add(*pathE);
    h.Add(*pathH);
}

void UTDStructure::RayFields(EMSource& source, ElecField*& e, MagneticField*& h,
                             const Vector3& point, double radius, ObserverReach* reach) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    const RaySearch search{*this, source, point, radius, *sumE, *sumH, SearchRays::ForThread(*this),
                           reach};
    SearchPlatePaths(search);
    SearchCylinderPaths(search);
    SearchPlateCylinderPaths(search);
    e = sumE.Take();
    h = sumH.Take();
}

ElecField* UTDStructure::EField(EMSource& source, const Vector3& point, double radius,
                                ObserverReach* reach) {
    ElecField* e = nullptr;
    MagneticField* h = nullptr;
    RayFields(source, e, h, point, radius, reach);
    h->Release();
    return e;
}

MagneticField* UTDStructure::HField(EMSource& source, const Vector3& point, double radius,
                                    ObserverReach* reach) {
    ElecField* e = nullptr;
    MagneticField* h = nullptr;
    RayFields(source, e, h, point, radius, reach);
    e->Release();
    return h;
}

FieldVector* UTDStructure::FarField(EMSource& source, double theta, double phi,
                                    ObserverReach* reach) {
    LentField<FieldVector> far(source.GetFieldVector());
    const LentField<ElecField> e(EField(source, Ray::FarFieldObserver(theta, phi), 0.0, reach));
    Ray::AddFarField(*far, *e);
    return far.Take();
}

int UTDStructure::IsShadowed(Ray& ray) const {
    int shadowed = 1;
    for (int i = 1; i <= ray.PathCount(); ++i) {
        RayPath& path = *ray.GetPath(i);
        if (path.IsValid() == 0) continue;
        if (PathIsBlocked(*this, ray, path, i)) {
            ray.SetPathValid(i, 0);
        } else {
            shadowed = 0;
        }
    }
    return shadowed;
}

}  // namespace orvo
