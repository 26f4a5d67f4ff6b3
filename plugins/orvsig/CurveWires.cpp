// The wire writers of Curve: wires along a curve and wires from a curve to
// the curve of the same number in the next cross-section. A wire's radius is
// its segment length over 2 pi (circumference equal to the segment length)
// times the cross-section's radius factor.
#include <cmath>
#include <cstdio>

#include "Curve.h"
#include "PointTree.h"
#include "SegStructure.h"
#include "SegmentCount.h"
#include "Settings.h"

namespace orvsig {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// Both limits are open, so equal limits enclose nothing. The reader's starting values, 0 and 0 for
// the angles and 9e9 for every bound, therefore cut no wire, and an end exactly on a bound is
// kept.
bool StrictlyBetween(double low, double value, double high) { return low < value && value < high; }

// The factor is 180 over pi, because the cutting angles are in degrees.
double PolarAngleDegrees(const Point& p) { return PlanarAngle(p.y, p.x) * 57.29578; }

// The tag of a wire whose length is out of range: "000", with the warning.
std::string CheckedTag(const std::string& tag, double length, double low, double high,
                       const char* lowText) {
    // Both limits are allowed lengths. Outside them the wire is still written and only its tag
    // changes: with limits of 0.05 and 0.2, a length of 0.25 gets "000".
    if (length >= low && length <= high) return tag;
    char text[300];
    std::snprintf(text, sizeof text,
                  "Segment longer than 2*segLength or shorter than %s*segLength \n was written to "
                  "NEC file.  The tag was %s, changed to 000 \n",
                  lowText, tag.c_str());
    LogWarning(text);
    return "000";
}

// At least 1, so that even the shortest wire has a segment and callers can divide by the count.
int SegmentsFor(double length, double segmentLength) {
    const int n = SegmentCountOf(length, segmentLength, "Curve");
    return n < 1 ? 1 : n;
}

}  // namespace

// The symmetry tests need both ends within 1.5 radii of the plane, so a wire lying along the plane
// goes while one that only touches it stays. For the cutting bounds and angles, one end inside a
// range is enough to drop the wire.
int KeepSegment(const Point& end1, const Point& end2, const GridCut& cut, double radius) {
    const Settings& settings = GridSettings();
    if (settings.xzSymmetry && std::fabs(end1.y) <= 1.5 * radius &&
        std::fabs(end2.y) <= 1.5 * radius) {
        return 0;
    }
    if (settings.yzSymmetry && std::fabs(end1.x) <= 1.5 * radius &&
        std::fabs(end2.x) <= 1.5 * radius) {
        return 0;
    }
    for (const Point* end : {&end1, &end2}) {
        // Each range is tested alone: with x bounds of 1 and 3, an end at x of 2 drops the wire
        // whatever its y.
        if (StrictlyBetween(cut.cutX1, end->x, cut.cutX2)) return 0;
        if (StrictlyBetween(cut.cutY1, end->y, cut.cutY2)) return 0;
        if (StrictlyBetween(cut.cuttingAngle1, PolarAngleDegrees(*end), cut.cuttingAngle2)) {
            return 0;
        }
    }
    return 1;
}

// Unlike the test in KeepSegment, one end is enough here, and it must lie at exactly 0.
int OnSymmetryPlane(const Point& p, const Point& q) {
    const Settings& settings = GridSettings();
    if (settings.xzSymmetry && (p.y == 0.0f || q.y == 0.0f)) return 1;
    return settings.yzSymmetry && (p.x == 0.0f || q.x == 0.0f);
}

int ContainsPoint(const Point& p, const PointList& list, const PointTree& tree) {
    // Points that are Equals lie less than the tolerance apart in every
    // coordinate; the box is twice as wide for the rounding of the search.
    for (const int i : tree.Within(PositionOf(p), 2.0 * GridSettings().distanceTolerance)) {
        // The tree returns positions in the list, so it must have been built from this same list.
        // The box only proposes candidates; Equals decides.
        if (list[static_cast<std::size_t>(i)]->Equals(p)) return 1;
    }
    return 0;
}

