// The ray searches over cylinders and their end caps.
#include "Cylinder.h"
#include "EMSource.h"
#include "EndCap.h"
#include "RaySearch.h"
#include "SearchRays.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// The field-component words of the cylinder group.
constexpr int kDifRimWord = UTDFieldComponents::kRimDiffraction;
constexpr int kRefCapWord = UTDFieldComponents::kCapReflection;
constexpr int kDifRimDifRimWord = 13;
constexpr int kRefCylWord = UTDFieldComponents::kCylinderReflection;
constexpr int kDifCylWord = 15;
constexpr int kRefCylRefCylWord = 16;
constexpr int kRefCylDifCylWord = 17;
constexpr int kDifCylRefCylWord = 18;
constexpr int kDifCylDifCylWord = 19;

// The interactions with each cap whose rim diffracts (the CB card's flag
// also switches its reflection off).
template <typename CapRay>
void SearchEachCap(const RaySearch& search, CapRay& ray) {
    const UTDStructure& utd = search.utd;
    // Cylinder numbers start at 1, so the loop runs up to and including the count; with no
    // cylinders the body is never entered.
    for (int z = 1; z <= utd.CylinderCount(); ++z) {
        const Cylinder& cylinder = *utd.GetCylinder(z);
        // Both pointers are dereferenced without a test, so a cylinder must have its two end caps
        // in place before a search runs.
        for (const EndCap* cap : {cylinder.GetEndCap1(), cylinder.GetEndCap2()}) {
            if (cap->RimDiffraction() == 0) continue;
            // The one ray object serves every cap in turn, so its paths are handed to the search
            // before the next cap's FindPaths call.
            ray.FindPaths(cylinder, *cap, search.source.Location(), search.point, search.radius);
            search.AddOpenPaths(ray);
        }
    }
}

// The single interactions with the curved surface of every cylinder.
template <typename SingleRay>
void SearchEachCylinder(const RaySearch& search, SingleRay& ray) {
    const UTDStructure& utd = search.utd;
    for (int z = 1; z <= utd.CylinderCount(); ++z) {
        // Unlike the caps, a cylinder has no flag tested here: each one is tried whenever the
        // group's word is on.
        ray.FindPaths(*utd.GetCylinder(z), search.source.Location(), search.point, search.radius);
        search.AddOpenPaths(ray);
    }
}

// Two interactions: every ordered pair of two different cylinders.
template <typename PairRay>
void SearchEachCylinderPair(const RaySearch& search, PairRay& ray) {
    const UTDStructure& utd = search.utd;
    for (int y = 1; y <= utd.CylinderCount(); ++y) {
        for (int z = 1; z <= utd.CylinderCount(); ++z) {
            // Both orders of a pair are kept and only a cylinder with itself is dropped: three
            // cylinders give 3 * 2 = 6 calls, a single one gives none.
            if (z == y) continue;
            ray.FindPaths(*utd.GetCylinder(y), *utd.GetCylinder(z), search.source.Location(),
                          search.point, search.radius);
            search.AddOpenPaths(ray);
        }
    }
}

}  // namespace

// Each nonzero word runs one search, independently of the others; the member of search.rays passed
// in selects the template instance and so the kind of path looked for.
void SearchCylinderPaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.Word(kDifRimWord) != 0) SearchEachCap(search, search.rays.difRim);
    if (words.Word(kRefCapWord) != 0) SearchEachCap(search, search.rays.refCap);
    // This double interaction goes cap by cap, not over cylinder pairs: each call gets one
    // cylinder and one of its caps.
    if (words.Word(kDifRimDifRimWord) != 0) SearchEachCap(search, search.rays.difRimDifRim);
    if (words.Word(kRefCylWord) != 0) SearchEachCylinder(search, search.rays.refCyl);
    if (words.Word(kDifCylWord) != 0) SearchEachCylinder(search, search.rays.difCyl);
    if (words.Word(kRefCylRefCylWord) != 0)
        SearchEachCylinderPair(search, search.rays.refCylRefCyl);
    // The two mixed orders have a word each, so reflection then diffraction can run without the
    // reverse.
    if (words.Word(kRefCylDifCylWord) != 0)
        SearchEachCylinderPair(search, search.rays.refCylDifCyl);
    if (words.Word(kDifCylRefCylWord) != 0)
        SearchEachCylinderPair(search, search.rays.difCylRefCyl);
    if (words.Word(kDifCylDifCylWord) != 0)
        SearchEachCylinderPair(search, search.rays.difCylDifCyl);
}

}  // namespace orvo
