// The room left under the address-space limit, the stack of a thread of the
// OpenMP pool, and the threads whose BLAS buffers (two of 128 MiB each),
// stacks and heaps fit in the room.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "AddressSpace.h"

namespace orvo {
namespace {

constexpr std::int64_t kBuffer = std::int64_t(128) << 20;

// The main thread takes its two buffers (one OpenBLAS maps at start-up, one
// for its calls) and nothing else: its stack is mapped already and its heap
// is the process's. Each further thread takes two buffers, its stack and its
// heap.
TEST(AddressSpace, ThreadsWhoseBuffersAndStacksFit) {
    // A stack of 8 MiB and a heap of 64 MiB.
    constexpr std::int64_t kOwn = std::int64_t(72) << 20;
    constexpr std::int64_t kMain = 2 * kBuffer;
    constexpr std::int64_t kThread = 2 * kBuffer + kOwn;
    const struct {
        int wanted;
        std::int64_t room;
        int threads;
    } cases[] = {
        {8, std::numeric_limits<std::int64_t>::max(), 8},
        {8, kMain + 2 * kThread, 3},
        {8, kMain + 2 * kThread - 1, 2},
        {2, kMain + 2 * kThread, 2},
        {6, kMain, 1},
        {6, kMain - 1, 0},
        // One thread under 340 MB with 40 MB mapped.
        {1, 300000000, 1},
        {1, 0, 0},
        {0, kMain, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThreadsThatFit(c.wanted, c.room, kOwn), c.threads)
            << c.wanted << " threads, " << c.room << " bytes";
    }
    // A stack beyond any address space leaves the main thread alone.
    EXPECT_EQ(ThreadsThatFit(4, std::numeric_limits<std::int64_t>::max() / 2,
                             std::numeric_limits<std::int64_t>::max()),
              1);
}

// A run of a pool of threads: OpenBLAS starts on its own count or the pool's,
// whichever is more, and each thread calls it.
TEST(AddressSpace, RunBytesCountEveryThreadsBuffers) {
    constexpr std::int64_t kOwn = std::int64_t(72) << 20;
    EXPECT_EQ(RunBytes(1, 1, kOwn), 2 * kBuffer);
    EXPECT_EQ(RunBytes(4, 4, kOwn), 8 * kBuffer + 3 * kOwn);
    // Two threads on a machine of eight processors, OpenBLAS starting on all.
    EXPECT_EQ(RunBytes(2, 8, kOwn), 10 * kBuffer + kOwn);
    EXPECT_EQ(RunBytes(2, 1, kOwn), 4 * kBuffer + kOwn);
    EXPECT_EQ(RunBytes(3, 3, std::numeric_limits<std::int64_t>::max()),
              std::numeric_limits<std::int64_t>::max());
}

// OMP_STACKSIZE and GOMP_STACKSIZE as the OpenMP run-time reads them (what
// OMP_DISPLAY_ENV=verbose reports for each): kilobytes without a unit.
TEST(AddressSpace, StackSizeSettingsInTheRunTimesUnits) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* text;
        std::int64_t bytes;
    } cases[] = {
        {"512M", std::int64_t(512) << 20},
        {"100", 102400},
        {"100b", 100},
        {"100B", 100},
        {"64k", 65536},
        {" 64 K ", 65536},
        {"+64", 65536},
        {"3m", std::int64_t(3) << 20},
        {"2G", std::int64_t(2) << 30},
        {"0", 0},
        {"4194304G", std::int64_t(1) << 52},
        // A negative count wraps around as an unsigned number: no size in
        // kilobytes, a huge one in bytes.
        {"-5", -1},
        {"-5b", kLargest},
        {"1.5M", -1},
        {"64KB", -1},
        {"0x10", -1},
        {"8T", -1},
        {"", -1},
        {"  ", -1},
        {"18446744073709551615", -1},
        {"100000000000000000000", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StackSizeSetting(c.text), c.bytes) << "'" << c.text << "'";
    }
    EXPECT_EQ(StackSizeSetting(nullptr), -1);
}

