// The matrix fill of a wire grid over a ground, as the dense technique runs
// it (FillThreads' count of threads), on one thread and on every core: a
// square grid of cells of 0.1 m, one segment per cell edge, 0.1 m above the
// ground at 299.7925 MHz (one metre per wavelength), with the thin-wire
// kernel, over the perfect ground (GN 1) and over the Sommerfeld/Norton
// ground (GN 2, eps_r 10, sigma 0.01 S/m; the Sommerfeld grids near the
// images, Norton's approximation beyond). Each iteration fills all N^2
// elements once; the grids of the Sommerfeld ground are made once, before.
//
// The counter "threads" is the count the fill ran on.

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdio>
#include <memory>

#include "BaseLinearSystem.h"
#include "BoundaryCondition.h"
#include "Constants.h"
#include "Ground.h"
#include "Interface.h"
#include "PathFinder.h"
#include "QuietConsole.h"
#include "RunOutput.h"
#include "SimulationControl.h"
#include "TimedFullMOM.h"

namespace {

constexpr double kFrequency = 299.7925;  // MHz: one metre per wavelength
constexpr double kCellEdge = 0.1;
constexpr double kHeight = 0.1;
constexpr double kRadius = 0.001;
// The basis terms a junction of four wires needs at most, before the table
// grows.
constexpr int kTermCapacity = 30;


// The grid of cells x cells over the ground of GN type groundType, made card
// by card and connected, with its technique at 299.7925 MHz.
class GroundGridModel {
public:
    GroundGridModel(int cells, int groundType) : model_(String(), 1) {
        InitConstants();
        // The set-up blocks would mix with the benchmark table.
        orvo::SetOutputFile(output_.get());
        AddGrid(cells);
        model_.EndGeometry();
        model_.SelectKernel(-1);
        model_.SetGround(groundType, 0, 0, 0.0, 0.0, 10.0, 0.01, 0, -orvo::kUnboundedRegion,
                         orvo::kUnboundedRegion, 0);
        model_.GetPathFinder()->ConnectToUTD(0);
        terms_ = std::make_unique<orvo::BoundaryCondition>(model_.Structure(), kTermCapacity);
        technique_ =
            std::make_unique<TimedFullMOM>(model_.Structure(), model_.GetPathFinder(),
                                           model_.GetExcitation(), terms_.get(), settings_);
        technique_->SetFrequency(kFrequency);
    }
    ~GroundGridModel() { orvo::SetOutputFile(nullptr); }
    GroundGridModel(const GroundGridModel&) = delete;
    GroundGridModel& operator=(const GroundGridModel&) = delete;

    TimedFullMOM& Technique() { return *technique_; }
    int Segments() const { return technique_->Unknowns(); }

private:
    // One wire per grid line, one segment per cell, so that the crossing
    // lines join at every node.
    void AddGrid(int cells) {
        const double half = 0.5 * kCellEdge * cells;
        int tag = 0;
        for (int line = 0; line <= cells; ++line) {
            const double at = -half + kCellEdge * static_cast<double>(line);
            model_.GenerateWire(++tag, cells, -half, at, kHeight, half, at, kHeight, kRadius, 1, 1,
                                kRadius, kRadius);
            model_.GenerateWire(++tag, cells, at, -half, kHeight, at, half, kHeight, kRadius, 1, 1,
                                kRadius, kRadius);
        }
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> output_{std::tmpfile(), std::fclose};
    orvo::Interface model_;
    orvo::SimulationControl settings_{String(), 0};
    std::unique_ptr<orvo::BoundaryCondition> terms_;
    std::unique_ptr<TimedFullMOM> technique_;
};

// Arguments: GN type, cells per side, threads (0: every core).
void GroundFill(benchmark::State& state) {
    const int threads = state.range(2) > 0 ? static_cast<int>(state.range(2)) : omp_get_num_procs();
    omp_set_num_threads(threads);
    GroundGridModel model(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    TimedFullMOM& technique = model.Technique();
    for (auto _ : state) {
        const QuietConsole quiet;
        technique.Fill();
    }
    const double elements = static_cast<double>(model.Segments()) * model.Segments();
    state.counters["segments"] = model.Segments();
    state.counters["threads"] = technique.FillThreads();
    state.counters["elements/s"] =
        benchmark::Counter(elements, benchmark::Counter::kIsIterationInvariantRate);
    omp_set_num_threads(omp_get_num_procs());
}

// 16 x 16 cells: 544 segments; 14 x 14 cells: 420 segments.
BENCHMARK(GroundFill)
    ->ArgNames({"GN", "cells", "threads"})
    ->Args({1, 16, 1})
    ->Args({1, 16, 0})
    ->Args({2, 14, 1})
    ->Args({2, 14, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
