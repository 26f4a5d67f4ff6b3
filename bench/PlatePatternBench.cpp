// The radiation pattern beside plates, run by orvo: a three-element Yagi
// (three wires of 21 segments, 0.2 m apart, fed at the centre of the middle
// one) 1.6 m up on a 20-segment mast that stands on a closed box of six
// plates (1 m x 1 m x 0.6 m), every field component at its default, at
// 299.7925 MHz (one metre per wavelength), with one pattern of 37 x 73
// directions (5 degree steps over the whole sphere). 83 segments, 12 joined
// plate edges: the double diffractions dominate the ray searches.
//
// Each scenario runs the deck and, for the share of the pattern, the same
// deck with an XQ card for its RP card (fill, factorisation and solution
// alone):
// - on one thread (OMP_NUM_THREADS=1), once;
// - on every core, the best of three repetitions.
// A closing table lists wall and user times. It checks that every run
// completed, that the print-outs on one thread and on every core are the
// same (the run time aside), and, on a machine of 8 cores or more, the goal:
// the whole run on every core within 5 seconds. The exit code is 1 when a
// check fails. Wall times count the machine's other load; user times and a
// single thread's figures do not.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineProcess.h"

namespace {

constexpr int kRepetitions = 3;
constexpr double kGoalSeconds = 5.0;
constexpr unsigned kGoalCores = 8;

// A plate of four corners (metres), its edges all diffracting.
std::string Plate(int number, const double (&corners)[4][3]) {
    std::ostringstream card;
    card << "PL " << number << " 0 4 0\n";
    for (const auto& c : corners) card << "CR 0 1 " << c[0] << ' ' << c[1] << ' ' << c[2] << '\n';
    return card.str();
}

// The deck, with the pattern or with an XQ card instead (the solution
// alone).
std::string Deck(bool pattern) {
    std::string deck =
        "CM Three-element Yagi on a mast above a box of six plates\nCE\n"
        "GW 1 21 -0.2 -0.25 1.6 -0.2 0.25 1.6 0.001\n"
        "GW 2 21 0 -0.235 1.6 0 0.235 1.6 0.001\n"
        "GW 3 21 0.2 -0.22 1.6 0.2 0.22 1.6 0.001\n"
        "GW 4 20 0 0 0.6 0 0 1.5 0.002\n";
    // The corners counter-clockwise about each outward normal: top, bottom,
    // +x, -x, +y, -y.
    const double box[6][4][3] = {
        {{-0.5, -0.5, 0.6}, {0.5, -0.5, 0.6}, {0.5, 0.5, 0.6}, {-0.5, 0.5, 0.6}},
        {{-0.5, -0.5, 0}, {-0.5, 0.5, 0}, {0.5, 0.5, 0}, {0.5, -0.5, 0}},
        {{0.5, -0.5, 0}, {0.5, 0.5, 0}, {0.5, 0.5, 0.6}, {0.5, -0.5, 0.6}},
        {{-0.5, -0.5, 0}, {-0.5, -0.5, 0.6}, {-0.5, 0.5, 0.6}, {-0.5, 0.5, 0}},
        {{-0.5, 0.5, 0}, {-0.5, 0.5, 0.6}, {0.5, 0.5, 0.6}, {0.5, 0.5, 0}},
        {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, -0.5, 0.6}, {-0.5, -0.5, 0.6}},
    };
    for (int p = 0; p < 6; ++p) deck += Plate(p + 1, box[p]);
    deck += "GE\nFR 0 1 0 0 299.7925\nEX 0 2 11 0 1 0\n";
    deck += pattern ? "RP 0 37 73 1000 0 0 5 5\n" : "XQ\n";
    return deck + "EN\n";
}

std::string scratchDirectory;

// The best figures of one thread count.
struct Figures {
    int threads = 0;
    double run = 1e30;
    double runUser = 1e30;
    double model = 1e30;
    double modelUser = 1e30;
    bool completed = true;
    // The print-out of the whole run, the run time line left out.
    std::string printOut;
};
std::vector<Figures> figures;

std::string Path(const std::string& name) { return scratchDirectory + "/" + name; }

Figures& FiguresOf(int threads) {
    for (Figures& f : figures) {
        if (f.threads == threads) return f;
    }
    figures.push_back(Figures());
    figures.back().threads = threads;
    return figures.back();
}

// Argument: the thread count.
void PlatePattern(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const std::vector<std::string> settings = {"OMP_NUM_THREADS=" + std::to_string(threads)};
    Figures& best = FiguresOf(threads);
    for (auto _ : state) {
        const EngineRun run =
            RunEngine(ORVO_BINARY, Path("pattern.nec"), Path("pattern.out"), settings);
        const EngineRun model =
            RunEngine(ORVO_BINARY, Path("model.nec"), Path("model.out"), settings);
        state.SetIterationTime(run.seconds);
        best.completed = best.completed && run.completed && model.completed;
        best.run = std::min(best.run, run.seconds);
        best.runUser = std::min(best.runUser, run.userSeconds);
        best.model = std::min(best.model, model.seconds);
        best.modelUser = std::min(best.modelUser, model.userSeconds);
        best.printOut = PrintOutWithoutRunTime(Path("pattern.out"));
        state.counters["user_s"] = run.userSeconds;
        state.counters["pattern_s"] = run.seconds - model.seconds;
    }
}

unsigned Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

void RegisterBenchmarks() {
    benchmark::RegisterBenchmark("PlatePattern", PlatePattern)
        ->ArgName("threads")
        ->Arg(1)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlatePattern", PlatePattern)
        ->ArgName("threads")
        ->Arg(static_cast<int64_t>(Cores()))
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Prints the table and the checks; false when one fails.
bool PrintTable() {
    std::printf("\nBest of the repetitions, %u cores:\n", Cores());
    std::printf("%8s %10s %10s %10s %10s %10s\n", "threads", "run s", "run user", "model s",
                "model user", "pattern s");
    bool allMet = true;
    const auto check = [&allMet](bool met, const char* what) {
        if (met) return;
        allMet = false;
        std::printf("  %s\n", what);
    };
    for (const Figures& f : figures) {
        std::printf("%8d %10.2f %10.2f %10.2f %10.2f %10.2f\n", f.threads, f.run, f.runUser,
                    f.model, f.modelUser, f.run - f.model);
        check(f.completed, "a run of the engine failed");
        check(!f.printOut.empty() && f.printOut == figures.front().printOut,
              "the print-out differs from the one on one thread");
        if (f.threads >= static_cast<int>(kGoalCores)) {
            check(f.run <= kGoalSeconds, "the whole run takes over 5 s");
        }
    }
    std::printf("%s\n", allMet ? "Every target is met." : "A target is NOT met.");
    return allMet;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/orvo_plate_pattern_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    scratchDirectory = pattern;
    if (!WriteFile(Path("pattern.nec"), Deck(true)) || !WriteFile(Path("model.nec"), Deck(false))) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool met = PrintTable();
    std::filesystem::remove_all(scratchDirectory);
    return met ? 0 : 1;
}
