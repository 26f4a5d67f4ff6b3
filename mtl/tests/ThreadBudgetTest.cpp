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

}  // namespace
}  // namespace orvo
