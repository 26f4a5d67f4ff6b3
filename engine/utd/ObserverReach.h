#pragma once
// What the ray searches of many radiators share at one observation point: the
// wire segments of a structure-wide sum all see the same near-field point or
// the same far-field observer of a pattern direction. For each ordered pair
// of plate edges it tells whether a double diffraction over the two can reach
// the point at all, found once for the point instead of once per radiator.
//
// The second diffraction point of such a path lies on the second edge where
// the ray from the first (a point on the first edge or within the fade
// beyond its ends, or moved off it by a small step) meets the second edge's
// Keller cone towards the observer. Over every such point that point keeps
// within an interval of the second edge's line; a pair whose interval misses
// the second edge carries no path. The test depends on the observer and the two edges
// alone, never on the radiator, so a left-out pair is one every radiator's
// search would have found empty.
//
// Points in wavelengths; plate and edge numbers 1-based. One object serves
// one thread.

#include <memory>
#include <vector>

#include "EdgePathSteps.h"
#include "FarZone.h"
#include "Vector3.h"

namespace orvo {

class Edge;
class UTDStructure;

class ObserverReach {
public:
    // The plates of utd (borrowed, unchanged while the object is used) seen
    // from observer, searched by rays of utd's far zone. The pairs are found
    // at the first question.
    ObserverReach(const UTDStructure& utd, const Vector3& observer);
    // The same, searched by rays of the far zone zone.
    ObserverReach(const UTDStructure& utd, const Vector3& observer, const FarZone& zone);

    // False when no double diffraction at edge e of plate a, then at edge g
    // of plate b, can reach the observer.
    bool MayReach(int a, int e, int b, int g);
    // The same for the twin of utd whose gaps under standing plates are
    // closed (UTDStructure::ClosedGaps); null without it.
    ObserverReach* ForClosedGaps() { return closedGaps_.get(); }
    // The same for the twin of utd whose folds near pi/m are corners of
    // images (UTDStructure::ImageCorners); null without it.
    ObserverReach* ForImageCorners() { return imageCorners_.get(); }
    // The same for the observer's mirror image in the ground's plate, which
    // a double diffraction followed by a ground reflection aims at; made at
    // the first question. utd must have a ground plate.
    ObserverReach& ForGroundImage();
    // The same for the plates with their images in the ground
    // (UTDStructure::GroundImage) seen from the observer, or, mirrored, from
    // its mirror image in the ground's plate; null without them. Made at
    // the first question.
    ObserverReach* ForImageStructure(bool mirrored);

    // How far (wavelengths) the searches move the first point off its
    // edge's line at most (a double diffraction 0.01, one followed by a
    // ground reflection 0.001): the ray starts within kOffEdge of the first
    // edge lengthened beyond each end as far as a double diffraction's
    // points fade there (FadeReach).
    static constexpr double kOffEdge = 0.02;

private:
    // Fills the table of every ordered pair of edge slots.
    void FindPairs();
    // The test for a pair of edges.
    bool SecondEdgeReachable(const Edge& first, const Edge& second) const;

    const UTDStructure& utd_;
    const Vector3 observer_;
    // The far zone of the rays that search utd_, whose target for a
    // far-field observer the last diffraction aims at.
    const FarZone farZone_;
    // The slot of edge 1 of each plate (index plate - 1), then the slot
    // count; empty until the first question.
    std::vector<int> firstSlot_;
    // slot count x slot count: 1 where the pair may reach the observer.
    std::vector<unsigned char> reach_;
    // The twins' (ForClosedGaps, ForImageCorners) and the ground image's
    // (ForGroundImage).
    std::unique_ptr<ObserverReach> closedGaps_;
    std::unique_ptr<ObserverReach> imageCorners_;
    std::unique_ptr<ObserverReach> groundImage_;
    // ForImageStructure's, from the observer and from its mirror image.
    std::unique_ptr<ObserverReach> imageStructure_[2];
};

}  // namespace orvo
