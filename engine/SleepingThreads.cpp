// Linked into an executable (the engine and the benchmarks that run in its
// place) with the OpenMP run-time from its static archive
// (orvo_link_runtime_statically), this chooses how OpenMP threads wait
// between parallel phases unless the user chose it (OMP_WAIT_POLICY or
// GOMP_SPINCOUNT):
// - on a machine where nothing else is ready to run (or one task, such as
//   the other end of a pipe starting up), they wait briefly for the next
//   phase before sleeping (a bounded spin): the blocked factorisation starts
//   hundreds of short phases, and waking sleeping threads for each costs a
//   third of its speed;
// - on a machine shared with other work they sleep at once: a spinning
//   thread holds a core that a descheduled thread of the same team needs,
//   and every barrier of the fill and of the factorisation then waits for
//   the scheduler.
// The machine is looked at once, as the program starts.
//
// The run-time reads its settings from the environment in a constructor of
// default priority. Linked statically, that constructor is the program's
// own, and this one, of a higher priority, runs before it, once the C
// library has set up the environment (a variable set from the
// pre-initialisation array would be gone by then).
#include <stdlib.h>

#include <cstdio>

namespace {

// The spin of a quiet machine: about a tenth of a millisecond, which keeps
// the factorisation's speed (the run-time's own default spins three times
// as long before sleeping).
constexpr const char* kQuietSpinCount = "10000";

// The tasks other than this one that are ready to run now (the kernel's
// count of runnable tasks in /proc/loadavg counts this one); -1 where it
// cannot be read.
int OtherRunnableTasks() {
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (file == nullptr) return -1;
    double averages[3];
    int runnable = 0;
    int total = 0;
    const int read = std::fscanf(file, "%lf %lf %lf %d/%d", &averages[0], &averages[1],
                                 &averages[2], &runnable, &total);
    std::fclose(file);
    return read == 5 ? runnable - 1 : -1;
}

__attribute__((constructor(101))) void ChooseHowThreadsWait() {
    if (getenv("OMP_WAIT_POLICY") != nullptr || getenv("GOMP_SPINCOUNT") != nullptr) return;
    const int others = OtherRunnableTasks();
    if (others >= 0 && others <= 1) {
        setenv("GOMP_SPINCOUNT", kQuietSpinCount, 0);
    } else {
        setenv("OMP_WAIT_POLICY", "PASSIVE", 0);
    }
}

}  // namespace
