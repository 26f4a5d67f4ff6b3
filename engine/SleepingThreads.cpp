// Linked into an executable (the engine and the benchmarks that time it),
// this makes OpenMP threads wait passively unless the user chose otherwise:
// once a parallel phase ends they sleep instead of spinning. On a machine
// shared with other work a spinning thread holds a core that a descheduled
// thread of the same team needs, and every barrier of the fill and of the
// blocked factorisation then waits for the scheduler. The OpenMP run-time
// reads its settings when it is loaded, before main, so this runs from the
// executable's pre-initialisation array, ahead of every shared library.
#include <cstdlib>

namespace {

void PreferSleepingThreads(int, char**, char**) { setenv("OMP_WAIT_POLICY", "PASSIVE", 0); }

__attribute__((section(".preinit_array"),
               used)) void (*const kPreferSleepingThreads)(int, char**,
                                                           char**) = PreferSleepingThreads;

}  // namespace
