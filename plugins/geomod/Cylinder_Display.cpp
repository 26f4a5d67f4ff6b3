// The cylinder's drawing: its side surface as one patch of 40 facets, each
// two triangles.
#include "Colour.h"
#include "Cylinder.h"
#include "DrawingBatch.h"
#include "FrontEnd.h"

namespace geomod {

namespace {

// Facets per half of the drawn side surface.
constexpr int kDrawnFacets = 20;

}  // namespace

void Cylinder::Display() {
    if (DrawingBatch::Defer(*this)) return;
    DeleteGraphics();
    ForgetHandles();
    // Each facet's corners, in order round it, as two triangles; their
    // edges drawn, so that the facets show the surface's shape.
    std::vector<Vector3> corners;
    std::vector<Triangle> triangles;
    for (const std::array<Vector3, 4>& facet : Facets(kDrawnFacets)) {
        const std::size_t first = corners.size();
        corners.insert(corners.end(), facet.begin(), facet.end());
        triangles.push_back({first, first + 1, first + 2});
        triangles.push_back({first, first + 2, first + 3});
    }
    AddHandles(DrawTriangles(corners, triangles, kColourPlain, true));
    UpdateColour();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
}

}  // namespace geomod
