// The engine on a shared machine, run as a user runs it (nothing set in the
// environment but where a scenario says so). The 1862-segment wire grid
// (WireGridDeck, 30 cells a side, one pattern cut) run by orvo
// - alone, on every core and on one thread (OMP_NUM_THREADS=1);
// - four times one after the other, and four times started together;
// - beside a background load of one busy loop per core (threads of this
//   process, started and stopped here), on every core and on one thread.
// And the small decks swept over a band that engineers run most, each alone
// and beside two busy loops, on every core and on one thread:
// - a five-element phased array (124 segments, five sources) over 50
//   frequencies with a near-field line and a pattern cut;
// - a six-element Yagi (126 segments) over 100 frequencies with a pattern
//   cut of 73 directions.
// The best of three repetitions counts. A closing table lists the times and
// checks them: the four runs together within 1.3 times the four in turn, the
// loaded grid on every core within 1.5 times the loaded grid on one thread,
// every swept run on every core no slower than on one thread and with the
// print-out of one thread, and on 8 cores or more the swept decks' goals:
// at most 0.3 of the time of the NEC-2 peer on such decks (measured on an
// 8-core machine: the array 0.26 s alone and 0.35 s beside two loops, the
// Yagi 0.53 s alone, and 0.71 s beside the loops in the array's proportion).
// The exit code is 1 when a check fails.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineProcess.h"
#include "WireGridDeck.h"

namespace {

constexpr int kCells = 30;
constexpr int kRepetitions = 3;
constexpr int kSideBySide = 4;
constexpr int kSweepLoops = 2;
constexpr unsigned kGoalCores = 8;
constexpr double kPeerShare = 0.3;
const std::vector<std::string> kOneThread = {"OMP_NUM_THREADS=1"};

// A small deck swept over a band, with the peer's times alone and beside
// kSweepLoops busy loops (seconds).
struct SweptDeck {
    const char* name;
    const char* text;
    double peerAlone;
    double peerLoaded;
};

const SweptDeck kSweptDecks[] = {
    {"array", R"(CM Five-element phased array: 124 segments, five sources
CE
GW 1 25 0 0 -0.25 0 0 0.25 0.001
GW 2 25 0.25 0 -0.25 0.25 0 0.25 0.001
GW 3 25 0.5 0 -0.25 0.5 0 0.25 0.001
GW 4 25 0.75 0 -0.25 0.75 0 0.25 0.001
GW 5 24 1.0 0 -0.24 1.0 0 0.24 0.001
GE
FR 0 50 0 0 250 2
EX 0 1 13 0 1 0
EX 0 2 13 0 0 1
EX 0 3 13 0 -1 0
EX 0 4 13 0 0 -1
EX 0 5 12 0 1 0
NE 0 1 1 10 0.5 0.5 -0.45 0 0 0.1
RP 0 1 73 1000 90 0 0 5
EN
)",
     0.26, 0.35},
    {"Yagi", R"(CM Six-element Yagi: 126 segments
CE
GW 1 21 -0.25 0 -0.255 -0.25 0 0.255 0.003
GW 2 21 0 0 -0.24 0 0 0.24 0.003
GW 3 21 0.2 0 -0.225 0.2 0 0.225 0.003
GW 4 21 0.45 0 -0.22 0.45 0 0.22 0.003
GW 5 21 0.72 0 -0.215 0.72 0 0.215 0.003
GW 6 21 1.0 0 -0.21 1.0 0 0.21 0.003
GE
FR 0 100 0 0 250 1
EX 0 2 11 0 1 0
RP 0 1 73 1000 90 0 0 5
EN
)",
     0.53, 0.71},
};
constexpr std::size_t kSweptDeckCount = sizeof kSweptDecks / sizeof kSweptDecks[0];

std::string scratchDirectory;
std::string deck;

// The best wall time (seconds) of each scenario; 0 when a run failed.
struct Figures {
    double alone = 1e30;
    double aloneOneThread = 1e30;
    double inTurn = 1e30;
    double together = 1e30;
    double loaded = 1e30;
    double loadedOneThread = 1e30;
    bool completed = true;
} best;

// The best wall times (seconds) of a swept deck: alone and beside the loops,
// on every core and on one thread; whether the print-outs of every core and
// of one thread were the same.
struct SweptFigures {
    double alone = 1e30;
    double aloneOneThread = 1e30;
    double loaded = 1e30;
    double loadedOneThread = 1e30;
    bool samePrintOut = true;
} swept[kSweptDeckCount];

