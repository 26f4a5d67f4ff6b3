// Linked into an executable beside SleepingThreads.cpp (with OpenBLAS and the
// OpenMP run-time from their static archives), this fits the thread count
// to the process's address-space limit before OpenBLAS starts: OpenBLAS maps
// a buffer for each of its threads in its own constructor, and under a limit
// too low for them it retries without end, before main. So where the limit
// leaves no room for the BLAS buffers of every thread the run would take, and
// for the stacks and heaps of the pool's threads, the run takes fewer; where
// not even one thread's buffers fit, the run ends with an error line. A run
// on fewer threads prints what it prints on as many without a limit: below
// 400 unknowns that is the print-out of any thread count; above, the
// factorisation's roundings change with its thread count (the README says
// what that changes).
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "AddressSpace.h"
#include "ReportError.h"

namespace {

// A thread count set in the environment variable name as OpenBLAS reads it
// (its leading whole number: "2x" is 2), or 0.
int CountIn(const char* name) {
    const char* value = getenv(name);
    if (value == nullptr) return 0;
    const long count = std::strtol(value, nullptr, 10);
    return count > 0 && count < 1 << 20 ? static_cast<int>(count) : 0;
}

// The processors the process may run on.
int AllowedProcessors() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0) return 1;
    return CPU_COUNT(&cpus);
}

// The counts the OpenMP pool takes, as the run-time reads OMP_NUM_THREADS:
// its list, else (unset or no list) one thread per processor the process
// may run on.
std::vector<int> PoolCounts() {
    const std::vector<int> counts = orvo::ThreadCountList(getenv("OMP_NUM_THREADS"));
    return counts.empty() ? std::vector<int>{AllowedProcessors()} : counts;
}

// OpenBLAS's own variables, which some of its builds read before
// OMP_NUM_THREADS and others ignore.
constexpr const char* kBlasVariables[] = {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS"};

// The threads OpenBLAS starts with, at most: OMP_NUM_THREADS, else one per
// processor configured (not only those the process may run on), or more where
// its own variables set more; never more than the processors configured.
int BlasThreads() {
    const int processors = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_CONF)));
    const int pool = CountIn("OMP_NUM_THREADS");
    int count = pool > 0 ? pool : processors;
    for (const char* name : kBlasVariables) count = std::max(count, CountIn(name));
    return std::min(count, processors);
}

// Lowers the count in variable name to threads where it sets more.
void LowerCount(const char* name, int threads) {
    if (CountIn(name) > threads) setenv(name, std::to_string(threads).c_str(), 1);
}

// Before OpenBLAS's constructor (of default priority) and the OpenMP
// run-time's, as PreferSleepingThreads.
__attribute__((constructor(101))) void FitThreadsToAddressSpace() {
    const std::int64_t room = orvo::AddressSpaceRoom();
    if (room == orvo::kNoAddressLimit) return;
    const std::vector<int> asked = PoolCounts();
    std::vector<int> counts = asked;
    const int blas = BlasThreads();
    // A team outside a parallel region gives OpenBLAS its count of threads
    // for a threaded call: the pool takes no more than OpenBLAS started
    // with, so that such a call maps no buffer of a thread beyond them.
    counts.front() = std::min(counts.front(), blas);
    // BLAS runs on one thread inside a parallel phase, so a nested count
    // would only take the pool's room in the budget. A nested team that did
    // start would have its threads started anew at every call, each with a
    // new stack while the last call's may still be mapped, which no budget
    // holds: the nested teams are held to one thread.
    std::fill(counts.begin() + 1, counts.end(), 1);
    const std::int64_t threadBytes = orvo::ThreadBytes();
    const int pool = static_cast<int>(
        std::min<std::int64_t>(orvo::ThreadsAtOnce(counts), std::numeric_limits<int>::max()));
    const bool fits = orvo::RunBytes(pool, blas, threadBytes) <= room;
    // A text the run-time ignores is written as the count it stands for.
    const char* const text = getenv("OMP_NUM_THREADS");
    const bool ignored = text != nullptr && orvo::ThreadCountList(text).empty();
    if (fits && counts == asked && !ignored) return;
    if (!fits) {
        const int threads = orvo::ThreadsThatFit(pool, room, threadBytes);
        if (threads == 0) {
            // OpenBLAS would wait without end for its first buffer: the run
            // ends here, as a fatal error in main would end it.
            try {
                ReportError("Main",
                            "Out of memory (the address-space limit leaves no room for one "
                            "thread)");
            } catch (const FatalError&) {
            }
            std::exit(1);
        }
        counts = orvo::FitThreadCounts(counts, threads);
    }
    // The pool's count keeps at most its own value, the nested ones 1.
    // OMP_NUM_THREADS, unset, stands for the pool's processors; set, it also
    // holds OpenBLAS, which would start on every processor configured, to
    // the pool.
    setenv("OMP_NUM_THREADS", orvo::ThreadCountText(counts).c_str(), 1);
    for (const char* name : kBlasVariables) LowerCount(name, counts.front());
}

}  // namespace
