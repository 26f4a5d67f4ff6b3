// The elements' reflection checks: where each element lies relative to the
// mirror plane, told by a SymmetrySectors record shared by the whole check.
#include <cmath>

#include "Cylinder.h"
#include "Plate.h"
#include "Segment.h"
#include "SymmetrySectors.h"

namespace geomod {

namespace {

// Facets per half of a cylinder's side surface sampled for the check.
constexpr int kCheckFacets = 8;

}  // namespace

int Segment::CheckReflection(SymmetrySectors& sectors, const Vector3& axis,
                             double tolerance) const {
    sectors.ClearCurrent();
    sectors.AddLine(end1_, end2_, tolerance);
    return sectors.CheckCurrent(axis);
}

int Plate::CheckReflection(SymmetrySectors& sectors, const Vector3& axis, double tolerance) const {
    sectors.ClearCurrent();
    // Corners within tolerance of the planes x = 0, y = 0 and z = 0.
    int inPlane[3] = {0, 0, 0};
    for (int i = 1; i <= vertexCount_; ++i) {
        const Vector3& corner = edges_[i]->Start();
        const double coordinates[3] = {corner.x, corner.y, corner.z};
        for (int plane = 0; plane < 3; ++plane) {
            if (std::fabs(coordinates[plane]) <= tolerance) ++inPlane[plane];
        }
        sectors.AddPoints(corner, edges_[i]->End(), tolerance);
    }
    int result = sectors.CheckCurrent(axis);
    const double components[3] = {axis.x, axis.y, axis.z};
    for (int plane = 0; plane < 3; ++plane) {
        // Three corners in the plane put the whole plate in it.
        if (components[plane] != 0.0 && inPlane[plane] > 2) result = SymmetrySectors::kInPlane;
    }
    return result;
}

int Cylinder::CheckReflection(SymmetrySectors& sectors, const Vector3& axis,
                              double tolerance) const {
    sectors.ClearCurrent();
    for (const auto& corners : Facets(kCheckFacets)) {
        sectors.AddPoints(corners[0], corners[1], tolerance);
        sectors.AddPoints(corners[2], corners[3], tolerance);
    }
    return sectors.CheckCurrent(axis);
}

}  // namespace geomod
