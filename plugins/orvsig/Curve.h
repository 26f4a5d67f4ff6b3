#pragma once
// One curve of a cross-section: its points in order (metres), the number of
// its CV card and the tag of its cross-section. Point indices are 0-based.
// Points are shared so that the longitudinal writer can put its temporary
// points into a curve and take the very same objects out again.

#include <memory>
#include <string>
#include <vector>

#include "Point.h"

namespace orvsig {

class PointTree;
class SegStructure;
using PointPtr = std::shared_ptr<Point>;
using PointList = std::vector<PointPtr>;
using JunctionList = std::vector<std::unique_ptr<JunctionPoint>>;

// The gridding settings of a cross-section that the wire writers use:
// segment length (metres), cutting angles (degrees), cutting bounds (metres)
// and the radius factor.
struct GridCut {
    float segmentLength;
    float cuttingAngle1, cuttingAngle2;
    float cutX1, cutX2, cutY1, cutY2;
    float radiusAdjust;
};

// 1 when the wire from end1 to end2 (radius in metres) survives the
// symmetry planes, the cutting bounds and the cutting angles.
int KeepSegment(const Point& end1, const Point& end2, const GridCut& cut, double radius);

class Curve {
public:
    Curve(int curveNumber, int tag) : curveNumber_(curveNumber), tag_(tag) {}

    int CurveNumber() const { return curveNumber_; }
    int Tag() const { return tag_; }
    int Count() const { return static_cast<int>(points_.size()); }

    void Add(PointPtr point) { points_.push_back(std::move(point)); }
    void InsertAt(PointPtr point, int index);
    // Point i, 0-based; outside the curve an error.
    Point& GetCoord(int i) const;

    // Arc length (metres).
    double Length() const;
    // Index of the nearest point (first of equals); -1 for an empty curve.
    int NearestPoint(const Point& point, double* distance = nullptr) const;
    // A new point at arc length s.
    PointPtr FindCoordOnCurveAt(double s) const;
    // A new curve of n points at equal arc-length steps.
    std::unique_ptr<Curve> Divide(int n) const;
    // A new curve at height z between this one and other, of n points.
    std::unique_ptr<Curve> InterpolateTo(const Curve& other, float z, int n) const;
    // Cuts at arc length s, keeping the part after it (side 1) or before it.
    void ShortenByLength(double s, int side);
    // Re-divides the curve at the segment length, with half segments at the
    // active symmetry planes.
    void Segment(double segmentLength);
    void InsertPoint(PointPtr point, int flag);
    void InsertFixedPoint(PointPtr point, const Point& near, int flag);
    // Puts the fixed point f back after re-division.
    void RearrangeCurve(PointPtr f);
    // Records the points where this curve meets other.
    void FindJunctions(Curve& other, JunctionList& junctions) const;
    static void AddEndJunction(int curveA, int curveB, int endA, int endB, const Point& position,
                               JunctionList& junctions);

    // Wires along the curve (see CurveWires.cpp).
    void WriteTransverseSegments(const GridCut& cut, const std::string& tag,
                                 SegStructure& segStructure);
    // Wires from this curve to other, the curve of the same number in the
    // next cross-section; wires not longer than minLength are left out.
    void WriteLongitudinalSegments(Curve& other, const GridCut& cut, const std::string& tag,
                                   double minLength, SegStructure& segStructure);

private:
    // The arc length at each point, summed along the curve as Length sums
    // it (the last is the length); empty for an empty curve.
    std::vector<double> ArcLengths() const;
    // The arc-length walk: index j of the point that ends the piece holding
    // s, and the arc length acc up to it; -1 when s is not reached. arcs are
    // the curve's ArcLengths, so that many walks along one curve each take
    // a binary search, not a walk.
    int WalkTo(double s, const std::vector<double>& arcs, double& acc) const;
    // FindCoordOnCurveAt for the curve whose ArcLengths are arcs.
    PointPtr PointAtArc(double s, const std::vector<double>& arcs) const;
    int EndCode(int i) const;
    void WriteEndWires(PointList& firstList, PointList& lastList, const Curve& other,
                       const GridCut& cut, const std::string& tag,
                       SegStructure& segStructure) const;
    const Point& EndPoint(bool last) const;
    void InsertEndPoints(const PointList& list, Curve& other);
    void WriteBackConnections(const Curve& first, const PointList& used, const GridCut& cut,
                              const std::string& tag, double minLength,
                              SegStructure& segStructure) const;
    void RemoveTemporaryPoints(const PointList& firstList, const PointList& lastList);

    PointList points_;
    int curveNumber_;
    int tag_;
};

// 1 when a symmetry plane is active and p or q lies exactly on it.
int OnSymmetryPlane(const Point& p, const Point& q);
// 1 when a listed point equals p; tree holds the listed points.
int ContainsPoint(const Point& p, const PointList& list, const PointTree& tree);

}  // namespace orvsig
