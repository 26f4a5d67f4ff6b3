// The whole solution of generated wire grids of 842, 1862 and 3282 segments
// (WireGridDeck: a square grid with a short fed stub), stage by stage:
// - in this process, on the model read from the deck: the matrix fill, the
//   factorisation through the linear system (in single precision where the
//   memory holds the copy, the solve refining; GFLOP/s of the 8/3 N^3 real
//   flops of the double-precision one), a bare zgetrf on a copy of the same
//   matrix, and the solve;
// - the engine orvo on the deck with one radiation-pattern cut: the whole run
//   (fill, factor, solve, pattern, print-out), its peak memory and the input
//   impedance it prints.
// The best of three repetitions counts, and of the factorisations through
// the system and the bare ones, taken in turn, three or more per repetition.
// A closing table lists the figures and checks them: the factorisation at
// least 0.9 of the bare zgetrf rate; on the largest grid the whole run within
// 1.3 times fill, factor and solve plus kRunRestSeconds (the reading,
// connections, pattern cut and print-out, about 0.2 s on 8 cores) and the
// peak memory within the double matrix and its single copy (24 N^2 bytes)
// plus 200 MB; on every grid the input
// impedance as the one-thread fill prints it (5 significant digits). The exit code is 1 when a
// check fails.
//
// Threads: the fill and the BLAS follow OMP_NUM_THREADS (unset: every core),
// and wait passively between parallel phases, as in the engine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BaseLinearSystem.h"
#include "BoundaryCondition.h"
#include "CommandReader.h"
#include "Complex.h"
#include "Constants.h"
#include "EngineProcess.h"
#include "FullMOM.h"
#include "Interface.h"
#include "LapackBlas.h"
#include "ORVInputFile.h"
#include "QuietConsole.h"
#include "RunOutput.h"
#include "SimulationControl.h"
#include "TimedFullMOM.h"
#include "WireGridDeck.h"

