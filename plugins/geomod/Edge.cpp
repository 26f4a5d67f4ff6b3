#include "Edge.h"

#include "Colour.h"
#include "GraphicsHandles.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ModelEditorCalls.h"
#include "Primitive.h"
#include "ReportError.h"

namespace geomod {

Edge::Edge(const Vector3& start, const Vector3& end) : Line(start, end) {}

Edge::Edge(const Edge& other) : Line(other.Start(), other.End()), active_(other.active_) {}

double Edge::Display() {
    const plugin::MatlabValue answer = DrawLine({start_, end_});
    const std::vector<double> handles = plugin::ExtractArray(answer);
    if (handles.size() != 1) {
        ReportWarning("Edge", "Expected 1 display handle and got %i",
                      static_cast<int>(handles.size()));
    } else if (handles[0] != 0.0) {
        lineHandle_ = handles[0];
    }
    UpdateColour();
    return lineHandle_;
}

void Edge::UpdateColour() {
    if (lineHandle_ == 0.0) return;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    Colour(active_ == 1 ? kColourActiveEdge : kColourInactiveEdge, red, green, blue);
    plugin::CallHost("set",
                     {plugin::CreateMatlabScalar(lineHandle_), plugin::CreateMatlabString("color"),
                      plugin::CreateMatlabMatrix({red, green, blue}, 1, 3)});
    plugin::SetHandleProperty(lineHandle_, "LineWidth", 3.0);
}

bool Edge::Read(std::FILE* file) {
    if (!ReadVersion(file) || std::fscanf(file, "%i %lf %lf %lf %lf %lf %lf", &active_, &start_.x,
                                          &start_.y, &start_.z, &end_.x, &end_.y, &end_.z) != 7) {
        ReportError("Edge", "Could not read the edge record");
        return false;
    }
    UpdateDirection();
    return true;
}

void Edge::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", 1);
    std::fprintf(file, "%i %.9g %.9g %.9g %.9g %.9g %.9g \n", active_, start_.x, start_.y, start_.z,
                 end_.x, end_.y, end_.z);
}

}  // namespace geomod
