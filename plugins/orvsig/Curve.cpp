/*
 * Does the arc-length geometry of a curve: measuring it, taking points from it, cutting it,
 * dividing it evenly and finding where it meets another curve. Sampling rests on one table of arc
 * lengths per point, which WalkTo searches and PointAtArc turns into new points. FindJunctions
 * marks meeting points as fixed; Segment then builds the point list anew, so a caller has to save
 * fixed inner points beforehand and give them back through RearrangeCurve. Points are held by
 * shared pointers, so a change to a point shows wherever that same object is held.
 */
#include "Curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "PointTree.h"
#include "ReportError.h"
#include "SegmentCount.h"
#include "Settings.h"

namespace orvsig {

namespace {

// Calls of FindCoordOnCurveAt while the plug-in is loaded (named in its
// error message).
long findCoordCalls = 0;

}  // namespace

void Curve::InsertAt(PointPtr point, int index) {
    if (index < 0) {
        ReportError("PVector", "Insert Element - index less than zero");
        return;
    }
    // An index past the end appends; without the clamp the iterator would lie outside the vector.
    if (index > Count()) index = Count();
    points_.insert(points_.begin() + index, std::move(point));
}

Point& Curve::GetCoord(int i) const {
    if (i < 0 || i >= Count()) {
        ReportError("Curve", "GetCoord - array index out of range");
    }
    // The checked access throws std::out_of_range should ReportError return.
    return *points_.at(i);
}

double Curve::Length() const {
    double length = 0.0;
    for (int i = 1; i < Count(); ++i) length += points_[i]->Distance(*points_[i - 1]);
    return length;
}

// Entry i belongs to point i: points (0,0), (3,0) and (3,4) give 0, 3 and 7. A single point gives
// one entry of 0, so back() is valid for every curve that has a point.
std::vector<double> Curve::ArcLengths() const {
    std::vector<double> arcs(points_.empty() ? 0 : 1, 0.0);
    for (int i = 1; i < Count(); ++i)
        arcs.push_back(arcs.back() + points_[i]->Distance(*points_[i - 1]));
    return arcs;
}

int Curve::NearestPoint(const Point& point, double* distance) const {
    double best = 9e9;
    int nearest = -1;
    for (int i = 0; i < Count(); ++i) {
        const double d = points_[i]->Distance(point);
        // The strict comparison keeps the first of equally near points. For an empty curve the
        // distance handed back stays at 9e9.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (distance) *distance = best;
    return nearest;
}

// The search leaves out entry 0, so a found index is at least 1 and callers may use the point
// before it. With arcs 0, 3, 7, an s of 5 gives index 2 and acc 7, and an s of 3 gives index 1 and
// acc 3.
int Curve::WalkTo(double s, const std::vector<double>& arcs, double& acc) const {
    // The arc lengths grow along the curve: the first that reaches s.
    const auto reached = std::lower_bound(arcs.begin() + (arcs.empty() ? 0 : 1), arcs.end(), s);
    if (reached == arcs.end()) {
        ReportError("Curve", "method FindCoordOnCurveAt - failed position 2");
        return -1;
    }
    acc = *reached;
    return static_cast<int>(reached - arcs.begin());
}

PointPtr Curve::FindCoordOnCurveAt(double s) const { return PointAtArc(s, ArcLengths()); }

PointPtr Curve::PointAtArc(double s, const std::vector<double>& arcs) const {
    ++findCoordCalls;
    if (Count() < 1) {
        ReportError("Curve", "GetCoord - array index out of range");
        return nullptr;
    }
    // Both ends are returned as copies, so fixing or moving a sampled point leaves this curve
    // alone.
    if (s == 0.0) return std::make_shared<Point>(*points_.front());
    const double length = arcs.back();
    // A relative margin of 1e-7 absorbs rounding, since a multiple of the step may land just past
    // the end. On a curve of length 7, an s between about 6.9999993 and 7.0000007 gives the last
    // point instead of a failed search.
    if (0.9999999 * s < length && length < 1.0000001 * s) {
        return std::make_shared<Point>(*points_.back());
    }
    if (length < 0.9999999 * s) {
        ReportError("Curve", "method FindCoordOnCurveAt - failed position 1 %f, %li", s,
                    findCoordCalls);
        return nullptr;
    }
    double acc = 0.0;
    const int j = WalkTo(s, arcs, acc);
    // Measured backwards from the point that ends the piece: with arcs 0, 3, 7 and s of 5, the new
    // point lies 2 before point 2, towards point 1.
    return PointPtr(points_[j]->interpolate(*points_[j - 1], acc - s));
}

// The n points include both ends, so there are n - 1 steps: a length of 6 with n of 4 gives points
// at 0, 2, 4 and 6. A curve of several points needs n of at least 2, because the step divides by n
// - 1.
std::unique_ptr<Curve> Curve::Divide(int n) const {
    auto divided = std::make_unique<Curve>(curveNumber_, tag_);
    if (Count() < 1) {
        ReportError("Curve", "Divide - noOfCoords in curve is zero or less");
        return divided;
    }
    if (Count() == 1) {
        // A single point is repeated n times, so that InterpolateTo can pair it with every point
        // of a longer curve.
        for (int i = 0; i < n; ++i) divided->Add(std::make_shared<Point>(*points_[0]));
        return divided;
    }
    const std::vector<double> arcs = ArcLengths();
    const double step = arcs.back() / (n - 1);
    for (int i = 0; i < n; ++i) divided->Add(PointAtArc(i * step, arcs));
    return divided;
}

// Both curves are divided into n points so that point i of one faces point i of the other. The two
// must lie at different heights, because the height difference is the divisor.
std::unique_ptr<Curve> Curve::InterpolateTo(const Curve& other, float z, int n) const {
    const std::unique_ptr<Curve> a = Divide(n);
    const std::unique_ptr<Curve> b = other.Divide(n);
    auto result = std::make_unique<Curve>(curveNumber_, tag_);
    for (int i = 0; i < n; ++i) {
        const Point& pa = a->GetCoord(i);
        const Point& pb = b->GetCoord(i);
        // The share of the way in height: for z of 2 between heights 0 and 8, t is 0.25, and the
        // point is placed a quarter of the distance from pa to pb.
        const double t = std::fabs(double(pa.z) - z) / std::fabs(double(pa.z) - pb.z);
        result->Add(PointPtr(pa.interpolate(pb, t * pa.Distance(pb))));
    }
    return result;
}

void Curve::ShortenByLength(double s, int side) {
    if (Count() == 1 && s == 0.0) {
        ReportError("Curve",
                    "Curve::ShortenByLength - Single points not allowed on symmetry plane");
        return;
    }
    if (Length() < s) {
        ReportError("Curve", "method FindCoordOnCurveAt - failed position 1");
        return;
    }
    double acc = 0.0;
    const int j = WalkTo(s, ArcLengths(), acc);
    // Made before the erase below, because it needs the points on both sides of the cut.
    PointPtr cut(points_[j]->interpolate(*points_[j - 1], acc - s));
    // With arcs 0, 3, 7 and s of 5, j is 2: side 1 drops points 0 and 1 and starts at the cut,
    // while any other side keeps them and ends at the cut.
    if (side == 1) {
        points_.erase(points_.begin(), points_.begin() + j);
        points_.insert(points_.begin(), cut);
    } else {
        points_.erase(points_.begin() + j, points_.end());
        points_.push_back(cut);
    }
}

void Curve::Segment(double segmentLength) {
    if (Count() < 1) {
        ReportError("Curve", "Segment - noOfCoords in curve is zero or less");
        return;
    }
    const Settings& settings = GridSettings();
    // Copies of the original ends, taken before halve can cut them off; they go back on after the
    // even division.
    PointPtr first = std::make_shared<Point>(*points_.front());
    PointPtr last = std::make_shared<Point>(*points_.back());
    bool restoreFirst = false, restoreLast = false;
    // A curve end on an active symmetry plane gets a half segment there, so
    // the segment across the plane has full length with its mirror image.
    const auto halve = [&](int symmetry, float Point::*coordinate) {
        if (!symmetry) return;
        // With a segment length of 1, a curve of length 5.5 that starts on the plane loses 0.5 and
        // leaves 5 to divide; the saved end then closes the half segment. The coordinate must be
        // exactly 0.
        if ((*first).*coordinate == 0.0f && segmentLength < Length()) {
            ShortenByLength(0.5 * segmentLength, 1);
            restoreFirst = true;
        }
        if ((*last).*coordinate == 0.0f && segmentLength < Length()) {
            // Length is taken anew, since the start may just have been shortened.
            ShortenByLength(Length() - 0.5 * segmentLength, -1);
            restoreLast = true;
        }
    };
    halve(settings.xzSymmetry, &Point::y);
    halve(settings.yzSymmetry, &Point::x);
    const std::vector<double> arcs = ArcLengths();
    const double length = arcs.back();
    // From here on n counts points, one more than the segments.
    int n = SegmentCountOf(length, segmentLength, "Curve") + 1;
    if (Count() == 1) {
        points_[0]->fixed = 1;
        return;
    }
    if (n == 1) {
        // Two points keep the short curve as a single segment and keep the divisor below from
        // being 0.
        n = 2;
        char text[200];
        std::snprintf(text, sizeof text,
                      "Producing a small segment since curve %i in cross section %i \nis smaller "
                      "than half a segment length",
                      curveNumber_, tag_);
        LogWarning(text);
    }
    const double step = length / (n - 1);
    PointList divided;
    // PointAtArc reads the old points, so the new list is built aside and replaces them only after
    // the loop.
    for (int k = 0; k < n; ++k) divided.push_back(PointAtArc(k * step, arcs));
    points_ = std::move(divided);
    if (restoreFirst) points_.insert(points_.begin(), first);
    if (restoreLast) points_.push_back(last);
    // Done last, because restored points are the new ends.
    points_.front()->fixed = 1;
    points_.back()->fixed = 1;
}

void Curve::InsertPoint(PointPtr point, int flag) {
    const int nearest = NearestPoint(*point);
    if (nearest < 0) {
        Add(std::move(point));
        return;
    }
    // A copy, since InsertFixedPoint may overwrite the very point it was taken from.
    const Point near = *points_[nearest];
    InsertFixedPoint(std::move(point), near, flag);
}

// Finds the curve point k closest to near, then puts p next to it on the side of the closer
// neighbour. If p coincides with point k, that point takes its values instead, which avoids a
// segment of no length.
void Curve::InsertFixedPoint(PointPtr p, const Point& near, int flag) {
    const double length = Length();
    if (Count() == 1) {
        if (points_[0]->Distance(*p) == 0.0) {
            points_[0]->CopyValues(*p);
        } else {
            InsertAt(p, 1);
        }
        return;
    }
    int k = 0;
    double best = 100 * length;
    for (int i = 0; i < Count(); ++i) {
        const double d = points_[i]->Distance(near);
        if (d < best) {
            best = d;
            k = i;
        }
    }
    if (points_[k]->Equals(*p)) {
        points_[k]->CopyValues(*p);
        points_[k]->fixed = 1;
        return;
    }
    const int lastIndex = Count() - 1;
    // A neighbour that does not exist counts as very far away. With flag 0, a point near either
    // end thus goes inside the curve and the end stays the end.
    const double dNext = k == lastIndex ? 100 * length : p->Distance(*points_[k + 1]);
    const double dPrev = k == 0 ? 100 * length : p->Distance(*points_[k - 1]);
    int at;
    // For points at x of 0, 10 and 20 and p at 12, k is 1, dNext is 8 and dPrev is 12, so p goes
    // in at index 2, between 10 and 20.
    if (dPrev >= dNext) {
        at = (k == lastIndex && flag == 1) ? k : k + 1;
    } else if (k == 0) {
        at = flag == 1 ? 2 : 1;
    } else if (k == 1 && flag == 1) {
        at = 2;
    } else {
        at = k;
    }
    InsertAt(std::move(p), at);
}

// Puts f back at the cost of a free point where it can, which keeps the number of points; the ends
// are not moved. The curve must hold at least one point.
void Curve::RearrangeCurve(PointPtr f) {
    const int q = NearestPoint(*f);
    const int flag = points_.front()->z == f->z ? 1 : 0;
    f->fixed = 1;
    char text[400];
    if (Count() == 1) {
        if (points_[0]->Equals(*f)) {
            points_[0]->CopyValues(*f);
        } else {
            Add(std::make_shared<Point>(*f));
        }
        LogWarning("Curve::RearrangeCurve (single point curve) : Not sure how we got here");
        return;
    }
    if (Count() == 2) {
        // Both points are ends here, so f is added as a third point and neither is moved.
        if (!points_[0]->Equals(*f) && !points_[1]->Equals(*f)) {
            InsertPoint(std::make_shared<Point>(*f), flag);
            std::snprintf(text, sizeof text,
                          "Curve::RearrangeCurve - adding point to a two point curve in order to "
                          "preserve a fixed mid point A mid point junction may be very close to an "
                          "end point incomputer generated XSection %i, curve %i",
                          tag_, curveNumber_);
            LogWarning(text);
        } else {
            (points_[0]->Equals(*f) ? points_[0] : points_[1])->fixed = 1;
            LogWarning("Curve::RearrangeCurve (two point curve) : Not sure how we got here");
        }
        return;
    }
    // When the nearest point is an end, its inner neighbour is used instead: on a curve of 5
    // points, nearest index 4 gives target 3.
    int target = q;
    if (points_[q]->Equals(*points_.front())) {
        target = 1;
        std::snprintf(text, sizeof text,
                      "A mid point junction may be very close to an end point incomputer generated "
                      "XSection %i, curve %i start",
                      tag_, curveNumber_);
        LogWarning(text);
    } else if (points_[q]->Equals(*points_.back())) {
        target = Count() - 2;
        std::snprintf(text, sizeof text,
                      "A mid point junction may be very close to an end point incomputer generated "
                      "XSection %i, curve %i end",
                      tag_, curveNumber_);
        LogWarning(text);
    }
    if (!points_[target]->fixed) {
        points_[target]->CopyValues(*f);
        points_[target]->fixed = 1;
    } else {
        // The target already holds another fixed point and must stay, so f is inserted beside it.
        const Point near = *points_[target];
        InsertFixedPoint(f, near, flag);
    }
}

// Gives -1 for the start, 1 for the end and 0 between them. The start is tested first, so a single
// point counts as a start.
int Curve::EndCode(int i) const {
    if (i == 0) return -1;
    return i == Count() - 1 ? 1 : 0;
}

void Curve::FindJunctions(Curve& other, JunctionList& junctions) const {
    // Every pair of points in the order of a double loop, this curve's
    // outside, but only the pairs that a tree of other's points finds near
    // (Equals points lie less than the tolerance apart in every coordinate;
    // the box is twice as wide for the rounding of the search).
    const PointTree otherPoints(other.points_);
    const double halfWidth = 2.0 * GridSettings().distanceTolerance;
    for (int i = 0; i < Count(); ++i) {
        for (const int j : otherPoints.Within(PositionOf(*points_[i]), halfWidth)) {
            if (!points_[i]->Equals(*other.points_[j])) continue;
            const int endI = EndCode(i), endJ = other.EndCode(j);
            // Curves may meet end to end or end to middle; a meeting of two inner points is an
            // error and stops the search.
            if (endI == 0 && endJ == 0) {
                ReportError("Curve", "Junction found in the middle of curves %i and %i",
                            curveNumber_, other.curveNumber_);
                return;
            }
            // The method is const, yet it marks the shared points of both curves, so that later
            // division can hold them in place.
            points_[i]->fixed = 1;
            other.points_[j]->fixed = 1;
            AddEndJunction(curveNumber_, other.curveNumber_, endI, endJ, *other.points_[j],
                           junctions);
            if (GridSettings().logFile) {
                char text[100];
                std::snprintf(text, sizeof text, "\t Fixed point between curve %i and %i \n",
                              curveNumber_, other.curveNumber_);
                LogText(text);
            }
        }
    }
}

// The caller keeps the arguments in step: endA is the EndCode on curveA and endB the one on
// curveB.
void Curve::AddEndJunction(int curveA, int curveB, int endA, int endB, const Point& position,
                           JunctionList& junctions) {
    junctions.push_back(std::make_unique<JunctionPoint>(position, curveA, endA, curveB, endB));
}

}  // namespace orvsig
