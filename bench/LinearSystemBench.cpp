// LU factorisation of dense complex systems through LinearSystem (a
// BlasFullMatrix with a BlasLUSolver) against a bare zgetrf call on the same
// matrix, N = 1000, 2000 and 4000. Both are reported in GFLOP/s of 8/3 N^3
// real floating-point operations, and a closing table compares them: the
// linear system (which factors in single precision and refines in double)
// must be no more than 10 % slower than the bare double-precision call.
//
// Both run on the BLAS's default threading, all cores unless
// OPENBLAS_NUM_THREADS (or OMP_NUM_THREADS) says otherwise, as the engine's
// factorisation does; the exit code is 1 when a size is more than 10 % slower.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BlasFullMatrix.h"
#include "BlasLUSolver.h"
#include "Complex.h"
#include "LapackBlas.h"
#include "LinearSystem.h"

namespace {

// Largest accepted shortfall of the linear system's rate from the bare call's.
constexpr double kTolerance = 0.10;
constexpr int kRepetitions = 5;

// The "max" statistic: of the rate, the best repetition.
double Largest(const std::vector<double>& values) {
    double largest = values.empty() ? 0.0 : values.front();
    for (double value : values) largest = value > largest ? value : largest;
    return largest;
}

// A random, column-major N x N matrix with parts in [-1, 1].
std::vector<Complex> RandomMatrix(int n) {
    std::mt19937 random(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> part(-1.0, 1.0);
    std::vector<Complex> a(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (Complex& element : a) element = Complex(part(random), part(random));
    return a;
}

void SetCounters(benchmark::State& state, int n) {
    const double flops = 8.0 / 3.0 * std::pow(static_cast<double>(n), 3);
    state.counters["GFLOP/s"] =
        benchmark::Counter(flops * 1e-9, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["N"] = n;
}

void LinearSystemFactor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Complex> a = RandomMatrix(n);
    const std::int64_t elements = static_cast<std::int64_t>(n) * n;
    orvo::LinearSystem system(n, elements, std::make_unique<orvo::BlasLUSolver>(n, 0, "Bench"),
                              std::make_unique<orvo::BlasFullMatrix>(n, elements, 1), 0, "FULL",
                              "DenseMatrix");
    for (auto _ : state) {
        state.PauseTiming();
        system.Clear();
        for (int j = 1; j <= n; ++j) {
            for (int i = 1; i <= n; ++i) {
                system.Element(i, j) = a[static_cast<std::size_t>(j - 1) * n + (i - 1)];
            }
        }
        state.ResumeTiming();
        system.Factor();
    }
    SetCounters(state, n);
}

void BareZgetrf(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Complex> a = RandomMatrix(n);
    std::vector<Complex> work(a.size());
    std::vector<FortranInt> pivots(static_cast<std::size_t>(n));
    const FortranInt order = n;
    for (auto _ : state) {
        state.PauseTiming();
        work = a;
        state.ResumeTiming();
        FortranInt info = 0;
        zgetrf_(&order, &order, work.data(), &order, pivots.data(), &info);
        if (info != 0) state.SkipWithError("singular matrix");
    }
    SetCounters(state, n);
}

// Registers both variants for each size, with iterations and repetitions
// that keep `make bench` to a few minutes. The repetitions of all runs are
// interleaved, so that both variants see the same load on the machine, and
// the best rate of each is compared.
void RegisterBenchmarks() {
    const std::pair<int, int> sizes[] = {{1000, 10}, {2000, 3}, {4000, 1}};
    for (const auto& [n, iterations] : sizes) {
        for (const auto& [name, function] : {std::pair<const char*, void (*)(benchmark::State&)>{
                                                 "LinearSystemFactor", LinearSystemFactor},
                                             {"BareZgetrf", BareZgetrf}}) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(n)
                ->Iterations(iterations)
                ->Repetitions(kRepetitions)
                ->ComputeStatistics("max", Largest)
                ->ReportAggregatesOnly(true)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// The console report, keeping the rates for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.aggregate_name != "max") continue;
            const int n = static_cast<int>(run.counters.at("N").value);
            rates_[n][run.run_name.function_name] = run.counters.at("GFLOP/s").value;
        }
    }

    // Prints the comparison; false when a size is missing or outside the
    // tolerance.
    bool PrintTable() const {
        std::printf("\nBest of %d repetitions, 8/3 N^3 real flops per factorisation:\n",
                    kRepetitions);
        std::printf("%8s %22s %22s %8s\n", "N", "LinearSystem GFLOP/s", "bare zgetrf GFLOP/s",
                    "ratio");
        bool allWithin = true;
        for (const auto& [n, byName] : rates_) {
            const auto system = byName.find("LinearSystemFactor");
            const auto bare = byName.find("BareZgetrf");
            if (system == byName.end() || bare == byName.end()) {
                allWithin = false;
                continue;
            }
            const double ratio = system->second / bare->second;
            const bool within = ratio >= 1.0 - kTolerance;
            allWithin = allWithin && within;
            std::printf("%8d %22.2f %22.2f %8.3f%s\n", n, system->second, bare->second, ratio,
                        within ? "" : "  (more than 10 % slower)");
        }
        std::printf("%s\n", allWithin ? "LinearSystem is no more than 10 % slower than bare zgetrf."
                                      : "LinearSystem is MORE than 10 % slower than bare zgetrf.");
        return allWithin;
    }

private:
    std::map<int, std::map<std::string, double>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    RegisterBenchmarks();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.PrintTable() ? 0 : 1;
}
