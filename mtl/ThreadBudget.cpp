#include "ThreadBudget.h"

#include <omp.h>

#include <algorithm>
#include <atomic>

namespace orvo {

namespace {

// The threads of the kept pool; 0 where none is kept. Read inside parallel
// phases, set outside them.
std::atomic<int> keptPool{0};

}  // namespace

int PhaseThreads(double seconds, int most) {
    // Compared before converting: a count of threads beyond the int range
    // means every thread.
    const double share = seconds / kSecondsPerThread;
    if (!(share >= 2.0)) return 1;
    return TeamThreads(share >= static_cast<double>(most) ? std::max(most, 1)
                                                          : static_cast<int>(share));
}

int ElementPhaseThreads(std::int64_t elements, int most) {
    constexpr double kSecondsPerElement = 1e-9;
    return PhaseThreads(static_cast<double>(elements) * kSecondsPerElement, most);
}

void KeepPoolThreads(int threads) { keptPool.store(std::max(threads, 0)); }

int TeamThreads(int threads) {
    const int pool = keptPool.load(std::memory_order_relaxed);
    if (pool == 0 || threads <= 1) return threads;
    return threads >= pool && !omp_in_parallel() ? pool : 1;
}

int TeamWithIdleThreads(int workers) {
    const int pool = keptPool.load(std::memory_order_relaxed);
    if (pool == 0 || workers <= 1) return workers;
    return std::max(pool, workers);
}

}  // namespace orvo
