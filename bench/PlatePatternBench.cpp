// The radiation pattern beside plates, run by orvo: a three-element Yagi
// (three wires of 21 segments, 0.2 m apart, fed at the centre of the middle
// one) on a mast, every field component at its default, at 299.7925 MHz (one
// metre per wavelength), with one pattern of 37 x 73 directions (5 degree
// steps over the whole sphere), in two scenes:
// - "closed box": 1.6 m up on a 20-segment mast that stands on a closed box
//   of six plates (1 m x 1 m x 0.6 m); 83 segments, 12 joined plate edges;
// - "box on a plate": 3 m up on a 19-segment mast that stands on a box of
//   2 m x 1.2 m x 1 m (four sides and a top) on a plate of 4 m x 2 m; 82
//   segments, 24 plate edges.
// The double diffractions dominate the ray searches.
//
// Each scenario runs the deck and, for the share of the pattern, the same
// deck with an XQ card for its RP card (fill, factorisation and solution
// alone):
// - on one thread (OMP_NUM_THREADS=1), once;
// - on every core, the best of three repetitions.
// A closing table lists wall and user times. It checks that every run
// completed, that the print-outs on one thread and on every core are the
// same (the run time aside), and, on a machine of 8 cores or more, the goal:
// each whole run on every core within 5 seconds. The exit code is 1 when a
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

using Corners = double[4][3];

// A plate of four corners (metres), its edges all diffracting.
std::string Plate(int number, const Corners& corners) {
    std::ostringstream card;
    card << "PL " << number << " 0 4 0\n";
    for (const auto& c : corners) card << "CR 0 1 " << c[0] << ' ' << c[1] << ' ' << c[2] << '\n';
    return card.str();
}

// The Yagi at height with its mast from base to top (metres), the plates,
// and the pattern or an XQ card instead (the solution alone).
std::string Deck(const char* title, double height, const std::string& mast,
                 const std::vector<const Corners*>& plates, bool pattern) {
    std::ostringstream deck;
    deck << "CM " << title << "\nCE\n"
         << "GW 1 21 -0.2 -0.25 " << height << " -0.2 0.25 " << height << " 0.001\n"
         << "GW 2 21 0 -0.235 " << height << " 0 0.235 " << height << " 0.001\n"
         << "GW 3 21 0.2 -0.22 " << height << " 0.2 0.22 " << height << " 0.001\n"
         << mast;
    for (std::size_t p = 0; p < plates.size(); ++p) {
        deck << Plate(static_cast<int>(p) + 1, *plates[p]);
    }
    deck << "GE\nFR 0 1 0 0 299.7925\nEX 0 2 11 0 1 0\n"
         << (pattern ? "RP 0 37 73 1000 0 0 5 5\n" : "XQ\n") << "EN\n";
    return deck.str();
}

// The corners counter-clockwise about each outward normal.
const Corners kClosedBox[6] = {
    {{-0.5, -0.5, 0.6}, {0.5, -0.5, 0.6}, {0.5, 0.5, 0.6}, {-0.5, 0.5, 0.6}},
    {{-0.5, -0.5, 0}, {-0.5, 0.5, 0}, {0.5, 0.5, 0}, {0.5, -0.5, 0}},
    {{0.5, -0.5, 0}, {0.5, 0.5, 0}, {0.5, 0.5, 0.6}, {0.5, -0.5, 0.6}},
    {{-0.5, -0.5, 0}, {-0.5, -0.5, 0.6}, {-0.5, 0.5, 0.6}, {-0.5, 0.5, 0}},
    {{-0.5, 0.5, 0}, {-0.5, 0.5, 0.6}, {0.5, 0.5, 0.6}, {0.5, 0.5, 0}},
    {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, -0.5, 0.6}, {-0.5, -0.5, 0.6}},
};
// The plate, then the box's top and its sides +x, -x, +y, -y.
const Corners kBoxOnPlate[6] = {
    {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}},
    {{-1, -0.6, 1}, {1, -0.6, 1}, {1, 0.6, 1}, {-1, 0.6, 1}},
    {{1, -0.6, 0}, {1, 0.6, 0}, {1, 0.6, 1}, {1, -0.6, 1}},
    {{-1, -0.6, 0}, {-1, -0.6, 1}, {-1, 0.6, 1}, {-1, 0.6, 0}},
    {{-1, 0.6, 0}, {-1, 0.6, 1}, {1, 0.6, 1}, {1, 0.6, 0}},
    {{-1, -0.6, 0}, {1, -0.6, 0}, {1, -0.6, 1}, {-1, -0.6, 1}},
};

std::vector<const Corners*> PlatesOf(const Corners (&plates)[6]) {
    std::vector<const Corners*> list;
    for (const Corners& p : plates) list.push_back(&p);
    return list;
}

// One scene: its name and its deck with the pattern or without.
struct Scene {
    const char* name;
    std::string (*deck)(bool pattern);
};

