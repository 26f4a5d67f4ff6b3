#pragma once
// The incident fields of a plate-edge diffraction. A diffraction exists to
// carry the geometrical-optics field on across the edge's shadow and
// reflection boundaries, and there the direct and the reflected rays carry
// the radiator's complete field at the observer (the image's, for the
// reflection), near-field terms and all. So a point radiator's field enters
// a diffraction as its complete field at the unfolded observer, where the
// straight ray from the radiator through the diffraction point would have
// the whole path's length, carried back to the diffraction point as a ray
// field. On a boundary the diffracted field then joins the direct or the
// reflected field exactly, in the matrix fill as in a pattern; in the far
// zone it is the radiator's ray field at the diffraction point.
// Lengths in wavelengths.

#include "FieldStore.h"
#include "Vector3.h"

namespace orvo {

class Edge;
class ElecField;
class EMSource;
class RayPath;

// The field a diffraction at `at` takes from source, for a path whose
// length from the source's location through `at` to its end, unfolded, is
// pathLength; radius is that of the observing wire at the path's end. For a
// point radiator (a spherical wave from its location) its complete field at
// the unfolded observer, times pathLength / incident and e^{+jk(pathLength -
// incident)}, incident being the distance from the location to `at`, with
// the spherical wavefront there; any other wave (a plane wave) is the
// radiator's field at `at`. Lent from source's pool.
ElecField* UnfoldedIncidentField(EMSource& source, const Vector3& at, double pathLength,
                                 double radius);

// The slope field at a point at of edge: the incident field's derivative
// across the wedge's o-face (edge's wedge state set for the ray). Lent from
// source's pool.
ElecField* SlopeAt(EMSource& source, const Edge& edge, const Vector3& at);

// The fields a diffraction at point 2 (d) of path takes from source: the
// incident field at d and, as asked, at the edge's two corners, and the
// slope fields at the same points; each passed through the transparent
// plates of the path's section 1. target is where the diffracted ray goes
// (the observer, or its mirror image when a reflection follows), which sets
// each incident field's unfolded length. The fields not asked for are null.
class EdgeIncidence {
public:
    // edge: the ray's working copy with the path's wedge state (read);
    // radius: the observing wire's at the path's end. Off the edge (onEdge
    // false) only the corners diffract: the field at d then only lends its
    // wavefront, and d has no slope field.
    EdgeIncidence(EMSource& source, const Edge& edge, const RayPath& path, const Vector3& target,
                  double radius, bool onEdge, bool corners, bool slopes);

    // Turns the incident fields into the fields diffracted towards target:
    // Edge::DiffractedField with the flags (0 or 1) for the ray from path's
    // point 1.
    void Diffract(Edge& edge, int slopeDiffraction, int cornerDiffraction, int onEdge);

    ElecField& Main() const { return *field_; }
    // The corner fields; null without corner diffraction.
    ElecField* Start() const { return start_.operator->(); }
    ElecField* End() const { return end_.operator->(); }
    // The edge's field, now the caller's to hand back.
    ElecField* TakeMain() { return field_.Take(); }

private:
    const RayPath& path_;
    Vector3 target_;
    LentField<ElecField> field_;
    LentField<ElecField> start_;
    LentField<ElecField> end_;
    LentField<ElecField> slope_;
    LentField<ElecField> startSlope_;
    LentField<ElecField> endSlope_;
};

}  // namespace orvo
