// Linked into an executable (the engine and the benchmarks that run in its
// place) with the OpenMP run-time from its static archive
// (orvo_link_runtime_statically), this makes OpenMP threads wait passively
// unless the user chose otherwise: once a parallel phase ends they sleep
// instead of spinning. On a machine shared with other work a spinning thread
// holds a core that a descheduled thread of the same team needs, and every
// barrier of the fill and of the blocked factorisation then waits for the
// scheduler.
//
// The run-time reads its settings from the environment in a constructor of
// default priority. Linked statically, that constructor is the program's
// own, and this one, of a higher priority, runs before it, once the C
// library has set up the environment (a variable set from the
// pre-initialisation array would be gone by then).
#include <stdlib.h>

namespace {

// Either variable is the user's choice of how threads wait.
__attribute__((constructor(101))) void PreferSleepingThreads() {
    if (getenv("OMP_WAIT_POLICY") == nullptr && getenv("GOMP_SPINCOUNT") == nullptr) {
        setenv("OMP_WAIT_POLICY", "PASSIVE", 0);
    }
}

}  // namespace
