#include "ThreadBudget.h"

#include <algorithm>

namespace orvo {

int PhaseThreads(double seconds, int most) {
    // Compared before converting: a count of threads beyond the int range
    // means every thread.
    const double share = seconds / kSecondsPerThread;
    if (!(share >= 2.0)) return 1;
    return share >= static_cast<double>(most) ? std::max(most, 1) : static_cast<int>(share);
}

int ElementPhaseThreads(std::int64_t elements, int most) {
    constexpr double kSecondsPerElement = 1e-9;
    return PhaseThreads(static_cast<double>(elements) * kSecondsPerElement, most);
}

}  // namespace orvo
