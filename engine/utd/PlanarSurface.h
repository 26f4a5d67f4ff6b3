#pragma once
// A flat closed polygon held as its list of edges: the base of the UTD plates.
// Edge i runs from corner i to corner i + 1 and the last edge back to corner
// 1, so the corners are the start points of the edges. The surface owns its
// edges (slots 1 to EdgeCount(), 1-based). Coordinates are those of the
// edges: metres until a frequency is set, then wavelengths.

#include <initializer_list>

#include "PVector.h"
#include "Surface.h"
#include "Vector3.h"

class Line;

namespace orvo {

class Edge;

class PlanarSurface : public Surface {
public:
    // Takes over slots 1 to edgeCount of edges (the caller's slots are set to
    // null), then computes the normal.
    PlanarSurface(int edgeCount, PVector<Edge>& edges);
    // Corners in order; edge j joins corner j to corner j + 1, the last edge
    // joins the last corner to corner 1.
    explicit PlanarSurface(std::initializer_list<Vector3> corners);
    // New copies of every edge (without their faces); the normal is recomputed.
    PlanarSurface(const PlanarSurface& other);
    PlanarSurface& operator=(const PlanarSurface&) = delete;
    // Deletes the edges from the last slot down.
    ~PlanarSurface() override;

    void Transform(const RotationMatrix& rotation, const Vector3& translation) override;
    // p + 2((s1 - p) . normal) normal, s1 being the start of edge 1.
    Vector3 MirrorPoint(const Vector3& point) const override;
    // d - 2 (d . normal) normal, formed as the difference of two mirrored
    // points.
    Vector3 MirrorDirection(const Vector3& direction) const override;

    // Recomputes the unit normal: the normalised sum of dir_i x dir_(i+1)
    // over the corners; zero for a degenerate (collinear) polygon.
    void ComputeNormal();
    // Multiplies every corner by factor; normal and face data stay as they are.
    void Scale(double factor);

    // abs((p - s1) . normal).
    double DistanceToPlane(const Vector3& p) const;
    // 1 when one of the edges is the same segment as line, else 0.
    int HasEdge(const Line& line) const;
    // 1 when p lies strictly inside one of the edges (not at a corner).
    int IsOnEdge(const Vector3& p) const;
    // 1 when p lies in the plane (within 1e-4) and inside the polygon.
    int Contains(const Vector3& p) const;
    // 1 when the segment crosses the polygon; point receives the crossing of
    // the segment's line with the plane whenever that was computed. A segment
    // ending on the polygon hits it, one starting on it does not.
    int IntersectLine(const Line& segment, Vector3& point) const;

    const Vector3& Normal() const { return normal_; }
    int EdgeCount() const { return edgeCount_; }
    // Edge i, 1-based; null outside 1..EdgeCount().
    Edge* GetEdge(int i) const;

private:
    // True when p lies in the box of the corners, widened a little; false
    // without corners.
    bool InCornerBox(const Vector3& p) const;

    PVector<Edge> edges_;
    Vector3 normal_;
    int edgeCount_;
};

}  // namespace orvo
