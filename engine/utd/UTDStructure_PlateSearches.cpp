// The ray searches over plates alone.
#include "DifEdgeRayNF.h"
#include "EMSource.h"
#include "Plate.h"
#include "RaySearch.h"
#include "RefPlateRayNF.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// The field-component words of the plate paths.
constexpr int kCornerDiffractionWord = 3;
constexpr int kSlopeDiffractionWord = 4;
constexpr int kSingleReflectionWord = 5;
constexpr int kSingleDiffractionWord = 6;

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

// Diffraction at every diffracting edge of every plate; the ground plate's
// edges do not diffract.
void SearchDifEdge(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    const UTDFieldComponents& words = utd.FieldComponents();
    DifEdgeRayNF ray(utd.GetFrequency(), words.Word(kSlopeDiffractionWord) != 0 ? 1 : 0,
                     words.Word(kCornerDiffractionWord) != 0 ? 1 : 0);
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& plate = *utd.GetPlate(a);
        for (int e = 1; e <= plate.EdgeCount(); ++e) {
            if (!plate.GetSide(e)->IsActive()) continue;
            ray.FindPaths(plate, e, location, search.point, search.radius);
            search.AddOpenPaths(ray);
        }
    }
}

}  // namespace

void SearchPlatePaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.IsOn(kSingleReflectionWord)) SearchRefPlate(search);
    if (words.IsOn(kSingleDiffractionWord)) SearchDifEdge(search);
}

}  // namespace orvo
