#pragma once
// The room the process's address space has left under its limit
// (RLIMIT_AS, "ulimit -v"), and what BLAS takes of it. OpenBLAS (the OpenMP
// build the engine links) maps a buffer of kBlasBufferBytes for each of its
// threads when it starts, before main, and one more for each thread that
// calls one of its routines; it keeps them to the end of the process. Where
// the address space has no room for a buffer it needs, it retries the
// mapping without end: so the engine takes only the threads, and only the
// copies of a sweep, whose buffers fit.

#include <cstdint>

namespace orvo {

// The bytes of one of OpenBLAS's buffers (one mapping each).
constexpr std::int64_t kBlasBufferBytes = std::int64_t(128) << 20;

// The address space the C library's malloc reserves for the heap of its own
// that it gives a thread.
constexpr std::int64_t kThreadHeapBytes = std::int64_t(64) << 20;

// The bytes the process may still map: its soft address-space limit less
// what it has mapped now; the largest value where it has no limit.
std::int64_t AddressSpaceRoom();

// The address space a thread of the pool takes besides BLAS's buffers: its
// stack (the process's stack limit, or 8 MiB without one) and its heap.
std::int64_t ThreadBytes();

// The threads (at most wanted) whose BLAS buffers (the one a BLAS thread
// holds and the one a calling thread takes) and threadBytes each fit in
// room bytes; 0 where one thread's do not.
int ThreadsThatFit(int wanted, std::int64_t room, std::int64_t threadBytes);

}  // namespace orvo