namespace {

constexpr double kFrequency = 299.7925;  // MHz: one metre per wavelength
constexpr int kRepetitions = 3;
// Factorisations per repetition, through the system and bare in turn: at
// least kFactorRuns of each, more for the small matrices until the pairs
// took kFactorSeconds, at most kMostFactorRuns.
constexpr int kFactorRuns = 3;
constexpr int kMostFactorRuns = 40;
constexpr double kFactorSeconds = 1.5;
// What the engine's run of the largest grid may take beyond its fill, factor
// and solve: the reading, connections, pattern cut and print-out.
constexpr double kRunRestSeconds = 0.3;
// Terms a segment's basis functions may need before the table grows.
constexpr int kTermCapacity = 16;

struct Grid {
    int cells;
    // The input impedance (ohms) the engine prints for this grid with the
    // fill on one thread, as printed (%12.4E): resistance, reactance.
    const char* resistance;
    const char* reactance;
};

constexpr Grid kGrids[] = {
    {20, "8.0691E+01", "-5.6925E+01"},
    {30, "5.3772E+01", "-6.2639E+01"},
    {40, "5.8499E+01", "-5.4189E+01"},
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <typename Work>
double Timed(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return Seconds(std::chrono::steady_clock::now() - start);
}

double FactorFlops(int n) { return 8.0 / 3.0 * std::pow(static_cast<double>(n), 3); }

// The full technique with its stages open to the benchmark.
class StagedFullMOM : public TimedFullMOM {
public:
    using TimedFullMOM::TimedFullMOM;

    bool Ready() { return HasLinearSystem(); }
    void Factor() { LinearSystem().Factor(); }
    // The matrix, column after column.
    std::vector<Complex> Copy() {
        std::vector<Complex> a(static_cast<std::size_t>(Unknowns()) * Unknowns());
        ForEachElement([&](Complex& element, std::size_t k) { a[k] = element; });
        return a;
    }
    // Puts a copy back (after a factorisation).
    void Restore(const std::vector<Complex>& a) {
        ForEachElement([&](Complex& element, std::size_t k) { element = a[k]; });
    }

private:
    // Calls visit with every element and its position in a column-major copy.
    template <typename Visit>
    void ForEachElement(Visit visit) {
        const int n = Unknowns();
        for (int j = 1; j <= n; ++j) {
            for (int i = 1; i <= n; ++i) {
                visit(LinearSystem().Element(i, j),
                      static_cast<std::size_t>(j - 1) * n + static_cast<std::size_t>(i - 1));
            }
        }
    }
};

// The model of a grid deck without requests, read by the engine's own deck
// reader, and a full technique on it.
class GridModel {
public:
    explicit GridModel(const std::string& deckName) {
        auto* model = new orvo::Interface(String(), 1);
        reader_ = std::make_unique<orvo::CommandReader>(
            new orvo::ORVInputFile(String(deckName.c_str())), model);
        // The EN card connects the structure; the thin-wire kernel is the
        // default the first request would choose.
        reader_->Run();
        model->SelectKernel(-1);
        terms_ = std::make_unique<orvo::BoundaryCondition>(model->Structure(), kTermCapacity);
        technique_ =
            std::make_unique<StagedFullMOM>(model->Structure(), model->GetPathFinder(),
                                            model->GetExcitation(), terms_.get(), settings_);
        technique_->SetFrequency(kFrequency);
    }

    StagedFullMOM& Technique() { return *technique_; }

private:
    orvo::SimulationControl settings_{String(), 0};
    std::unique_ptr<orvo::CommandReader> reader_;
    std::unique_ptr<orvo::BoundaryCondition> terms_;
    std::unique_ptr<StagedFullMOM> technique_;
};

// The rate of a bare zgetrf on a copy of a (GFLOP/s); 0 when it fails.
double BareZgetrfRate(std::vector<Complex> a, int n) {
    std::vector<FortranInt> pivots(static_cast<std::size_t>(n));
    const FortranInt order = n;
    FortranInt info = 0;
    const double seconds =
        Timed([&] { zgetrf_(&order, &order, a.data(), &order, pivots.data(), &info); });
    return info == 0 ? FactorFlops(n) / seconds * 1e-9 : 0.0;
}

// The resistance and reactance of the first row of the ANTENNA INPUT
// PARAMETERS block, as printed; empty when there is none.
std::pair<std::string, std::string> PrintedImpedance(const std::string& out) {
    std::ifstream file(out);
    std::string line;
    bool inBlock = false;
    while (std::getline(file, line)) {
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) inBlock = true;
        if (!inBlock) continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Tag, segment, V, I, Z, Y (each real, imaginary) and the power.
        const bool isRow =
            w.size() >= 11 && w[0].find_first_not_of("0123456789") == std::string::npos;
        if (isRow) return {w[6], w[7]};
    }
    return {};
}

// The best figures of one grid over the repetitions.
struct Figures {
    int segments = 0;
    double fill = 1e30;
    double factor = 1e30;
    double bareRate = 0.0;
    double solve = 1e30;
    double run = 1e30;
    double peakMegabytes = 1e30;
    bool completed = true;
    std::pair<std::string, std::string> impedance;
};

std::map<int, Figures> figures;
std::string scratchDirectory;

void GridSolution(benchmark::State& state) {
    const Grid& grid = kGrids[state.range(0)];
    const WireGridDeck generator(grid.cells);
    const std::string stem = scratchDirectory + "/grid" + std::to_string(grid.cells);
    const std::string modelDeck = stem + "_model.nec";
    const std::string runDeck = stem + ".nec";
    const std::string printOut = stem + ".out";
    if (!generator.Write(modelDeck, WireGridDeck::Request::kNone) ||
        !generator.Write(runDeck, WireGridDeck::Request::kPatternCut)) {
        state.SkipWithError("cannot write the decks");
        return;
    }
    Figures& best = figures[grid.cells];
    const int n = generator.SegmentCount();
    best.segments = n;
    for (auto _ : state) {
        GridModel model(modelDeck);
        StagedFullMOM& technique = model.Technique();
        if (!technique.Ready()) {
            state.SkipWithError("no linear system");
            return;
        }
        const double fill = Timed([&] {
            QuietConsole quiet;
            technique.Fill();
        });
        const std::vector<Complex> matrix = technique.Copy();
        double factor = 1e30;
        double bareRate = 0.0;
        const auto factorStart = std::chrono::steady_clock::now();
        for (int run = 1; run <= kMostFactorRuns; ++run) {
            if (run > 1) technique.Restore(matrix);
            // Each goes first in every other run: the second finds the BLAS
            // threads awake.
            const auto factorOnce = [&] {
                factor = std::min(factor, Timed([&] { technique.Factor(); }));
            };
            if (run % 2 == 0) factorOnce();
            bareRate = std::max(bareRate, BareZgetrfRate(matrix, n));
            if (run % 2 == 1) factorOnce();
            const double spent = Seconds(std::chrono::steady_clock::now() - factorStart);
            if (run >= kFactorRuns && spent >= kFactorSeconds) break;
        }
        technique.SetupExcitation();
        const double solve = Timed([&] {
            QuietConsole quiet;
            technique.Solve(1);
        });
        const EngineRun run = RunEngine(ORVO_BINARY, runDeck, printOut);
        state.SetIterationTime(run.seconds);

        best.fill = std::min(best.fill, fill);
        best.factor = std::min(best.factor, factor);
        best.bareRate = std::max(best.bareRate, bareRate);
        best.solve = std::min(best.solve, solve);
        best.run = std::min(best.run, run.seconds);
        best.peakMegabytes = std::min(best.peakMegabytes, run.peakMegabytes);
        best.completed = best.completed && run.completed;
        best.impedance = PrintedImpedance(printOut);
        state.counters["N"] = n;
        state.counters["fill_s"] = fill;
        state.counters["factor_s"] = factor;
        state.counters["GFLOP/s"] = FactorFlops(n) / factor * 1e-9;
        state.counters["zgetrf_GFLOP/s"] = bareRate;
        state.counters["solve_s"] = solve;
        state.counters["peak_MB"] = run.peakMegabytes;
    }
}

void RegisterBenchmarks() {
    for (std::size_t g = 0; g < sizeof kGrids / sizeof kGrids[0]; ++g) {
        benchmark::RegisterBenchmark("GridSolution", GridSolution)
            ->Arg(static_cast<int64_t>(g))
            ->Iterations(1)
            ->Repetitions(kRepetitions)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// Prints the table and the checks; false when one fails.
bool PrintTable() {
    std::printf(
        "\nBest of %d repetitions (factorisations: of at least %d); fill on %s threads, "
        "%u cores:\n",
        kRepetitions, kRepetitions * kFactorRuns,
        std::getenv("OMP_NUM_THREADS") ? std::getenv("OMP_NUM_THREADS") : "all",
        std::thread::hardware_concurrency());
    std::printf("%6s %8s %8s %8s %8s %8s %8s %8s %9s  %s\n", "N", "fill s", "factor s", "GFLOP/s",
                "zgetrf", "solve s", "run s", "peak MB", "limit MB", "input impedance (ohms)");
    bool allMet = true;
    const auto check = [&allMet](bool met, const char* what, int n) {
        if (met) return;
        allMet = false;
        std::printf("  N = %d: %s\n", n, what);
    };
    for (const Grid& grid : kGrids) {
        const auto found = figures.find(grid.cells);
        if (found == figures.end()) {
            allMet = false;
            continue;
        }
        const Figures& f = found->second;
        const double rate = FactorFlops(f.segments) / f.factor * 1e-9;
        const double matricesMegabytes =
            24.0 * f.segments * static_cast<double>(f.segments) / 1048576.0;
        const double limit = matricesMegabytes + 200.0;
        std::printf("%6d %8.3f %8.3f %8.1f %8.1f %8.3f %8.3f %8.1f %9.1f  %s %s\n", f.segments,
                    f.fill, f.factor, rate, f.bareRate, f.solve, f.run, f.peakMegabytes, limit,
                    f.impedance.first.c_str(), f.impedance.second.c_str());
        check(f.completed, "the engine's run failed", f.segments);
        check(rate >= 0.9 * f.bareRate, "the factorisation is slower than 0.9 x bare zgetrf",
              f.segments);
        check(f.impedance.first == grid.resistance && f.impedance.second == grid.reactance,
              "the input impedance changed", f.segments);
        if (&grid != &kGrids[sizeof kGrids / sizeof kGrids[0] - 1]) continue;
        check(f.run <= 1.3 * (f.fill + f.factor + f.solve) + kRunRestSeconds,
              "the run takes over 1.3 x (fill + factor + solve) + 0.3 s", f.segments);
        check(f.peakMegabytes <= limit, "the peak memory is over the limit", f.segments);
    }
    std::printf("%s\n", allMet ? "Every target is met." : "A target is NOT met.");
    return allMet;
}

}  // namespace

int main(int argc, char** argv) {
    InitConstants();
    char pattern[] = "/tmp/orvo_grid_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    scratchDirectory = pattern;
    std::FILE* printOut = std::fopen((scratchDirectory + "/model.out").c_str(), "w");
    orvo::SetOutputFile(printOut);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    orvo::SetOutputFile(nullptr);
    if (printOut != nullptr) std::fclose(printOut);
    const bool met = PrintTable();
    std::filesystem::remove_all(scratchDirectory);
    return met ? 0 : 1;
}
