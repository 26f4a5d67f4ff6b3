#pragma once
// The ray objects of the ray searches (RaySearch.h), one of each class the
// searches use (a few of the double diffraction, which searches several edge
// pairs at once) and one multiple-reflection ray per order, kept by a thread
// from one field request to the next: making them allocates (their paths and
// the paths' room), and the matrix fill asks for one field per element.
// Every FindPaths starts afresh and a path keeps its room across candidates,
// so once a thread's rays have served a request, the searches allocate
// nothing more.
//
// A thread's set takes the far zone of the container it serves at each
// request where that differs from its own (a far zone changes with the
// frequency, not per request).
//
// The rays hold no pointer into a model between requests that a search
// reads before its FindPaths sets it again. A thread's set is made anew
// when the frequency or the slope and corner switches of the edge
// diffractions change.

#include <array>
#include <memory>
#include <vector>

#include "DifCylRayNF.h"
#include "DifEdgeDifEdgeDifEdgeRayNF.h"
#include "DifEdgeDifEdgeRayNF.h"
#include "DifEdgeDifEdgeRefPlateRayNF.h"
#include "DifEdgeRayNF.h"
#include "DifEdgeRefPlateDifEdgeRayNF.h"
#include "DifEdgeRefPlateRayNF.h"
#include "DifEdgeRefPlateRefPlateRayNF.h"
#include "DifRimDifRimRayNF.h"
#include "DifRimRayNF.h"
#include "DoubleCylinderRays.h"
#include "EdgeCylinderRays.h"
#include "PlateCylinderRays.h"
#include "RPMultiRayNF.h"
#include "RefCapRayNF.h"
#include "RefCylRayNF.h"
#include "RefPlateDifEdgeRayNF.h"
#include "RefPlateDifEdgeRefPlateRayNF.h"
#include "RefPlateRayNF.h"
#include "RefPlateRefPlateDifEdgeRayNF.h"
#include "ReflectionBeam.h"

namespace orvo {

class Plate;
class UTDStructure;

class SearchRays {
public:
    // The calling thread's rays for the searches over utd: made at the
    // thread's first request and whenever utd's frequency or switches differ
    // from those of the thread's set, reused otherwise.
    static SearchRays& ForThread(const UTDStructure& utd);

    // frequency in MHz; the slope and corner switches of the edge
    // diffractions (0 or 1).
    SearchRays(double frequency, int slopeDiffraction, int cornerDiffraction);

    SearchRays(const SearchRays&) = delete;
    SearchRays& operator=(const SearchRays&) = delete;

    // The multiple-reflection ray of order n >= 2, with its sequence of
    // plates (n of them, any content), the plate numbers of the sequence (n
    // counters), the beams of its reflections traced back from the observer
    // (n of them) and the convex hulls of the plates; made at the first
    // request for the order.
    struct MultiReflection {
        MultiReflection(double frequency, int order);
        RPMultiRayNF ray;
        std::vector<const Plate*> plates;
        std::vector<int> counters;
        std::vector<ReflectionBeam> beams;
        std::vector<std::vector<Vector3>> hulls;
    };
    MultiReflection& Multi(int order);
    // Gives every ray, those made later included, the far zone whose
    // observers it recognises (Ray::SetFarZone).
    void SetFarZone(const FarZone& zone);
    // Whether the single edge paths, alone and with reflections, pass the
    // far rims of their edges' plates by GrazingPassage: not while the
    // double diffraction is on, whose edge pairs carry the field on past
    // those rims.
    void PassFarRims(bool pass);
    // The double diffractions' passage of their second edge's far rim
    // (DifEdgeDifEdgeRayNF::PassFarRims).
    void PassDoubleFarRims(bool pass);

    // The plate paths.
    RefPlateRayNF refPlate;
    DifEdgeRayNF difEdge;
    RefPlateDifEdgeRayNF refPlateDifEdge;
    DifEdgeRefPlateRayNF difEdgeRefPlate;
    DifEdgeDifEdgeRayNF difEdgeDifEdge;
    // The double diffractions searched at once beside difEdgeDifEdge
    // (DifEdgeDifEdgeRayNF::Settle): three keep a core as busy as four do.
    static constexpr int kPairsAtOnce = 3;
    static_assert(kPairsAtOnce <= DifEdgeDifEdgeRayNF::kSettledTogether,
                  "the pairs searched at once are settled side by side");
    std::array<std::unique_ptr<DifEdgeDifEdgeRayNF>, kPairsAtOnce - 1> difEdgeDifEdgeBeside;
    DifEdgeRefPlateRefPlateRayNF difEdgeRefPlateRefPlate;
    // Beyond the end of an edge upright on the first plate, the paths of
    // difEdgeRefPlateRefPlate with that reflection before the edge (the
    // upright hand-over on, taken on the plate before the edge).
    RefPlateDifEdgeRefPlateRayNF difEdgeRefPlateRefPlateBeyondEnd;
    DifEdgeDifEdgeRefPlateRayNF difEdgeDifEdgeRefPlate;
    DifEdgeRefPlateDifEdgeRayNF difEdgeRefPlateDifEdge;
    DifEdgeDifEdgeDifEdgeRayNF difEdgeDifEdgeDifEdge;
    RefPlateRefPlateDifEdgeRayNF refPlateRefPlateDifEdge;
    // Beyond the end of an edge upright on the second plate, the paths of
    // refPlateRefPlateDifEdge with that reflection after the edge (the
    // upright hand-over on).
    RefPlateDifEdgeRefPlateRayNF refPlateRefPlateDifEdgeBeyondEnd;
    // The ground's images of the edge paths.
    RefPlateDifEdgeRefPlateRayNF refPlateDifEdgeRefPlate;
    // The cylinder and end-cap paths.
    DifRimRayNF difRim;
    RefCapRayNF refCap;
    DifRimDifRimRayNF difRimDifRim;
    RefCylRayNF refCyl;
    DifCylRayNF difCyl;
    RefCylRefCylRayNF refCylRefCyl;
    RefCylDifCylRayNF refCylDifCyl;
    DifCylRefCylRayNF difCylRefCyl;
    DifCylDifCylRayNF difCylDifCyl;
    // The paths over a plate and a cylinder.
    RefPlateRefCylRayNF refPlateRefCyl;
    RefCylRefPlateRayNF refCylRefPlate;
    RefCylDifEdgeRayNF refCylDifEdge;
    DifEdgeRefCylRayNF difEdgeRefCyl;
    DifCylRefPlateRayNF difCylRefPlate;
    RefPlateDifCylRayNF refPlateDifCyl;
    DifCylDifEdgeRayNF difCylDifEdge;
    DifEdgeDifCylRayNF difEdgeDifCyl;

private:
    double frequency_;
    int slopeDiffraction_;
    int cornerDiffraction_;
    FarZone farZone_;
    // multi_[n - 2]: order n; null until asked for.
    std::vector<std::unique_ptr<MultiReflection>> multi_;
};

}  // namespace orvo
