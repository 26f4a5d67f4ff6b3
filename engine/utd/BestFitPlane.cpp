#include "BestFitPlane.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvo {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// The off-diagonal sum of squares below which the cyclic Jacobi method has
// diagonalised a matrix (relative to its squared norm): the doubles'
// rounding.
constexpr double kDiagonal = 1e-30;
// A corner this share of the largest corner's distance from the origin off
// the plane lies in it: the doubles' rounding of the coordinates and of the
// plane's fit.
constexpr double kRounding = 1e-12;
// The cyclic Jacobi method converges quadratically: a 3 x 3 matrix takes
// about five sweeps.
constexpr int kMostSweeps = 50;

double OffDiagonal(const Matrix& a) {
    return a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
}

// One Jacobi rotation in the plane (p, q) that zeroes a[p][q] of the
// symmetric matrix a; the eigenvector columns of v turn with it.
void Rotate(Matrix& a, Matrix& v, int p, int q) {
    if (a[p][q] == 0.0) return;
    // t = tan of the rotation angle, the smaller root of t^2 + 2 theta t - 1,
    // in the form that loses no digits (Numerical Recipes, section 11.1).
    const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
    const double t =
        (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
    const double c = 1.0 / std::sqrt(t * t + 1.0);
    const double s = t * c;
    for (int k = 0; k < 3; ++k) {
        const double akp = a[k][p];
        const double akq = a[k][q];
        a[k][p] = c * akp - s * akq;
        a[k][q] = s * akp + c * akq;
    }
    for (int k = 0; k < 3; ++k) {
        const double apk = a[p][k];
        const double aqk = a[q][k];
        a[p][k] = c * apk - s * aqk;
        a[q][k] = s * apk + c * aqk;
    }
    for (int k = 0; k < 3; ++k) {
        const double vkp = v[k][p];
        const double vkq = v[k][q];
        v[k][p] = c * vkp - s * vkq;
        v[k][q] = s * vkp + c * vkq;
    }
}

}  // namespace

BestFitPlane::BestFitPlane(const std::vector<Vector3>& points) {
    for (const Vector3& p : points) centroid_ += p;
    if (!points.empty()) centroid_ /= static_cast<double>(points.size());
    Matrix scatter{};
    for (const Vector3& p : points) {
        const double d[3] = {p.x - centroid_.x, p.y - centroid_.y, p.z - centroid_.z};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) scatter[i][j] += d[i] * d[j];
        }
    }
    const double norm = scatter[0][0] * scatter[0][0] + scatter[1][1] * scatter[1][1] +
                        scatter[2][2] * scatter[2][2] + 2.0 * OffDiagonal(scatter);
    Matrix vectors{};
    for (int i = 0; i < 3; ++i) vectors[i][i] = 1.0;
    for (int sweep = 0; sweep < kMostSweeps && OffDiagonal(scatter) > kDiagonal * norm; ++sweep) {
        Rotate(scatter, vectors, 0, 1);
        Rotate(scatter, vectors, 0, 2);
        Rotate(scatter, vectors, 1, 2);
    }
    int least = 0;
    for (int i = 1; i < 3; ++i) {
        if (scatter[i][i] < scatter[least][least]) least = i;
    }
    normal_ = Vector3(vectors[0][least], vectors[1][least], vectors[2][least]).Normalized();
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
