#pragma once
// What the ray searches of the UTD container share: the radiator and the
// observation point of one field request, the two sums every unblocked path
// adds into, and the step that adds a ray's paths. The searches come in
// groups, one source file each, run by the container's dispatcher in this
// order: the plate paths (UTDStructure_PlateSearches.cpp), the cylinder and
// end-cap paths (UTDStructure_CylinderSearches.cpp), the paths over a plate
// and a cylinder (UTDStructure_PlateCylinderSearches.cpp), ...
//
// Points and radii in wavelengths. A search takes its ray object from the
// calling thread's set (SearchRays.h) and only reads the objects and the
// radiator, so threads may search at once.

#include "Vector3.h"

namespace orvo {

class EMSource;
class ElecField;
class MagneticField;
class ObserverReach;
class Ray;
class SearchRays;
class UTDStructure;

struct RaySearch {
    const UTDStructure& utd;
    EMSource& source;
    const Vector3& point;
    // The radius of the observing wire, 0 off wires.
    double radius;
    ElecField& e;
    MagneticField& h;
    // The calling thread's ray objects.
    SearchRays& rays;
    // What the searches of every radiator at point share (ObserverReach.h);
    // null when point is the radiator's own.
    ObserverReach* reach;

    // Adds the fields of ray's paths into e and h when it found a path that
    // the objects of utd do not block (the shadow test switches the blocked
    // ones off and records the transparent plates crossed).
    void AddOpenPaths(Ray& ray) const;
};

// The searches of the plate group whose field-component words are on.
void SearchPlatePaths(const RaySearch& search);
// The double diffractions at every ordered pair of diffracting edges
// (UTDStructure_PlateSearches.cpp).
void SearchDoubleDiffraction(const RaySearch& search);
// True when the double diffractions of utd over its ground are those of
// its ground image (UTDStructure::GroundImage), which the ground's image
// search adds instead of the plate search.
bool DiffractsTwiceWithGroundImage(const UTDStructure& utd);
// The searches over three plate interactions whose words are on (run last
// of the plate group).
void SearchTriplePlatePaths(const RaySearch& search);
// The ground's images of the plate-edge paths whose words are on
// (UTDStructure_GroundSearches.cpp), after the plate group.
void SearchGroundImagePaths(const RaySearch& search);
// The searches of the cylinder and end-cap group whose words are on.
void SearchCylinderPaths(const RaySearch& search);
// The searches over a plate and a cylinder whose words are on.
void SearchPlateCylinderPaths(const RaySearch& search);

}  // namespace orvo
