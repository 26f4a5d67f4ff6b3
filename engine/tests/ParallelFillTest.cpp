// The matrix fill on several threads: the same matrix bit for bit as on one
// thread, whatever the thread count, kernel, loading or symmetry; one thread
// with the debug flag or a ground; the thread's own pool and kernel copy.

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BaseLinearSystem.h"
#include "BoundaryCondition.h"
#include "CSCPropagatorETW.h"
#include "CSCPropagatorTW.h"
#include "Constants.h"
#include "DriverTestSupport.h"
#include "ElecField.h"
#include "Environment.h"
#include "FieldStore.h"
#include "FieldTestSupport.h"
#include "FullMOM.h"
#include "GndFinite.h"
#include "Interface.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "RunOutput.h"
#include "SimulationControl.h"
#include "StructureFixtures.h"
#include "ThreadFieldContext.h"

namespace orvo {
namespace {

constexpr double kFrequency = 299.7925;  // MHz: one metre per wavelength
constexpr double kRadius = 0.001;

// The full technique with its fill open to the tests.
class OpenFullMOM : public FullMOM {
public:
    using FullMOM::FullMOM;

    // The filled rows of the first cell on threads threads, column after
    // column.
    std::vector<Complex> FilledOn(int threads) {
        ResetSegmentCurrents();
        LinearSystem().Clear();
        testing::internal::CaptureStdout();
        FillMatrixOn(threads);
        dots_ = testing::internal::GetCapturedStdout();
        std::vector<Complex> filled;
        for (int column = 1; column <= Unknowns(); ++column) {
            for (int row = 1; row <= CellUnknowns(); ++row) {
                filled.push_back(LinearSystem().Element(row, column));
            }
        }
        return filled;
    }
    // What the last fill printed on the console.
    const std::string& Dots() const { return dots_; }

private:
    std::string dots_;
};

struct ModelCase {
    const char* name;
    int kernel;     // EK card: -1 thin wire, 0 extended thin wire
    bool loaded;    // a lumped load and a coating on the first two wires
    int rotations;  // GR card: copies about z (0: no symmetry)
    bool ground;    // a perfect ground under the structure
};

// A model made card by card: a grid of 3 x 3 cells of 0.2 m, each grid line
// one wire of 6 segments (48 segments, junctions of up to four wires), or
// with rotations an L-shaped cell of two wires copied about z.
class CardModel {
public:
    explicit CardModel(const ModelCase& c) : model_(String(), 1) {
        InitConstants();
        if (c.rotations > 0) {
            model_.GenerateWire(1, 10, 1.0, 0.0, 0.0, 1.0, 0.0, 0.5, kRadius, 1, 1, kRadius,
                                kRadius);
            model_.GenerateWire(2, 10, 1.0, 0.0, 0.5, 1.4, 0.2, 0.5, kRadius, 1, 1, kRadius,
                                kRadius);
            model_.RotateStructure(c.rotations, 100);
        } else {
            AddGrid();
        }
        model_.EndGeometry();
        model_.SelectKernel(c.kernel);
        if (c.loaded) {
            model_.AddLoad(4, {50.0, 0.0, 0.0, 25.0, 0.0, 0.0, 0.0}, 1, 2, 3);
            model_.AddLoad(6, {0.0, 0.0, 0.0, 0.0, 0.0, 3.0, 0.003}, 2, 1, 6);
        }
        if (c.ground) model_.GetEnvironment()->AddGround(new GndPerfect(0, 0.0, 0.0));
        model_.GetPathFinder()->ConnectToUTD(0);
        terms_ = std::make_unique<BoundaryCondition>(model_.Structure(), 30);
        technique_ = std::make_unique<OpenFullMOM>(model_.Structure(), model_.GetPathFinder(),
                                                   model_.GetExcitation(), terms_.get(), settings_);
        technique_->SetFrequency(kFrequency);
    }

