// A segment's loading as the NEC deck sees it. The wire conductivity is the
// only loading this editor keeps on a segment so far.
#include "ORVOFile.h"
#include "Segment.h"

namespace geomod {

namespace {

// Conductivities from this value up are perfect conductors.
constexpr double kPerfectConductor = 1e10;

}  // namespace

int Segment::IsLoaded() const { return conductivity_ < kPerfectConductor ? 1 : 0; }

int Segment::HasSameLoads(const Segment& other) const {
    return conductivity_ == other.conductivity_ ? 1 : 0;
}

void Segment::WriteLoads(int cellSegments, ORVOFile& deck) const {
    // A segment without a tag has no wire in the deck to load.
    if (IsImage() != 0 || writeLoads_ == 0 || GetTag() == 0) return;
    if (conductivity_ < kPerfectConductor)
        deck.WriteWireConductivity(GetTag(), cellSegments, conductivity_);
}

}  // namespace geomod
