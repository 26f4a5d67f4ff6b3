// The ray searches over plates alone.
#include "EMSource.h"
#include "Plate.h"
#include "RaySearch.h"
#include "RefPlateRayNF.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// The field-component word of single plate reflections.
constexpr int kSingleReflectionWord = 5;

// Single reflections on every plate but the ground's, whose reflection the
// path finder takes from the ground itself.
void SearchRefPlate(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    RefPlateRayNF ray(utd.GetFrequency());
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        if (a == utd.GroundPlateIndex()) continue;
        ray.FindPaths(*utd.GetPlate(a), search.source.Location(), search.point, search.radius);
        search.AddOpenPaths(ray);
    }
}

}  // namespace

void SearchPlatePaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.Word(kSingleReflectionWord) != 0) SearchRefPlate(search);
}

}  // namespace orvo