    OpenFullMOM& Technique() { return *technique_; }
    NECSegST& Structure() { return *model_.Structure(); }

private:
    void AddGrid() {
        int tag = 0;
        for (int line = 0; line <= 3; ++line) {
            const double at = -0.3 + 0.2 * static_cast<double>(line);
            model_.GenerateWire(++tag, 6, -0.3, at, 0.0, 0.3, at, 0.0, kRadius, 1, 1, kRadius,
                                kRadius);
            model_.GenerateWire(++tag, 6, at, -0.3, 0.0, at, 0.3, 0.0, kRadius, 1, 1, kRadius,
                                kRadius);
        }
    }

    test::CapturedOutput output_;
    Interface model_;
    SimulationControl settings_{String(), 0};
    std::unique_ptr<BoundaryCondition> terms_;
    std::unique_ptr<OpenFullMOM> technique_;
};

bool SameBits(const std::vector<Complex>& a, const std::vector<Complex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Complex)) == 0;
}

TEST(ParallelFill, MatrixIsTheSameBitForBitOnEveryThreadCount) {
    const ModelCase cases[] = {
        {"grid, thin-wire kernel", -1, false, 0, false},
        {"grid, extended thin-wire kernel", 0, false, 0, false},
        {"grid with a load and a coating", -1, true, 0, false},
        {"rotational symmetry, 4 cells", -1, false, 4, false},
    };
    for (const ModelCase& c : cases) {
        CardModel model(c);
        OpenFullMOM& technique = model.Technique();
        const std::vector<Complex> serial = technique.FilledOn(1);
        ASSERT_FALSE(serial.empty()) << c.name;
        // A filled matrix has no zero element on its diagonal.
        EXPECT_NE(Abs(serial.front()), 0.0) << c.name;
        const std::string serialDots = technique.Dots();
        for (int threads : {2, 3, 8}) {
            EXPECT_TRUE(SameBits(technique.FilledOn(threads), serial))
                << c.name << ", " << threads << " threads";
            // One dot per source segment and one line end, as on one thread.
            EXPECT_EQ(technique.Dots(), serialDots) << c.name << ", " << threads << " threads";
        }
        EXPECT_EQ(serialDots,
                  std::string(static_cast<std::size_t>(technique.Unknowns()), '.') + "\n")
            << c.name;
    }
}

TEST(ParallelFill, ThreadCount) {
    const ModelCase freeSpace{"free space", -1, false, 0, false};
    const ModelCase perfectGround{"perfect ground", -1, false, 0, true};
    omp_set_num_threads(3);
    {
        CardModel model(freeSpace);
        EXPECT_EQ(model.Technique().FillThreads(), 3);
        // The DB card's flag keeps the debug lines in order: one thread.
        SetVerbose(1);
        EXPECT_EQ(model.Technique().FillThreads(), 1);
        SetVerbose(0);
    }
    {
        // A ground mirrors the shared source segment in place: one thread.
        CardModel model(perfectGround);
        EXPECT_EQ(model.Technique().FillThreads(), 1);
    }
    omp_set_num_threads(omp_get_num_procs());
}

// A thread's context gives its own pool and kernel to that thread alone, and
// the one it replaced comes back when it ends.
TEST(ThreadFieldContext, BelongsToOneThreadAndNests) {
    FieldStoreCSC model;
    FieldStoreCSC outer;
    FieldStoreCSC inner;
    CSCPropagatorTW kernel(&outer);
    EXPECT_EQ(ThreadFieldContext::Pool(&model), &model);
    {
        const ThreadFieldContext first(&outer, &kernel);
        EXPECT_EQ(ThreadFieldContext::Pool(&model), &outer);
        EXPECT_EQ(ThreadFieldContext::Kernel(nullptr), &kernel);
        {
            const ThreadFieldContext second(&inner, nullptr);
            EXPECT_EQ(ThreadFieldContext::Pool(&model), &inner);
            // No kernel of its own: the segment's stays.
            EXPECT_EQ(ThreadFieldContext::Kernel(nullptr), nullptr);
        }
        EXPECT_EQ(ThreadFieldContext::Pool(&model), &outer);
        FieldStore* seenElsewhere = nullptr;
        std::thread([&] { seenElsewhere = ThreadFieldContext::Pool(&model); }).join();
        EXPECT_EQ(seenElsewhere, &model);
    }
    EXPECT_EQ(ThreadFieldContext::Pool(&model), &model);
}

