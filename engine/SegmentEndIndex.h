#pragma once
// The segment ends of a structure sorted along the horizontal axis (x or y)
// on which they spread the most, for the connection search: the ends within
// a distance of a point lie within that distance along the axis, so a search
// looks at a run of the sorted ends instead of every segment. The axis is
// horizontal because the search puts ends near the ground on it, which moves
// them in z alone.

#include <vector>

#include "Vector3.h"

namespace orvo {

class SegStructure;

class SegmentEndIndex {
public:
    // Both ends of segments 1..N of structure, as they are now.
    explicit SegmentEndIndex(const SegStructure& structure);

    // Every segment with an end that may lie within reach of point (each
    // such segment once or twice); every segment where point or reach is
    // not a finite number.
    template <typename Visit>
    void ForEachNear(const Vector3& point, double reach, Visit visit) const;

private:
    struct End {
        double key;
        int segment;
    };

    double Key(const Vector3& point) const { return alongY_ ? point.y : point.x; }
    // The first and one past the last end with keys in [low, high].
    std::vector<End>::const_iterator LowerBound(double low) const;
    std::vector<End>::const_iterator UpperBound(double high) const;

    bool alongY_ = false;
    int segmentCount_ = 0;
    std::vector<End> ends_;
};

template <typename Visit>
void SegmentEndIndex::ForEachNear(const Vector3& point, double reach, Visit visit) const {
    const double key = Key(point);
    // A computed distance within reach leaves the exact offset along the
    // axis within reach (1 + 4 roundings): the margin keeps every such end.
    const double margin = reach * (1.0 + 1e-9) + 1e-300;
    const double low = key - margin;
    const double high = key + margin;
    if (!(low >= -1e308 && high <= 1e308)) {
        for (int j = 1; j <= segmentCount_; ++j) visit(j);
        return;
    }
    for (auto end = LowerBound(low), last = UpperBound(high); end != last; ++end) {
        visit(end->segment);
    }
}

}  // namespace orvo
