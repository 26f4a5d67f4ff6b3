// The ray searches over plates alone.
#include <vector>

#include "Combination.h"
#include "DifEdgeDifEdgeRayNF.h"
#include "DifEdgeRayNF.h"
#include "DifEdgeRefPlateRayNF.h"
#include "EMSource.h"
#include "Plate.h"
#include "RPMultiRayNF.h"
#include "RaySearch.h"
#include "RefPlateDifEdgeRayNF.h"
#include "RefPlateRayNF.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// The field-component words of the plate paths.
constexpr int kCornerDiffractionWord = 3;
constexpr int kSlopeDiffractionWord = 4;
constexpr int kSingleReflectionWord = 5;
constexpr int kSingleDiffractionWord = 6;
constexpr int kDoubleReflectionWord = 7;
constexpr int kReflectionDiffractionWord = 8;
constexpr int kDiffractionReflectionWord = 9;
constexpr int kDoubleDiffractionWord = 10;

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
    DifEdgeRayNF ray(utd.GetFrequency(), words.IsOn(kSlopeDiffractionWord) ? 1 : 0,
                     words.IsOn(kCornerDiffractionWord) ? 1 : 0);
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

// Reflections on every sequence of order plates (the ground plate among
// them) in which no plate follows itself; the sequences run like an
// odometer, the first plate fastest.
void SearchRPMulti(const RaySearch& search, int order) {
    const UTDStructure& utd = search.utd;
    if (utd.PlateCount() < 2) return;
    RPMultiRayNF ray(utd.GetFrequency(), order);
    std::vector<const Plate*> sequence(static_cast<std::size_t>(order));
    const Vector3 location = search.source.Location();
    Combination counters(1, utd.PlateCount(), order);
    do {
        if (counters.HasEqualNeighbours()) continue;
        for (int k = 1; k <= order; ++k) {
            sequence[static_cast<std::size_t>(k - 1)] = utd.GetPlate(counters[k]);
        }
        ray.FindPaths(sequence.data(), order, location, search.point, search.radius);
        search.AddOpenPaths(ray);
    } while (!counters.Next());
}

// Reflection on every plate a (the ground plate among them), then
// diffraction at every diffracting edge of every other plate b.
void SearchRefPlateDifEdge(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    const UTDFieldComponents& words = utd.FieldComponents();
    RefPlateDifEdgeRayNF ray(utd.GetFrequency(), words.IsOn(kSlopeDiffractionWord) ? 1 : 0,
                             words.IsOn(kCornerDiffractionWord) ? 1 : 0);
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& reflecting = *utd.GetPlate(a);
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            if (b == a) continue;
            const Plate& edgePlate = *utd.GetPlate(b);
            for (int e = 1; e <= edgePlate.EdgeCount(); ++e) {
                if (!edgePlate.GetSide(e)->IsActive()) continue;
                ray.FindPaths(reflecting, edgePlate, e, location, search.point, search.radius);
                search.AddOpenPaths(ray);
            }
        }
    }
}

// Diffraction at every diffracting edge of a plate b, then reflection on
// every other plate a (the ground plate among them).
void SearchDifEdgeRefPlate(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    const UTDFieldComponents& words = utd.FieldComponents();
    DifEdgeRefPlateRayNF ray(utd.GetFrequency(), words.IsOn(kSlopeDiffractionWord) ? 1 : 0,
                             words.IsOn(kCornerDiffractionWord) ? 1 : 0);
    const Vector3 location = search.source.Location();
    for (int b = 1; b <= utd.PlateCount(); ++b) {
        const Plate& edgePlate = *utd.GetPlate(b);
        for (int a = 1; a <= utd.PlateCount(); ++a) {
            if (a == b) continue;
            const Plate& reflecting = *utd.GetPlate(a);
            for (int e = 1; e <= edgePlate.EdgeCount(); ++e) {
                if (!edgePlate.GetSide(e)->IsActive()) continue;
                ray.FindPaths(edgePlate, e, reflecting, location, search.point, search.radius);
                search.AddOpenPaths(ray);
            }
        }
    }
}

// Diffraction at every diffracting edge, then at every other one (an edge
// of the same plate or of another).
void SearchDifEdgeDifEdge(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    const UTDFieldComponents& words = utd.FieldComponents();
    DifEdgeDifEdgeRayNF ray(utd.GetFrequency(), words.IsOn(kSlopeDiffractionWord) ? 1 : 0,
                            words.IsOn(kCornerDiffractionWord) ? 1 : 0);
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& first = *utd.GetPlate(a);
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            const Plate& second = *utd.GetPlate(b);
            for (int e = 1; e <= first.EdgeCount(); ++e) {
                if (!first.GetSide(e)->IsActive()) continue;
                for (int g = 1; g <= second.EdgeCount(); ++g) {
                    if ((b == a && g == e) || !second.GetSide(g)->IsActive()) continue;
                    ray.FindPaths(first, second, e, g, location, search.point, search.radius);
                    search.AddOpenPaths(ray);
                }
            }
        }
    }
}

}  // namespace

void SearchPlatePaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.IsOn(kSingleReflectionWord)) SearchRefPlate(search);
    if (words.IsOn(kSingleDiffractionWord)) SearchDifEdge(search);
    if (words.IsOn(kDoubleReflectionWord)) SearchRPMulti(search, 2);
    if (words.IsOn(kReflectionDiffractionWord)) SearchRefPlateDifEdge(search);
    if (words.IsOn(kDiffractionReflectionWord)) SearchDifEdgeRefPlate(search);
    if (words.IsOn(kDoubleDiffractionWord)) SearchDifEdgeDifEdge(search);
    const UTDFieldComponents::ReflectionOrders orders = words.HigherReflectionOrders();
    for (int order = orders.first; order <= orders.last; ++order) SearchRPMulti(search, order);
    SearchTriplePlatePaths(search);
}

}  // namespace orvo
