#include "GroundProximity.h"

#include <cmath>

#include "Constants.h"

namespace orvo {

double GroundProximityWeight(double height) {
    const double x = std::fabs(height) / kFreeEdgeHeight;
    return x >= 1.0 ? 1.0 : std::sin(0.5 * PI * x);
}

}  // namespace orvo
