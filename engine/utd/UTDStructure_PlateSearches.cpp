// The ray searches over plates alone.
#include <algorithm>
#include <array>
#include <vector>

#include "EMSource.h"
#include "ObserverReach.h"
#include "Plate.h"
#include "RaySearch.h"
#include "SearchRays.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// The field-component words of the plate paths (the slope and corner words
// choose the terms of the thread's edge-diffraction rays, SearchRays.h).
constexpr int kSingleReflectionWord = UTDFieldComponents::kSingleReflection;
constexpr int kSingleDiffractionWord = UTDFieldComponents::kSingleDiffraction;
constexpr int kDoubleReflectionWord = 7;
constexpr int kReflectionDiffractionWord = 8;
constexpr int kDiffractionReflectionWord = 9;
constexpr int kDoubleDiffractionWord = UTDFieldComponents::kDoubleDiffraction;

// Single reflections on every plate but the ground's, whose reflection the
// path finder takes from the ground itself.
void SearchRefPlate(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    RefPlateRayNF& ray = search.rays.refPlate;
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        if (a == utd.GroundPlateIndex()) continue;
        ray.FindPaths(*utd.GetPlate(a), search.source.Location(), search.point, search.radius);
        search.AddOpenPaths(ray);
    }
}

// Diffraction at every diffracting edge of every plate; the ground plate's
// edges do not diffract. An edge standing on the ground has no corner at
// its foot, where its image continues it (DifEdgeRayNF::StandOn).
void SearchDifEdge(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    DifEdgeRayNF& ray = search.rays.difEdge;
    ray.StandOn(utd.GetGroundPlate());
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

// The sequences of plates of the multiple-reflection search, walked from
// the observer backwards: the last plate outermost, the first innermost,
// which is the order of an odometer whose first counter turns fastest. The
// beam of the reflections chosen so far (ReflectionBeam) must meet each
// further plate, and the radiator must lie in the beam of the whole
// sequence; a sequence that fails is dropped with every sequence that ends
// as it does, and the ray is offered only those that remain.
class MultiReflectionWalk {
public:
    MultiReflectionWalk(const RaySearch& search, int order)
        : search_(search),
          multi_(search.rays.Multi(order)),
          order_(order),
          location_(search.source.Location()) {
        const UTDStructure& utd = search.utd;
        multi_.hulls.resize(static_cast<std::size_t>(utd.PlateCount()));
        for (int p = 1; p <= utd.PlateCount(); ++p) {
            ReflectionBeam::ConvexHull(*utd.GetPlate(p), Hull(p));
        }
    }

    // Chooses plate k of the sequence (order down to 1) and goes on to the
    // plates before it.
    void Choose(int k) {
        const UTDStructure& utd = search_.utd;
        const std::size_t slot = static_cast<std::size_t>(k - 1);
        for (int p = 1; p <= utd.PlateCount(); ++p) {
            // No plate follows itself.
            if (k < order_ && p == multi_.counters[slot + 1]) continue;
            const Plate& plate = *utd.GetPlate(p);
            ReflectionBeam& beam = multi_.beams[slot];
            if (k == order_) {
                beam.Start(search_.point, plate, Hull(p));
            } else if (!beam.Continue(multi_.beams[slot + 1], plate, Hull(p))) {
                continue;
            }
            multi_.counters[slot] = p;
            multi_.plates[slot] = &plate;
            if (k > 1) {
                Choose(k - 1);
            } else if (beam.Reaches(location_)) {
                multi_.ray.FindPaths(multi_.plates.data(), order_, location_, search_.point,
                                     search_.radius);
                search_.AddOpenPaths(multi_.ray);
            }
        }
    }

private:
    std::vector<Vector3>& Hull(int plate) {
        return multi_.hulls[static_cast<std::size_t>(plate - 1)];
    }

    const RaySearch& search_;
    SearchRays::MultiReflection& multi_;
    int order_;
    Vector3 location_;
};

// Reflections on every sequence of order plates (the ground plate among
// them) in which no plate follows itself and which a ray from the radiator
// to the point can take.
void SearchRPMulti(const RaySearch& search, int order) {
    if (search.utd.PlateCount() < 2) return;
    MultiReflectionWalk(search, order).Choose(order);
}

// Reflection on every plate a (the ground plate among them), then
// diffraction at every diffracting edge of every other plate b. The paths
// over the ground on an edge standing on it hand the edge's field over at
// its foot to the paths reflecting after the edge
// (EdgeReflectionRay::HandOverAtUprightEnds), near the structure as towards
// the far zone: the structure with its image has one edge there.
void SearchRefPlateDifEdge(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    RefPlateDifEdgeRayNF& ray = search.rays.refPlateDifEdge;
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& reflecting = *utd.GetPlate(a);
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            if (b == a) continue;
            const Plate& edgePlate = *utd.GetPlate(b);
            ray.HandOverAtUprightEnds(a == utd.GroundPlateIndex());
            for (int e = 1; e <= edgePlate.EdgeCount(); ++e) {
                if (!edgePlate.GetSide(e)->IsActive()) continue;
                ray.FindPaths(reflecting, edgePlate, e, location, search.point, search.radius);
                search.AddOpenPaths(ray);
            }
        }
    }
}

