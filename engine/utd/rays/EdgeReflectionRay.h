#pragma once
// The base of the rays over one plate edge and one plate reflection, in
// either order (DifEdgeRefPlateRayNF, RefPlateDifEdgeRayNF): the edge's
// working copy with the path's wedge state, its plate and number, the
// reflecting plate, the slope and corner switches, and the steps their
// searches share. Lengths in wavelengths; edge numbers and sections 1-based.

#include <array>
#include <initializer_list>

#include "Edge.h"
#include "GrazingPassage.h"
#include "MultiBounceRay.h"

namespace orvo {

class EdgeReflectionRay : public MultiBounceRay {
public:
    int UsesCylinder(const Cylinder&, int) const override { return 0; }
    // True when edge stands upright on plate's plane (within the angle in
    // which a corner's fold is a right one): its mirror image there
    // continues it straight beyond the plane.
    static bool StandsUpright(const Edge& edge, const Plate& plate);
    // The end (1 start, 2 end) of edge that lies inside plate (off its rim)
    // where edge stands upright on it, else 0: the edge's image in the plate
    // continues the edge there, so that end is no corner.
    static int UprightEnd(const Edge& edge, const Plate& plate);
    // Whether a path on an edge upright on a plate it reflects on (before
    // or after the edge) keeps that reflection however near the edge it
    // comes: where the paths reflecting on that plate before and after the
    // edge hand over to each other at it. Off by default.
    void HandOverAtUprightEnds(bool on) { uprightHandOver_ = on; }
    // Whether the paths pass the edge's plate's far rim by GrazingPassage
    // (on by default).
    void PassFarRims(bool pass) { grazing_.SetOn(pass); }
    // The shadow test's share of path 1 (false) applies to the whole ray;
    // that of corner path i (2 or 3) is kept for CornerShare (true).
    bool TakePathShare(int i, const Complex& share) override;

protected:
    // frequency in MHz; pathCount empty paths; slope and corner diffraction
    // switches 0 or 1.
    EdgeReflectionRay(double frequency, unsigned pathCount, int slopeDiffraction,
                      int cornerDiffraction);

