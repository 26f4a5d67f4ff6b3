// Plate: whether its corners make a face, a polygon whose edges meet only
// where one edge ends and the next begins. A plate whose edges cross or
// touch elsewhere has no inside that the engine can solve (it refuses the
// deck) and none that its drawing could show.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PlanePoint.h"
#include "Plate.h"

namespace geomod {

namespace {

// Within this share of the largest corner's distance from the origin,
// corners and edges cannot be told apart: the deck's corners are read as
// floats (rounding 6e-8), and the engine draws its line at the same share.
constexpr double kResolution = 1e-6;

using orvo::Orientation;
using orvo::PlanePoint;

// True when edge a b, followed at b by edge b c, turns straight back along
// itself, so that the two overlap beyond their common corner.
bool FoldsBack(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, double tolerance) {
    const double along = (b.u - a.u) * (c.u - b.u) + (b.v - a.v) * (c.v - b.v);
    return along < 0.0 && Orientation(a, b, c, tolerance) == 0.0;
}

}  // namespace

bool Plate::CrossingEdges(int& first, int& second) const {
    const int n = vertexCount_;
    if (n < kFewestCorners) return false;
    const auto corner = [this](int i) { return edges_[i]->Start(); };
    // The plane's axes: u towards the corner farthest from corner 1, v across
    // it towards the corner farthest from that line. Corners on one line
    // keep v = 0, where every polygon folds back on itself.
    Vector3 along;
    double farthest = 0.0;
    for (int i = 1; i <= n; ++i) {
        const Vector3 offset = corner(i) - corner(1);
        if (offset.Length() > along.Length()) along = offset;
        farthest = std::max(farthest, corner(i).Length());
    }
    const Vector3 u = along.Normalized();
    Vector3 across;
    for (int i = 1; i <= n; ++i) {
        const Vector3 offset = corner(i) - corner(1);
        const Vector3 off = offset - u * offset.Dot(u);
        if (off.Length() > across.Length()) across = off;
    }
    const Vector3 v = across.Length() > 0.0 ? across.Normalized() : Vector3();
    std::vector<PlanePoint> points(static_cast<std::size_t>(n) + 2);
    for (int i = 1; i <= n; ++i) {
        const Vector3 offset = corner(i) - corner(1);
        points[static_cast<std::size_t>(i)] = {offset.Dot(u), offset.Dot(v)};
    }
    points[static_cast<std::size_t>(n) + 1] = points[1];
    const auto at = [&points](int k) { return points[static_cast<std::size_t>(k)]; };
    const double tolerance = kResolution * farthest;
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            // Edges that share a corner meet elsewhere only where the
            // polygon turns straight back there.
            bool meet = false;
            if (j == i + 1) {
                meet = FoldsBack(at(i), at(j), at(j + 1), tolerance);
            } else if (i == 1 && j == n) {
                meet = FoldsBack(at(n), at(1), at(2), tolerance);
            } else {
                meet = orvo::SegmentsMeet(at(i), at(i + 1), at(j), at(j + 1), tolerance);
            }
            if (meet) {
                first = i;
                second = j;
                return true;
            }
        }
    }
    return false;
}

std::string Plate::ShapeFault() const {
    if (vertexCount_ < kFewestCorners)
        return "has fewer than 3 corners: its vertices must be an n x 3 matrix, n at least 3";
    int first = 0;
    int second = 0;
    if (!CrossingEdges(first, second)) return {};
    return "has edges " + std::to_string(first) + " and " + std::to_string(second) +
           " that cross or touch: a plate's edges may meet only at the corner they share";
}

}  // namespace geomod
