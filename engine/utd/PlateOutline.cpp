#include "PlateOutline.h"

#include "ConvexRegion.h"
#include "Edge.h"
#include "Plate.h"

namespace orvo {

namespace {

// Twice the signed area of the triangle a b c about the unit normal.
double TwiceArea(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& normal) {
    return (b - a).Cross(c - b).Dot(normal);
}

// True when p lies inside the triangle a b c or on its sides, the triangle
// turning positively about normal.
bool InTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c,
                const Vector3& normal) {
    return TwiceArea(a, b, p, normal) >= 0.0 && TwiceArea(b, c, p, normal) >= 0.0 &&
           TwiceArea(c, a, p, normal) >= 0.0;
}

// The corner at position i of the outline left (indices into corners) can be
// cut off: it turns positively about normal and no other corner lies in its
// triangle.
bool IsEar(const std::vector<Vector3>& corners, const std::vector<std::size_t>& left, std::size_t i,
           const Vector3& normal) {
    const std::size_t count = left.size();
    const Vector3& a = corners[left[(i + count - 1) % count]];
    const Vector3& b = corners[left[i]];
    const Vector3& c = corners[left[(i + 1) % count]];
    if (TwiceArea(a, b, c, normal) <= 0.0) return false;
    for (std::size_t j = 0; j < count; ++j) {
        const Vector3& p = corners[left[j]];
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c, normal)) return false;
    }
    return true;
}

}  // namespace

std::vector<Vector3> Corners(const Plate& plate) {
    std::vector<Vector3> corners;
    for (int i = 1; i <= plate.EdgeCount(); ++i) corners.push_back(plate.GetEdge(i)->Start());
    return corners;
}

bool IsConvex(const Plate& plate) {
    const int count = plate.EdgeCount();
    for (int i = 1; i <= count; ++i) {
        const Vector3 turn =
            plate.GetEdge(i)->Direction().Cross(plate.GetEdge(i % count + 1)->Direction());
        if (turn.Dot(plate.Normal()) < -1e-9) return false;
    }
    return true;
}

std::vector<std::vector<Vector3>> ConvexPieces(const Plate& plate) {
    const std::vector<Vector3> corners = Corners(plate);
    if (IsConvex(plate)) return {corners};
    // The normal about which the outline turns positively: its area vector's.
    const Vector3 area = ConvexRegion::TwiceAreaVector(corners);
    const Vector3 normal = area.Dot(plate.Normal()) < 0.0 ? -plate.Normal() : plate.Normal();
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < corners.size(); ++i) left.push_back(i);
    std::vector<std::vector<Vector3>> pieces;
    while (left.size() > 3) {
        std::size_t ear = 0;
        while (ear < left.size() && !IsEar(corners, left, ear, normal)) ++ear;
        // An outline without an ear crosses itself: what is left is kept whole.
        if (ear == left.size()) break;
        const std::size_t count = left.size();
        pieces.push_back({corners[left[(ear + count - 1) % count]], corners[left[ear]],
                          corners[left[(ear + 1) % count]]});
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    std::vector<Vector3> rest;
    for (const std::size_t i : left) rest.push_back(corners[i]);
    pieces.push_back(rest);
    return pieces;
}

}  // namespace orvo
