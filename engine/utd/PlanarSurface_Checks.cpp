// PlanarSurface: the checks of a polygon's shape at its card, and of a wire
// segment against its inside.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Edge.h"
#include "PlanarSurface.h"
#include "PlanePoint.h"

namespace orvo {

namespace {

// The share of the largest corner's distance from the origin within which
// corners cannot be told apart: the cards' values are floats (rounding 6e-8).
constexpr double kResolution = 1e-6;
// Off the plane and off the rim, as Contains takes the plane (the corners'
// units: wavelengths once a frequency is set).
constexpr double kNear = PlanarSurface::kOnPlane;

}  // namespace

const Vector3& PlanarSurface::Corner(int i) const { return edges_[i]->Start(); }

double PlanarSurface::CornerResolution() const {
    double farthest = 0.0;
    for (int i = 1; i <= edgeCount_; ++i) farthest = std::max(farthest, Corner(i).Length());
    return kResolution * farthest;
}

Vector3 PlanarSurface::SpanNormal() const {
    if (edgeCount_ < 3) return Vector3();
    const Vector3& first = Corner(1);
    Vector3 axis;
    double reach = 0.0;
    for (int i = 2; i <= edgeCount_; ++i) {
        if (Corner(i).Distance(first) > reach) {
            reach = Corner(i).Distance(first);
            axis = Corner(i) - first;
        }
    }
    if (!(reach > 0.0)) return Vector3();
    axis = axis.Normalized();
    Vector3 widest;
    for (int i = 2; i <= edgeCount_; ++i) {
        const Vector3 offset = Corner(i) - first;
        const Vector3 across = offset - axis * offset.Dot(axis);
        if (across.Length() > widest.Length()) widest = across;
    }
    if (!(widest.Length() > CornerResolution())) return Vector3();
    return axis.Cross(widest).Normalized();
}

Vector3 PlanarSurface::ShapeNormal() const {
    return normal_.Length() > 0.0 ? normal_ : SpanNormal();
}

bool PlanarSurface::CornersOnOneLine() const { return SpanNormal().Length() == 0.0; }

int PlanarSurface::BentEdge() const {
    const Vector3 normal = ShapeNormal();
    for (int i = 1; i <= edgeCount_; ++i) {
        if (std::fabs(normal.Dot(edges_[i]->Direction())) >= kSinTwoDegrees) return i;
    }
    return 0;
}

std::vector<double> PlanarSurface::EdgeTilts() const {
    std::vector<double> tilts;
    for (int i = 1; i <= edgeCount_; ++i) {
        tilts.push_back(std::fabs(normal_.Dot(edges_[i]->Direction())));
    }
    return tilts;
}

bool PlanarSurface::CrossingEdges(int& first, int& second) const {
    const Vector3 normal = ShapeNormal();
    if (edgeCount_ < 3 || normal.Length() == 0.0) return false;
    // Axes of the plane, along the corner farthest from corner 1 and across.
    Vector3 along;
    for (int i = 2; i <= edgeCount_; ++i) {
        const Vector3 offset = Corner(i) - Corner(1);
        if (offset.Length() > along.Length()) along = offset;
    }
    const Vector3 u = (along - normal * normal.Dot(along)).Normalized();
    const Vector3 v = normal.Cross(u);
    std::vector<PlanePoint> corners(static_cast<std::size_t>(edgeCount_) + 2);
    for (int i = 1; i <= edgeCount_; ++i) {
        corners[static_cast<std::size_t>(i)] = InPlane(Corner(i), Corner(1), u, v);
    }
    corners[static_cast<std::size_t>(edgeCount_) + 1] = corners[1];
    const double tolerance = CornerResolution();
    for (int i = 1; i < edgeCount_; ++i) {
        for (int j = i + 1; j <= edgeCount_; ++j) {
            const auto at = [&](int k) { return corners[static_cast<std::size_t>(k)]; };
            // Edges that share a corner meet elsewhere only when the polygon
            // turns back on itself there: the far end of the one lies on the
            // other.
            const bool adjacent = j == i + 1 || (i == 1 && j == edgeCount_);
            const bool meet = adjacent
                                  ? edges_[i]->Direction().Dot(edges_[j]->Direction()) < 0.0 &&
                                        (Orientation(at(i), at(i + 1), at(j), tolerance) == 0.0 &&
                                         Orientation(at(i), at(i + 1), at(j + 1), tolerance) == 0.0)
                                  : SegmentsMeet(at(i), at(i + 1), at(j), at(j + 1), tolerance);
            if (meet) {
                first = i;
                second = j;
                return true;
            }
        }
    }
    return false;
}

int PlanarSurface::DiffractingFoldAt(const Vector3& end, const Vector3& along) const {
    for (int i = 1; i <= edgeCount_; ++i) {
        const Edge& edge = *edges_[i];
        Vector3 foot;
        if (edge.FaceCount() > 1 && edge.Distance(end, foot) <= kNear &&
            end.Distance(edge.Start()) > kNear && end.Distance(edge.End()) > kNear &&
            edge.DiffractsFrom(along)) {
            return i;
        }
    }
    return 0;
}

bool PlanarSurface::InsideOffRim(const Vector3& p) const {
    if (Contains(p) == 0) return false;
    Vector3 foot;
    for (int i = 1; i <= edgeCount_; ++i) {
        if (edges_[i]->Distance(p, foot) <= kNear) return false;
    }
    return true;
}

bool PlanarSurface::RunsInside(const Vector3& a, const Vector3& b) const {
    // The segment's stretches between the points where it meets an edge, or
    // passes a corner, lie wholly inside or wholly outside: one point of
    // each tells. A cut point too many only splits a stretch.
    const Vector3 d = b - a;
    const double lengthSquared = d.Dot(d);
    std::vector<double> cuts{0.0, 1.0};
    for (int i = 1; i <= edgeCount_; ++i) {
        const Vector3 toStart = Corner(i) - a;
        const Vector3 f = edges_[i]->End() - Corner(i);
        // a + t d = start + w f, in the plane of the normal.
        const double denominator = d.Cross(f).Dot(normal_);
        if (denominator != 0.0) {
            const double t = toStart.Cross(f).Dot(normal_) / denominator;
            const double w = toStart.Cross(d).Dot(normal_) / denominator;
            if (t > 0.0 && t < 1.0 && w >= 0.0 && w <= 1.0) cuts.push_back(t);
        }
        if (lengthSquared > 0.0) {
            const double t = toStart.Dot(d) / lengthSquared;
            if (t > 0.0 && t < 1.0) cuts.push_back(t);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        if (InsideOffRim(a + d * (0.5 * (cuts[k - 1] + cuts[k])))) return true;
    }
    return false;
}

PlanarSurface::SegmentMeeting PlanarSurface::MeetsSegment(const Vector3& a,
                                                          const Vector3& b) const {
    if (edgeCount_ < 3 || normal_.Length() == 0.0) return SegmentMeeting::kApart;
    const double heightA = (a - Corner(1)).Dot(normal_);
    const double heightB = (b - Corner(1)).Dot(normal_);
    if (std::fabs(heightA) < kNear && std::fabs(heightB) < kNear) {
        return RunsInside(a, b) ? SegmentMeeting::kLiesIn : SegmentMeeting::kApart;
    }
    const bool through =
        (heightA <= -kNear && heightB >= kNear) || (heightA >= kNear && heightB <= -kNear);
    if (through && InsideOffRim(a + (b - a) * (heightA / (heightA - heightB)))) {
        return SegmentMeeting::kCrosses;
    }
    return SegmentMeeting::kApart;
}

}  // namespace orvo
