#include "PlanarSurface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Constants.h"
#include "Edge.h"
#include "GeometryFunctions.h"
#include "Line.h"

namespace orvo {

namespace {

// Beyond the rounding of a plane height, a box bound or a point on a line,
// as a share of the coordinates' size (the rounding is some 1e-16 of it),
// and at least this in wavelengths.
constexpr double kBeyondRounding = 1e-8;

double Size(const Vector3& p) { return std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z); }

// True when p lies farther than reach from the box of the ends of edge, by
// more than the rounding of a point on it: Line::Distance would find the
// edge beyond reach.
bool BeyondEdgeBox(const Edge& edge, const Vector3& p, double reach) {
    const Vector3& a = edge.Start();
    const Vector3 b = edge.End();
    const double margin = reach + kBeyondRounding * (1.0 + Size(p) + Size(a) + Size(b));
    return p.x < std::min(a.x, b.x) - margin || p.x > std::max(a.x, b.x) + margin ||
           p.y < std::min(a.y, b.y) - margin || p.y > std::max(a.y, b.y) + margin ||
           p.z < std::min(a.z, b.z) - margin || p.z > std::max(a.z, b.z) + margin;
}

}  // namespace

PlanarSurface::PlanarSurface(int edgeCount, PVector<Edge>& edges)
    : edges_(static_cast<std::size_t>(edgeCount > 0 ? edgeCount + 1 : 1)), edgeCount_(0) {
    for (int i = 1; i <= edgeCount; ++i) {
        edges_[i] = edges[i];
        edges[i] = nullptr;
    }
    edgeCount_ = edgeCount > 0 ? edgeCount : 0;
    ComputeNormal();
}

PlanarSurface::PlanarSurface(const std::vector<Vector3>& corners)
    : edges_(corners.size() + 1), edgeCount_(static_cast<int>(corners.size())) {
    for (int j = 1; j <= edgeCount_; ++j) {
        const auto from = static_cast<std::size_t>(j - 1);
        edges_[j] = new Edge(corners[from], corners[(from + 1) % corners.size()]);
    }
    ComputeNormal();
}

PlanarSurface::PlanarSurface(const PlanarSurface& other)
    : Surface(other),
      edges_(static_cast<std::size_t>(other.edgeCount_ + 1)),
      edgeCount_(other.edgeCount_) {
    for (int i = 1; i <= edgeCount_; ++i) edges_[i] = new Edge(*other.GetEdge(i));
    ComputeNormal();
}

PlanarSurface::~PlanarSurface() { edgeCount_ = 0; }

void PlanarSurface::ComputeNormal() {
    Vector3 sum;
    for (int i = 1; i <= edgeCount_; ++i) {
        const int j = (i < edgeCount_) ? i + 1 : 1;
        sum += edges_[i]->Direction().Cross(edges_[j]->Direction());
    }
    normal_ = sum.Normalized();
    UpdateCornerBox();
}

void PlanarSurface::UpdateCornerBox() {
    if (edgeCount_ < 1) return;
    lowCorner_ = edges_[1]->Start();
    highCorner_ = lowCorner_;
    for (int i = 2; i <= edgeCount_; ++i) {
        const Vector3& c = edges_[i]->Start();
        lowCorner_.Set(std::min(lowCorner_.x, c.x), std::min(lowCorner_.y, c.y),
                       std::min(lowCorner_.z, c.z));
        highCorner_.Set(std::max(highCorner_.x, c.x), std::max(highCorner_.y, c.y),
                        std::max(highCorner_.z, c.z));
    }
}

void PlanarSurface::Transform(const RotationMatrix& rotation, const Vector3& translation) {
    for (int i = 1; i <= edgeCount_; ++i) edges_[i]->Transform(rotation, translation);
    ComputeNormal();
}

void PlanarSurface::Scale(double factor) {
    for (int i = 1; i <= edgeCount_; ++i) edges_[i]->Scale(factor);
    UpdateCornerBox();
}

double PlanarSurface::DistanceToPlane(const Vector3& p) const {
    if (edgeCount_ < 1) return 0.0;
    return std::fabs((p - edges_[1]->Start()).Dot(normal_));
}

int PlanarSurface::HasEdge(const Line& line) const {
    for (int i = 1; i <= edgeCount_; ++i) {
        if (edges_[i]->IsSame(line)) return 1;
    }
    return 0;
}

int PlanarSurface::IsOnEdge(const Vector3& p) const {
    for (int i = 1; i <= edgeCount_; ++i) {
        if (edges_[i]->Contains(p)) return 1;
    }
    return 0;
}

bool PlanarSurface::InCornerBox(const Vector3& p, double margin) const {
    if (edgeCount_ < 1) return false;
    const Vector3& low = lowCorner_;
    const Vector3& high = highCorner_;
    return p.x >= low.x - margin && p.x <= high.x + margin && p.y >= low.y - margin &&
           p.y <= high.y + margin && p.z >= low.z - margin && p.z <= high.z + margin;
}

int PlanarSurface::Contains(const Vector3& p, double planeTolerance) const {
    if (!(DistanceToPlane(p) < planeTolerance)) return 0;
    // Outside the corners' box the edges' angles sum to 0: the cheap test
    // spares the shadow tests most of the angle sums. The box is wider than
    // the plane's tolerance: a point that far off a tilted plate's plane may
    // lie outside it by as much.
    if (!InCornerBox(p, 2.0 * planeTolerance)) return 0;
    if (SurelyInside(p)) return 1;
    // The angles subtended by the edges sum to about +-2 pi inside, 0 outside.
    double sum = 0.0;
    for (int i = 1; i <= edgeCount_; ++i) {
        double y = 0.0;
        double x = 0.0;
        SubtendedAngleParts(i, p, y, x);
        sum += PlanarAngle(y, x);
    }
    return std::fabs(sum) >= PI ? 1 : 0;
}