// Diffraction at every diffracting edge of a plate b, then reflection on
// every other plate a (the ground plate among them), handing over at the
// foot of an edge standing on the ground as SearchRefPlateDifEdge's paths do.
void SearchDifEdgeRefPlate(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    DifEdgeRefPlateRayNF& ray = search.rays.difEdgeRefPlate;
    const Vector3 location = search.source.Location();
    for (int b = 1; b <= utd.PlateCount(); ++b) {
        const Plate& edgePlate = *utd.GetPlate(b);
        for (int a = 1; a <= utd.PlateCount(); ++a) {
            if (a == b) continue;
            const Plate& reflecting = *utd.GetPlate(a);
            ray.HandOverAtUprightEnds(a == utd.GroundPlateIndex());
            for (int e = 1; e <= edgePlate.EdgeCount(); ++e) {
                if (!edgePlate.GetSide(e)->IsActive()) continue;
                ray.FindPaths(edgePlate, e, reflecting, location, search.point, search.radius);
                search.AddOpenPaths(ray);
            }
        }
    }
}

// Diffraction at every diffracting edge, then at every other one (an edge
// of the same plate or of another). The pairs are searched a few at once
// (DifEdgeDifEdgeRayNF::Settle), their paths added in the order of the
// pairs.
class DoubleDiffractionSearch {
public:
    explicit DoubleDiffractionSearch(const RaySearch& search)
        : search_(search), location_(search.source.Location()) {
        rays_[0] = &search.rays.difEdgeDifEdge;
        for (int k = 1; k < SearchRays::kPairsAtOnce; ++k) {
            rays_[k] = search.rays.difEdgeDifEdgeBeside[static_cast<std::size_t>(k - 1)].get();
        }
    }

    void Run() {
        const UTDStructure& utd = search_.utd;
        for (int a = 1; a <= utd.PlateCount(); ++a) {
            const Plate& first = *utd.GetPlate(a);
            for (int b = 1; b <= utd.PlateCount(); ++b) {
                const Plate& second = *utd.GetPlate(b);
                for (int e = 1; e <= first.EdgeCount(); ++e) {
                    if (!first.GetSide(e)->IsActive()) continue;
                    for (int g = 1; g <= second.EdgeCount(); ++g) {
                        if ((b == a && g == e) || !second.GetSide(g)->IsActive()) continue;
                        if (search_.reach != nullptr && !search_.reach->MayReach(a, e, b, g)) {
                            continue;
                        }
                        Offer(first, second, e, g);
                    }
                }
            }
        }
        Settle();
    }

private:
    // A pair that carries no path adds nothing; the others wait for a full
    // set of rays.
    void Offer(const Plate& first, const Plate& second, int e, int g) {
        if (!rays_[begun_]->Begin(first, second, e, g, location_, search_.point)) return;
        if (++begun_ == SearchRays::kPairsAtOnce) Settle();
    }

    void Settle() {
        DifEdgeDifEdgeRayNF::Settle(rays_.data(), begun_);
        for (int k = 0; k < begun_; ++k) search_.AddOpenPaths(*rays_[static_cast<std::size_t>(k)]);
        begun_ = 0;
    }

    const RaySearch& search_;
    const Vector3 location_;
    std::array<DifEdgeDifEdgeRayNF*, SearchRays::kPairsAtOnce> rays_{};
    int begun_ = 0;
};

}  // namespace

void SearchDoubleDiffraction(const RaySearch& search) { DoubleDiffractionSearch(search).Run(); }

void SearchPlatePaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.IsOn(kSingleReflectionWord)) SearchRefPlate(search);
    if (words.IsOn(kSingleDiffractionWord)) SearchDifEdge(search);
    if (words.IsOn(kDoubleReflectionWord)) SearchRPMulti(search, 2);
    if (words.IsOn(kReflectionDiffractionWord)) SearchRefPlateDifEdge(search);
    if (words.IsOn(kDiffractionReflectionWord)) SearchDifEdgeRefPlate(search);
    if (words.IsOn(kDoubleDiffractionWord) && !DiffractsTwiceWithGroundImage(search.utd)) {
        SearchDoubleDiffraction(search);
    }
    const UTDFieldComponents::ReflectionOrders orders = words.HigherReflectionOrders();
    for (int order = orders.first; order <= orders.last; ++order) SearchRPMulti(search, order);
    SearchTriplePlatePaths(search);
}

}  // namespace orvo
