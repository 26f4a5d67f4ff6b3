// The matrix fill of a wire array beside plates, as the dense technique runs
// it on one thread: ten parallel half-wave dipoles of 20 segments each (200
// segments) 0.3 m apart, at 299.7925 MHz (one metre per wavelength), beside
// 2 or 6 square plates of 2 m. Three sets of field components: the plate
// reflection alone (the FC cards switch every edge path off), every plate
// path of the Plate group (reflection, edge diffraction with slope and
// corner terms, double reflection, reflection-diffraction,
// diffraction-reflection and double diffraction), and the reflection with
// the double diffraction alone, whose search over every pair of edges
// dominates. Each iteration fills all N^2 elements once.

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BaseLinearSystem.h"
#include "BoundaryCondition.h"
#include "Constants.h"
#include "Interface.h"
#include "PathFinder.h"
#include "QuietConsole.h"
#include "RunOutput.h"
#include "SimulationControl.h"
#include "TimedFullMOM.h"
#include "UTDFieldComponents.h"
#include "Vector3.h"

namespace {

constexpr double kFrequency = 299.7925;  // MHz: one metre per wavelength
constexpr int kDipoles = 10;
constexpr int kSegmentsPerDipole = 20;
constexpr double kSpacing = 0.3;
constexpr double kRadius = 0.001;
constexpr int kTermCapacity = 30;


// A square plate of 2 m about centre, spanned by u and v (unit, metres).
std::vector<orvo::PlateCorner> Square(const Vector3& centre, const Vector3& u, const Vector3& v) {
    std::vector<orvo::PlateCorner> corners;
    const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& s : signs) {
        const Vector3 p = centre + u * s[0] + v * s[1];
        corners.push_back({p.x, p.y, p.z, 1});
    }
    return corners;
}

// Plates around the array (along x at y = 0, from z = -0.25 to 0.25): a
// floor and a back wall, then the two side walls, a roof and a tilted
// reflector in front.
void AddPlates(orvo::Interface& model, int count) {
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const std::vector<orvo::PlateCorner> plates[] = {
        Square(Vector3(1.35, 0.2, -0.8), x * 1.0, y * 1.0),
        Square(Vector3(1.35, 1.4, 0.3), x * 1.0, z * 1.0),
        Square(Vector3(-0.4, 0.4, 0.0), y * 1.0, z * 1.0),
        Square(Vector3(3.1, 0.4, 0.0), z * 1.0, y * 1.0),
        Square(Vector3(1.35, 0.4, 1.6), y * 1.0, x * 1.0),
        Square(Vector3(1.35, -1.6, 0.3), x * 1.0, Vector3(0, 0.5, 0.866)),
    };
    for (int i = 0; i < count; ++i) model.AddPlate(i + 1, 0, {}, plates[i]);
}

class PlateArrayModel {
public:
    // paths: 0 the reflection alone, 1 every plate path, 2 the reflection
    // and the double diffraction.
    PlateArrayModel(int plates, int paths) : model_(String(), 1) {
        InitConstants();
        orvo::SetOutputFile(output_.get());
        for (int i = 0; i < kDipoles; ++i) {
            const double x = kSpacing * i;
            model_.GenerateWire(i + 1, kSegmentsPerDipole, x, 0.0, -0.25, x, 0.0, 0.25, kRadius, 1,
                                1, kRadius, kRadius);
        }
        AddPlates(model_, plates);
        model_.EndGeometry();
        model_.SelectKernel(-1);
        orvo::UTDFieldComponents::Words words{};
        words[0] = words[1] = words[4] = 1;  // direct, ground, plate reflection
        if (paths == 1) {
            for (int k = 3; k <= 10; ++k) words[static_cast<std::size_t>(k - 1)] = 1;
        }
        if (paths == 2) words[9] = 1;
        model_.SetFieldComponents(words);
        model_.GetPathFinder()->ConnectToUTD(0);
        terms_ = std::make_unique<orvo::BoundaryCondition>(model_.Structure(), kTermCapacity);
        technique_ =
            std::make_unique<TimedFullMOM>(model_.Structure(), model_.GetPathFinder(),
                                           model_.GetExcitation(), terms_.get(), settings_);
        technique_->SetFrequency(kFrequency);
    }
    ~PlateArrayModel() { orvo::SetOutputFile(nullptr); }
    PlateArrayModel(const PlateArrayModel&) = delete;
    PlateArrayModel& operator=(const PlateArrayModel&) = delete;

    TimedFullMOM& Technique() { return *technique_; }
    int Segments() const { return technique_->Unknowns(); }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> output_{std::tmpfile(), std::fclose};
    orvo::Interface model_;
    orvo::SimulationControl settings_{String(), 0};
    std::unique_ptr<orvo::BoundaryCondition> terms_;
    std::unique_ptr<TimedFullMOM> technique_;
};

// Arguments: plates, the paths (0, 1 or 2 as PlateArrayModel takes them).
void PlateFill(benchmark::State& state) {
    omp_set_num_threads(1);
    PlateArrayModel model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TimedFullMOM& technique = model.Technique();
    for (auto _ : state) {
        const QuietConsole quiet;
        technique.Fill();
    }
    const double elements = static_cast<double>(model.Segments()) * model.Segments();
    state.counters["segments"] = model.Segments();
    state.counters["elements/s"] =
        benchmark::Counter(elements, benchmark::Counter::kIsIterationInvariantRate);
    omp_set_num_threads(omp_get_num_procs());
}

BENCHMARK(PlateFill)
    ->ArgNames({"plates", "paths"})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({6, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