bool PlanarSurface::Touches(const Vector3& p, double reach) const {
    // Within reach of the polygon or its rim is within reach of its plane.
    if (!(DistanceToPlane(p) <= reach) || !InCornerBox(p, reach)) return false;
    // The rim first: Contains leaves it to chance (on an edge the angles sum
    // to pi, at a corner to its interior angle), and the points tested lie
    // on rims most often.
    for (int i = 1; i <= edgeCount_; ++i) {
        if (NearEdge(i, p, reach)) return true;
    }
    return Contains(p, reach) != 0;
}

void PlanarSurface::SubtendedAngleParts(int i, const Vector3& p, double& y, double& x) const {
    const Vector3 a = edges_[i]->Start() - p;
    const Vector3 b = edges_[i]->End() - p;
    y = a.Cross(b).Dot(normal_);
    x = a.Dot(b);
}

// The angle sum's terms all of one sign, two of them beyond pi/2 in
// magnitude: the rounded sum of terms of one sign never falls below the
// rounded sum of two of them, and two terms of at least PI / 2 sum to PI
// exactly. A term is beyond pi/2 when PlanarAngle returns PI / 2 for it, or
// its angle exceeds pi/2 by more than the arc tangent's error. The sum then
// needs no arc tangent.
bool PlanarSurface::SurelyInside(const Vector3& p) const {
    constexpr double kAngleFloor = 1e-10;  // PlanarAngle's
    constexpr double kBeyondRightAngle = 1e-6;
    int positive = 0;
    int negative = 0;
    int obtuse = 0;
    for (int i = 1; i <= edgeCount_; ++i) {
        double y = 0.0;
        double x = 0.0;
        SubtendedAngleParts(i, p, y, x);
        positive += y > 0.0 ? 1 : 0;
        negative += y < 0.0 ? 1 : 0;
        const bool rightAngle = std::fabs(x) <= kAngleFloor && std::fabs(y) > kAngleFloor;
        const bool beyond = x < -kAngleFloor && -x > kBeyondRightAngle * std::fabs(y);
        obtuse += rightAngle || beyond ? 1 : 0;
    }
    return (positive == edgeCount_ || negative == edgeCount_) && obtuse >= 2;
}

bool PlanarSurface::IsOnRim(const Vector3& p, double tolerance) const {
    if (!(DistanceToPlane(p) <= tolerance)) return false;
    for (int i = 1; i <= edgeCount_; ++i) {
        if (NearEdge(i, p, tolerance)) return true;
    }
    return false;
}

int PlanarSurface::IntersectLine(const Line& segment, Vector3& point) const {
    if (edgeCount_ < 1) return 0;
    const Vector3& u = segment.Direction();
    const double a = normal_.Dot(u);
    if (!(std::fabs(a) > 1e-9)) return 0;
    const Vector3& s0 = segment.Start();
    // Signed height of the start point above the plane.
    const double f = (s0 - edges_[1]->Start()).Dot(normal_);
    if (!(a * f < 0.0)) return 0;
    point = s0 - u * (f / a);
    if (segment.Length() < s0.Distance(point)) return 0;
    return Contains(point);
}

bool PlanarSurface::NearEdge(int i, const Vector3& p, double reach) const {
    Vector3 foot;
    return !BeyondEdgeBox(*edges_[i], p, reach) && edges_[i]->Distance(p, foot) <= reach;
}

bool PlanarSurface::StaysClear(const Vector3& p, const Vector3& q, double reach) const {
    if (edgeCount_ < 1) return false;
    const Vector3& onPlane = edges_[1]->Start();
    const double margin = reach + kBeyondRounding * (1.0 + Size(p) + Size(q) + Size(onPlane));
    const double heightP = (p - onPlane).Dot(normal_);
    const double heightQ = (q - onPlane).Dot(normal_);
    if ((heightP > margin && heightQ > margin) || (heightP < -margin && heightQ < -margin)) {
        return true;
    }
    const Vector3& low = lowCorner_;
    const Vector3& high = highCorner_;
    // The shares t of the segment, p + t (q - p), within each slab of the
    // widened box.
    double first = 0.0;
    double last = 1.0;
    const double starts[3] = {p.x, p.y, p.z};
    const double steps[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
    const double lows[3] = {low.x - margin, low.y - margin, low.z - margin};
    const double highs[3] = {high.x + margin, high.y + margin, high.z + margin};
    for (int a = 0; a < 3; ++a) {
        const double below = lows[a] - starts[a];
        const double above = highs[a] - starts[a];
        if (steps[a] == 0.0) {
            if (below > 0.0 || above < 0.0) return true;
            continue;
        }
        const double t1 = below / steps[a];
        const double t2 = above / steps[a];
        first = std::max(first, std::min(t1, t2));
        last = std::min(last, std::max(t1, t2));
        if (first > last) return true;
    }
    return false;
}

Vector3 PlanarSurface::MirrorPoint(const Vector3& point) const {
    if (edgeCount_ < 1) return point;
    return point + normal_ * (2.0 * (edges_[1]->Start() - point).Dot(normal_));
}

Vector3 PlanarSurface::MirrorDirection(const Vector3& direction) const {
    return MirrorPoint(direction) - MirrorPoint(Vector3());
}

}  // namespace orvo
