// The BLAS calls a phase may make at once when OpenBLAS holds a buffer for
// each of its threads, has mapped some more, and the address space has room
// for so many new ones (128 MiB each).

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <limits>

#include "AddressSpace.h"
#include "BlasBuffers.h"
#include "LapackBlas.h"

namespace orvo {
namespace {

constexpr std::int64_t kBuffer = kBlasBufferBytes;
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

// Each call takes a buffer in flight beside those of OpenBLAS's threads: the
// free ones, or where none is free one new one where it fits. More new ones
// where room allowed (two, four) stayed mapped, and a later phase that ran
// at a lower limit could not run at that one.
TEST(BlasBuffers, CallersTakeFreeBuffersThenNewOnesThatFit) {
    const struct {
        int callers, held, mapped;
        std::int64_t room;
        int fit;
    } cases[] = {
        {8, 4, 4, kNoLimit, 8},
        // After a factorisation on four threads and a solve on one.
        {4, 1, 5, 0, 4},
        {4, 1, 3, 0, 2},
        {4, 4, 4, 0, 0},
        {4, 4, 4, kBuffer, 1},
        {4, 4, 4, 3 * kBuffer - 1, 1},
        {4, 4, 4, 100 * kBuffer, 1},
        {4, 1, 2, 100 * kBuffer, 1},
        // A record below what OpenBLAS holds counts no buffer free.
        {2, 4, 3, kBuffer, 1},
        {0, 1, 1, kNoLimit, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlasBuffers::CallersThatFit(c.callers, c.held, c.mapped, c.room), c.fit)
            << c.callers << " callers, " << c.held << " held, " << c.mapped << " mapped, " << c.room
            << " bytes";
    }
}

// A factorisation holds a buffer for each thread it runs on and one in
// flight: one thread with one buffer and no room for another cannot factor;
// four buffers and no room leave three threads.
TEST(BlasBuffers, FactorisationTakesItsBufferAndItsThreads) {
    const struct {
        int threads, mapped;
        std::int64_t room;
        int fit;
    } cases[] = {
        {4, 1, kNoLimit, 4}, {1, 1, kBuffer - 1, 0}, {1, 1, kBuffer, 1},
        {1, 2, 0, 1},        {4, 4, kBuffer, 4},     {8, 4, 3 * kBuffer, 6},
        {4, 5, 0, 4},        {4, 4, 0, 3},           {8, 3, 0, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlasBuffers::CallThreadsThatFit(c.threads, c.mapped, c.room), c.fit)
            << c.threads << " threads, " << c.mapped << " mapped, " << c.room << " bytes";
    }
}

// Without a limit every phase takes the threads it asks for, and OpenBLAS
// keeps its own.
TEST(BlasBuffers, WithoutALimitEveryPhaseRunsAsAsked) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    if (limit.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "run under an address-space limit";
    const int blasThreads = openblas_get_num_threads();
    EXPECT_EQ(BlasBuffers::CallersThatFit(64), 64);
    EXPECT_EQ(BlasBuffers::CallThreadsThatFit(1), 1);
    EXPECT_EQ(BlasBuffers::CallThreadsThatFit(64), 64);
    EXPECT_EQ(openblas_get_num_threads(), blasThreads);
}

}  // namespace
}  // namespace orvo
