// The plate's drawing: one patch of its corners, then each edge's line.
#include "Colour.h"
#include "DrawingBatch.h"
#include "FrontEnd.h"
#include "MatlabArrays.h"
#include "Plate.h"

namespace geomod {

void Plate::Display() {
    if (DrawingBatch::Defer(*this)) return;
    DeleteGraphics();
    ForgetHandles();
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> z;
    for (int i = 1; i <= vertexCount_; ++i) {
        const Vector3& corner = edges_[i]->Start();
        x.push_back(corner.x);
        y.push_back(corner.y);
        z.push_back(corner.z);
    }
    const std::size_t n = x.size();
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    Colour(kColourPlain, red, green, blue);
    AddHandles(DrawPatch({plugin::CreateMatlabMatrix(x, n, 1), plugin::CreateMatlabMatrix(y, n, 1),
                          plugin::CreateMatlabMatrix(z, n, 1),
                          plugin::CreateMatlabMatrix({red, green, blue}, 1, 3)}));
    patchHandleCount_ = GetHandleCount();
    for (int i = 1; i <= vertexCount_; ++i) AddHandle(edges_[i]->Display());
    UpdateColour();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
}

}  // namespace geomod