// OMP_NUM_THREADS as the OpenMP run-time reads it (what OMP_DISPLAY_ENV
// reports for each, or its "Invalid value" and one thread per processor):
// a list of counts, one for each level of nested regions. Read as a number
// alone, "2x" was 2 threads to the start-up budget and "4,2" was lowered to
// "4".
TEST(AddressSpace, ThreadCountsAsTheRunTimeReadsThem) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    const struct {
        const char* text;
        std::vector<int> counts;
    } cases[] = {
        {"4", {4}},
        {" +3\t", {3}},
        {"010", {10}},
        {"4,2", {4, 2}},
        {"4 , +2", {4, 2}},
        {"1,2,3", {1, 2, 3}},
        {"99999999999", {kLargest}},
        {"2x", {}},
        {"2 x", {}},
        {"0", {}},
        {"-2", {}},
        {"+-2", {}},
        {"0x10", {}},
        {"", {}},
        {"2,", {}},
        {",2", {}},
        {"4,,2", {}},
        {"4,0", {}},
        {"2,-1", {}},
        {"4,2x", {}},
        {"18446744073709551616", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThreadCountList(c.text), c.counts) << "'" << c.text << "'";
    }
    EXPECT_TRUE(ThreadCountList(nullptr).empty());
    EXPECT_EQ(ThreadCountText({4, 2}), "4,2");
    EXPECT_EQ(ThreadCountText({3}), "3");
}

// Each thread of a team may start a team of the next count: "4,2" runs 8
// threads at once. Lowered to fit, the outer counts give way first and the
// nested ones stay while they fit.
TEST(AddressSpace, NestedCountsAreCountedAndKeptWhereTheyFit) {
    EXPECT_EQ(ThreadsAtOnce({4}), 4);
    EXPECT_EQ(ThreadsAtOnce({4, 2}), 8);
    EXPECT_EQ(ThreadsAtOnce({4, 2, 3}), 24);
    EXPECT_EQ(ThreadsAtOnce({1 << 30, 1 << 30, 1 << 30}), std::numeric_limits<std::int64_t>::max());
    const struct {
        std::vector<int> counts;
        std::int64_t threads;
        std::vector<int> fit;
    } cases[] = {
        {{8}, 3, {3}},       {{8}, 8, {8}},       {{4, 2}, 8, {4, 2}}, {{4, 2}, 6, {3, 2}},
        {{4, 2}, 5, {2, 2}}, {{4, 2}, 1, {1, 1}}, {{4, 4}, 2, {1, 2}}, {{2, 3, 4}, 12, {1, 3, 4}},
    };
    for (const auto& c : cases) {
        const std::vector<int> fit = FitThreadCounts(c.counts, c.threads);
        EXPECT_EQ(fit, c.fit) << ThreadCountText(c.counts) << " in " << c.threads;
        EXPECT_LE(ThreadsAtOnce(fit), c.threads) << ThreadCountText(c.counts);
    }
}

// Restores an environment variable when it goes.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        wasSet_ = value != nullptr;
        if (wasSet_) value_ = value;
    }
    ~SavedVariable() {
        if (wasSet_) {
            setenv(name_, value_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    bool wasSet_ = false;
    std::string value_;
};

// A pool thread's stack is what the variables set (OMP_STACKSIZE first),
// else the process's stack limit, rounded up to pages with a guard page.
TEST(AddressSpace, PoolStackIsWhatTheRunTimeGivesAThread) {
    const SavedVariable omp("OMP_STACKSIZE");
    const SavedVariable gomp("GOMP_STACKSIZE");
    const std::int64_t page = sysconf(_SC_PAGESIZE);
    rlimit stackLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &stackLimit), 0);
    const struct {
        const char* omp;
        const char* gomp;
        std::int64_t stack;
    } cases[] = {
        {"512M", nullptr, std::int64_t(512) << 20},
        {nullptr, "512M", std::int64_t(512) << 20},
        {"1G", "2M", std::int64_t(1) << 30},
        {"bad", "3m", std::int64_t(3) << 20},
        {"20000b", nullptr, 20480},
        // Below the least stack a thread may have: the default stays.
        {"100b", "512M", 0},
        {nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        if (c.omp != nullptr) {
            setenv("OMP_STACKSIZE", c.omp, 1);
        } else {
            unsetenv("OMP_STACKSIZE");
        }
        if (c.gomp != nullptr) {
            setenv("GOMP_STACKSIZE", c.gomp, 1);
        } else {
            unsetenv("GOMP_STACKSIZE");
        }
        const std::int64_t stack = PoolStackBytes();
        const char* omp = c.omp != nullptr ? c.omp : "unset";
        const char* gomp = c.gomp != nullptr ? c.gomp : "unset";
        if (c.stack != 0) {
            EXPECT_EQ(stack, c.stack + page) << omp << " " << gomp;
        } else if (stackLimit.rlim_cur != RLIM_INFINITY) {
            const auto limit = static_cast<std::int64_t>(stackLimit.rlim_cur);
            EXPECT_EQ(stack, (limit + page - 1) / page * page + page) << omp << " " << gomp;
        }
        EXPECT_EQ(ThreadBytes(), stack + kThreadHeapBytes);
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
