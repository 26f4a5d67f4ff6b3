// The ray searches over a plate and a cylinder together: a reflection on
// the plate and a reflection or creeping wave on the cylinder, in either
// order, for every pair of a cylinder with a plate (the ground's plate
// included).
#include "Cylinder.h"
#include "EMSource.h"
#include "PlateCylinderRays.h"
#include "RaySearch.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// The field-component words of the plate-cylinder group.
constexpr int kRefPlateRefCylWord = 29;
constexpr int kRefCylRefPlateWord = 30;
constexpr int kDifCylRefPlateWord = 33;
constexpr int kRefPlateDifCylWord = 34;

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

}  // namespace

void SearchPlateCylinderPaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.Word(kRefPlateRefCylWord) != 0) SearchPlateFirst<RefPlateRefCylRayNF>(search);
    if (words.Word(kRefCylRefPlateWord) != 0) SearchCylinderFirst<RefCylRefPlateRayNF>(search);
    if (words.Word(kDifCylRefPlateWord) != 0) SearchCylinderFirst<DifCylRefPlateRayNF>(search);
    if (words.Word(kRefPlateDifCylWord) != 0) SearchPlateFirst<RefPlateDifCylRayNF>(search);
}

}  // namespace orvo
