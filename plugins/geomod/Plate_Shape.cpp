// Plate: whether its corners make a face, a polygon whose edges meet only
// where one edge ends and the next begins. A plate whose edges cross or
// touch elsewhere has no inside that the engine can solve (it refuses the
// deck) and none that its drawing could show.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Plate.h"

namespace geomod {

namespace {

// Within this share of the largest corner's distance from the origin,
// corners and edges cannot be told apart: the deck's corners are read as
// floats (rounding 6e-8), and the engine draws its line at the same share.
constexpr double kResolution = 1e-6;

// A corner in the plate's plane.
struct PlanePoint {
    double u = 0.0;
    double v = 0.0;
};

// Twice the signed area of the triangle a, b, c; 0 when c lies within
// tolerance of the line through a and b.
double Orientation(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                   double tolerance) {
    const double area = (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
    return std::fabs(area) <= tolerance * std::hypot(b.u - a.u, b.v - a.v) ? 0.0 : area;
}

// For c on the line of a and b: true when it lies within their box, widened
// by tolerance.
bool WithinBox(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c, double tolerance) {
    return c.u >= std::min(a.u, b.u) - tolerance && c.u <= std::max(a.u, b.u) + tolerance &&
           c.v >= std::min(a.v, b.v) - tolerance && c.v <= std::max(a.v, b.v) + tolerance;
}

// True when the edges p1 p2 and q1 q2 cross or come within tolerance of
// each other.
bool EdgesMeet(const PlanePoint& p1, const PlanePoint& p2, const PlanePoint& q1,
               const PlanePoint& q2, double tolerance) {
    const double o1 = Orientation(p1, p2, q1, tolerance);
    const double o2 = Orientation(p1, p2, q2, tolerance);
    const double o3 = Orientation(q1, q2, p1, tolerance);
    const double o4 = Orientation(q1, q2, p2, tolerance);
    if (o1 * o2 < 0.0 && o3 * o4 < 0.0) return true;
    return (o1 == 0.0 && WithinBox(p1, p2, q1, tolerance)) ||
           (o2 == 0.0 && WithinBox(p1, p2, q2, tolerance)) ||
           (o3 == 0.0 && WithinBox(q1, q2, p1, tolerance)) ||
           (o4 == 0.0 && WithinBox(q1, q2, p2, tolerance));
}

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
                meet = EdgesMeet(at(i), at(i + 1), at(j), at(j + 1), tolerance);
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
