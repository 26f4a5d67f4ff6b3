#include "GraphicsHandles.h"

#include <cmath>

#include "Colour.h"
#include "DrawingBatch.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ModelEditorCalls.h"

namespace geomod {

using plugin::MatlabValue;

MatlabValue DrawLine(const std::vector<Vector3>& points, std::size_t columns) {
    std::vector<double> x, y, z;
    for (const Vector3& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    const std::size_t rows = points.size() / columns;
    DrawingBatch::BeforeDrawing();
    return plugin::CallHostForOutputs(
        "line",
        {plugin::CreateMatlabMatrix(x, rows, columns), plugin::CreateMatlabMatrix(y, rows, columns),
         plugin::CreateMatlabMatrix(z, rows, columns)},
        1)[0];
}

MatlabValue DrawPatch(const std::vector<MatlabValue>& arguments) {
    DrawingBatch::BeforeDrawing();
    return plugin::CallHostForOutputs("patch", arguments, 1)[0];
}

bool GraphicsHandles::Add(double handle) {
    if (handle == 0.0) return false;
    handles_[static_cast<std::size_t>(++count_)] = handle;
    return true;
}

void GraphicsHandles::AddAll(const MatlabValue& answer) {
    if (answer.GetKind() != MatlabValue::Kind::kDouble) return;
    for (double handle : answer.RealPart()) Add(handle);
}

bool GraphicsHandles::Owns(double handle, double tolerance) const {
    for (int i = 1; i <= count_; ++i) {
        if (std::fabs((*this)[i] - handle) <= tolerance) return true;
    }
    return false;
}

MatlabValue GraphicsHandles::Row(int count) const {
    std::vector<double> row;
    for (int i = 1; i <= count; ++i) row.push_back((*this)[i]);
    return plugin::CreateMatlabMatrix(row, 1, row.size());
}

void GraphicsHandles::Delete() {
    const MatlabValue row = Row(count_);
    if (count_ > 0) DrawingBatch::BeforeDeleting((*this)[1]);
    count_ = 0;
    plugin::CallHost("delete", {row});
}

void GraphicsHandles::SetColour(const char* property, int count, int colourIndex) const {
    if (count <= 0) return;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    Colour(colourIndex, red, green, blue);
    plugin::CallHost("set", {Row(count), plugin::CreateMatlabString(property),
                             plugin::CreateMatlabMatrix({red, green, blue}, 1, 3)});
}

void GraphicsHandles::SetProperty(const std::string& name, const std::string& value) const {
    for (int i = 1; i <= count_; ++i) plugin::SetHandleProperty((*this)[i], name, value);
}

}  // namespace geomod