std::string PrintOut(int k) { return scratchDirectory + "/run" + std::to_string(k) + ".out"; }

// The wall time of one run (seconds); a failed run is recorded in best.
double TimedRun(const std::vector<std::string>& settings = {}) {
    const EngineRun run = RunEngine(ORVO_BINARY, deck, PrintOut(0), settings);
    best.completed = best.completed && run.completed;
    return run.seconds;
}

// Busy loops in this process while it lives: one per core unless a count is
// given.
class BackgroundLoad {
public:
    explicit BackgroundLoad(unsigned loops = std::max(1u, std::thread::hardware_concurrency())) {
        for (unsigned k = 0; k < loops; ++k) {
            loops_.emplace_back([this] {
                volatile unsigned long spins = 0;
                while (!stop_.load(std::memory_order_relaxed)) ++spins;
            });
        }
    }
    ~BackgroundLoad() {
        stop_ = true;
        for (std::thread& loop : loops_) loop.join();
    }
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> loops_;
};

void Alone(benchmark::State& state) {
    for (auto _ : state) {
        const double all = TimedRun();
        const double one = TimedRun(kOneThread);
        best.alone = std::min(best.alone, all);
        best.aloneOneThread = std::min(best.aloneOneThread, one);
        state.SetIterationTime(all);
    }
}

void InTurn(benchmark::State& state) {
    for (auto _ : state) {
        double total = 0.0;
        for (int k = 0; k < kSideBySide; ++k) total += TimedRun();
        best.inTurn = std::min(best.inTurn, total);
        state.SetIterationTime(total);
    }
}

void Together(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<EngineProcess> runs;
        runs.reserve(kSideBySide);
        for (int k = 0; k < kSideBySide; ++k) runs.emplace_back(ORVO_BINARY, deck, PrintOut(k));
        double last = 0.0;
        for (EngineProcess& run : runs) {
            const EngineRun ended = run.Wait();
            best.completed = best.completed && ended.completed;
            last = std::max(last, ended.seconds);
        }
        best.together = std::min(best.together, last);
        state.SetIterationTime(last);
    }
}

void Loaded(benchmark::State& state) {
    for (auto _ : state) {
        const BackgroundLoad load;
        const double all = TimedRun();
        const double one = TimedRun(kOneThread);
        best.loaded = std::min(best.loaded, all);
        best.loadedOneThread = std::min(best.loadedOneThread, one);
        state.SetIterationTime(all);
    }
}

std::string SweptPath(std::size_t deck, const std::string& suffix) {
    return scratchDirectory + "/" + kSweptDecks[deck].name + suffix;
}

// The swept deck on every core and on one thread, beside loops busy loops
// (none: alone): the best times into all and one.
void SweptRuns(std::size_t deck, unsigned loops, double& all, double& one) {
    const BackgroundLoad load(loops);
    const EngineRun every = RunEngine(ORVO_BINARY, SweptPath(deck, ".nec"), SweptPath(deck, ".out"));
    const EngineRun single =
        RunEngine(ORVO_BINARY, SweptPath(deck, ".nec"), SweptPath(deck, "1.out"), kOneThread);
    best.completed = best.completed && every.completed && single.completed;
    swept[deck].samePrintOut = swept[deck].samePrintOut &&
                               PrintOutWithoutRunTime(SweptPath(deck, ".out")) ==
                                   PrintOutWithoutRunTime(SweptPath(deck, "1.out"));
    all = std::min(all, every.seconds);
    one = std::min(one, single.seconds);
}

// Arguments: the deck's index; the busy loops beside it.
void Swept(benchmark::State& state) {
    const std::size_t deck = static_cast<std::size_t>(state.range(0));
    const unsigned loops = static_cast<unsigned>(state.range(1));
    SweptFigures& figures = swept[deck];
    for (auto _ : state) {
        const double before = loops == 0 ? figures.alone : figures.loaded;
        if (loops == 0) {
            SweptRuns(deck, loops, figures.alone, figures.aloneOneThread);
        } else {
            SweptRuns(deck, loops, figures.loaded, figures.loadedOneThread);
        }
        state.SetIterationTime(std::min(before, loops == 0 ? figures.alone : figures.loaded));
    }
}