// A kernel's copy gives the same fields bit for bit, lent from the copy's
// pool, for both wire kernels: on the segment itself and at a neighbour
// (integrated) and far away (closed form).
TEST(ParallelFill, KernelCopyGivesTheSameFieldsFromItsOwnPool) {
    const struct {
        double rho;
        double z;
        int self;
    } points[] = {{kRadius, 0.0, 1}, {0.05, 0.1, 0}, {0.3, 2.0, 0}};
    for (int kernelCode : {-1, 0}) {
        CardModel model({"grid", kernelCode, false, 0, false});
        NECSeg& source = *model.Structure().GetSegment(2);
        Propagator& kernel = *model.Structure().GetPropagator();
        test::TestFieldStore pool;
        const std::unique_ptr<Propagator> copy = kernel.Clone(&pool);
        EXPECT_EQ(copy->GetApproximationDistance(), kernel.GetApproximationDistance());
        for (const auto& p : points) {
            ElecField* original = kernel.ThinWireField(source, p.rho, p.z, p.self);
            ElecField* copied = copy->ThinWireField(source, p.rho, p.z, p.self);
            EXPECT_EQ(pool.OnLoan(), 1);
            for (int part = 1; part <= 3; ++part) {
                const Complex a[3] = {original->E1Component(part), original->E2Component(part),
                                      original->E3Component(part)};
                const Complex b[3] = {copied->E1Component(part), copied->E2Component(part),
                                      copied->E3Component(part)};
                EXPECT_EQ(std::memcmp(a, b, sizeof a), 0)
                    << "kernel " << kernelCode << ", rho " << p.rho << ", part " << part;
            }
            original->Release();
            copied->Release();
        }
    }
}

// The whole run prints the same with the fill on one thread as on four: the
// engine's fill follows OMP_NUM_THREADS. The BLAS, which reads that setting
// too unless it has its own, keeps two threads in both runs: its rounding
// depends on its thread count.
TEST(ParallelFill, RunPrintsTheSameOnOneAndOnFourThreads) {
    test::ScratchDirectory directory;
    std::string deck = "CM grid of 4 x 4 cells with a fed stub\nCE\n";
    for (int line = 0; line <= 4; ++line) {
        const std::string at = std::to_string(-0.4 + 0.2 * line);
        deck +=
            "GW " + std::to_string(2 * line + 1) + " 4 -0.4 " + at + " 0 0.4 " + at + " 0 0.001\n";
        deck +=
            "GW " + std::to_string(2 * line + 2) + " 4 " + at + " -0.4 0 " + at + " 0.4 0 0.001\n";
    }
    deck +=
        "GW 20 2 0 0 0 0 0 0.2 0.001\nGE\nFR 0 1 0 0 299.7925\nEX 0 20 1 0 1.0 0.0\n"
        "RP 0 19 1 1000 0 0 10 0\nEN\n";
    directory.Write("grid.nec", deck);
    std::string printOuts[2];
    const char* threadCounts[2] = {"1", "4"};
    setenv("OPENBLAS_NUM_THREADS", "2", 1);
    for (int run = 0; run < 2; ++run) {
        setenv("OMP_NUM_THREADS", threadCounts[run], 1);
        const test::EngineRun result = test::RunEngine(directory.Path(), "grid.nec grid.out");
        ASSERT_EQ(result.exitCode, 0) << result.console;
        printOuts[run] = test::ReadFile(directory.Path() / "grid.out");
        // The run time is the one line that may differ.
        printOuts[run].erase(printOuts[run].find(" RUN TIME"));
    }
    unsetenv("OMP_NUM_THREADS");
    unsetenv("OPENBLAS_NUM_THREADS");
    EXPECT_NE(printOuts[0].find("ANTENNA INPUT PARAMETERS"), std::string::npos);
    EXPECT_EQ(printOuts[0], printOuts[1]);
}

}  // namespace
}  // namespace orvo
