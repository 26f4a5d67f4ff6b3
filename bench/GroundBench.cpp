// The ground's share of a matrix fill: the reflected field of every segment of
// a horizontal wire at every segment centre (20 segments of 0.05 wavelengths,
// 0.1 wavelengths above the ground, 400 evaluations), over the
// Sommerfeld/Norton ground (the Sommerfeld grids near the image, Norton's
// approximation beyond), the finite ground of the reflection coefficients and
// the perfect ground; and the Sommerfeld/Norton ground's work per frequency:
// one generation of the grids followed by the same 400 evaluations.

#include <benchmark/benchmark.h>

#include <memory>

#include "CSCPropagatorTW.h"
#include "Constants.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "GndFinite.h"
#include "GndSN.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "Wire.h"

namespace {

constexpr int kSegments = 20;
// One metre per wavelength.
constexpr double kFrequency = 299.7925;

// The wire, connected at 299.7925 MHz, with the thin-wire kernel.
struct Model {
    Model() : kernel(&pool) {
        InitConstants();
        orvo::StraightWire wire(&structure, &pool, 1, 1, kSegments, 0.0, 0.0, 0.1, 0.05 * kSegments,
                                0.0, 0.1, 0.001, 1.0, 1.0, 0.001, 0.001);
        wire.Generate("");
        structure.NumberSegments();
        structure.SetPropagator(&kernel);
        structure.Connect(0);
    }
    orvo::FieldStoreCSC pool;
    orvo::CSCPropagatorTW kernel;
    orvo::NECSegST structure;
};

// The reflected field of every segment at every segment centre.
Complex ReflectedFields(orvo::Ground& ground, orvo::NECSegST& structure) {
    Complex sum;
    for (int source = 1; source <= kSegments; ++source) {
        orvo::NECSeg& segment = *structure.GetSegment(source);
        for (int i = 1; i <= kSegments; ++i) {
            const orvo::NECSeg& observer = *structure.GetSegment(i);
            orvo::ElecField* field =
                ground.FindEField(segment, observer.GetCentre(), observer.GetRadius());
            sum += field->E1Component(1);
            field->Release();
        }
    }
    return sum;
}

// 0 Sommerfeld/Norton (sigma 0.005 S/m, eps_r 15), 1 finite, 2 perfect.
std::unique_ptr<orvo::Ground> MakeGround(int kind) {
    switch (kind) {
        case 0:
            return std::make_unique<orvo::GndSN>(0.005, 15.0, 0, -1e10, 1e10);
        case 1:
            return std::make_unique<orvo::GndFinite>(0.005, 15.0, 0, -1e10, 1e10);
        default:
            return std::make_unique<orvo::GndPerfect>(0, -1e10, 1e10);
    }
}

void GroundReflectedFields(benchmark::State& state) {
    Model model;
    const std::unique_ptr<orvo::Ground> ground = MakeGround(static_cast<int>(state.range(0)));
    ground->SetFrequency(kFrequency);
    for (auto _ : state) benchmark::DoNotOptimize(ReflectedFields(*ground, model.structure));
    state.SetItemsProcessed(state.iterations() * kSegments * kSegments);
}
BENCHMARK(GroundReflectedFields)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A new frequency each time (two alternate), so that the grids are generated
// again, then the reflected fields.
void SommerfeldGroundFrequency(benchmark::State& state) {
    Model model;
    orvo::GndSN ground(0.005, 15.0, 0, -1e10, 1e10);
    int step = 0;
    for (auto _ : state) {
        ground.SetFrequency(kFrequency * (1.0 + 0.01 * static_cast<double>(step++ % 2)));
        benchmark::DoNotOptimize(ReflectedFields(ground, model.structure));
    }
}
BENCHMARK(SommerfeldGroundFrequency)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
