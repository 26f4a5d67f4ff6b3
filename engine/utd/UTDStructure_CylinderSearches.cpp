// The ray searches over cylinders and their end caps.
#include "Cylinder.h"
#include "DifCylRayNF.h"
#include "DifRimDifRimRayNF.h"
#include "DifRimRayNF.h"
#include "DoubleCylinderRays.h"
#include "EMSource.h"
#include "EndCap.h"
#include "RaySearch.h"
#include "RefCapRayNF.h"
#include "RefCylRayNF.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// The field-component words of the cylinder group.
constexpr int kDifRimWord = 11;
constexpr int kRefCapWord = 12;
constexpr int kDifRimDifRimWord = 13;
constexpr int kRefCylWord = 14;
constexpr int kDifCylWord = 15;
constexpr int kRefCylRefCylWord = 16;
constexpr int kRefCylDifCylWord = 17;
constexpr int kDifCylRefCylWord = 18;
constexpr int kDifCylDifCylWord = 19;

// The interactions with each cap whose rim diffracts (the CB card's flag
// also switches its reflection off).
template <typename CapRay>
void SearchEachCap(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    CapRay ray(utd.GetFrequency());
    for (int z = 1; z <= utd.CylinderCount(); ++z) {
        const Cylinder& cylinder = *utd.GetCylinder(z);
        for (const EndCap* cap : {cylinder.GetEndCap1(), cylinder.GetEndCap2()}) {
            if (cap->RimDiffraction() == 0) continue;
            ray.FindPaths(cylinder, *cap, search.source.Location(), search.point, search.radius);
            search.AddOpenPaths(ray);
        }
    }
}

// The single interactions with the curved surface of every cylinder.
template <typename SingleRay>
void SearchEachCylinder(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    SingleRay ray(utd.GetFrequency());
    for (int z = 1; z <= utd.CylinderCount(); ++z) {
        ray.FindPaths(*utd.GetCylinder(z), search.source.Location(), search.point, search.radius);
        search.AddOpenPaths(ray);
    }
}

// Two interactions: every ordered pair of two different cylinders.
template <typename PairRay>
void SearchEachCylinderPair(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    PairRay ray(utd.GetFrequency());
    for (int y = 1; y <= utd.CylinderCount(); ++y) {
        for (int z = 1; z <= utd.CylinderCount(); ++z) {
            if (z == y) continue;
            ray.FindPaths(*utd.GetCylinder(y), *utd.GetCylinder(z), search.source.Location(),
                          search.point, search.radius);
            search.AddOpenPaths(ray);
        }
    }
}

}  // namespace

void SearchCylinderPaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.Word(kDifRimWord) != 0) SearchEachCap<DifRimRayNF>(search);
    if (words.Word(kRefCapWord) != 0) SearchEachCap<RefCapRayNF>(search);
    if (words.Word(kDifRimDifRimWord) != 0) SearchEachCap<DifRimDifRimRayNF>(search);
    if (words.Word(kRefCylWord) != 0) SearchEachCylinder<RefCylRayNF>(search);
    if (words.Word(kDifCylWord) != 0) SearchEachCylinder<DifCylRayNF>(search);
    if (words.Word(kRefCylRefCylWord) != 0) SearchEachCylinderPair<RefCylRefCylRayNF>(search);
    if (words.Word(kRefCylDifCylWord) != 0) SearchEachCylinderPair<RefCylDifCylRayNF>(search);
    if (words.Word(kDifCylRefCylWord) != 0) SearchEachCylinderPair<DifCylRefCylRayNF>(search);
    if (words.Word(kDifCylDifCylWord) != 0) SearchEachCylinderPair<DifCylDifCylRayNF>(search);
}

}  // namespace orvo
