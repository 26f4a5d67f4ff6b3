// The room left under the address-space limit, and the threads whose BLAS
// buffers (two of 128 MiB each), stacks and heaps fit in it.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>

#include "AddressSpace.h"

namespace orvo {
namespace {

TEST(AddressSpace, ThreadsWhoseBuffersAndStacksFit) {
    // A stack of 8 MiB and a heap of 64 MiB.
    constexpr std::int64_t kOwn = std::int64_t(72) << 20;
    constexpr std::int64_t kThread = 2 * (std::int64_t(128) << 20) + kOwn;
    const struct {
        int wanted;
        std::int64_t room;
        int threads;
    } cases[] = {
        {8, std::numeric_limits<std::int64_t>::max(), 8},
        {8, 3 * kThread, 3},
        {8, 3 * kThread - 1, 2},
        {2, 3 * kThread, 2},
        {6, kThread, 1},
        {6, kThread - 1, 0},
        {1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThreadsThatFit(c.wanted, c.room, kOwn), c.threads)
            << c.wanted << " threads, " << c.room << " bytes";
    }
}

// Under a soft limit 100 MB above what the process has mapped, about 100 MB
// are left (the test itself maps a little meanwhile); without one, all.
TEST(AddressSpace, RoomUnderTheSoftLimit) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    if (saved.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "run under an address-space limit";
    EXPECT_EQ(AddressSpaceRoom(), std::numeric_limits<std::int64_t>::max());
    rlimit lowered = saved;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(statm, nullptr);
    long long pages = 0;
    ASSERT_EQ(std::fscanf(statm, "%lld", &pages), 1);
    std::fclose(statm);
    constexpr std::int64_t kRoom = 100000000;
    lowered.rlim_cur = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + kRoom);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lowered), 0);
    const std::int64_t room = AddressSpaceRoom();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_LE(room, kRoom);
    EXPECT_GT(room, kRoom - 1000000);
}

}  // namespace
}  // namespace orvo
