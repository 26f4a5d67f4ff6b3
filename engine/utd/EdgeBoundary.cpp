#include "EdgeBoundary.h"

#include <cmath>

namespace orvo {

bool MeetsEdgeLine(const Vector3& p, const Vector3& q, const Vector3& a, const Vector3& b) {
    // The lines' distance: the offset between them along their common normal.
    const Vector3 across = (q - p).Cross(b - a);
    const double norm = across.Length();
    if (!(norm > 0.0)) return false;
    return std::fabs((a - p).Dot(across)) <= kOnEdgeLine * norm;
}

}  // namespace orvo
