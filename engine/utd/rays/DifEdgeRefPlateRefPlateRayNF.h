#pragma once
// A plate-edge diffraction followed by two plate reflections: radiator,
// diffraction point on the edge, reflection points on the first and the
// second reflecting plate, observer. The diffraction point is that of the ray
// to the observer's image in the second plate and then in the first; the
// field is diffracted to that image and then reflected twice. With corner
// diffraction, paths 2 and 3 run through the edge's start and end corners,
// each reflecting where its own ray to that image meets the first plate's
// plane and then where the ray on to the observer's image in the second
// meets the second plate's, and serve the shadow test of the corner fields.
// A diffraction point beyond the edge still gives a path through the nearer
// end, which carries only the corner-diffracted fields; so does an edge path
// whose first reflection misses that plate beyond its rim, with the corners
// whose own reflections lie on both plates: the reverse of the two
// reflections before an edge (RefPlateRefPlateDifEdgeRayNF), which keeps the
// same corners. Where the edge stands upright on the first plate and ends
// on it, the edge's mirror image in that plate continues it straight: as
// the diffraction point leaves the edge across that end, the reflection on
// that plate passes from after the edge to before it, and the reflection,
// diffraction and reflection on the two plates in turn (with its hand-over
// end on the plate before the edge, ReflectedEdgeRay::HandOverBeforeEdge)
// carries the path on beyond the end, as the reverse of the two
// reflections before the edge hands over. That end diffracts nothing, and
// the first reflection is kept however near the edge it comes. On plates at
// a right angle a corner's path takes the two reflections in the other
// order where the edge path's order misses the plates, as the reverse does,
// and the edge path's second reflection may come however near the first
// at their fold. A path to a far-field observer that leaves the edge across
// the edge's own plate near its plane passes that plate's far rim by
// GrazingPassage (towards the observer's second image), as the reverse's
// path leaving its edge does, unless the first plate is joined to the
// edge's plate and reflects the wave along its face. No label. Lengths in wavelengths; edge
// numbers and sections 1-based. The wedge state lives in the ray's own copy
// of the edge.

#include <array>

#include "EdgeReflectionRay.h"

namespace orvo {

class DifEdgeRefPlateRefPlateRayNF : public EdgeReflectionRay {
public:
    // frequency in MHz; corner diffraction switch 0 or 1.
    DifEdgeRefPlateRefPlateRayNF(double frequency, int cornerDiffraction);
    ~DifEdgeRefPlateRefPlateRayNF() override = default;

    // The diffraction at edge edgeNumber of edgePlate, then the reflections
    // on first and on second (all borrowed), of the ray from source to
    // observer. 1 when the path exists: the diffraction point on the edge
    // (else, with corner diffraction on, its nearer end), both reflection
    // points on their plates (else the corner-only path above) and every two
    // consecutive points at least 0.001 apart (but the diffraction and the
    // first reflection on an edge upright on the first plate, and the two
    // reflections on plates at a right angle).
    int FindPaths(const Plate& edgePlate, int edgeNumber, const Plate& first, const Plate& second,
                  const Vector3& source, const Vector3& observer, double radius);

    // With displaced set, the diffraction point (or corner) moved 1e-4 off
    // the edge, a corner also off the plates the edge stands upright on
    // (MoveOffUprightPlates); the sections on either side of a reflection
    // at the edge's end take that reflection moved into the first plate. A
    // corner's path in the other order has its second section end, and its
    // last start, 1e-4 short of the plate it meets there (the shadow test
    // takes the plates by the edge path's order).
    Line GetSection(int i, int s, int displaced) const override;
    // The edge's plate (a half plane's only) at sections 1 and 2, the first
    // plate at 2 and 3, the second at 3 and 4, and at section 2 the plates
    // it passes by GrazingPassage.
    int UsesPlate(const Plate& plate, int s) const override;
    // Nothing unless the edge path is open; a corner whose path is blocked
    // adds nothing.
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

private:
    // The observer's images in the second plate and then in the first.
    Vector3 FirstImage(const Vector3& observer) const;
    Vector3 SecondImage(const Vector3& observer) const;
    // True when the ray from corner 1 (start) or 2 (end) of the edge taken
    // towards the observer's second image reflects on the first plate within
    // its rim, and on towards the first image on the second plate within
    // its rim, each point apart from the one before.
    bool CornerReflectsOnBoth(int corner, const Vector3& observer) const;
    // True when corner 1 (start) or 2 (end) adds its field: its path is
    // open, it reflects on both plates and it is not the end handed over to
    // the edge's image (HandOverEndBeside).
    bool CornerAdds(int corner) const;
    // Reflects field, diffracted at point towards the observer's second
    // image, on both plates towards observer, each at the crossing of the
    // ray from point with that plate's plane.
    void ReflectTwice(ElecField& field, const Vector3& point, const Vector3& observer) const;

    const Plate* second_ = nullptr;
    // Whether the edge path reflects on the first plate within its rim (else
    // its reflection points are the planes' crossings and only its corners
    // carry fields).
    bool edgeReflects_ = true;
    // Whether corner 1 (start) and 2 (end) reflect on both plates: wherever
    // the edge path does, else where the corner's own reflection points lie
    // on them.
    std::array<bool, 2> cornerReflects_{true, true};
    // HandOverEndBeside of the first plate (the second beside it) for the
    // last path; there the path follows the hand-over decision of the
    // reflection, diffraction and reflection (FollowMirroredHandOver).
    int handOverEnd_ = 0;
    // Whether the path of corner 1 (start) and 2 (end) reflects on the two
    // plates in the other order (on plates at a right angle).
    std::array<bool, 2> swappedCorner_{false, false};
};

}  // namespace orvo