void Curve::WriteTransverseSegments(const GridCut& cut, const std::string& tag,
                                    SegStructure& segStructure) {
    PointList fixedInner;
    // Segment replaces the points, so the fixed inner ones are copied first and put back
    // afterwards. The ends are left out because Segment keeps and fixes them itself.
    for (int i = 1; i + 1 < Count(); ++i) {
        if (points_[i]->fixed) fixedInner.push_back(std::make_shared<Point>(*points_[i]));
    }
    Segment(cut.segmentLength);
    for (PointPtr& f : fixedInner) RearrangeCurve(f);
    for (int i = 0; i + 1 < Count(); ++i) {
        const Point& p1 = *points_[i];
        const Point& p2 = *points_[i + 1];
        const double length = p1.Distance(p2);
        const double radius = length / kTwoPi;
        if (!KeepSegment(p1, p2, cut, radius)) continue;
        // Putting fixed points back makes the gaps uneven, so each length is checked and its
        // segment count worked out anew.
        const std::string wireTag =
            CheckedTag(tag, length, 0.41 * cut.segmentLength, 2.0 * cut.segmentLength, "0.4");
        segStructure.AddWire(wireTag, SegmentsFor(length, cut.segmentLength), p1, p2,
                             radius * cut.radiusAdjust);
    }
}

// The point at which an end wire starts or stops. An end on an active symmetry plane gives way to
// its inner neighbour, because WriteEndWires does not ask KeepSegment; with one or two points the
// end itself is used.
const Point& Curve::EndPoint(bool last) const {
    const Settings& settings = GridSettings();
    const int end = last ? Count() - 1 : 0;
    const int inner = last ? Count() - 2 : 1;
    if (Count() > 2) {
        const Point& p = *points_[end];
        if ((settings.xzSymmetry && p.y == 0.0f) || (settings.yzSymmetry && p.x == 0.0f)) {
            return *points_[inner];
        }
    }
    return *points_[end];
}

void Curve::WriteEndWires(PointList& firstList, PointList& lastList, const Curve& other,
                          const GridCut& cut, const std::string& tag,
                          SegStructure& segStructure) const {
    // Two single points have one connection between them, which the passes in
    // WriteLongitudinalSegments write.
    if (Count() == 1 && other.Count() == 1) return;
    for (bool last : {false, true}) {
        const Point& from = EndPoint(last);
        const Point& to = other.EndPoint(last);
        PointList& list = last ? lastList : firstList;
        const double d = from.Distance(to);
        const int n = SegmentCountOf(d, cut.segmentLength, "Curve");
        // An end wire of one segment is left to the later passes, which join the ends as ordinary
        // points.
        if (n <= 1) continue;
        // The inner division points of the wire: with d of 2 and n of 4 they lie at 0.5, 1.0 and
        // 1.5. They become temporary curve points, so the later passes can tie them to the other
        // curve.
        for (int k = 1; k < n; ++k) list.push_back(PointPtr(from.interpolate(to, k * d / n)));
        segStructure.AddWire(tag, n, from, to, d / (n * kTwoPi) * cut.radiusAdjust);
    }
}

// The whole list goes into the curve that lies farther from it in total, or into this one on a
// tie: sums of 0.6 for this curve and 0.4 for the other choose this curve. Its wires then run to
// the nearer curve.
void Curve::InsertEndPoints(const PointList& list, Curve& other) {
    if (list.empty()) return;
    double mine = 0.0, others = 0.0;
    const PointTree myPoints(points_), otherPoints(other.points_);
    for (const PointPtr& p : list) {
        double d = 0.0;
        myPoints.Nearest(*p, &d);
        mine += d;
        otherPoints.Nearest(*p, &d);
        others += d;
    }
    Curve& target = others <= mine ? *this : other;
    // The same objects are passed on, not copies, because RemoveTemporaryPoints finds them by
    // pointer.
    for (const PointPtr& p : list) target.InsertPoint(p, 0);
}

