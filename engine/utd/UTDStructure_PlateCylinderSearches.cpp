// The ray searches over a plate and a cylinder together: a reflection on
// the plate, or a diffraction at one of its edges, and a reflection or
// creeping wave on the cylinder, in either order, for every pair of a
// cylinder with a plate (the ground's plate included) or with a diffracting
// edge.
#include "Cylinder.h"
#include "EMSource.h"
#include "Edge.h"
#include "Plate.h"
#include "RaySearch.h"
#include "SearchRays.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// The field-component words of the plate-cylinder group.
constexpr int kRefPlateRefCylWord = 29;
constexpr int kRefCylRefPlateWord = 30;
constexpr int kRefCylDifEdgeWord = 31;
constexpr int kDifEdgeRefCylWord = 32;
constexpr int kDifCylRefPlateWord = 33;
constexpr int kRefPlateDifCylWord = 34;
constexpr int kDifCylDifEdgeWord = 35;
constexpr int kDifEdgeDifCylWord = 36;

// Every cylinder with every plate: find(plate, cylinder) offers the pair to
// ray in the ray's own argument order.
template <typename Find>
void SearchEachPair(const RaySearch& search, Ray& ray, Find find) {
    const UTDStructure& utd = search.utd;
    for (int z = 1; z <= utd.CylinderCount(); ++z) {
        for (int a = 1; a <= utd.PlateCount(); ++a) {
            find(*utd.GetPlate(a), *utd.GetCylinder(z));
            search.AddOpenPaths(ray);
        }
    }
}

// Plate first in the ray's arguments.
template <typename PairRay>
void SearchPlateFirst(const RaySearch& search, PairRay& ray) {
    SearchEachPair(search, ray, [&](const Plate& plate, const Cylinder& cylinder) {
        ray.FindPaths(plate, cylinder, search.source.Location(), search.point, search.radius);
    });
}

// Cylinder first in the ray's arguments.
template <typename PairRay>
void SearchCylinderFirst(const RaySearch& search, PairRay& ray) {
    SearchEachPair(search, ray, [&](const Plate& plate, const Cylinder& cylinder) {
        ray.FindPaths(cylinder, plate, search.source.Location(), search.point, search.radius);
    });
}

// Every cylinder with every diffracting edge of every plate: find(plate,
// edge number, cylinder) offers the candidate to ray in the ray's own
// argument order.
template <typename Find>
void SearchEachEdge(const RaySearch& search, Ray& ray, Find find) {
    const UTDStructure& utd = search.utd;
    for (int z = 1; z <= utd.CylinderCount(); ++z) {
        const Cylinder& cylinder = *utd.GetCylinder(z);
        for (int a = 1; a <= utd.PlateCount(); ++a) {
            const Plate& plate = *utd.GetPlate(a);
            for (int e = 1; e <= plate.EdgeCount(); ++e) {
                if (!plate.GetSide(e)->IsActive()) continue;
                find(plate, e, cylinder);
                search.AddOpenPaths(ray);
            }
        }
    }
}

// The edge's plate first in the ray's arguments.
template <typename EdgeRay>
void SearchEdgeFirst(const RaySearch& search, EdgeRay& ray) {
    SearchEachEdge(search, ray, [&](const Plate& plate, int e, const Cylinder& cylinder) {
        ray.FindPaths(plate, e, cylinder, search.source.Location(), search.point, search.radius);
    });
}

// The cylinder first in the ray's arguments.
template <typename EdgeRay>
void SearchCylinderBeforeEdge(const RaySearch& search, EdgeRay& ray) {
    SearchEachEdge(search, ray, [&](const Plate& plate, int e, const Cylinder& cylinder) {
        ray.FindPaths(cylinder, plate, e, search.source.Location(), search.point, search.radius);
    });
}

}  // namespace

void SearchPlateCylinderPaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.Word(kRefPlateRefCylWord) != 0) SearchPlateFirst(search, search.rays.refPlateRefCyl);
    if (words.Word(kRefCylRefPlateWord) != 0)
        SearchCylinderFirst(search, search.rays.refCylRefPlate);
    if (words.Word(kRefCylDifEdgeWord) != 0) {
        SearchCylinderBeforeEdge(search, search.rays.refCylDifEdge);
    }
    if (words.Word(kDifEdgeRefCylWord) != 0) SearchEdgeFirst(search, search.rays.difEdgeRefCyl);
    if (words.Word(kDifCylRefPlateWord) != 0)
        SearchCylinderFirst(search, search.rays.difCylRefPlate);
    if (words.Word(kRefPlateDifCylWord) != 0) SearchPlateFirst(search, search.rays.refPlateDifCyl);
    if (words.Word(kDifCylDifEdgeWord) != 0) {
        SearchCylinderBeforeEdge(search, search.rays.difCylDifEdge);
    }
    if (words.Word(kDifEdgeDifCylWord) != 0) SearchEdgeFirst(search, search.rays.difEdgeDifCyl);
}

}  // namespace orvo
