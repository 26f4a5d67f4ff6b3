// Linked into an executable (the engine and the benchmarks that time it),
// this makes OpenMP threads wait passively unless the user chose otherwise:
// once a parallel phase ends they sleep instead of spinning. On a machine
// shared with other work a spinning thread holds a core that a descheduled
// thread of the same team needs, and every barrier of the fill and of the
// blocked factorisation then waits for the scheduler.
//
// The OpenMP run-time reads its settings from the environment in its
// constructor, which runs after the C library's, and the C library's
// constructor sets the process environment back to the one the program was
// started with: a variable set from the executable's pre-initialisation
// array (which runs ahead of every constructor) is gone again by the time the
// run-time looks. So the hook starts the program again, in place and before
// any constructor has run, with OMP_WAIT_POLICY=PASSIVE added to its
// environment; the second start finds the policy set and goes on. Where the
// program cannot be started again (no /proc) it runs on with the run-time's
// default wait.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// True when environment holds the variable name.
bool Defines(char* const* environment, const char* name) {
    const std::size_t length = std::strlen(name);
    for (char* const* entry = environment; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return true;
    }
    return false;
}

// Either variable is the user's choice of how threads wait.
void PreferSleepingThreads(int, char** arguments, char** environment) {
    if (environment == nullptr || Defines(environment, "OMP_WAIT_POLICY") ||
        Defines(environment, "GOMP_SPINCOUNT")) {
        return;
    }
    std::size_t count = 0;
    while (environment[count] != nullptr) ++count;
    char** const passive = static_cast<char**>(std::malloc((count + 2) * sizeof(char*)));
    if (passive == nullptr) return;
    static char policy[] = "OMP_WAIT_POLICY=PASSIVE";
    std::memcpy(passive, environment, count * sizeof(char*));
    passive[count] = policy;
    passive[count + 1] = nullptr;
    execve("/proc/self/exe", arguments, passive);
    std::free(passive);
}

__attribute__((section(".preinit_array"),
               used)) void (*const kPreferSleepingThreads)(int, char**,
                                                           char**) = PreferSleepingThreads;

}  // namespace
