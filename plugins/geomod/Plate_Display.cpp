// The plate's drawing: its face as triangles of its corners, then each
// edge's line.
#include <numeric>

#include "Colour.h"
#include "DrawingBatch.h"
#include "FrontEnd.h"
#include "Plate.h"

namespace geomod {

namespace {

// (b - a) x (c - b) along normal: above 0 where a, b, c turn as the
// polygon's corners do.
double Turn(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& normal) {
    return (b - a).Cross(c - b).Dot(normal);
}

// Whether p lies in the triangle a, b, c (turning as normal), its edges
// included.
bool InTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c,
                const Vector3& normal) {
    return Turn(a, b, p, normal) >= 0.0 && Turn(b, c, p, normal) >= 0.0 &&
           Turn(c, a, p, normal) >= 0.0;
}

// The face of the corners, in order, as triangles (0-based corners), by
// cutting off ears in the plate's plane: a plate may be concave, and a fan
// from one corner would fill it beyond its edges. A polygon without an ear
// left (corners in a line or repeated) has its rest fanned.
std::vector<Triangle> Triangles(const std::vector<Vector3>& corners) {
    const std::size_t n = corners.size();
    // Newell's normal: its direction is the turn of the corners.
    Vector3 normal;
    for (std::size_t i = 0; i < n; ++i) normal += corners[i].Cross(corners[(i + 1) % n]);
    std::vector<std::size_t> left(n);
    std::iota(left.begin(), left.end(), 0);
    std::vector<Triangle> triangles;
    auto isEar = [&](std::size_t k) {
        const std::size_t m = left.size();
        const Vector3& a = corners[left[(k + m - 1) % m]];
        const Vector3& b = corners[left[k]];
        const Vector3& c = corners[left[(k + 1) % m]];
        if (Turn(a, b, c, normal) <= 0.0) return false;
        // The m - 3 other corners, after c and before a.
        for (std::size_t j = 2; j + 1 < m; ++j) {
            if (InTriangle(corners[left[(k + j) % m]], a, b, c, normal)) return false;
        }
        return true;
    };
    while (left.size() > 3) {
        const std::size_t m = left.size();
        std::size_t k = 0;
        while (k < m && !isEar(k)) ++k;
        if (k == m) break;
        triangles.push_back({left[(k + m - 1) % m], left[k], left[(k + 1) % m]});
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
    }
    for (std::size_t k = 1; k + 1 < left.size(); ++k)
        triangles.push_back({left[0], left[k], left[k + 1]});
    return triangles;
}

}  // namespace

void Plate::Display() {
    if (DrawingBatch::Defer(*this)) return;
    DeleteGraphics();
    ForgetHandles();
    std::vector<Vector3> corners;
    for (int i = 1; i <= vertexCount_; ++i) corners.push_back(edges_[i]->Start());
    // The edges' lines outline the face: its triangles' own edges stay
    // undrawn.
    AddHandles(DrawTriangles(corners, Triangles(corners), kColourPlain, false));
    patchHandleCount_ = GetHandleCount();
    for (int i = 1; i <= vertexCount_; ++i) AddHandle(edges_[i]->Display());
    UpdateColour();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
}

}  // namespace geomod
