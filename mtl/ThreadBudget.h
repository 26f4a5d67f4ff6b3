#pragma once
// How many threads a parallel phase takes.
//
// A blocked factorisation takes only the cores that other work leaves idle:
// with one thread more than the cores it gets, a descheduled thread stalls
// every step of the factorisation. So it takes the cores that are idle now,
// at most the OpenMP thread count and at least one.
//
// Every phase takes only the threads its work pays for: the pool's threads
// sleep between phases, and a thread that is woken takes some tens of
// microseconds to start (far longer on a machine busy with other work), so a
// phase wakes a thread only for a share of work well beyond that, and a
// small phase runs on the calling thread alone.

#include <cstdint>

namespace orvo {

// The threads for a phase of seconds of one thread's work: one per
// kSecondsPerThread of it, within 1..most.
int PhaseThreads(double seconds, int most);
// The threads for a phase of elements simple steps over a matrix (a copy, a
// multiply-add: about a nanosecond each), within 1..most.
int ElementPhaseThreads(std::int64_t elements, int most);
// The work (seconds of one thread) that pays for waking one more thread.
constexpr double kSecondsPerThread = 2.5e-4;

// Threads to use: cores minus the threads that run elsewhere, within 1..most.
int UsableThreads(int most, int cores, int runningElsewhere);

// UsableThreads for this machine now: its online cores, and the runnable
// threads of the system (/proc/loadavg) other than this process's. With no
// reading, most.
int UsableThreadsNow(int most);

}  // namespace orvo
