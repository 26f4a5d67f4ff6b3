#pragma once
// A flat closed polygon held as its list of edges: the base of the UTD plates.
// Edge i runs from corner i to corner i + 1 and the last edge back to corner
// 1, so the corners are the start points of the edges. The surface owns its
// edges (slots 1 to EdgeCount(), 1-based). Coordinates are those of the
// edges: metres until a frequency is set, then wavelengths.

#include <initializer_list>
#include <vector>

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
    explicit PlanarSurface(const std::vector<Vector3>& corners);
    explicit PlanarSurface(std::initializer_list<Vector3> corners)
        : PlanarSurface(std::vector<Vector3>(corners)) {}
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
    // over the corners; zero for a degenerate (collinear) polygon. The box
    // of the corners is taken anew too.
    void ComputeNormal();
    // Multiplies every corner by factor; normal and face data stay as they are.
    void Scale(double factor);

    // abs((p - s1) . normal).
    double DistanceToPlane(const Vector3& p) const;
    // 1 when one of the edges is the same segment as line, else 0.
    int HasEdge(const Line& line) const;
    // 1 when p lies strictly inside one of the edges (not at a corner).
    int IsOnEdge(const Vector3& p) const;
    // 1 when p lies in the plane (within kOnPlane) and inside the polygon.
    int Contains(const Vector3& p) const { return Contains(p, kOnPlane); }
    // The same within planeTolerance of the plane.
    int Contains(const Vector3& p, double planeTolerance) const;
    // True when p lies within tolerance of the polygon's rim: of its plane
    // and of one of its edges.
    bool IsOnRim(const Vector3& p, double tolerance) const;
    // True when p lies within reach of edge i (1-based): Line::Distance,
    // the edge's box asked first.
    bool NearEdge(int i, const Vector3& p, double reach) const;
    // True when p lies within reach of the polygon, rim included: of its
    // face, of an edge or of a corner.
    bool Touches(const Vector3& p, double reach) const;
    // 1 when the segment crosses the polygon; point receives the crossing of
    // the segment's line with the plane whenever that was computed. A segment
    // ending on the polygon hits it, one starting on it does not.
    int IntersectLine(const Line& segment, Vector3& point) const;
    // True when the segment from p to q stays farther than reach from the
    // polygon, and beyond the rounding of its points: wholly on one side of
    // the plane, or out of the corners' box, widened by reach. The quick
    // test before the exact ones.
    bool StaysClear(const Vector3& p, const Vector3& q, double reach) const;

    // How a wire segment from a to b (the corners' units) meets the
    // polygon's inside, its rim left out (1e-4 off the plane and the rim,
    // the tolerance of Contains): apart (not at all, or at an end only),
    // lying in it along a stretch, or crossing it between its ends.
    enum class SegmentMeeting { kApart, kLiesIn, kCrosses };
    SegmentMeeting MeetsSegment(const Vector3& a, const Vector3& b) const;

    // The first edge (1-based) that is a fold (joined to another plate or
    // to the ground's plate, Plate::JoinEdges and JoinToSurface), on which
    // a wire's end lies, within kOnPlane and away from its corners by more,
    // and that diffracts the field of the wire there, seen from the point
    // along (the wire's other end): Edge::DiffractsFrom. 0 when there is
    // none. The rays cannot give that diffraction: a source on the edge is
    // where the diffraction coefficients have their singularity, and at a
    // fold they gave negative input resistances (-3646 ohms at the foot of
    // a plate slanting up from a perfect ground).
    int DiffractingFoldAt(const Vector3& end, const Vector3& along) const;

    // The shape checks of a plate's corners, to within 1e-6 of the largest
    // corner's distance from the origin (the cards' values are floats). True
    // when every corner lies on one line.
    bool CornersOnOneLine() const;
    // The first edge more than 2 degrees out of the polygon's plane (the
    // plane of Normal(), or of three spread corners where the edges' turns
    // cancel), 0 when there is none.
    int BentEdge() const;
    // The sine of each edge's tilt out of the plane of Normal() (edge i at
    // [i - 1]).
    std::vector<double> EdgeTilts() const;
    // True when two edges cross or touch anywhere but at the corner they
    // share, or fold back onto each other there; first < second receive
    // their numbers. Seen in the plane of BentEdge.
    bool CrossingEdges(int& first, int& second) const;

    // How near corners may lie and not be told apart: 1e-6 of the largest
    // corner's distance from the origin (the cards' values are floats).
    double CornerResolution() const;

    const Vector3& Normal() const { return normal_; }
    int EdgeCount() const { return edgeCount_; }
    // Edge i, 1-based; null outside 1..EdgeCount(). Inline: the shadow
    // tests ask for edges at every point.
    Edge* GetEdge(int i) const { return i < 1 || i > edgeCount_ ? nullptr : edges_[i]; }

    // sin 2 degrees: an edge tilted further out of the plane bends the plate.
    static constexpr double kSinTwoDegrees = 0.0348995;
    // How far off its plane (the corners' units) a point still lies on a
    // polygon.
    static constexpr double kOnPlane = 1e-4;

protected:
    // True when p lies in the box of the corners, widened by margin; false
    // without corners.
    bool InCornerBox(const Vector3& p, double margin) const;
    // Takes the box of the corners anew: whatever moves the edges' ends
    // outside this class's own moves (ComputeNormal, Scale) calls it after.
    void UpdateCornerBox();

private:
    // The sine and cosine parts, y and x, of the angle edge i subtends at p,
    // each times the distances to the edge's ends (the terms of Contains'
    // angle sum).
    void SubtendedAngleParts(int i, const Vector3& p, double& y, double& x) const;
    // True when Contains' angle sum at p is surely at least pi in magnitude
    // without its arc tangents; false says nothing.
    bool SurelyInside(const Vector3& p) const;
    // Corner i (the start of edge i), 1-based.
    const Vector3& Corner(int i) const;
    // The unit normal of the plane through corner 1, the corner farthest
    // from it and the corner farthest from the line of the two; zero when
    // the corners lie on one line.
    Vector3 SpanNormal() const;
    // Normal(), or SpanNormal() where the edges' turns cancel.
    Vector3 ShapeNormal() const;
    // True when p lies in the polygon more than 1e-4 from its rim.
    bool InsideOffRim(const Vector3& p) const;
    // True when a stretch of the segment from a to b, which lies in the
    // plane, lies in the polygon off its rim.
    bool RunsInside(const Vector3& a, const Vector3& b) const;

    PVector<Edge> edges_;
    Vector3 normal_;
    int edgeCount_;
    // The least and greatest coordinates of the corners (UpdateCornerBox),
    // kept for the shadow tests, which ask for them at every point.
    Vector3 lowCorner_;
    Vector3 highCorner_;
};

}  // namespace orvo
