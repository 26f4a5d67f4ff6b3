#pragma once
// The plane that fits a set of points best in the least-squares sense: the
// plane through their centroid, normal to the direction in which they spread
// least (the eigenvector of the smallest eigenvalue of their scatter
// matrix). Of all planes it holds the least sum of the squared distances of
// the points from it. A plate whose card corners do not quite lie in one
// plane is solved in this plane (Interface::AddPlate). Any length unit.

#include <vector>

#include "Vector3.h"

namespace orvo {

class BestFitPlane {
public:
    // The points must not all lie on one line (the normal is then any
    // direction across it).
    explicit BestFitPlane(const std::vector<Vector3>& points);

    // Unit.
    const Vector3& Normal() const { return normal_; }
    const Vector3& Centroid() const { return centroid_; }
    // The signed distance of p from the plane, along the normal.
    double Height(const Vector3& p) const { return (p - centroid_).Dot(normal_); }
    // p moved along the normal onto the plane.
    Vector3 Project(const Vector3& p) const { return p - normal_ * Height(p); }

private:
    Vector3 centroid_;
    Vector3 normal_;
};

// The corners moved onto the plane that fits them best, or as they are
// where each lies within the doubles' rounding of it (1e-12 of the largest
// corner's distance from the origin): corners that lie in one plane keep
// their values. largestMove receives the largest distance a corner moved
// (0 when none did).
std::vector<Vector3> CornersInOnePlane(const std::vector<Vector3>& corners, double& largestMove);

}  // namespace orvo
