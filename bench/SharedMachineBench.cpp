// The engine on a shared machine: the 1862-segment wire grid (WireGridDeck,
// 30 cells a side, one pattern cut) run by orvo
// - alone, on every core and on one thread (OMP_NUM_THREADS=1);
// - four times one after the other, and four times started together;
// - beside a background load of one busy loop per core (threads of this
//   process, started and stopped here), on every core and on one thread.
// The best of three repetitions counts. A closing table lists the times and
// checks them: the four runs together within 1.3 times the four in turn, and
// the loaded run on every core within 1.5 times the loaded run on one thread.
// The exit code is 1 when a check fails.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "EngineProcess.h"
#include "WireGridDeck.h"

namespace {

constexpr int kCells = 30;
constexpr int kRepetitions = 3;
constexpr int kSideBySide = 4;
const std::vector<std::string> kOneThread = {"OMP_NUM_THREADS=1"};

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

std::string PrintOut(int k) { return scratchDirectory + "/run" + std::to_string(k) + ".out"; }

// The wall time of one run (seconds); a failed run is recorded in best.
double TimedRun(const std::vector<std::string>& settings = {}) {
    const EngineRun run = RunEngine(ORVO_BINARY, deck, PrintOut(0), settings);
    best.completed = best.completed && run.completed;
    return run.seconds;
}

// One busy loop per core in this process while it lives.
class BackgroundLoad {
public:
    BackgroundLoad() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned k = 0; k < cores; ++k) {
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

void Register(const char* name, void (*scenario)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, scenario)
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Prints the table and the checks; false when one fails.
bool PrintTable() {
    std::printf("\nBest of %d repetitions, %u cores, %d segments (seconds):\n", kRepetitions,
                std::thread::hardware_concurrency(), WireGridDeck(kCells).SegmentCount());
    std::printf("%10s %10s %10s %10s %10s %10s\n", "alone", "alone 1T", "4 in turn", "4 together",
                "loaded", "loaded 1T");
    std::printf("%10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", best.alone, best.aloneOneThread,
                best.inTurn, best.together, best.loaded, best.loadedOneThread);
    bool allMet = best.completed;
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Register("Alone", Alone);
    Register("FourInTurn", InTurn);
    Register("FourTogether", Together);
    Register("BesideABusyLoopPerCore", Loaded);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool met = PrintTable();
    std::filesystem::remove_all(scratchDirectory);
    return met ? 0 : 1;
}
