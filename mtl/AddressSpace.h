#pragma once
// The room the process's address space has left under its limit
// (RLIMIT_AS, "ulimit -v"), and what the threads take of it. OpenBLAS (the
// OpenMP build the engine links) maps a buffer of kBlasBufferBytes for each
// of its threads when it starts, before main, and one more for each call in
// flight beyond those (BlasBuffers.h); it keeps them to the end of the
// process. Where the address space has no room for a buffer it needs, it
// retries the mapping without end: so the engine takes only the threads,
// and only the copies of a sweep, whose buffers fit.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace orvo {

// The bytes of one of OpenBLAS's buffers (one mapping each).
constexpr std::int64_t kBlasBufferBytes = std::int64_t(128) << 20;

// The address space the C library's malloc reserves for the heap of its own
// that it gives a thread.
constexpr std::int64_t kThreadHeapBytes = std::int64_t(64) << 20;

// The room AddressSpaceRoom gives where the process has no limit.
constexpr std::int64_t kNoAddressLimit = std::numeric_limits<std::int64_t>::max();

// The bytes the process may still map: its soft address-space limit less
// what it has mapped now; kNoAddressLimit where it has no limit.
std::int64_t AddressSpaceRoom();

// A stack size as the OpenMP run-time reads OMP_STACKSIZE and GOMP_STACKSIZE:
// a whole number, spaces around it allowed, of kilobytes, or of bytes,
// kilobytes, megabytes or gigabytes with the suffix B, K, M or G (either
// case); in bytes, the largest 64-bit value where it exceeds that range.
// -1 where text is null or no such size (the run-time then ignores it).
std::int64_t StackSizeSetting(const char* text);

// The thread counts OMP_NUM_THREADS sets, as the OpenMP run-time reads it:
// whole numbers above 0 separated by commas, spaces (and a '+') before each
// and spaces after allowed; the first for the outermost parallel region,
// each next for the regions nested in the one before. Empty where text is
// null or no such list: the run-time then ignores it and takes one thread
// per processor. A count beyond int's range is int's largest.
std::vector<int> ThreadCountList(const char* text);

// The list as OMP_NUM_THREADS text ("4,2").
std::string ThreadCountText(const std::vector<int>& counts);

// The threads a list of counts may run at once: each thread of a team may
// start a team of the next count (the largest 64-bit value past that range).
std::int64_t ThreadsAtOnce(const std::vector<int>& counts);

// The list with its counts lowered, the outermost first, each to at least 1,
// until it runs at most threads at once.
std::vector<int> FitThreadCounts(std::vector<int> counts, std::int64_t threads);

// The address space the stack of a thread of the OpenMP pool takes, its
// guard page included: the size OMP_STACKSIZE sets, else GOMP_STACKSIZE's
// (OMP_STACKSIZE wins where both are set), else, and where the size is below
// the least a thread may have, the C library's default for a new thread
// (the process's stack limit, or its own default without one). The main
// thread's stack is the process's, mapped already.
std::int64_t PoolStackBytes();

// The address space a thread of the pool takes besides BLAS's buffers: its
// stack and its heap.
std::int64_t ThreadBytes();

// The address space a run of poolThreads OpenMP threads (the main thread
// among them) takes besides what is mapped before main, where OpenBLAS
// starts with blasThreads threads: every thread's BLAS buffer at start-up
// (OpenBLAS's, or as many as the pool has where that is more) and one for
// each thread's calls, and threadBytes for each pool thread but the main one.
std::int64_t RunBytes(int poolThreads, int blasThreads, std::int64_t threadBytes);

// The threads (at most wanted) whose run, with OpenBLAS starting on as many,
// fits in room bytes (RunBytes); 0 where one thread's does not.
int ThreadsThatFit(int wanted, std::int64_t room, std::int64_t threadBytes);

// Under an address-space limit, starts every thread of the OpenMP pool now,
// so that their stacks take the room the start-up budget left them before a
// matrix takes it (the run-time ends the process where it cannot start a
// thread), and keeps them to the end (KeepPoolThreads, ThreadBudget.h): the
// budget counts each thread's stack once. Without a limit the threads start
// when a phase first needs them. Returns the threads running, the calling
// one among them (0 without a limit).
int StartPoolThreads();

}  // namespace orvo
