#pragma once
// The rays that a sequence of plate reflections can still carry, traced back
// from the observer: the rays that leave the apex (the observer's image in
// the plates met so far, the last first) through a convex window in the
// plane of the last plate met, on the far side of that plane. A reflection
// point of the next plate must lie in the beam, and the radiator must lie in
// the beam of the whole sequence: the multiple-reflection search drops every
// sequence whose beam runs empty before it is complete, together with all
// the sequences that end the same way.
//
// The beam is a little wider than the exact one (by 4 pi times the widest
// image-corner tolerance of its plates, about 6e-3, of its size, and
// edges of the window too short or too thin to give a direction are left
// unbounded), so that neither rounding nor the ray's own allowance at the
// fold of a corner drops a sequence whose path the ray itself would find:
// the beam only decides which sequences the ray need not be offered.
//
// Lengths in wavelengths. Plates are only read. The window's room is kept
// from one beam to the next, so that a search that reuses its beams
// allocates nothing once warm.

#include <vector>

#include "Vector3.h"

namespace orvo {

class Plate;

class ReflectionBeam {
public:
    // The convex hull of the plate's corners, in order around it, into hull
    // (its room kept).
    static void ConvexHull(const Plate& plate, std::vector<Vector3>& hull);

    // The rays from point that plate reflects; hull is the plate's convex
    // hull.
    void Start(const Vector3& point, const Plate& plate, const std::vector<Vector3>& hull);
    // The rays of beam that meet plate (of convex hull hull), reflected by
    // it; false when no ray of beam meets it.
    bool Continue(const ReflectionBeam& beam, const Plate& plate, const std::vector<Vector3>& hull);
    // True when a ray of the beam may pass through point.
    bool Reaches(const Vector3& point) const;

private:
    // The boundary planes of the beam: the window's own plane, and the
    // planes through the apex and each edge of the window. The beam is where
    // every bound's height normal . (x - onPlane) is at least -slack, the
    // slack being slack_ times the distance from the apex.
    struct Bound {
        Vector3 normal;
        Vector3 onPlane;
    };
    // The apex and the bounds of the beam through window_, which lies on
    // plate.
    void Settle(const Vector3& apex, const Plate& plate);
    // Keeps the part of window_ where bound's height is at least -slack
    // (Sutherland-Hodgman).
    void Clip(const Bound& bound, double slack);

    Vector3 apex_;
    std::vector<Vector3> window_;
    std::vector<Vector3> clipped_;
    std::vector<Bound> bounds_;
    // False when the apex lies in the window's plane: the rays then fill
    // the space and no bound is kept.
    bool bounded_ = false;
    // The beam's widening relative to the distance from the apex, for the
    // widest image-corner tolerance of the plates met so far.
    double slack_ = 0.0;
};

}  // namespace orvo
