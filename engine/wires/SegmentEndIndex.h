#pragma once
// The segment ends of a structure sorted along the axis (x, y or z) on which
// they spread the most, for the connection search: the ends within a
// distance of a point lie within that distance along the axis, so a search
// looks at a run of the sorted ends instead of every segment. A mast or a
// helix along z spreads along z alone; sorted along x its ends would all
// share one key. The search puts ends near the ground on it as it goes,
// moving them in z: sorted along z, the run is widened by the most any end
// moves.

#include <vector>

#include "Vector3.h"

namespace orvo {

class SegStructure;

class SegmentEndIndex {
public:
    // Both ends of segments 1..N of structure, as they are now, for a search
    // over ground (overGround) or not (see SegStructure::Connect).
    SegmentEndIndex(const SegStructure& structure, bool overGround);

    // Every segment with an end that may lie within reach of point (each
    // such segment once or twice); every segment where point or reach is
    // not a finite number.
    template <typename Visit>
    void ForEachNear(const Vector3& point, double reach, Visit visit) const;

private:
    enum class Axis { kX, kY, kZ };

    struct End {
        double key;
        int segment;
    };

    double Key(const Vector3& point) const {
        return axis_ == Axis::kX ? point.x : axis_ == Axis::kY ? point.y : point.z;
    }
    // The most that an end on the ground plane's side moves onto it.
    static double GroundDrift(const SegStructure& structure);
    // The first and one past the last end with keys in [low, high].
    std::vector<End>::const_iterator LowerBound(double low) const;
    std::vector<End>::const_iterator UpperBound(double high) const;

    Axis axis_ = Axis::kX;
    // How far an end may lie along the axis from its key during the search.
    double drift_ = 0.0;
    int segmentCount_ = 0;
    std::vector<End> ends_;
};

template <typename Visit>
void SegmentEndIndex::ForEachNear(const Vector3& point, double reach, Visit visit) const {
    const double key = Key(point);
    // A computed distance within reach leaves the exact offset along the
    // axis within reach (1 + 4 roundings): the margin keeps every such end.
    const double margin = reach * (1.0 + 1e-9) + drift_ + 1e-300;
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
