#include <gtest/gtest.h>

#include "ThreadBudget.h"

namespace orvo {
namespace {

// A phase wakes one thread per quarter millisecond of its work: a small
// phase (a field cut of a small structure, the residual of a 100 x 100
// matrix) stays on the calling thread, a large one takes every thread.
TEST(ThreadBudget, PhaseTakesTheThreadsItsWorkPaysFor) {
    const struct {
        double seconds;
        int most;
        int threads;
    } cases[] = {
        {0.0, 8, 1},     {1e-4, 8, 1},  {4.9e-4, 8, 1}, {5e-4, 8, 2}, {1e-3, 8, 4},
        {1.0, 8, 8},     {1.0, 1, 1},   {1e30, 8, 8},   {-1.0, 8, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhaseThreads(c.seconds, c.most), c.threads) << c.seconds << " " << c.most;
    }
    // 10^4 elements (a 100 x 100 matrix) and 10^8 (10^4 x 10^4).
    EXPECT_EQ(ElementPhaseThreads(10000, 8), 1);
    EXPECT_EQ(ElementPhaseThreads(100000000, 8), 8);
}

}  // namespace
}  // namespace orvo
