#include "BestFitPlane.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>

namespace orvo {

namespace {

// A corner this share of the largest corner's distance from the origin off
// the plane lies in it: the doubles' rounding of the coordinates and of the
// plane's fit.
constexpr double kRounding = 1e-12;

}  // namespace

BestFitPlane::BestFitPlane(const std::vector<Vector3>& points) {
    for (const Vector3& p : points) centroid_ += p;
    if (!points.empty()) centroid_ /= static_cast<double>(points.size());
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    for (const Vector3& p : points) {
        const Eigen::Vector3d d(p.x - centroid_.x, p.y - centroid_.y, p.z - centroid_.z);
        scatter += d * d.transpose();
    }
    // The eigenvalues come in increasing order.
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(scatter);
    const Eigen::Vector3d least = solver.eigenvectors().col(0);
    normal_ = Vector3(least.x(), least.y(), least.z()).Normalized();
}

std::vector<Vector3> CornersInOnePlane(const std::vector<Vector3>& corners, double& largestMove) {
    largestMove = 0.0;
    const BestFitPlane plane(corners);
    double reach = 0.0;
    double farthest = 0.0;
    for (const Vector3& corner : corners) {
        reach = std::max(reach, corner.Length());
        farthest = std::max(farthest, std::fabs(plane.Height(corner)));
    }
    if (!(farthest > kRounding * reach)) return corners;
    std::vector<Vector3> projected;
    for (const Vector3& corner : corners) {
        projected.push_back(plane.Project(corner));
        largestMove = std::max(largestMove, projected.back().Distance(corner));
    }
    return projected;
}

}  // namespace orvo
