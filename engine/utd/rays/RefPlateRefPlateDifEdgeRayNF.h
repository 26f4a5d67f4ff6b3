#pragma once
// Two plate reflections followed by a plate-edge diffraction: radiator,
// reflection points on the first and the second plate, diffraction point on
// the edge, observer (ReflectedEdgeRay with two reflections). In a corner
// of two plates it diffracts, at the edges, the field of the images two
// mirrorings away, and so bounds the fields that reach the observer after
// three reflections. Where the edge stands upright on the second plate and
// ends on it, the edge's mirror image in that plate continues it straight:
// as the diffraction point leaves the edge across that end, the second
// reflection passes from before the edge to after it, so the reflection,
// diffraction and reflection on the two plates in turn
// (RefPlateDifEdgeRefPlateRayNF) carries the path on beyond the end. The
// paths keep that reflection however near the edge it comes; where the
// plate ends with the edge (a trihedral's corner) the end's corner field
// bridges the edge's field, as at a free end. On plates at a right angle
// the two mirrorings commute, and each corner's path takes the order in
// which the line from the corner to the radiator's image meets the two
// planes on the plates, whichever order the edge's own path takes: near the
// plates' common line the two differ, and a corner traced in the edge's
// order would cross the other plate and be blocked. Debug labels
// "RPRPDE ED" and "RPRPDE CD".

#include <array>

#include "ReflectedEdgeRay.h"

namespace orvo {

class RefPlateRefPlateDifEdgeRayNF : public ReflectedEdgeRay {
public:
    // frequency in MHz; slope and corner diffraction switches 0 or 1.
    RefPlateRefPlateDifEdgeRayNF(double frequency, int slopeDiffraction, int cornerDiffraction);
    ~RefPlateRefPlateDifEdgeRayNF() override = default;

    // The reflections on first and second, then the diffraction at edge
    // edgeNumber of edgePlate (all borrowed), of the ray from source to
    // observer. 1 when the path exists; off the edge only with corner
    // diffraction on.
    int FindPaths(const Plate& first, const Plate& second, const Plate& edgePlate, int edgeNumber,
                  const Vector3& source, const Vector3& observer, double radius);

    // True when edge edgeNumber of edgePlate stands upright on second (within
    // the angle in which a corner's fold is a right one) and ends on second
    // (at a corner, on its rim or inside): the paths then hand over there to
    // those that reflect on second after the edge.
    static bool HandsOverAtUprightEnd(const Plate& second, const Plate& edgePlate, int edgeNumber);

    // The debug lines: first and second plate, edge's plate, edge number and
    // the edge-diffracted or the corner-diffracted field.
    void PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const override;

    // As ReflectedEdgeRay's; a corner's path traced in the other order has
    // its first section end, and its third start, kOffPlane short of the
    // plate it meets there (the shadow test takes the plates by the edge
    // path's order).
    Line GetSection(int i, int s, int displaced) const override;

private:
    // Where the two reflecting plates meet at a right angle and the path
    // through corner (1 start, 2 end) in the edge path's order misses them,
    // retraces it in the other order when that one meets both on the plates.
    void TraceCornerInOrder(int corner);

    // How far (wavelengths) the swapped corner paths' sections stop short
    // of the plates they meet.
    static constexpr double kOffPlane = 1e-4;

    // Whether corner 1 (start) and 2 (end) run in the other order.
    std::array<bool, 2> swappedCorner_{false, false};
};

}  // namespace orvo
