// The engine under an address-space limit ("ulimit -v"): OpenBLAS maps a
// buffer of 128 MiB for each of its threads at start-up and one for each
// call in flight beyond those, and waits without end where the limit leaves
// no room for one; the OpenMP run-time ends the process where it cannot map
// a thread's stack. The engine takes only the threads, and a sweep only the
// copies of the model, whose buffers and stacks fit, and asks before each
// BLAS phase: it prints what it prints without a limit, or an error line that
// names memory, and exit code 1. Each run is a child process with the limit,
// the thread and stack settings, and a deadline; one past the deadline is a
// hang. Under a limit the pool's threads start once, before main: the
// run-time ends the threads a smaller team leaves out and starts new ones,
// with new stacks, for the next larger team, and ended the process where it
// could not map one.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DriverTestSupport.h"

namespace orvo {
namespace {

struct LimitedRun {
    bool hung = false;
    int exitCode = -1;
    std::string printOut;
    std::string console;
};

// Every run here takes a few seconds at most; the cut-off leaves a slow,
// loaded machine ten times that.
constexpr auto kCutOff = std::chrono::seconds(60);

// What the OpenMP run-time writes to the console for each thread as it
// starts it (OMP_DISPLAY_AFFINITY), with the thread's nesting level.
constexpr char kThreadStarted[] = "orvo-thread-started-at-level-";

// How a run is started: its environment settings ("NAME=value" separated by
// spaces; every thread and stack variable not named is unset), the
// processors it may run on (the first so many of the test's; 0: all of
// them), its address-space limit in bytes (0: none) and the time after which
// it is taken as hung.
struct RunSettings {
    std::string environment;
    int processors = 0;
    rlim_t limit = 0;
    std::chrono::seconds cutOff = kCutOff;
};

// A deck, what the messages call it, and its configuration file's text
// (none where empty).
struct Deck {
    const char* name;
    std::string text;
    std::string configuration;
};

// In the child: the settings, then the engine with arguments (the last
// two the deck and the print-out), the console into console.
[[noreturn]] void StartEngine(const RunSettings& settings,
                              const std::vector<std::string>& arguments,
                              const std::string& console) {
    for (const char* name : {"OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS",
                             "OMP_STACKSIZE", "GOMP_STACKSIZE"}) {
        unsetenv(name);
    }
    std::istringstream words(settings.environment);
    for (std::string word; words >> word;) {
        const std::size_t equals = word.find('=');
        setenv(word.substr(0, equals).c_str(), word.substr(equals + 1).c_str(), 1);
    }
    // What the OpenMP run-time took, and each thread it starts, on the
    // console.
    setenv("OMP_DISPLAY_ENV", "true", 1);
    setenv("OMP_DISPLAY_AFFINITY", "true", 1);
    setenv("OMP_AFFINITY_FORMAT", (std::string(kThreadStarted) + "%L").c_str(), 1);
    cpu_set_t cpus;
    if (settings.processors > 0 && sched_getaffinity(0, sizeof(cpus), &cpus) == 0) {
        cpu_set_t first;
        CPU_ZERO(&first);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < settings.processors; ++cpu) {
            if (CPU_ISSET(cpu, &cpus)) {
                CPU_SET(cpu, &first);
                ++taken;
            }
        }
        sched_setaffinity(0, sizeof(first), &first);
    }
    if (settings.limit != 0) {
        const rlimit limit{settings.limit, settings.limit};
        setrlimit(RLIMIT_AS, &limit);
    }
    if (!freopen(console.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(ORVO_BINARY)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(ORVO_BINARY, argv.data());
    _exit(127);
}

LimitedRun RunLimited(const test::ScratchDirectory& directory, const Deck& deck,
                      const RunSettings& settings) {
    std::vector<std::string> arguments;
    if (!deck.configuration.empty()) {
        arguments.push_back("-c" + directory.Write("deck.cfg", deck.configuration));
    }
    arguments.push_back(directory.Write("deck.nec", deck.text));
    const std::string output = (directory.Path() / "out.txt").string();
    arguments.push_back(output);
    const std::string console = (directory.Path() / "console.txt").string();
    std::remove(output.c_str());
    const pid_t child = fork();
    if (child == 0) StartEngine(settings, arguments, console);
    LimitedRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + settings.cutOff;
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
    run.printOut = test::WithoutTimes(test::ReadFile(output));
    run.console = test::ReadFile(console);
    return run;
}

// The processors the test may run on.
int TestProcessors() {
    cpu_set_t cpus;
    return sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
}

// The threads the OpenMP run-time started in a run: its lines for them, the
// level a number (its report of the format shows "%L").
int ThreadsStarted(const std::string& console) {
    int started = 0;
    const std::size_t length = std::strlen(kThreadStarted);
    for (std::size_t at = console.find(kThreadStarted); at != std::string::npos;
         at = console.find(kThreadStarted, at + length)) {
        started += std::isdigit(static_cast<unsigned char>(console[at + length])) ? 1 : 0;
    }
    return started;
}

// The threads of the pool a run took: the first count of the OMP_NUM_THREADS
// the run-time reports; 0 where it reports none.
int PoolThreads(const std::string& console) {
    const std::string reported = "OMP_NUM_THREADS = '";
    const std::size_t at = console.find(reported);
    return at == std::string::npos ? 0 : std::atoi(console.c_str() + at + reported.size());
}

// A run under a limit starts no thread beyond its pool's, the main thread
// among them: none is ended and started anew.
void ExpectPoolStartedOnce(const LimitedRun& run, const std::string& name) {
    EXPECT_LE(ThreadsStarted(run.console), PoolThreads(run.console))
        << name << " started threads beyond its pool\n"
        << run.console;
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

// Four wires of 201 segments (804 unknowns) over four frequencies with a
// near field and a pattern, one frequency after the other: the fill, the
// clear, the refinement's products and the field loops each take the
// threads their work pays for.
const char kFourWireSweep[] =
    "CM four wires of 201 segments\nCE\nGW 1 201 0 0 -0.25 0 0 0.25 0.001\n"
    "GW 2 201 0.2 0 -0.25 0.2 0 0.25 0.001\nGW 3 201 0.4 0 -0.25 0.4 0 0.25 0.001\n"
    "GW 4 201 0.6 0 -0.25 0.6 0 0.25 0.001\nGE 0\nFR 0 4 0 0 280 10\nEX 0 1 101 0 1 0\n"
    "NE 0 10 10 1 -1 -1 0.5 0.2 0.2 0\nRP 0 19 3 1000 0 0 10 45 0 0\nEN\n";

// A half-wave dipole at one frequency.
const char kDipole[] =
    "CM dipole\nCE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE\nFR 0 1 0 0 299.8\n"
    "EX 0 1 6 0 1 0\nXQ\nEN\n";

// A straight wire of segments segments of about 1 cm, fed at its middle, at
// frequencies frequencies from 100 MHz: below 400 unknowns a sweep side by
// side, above one matrix filled and factored on every thread.
std::string LongWire(int segments, int frequencies) {
    std::ostringstream deck;
    const double halfLength = 0.005 * segments;
    deck << "CM long wire\nCE\nGW 1 " << segments << " 0 0 " << -halfLength << " 0 0 " << halfLength
         << " 0.001\nGE\nFR 0 " << frequencies << " 0 0 100 1\nEX 0 1 " << (segments + 1) / 2
         << " 0 1 0\nXQ\nEN\n";
    return deck.str();
}

// The iterative technique's settings of examples/iterative.cfg: BiCGS on
// the full matrix with a sparse LU preconditioner; extra lines (ending in a
// newline) before the END.
std::string IterativeConfiguration(const std::string& extra = "") {
    return "Method IterativeMom\nFullSolver BiCGS\nFullETanTolerance 1e-6\n"
           "FullElemTolerance 1e-6\nIterations 500\nSparseStorage SPARSE\n"
           "SparseSolver SparseLUSolver\nMinDensity 5\nMaxDensity 10\n" +
           extra + "END\n";
}

// Four parallel dipoles of segments segments each (2 halfLength metres long,
// 0.5 m apart), the first fed, at four frequencies, with a near-field grid
// and a pattern: the iterative technique's fill, solve and field phases.
std::string FourDipoles(int segments = 201, double halfLength = 1.0) {
    std::ostringstream deck;
    deck << "CM four dipoles\nCE\n";
    for (int wire = 0; wire < 4; ++wire) {
        deck << "GW " << wire + 1 << ' ' << segments << ' ' << 0.5 * wire << " 0 " << -halfLength
             << ' ' << 0.5 * wire << " 0 " << halfLength << " 0.002\n";
    }
    deck << "GE\nFR 0 4 0 0 70 5\nEX 0 1 " << (segments + 1) / 2
         << " 0 1 0\nNE 0 5 5 5 -1 -1 -1 0.5 0.5 0.5\nRP 0 19 37 1000 0 0 10 10\nEN\n";
    return deck.str();
}

enum Outcome { kPrintOut, kMemoryError };

// Across thread counts (set, unset, against OpenBLAS's own), stack sizes of
// the pool's threads (OMP_STACKSIZE, GOMP_STACKSIZE) and limits, each run
// ends within the cut-off with the print-out of the deck on one thread
// without a limit, or with an error line that names memory and exit code 1;
// where a thread count is given, the OpenMP run-time reports it. Rows that
// used to hang, or end without the error line, say so.
TEST(AddressSpaceRun, PrintsWhatItPrintsWithoutALimitOrEndsWithAMemoryError) {
    if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers' shadow memory needs no address limit";
    const Deck array{"a sweep of four wires", kArraySweep, ""};
    const Deck dipole{"a dipole", kDipole, ""};
    const Deck sweep119{"a sweep of 119 segments", LongWire(119, 12), ""};
    const Deck sweep396{"a sweep of 396 segments", LongWire(396, 12), ""};
    // 100 MB of matrix and 50 MB of its single-precision copy.
    const Deck wire2501{"a wire of 2501 segments", LongWire(2501, 1), ""};
    const Deck wire3001{"a wire of 3001 segments", LongWire(3001, 1), ""};
    // The iterative technique: BLAS's products, and no factorisation.
    const Deck iterative{"a wire of 1001 segments solved by BiCGS", LongWire(1001, 1),
                         IterativeConfiguration()};
    const Deck dipoles{"four dipoles of 201 segments solved by the iterative technique",
                       FourDipoles(), IterativeConfiguration()};
    const struct {
        const Deck& deck;
        const char* environment;
        int processors;
        int limitMB;
        Outcome outcome;
        // What the OpenMP run-time reports for OMP_NUM_THREADS ("": not
        // checked).
        const char* reported;
    } cases[] = {
        // Limits that left room for every thread's buffer at start-up but
        // not for the buffers of every copy of a sweep, or not for those at
        // start-up.
        {array, "OMP_NUM_THREADS=6", 0, 1100, kPrintOut, ""},
        {array, "OMP_NUM_THREADS=8", 0, 700, kPrintOut, ""},
        {dipole, "OMP_NUM_THREADS=6", 0, 700, kPrintOut, ""},
        // Below one thread's BLAS buffers: the error at start-up.
        {dipole, "OMP_NUM_THREADS=1", 0, 150, kMemoryError, ""},
        // Large stacks for the pool's threads: hung in OpenBLAS, or ended
        // with the run-time's "Thread creation failed" (three threads).
        {sweep119, "OMP_NUM_THREADS=2 OMP_STACKSIZE=512M", 0, 1000, kPrintOut, "1"},
        {sweep119, "OMP_NUM_THREADS=3 OMP_STACKSIZE=512M", 0, 1200, kPrintOut, "2"},
        {sweep119, "OMP_NUM_THREADS=2 GOMP_STACKSIZE=512M", 0, 1000, kPrintOut, "1"},
        {sweep396, "OMP_NUM_THREADS=2 OMP_STACKSIZE=200M", 0, 800, kPrintOut, "1"},
        // The main thread charged a pool thread's stack and heap: refused.
        {sweep396, "OMP_NUM_THREADS=1", 0, 340, kPrintOut, "1"},
        // OpenBLAS's count taken for the pool's: four threads ran.
        {dipole, "OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=8", 0, 1500, kPrintOut, "1"},
        {dipole, "OMP_NUM_THREADS=2 OPENBLAS_NUM_THREADS=64", 0, 1500, kPrintOut, "2"},
        // No count set: OpenBLAS starts on every processor configured, not
        // only on the two the run may use (hung where they are seven or more).
        {dipole, "", 2, 1000, kPrintOut, "2"},
        // The matrix took the room of a buffer OpenBLAS maps later (for the
        // factorisation's call, for the bands of the refinement's products)
        // or of a thread's stack: hung.
        {wire2501, "OMP_NUM_THREADS=1", 0, 400, kMemoryError, ""},
        {wire2501, "OMP_NUM_THREADS=2", 0, 750, kPrintOut, "2"},
        {wire2501, "OMP_NUM_THREADS=2 OMP_STACKSIZE=200M", 0, 950, kPrintOut, "2"},
        // No room for the factorisation's call beside the buffers of
        // OpenBLAS's two threads: it lets go of one and factors on the other.
        {wire3001, "OMP_NUM_THREADS=2", 0, 680, kPrintOut, "2"},
        // Each product's buffer after the first is one OpenBLAS has.
        {iterative, "OMP_NUM_THREADS=1", 0, 450, kPrintOut, "1"},
        // Read as the number it starts with, "2x" was 2 threads to the
        // budget, but the run-time ignores it and starts one per processor:
        // "Thread creation failed".
        {sweep119, "OMP_NUM_THREADS=2x OMP_STACKSIZE=512M", 0, 1600, kPrintOut, "2"},
        // The nested count was dropped ("4"), then kept and counted ("2,2");
        // a nested team starts its threads anew at every BLAS call inside a
        // phase, so it is held to one thread and the pool keeps its four.
        {array, "OMP_NUM_THREADS=4,2", 0, 1400, kPrintOut, "4,1"},
        // The iterative technique on four dipoles: refused where the
        // budget first granted the second thread, whose heap the model had
        // taken (and run at the limits around it).
        {dipoles, "OMP_NUM_THREADS=2", 0, 625, kPrintOut, "1"},
        {dipoles, "OMP_NUM_THREADS=2", 0, 650, kPrintOut, "2"},
        {dipoles, "OMP_NUM_THREADS=2", 0, 675, kPrintOut, "2"},
    };
    const test::ScratchDirectory directory;
    std::map<const Deck*, LimitedRun> unlimited;
    for (const auto& c : cases) {
        std::ostringstream name;
        name << c.deck.name << " with '" << c.environment << "' on " << c.processors
             << " processors (0: all) under " << c.limitMB << " MB";
        if (unlimited.count(&c.deck) == 0) {
            unlimited[&c.deck] = RunLimited(directory, c.deck, {"OMP_NUM_THREADS=1", 0, 0});
            ASSERT_EQ(unlimited[&c.deck].exitCode, 0) << name.str();
        }
        const rlim_t limit = static_cast<rlim_t>(c.limitMB) * 1000000;
        const LimitedRun run = RunLimited(directory, c.deck, {c.environment, c.processors, limit});
        EXPECT_FALSE(run.hung) << name.str();
        ExpectPoolStartedOnce(run, name.str());
        EXPECT_EQ(run.console.find("libgomp:"), std::string::npos) << name.str() << "\n"
                                                                   << run.console;
        if (c.outcome == kPrintOut) {
            EXPECT_EQ(run.exitCode, 0) << name.str() << "\n" << run.console;
            EXPECT_TRUE(run.printOut == unlimited[&c.deck].printOut) << name.str();
        } else {
            EXPECT_EQ(run.exitCode, 1) << name.str();
            EXPECT_NE(run.console.find("ERROR"), std::string::npos) << name.str();
            EXPECT_NE(run.console.find("Out of memory"), std::string::npos) << name.str() << "\n"
                                                                            << run.console;
        }
        if (*c.reported != '\0') {
            // A pool of the processors given has as many as the test has.
            const std::string threads =
                c.processors > 0 ? std::to_string(std::min(std::atoi(c.reported), TestProcessors()))
                                 : c.reported;
            const std::string reported = "OMP_NUM_THREADS = '" + threads + "'";
            EXPECT_NE(run.console.find(reported), std::string::npos) << name.str() << "\n"
                                                                     << run.console;
        }
    }
}

// Runs deck with environment under each limit of limitsMB in turn (rising):
// each ends within cutOff with the print-out of the run without a limit, or
// with an error line that names memory and exit code 1, never with the
// OpenMP run-time's own message; once a limit gives the print-out, every
// higher one does, and one at least does.
void ExpectEveryLimitAboveOneThatRanToRun(const test::ScratchDirectory& directory,
                                          const Deck& deck, const std::string& environment,
                                          const std::vector<int>& limitsMB,
                                          std::chrono::seconds cutOff) {
    const LimitedRun unlimited = RunLimited(directory, deck, {environment, 0, 0, cutOff});
    ASSERT_EQ(unlimited.exitCode, 0) << deck.name << "\n" << unlimited.console;
    bool ran = false;
    for (const int limitMB : limitsMB) {
        std::ostringstream name;
        name << deck.name << " with '" << environment << "' under " << limitMB << " MB";
        const rlim_t limit = static_cast<rlim_t>(limitMB) * 1000000;
        const LimitedRun run = RunLimited(directory, deck, {environment, 0, limit, cutOff});
        EXPECT_FALSE(run.hung) << name.str();
        ExpectPoolStartedOnce(run, name.str());
        EXPECT_EQ(run.console.find("libgomp:"), std::string::npos) << name.str() << "\n"
                                                                   << run.console;
        if (run.exitCode == 0) {
            ran = true;
            EXPECT_TRUE(run.printOut == unlimited.printOut) << name.str();
            continue;
        }
        EXPECT_FALSE(ran) << name.str() << " refused above a limit at which it ran\n"
                          << run.console;
        EXPECT_EQ(run.exitCode, 1) << name.str() << "\n" << run.console;
        EXPECT_NE(run.console.find("ERROR"), std::string::npos) << name.str();
        EXPECT_NE(run.console.find("memory"), std::string::npos) << name.str() << "\n"
                                                                 << run.console;
    }
    EXPECT_TRUE(ran) << deck.name << " with '" << environment << "' ran under none of the limits";
}

// A list of nested thread counts with large stacks for the pool's threads:
// the budget counted a nested team as threads at once, but the run-time
// starts a nested team's threads anew at every BLAS call inside a parallel
// phase, mapping new stacks while the last call's were still mapped. A
// wire of 400 segments ended with the run-time's "Thread creation failed"
// (exit code 1, no error line) at limits above one at which it ran: with
// "4,2" and 512 MB stacks from 1200 to 1500 MB, with 1 GB stacks from 2000
// to 2500 MB. The limits are those around the ones the budget first grants
// one and two threads.
TEST(AddressSpaceRun, NestedThreadListsRunAtEveryLimitAboveOneAtWhichTheyRan) {
    if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers' shadow memory needs no address limit";
    const Deck wire400{"a wire of 400 segments", LongWire(400, 1), ""};
    const struct {
        const char* stack;
        std::vector<int> limitsMB;
    } stacks[] = {
        {"OMP_STACKSIZE=512M", {300, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 2000}},
        {"OMP_STACKSIZE=1G", {1600, 1800, 2000, 2250, 2500, 3000}},
    };
    const test::ScratchDirectory directory;
    for (const char* list : {"4,2", "1,2", "2,2", "2,4", "1,8"}) {
        for (const auto& s : stacks) {
            ExpectEveryLimitAboveOneThatRanToRun(
                directory, wire400, std::string("OMP_NUM_THREADS=") + list + " " + s.stack,
                s.limitsMB, kCutOff);
        }
    }
}

// Large stacks for the pool's threads under limits that leave room for a
// few of them. The four wires over four frequencies ended with the
// run-time's "Thread creation failed" (exit code 1, no error line, the
// print-out cut off) in 3 of 16 runs under 3000 MB with eight threads and
// 500 MB stacks, and at limits up to 6000 MB with nested lists; a sweep side
// by side on fewer copies than the pool's threads did the same. Each phase
// that paid for fewer threads than the pool ended the others, and the next
// that paid for all started them anew while the ended ones' stacks could
// still be mapped. Where they run, eight threads print what one prints.
TEST(AddressSpaceRun, LargeStacksRunAtEveryLimitAboveOneAtWhichTheyRan) {
    if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers' shadow memory needs no address limit";
    const Deck wires{"four wires of 201 segments swept", kFourWireSweep, ""};
    const Deck array{"a sweep of four wires", kArraySweep, ""};
    const struct {
        const Deck& deck;
        const char* environment;
        std::vector<int> limitsMB;
    } series[] = {
        {wires, "OMP_NUM_THREADS=8 OMP_STACKSIZE=500M", {2000, 3000, 6000}},
        {array, "OMP_NUM_THREADS=4,4,4 OMP_STACKSIZE=500M", {1500, 3000}},
        {array, "OMP_NUM_THREADS=3,2,1 OMP_STACKSIZE=1G", {3000}},
    };
    const test::ScratchDirectory directory;
    for (const auto& s : series) {
        ExpectEveryLimitAboveOneThatRanToRun(directory, s.deck, s.environment, s.limitsMB, kCutOff);
    }
    const LimitedRun one = RunLimited(directory, wires, {"OMP_NUM_THREADS=1", 0, 0});
    const LimitedRun eight = RunLimited(directory, wires, {series[0].environment, 0, 3000000000});
    ASSERT_EQ(eight.exitCode, 0) << eight.console;
    EXPECT_TRUE(eight.printOut == one.printOut);
}

// Runs of the iterative technique at the sizes where it hung (BiCGS on
// 11,301 unknowns, ten threads on fewer processors: OpenBLAS raised to ten
// threads by a vector operation), crashed (the sparse preconditioner on
// 10,001 unknowns), was refused at a limit above one at which it ran (four
// dipoles of 201 and of 628 segments) or ended with the OpenMP run-time's
// "Thread creation failed" there (nested thread lists, wires of 400 and 804
// segments). Each series of limits ends within
// the cut-off with the print-out of the run without a limit or an error line
// that names memory, and once a limit gives the print-out every higher one
// does. Minutes each, so out of the default run:
//   engine_tests --gtest_also_run_disabled_tests
//       --gtest_filter='AddressSpaceRun.DISABLED_*'
TEST(AddressSpaceRun, DISABLED_IterativeRunsFitAtEveryLimitAboveOneAtWhichTheyRan) {
    if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers' shadow memory needs no address limit";
    // The matrices above 2 GB pass MachineMem's default.
    const std::string configuration = IterativeConfiguration("MachineMem 8e9\n");
    const Deck dipoles201{"four dipoles of 201 segments", FourDipoles(), configuration};
    const Deck dipoles628{"four dipoles of 628 segments", FourDipoles(628, 3.0), configuration};
    const Deck wire10001{"a wire of 10001 segments", LongWire(10001, 1), configuration};
    const Deck wire11301{"a wire of 11301 segments", LongWire(11301, 1), configuration};
    const Deck wire400{"a wire of 400 segments", LongWire(400, 1), configuration};
    const Deck wire804{"a wire of 804 segments", LongWire(804, 1), configuration};
    const std::vector<int> limits512MB = {300,  1000, 1100, 1200, 1300,
                                          1400, 1500, 1600, 2000, 3000};
    const std::vector<int> limits1GB = {1600, 1800, 2000, 2250, 2500, 3000, 4000};
    const struct {
        const Deck& deck;
        const char* environment;
        std::vector<int> limitsMB;
    } series[] = {
        {dipoles201, "OMP_NUM_THREADS=2", {575, 600, 625, 650, 675, 700, 725}},
        {dipoles628,
         "OMP_NUM_THREADS=2",
         {650, 700, 725, 750, 775, 800, 825, 850, 875, 900, 950, 975, 1000, 1100}},
        {wire10001, "OMP_NUM_THREADS=6", {2950, 2980, 3010, 3030, 3300, 4000, 4500, 5000}},
        {wire11301, "OMP_NUM_THREADS=10", {3400, 3450, 3500, 4000, 5000, 6000}},
        // Nested thread lists with large stacks, as in the dense runs above.
        {wire400, "OMP_NUM_THREADS=4,2 OMP_STACKSIZE=512M", limits512MB},
        {wire400, "OMP_NUM_THREADS=1,2 OMP_STACKSIZE=1G", limits1GB},
        {wire804, "OMP_NUM_THREADS=2,4 OMP_STACKSIZE=512M", limits512MB},
        {wire804, "OMP_NUM_THREADS=1,8 OMP_STACKSIZE=1G", limits1GB},
    };
    const auto cutOff = std::chrono::seconds(900);
    const test::ScratchDirectory directory;
    for (const auto& s : series) {
        ExpectEveryLimitAboveOneThatRanToRun(directory, s.deck, s.environment, s.limitsMB, cutOff);
    }
}

// The runs with large stacks above over every list of thread counts that
// ended with "Thread creation failed", each series three times (the run-time
// started threads anew at times that changed from run to run). Minutes, so
// out of the default run, with the series above.
TEST(AddressSpaceRun, DISABLED_LargeStacksWithThreadListsRunAtEveryLimitAboveOneAtWhichTheyRan) {
    if (UnderSanitizer()) GTEST_SKIP() << "the sanitizers' shadow memory needs no address limit";
    const Deck wires{"four wires of 201 segments swept", kFourWireSweep, ""};
    const Deck array{"a sweep of four wires", kArraySweep, ""};
    const std::vector<int> limitsMB = {300, 700, 1000, 1500, 2000, 3000, 4000, 6000};
    const test::ScratchDirectory directory;
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (const Deck* deck : {&wires, &array}) {
            for (const char* list : {"8", "8,8", "8,1", "4,4,4", "3,2,1"}) {
                for (const char* stack : {"500M", "1G"}) {
                    ExpectEveryLimitAboveOneThatRanToRun(
                        directory, *deck,
                        std::string("OMP_NUM_THREADS=") + list + " OMP_STACKSIZE=" + stack,
                        limitsMB, kCutOff);
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvo
