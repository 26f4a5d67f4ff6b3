// The connection search of a straight wire of 20000 segments lying along x
// and standing along z (a mast). The search sorts the segment ends along the
// axis they spread on most: the vertical wire costs what the horizontal one
// does, where sorted along a horizontal axis all its ends shared one place
// and every end was compared with every other.

#include <benchmark/benchmark.h>

#include "Constants.h"
#include "SegStructure.h"
#include "Vector3.h"
#include "Wire.h"

namespace {

constexpr int kSegments = 20000;

void BM_Connect(benchmark::State& state, const Vector3& direction) {
    InitConstants();
    const Vector3 start(0.0, 0.0, 1.0);
    const Vector3 end = start + direction * 100.0;
    for (auto _ : state) {
        state.PauseTiming();
        orvo::SegStructure structure;
        orvo::StraightWire wire(&structure, nullptr, 1, 1, kSegments, start.x, start.y, start.z,
                                end.x, end.y, end.z, 0.001, 1.0, 1.0, 0.001, 0.001);
        if (!wire.Generate("")) state.SkipWithError("the wire was not generated");
        structure.NumberSegments();
        state.ResumeTiming();
        structure.Connect(0);
    }
}

BENCHMARK_CAPTURE(BM_Connect, horizontal, Vector3(1.0, 0.0, 0.0))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Connect, vertical, Vector3(0.0, 0.0, 1.0))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
