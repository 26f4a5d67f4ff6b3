/*
 * Answers nearest-point and box queries with a k-d tree that has no nodes: order_ holds the
 * position numbers, arranged so that the middle slot of a range splits it, and axes_ holds the
 * split axis for that slot. The constructor gathers the finite positions and Build arranges them.
 * Both searches then walk the same ranges, so all three must agree on the middle slot and on
 * kLeafSize.
 */
#include "PointTree.h"

#include <algorithm>
#include <cmath>

namespace orvsig {

namespace {

// Ranges of at most this many positions are searched one by one.
constexpr int kLeafSize = 8;
// The distance beyond which a curve has no nearest point.
constexpr double kFarthest = 9e9;
// A far side is skipped only when it lies clearly beyond the best distance,
// so that rounding never hides an equally near position of lower number.
constexpr double kMargin = 1.0 + 1e-9;

double DistanceBetween(const Position& a, const Position& b) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

Position PositionOf(const Point& point) { return {point.x, point.y, point.z}; }

std::vector<Position> PositionsOf(const std::vector<std::shared_ptr<Point>>& points) {
    std::vector<Position> positions;
    positions.reserve(points.size());
    for (const std::shared_ptr<Point>& point : points) positions.push_back(PositionOf(*point));
    return positions;
}

PointTree::PointTree(const std::vector<std::shared_ptr<Point>>& points)
    : PointTree(PositionsOf(points)) {}

// The size for axes_ comes from the member, since the parameter has already been moved from; this
// needs positions_ declared before axes_.
PointTree::PointTree(std::vector<Position> positions)
    : positions_(std::move(positions)), axes_(positions_.size(), 0) {
    for (int i = 0; i < static_cast<int>(positions_.size()); ++i) {
        const Position& p = positions_[i];
        // A NaN would break the strict ordering that nth_element requires. The position stays in
        // positions_, so the numbers still match the caller's list.
        if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) order_.push_back(i);
    }
    Build(0, static_cast<int>(order_.size()));
}

void PointTree::Build(int lo, int hi) {
    if (hi - lo <= kLeafSize) return;
    // Split along the axis of the widest spread.
    Position low = positions_[order_[lo]], high = low;
    for (int s = lo + 1; s < hi; ++s) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], positions_[order_[s]][axis]);
            high[axis] = std::max(high[axis], positions_[order_[s]][axis]);
        }
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (high[a] - low[a] > high[axis] - low[axis]) axis = a;
    }
    // For 20 positions mid is 10, leaving slots 0 to 9 and 11 to 19; both exceed the leaf size and
    // split again, at 5 and 15.
    const int mid = lo + (hi - lo) / 2;
    std::nth_element(order_.begin() + lo, order_.begin() + mid, order_.begin() + hi,
                     [this, axis](int a, int b) {
                         // Ties go by number, so equal coordinates can fall on both sides of the
                         // split; the searches therefore include equality when they test a side.
                         return positions_[a][axis] < positions_[b][axis] ||
                                (positions_[a][axis] == positions_[b][axis] && a < b);
                     });
    axes_[mid] = static_cast<unsigned char>(axis);
    Build(lo, mid);
    Build(mid + 1, hi);
}

int PointTree::Nearest(const Point& point, double* distance) const {
    double best = kFarthest;
    int nearest = -1;
    SearchNearest(PositionOf(point), 0, static_cast<int>(order_.size()), best, nearest);
    if (distance) *distance = best;
    return nearest;
}

void PointTree::SearchNearest(const Position& p, int lo, int hi, double& best, int& nearest) const {
    const auto consider = [&](int number) {
        const double d = DistanceBetween(p, positions_[number]);
        // An equal distance wins only with a lower number, which makes the result independent of
        // the visiting order.
        if (d < best || (nearest >= 0 && d == best && number < nearest)) {
            best = d;
            nearest = number;
        }
    };
    if (hi - lo <= kLeafSize) {
        for (int s = lo; s < hi; ++s) consider(order_[s]);
        return;
    }
    const int mid = lo + (hi - lo) / 2;
    const int axis = axes_[mid];
    const double offset = p[axis] - positions_[order_[mid]][axis];
    consider(order_[mid]);
    if (offset < 0.0) {
        SearchNearest(p, lo, mid, best, nearest);
        // The side holding p is searched first to shrink best early. If p lies 3 from the split
        // and best is 2, the far side is skipped, as everything there is at least 3 away.
        if (-offset <= best * kMargin) SearchNearest(p, mid + 1, hi, best, nearest);
    } else {
        SearchNearest(p, mid + 1, hi, best, nearest);
        if (offset <= best * kMargin) SearchNearest(p, lo, mid, best, nearest);
    }
}

std::vector<int> PointTree::Within(const Position& position, double halfWidth) const {
    std::vector<int> found;
    SearchWithin(position, halfWidth, 0, static_cast<int>(order_.size()), found);
    std::sort(found.begin(), found.end());
    return found;
}

void PointTree::SearchWithin(const Position& p, double halfWidth, int lo, int hi,
                             std::vector<int>& found) const {
    const auto consider = [&](int number) {
        const Position& q = positions_[number];
        if (std::fabs(q[0] - p[0]) <= halfWidth && std::fabs(q[1] - p[1]) <= halfWidth &&
            std::fabs(q[2] - p[2]) <= halfWidth) {
            found.push_back(number);
        }
    };
    if (hi - lo <= kLeafSize) {
        for (int s = lo; s < hi; ++s) consider(order_[s]);
        return;
    }
    const int mid = lo + (hi - lo) / 2;
    const int axis = axes_[mid];
    const double split = positions_[order_[mid]][axis];
    consider(order_[mid]);
    // Both sides are searched when the box straddles the split: p at 5 with halfWidth 2 covers 3
    // to 7, so a split at 6 needs both and a split at 8 only the lower.
    if (p[axis] - halfWidth <= split) SearchWithin(p, halfWidth, lo, mid, found);
    if (p[axis] + halfWidth >= split) SearchWithin(p, halfWidth, mid + 1, hi, found);
}

}  // namespace orvsig