benchmark::internal::Benchmark* Register(const char* name,
                                         void (*scenario)(benchmark::State&)) {
    return benchmark::RegisterBenchmark(name, scenario)
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// A figure of the table: "-" for a scenario that did not run (filtered out).
void PrintFigure(double seconds) {
    if (seconds < 1e29) {
        std::printf(" %10.3f", seconds);
    } else {
        std::printf(" %10s", "-");
    }
}

// Prints a swept deck's line and its checks; false when one fails.
bool PrintSweptLine(std::size_t deck) {
    const SweptDeck& d = kSweptDecks[deck];
    const SweptFigures& f = swept[deck];
    std::printf("%10s", d.name);
    for (double figure : {f.alone, f.aloneOneThread, f.alone / d.peerAlone, f.loaded,
                          f.loadedOneThread, f.loaded / d.peerLoaded}) {
        PrintFigure(figure);
    }
    std::printf("\n");
    bool met = true;
    if (!f.samePrintOut) {
        met = false;
        std::printf("  %s: the print-outs of every core and of one thread differ\n", d.name);
    }
    if (f.alone > f.aloneOneThread || f.loaded > f.loadedOneThread) {
        met = false;
        std::printf("  %s: every core is slower than one thread\n", d.name);
    }
    if (std::thread::hardware_concurrency() >= kGoalCores &&
        (f.alone > kPeerShare * d.peerAlone || f.loaded > kPeerShare * d.peerLoaded)) {
        met = false;
        std::printf("  %s: over %.1f of the peer's time\n", d.name, kPeerShare);
    }
    return met;
}

// Prints the table and the checks; false when one fails.
bool PrintTable() {
    std::printf("\nBest of %d repetitions, %u cores, %d segments (seconds):\n", kRepetitions,
                std::thread::hardware_concurrency(), WireGridDeck(kCells).SegmentCount());
    std::printf(" %10s %10s %10s %10s %10s %10s\n", "alone", "alone 1T", "4 in turn",
                "4 together", "loaded", "loaded 1T");
    for (double figure : {best.alone, best.aloneOneThread, best.inTurn, best.together, best.loaded,
                          best.loadedOneThread}) {
        PrintFigure(figure);
    }
    std::printf("\n");
    std::printf("\nSwept decks (seconds; share of the peer's time), beside %d busy loops:\n",
                kSweepLoops);
    std::printf("%10s %10s %10s %10s %10s %10s %10s\n", "deck", "alone", "alone 1T",
                "of peer", "loaded", "loaded 1T", "of peer");
    bool allMet = best.completed;
    for (std::size_t deck = 0; deck < kSweptDeckCount; ++deck) {
        allMet = PrintSweptLine(deck) && allMet;
    }
    if (!best.completed) std::printf("  a run of the engine failed\n");
    if (best.together > 1.3 * best.inTurn) {
        allMet = false;
        std::printf("  four runs together take over 1.3 x four in turn\n");
    }
    if (best.loaded > 1.5 * best.loadedOneThread) {
        allMet = false;
        std::printf("  under load, every core takes over 1.5 x one thread\n");
    }
    std::printf("%s\n", allMet ? "Every target is met." : "A target is NOT met.");
    return allMet;
}

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/orvo_shared_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    scratchDirectory = pattern;
    deck = scratchDirectory + "/grid.nec";
    if (!WireGridDeck(kCells).Write(deck, WireGridDeck::Request::kPatternCut)) return 1;
    for (std::size_t k = 0; k < kSweptDeckCount; ++k) {
        std::ofstream(SweptPath(k, ".nec")) << kSweptDecks[k].text;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Register("Alone", Alone);
    Register("FourInTurn", InTurn);
    Register("FourTogether", Together);
    Register("BesideABusyLoopPerCore", Loaded);
    for (std::size_t k = 0; k < kSweptDeckCount; ++k) {
        const std::string name = std::string("Swept/") + kSweptDecks[k].name;
        Register(name.c_str(), Swept)->Args({static_cast<std::int64_t>(k), 0});
        Register(name.c_str(), Swept)->Args({static_cast<std::int64_t>(k), kSweepLoops});
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool met = PrintTable();
    std::filesystem::remove_all(scratchDirectory);
    return met ? 0 : 1;
}
