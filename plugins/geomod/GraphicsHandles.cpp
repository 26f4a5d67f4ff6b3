#include "GraphicsHandles.h"

#include <cmath>

#include "Colour.h"
#include "DrawingBatch.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ModelEditorCalls.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

// One drawing call with the arguments, in the axes that the command draws
// in; its answer, the handles.
MatlabValue Draw(const char* function, std::vector<MatlabValue> arguments) {
    const double axes = DrawingBatch::BeforeDrawing();
    if (axes != 0.0) {
        arguments.push_back(plugin::CreateMatlabString("Parent"));
        arguments.push_back(plugin::CreateMatlabScalar(axes));
    }
    return plugin::CallHostForOutputs(function, arguments, 1)[0];
}

}  // namespace

MatlabValue DrawLine(const std::vector<Vector3>& points, std::size_t columns) {
    std::vector<double> x, y, z;
    for (const Vector3& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    const std::size_t rows = points.size() / columns;
    return Draw("line", {plugin::CreateMatlabMatrix(x, rows, columns),
                         plugin::CreateMatlabMatrix(y, rows, columns),
                         plugin::CreateMatlabMatrix(z, rows, columns)});
}

MatlabValue DrawTriangles(const std::vector<Vector3>& vertices, const std::vector<Triangle>& faces,
                          int colourIndex, bool edges) {
    std::vector<double> corners;
    for (const Vector3& vertex : vertices)
        corners.insert(corners.end(), {vertex.x, vertex.y, vertex.z});
    // MATLAB numbers the vertices from 1.
    std::vector<double> indices;
    for (const Triangle& face : faces) {
        for (std::size_t index : face) indices.push_back(static_cast<double>(index + 1));
    }
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    Colour(colourIndex, red, green, blue);
    std::vector<MatlabValue> arguments = {plugin::CreateMatlabString("Faces"),
                                          plugin::CreateMatlabMatrix(indices, faces.size(), 3),
                                          plugin::CreateMatlabString("Vertices"),
                                          plugin::CreateMatlabMatrix(corners, vertices.size(), 3),
                                          plugin::CreateMatlabString("FaceColor"),
                                          plugin::CreateMatlabMatrix({red, green, blue}, 1, 3)};
    if (!edges) {
        arguments.push_back(plugin::CreateMatlabString("EdgeColor"));
        arguments.push_back(plugin::CreateMatlabString("none"));
    }
    return Draw("patch", std::move(arguments));
}

namespace {

// Set while the host unloads the plug-in.
bool drawingsLeft = false;

MatlabValue Row(const std::vector<double>& handles) {
    return plugin::CreateMatlabMatrix(handles, 1, handles.size());
}

}  // namespace

GraphicsHandles::~GraphicsHandles() {
    try {
        Delete();
    } catch (...) {
        // An element goes with its handles whatever the host answers.
    }
}

void GraphicsHandles::LeaveDrawings(bool leave) { drawingsLeft = leave; }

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

std::vector<double> GraphicsHandles::Existing(int count) const {
    std::vector<double> handles;
    for (int i = 1; i <= count && i <= count_; ++i) handles.push_back((*this)[i]);
    if (handles.empty()) return handles;
    const std::vector<bool> exist = plugin::ExistingGraphics(handles);
    std::vector<double> existing;
    for (std::size_t i = 0; i < handles.size(); ++i) {
        if (exist[i]) existing.push_back(handles[i]);
    }
    return existing;
}

void GraphicsHandles::Delete() {
    const std::vector<double> existing = drawingsLeft ? std::vector<double>() : Existing(count_);
    count_ = 0;
    if (existing.empty()) return;
    DrawingBatch::BeforeDeleting(existing.front());
    plugin::CallHost("delete", {Row(existing)});
}

void GraphicsHandles::SetColour(const char* property, int count, int colourIndex) const {
    const std::vector<double> existing = Existing(count);
    if (existing.empty()) return;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    Colour(colourIndex, red, green, blue);
    plugin::CallHost("set", {Row(existing), plugin::CreateMatlabString(property),
                             plugin::CreateMatlabMatrix({red, green, blue}, 1, 3)});
}

void GraphicsHandles::SetProperty(const std::string& name, const std::string& value,
                                  int count) const {
    for (double handle : Existing(count)) plugin::SetHandleProperty(handle, name, value);
}

void GraphicsHandles::SetProperty(const std::string& name, double value, int count) const {
    for (double handle : Existing(count)) plugin::SetHandleProperty(handle, name, value);
}

}  // namespace geomod
