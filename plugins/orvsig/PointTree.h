#pragma once
// A k-d tree over fixed positions (metres) for the searches that would
// otherwise compare every pair of points or segments: the nearest position
// to a point, and the positions in a box around it. Positions keep the
// numbers 0..n-1 of the order given; those with a coordinate that is not
// finite are left out (they are near nothing and equal nothing).

#include <array>
#include <memory>
#include <vector>

#include "Point.h"

namespace orvsig {

using Position = std::array<double, 3>;

// The coordinates of a point, in double.
Position PositionOf(const Point& point);
// The coordinates of each point, in order.
std::vector<Position> PositionsOf(const std::vector<std::shared_ptr<Point>>& points);

class PointTree {
public:
    explicit PointTree(std::vector<Position> positions);
    // The positions of the points, in their order.
    explicit PointTree(const std::vector<std::shared_ptr<Point>>& points);

    // The number of the position nearest to point (Euclidean distance in
    // double, as Point::Distance), the first in number order of equally
    // near ones, and its distance; -1 and 9e9 when none is nearer than 9e9,
    // as the search along a curve gives.
    int Nearest(const Point& point, double* distance = nullptr) const;
    // The numbers, ascending, of the positions whose every coordinate lies
    // within halfWidth of the position's.
    std::vector<int> Within(const Position& position, double halfWidth) const;

private:
    void Build(int lo, int hi);
    void SearchNearest(const Position& p, int lo, int hi, double& best, int& nearest) const;
    void SearchWithin(const Position& p, double halfWidth, int lo, int hi,
                      std::vector<int>& found) const;

    std::vector<Position> positions_;
    // The numbers of the finite positions, arranged as the tree: the
    // middle slot of every range splits it along axes_ at that slot.
    std::vector<int> order_;
    std::vector<unsigned char> axes_;
};

}  // namespace orvsig
