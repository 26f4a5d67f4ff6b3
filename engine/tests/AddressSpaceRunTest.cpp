// The engine under an address-space limit ("ulimit -v"): OpenBLAS maps a
// buffer of 128 MiB for each of its threads at start-up and one for each
// thread that factors a matrix, and waits without end where the limit
// leaves no room for one. The engine takes only the threads, and a sweep
// only the copies of the model, whose buffers fit: it prints what it prints
// without a limit, or, where not even one thread fits, an error line that
// names memory, and exit code 1. Each run is a child process with the limit
// and a deadline; one past the deadline is a hang.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "DriverTestSupport.h"

namespace orvo {
namespace {

struct LimitedRun {
    bool hung = false;
    int exitCode = -1;
    std::string printOut;
    std::string console;
};

// Runs the engine on deck in directory on threads OpenMP threads, under an
// address-space limit of limitBytes (0: none).
LimitedRun RunLimited(const test::ScratchDirectory& directory, const std::string& deck, int threads,
                      rlim_t limitBytes) {
    const std::string input = directory.Write("deck.nec", deck);
    const std::string output = (directory.Path() / "out.txt").string();
    const std::string console = (directory.Path() / "console.txt").string();
    const pid_t child = fork();
    if (child == 0) {
        setenv("OMP_NUM_THREADS", std::to_string(threads).c_str(), 1);
        unsetenv("OPENBLAS_NUM_THREADS");
        if (limitBytes != 0) {
            const rlimit limit{limitBytes, limitBytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (!freopen(console.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0) _exit(127);
        execl(ORVO_BINARY, ORVO_BINARY, input.c_str(), output.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    LimitedRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!run.hung && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.printOut = test::WithoutRunTime(test::ReadFile(output));
    run.console = test::ReadFile(console);
    return run;
}

bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}

// Four wires of 29 segments (116 unknowns) swept over twelve frequencies:
// side by side on copies of the model where the threads and memory allow.
const char kArraySweep[] =
    "CM four wires swept\nCE\nGW 1 29 0 0 -0.5 0 0 0.5 0.002\nGW 2 29 0.3 0 -0.5 0.3 0 0.5 0.002\n"
    "GW 3 29 0.6 0 -0.5 0.6 0 0.5 0.002\nGW 4 29 0.9 0 -0.5 0.9 0 0.5 0.002\nGE\n"
    "FR 0 12 0 0 140 5\nEX 0 1 15 0 1 0\nRP 0 3 1 1000 0 0 45 0\nEN\n";

// A half-wave dipole at one frequency.
const char kDipole[] =
    "CM dipole\nCE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE\nFR 0 1 0 0 299.8\n"
    "EX 0 1 6 0 1 0\nXQ\nEN\n";

// Limits that left room for every thread's buffer at start-up but not for
// the buffers of every copy of a sweep (six threads, 1.1 GB), or not for
// those at start-up (six threads, 700 MB); each run prints what it prints
// on one thread without a limit.
TEST(AddressSpaceRun, PrintsWhatItPrintsWithoutALimit) {
    if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers' shadow memory needs no address limit";
    const struct {
        const char* name;
        const char* deck;
        int threads;
        rlim_t limit;
    } cases[] = {
        {"a sweep on six threads under 1.1 GB", kArraySweep, 6, 1100000000},
        {"a sweep on eight threads under 700 MB", kArraySweep, 8, 700000000},
        {"a dipole on six threads under 700 MB", kDipole, 6, 700000000},
    };
    for (const auto& c : cases) {
        const test::ScratchDirectory directory;
        const LimitedRun free = RunLimited(directory, c.deck, 1, 0);
        ASSERT_EQ(free.exitCode, 0) << c.name << "\n" << free.console;
        const LimitedRun limited = RunLimited(directory, c.deck, c.threads, c.limit);
        EXPECT_FALSE(limited.hung) << c.name;
        EXPECT_EQ(limited.exitCode, 0) << c.name << "\n" << limited.console;
        EXPECT_EQ(limited.printOut, free.printOut) << c.name;
    }
}

// A limit below what one thread's BLAS buffers take ends the run at once
// with an error line that names memory.
TEST(AddressSpaceRun, TooLowALimitEndsWithAnError) {
    if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers' shadow memory needs no address limit";
    const test::ScratchDirectory directory;
    const LimitedRun run = RunLimited(directory, kDipole, 1, 150000000);
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.console.find("ERROR Main : Out of memory"), std::string::npos) << run.console;
}

}  // namespace
}  // namespace orvo
