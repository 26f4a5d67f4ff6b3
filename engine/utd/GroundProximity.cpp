#include "GroundProximity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Constants.h"
#include "Edge.h"
#include "Plate.h"

namespace orvo {

namespace {

// An edge whose ends' heights differ by less than this share of its length
// is parallel to the ground.
constexpr double kLevel = 1e-6;
// The plate must lean at least 30 degrees to the ground: sin 30.
constexpr double kSteepest = 0.5;

// The edge of plate that lies lowest over ground, parallel to it, all the
// other corners higher; 0 when there is none. height: the edge's.
int BottomEdge(const Plate& plate, const PlanarSurface& ground, double& height) {
    int bottom = 0;
    double lowest = ground.DistanceToPlane(plate.GetSide(1)->Start());
    for (int e = 2; e <= plate.EdgeCount(); ++e) {
        lowest = std::min(lowest, ground.DistanceToPlane(plate.GetSide(e)->Start()));
    }
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        const Edge& edge = *plate.GetSide(e);
        const double start = ground.DistanceToPlane(edge.Start());
        const double end = ground.DistanceToPlane(edge.End());
        const double level = kLevel * edge.Length();
        if (std::fabs(start - end) > level || std::fabs(start - lowest) > level) continue;
        if (bottom != 0) return 0;  // a second edge as low: the plate lies flat
        bottom = e;
        height = 0.5 * (start + end);
    }
    return bottom;
}

}  // namespace

double GroundProximityWeight(double height) {
    const double x = std::fabs(height) / kFreeEdgeHeight;
    return x >= 1.0 ? 1.0 : std::sin(0.5 * PI * x);
}

double OpenGapShare(double height) {
    const double x = std::fabs(height) / kOpenGapHeight;
    if (x >= 1.0) return 1.0;
    const double s = std::sin(0.5 * PI * x);
    return s * s;
}

Plate* PlateClosingGap(const Plate& plate, const PlanarSurface& ground, double frequency,
                       double& gap) {
    double height = 0.0;
    const int bottom = BottomEdge(plate, ground, height);
    if (bottom == 0 || !(height > 0.0) || height >= kOpenGapHeight) return nullptr;
    const Edge& edge = *plate.GetSide(bottom);
    // Up: from the ground towards the edge. Down the plate's plane, across
    // the edge: the way to the ground.
    Vector3 up = ground.Normal();
    if ((edge.Start() - ground.MirrorPoint(edge.Start())).Dot(up) < 0.0) up = up * -1.0;
    Vector3 down = plate.Normal().Cross(edge.Direction());
    if (down.Dot(up) > 0.0) down = down * -1.0;
    const double slope = -down.Dot(up);
    if (!(slope >= kSteepest)) return nullptr;
    const Vector3 shift = down * (height / slope);
    // Corners back in metres: the copy starts at the cards' frequency.
    const double metres = SPEED_OF_LIGHT / frequency;
    const int count = plate.EdgeCount();
    std::vector<Vector3> corners;
    for (int i = 1; i <= count; ++i) {
        const Vector3& c = plate.GetSide(i)->Start();
        const bool moved = i == bottom || i == bottom % count + 1;
        corners.push_back((moved ? c + shift : c) * metres);
    }
    gap = height;
    return plate.WithCorners(corners);
}

}  // namespace orvo
