#pragma once
// The base of the rays whose plate-edge diffraction follows one or two
// plate reflections (RefPlateDifEdgeRayNF, RefPlateRefPlateDifEdgeRayNF,
// RefPlateDifEdgeRefPlateRayNF): radiator, reflection points R_1..,
// diffraction point on the edge, a reflection point after the edge when
// the path has one, observer. The diffraction point is that of the ray from
// the radiator's image in the reflecting plates to the target: the observer,
// or its mirror image in the plate reflecting after the edge. The diffracted
// field is the image's field at the edge, weighted by each plate's
// reflection coefficients, then diffracted towards the target (and then
// reflected to the observer). Path 1 is the edge path; with corner
// diffraction, paths 2 and 3 run through the edge's start and end corners
// and serve the shadow test of the corner fields. A diffraction point beyond
// the edge still gives a path through the nearer end, which carries only
// the corner fields; so does an edge path whose reflection before or after
// the edge misses that plate, with the corners whose own reflections lie on
// it (a plate thus hands each corner's reflection on to the ground's beyond
// its rim as it does the edge's, and a path and its reverse keep the same
// corners). A path to a far-field
// observer that leaves the edge across the edge's own plate near its plane
// passes that plate's far rim by GrazingPassage (towards the target).
// Lengths in wavelengths; edge numbers and sections 1-based. The wedge state
// lives in the ray's own copy of the edge.

#include <array>

#include "EdgeReflectionRay.h"

namespace orvo {

class ReflectedEdgeRay : public EdgeReflectionRay {
public:
    // The largest number of reflections before the edge.
    static constexpr int kMaxReflections = 2;

    // Section 1 of every path is the edge path's incident section; the
    // sections between reflections are each path's own; with displaced set,
    // the diffraction point (or corner) moved 1e-4 off the edge, a corner
    // also off the plates the edge stands upright on (MoveOffUprightPlates).
    Line GetSection(int i, int s, int displaced) const override;
    // Each section touches the plates at its two ends, and the one leaving
    // the edge the plates it passes by GrazingPassage; a section outside the
    // path is a fatal error.
    int UsesPlate(const Plate& plate, int s) const override;
    // Whether a path with a reflection after the edge takes its hand-over
    // end (HandOverEnd) on the plate reflecting just before the edge rather
    // than on the one after it (off by default): the reverse of the paths
    // that carry two reflections before an edge on beyond the end of the
    // edge standing upright on the second (the diffraction and then two
    // reflections, whose first plate the edge stands on).
    void HandOverBeforeEdge(bool before) { handOverBefore_ = before; }
    // Whether a path with a reflection after the edge also hands over at
    // the end on the plate on the edge's other side (off by default): where
    // the edge stands upright on both plates and ends on each, and both the
    // two reflections followed by a diffraction and the diffraction followed
    // by two reflections are searched, the one carries the edge on beyond
    // the end on the plate after it, the other beyond the end on the plate
    // before it, and neither end diffracts.
    void HandOverOnBothSides(bool both) { handOverBothSides_ = both; }
    // The edge's field while the edge path is open; a corner's while its
    // path is open, times CornerShare, with the edge path open or
    // CarriesCornersAlone; nothing else.
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

protected:
    // frequency in MHz; slope and corner diffraction switches 0 or 1; name
    // (static text) is the class's for its errors.
    ReflectedEdgeRay(double frequency, int slopeDiffraction, int cornerDiffraction,
                     const char* name);

    // The reflections on reflecting[0..count-1] (borrowed, count 1 or 2), in
    // that order, then the diffraction at edge edgeNumber of edgePlate, then
    // the reflection on after (borrowed; null: none), of the ray from source
    // to observer. 1 when the path exists; off the edge only with corner
    // diffraction on.
    int FindReflectedPath(const Plate* const* reflecting, int count, const Plate& edgePlate,
                          int edgeNumber, const Vector3& source, const Vector3& observer,
                          double radius, const Plate* after = nullptr);
    // Reflecting plate k (1-based) of the last path.
    const Plate& ReflectingAt(int k) const { return *reflecting_[static_cast<std::size_t>(k - 1)]; }

