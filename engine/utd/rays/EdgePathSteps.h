#pragma once
// Steps shared by the ray classes whose paths meet plate edges more than
// once, or an edge and plates: the test that skips an edge pair before the
// search iterates, the start of the iteration on the next edge, the spacing
// test of the points found, their fades at the edges' ends and corners, the
// sections a path's plates touch, the point a later diffraction sees its
// source at, a diffraction of a ray's field, the corner a path beyond an
// edge's end runs through, the crossing of a plate's plane, and a
// reflection of a field formed at a mirror image.
// Lengths in wavelengths; the edges are the rays' own working copies.

#include <initializer_list>

#include "Line.h"
#include "Vector3.h"

namespace orvo {

class Edge;
class ElecField;
class Plate;

// False when no diffraction point on next of a ray to target can lie on
// next's segment while the ray comes from within offset of previous's
// segment lengthened by along beyond both its ends (a point on a previous
// edge or within the fade beyond its ends, moved off it, or its mirror image
// on previous): the Keller point on next lies between the feet of the ray's
// two ends on next's line. A search skips such a pair before it iterates.
// beyond: how far beyond next's ends (wavelengths) the point still counts
// (by default the widening of the box test, 1e-6 per coordinate).
bool NextEdgeReachable(const Line& previous, const Line& next, const Vector3& target, double offset,
                       double beyond = 1e-5, double along = 0.0);

// How far (wavelengths) beyond an edge's start and beyond its end a point
// may lie on the edge's line.
struct EndReach {
    double start;
    double end;
};

// NextEdgeReachable with each end's own reach: previous lengthened by along
// (the ray comes from within offset of it), the point on next counting up
// to beyond past next's ends.
bool NextEdgeReachable(const Line& previous, const EndReach& along, const Line& next,
                       const EndReach& beyond, const Vector3& target, double offset);

// The span [low, high] (wavelengths along next's line from its start) that
// holds the Keller point on next's line of every ray to target from a point
// within offset of the segment from p0 to p1. False when nothing bounds it:
// such a point may lie on next's line where target does too.
bool KellerSpan(const Vector3& p0, const Vector3& p1, double offset, const Line& next,
                const Vector3& target, double& low, double& high);

// How far (wavelengths) a path without corner terms fades about an edge's
// end and beyond its nearest spacing (CornerFade, SpacingFade), unless the
// ray between two consecutive edges that meet there crosses free space.
constexpr double kFadeWidth = 0.5;

// How far beyond an edge's ends (wavelengths) a search's pre-filter lets a
// diffraction point lie: the fade's width (kFadeWidth), and a margin that
// covers the settled iteration's last move and the roundings.
constexpr double kFadeReach = kFadeWidth + 1e-3;

// Which of an edge's ends (start, end) a neighbouring edge of the path (the
// edge before or after it) shares with it across free space (neither lies
// in a plane of the other's faces: two plates of a fold, at its end).
struct SharedEnds {
    bool start;
    bool end;
};

// How two consecutive edges of a path meet: at no corner, at a corner across
// free space or at a corner along a face.
enum class EdgeMeeting { kApart, kAcrossFreeSpace, kAlongFace };

// How consecutive edges first and second meet, and the ends of each that
// the other shares across free space; it depends on the two edges alone.
struct CornerMeeting {
    SharedEnds first;
    SharedEnds second;
    EdgeMeeting meeting;
};
CornerMeeting MeetingAtCorners(const Edge& first, const Edge& second);

// How far beyond each of an edge's ends (wavelengths) a path's point on it
// keeps a share of its field (CornerFade with shared and minimum), with the
// margin of kFadeReach: minimum at an end shared across free space, else
// kFadeWidth. A search that lets its points lie no farther skips only paths
// that fade out entirely.
EndReach FadeReach(const SharedEnds& shared, double minimum);

// The share of its field a path without corner terms keeps for its
// diffraction point d on edge's line: whole farther than kFadeWidth inside
// the edge, half at an end, none kFadeWidth beyond it, and smooth between
// (SmoothStep). The field of a truncated edge falls through half at its end
// as the end's own diffraction takes over, which these paths do not carry;
// a share that stepped there would draw a step in every pattern whose
// direction moves the point past the end. An end shared across free space
// (shared, MeetingAtCorners) is no free end: there the points of
// both edges close in on the corner together, each ray leaves its face at
// an angle, and SpacingFade takes the field away as they close in. The
// share is whole up to that corner and none minimum (the nearest spacing of
// consecutive points) beyond it. Along a face (two edges of one plate) the
// ray grazes both faces, in the transition of either edge, and the fade
// takes kFadeWidth.
double CornerFade(const Edge& edge, const Vector3& d, const SharedEnds& shared, double minimum);

// The share of its field a path keeps for the spacing of consecutive
// diffraction points d1 and d2 on edges that meet as meeting says. Where
// the edges share a corner the points close in on it together, where the
// rays' fields (of caustics at the edges) stop meaning anything and the
// corner's diffraction takes over: across free space (CornerFade) none
// nearer than half minimum and whole from minimum on; along a face none
// nearer than minimum and whole from minimum + kFadeWidth on; smooth
// between. Edges that share no corner keep their points as far apart as the
// edges lie (a plate's edge and its image in a ground near it, whose path is
// the ray the ground reflects between the edge's diffractions): whole from
// minimum on, none nearer.
double SpacingFade(EdgeMeeting meeting, const Vector3& d1, const Vector3& d2, double minimum);

// The first estimate of a point on next after a diffraction on previous:
// next's start, unless previous ends there (the iteration would start at a
// corner of both), then next's end.
Vector3 StartOn(const Edge& next, const Edge& previous);

// True when each of points lies at least minimum from the one before.
bool ConsecutivelyApart(std::initializer_list<Vector3> points, double minimum);

// 1 when section s of a path (1-based) touches a plate at one of its
// interactions: touching holds, in path order, whether interaction k
// touches the plate, and interaction k lies between sections k and k + 1.
int TouchesSection(std::initializer_list<bool> touching, int s);

// Where a diffraction at point sees the source of its ray after a
// diffraction at previous's point: moved distance off previous's wedge, or,
// for a half plane (whose only face would hold the point), 0.001 back
// towards before, the point the ray came from.
Vector3 OffEdgeSource(const Edge& previous, const Vector3& point, const Vector3& before,
                      double distance);

// True when point lies farther than OffEdgeSource's step back (0.001
// wavelength) from the plane of every face of edge: a ray from there meets
// the edge from one side of each face without help, and a diffraction at
// edge takes it from the point itself, so that its shadow boundary lies
// where the straight ray from point past the edge does.
bool OffFacePlanes(const Edge& edge, const Vector3& point);

// The point a diffraction at at on previous aims at for the next point of
// its ray, point, which may lie exactly in a plane of previous's faces (a
// ray between two edges of one plate runs along its face), where the
// roundings alone would decide on which side of the face the ray runs and
// whether a wedge's face hides it: for a half plane, point moved across the
// ray as far as OffEdgeSource moves the next diffraction's source off at
// (back towards before, the point the ray came from), so that both
// diffractions take the ray on the same side; for a wedge of several faces,
// point moved as far off a face it lies on, to the free side (the ray runs
// along the face, outside the metal: the wedge's free space as the ray's
// source sees it; previous's wedge state is set for before and point).
// Otherwise point itself.
Vector3 SameSideTarget(Edge& previous, const Vector3& at, const Vector3& point,
                       const Vector3& before);

// Replaces field, the incident field at d, by the field that edge diffracts
// from a ray from p1 to p2 (no corner terms); sets edge's wedge state for
// the ray first. distanceFactor multiplies the distance parameter
// (ShadowBoundaryWaves). slope, when given, is the incident field's slope
// field at d (SlopeAt), whose slope diffraction is added; it is used up. A
// wedge with no exterior clears the field.
void DiffractAt(Edge& edge, ElecField& field, const Vector3& p1, const Vector3& d,
                const Vector3& p2, int onEdge, double distanceFactor = 1.0,
                ElecField* slope = nullptr);

// How near the ray from before over d to after runs to the shadow boundary
// of a diffraction at d, where it goes on straight: e^(-x / w), x = k L (1 -
// cos psi) the argument of the transition function there, psi the angle
// between the ray's two legs, L = a b / (a + b) of their lengths a and b
// (wavelengths) and w a small fixed width (a tenth of a degree off the
// boundary for L of a wavelength). 1 on the boundary, smooth in both legs'
// directions, and the same for the reversed ray.
double ShadowBoundaryNearness(const Vector3& before, const Vector3& d, const Vector3& after);

// The distance parameter (Edge::EdgeDistanceParameter, without its factor
// sin^2 beta0) of edge's diffraction at d of the incident field there (its
// wavefront, for the ray from p1) towards a point s away.
double DistanceParameterOver(const Edge& edge, const ElecField& incident, const Vector3& p1,
                             const Vector3& d, double s);

// Replaces corner, the incident field at edge's start (end 1) or end (end
// 2), by the field that corner diffracts towards p2 for a ray from p1, with
// the wedge terms of the Keller point on the edge's line of the ray from p1
// towards target (the far zone's for a far-field p2), also where it lies
// beyond the edge and the corner field carries the edge's field on alone:
// the rays in and out there make one angle with the edge, so that the
// terms are the same over the path and its reverse, and meet those of the
// edge's own diffraction at the end. lend is scratch (overwritten): the incident field
// the wedge terms take at that point, its wavefront a spherical wave from
// p1 when it is one (a point radiator's at p1) or when fromPoint is set
// (the wave of the interaction before, at p1), else as lend has it (a
// plane wave). Either way, over a path and its reverse the corner's wedge
// terms take the same distance parameter. The corner field spreads as the
// wave the edge would diffract at the corner from the incident one there
// (its caustic along the edge's line, the other at the incident wave's
// radius in the edge-fixed plane behind it) and leaves with that wavefront:
// where the Keller point reaches the end, the corner's field is half the
// edge's own, on the way to a later edge too, whatever the incident wave's
// astigmatism (a wave an edge diffracted before). The corner coefficient
// itself takes the distance from p1, alike over a path and its reverse.
// Sets edge's wedge state for the ray; a wedge with no exterior clears
// corner.
void DiffractAtCorner(Edge& edge, int end, ElecField& corner, ElecField& lend, bool fromPoint,
                      const Vector3& p1, const Vector3& target, const Vector3& p2);

// The end of edge nearer to point: the corner a path runs through when its
// Keller point lies beyond the edge, so that the corner fields carry the
// edge's field on where the Keller point leaves the edge.
Vector3 NearerEnd(const Edge& edge, const Vector3& point);

// Where the line from q to image meets plate's plane (q itself when the
// line runs along the plane).
Vector3 PlaneCrossing(const Plate& plate, const Vector3& q, const Vector3& image);

// Reflects in plate field, formed at formedAt, the mirror image of the
// point the reflected ray goes to, for the ray from before to at and on to
// after: the field (parts and wavefront) is mirrored to the true side of the
// plate and weighted by the plate's reflection coefficients. The parts come
// out as the plate's reflection in the reflected ray's frame gives them, and
// the wavefront stays right for a diffraction that follows.
void ReflectFormedImage(const Plate& plate, ElecField& field, const Vector3& formedAt,
                        const Vector3& before, const Vector3& at, const Vector3& after);

}  // namespace orvo
