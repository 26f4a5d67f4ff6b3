#pragma once
// How many threads a blocked factorisation can take without competing for
// cores that other work keeps busy. BLAS's parallel factorisation waits for
// its threads in spinning loops: with one thread more than the cores it gets,
// a descheduled thread stalls every step and the whole factorisation can take
// twenty times as long. So it takes the cores that are idle now, at most the
// OpenMP thread count and at least one.

namespace orvo {

// Threads to use: cores minus the threads that run elsewhere, within 1..most.
int UsableThreads(int most, int cores, int runningElsewhere);

// UsableThreads for this machine now: its online cores, and the runnable
// threads of the system (/proc/loadavg) other than this process's. With no
// reading, most.
int UsableThreadsNow(int most);

}  // namespace orvo
