// Linked into an executable beside SleepingThreads.cpp (with OpenBLAS and the
// OpenMP run-time from their static archives), this fits the thread count
// to the process's address-space limit before OpenBLAS starts: OpenBLAS maps
// a buffer for each of its threads in its own constructor, and under a limit
// too low for them it retries without end, before main. So where the limit
// leaves no room for the BLAS buffers, stacks and heaps of every thread the run
// would take, the run takes fewer (the print-out is the same on any number);
// where not even one thread's fit, the run ends with an error line.
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AddressSpace.h"
#include "ReportError.h"

namespace {

// A thread count set in the environment variable name, or 0.
int CountIn(const char* name) {
    const char* value = getenv(name);
    if (value == nullptr) return 0;
    const long count = std::strtol(value, nullptr, 10);
    return count > 0 && count < 1 << 20 ? static_cast<int>(count) : 0;
}

// The threads the OpenMP pool takes: OMP_NUM_THREADS, else one per
// processor the process may run on.
int PoolThreads() {
    if (const int count = CountIn("OMP_NUM_THREADS")) return count;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof(cpus), &cpus) != 0) return 1;
    return CPU_COUNT(&cpus);
}

// The threads whose buffers OpenBLAS maps: at start-up as many as its own
// variables say (else the pool's), later as many as the pool has.
int BlasThreads() {
    const int pool = PoolThreads();
    for (const char* name : {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS"}) {
        if (const int count = CountIn(name)) return std::max(count, pool);
    }
    return pool;
}

// Before OpenBLAS's constructor (of default priority) and the OpenMP
// run-time's, as PreferSleepingThreads.
__attribute__((constructor(101))) void FitThreadsToAddressSpace() {
    const int wanted = BlasThreads();
    const int threads = orvo::ThreadsThatFit(wanted, orvo::AddressSpaceRoom(), orvo::ThreadBytes());
    if (threads >= wanted) return;
    if (threads == 0) {
        // OpenBLAS would wait without end for its first buffer: the run ends
        // here, as a fatal error in main would end it.
        try {
            ReportError("Main",
                        "Out of memory (the address-space limit leaves no room for one "
                        "thread)");
        } catch (const FatalError&) {
        }
        std::exit(1);
    }
    const std::string count = std::to_string(threads);
    for (const char* name : {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS"}) {
        if (getenv(name) != nullptr) setenv(name, count.c_str(), 1);
    }
    setenv("OMP_NUM_THREADS", count.c_str(), 1);
}

}  // namespace
