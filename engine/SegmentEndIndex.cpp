/*
 * Builds a sorted list of segment-end coordinates along x or y, each with its segment number, and
 * finds runs in it by binary search. The constructor chooses the axis, fills the list and sorts
 * it, and the two bound functions rely on that order. The list is a snapshot: segments moved
 * afterwards are not followed.
 */
#include "SegmentEndIndex.h"

#include <algorithm>
#include <cmath>

#include "NECSeg.h"
#include "SegStructure.h"

namespace orvo {

namespace {

// The spread of the finite values of coordinate over the ends.
template <typename Coordinate>
double Spread(const SegStructure& structure, Coordinate coordinate) {
    double low = 0.0;
    double high = 0.0;
    bool first = true;
    for (int i = 1; i <= structure.SegmentCount(); ++i) {
        const NECSeg& segment = *structure.GetSegment(i);
        for (const Vector3& end : {segment.GetEnd1(), segment.GetEnd2()}) {
            const double value = coordinate(end);
            if (!std::isfinite(value)) continue;
            // The first finite value seeds both bounds, so ends between 100 and 101 spread by 1,
            // not by 101.
            low = first ? value : std::min(low, value);
            high = first ? value : std::max(high, value);
            first = false;
        }
    }
    return high - low;
}

}  // namespace

SegmentEndIndex::SegmentEndIndex(const SegStructure& structure)
    : segmentCount_(structure.SegmentCount()) {
    // This must precede the filling loop, because Key reads alongY_. Equal spreads choose x.
    alongY_ = Spread(structure, [](const Vector3& p) { return p.y; }) >
              Spread(structure, [](const Vector3& p) { return p.x; });
    ends_.reserve(2 * static_cast<std::size_t>(segmentCount_));
    for (int i = 1; i <= segmentCount_; ++i) {
        const NECSeg& segment = *structure.GetSegment(i);
        for (const Vector3& end : {segment.GetEnd1(), segment.GetEnd2()}) {
            // An end without a finite place is within no distance of a point.
            if (std::isfinite(Key(end))) ends_.push_back({Key(end), i});
        }
    }
    std::sort(ends_.begin(), ends_.end(), [](const End& a, const End& b) { return a.key < b.key; });
}

// Together with UpperBound this includes keys equal to either limit: for keys 1, 2, 2, 3 and
// limits 2 and 2, the run holds both 2s.
std::vector<SegmentEndIndex::End>::const_iterator SegmentEndIndex::LowerBound(double low) const {
    return std::lower_bound(ends_.begin(), ends_.end(), low,
                            [](const End& end, double value) { return end.key < value; });
}

std::vector<SegmentEndIndex::End>::const_iterator SegmentEndIndex::UpperBound(double high) const {
    return std::upper_bound(ends_.begin(), ends_.end(), high,
                            [](double value, const End& end) { return value < end.key; });
}

}  // namespace orvo
