#pragma once
// How far a straight ray that leaves a point of a flat polygon's side, in the
// polygon's plane and into the polygon, runs before it leaves the face: the
// depth of a plate's face behind a point of its edge along the ray on which
// the edge's fringe current flows (FringeWave.h). The face may go on across
// other polygons in the same plane (plates joined side to side, or laid on
// one another): where the ray leaves one polygon into another, it runs on
// across that one. Lengths in wavelengths (any consistent unit).

#include <vector>

#include "Vector3.h"

namespace orvo {

class FaceExtent {
public:
    using Polygon = std::vector<Vector3>;

    // The polygons of the face, each with its corners in order and not
    // self-crossing, all in the plane of unit normal normal, the first the
    // one the ray leaves from; its side from start along the unit vector
    // along for length; the ray's unit direction in the plane, into that
    // polygon from that side. The corners are copied.
    FaceExtent(const std::vector<Polygon>& polygons, const Vector3& normal, const Vector3& start,
               const Vector3& along, double length, const Vector3& ray);

    // The distance along the ray from the point l along the side (from its
    // start) to where the ray leaves the face; 0 when it crosses no side.
    double Distance(double l) const;

    // The points of the side (distances from its start, 0 and length
    // included, increasing) whose rays pass through a corner of a polygon:
    // between two of them the ray leaves by the same sides, and Distance is
    // linear.
    const std::vector<double>& Breaks() const { return breaks_; }

private:
    // The distance along the ray from point, on the boundary of polygon or
    // inside it, to where the ray first crosses one of its sides; 0 when it
    // crosses none.
    double ExitDistance(const Polygon& polygon, const Vector3& point) const;
    // True when point lies inside polygon (crossing number in the plane).
    bool Inside(const Polygon& polygon, const Vector3& point) const;

    std::vector<Polygon> polygons_;
    Vector3 normal_;
    Vector3 start_;
    Vector3 along_;
    Vector3 ray_;
    std::vector<double> breaks_;
};

}  // namespace orvo
