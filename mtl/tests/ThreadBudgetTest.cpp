#include <gtest/gtest.h>

#include "ThreadBudget.h"

namespace orvo {
namespace {

// The factorisation takes the idle cores: never more than the thread count
// asked for, never fewer than one, however busy the machine.
TEST(ThreadBudget, TakesTheIdleCoresWithinOneToTheThreadCount) {
    const struct {
        int most;
        int cores;
        int runningElsewhere;
        int usable;
    } cases[] = {
        {8, 8, 0, 8},   // alone
        {4, 8, 0, 4},   // OMP_NUM_THREADS=4
        {8, 8, 3, 5},   // three other runs factoring on one thread each
        {8, 8, 8, 1},   // a busy loop on every core
        {8, 8, 31, 1},  // four runs filling on every core
        {1, 8, 0, 1},   // one thread asked for
        {8, 8, -1, 8},  // a reading that counts fewer than the caller
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsableThreads(c.most, c.cores, c.runningElsewhere), c.usable)
            << c.most << " " << c.cores << " " << c.runningElsewhere;
    }
}

// On this machine now: within 1..most.
TEST(ThreadBudget, NowStaysWithinOneToTheThreadCount) {
    for (const int most : {1, 3, 64}) {
        const int usable = UsableThreadsNow(most);
        EXPECT_GE(usable, 1);
        EXPECT_LE(usable, most);
    }
}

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
