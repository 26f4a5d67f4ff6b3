#include "SegmentEndIndex.h"

#include <algorithm>
#include <cmath>

#include "NECSeg.h"
#include "SegStructure.h"

namespace orvo {

namespace {

// The lowest and highest finite values of one coordinate over the ends.
struct Range {
    double low = 0.0;
    double high = 0.0;
    bool empty = true;

    void Add(double value) {
        if (!std::isfinite(value)) return;
        low = empty ? value : std::min(low, value);
        high = empty ? value : std::max(high, value);
        empty = false;
    }
    double Spread() const { return high - low; }
};

}  // namespace

SegmentEndIndex::SegmentEndIndex(const SegStructure& structure, bool overGround)
    : segmentCount_(structure.SegmentCount()) {
    Range x;
    Range y;
    Range z;
    for (int i = 1; i <= segmentCount_; ++i) {
        const NECSeg& segment = *structure.GetSegment(i);
        for (const Vector3& end : {segment.GetEnd1(), segment.GetEnd2()}) {
            x.Add(end.x);
            y.Add(end.y);
            z.Add(end.z);
        }
    }
    if (z.Spread() > std::max(x.Spread(), y.Spread())) {
        axis_ = Axis::kZ;
        if (overGround) drift_ = GroundDrift(structure);
    } else if (y.Spread() > x.Spread()) {
        axis_ = Axis::kY;
    }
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

double SegmentEndIndex::GroundDrift(const SegStructure& structure) {
    double drift = 0.0;
    for (int i = 1; i <= structure.SegmentCount(); ++i) {
        const NECSeg& segment = *structure.GetSegment(i);
        const double tolerance = SegStructure::EndTolerance(segment);
        for (const Vector3& end : {segment.GetEnd1(), segment.GetEnd2()}) {
            if (std::fabs(end.z) <= tolerance) drift = std::max(drift, std::fabs(end.z));
        }
    }
    return drift;
}

std::vector<SegmentEndIndex::End>::const_iterator SegmentEndIndex::LowerBound(double low) const {
    return std::lower_bound(ends_.begin(), ends_.end(), low,
                            [](const End& end, double value) { return end.key < value; });
}

std::vector<SegmentEndIndex::End>::const_iterator SegmentEndIndex::UpperBound(double high) const {
    return std::upper_bound(ends_.begin(), ends_.end(), high,
                            [](double value, const End& end) { return value < end.key; });
}

}  // namespace orvo