    // Clears the last path and takes edge edgeNumber of edgePlate and
    // reflectingPlate (all borrowed) for an observing wire of radius. False
    // when the edge is missing or does not diffract.
    bool TakeEdge(const Plate& edgePlate, int edgeNumber, const Plate& reflectingPlate,
                  double radius);
    // Sets d to the point the path from `from` to `to` diffracts at: the
    // Keller point on the edge, else, with corner diffraction on, the nearer
    // end moved 1e-5 inwards (only corner fields then), unless that end is a
    // corner of refusedCorners (null: none is). Beyond end mirroredEnd (0:
    // none) the path runs through that end with corner diffraction off too:
    // FollowMirroredHandOver then decides whether it carries the edge's
    // field, as the edge a hair off upright needs (its own Keller point may
    // leave the edge a little before the mirrored path's does). False when
    // there is no such point or the Keller point lies within 0.001 of
    // `from` or `to`. Only the edge taken's geometry is read: the working
    // copy and its wedge state are left for CopyEdge once the path is
    // complete, as the points do not depend on them, most candidates miss
    // the reflecting plate, and the wedge's turn angles would cost the most
    // of such a search.
    bool FindDiffractionPoint(const Vector3& from, const Vector3& to, const Plate* refusedCorners,
                              Vector3& d, int mirroredEnd = 0);
    // With the upright hand-over on (HandOverAtUprightEnds), UprightEnd of
    // the edge taken on plate; else 0. That end diffracts nothing, and a Keller
    // point beyond it still gives the path through it, which carries the
    // far corner's field on while the paths reflecting on the plate on the
    // edge's other side carry the edge's field. At an end on the plate's
    // rim the plate does not hold the image on every side of the end, and
    // that end diffracts as any other.
    int HandOverEnd(const Plate& plate) const;
    // HandOverEnd of next, the plate reflecting next to the edge; where that
    // gives none and other (null: none), the plate the path reflects on just
    // before or after next, meets next at a right angle (SwapAtRightAngle),
    // HandOverEnd of other: the two mirrorings commute, so the path in
    // either order has the same continuation beyond the end (the edge's
    // image in the plate it stands upright on), and that end diffracts
    // nothing in either order.
    int HandOverEndBeside(const Plate& next, const Plate* other) const;
    // True when a ray reflected on first and then on second may do so
    // however near the two points come: the planes meet at a right angle
    // within the wider of the plates' image-corner tolerances
    // (Plate::ImageCornerTolerance, a share of pi/2), so the mirrorings
    // commute and, as the points run into the planes' common line, the path
    // in the other order reaches the same image and takes over.
    static bool SwapAtRightAngle(const Plate& first, const Plate& second);
    // True when the planes of first and second meet at a right angle within
    // the angle in which a corner's fold is a right one
    // (Edge::kImageCornerTolerance of pi/2): the two mirrorings commute, and
    // a corner's path may take the two reflections in either order.
    static bool CornersSwapAtRightAngle(const Plate& first, const Plate& second);
    // Where the path reflects on the plate after the edge and end is its
    // HandOverEnd there: makes the path take the edge's field as the path
    // reflecting before the edge hands it over, by that path's Keller point
    // on the edge's line for the ray from mirroredFrom (the image that path
    // diffracts from, the radiator's mirrored in that plate) to `to` (the
    // point it diffracts towards). This path carries the field while that
    // point lies beyond end, the other while it lies on the edge: on an
    // edge a hair off upright the two paths' own Keller points leave the
    // edge at slightly different directions, and one decision keeps the
    // field carried once in every direction. Where it differs from this
    // path's own Keller point (within a hair of end), d becomes end moved
    // 1e-5 inwards. False when the path then carries nothing: corner
    // diffraction off (also for a path FindDiffractionPoint ran through end).
    bool FollowMirroredHandOver(int end, const Vector3& mirroredFrom, const Vector3& to,
                                Vector3& d);
    // Where the path reflects on the plate before the edge and end is its
    // HandOverEnd there, with d its Keller point on the edge: a point at end
    // itself (within a hair) goes to the path reflecting after the edge, as
    // FollowMirroredHandOver decides, so that one path carries the edge's
    // field however the roundings place the point. The path then runs
    // through end moved 1e-5 inwards and carries the far corner's field
    // alone. False when it then carries nothing: corner diffraction off.
    bool PassEndToImage(int end, Vector3& d);
    // True when keller, a Keller point on the edge's line, lies beyond its
    // end (1 start, 2 end) or within a hair of it.
    bool PastHandOverEnd(int end, const Vector3& keller) const;
    // Finds what of the fields diffracted at d and at the edge's corners
    // towards target passes the edge's plate's far rim (GrazingPassage;
    // through as there), once the working copy holds the path's wedge.
    void PassFarRim(const Vector3& d, const Vector3& target, const Plate* through);
    // Moves corner, an end of the edge taken, 1e-5 along the edge into it
    // where the edge stands upright on one of plates (nulls skipped): the
    // corner then lies on that plate's plane, which the shadow test of the
    // sections to and from the corner would otherwise meet at their very
    // ends, blocking or passing its field by the roundings.
    void MoveOffUprightPlates(Vector3& corner, std::initializer_list<const Plate*> plates) const;
    // Makes edge_ the working copy of the edge taken, its wedge set for the
    // ray from `from` to `to` (the points FindDiffractionPoint was given).
    void CopyEdge(const Vector3& from, const Vector3& to);
    // Sets reflection to where the line from d to image meets the reflecting
    // plate; false when it misses the plate or meets it within 0.001 of d
    // (however near, with the upright hand-over on, for a point on an edge
    // upright on the plate).
    // Where the edge ends at a corner of the reflecting plate, joined at an
    // angle other than a right one and lit from between the plates, a path
    // through that end reflects there, and no distance is required. With
    // passFoldRim set, where the edge stands upright on the reflecting plate
    // (UprightDepth above 0) and ends at a corner of that plate, a reflection
    // point near that corner passes the plate's rim through it by
    // FoldRimPassage (its share then RimShare()), on the plate or just
    // beyond it, still 0.001 from d unless farObserver is set (the path's
    // observer stands in the far zone), where it may come however near d.
    bool FindReflectionPoint(const Vector3& d, const Vector3& image, Vector3& reflection,
                             bool passFoldRim = false, bool farObserver = false);
    // The share of corner 1 (start) or 2 (end)'s field that passes what
    // lies beside its path: 1 while the edge path is open, whose share the
    // ray's field takes whole; else the corner path's own share (its leg
    // to or from a ground reflection passing an edge by the knife edge), as
    // the corner then diffracts on its own, and a path and its reverse take
    // the same share for it. 1 where the shadow test gave none.
    Complex CornerShare(int corner) const;
    // The share of the last path's field that passes the reflecting plate's
    // rim beside the end of an upright join (1 elsewhere).
    const Complex& RimShare() const { return rimShare_; }
    // The unit vector from end_, a corner of the reflecting plate, into that
    // plate along the bisector of its sides there.
    Vector3 IntoReflectingPlate() const;
    // True when the ray reflected at end_ (towards image's mirror image, the
    // ray's previous image) arrives on the side of the edge's plate where the
    // reflecting plate lies: a ray from beyond the edge's plate would have
    // passed through it.
    bool ArrivesBesideReflectingPlate(const Vector3& image) const;
    // The point the shadow tests take for the reflection point reflection:
    // a reflection at a corner of the reflecting plate moved 1e-4 into the
    // plate, off the rims of the plates meeting there; else reflection.
    Vector3 ShadowReflectionPoint(const Vector3& reflection) const;
    // True when the edge taken meets the reflecting plate's plane at an
    // angle: neither in it nor upright on it (where its mirror image
    // continues it straight beyond its end).
    bool JoinsAtAnAngle() const;
    // How upright the edge taken stands on the reflecting plate: 1 within
    // the band of upright joins, falling linearly to 0 at twice its angle.
    double UprightDepth() const;
    // The unit vector along the edge taken from end_ into the edge.
    Vector3 IntoEdge() const;
    // The share of a path that reflects at the edge's end: 0 at the edge of
    // the band of upright joins, where the image of the edge takes over,
    // rising linearly to 1 at twice that angle; 1 for any other path. The
    // end's corner field thus fades in as the join leaves the right angle,
    // also where a side not square to a right-angled fold leaves it (a fold
    // itself near the right angle is blended whole:
    // UTDStructure::BlendImageCorners).
    double EndJoinShare() const;
    // True when d and image lie on opposite sides of the reflecting plate's
    // plane: a ray between them can reflect on it.
    bool FacesImage(const Vector3& d, const Vector3& image) const;
    // True when the edge path's reflection next to the edge (the line from
    // d to image) misses the reflecting plate only by lying beyond its rim,
    // corner diffraction is on and neither end of the edge lies on that
    // plate's rim: the corners may still reflect on it, and the path then
    // carries their fields alone.
    bool MissesBeyondRim(const Vector3& d, const Vector3& image) const;
    // Sets onP and onR to where the ray from `from` reflects on p and then on
    // r to reach `to` (each where the ray meets that plate's plane); false
    // unless both lie on their plates.
    static bool ReflectsInTurn(const Plate& p, const Plate& r, const Vector3& from,
                               const Vector3& to, Vector3& onP, Vector3& onR);
    // Sets point to where the ray from q towards image reflects on plate;
    // false when it misses the plate or reflects within 0.001 of q.
    static bool ReflectsFrom(const Plate& plate, const Vector3& q, const Vector3& image,
                             Vector3& point);
    // As ReflectsFrom for the reflection on plate next to one on other at q
    // (before or after it), but however near q where the two meet at a
    // right angle (SwapAtRightAngle): as the points run into the fold, the
    // path in the other order reaches the same image and takes over.
    static bool ReflectsBesideFold(const Plate& plate, const Plate& other, const Vector3& q,
                                   const Vector3& image, Vector3& point);
    // Non-zero when section s touches plate: section 1 touches the plate the
    // path meets first, section 3 the one it meets second, section 2 both.
    // Any other section is a fatal error naming rayName.
    int UsesPlateInTurn(const Plate& plate, int s, const Plate* first, const Plate* second,
                        const char* rayName) const;
    // The debug lines: while the path diffracts on the edge, edgeFormat
    // (three %i) with a, b and c and edgeField; with corner diffraction on,
    // cornerFormat and cornerField.
    void PrintLabelLines(const char* edgeFormat, const char* cornerFormat, int a, int b, int c,
                         const ElecField& edgeField, const ElecField& cornerField) const;

    const Plate* edgePlate_ = nullptr;
    const Plate* reflectingPlate_ = nullptr;
    int edgeNumber_ = 0;
    int cornerDiffraction_;
    int slopeDiffraction_;
    // 0 when the Keller point lies beyond the edge and the path runs through
    // the nearer end.
    int onEdge_ = 1;
    // The edge's end nearer to the Keller point (the end the path runs
    // through while onEdge_ is 0), and whether the path reflects there.
    Vector3 end_;
    bool reflectsAtEnd_ = false;
    Complex rimShare_{1.0, 0.0};
    // TakePathShare's shares of corner 1 (start) and 2 (end).
    std::array<Complex, 2> cornerShares_{};
    // HandOverAtUprightEnds.
    bool uprightHandOver_ = false;
    // What passes the edge's plate's far rim (PassFarRim).
    EdgeGrazing grazing_;
    // The edge taken (borrowed) and, once a path is found, its working copy
    // with the path's wedge state.
    const Edge* taken_ = nullptr;
    Edge edge_{Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0)};
};

}  // namespace orvo
