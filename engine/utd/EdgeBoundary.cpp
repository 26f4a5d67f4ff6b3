#include "EdgeBoundary.h"

namespace orvo {

bool MeetsEdgeLine(const Vector3& p, const Vector3& q, const Vector3& a, const Vector3& b) {
    // The lines' distance: the offset between them along their common
    // normal, (a - p) . across / |across|, compared squared.
    const Vector3 across = (q - p).Cross(b - a);
    const double normSquared = across.Dot(across);
    if (!(normSquared > 0.0)) return false;
    const double offset = (a - p).Dot(across);
    return offset * offset <= kOnEdgeLine * kOnEdgeLine * normSquared;
}

}  // namespace orvo
