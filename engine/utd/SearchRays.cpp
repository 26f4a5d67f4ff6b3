/*
 * Keeps one set of ray objects per thread and fits it to the structure being searched. ForThread
 * is the way in: it compares the set's frequency and edge switches with the structure's, rebuilds
 * the set on a mismatch, then brings the far zone and the far-rim switch up to date before handing
 * it out. Multiple-reflection rays are the exception to building everything at once: Multi makes
 * them on demand and gives them the stored far zone.
 */
#include "SearchRays.h"

#include "UTDStructure.h"

namespace orvo {

namespace {

// The field-component words of the edge diffractions' slope and corner
// terms.
constexpr int kCornerDiffractionWord = 3;
constexpr int kSlopeDiffractionWord = 4;

}  // namespace

// The reference holds until a later call on the same thread finds another frequency or switch,
// which destroys this set and its rays. Don't keep it from one request to the next.
SearchRays& SearchRays::ForThread(const UTDStructure& utd) {
    thread_local std::unique_ptr<SearchRays> rays;
    const UTDFieldComponents& words = utd.FieldComponents();
    // A word may hold any non-zero value, so it is reduced to 0 or 1 first; otherwise a change
    // from 1 to 2 would rebuild the set for nothing.
    const int slope = words.IsOn(kSlopeDiffractionWord) ? 1 : 0;
    const int corner = words.IsOn(kCornerDiffractionWord) ? 1 : 0;
    if (rays == nullptr || rays->frequency_ != utd.GetFrequency() ||
        rays->slopeDiffraction_ != slope || rays->cornerDiffraction_ != corner) {
        rays = std::make_unique<SearchRays>(utd.GetFrequency(), slope, corner);
    }
    // A set just made still has a default far zone, so this line serves both a new set and a
    // reused one.
    if (rays->farZone_ != utd.GetFarZone()) rays->SetFarZone(utd.GetFarZone());
    // Done at every request, because the double-diffraction word is not among the values that
    // force a rebuild and may have changed since the last one.
    rays->PassFarRims(!words.IsOn(UTDFieldComponents::kDoubleDiffraction));
    return *rays;
}

void SearchRays::PassFarRims(bool pass) {
    difEdge.PassFarRims(pass);
    refPlateDifEdge.PassFarRims(pass);
    difEdgeRefPlate.PassFarRims(pass);
    refPlateRefPlateDifEdge.PassFarRims(pass);
    difEdgeRefPlateRefPlate.PassFarRims(pass);
    refPlateRefPlateDifEdgeBeyondEnd.PassFarRims(pass);
    difEdgeRefPlateRefPlateBeyondEnd.PassFarRims(pass);
    refPlateDifEdgeRefPlate.PassFarRims(pass);
}

// Separate from PassFarRims, and not called by ForThread, which leaves this switch as the last
// caller set it.
void SearchRays::PassDoubleFarRims(bool pass) {
    difEdgeDifEdge.PassFarRims(pass);
    for (const auto& ray : difEdgeDifEdgeBeside) ray->PassFarRims(pass);
}

void SearchRays::SetFarZone(const FarZone& zone) {
    // Stored as well as passed on: ForThread compares against this copy, and Multi gives it to
    // rays made later.
    farZone_ = zone;
    // A ray added to the class must be added here too. Left out, it would keep its old zone while
    // farZone_ already shows the new one, so ForThread would see no reason to try again.
    Ray* const rays[] = {&refPlate,
                         &difEdge,
                         &refPlateDifEdge,
                         &difEdgeRefPlate,
                         &difEdgeDifEdge,
                         &difEdgeRefPlateRefPlate,
                         &difEdgeRefPlateRefPlateBeyondEnd,
                         &difEdgeDifEdgeRefPlate,
                         &difEdgeRefPlateDifEdge,
                         &difEdgeDifEdgeDifEdge,
                         &refPlateRefPlateDifEdge,
                         &refPlateRefPlateDifEdgeBeyondEnd,
                         &refPlateDifEdgeRefPlate,
                         &difRim,
                         &refCap,
                         &difRimDifRim,
                         &refCyl,
                         &difCyl,
                         &refCylRefCyl,
                         &refCylDifCyl,
                         &difCylRefCyl,
                         &difCylDifCyl,
                         &refPlateRefCyl,
                         &refCylRefPlate,
                         &refCylDifEdge,
                         &difEdgeRefCyl,
                         &difCylRefPlate,
                         &refPlateDifCyl,
                         &difCylDifEdge,
                         &difEdgeDifCyl};
    for (Ray* ray : rays) ray->SetFarZone(zone);
    for (auto& ray : difEdgeDifEdgeBeside) ray->SetFarZone(zone);
    // Slots can be null: asking for order 5 first leaves those of orders 2 to 4 empty.
    for (auto& multi : multi_) {
        if (multi != nullptr) multi->ray.SetFarZone(zone);
    }
}

SearchRays::SearchRays(double frequency, int slopeDiffraction, int cornerDiffraction)
    : refPlate(frequency),
      difEdge(frequency, slopeDiffraction, cornerDiffraction),
      refPlateDifEdge(frequency, slopeDiffraction, cornerDiffraction),
      difEdgeRefPlate(frequency, slopeDiffraction, cornerDiffraction),
      difEdgeDifEdge(frequency, slopeDiffraction, cornerDiffraction),
      difEdgeRefPlateRefPlate(frequency, cornerDiffraction),
      difEdgeRefPlateRefPlateBeyondEnd(frequency, slopeDiffraction, cornerDiffraction),
      difEdgeDifEdgeRefPlate(frequency),
      difEdgeRefPlateDifEdge(frequency, cornerDiffraction),
      difEdgeDifEdgeDifEdge(frequency),
      refPlateRefPlateDifEdge(frequency, slopeDiffraction, cornerDiffraction),
      refPlateRefPlateDifEdgeBeyondEnd(frequency, slopeDiffraction, cornerDiffraction),
      refPlateDifEdgeRefPlate(frequency, slopeDiffraction, cornerDiffraction),
      difRim(frequency),
      refCap(frequency),
      difRimDifRim(frequency),
      refCyl(frequency),
      difCyl(frequency),
      refCylRefCyl(frequency),
      refCylDifCyl(frequency),
      difCylRefCyl(frequency),
      difCylDifCyl(frequency),
      refPlateRefCyl(frequency),
      refCylRefPlate(frequency),
      refCylDifEdge(frequency, cornerDiffraction),
      difEdgeRefCyl(frequency, cornerDiffraction),
      difCylRefPlate(frequency),
      refPlateDifCyl(frequency),
      difCylDifEdge(frequency),
      difEdgeDifCyl(frequency),
      frequency_(frequency),
      slopeDiffraction_(slopeDiffraction),
      cornerDiffraction_(cornerDiffraction) {
    // These two share their class with refPlateDifEdgeRefPlate, which stays without the hand-over;
    // only these calls set them apart.
    refPlateRefPlateDifEdgeBeyondEnd.HandOverAtUprightEnds(true);
    difEdgeRefPlateRefPlateBeyondEnd.HandOverAtUprightEnds(true);
    difEdgeRefPlateRefPlateBeyondEnd.HandOverBeforeEdge(true);
    // The array starts as null pointers, and SetFarZone and PassDoubleFarRims dereference them
    // unchecked, so they are filled before the constructor ends.
    for (auto& ray : difEdgeDifEdgeBeside) {
        ray = std::make_unique<DifEdgeDifEdgeRayNF>(frequency, slopeDiffraction, cornerDiffraction);
    }
}

// Counters start at 1 because plates are numbered from 1. The hulls stay empty here.
SearchRays::MultiReflection::MultiReflection(double frequency, int order)
    : ray(frequency, order),
      plates(static_cast<std::size_t>(order), nullptr),
      counters(static_cast<std::size_t>(order), 1),
      beams(static_cast<std::size_t>(order)) {}

// Order 2 is slot 0, so a first request for order 5 grows the list to four slots and fills only
// the last. An order below 2 would wrap the unsigned index. Growing the list moves the pointers,
// not the objects, so references from earlier calls stay good.
SearchRays::MultiReflection& SearchRays::Multi(int order) {
    const std::size_t slot = static_cast<std::size_t>(order - 2);
    if (multi_.size() <= slot) multi_.resize(slot + 1);
    if (multi_[slot] == nullptr) {
        multi_[slot] = std::make_unique<MultiReflection>(frequency_, order);
        // A ray made now has missed the earlier SetFarZone call.
        multi_[slot]->ray.SetFarZone(farZone_);
    }
    return *multi_[slot];
}

}  // namespace orvo
