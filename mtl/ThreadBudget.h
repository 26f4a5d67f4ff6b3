#pragma once
// How many threads a parallel phase takes: only the threads its work pays
// for. The pool's threads sleep between phases, and a thread that is woken
// takes some tens of microseconds to start (far longer on a machine busy
// with other work), so a phase wakes a thread only for a share of work well
// beyond that, and a small phase runs on the calling thread alone.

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

}  // namespace orvo
