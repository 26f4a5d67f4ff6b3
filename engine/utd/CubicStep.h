// The cubic step 3 t^2 - 2 t^3: 0 below t = 0, 1 above t = 1, its slope 0 at
// both ends. The fades of the ray fields that need only a continuous slope
// take it (SmoothStep in RimCaustics.h has every derivative 0 at the ends).

#pragma once

#include <algorithm>

namespace orvo {

inline double CubicStep(double t) {
    const double c = std::clamp(t, 0.0, 1.0);
    return c * c * (3.0 - 2.0 * c);
}

}  // namespace orvo