const Scene kScenes[] = {
    {"closed box",
     [](bool pattern) {
         return Deck("Three-element Yagi on a mast above a box of six plates", 1.6,
                     "GW 4 20 0 0 0.6 0 0 1.5 0.002\n", PlatesOf(kClosedBox), pattern);
     }},
    {"box on a plate",
     [](bool pattern) {
         return Deck("Three-element Yagi on a mast above a box on a plate", 3.0,
                     "GW 4 19 0 0 1.0 0 0 2.9 0.002\n", PlatesOf(kBoxOnPlate), pattern);
     }},
};
constexpr std::size_t kSceneCount = sizeof kScenes / sizeof kScenes[0];

std::string scratchDirectory;

// The best figures of one scene on one thread count.
struct Figures {
    std::size_t scene = 0;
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

std::string Path(std::size_t scene, const std::string& name) {
    return scratchDirectory + "/scene" + std::to_string(scene) + name;
}

Figures& FiguresOf(std::size_t scene, int threads) {
    for (Figures& f : figures) {
        if (f.scene == scene && f.threads == threads) return f;
    }
    figures.push_back(Figures());
    figures.back().scene = scene;
    figures.back().threads = threads;
    return figures.back();
}

// Arguments: the scene's index, the thread count.
void PlatePattern(benchmark::State& state) {
    const std::size_t scene = static_cast<std::size_t>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const std::vector<std::string> settings = {"OMP_NUM_THREADS=" + std::to_string(threads)};
    Figures& best = FiguresOf(scene, threads);
    for (auto _ : state) {
        const EngineRun run = RunEngine(ORVO_BINARY, Path(scene, "pattern.nec"),
                                        Path(scene, "pattern.out"), settings);
        const EngineRun model =
            RunEngine(ORVO_BINARY, Path(scene, "model.nec"), Path(scene, "model.out"), settings);
        state.SetIterationTime(run.seconds);
        best.completed = best.completed && run.completed && model.completed;
        best.run = std::min(best.run, run.seconds);
        best.runUser = std::min(best.runUser, run.userSeconds);
        best.model = std::min(best.model, model.seconds);
        best.modelUser = std::min(best.modelUser, model.userSeconds);
        best.printOut = PrintOutWithoutRunTime(Path(scene, "pattern.out"));
        state.counters["user_s"] = run.userSeconds;
        state.counters["pattern_s"] = run.seconds - model.seconds;
    }
}

unsigned Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

void RegisterBenchmarks() {
    for (std::size_t scene = 0; scene < kSceneCount; ++scene) {
        const std::string name = std::string("PlatePattern/") + kScenes[scene].name;
        const int64_t index = static_cast<int64_t>(scene);
        benchmark::RegisterBenchmark(name.c_str(), PlatePattern)
            ->ArgNames({"scene", "threads"})
            ->Args({index, 1})
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name.c_str(), PlatePattern)
            ->ArgNames({"scene", "threads"})
            ->Args({index, static_cast<int64_t>(Cores())})
            ->Iterations(1)
            ->Repetitions(kRepetitions)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// The figures of scene on one thread; null before they are measured.
const Figures* OneThreadFigures(std::size_t scene) {
    for (const Figures& f : figures) {
        if (f.scene == scene && f.threads == 1) return &f;
    }
    return nullptr;
}

// Prints the table and the checks; false when one fails.
bool PrintTable() {
    std::printf("\nBest of the repetitions, %u cores:\n", Cores());
    std::printf("%15s %8s %10s %10s %10s %10s %10s\n", "scene", "threads", "run s", "run user",
                "model s", "model user", "pattern s");
    bool allMet = true;
    const auto check = [&allMet](bool met, const char* scene, const char* what) {
        if (met) return;
        allMet = false;
        std::printf("  %s: %s\n", scene, what);
    };
    for (const Figures& f : figures) {
        const char* scene = kScenes[f.scene].name;
        std::printf("%15s %8d %10.2f %10.2f %10.2f %10.2f %10.2f\n", scene, f.threads, f.run,
                    f.runUser, f.model, f.modelUser, f.run - f.model);
        check(f.completed, scene, "a run of the engine failed");
        const Figures* one = OneThreadFigures(f.scene);
        check(!f.printOut.empty() && (one == nullptr || f.printOut == one->printOut), scene,
              "the print-out differs from the one on one thread");
        if (f.threads >= static_cast<int>(kGoalCores)) {
            check(f.run <= kGoalSeconds, scene, "the whole run takes over 5 s");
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
    for (std::size_t scene = 0; scene < kSceneCount; ++scene) {
        if (!WriteFile(Path(scene, "pattern.nec"), kScenes[scene].deck(true)) ||
            !WriteFile(Path(scene, "model.nec"), kScenes[scene].deck(false))) {
            return 1;
        }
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
