// One row of the matrix fill: the field of one segment's three current parts,
// turned into the global frame and tested along every segment of a straight
// 500-segment wire (0.05 wavelengths per segment, radius 0.001), with the
// thin-wire and the extended thin-wire kernel, and with the thin-wire kernel
// through the path finder and the model's pool. About 40 neighbours lie within
// the approximation distance of 1 wavelength and are integrated; the rest
// take the closed form.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CSCPropagatorETW.h"
#include "CSCPropagatorTW.h"
#include "Constants.h"
#include "ElecField.h"
#include "Environment.h"
#include "FieldStore.h"
#include "FieldVector.h"
#include "MagneticField.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "UTDStructure.h"
#include "Wire.h"

namespace {

constexpr int kSegments = 500;

// A pool that lends its first free object, as the model's pool does.
class Pool : public orvo::FieldStore {
public:
    orvo::ElecField* GetElecField() override { return Lend(electric_); }
    orvo::MagneticField* GetMagneticField() override { return Lend(magnetic_); }
    orvo::FieldVector* GetFieldVector() override { return Lend(vectors_); }

private:
    template <typename T, typename Made>
    static T* Lend(std::vector<std::unique_ptr<T>>& pool, Made make) {
        for (auto& object : pool) {
            if (object->FreeMark() != 0) {
                object->Clear();
                object->MarkLent();
                return object.get();
            }
        }
        pool.push_back(make());
        pool.back()->MarkLent();
        return pool.back().get();
    }
    static orvo::ElecField* Lend(std::vector<std::unique_ptr<orvo::ElecField>>& pool) {
        return Lend(pool, [] { return std::make_unique<orvo::ElecFieldCSC>(); });
    }
    static orvo::MagneticField* Lend(std::vector<std::unique_ptr<orvo::MagneticField>>& pool) {
        return Lend(pool, [] { return std::make_unique<orvo::MagneticFieldCSC>(); });
    }
    static orvo::FieldVector* Lend(std::vector<std::unique_ptr<orvo::FieldVector>>& pool) {
        return Lend(pool, [] { return std::make_unique<orvo::FieldVector>(); });
    }

    std::vector<std::unique_ptr<orvo::ElecField>> electric_;
    std::vector<std::unique_ptr<orvo::MagneticField>> magnetic_;
    std::vector<std::unique_ptr<orvo::FieldVector>> vectors_;
};

// The wire, connected at 299.7925 MHz (one metre per wavelength).
struct Model {
    Model() {
        InitConstants();
        orvo::StraightWire wire(&structure, &pool, 1, 1, kSegments, 0.0, 0.0, 0.0, 0.05 * kSegments,
                                0.0, 0.0, 0.001, 1.0, 1.0, 0.001, 0.001);
        wire.Generate("");
        structure.NumberSegments();
        structure.Connect(0);
    }
    Pool pool;
    orvo::NECSegST structure;
};

// The tested field of source segment on every observation segment, as the
// fill forms it: local cylindrical point, kernel, global frame, tangential sum.
Complex FillRow(orvo::Propagator& kernel, orvo::NECSegST& structure, int source) {
    orvo::NECSeg& segment = *structure.GetSegment(source);
    const Vector3& axis = segment.GetDirection();
    Complex sum;
    for (int i = 1; i <= kSegments; ++i) {
        const orvo::NECSeg& observer = *structure.GetSegment(i);
        const Vector3 d = observer.GetCentre() - segment.GetCentre();
        const double z = d.Dot(axis);
        const Vector3 offAxis = d - axis * z;
        const double distance = offAxis.Length();
        const double radius = observer.GetRadius();
        const double rho = std::sqrt(distance * distance + radius * radius);
        // The offset over rho: the reduced kernel's gradient at the point.
        const Vector3 radial = rho > 1e-10 ? offAxis / rho : Vector3();
        orvo::ElecField* field = kernel.ThinWireField(segment, rho, z, i == source ? 1 : 0);
        field->FromLocalFrame(axis, radial);
        field->ComputeTangential(observer.GetDirection());
        sum += field->TotalTangential();
        field->Release();
    }
    return sum;
}

void ThinWireRow(benchmark::State& state) {
    Model model;
    orvo::CSCPropagatorTW kernel(&model.pool);
    const int source = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FillRow(kernel, model.structure, source));
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(ThinWireRow)->Arg(1)->Arg(kSegments / 2)->Unit(benchmark::kMicrosecond);

void ExtendedThinWireRow(benchmark::State& state) {
    Model model;
    orvo::CSCPropagatorETW kernel(&model.pool, &model.structure);
    const int source = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FillRow(kernel, model.structure, source));
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(ExtendedThinWireRow)->Arg(1)->Arg(kSegments / 2)->Unit(benchmark::kMicrosecond);

// The same row as the fill asks for it: through the path finder (free space)
// with the model's pool, each element tested along its observation segment.
void PathFinderRow(benchmark::State& state) {
    InitConstants();
    orvo::FieldStoreCSC pool;
    orvo::CSCPropagatorTW kernel(&pool);
    auto* structure = new orvo::NECSegST();
    orvo::PathFinder pathFinder(structure, new orvo::UTDStructure(), new orvo::Environment());
    orvo::StraightWire wire(structure, &pool, 1, 1, kSegments, 0.0, 0.0, 0.0, 0.05 * kSegments, 0.0,
                            0.0, 0.001, 1.0, 1.0, 0.001, 0.001);
    wire.Generate("");
    structure->NumberSegments();
    structure->Connect(0);
    structure->SetPropagator(&kernel);
    pathFinder.SetFrequency(299.7925);
    orvo::NECSeg& source = *structure->GetSegment(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Complex sum;
        for (int i = 1; i <= kSegments; ++i) {
            const orvo::NECSeg& observer = *structure->GetSegment(i);
            orvo::ElecField* field =
                pathFinder.EField(source, observer.Location(), observer.GetRadius());
            field->ComputeTangential(observer.UnitVector());
            sum += field->TotalTangential();
            field->Release();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(PathFinderRow)->Arg(1)->Arg(kSegments / 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
