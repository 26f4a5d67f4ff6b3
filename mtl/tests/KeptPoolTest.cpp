// Under an address-space limit the OpenMP pool's threads start once, before
// any matrix, and every phase of the dense matrix runs on them: the OpenMP
// run-time ends the threads that a smaller team leaves out and starts new
// ones, with new stacks, for the next larger team, which under a limit ended
// the engine with the run-time's "Thread creation failed".

#include <gtest/gtest.h>
#include <omp.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "AddressSpace.h"
#include "BlasFullMatrix.h"
#include "BlasLUSolver.h"
#include "LinearSystem.h"
#include "MatrixTestSupport.h"
#include "ThreadBudget.h"

namespace orvo {
namespace {

// The kernel's ids of the threads of a team of threads.
std::set<long> TeamThreadIds(int threads) {
    std::set<long> ids;
#pragma omp parallel num_threads(threads)
    {
        const long id = syscall(SYS_gettid);
#pragma omp critical(orvo_kept_pool_test)
        ids.insert(id);
    }
    return ids;
}

// An 800 x 800 matrix: its clear, the single-precision copy of its
// factorisation and its refinement's products are phases that pay for two
// threads of four, its factorisation one for every thread.
TEST(KeptPool, EveryPhaseOfAMatrixRunsOnThePoolStartedBeforeIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory needs no address limit";
#endif
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    if (saved.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "run under an address-space limit";
    constexpr int kPool = 4;
    omp_set_num_threads(kPool);
    // A limit far above what the test maps: the pool is started and kept.
    rlimit limited = saved;
    limited.rlim_cur = static_cast<rlim_t>(std::int64_t(64) << 30);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    ASSERT_EQ(StartPoolThreads(), kPool);

    const int n = 800;
    std::mt19937 random(800);
    const test::Dense a = test::RandomMatrix(n, random);
    auto storage = std::make_unique<BlasFullMatrix>(n, std::int64_t(n) * n, 1);
    BlasFullMatrix& matrix = *storage;
    LinearSystem system(n, std::int64_t(n) * n, std::make_unique<BlasLUSolver>(n, 0, "Dense"),
                        std::move(storage), 0, "FULL", "Dense");
    const ArrayComplex b = test::RandomVector(n, random);
    const struct {
        const char* name;
        std::function<void()> run;
    } phases[] = {
        {"the clear", [&] { matrix.Clear(); }},
        {"the factorisation",
         [&] {
             test::Fill(system, a);
             system.Factor();
         }},
        {"the solve", [&] { system.Solve(b, ArrayComplex(n)); }},
        {"a phase of 0.6 ms",
         [] {
#pragma omp parallel num_threads(PhaseThreads(6e-4, omp_get_max_threads()))
             {}
         }},
    };
    std::set<long> before = TeamThreadIds(kPool);
    for (const auto& phase : phases) {
        phase.run();
        const std::set<long> after = TeamThreadIds(kPool);
        EXPECT_EQ(after, before) << phase.name << " ended or started threads";
        before = after;
    }
    KeepPoolThreads(0);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
}

}  // namespace
}  // namespace orvo
