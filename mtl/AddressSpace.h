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

// The bytes the process may still map: its soft address-space limit less
// what it has mapped now; the largest value where it has no limit.
std::int64_t AddressSpaceRoom();

// The threads (at most wanted) whose BLAS buffers (the one a BLAS thread
// holds and the one a calling thread takes) and stacks of stackBytes each
// fit in room bytes; 0 where one thread's do not.
int ThreadsThatFit(int wanted, std::int64_t room, std::int64_t stackBytes);

}  // namespace orvo
