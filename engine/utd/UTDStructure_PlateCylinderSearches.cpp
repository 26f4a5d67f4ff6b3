// The ray searches over a plate and a cylinder together: a reflection on
// the plate, or a diffraction at one of its edges, and a reflection or
// creeping wave on the cylinder, in either order, for every pair of a
// cylinder with a plate (the ground's plate included) or with a diffracting
// edge.
#include "Cylinder.h"
#include "EMSource.h"
#include "Edge.h"
#include "EdgeCylinderRays.h"
#include "Plate.h"
#include "PlateCylinderRays.h"
#include "RaySearch.h"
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

// Every cylinder with every plate; find(ray, plate, cylinder) offers the
// pair in the ray's own argument order.
template <typename PairRay, typename Find>
void SearchEachPair(const RaySearch& search, Find find) {
    const UTDStructure& utd = search.utd;
    PairRay ray(utd.GetFrequency());
    for (int z = 1; z <= utd.CylinderCount(); ++z) {
        for (int a = 1; a <= utd.PlateCount(); ++a) {
            find(ray, *utd.GetPlate(a), *utd.GetCylinder(z));
            search.AddOpenPaths(ray);
        }
    }
}

// Plate first in the ray's arguments.
template <typename PairRay>
void SearchPlateFirst(const RaySearch& search) {
    SearchEachPair<PairRay>(
        search, [&](PairRay& ray, const Plate& plate, const Cylinder& cylinder) {
            ray.FindPaths(plate, cylinder, search.source.Location(), search.point, search.radius);
        });
}

// Cylinder first in the ray's arguments.
template <typename PairRay>
void SearchCylinderFirst(const RaySearch& search) {
    SearchEachPair<PairRay>(
        search, [&](PairRay& ray, const Plate& plate, const Cylinder& cylinder) {
            ray.FindPaths(cylinder, plate, search.source.Location(), search.point, search.radius);
        });
}

// Every cylinder with every diffracting edge of every plate; find(ray,
// plate, edge number, cylinder) offers the candidate in the ray's own
// argument order.
template <typename EdgeRay, typename Find>
void SearchEachEdge(const RaySearch& search, Find find) {
    const UTDStructure& utd = search.utd;
    EdgeRay ray(utd.GetFrequency());
    for (int z = 1; z <= utd.CylinderCount(); ++z) {
        const Cylinder& cylinder = *utd.GetCylinder(z);
        for (int a = 1; a <= utd.PlateCount(); ++a) {
            const Plate& plate = *utd.GetPlate(a);
            for (int e = 1; e <= plate.EdgeCount(); ++e) {
                if (!plate.GetSide(e)->IsActive()) continue;
                find(ray, plate, e, cylinder);
                search.AddOpenPaths(ray);
            }
        }
    }
}

// The edge's plate first in the ray's arguments.
template <typename EdgeRay>
void SearchEdgeFirst(const RaySearch& search) {
    SearchEachEdge<EdgeRay>(search, [&](EdgeRay& ray, const Plate& plate, int e,
                                        const Cylinder& cylinder) {
        ray.FindPaths(plate, e, cylinder, search.source.Location(), search.point, search.radius);
    });
}

// The cylinder first in the ray's arguments.
template <typename EdgeRay>
void SearchCylinderBeforeEdge(const RaySearch& search) {
    SearchEachEdge<EdgeRay>(search, [&](EdgeRay& ray, const Plate& plate, int e,
                                        const Cylinder& cylinder) {
        ray.FindPaths(cylinder, plate, e, search.source.Location(), search.point, search.radius);
    });
}

}  // namespace

void SearchPlateCylinderPaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.Word(kRefPlateRefCylWord) != 0) SearchPlateFirst<RefPlateRefCylRayNF>(search);
    if (words.Word(kRefCylRefPlateWord) != 0) SearchCylinderFirst<RefCylRefPlateRayNF>(search);
    if (words.Word(kRefCylDifEdgeWord) != 0) {
        SearchCylinderBeforeEdge<RefCylDifEdgeRayNF>(search);
    }
    if (words.Word(kDifEdgeRefCylWord) != 0) SearchEdgeFirst<DifEdgeRefCylRayNF>(search);
    if (words.Word(kDifCylRefPlateWord) != 0) SearchCylinderFirst<DifCylRefPlateRayNF>(search);
    if (words.Word(kRefPlateDifCylWord) != 0) SearchPlateFirst<RefPlateDifCylRayNF>(search);
    if (words.Word(kDifCylDifEdgeWord) != 0) {
        SearchCylinderBeforeEdge<DifCylDifEdgeRayNF>(search);
    }
    if (words.Word(kDifEdgeDifCylWord) != 0) SearchEdgeFirst<DifEdgeDifCylRayNF>(search);
}

}  // namespace orvo