    // The debug lines of the edge-diffracted and the corner-diffracted field.
    virtual void PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const = 0;

private:
    // Image k of the path's radiator (image 0 the radiator itself).
    Vector3 Image(int k, const Vector3& radiator) const;
    // True for a single reflection before the edge: a corner whose path is
    // open diffracts on its own while the edge path is blocked, as in the
    // diffraction-reflection, the reverse of the path without a reflection
    // after the edge, and in the twin by the ground of either. Near the fold
    // of two plates reflecting before the edge the corners go with the edge
    // path's order of the reflections, the other order's edge path taking
    // over with its own corners where that one is blocked.
    bool CarriesCornersAlone() const { return count_ == 1; }
    // The number of sections of each path.
    int SectionsOfPath() const { return count_ + (after_ != nullptr ? 3 : 2); }
    // True when the ray from corner 1 (start) or 2 (end) of the edge taken
    // back to the images of source reflects on every plate before the edge
    // within its rim, each point apart from the one before.
    bool ReflectsBeforeEdge(int corner, const Vector3& source) const;
    // True when the ray from corner 1 (start) or 2 (end) of the edge taken
    // to the target reflects on the plate after the edge within its rim.
    bool ReflectsAfterEdge(int corner) const;
    // Reflects field, diffracted at point towards the target, on the plate
    // after the edge towards the observer; nothing without that plate.
    void ReflectAfterEdge(ElecField& field, const Vector3& point) const;
    // The field of the radiator's image at point as the reflections hand it
    // on along path i: the radiator's incident field for the whole path
    // (EdgeIncidence; slope: its slope field along the o-face normal and
    // face vector mirrored alike) at the point's mirror image through the
    // plates, passed through the transparent plates of section 1, then at
    // each reflection mirrored, weighted by the reflection coefficients and
    // passed through those of the next section. Lent from source's pool.
    ElecField* ImageField(EMSource& source, const Vector3& point, int i, bool slope) const;
    // HandOverEnd of the plate reflecting next to the edge (after it unless
    // HandOverBeforeEdge, or else the last before it). Two reflections
    // before the edge on plates at a right angle take it from either plate
    // (HandOverEndBeside).
    int HandOverEndOfPath() const;
    // The image field at corner 1 (start) or 2 (end) along its own path;
    // null when corner (or slope) diffraction is off, the corner is a
    // hand-over end or the corner's path is blocked.
    ElecField* CornerImageField(EMSource& source, int corner, bool slope) const;

    const char* name_;
    std::array<const Plate*, kMaxReflections> reflecting_{};
    int count_ = 1;
    // The plate that reflects after the edge (null: none) and the point the
    // edge diffracts towards: the observer's mirror image in that plate, or
    // the observer.
    const Plate* after_ = nullptr;
    Vector3 target_;
    // Whether the edge path reflects before the edge within the plates'
    // rims (else its reflection points are the planes' crossings and the
    // corner paths take their own in the shadow test).
    bool edgeReflectsBefore_ = true;
    // Whether corner 1 (start) and 2 (end) reflect on the plates before and
    // after the edge: on each side wherever the edge path does, else where
    // the corner's own reflection points lie on those plates.
    std::array<bool, 2> cornerReflects_{true, true};
    // HandOverEndOfPath for the last path, and with HandOverOnBothSides the
    // hand-over end on the plate on the edge's other side (0: none).
    int handOverEnd_ = 0;
    int otherHandOverEnd_ = 0;
    // HandOverBeforeEdge and HandOverOnBothSides.
    bool handOverBefore_ = false;
    bool handOverBothSides_ = false;
};

}  // namespace orvo
