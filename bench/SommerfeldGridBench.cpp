// One generation of the Sommerfeld interpolation grids (257 path
// integrations), the work a Sommerfeld ground does once per frequency, for a
// medium ground (eps_r = 10, sigma = 0.01 S/m), a poor one (eps_r = 4,
// sigma = 0.001 S/m) and sea water (eps_r = 80, sigma = 4 S/m), at 10 MHz.

#include <benchmark/benchmark.h>

#include "SommerfeldGridGeneration.h"

namespace {

struct Ground {
    double relativePermittivity;
    double conductivity;  // S/m
};

constexpr Ground kGrounds[] = {{10.0, 0.01}, {4.0, 0.001}, {80.0, 4.0}};

void SommerfeldGridGeneration(benchmark::State& state) {
    const Ground& ground = kGrounds[state.range(0)];
    orvo::SommerfeldGrid grid;
    for (auto _ : state) {
        orvo::Somnec(ground.relativePermittivity, ground.conductivity, 10.0, grid);
        benchmark::DoNotOptimize(grid.grid1(2, 1, 1));
    }
}
BENCHMARK(SommerfeldGridGeneration)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
