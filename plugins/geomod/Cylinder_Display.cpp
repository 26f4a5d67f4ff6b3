// The cylinder's drawing: its side surface as one patch of 40 facets.
#include "Cylinder.h"
#include "DrawingBatch.h"
#include "FrontEnd.h"
#include "MatlabArrays.h"

namespace geomod {

namespace {

// Facets per half of the drawn side surface.
constexpr int kDrawnFacets = 20;

}  // namespace

void Cylinder::Display() {
    if (DrawingBatch::Defer(*this)) return;
    DeleteGraphics();
    ForgetHandles();
    const std::vector<std::array<Vector3, 4>> facets = Facets(kDrawnFacets);
    // Column k of each 4 x 40 matrix holds the corners of facet k, row by
    // row here as the bridge's matrices are.
    const std::size_t columns = facets.size();
    std::vector<double> x(4 * columns);
    std::vector<double> y(4 * columns);
    std::vector<double> z(4 * columns);
    for (std::size_t k = 0; k < columns; ++k) {
        for (std::size_t corner = 0; corner < 4; ++corner) {
            x[corner * columns + k] = facets[k][corner].x;
            y[corner * columns + k] = facets[k][corner].y;
            z[corner * columns + k] = facets[k][corner].z;
        }
    }
    AddHandles(DrawPatch(
        {plugin::CreateMatlabMatrix(x, 4, columns), plugin::CreateMatlabMatrix(y, 4, columns),
         plugin::CreateMatlabMatrix(z, 4, columns), plugin::CreateMatlabString("r")}));
    UpdateColour();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
}

}  // namespace geomod