void Curve::WriteLongitudinalSegments(Curve& other, const GridCut& cut, const std::string& tag,
                                      double minLength, SegStructure& segStructure) {
    PointList firstList, lastList, used;
    // The end wires come first, while both curves still hold only their own points; the trees
    // below must be built after the insertions.
    WriteEndWires(firstList, lastList, other, cut, tag, segStructure);
    InsertEndPoints(firstList, other);
    InsertEndPoints(lastList, other);
    // Neither curve changes in the two passes: their nearest points come
    // from trees of their points.
    const PointTree otherPoints(other.points_);
    for (int i = 0; i < Count(); ++i) {
        const Point& p = *points_[i];
        const int nearest = otherPoints.Nearest(p);
        if (nearest < 0) break;
        const Point& q = *other.points_[nearest];
        // Noted before the tests below, so a point whose wire is dropped still counts as used and
        // gets no second try from the back pass.
        used.push_back(other.points_[nearest]);
        const double d = p.Distance(q);
        const int n = SegmentsFor(d, cut.segmentLength);
        // The radius belongs to one segment: a d of 1.2 in 3 segments gives 0.4 over 2 pi, about
        // 0.064.
        const double radius = d / (2.0 * n * M_PI);
        if (!KeepSegment(p, q, cut, radius) || radius <= 0.0 || OnSymmetryPlane(p, q) ||
            d <= minLength) {
            continue;
        }
        const std::string wireTag =
            n == 1 ? CheckedTag(tag, d, 0.5 * cut.segmentLength, 2.0 * cut.segmentLength, "0.5")
                   : tag;
        segStructure.AddWire(wireTag, n, p, q, radius * cut.radiusAdjust);
    }
    // Has to run before the removal, since the temporary points need their connections too.
    other.WriteBackConnections(*this, used, cut, tag, minLength, segStructure);
    RemoveTemporaryPoints(firstList, lastList);
    other.RemoveTemporaryPoints(firstList, lastList);
}

// The first pass gives each point of first one partner, so when 3 points face 5, at least 2 of the
// 5 stay unused. This pass joins each such point to its nearest point on first.
void Curve::WriteBackConnections(const Curve& first, const PointList& used, const GridCut& cut,
                                 const std::string& tag, double minLength,
                                 SegStructure& segStructure) const {
    const PointTree usedPoints(used), firstPoints(first.points_);
    for (const PointPtr& point : points_) {
        const Point& p = *point;
        if (ContainsPoint(p, used, usedPoints)) continue;
        const int nearest = firstPoints.Nearest(p);
        if (nearest < 0) return;
        const Point& q = *first.points_[nearest];
        const double d = p.Distance(q);
        const int n = SegmentsFor(d, cut.segmentLength);
        const double radius = d / (2.0 * n * M_PI);
        if (!KeepSegment(p, q, cut, radius) || radius <= 0.0 || OnSymmetryPlane(p, q) ||
            d <= minLength) {
            continue;
        }
        const std::string wireTag =
            CheckedTag(tag, d, 0.5 * cut.segmentLength, 2.0 * cut.segmentLength, "0.5");
        segStructure.AddWire(wireTag, n, p, q, radius * cut.radiusAdjust);
    }
}

void Curve::RemoveTemporaryPoints(const PointList& firstList, const PointList& lastList) {
    for (const PointList* list : {&firstList, &lastList}) {
        for (const PointPtr& temporary : *list) {
            for (int i = 0; i < Count(); ++i) {
                // Compares pointers and not positions, so a point of the curve's own at the same
                // place stays. A temporary point that has become fixed stays as well.
                if (points_[i] == temporary && !temporary->fixed) {
                    points_.erase(points_.begin() + i);
                    break;
                }
            }
        }
    }
}

}  // namespace orvsig
