// The matrix fill of a whole structure as the dense technique runs it, on one
// thread: for every source segment its basis terms, then its interaction
// with every observation segment, tested on every term (the reduced kernel
// for the pairs a wavelength or more apart, the path finder for the others).
// The structure is a square grid of wires in free space (junctions of up to
// four wires) at 299.7925 MHz, of 200, 720 and 1560 segments (1, 2 and 3
// wavelengths across); each iteration fills all N^2 elements once.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "BoundaryCondition.h"
#include "CSCPropagatorTW.h"
#include "Constants.h"
#include "Environment.h"
#include "Excitation.h"
#include "FieldStore.h"
#include "FullMOM.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "QuietConsole.h"
#include "RunOutput.h"
#include "SimulationControl.h"
#include "TimedFullMOM.h"
#include "UTDStructure.h"
#include "Wire.h"

namespace {

// The basis terms a junction of the grid needs at most, before the table
// grows.
constexpr int kTermCapacity = 30;
// Grid spacing and wire radius (metres, one metre per wavelength); each
// grid line between two crossings is one wire of kSegmentsPerSide segments.
constexpr double kSpacing = 0.25;
constexpr double kRadius = 0.001;
constexpr int kSegmentsPerSide = 5;

// A grid of cells x cells squares in the xy plane, connected, with the
// technique that fills its matrix.
class GridModel {
public:
    explicit GridModel(int cells) {
        InitConstants();
        // The structure's print blocks would mix with the benchmark table.
        orvo::SetOutputFile(output_.get());
        auto structure = std::make_unique<orvo::NECSegST>();
        structure_ = structure.get();
        AddGridWires(cells);
        structure_->NumberSegments();
        pathFinder_ = std::make_unique<orvo::PathFinder>(
            structure.release(), new orvo::UTDStructure, new orvo::Environment);
        kernel_ = std::make_unique<orvo::CSCPropagatorTW>(&store_);
        structure_->SetPropagator(kernel_.get());
        pathFinder_->ConnectToUTD(0);
        terms_ = std::make_unique<orvo::BoundaryCondition>(structure_, kTermCapacity);
        technique_ = std::make_unique<TimedFullMOM>(structure_, pathFinder_.get(), &excitation_,
                                                    terms_.get(), settings_);
        technique_->SetFrequency(299.7925);
    }

    ~GridModel() { orvo::SetOutputFile(nullptr); }
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    int Segments() const { return structure_->SegmentCount(); }

    // Every source segment's column of the first cell's rows, on the calling
    // thread.
    void Fill() {
        QuietConsole quiet;
        technique_->FillOn(1);
    }

private:
    void AddGridWires(int cells) {
        int wire = 0;
        for (int line = 0; line <= cells; ++line) {
            const double at = kSpacing * static_cast<double>(line);
            for (int cell = 0; cell < cells; ++cell) {
                const double from = kSpacing * static_cast<double>(cell);
                AddWire(++wire, from, at, from + kSpacing, at);
                AddWire(++wire, at, from, at, from + kSpacing);
            }
        }
    }
    void AddWire(int number, double x1, double y1, double x2, double y2) {
        orvo::StraightWire wire(structure_, &store_, number, number, kSegmentsPerSide, x1, y1, 0.0,
                                x2, y2, 0.0, kRadius, 1.0, 1.0, kRadius, kRadius);
        wire.Generate("");
    }

    // Declared so that the technique goes first, the segments before their
    // kernel and everything before the pool.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> output_{std::tmpfile(), std::fclose};
    orvo::FieldStoreCSC store_;
    std::unique_ptr<orvo::CSCPropagatorTW> kernel_;
    orvo::NECSegST* structure_ = nullptr;
    std::unique_ptr<orvo::PathFinder> pathFinder_;
    std::unique_ptr<orvo::BoundaryCondition> terms_;
    orvo::Excitation excitation_;
    orvo::SimulationControl settings_{String(""), 0};
    std::unique_ptr<TimedFullMOM> technique_;
};

void BM_FillWholeStructure(benchmark::State& state) {
    GridModel model(static_cast<int>(state.range(0)));
    for (auto _ : state) model.Fill();
    const double elements = static_cast<double>(model.Segments()) * model.Segments();
    state.counters["segments"] = model.Segments();
    state.counters["elements/s"] =
        benchmark::Counter(elements, benchmark::Counter::kIsIterationInvariantRate);
}

// 4 x 4 cells: 40 wires, 200 segments; 8 x 8 cells: 144 wires, 720 segments;
// 12 x 12 cells: 312 wires, 1560 segments.
BENCHMARK(BM_FillWholeStructure)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
