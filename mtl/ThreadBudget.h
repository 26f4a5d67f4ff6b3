#pragma once
// How many threads a parallel phase takes: only the threads its work pays
// for. The pool's threads sleep between phases, and a thread that is woken
// takes some tens of microseconds to start (far longer on a machine busy
// with other work), so a phase wakes a thread only for a share of work well
// beyond that, and a small phase runs on the calling thread alone.
//
// Under an address-space limit the pool is kept: its threads start before
// main (StartPoolThreads, AddressSpace.h) and none ends before the process.
// The OpenMP run-time ends the threads of its pool that a team smaller than
// the last leaves out, and starts new ones for the next larger team; a new
// thread's stack is then mapped while an ended thread's may still be (the C
// library frees it only once that thread is gone), or where a matrix has
// since taken its room, and the run-time ends the process where it cannot
// map one. So while the pool is kept, every team takes the whole pool or one
// thread: no thread is started or ended after the pool's start.

#include <cstdint>

namespace orvo {

// The threads for a phase of seconds of one thread's work: one per
// kSecondsPerThread of it, within 1..most; a team of them (TeamThreads).
int PhaseThreads(double seconds, int most);
// The threads for a phase of elements simple steps over a matrix (a copy, a
// multiply-add: about a nanosecond each), within 1..most.
int ElementPhaseThreads(std::int64_t elements, int most);
// The work (seconds of one thread) that pays for waking one more thread.
constexpr double kSecondsPerThread = 2.5e-4;

// Keeps a pool of threads threads, the calling one among them (0: none is
// kept; a team then starts the threads it needs). Called from the thread
// that starts the parallel phases, outside any of them.
void KeepPoolThreads(int threads);

// The threads a team asked to run on threads of them starts with: as many
// where no pool is kept; where one is, the whole pool where threads reach
// it, else (and inside a parallel phase, where a nested team's threads
// would start anew) one. 0 stays 0.
int TeamThreads(int threads);

// The team for work on workers threads whose other threads wait idle: as
// many where no pool is kept; where one is, the whole pool for more than
// one worker (never fewer than workers).
int TeamWithIdleThreads(int workers);

}  // namespace orvo
