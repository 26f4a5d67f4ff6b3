// The matrix fill on several threads: the same matrix bit for bit as on one
// thread, whatever the thread count, kernel, loading, symmetry or ground; one
// thread with the debug flag; the thread's own pool and kernel copy; a
// thread that fails while it sets up. The loop of the pattern and
// near-field requests on several threads, and the whole run's print-out the
// same on one thread and on several.

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <set>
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
#include "Ground.h"
#include "IdealDipole.h"
#include "Interface.h"
#include "MeasuredSource.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "PlaneWave.h"
#include "ReportError.h"
#include "RequestLoop.h"
#include "RunOutput.h"
#include "SimulationControl.h"
#include "StructureFixtures.h"
#include "StructureRadiators.h"
#include "Surface.h"
#include "ThreadFieldContext.h"
#include "UTDStructure.h"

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
        return Filled([&] { FillMatrixOn(threads); });
    }
    // The fill on threads threads, its console marks left out.
    void FillOn(int threads) {
        testing::internal::CaptureStdout();
        try {
            FillMatrixOn(threads);
        } catch (...) {
            testing::internal::GetCapturedStdout();
            throw;
        }
        testing::internal::GetCapturedStdout();
    }
    // The filled rows as a run fills them (FillMatrix on OpenMP's thread
    // count): the first elements on this thread, measuring what the rest
    // costs, and the rest on the threads that pays for, from wherever the
    // measuring stopped.
    std::vector<Complex> FilledAsARunFills() {
        return Filled([&] { FillMatrix(); });
    }
    // What the last fill printed on the console.
    const std::string& Dots() const { return dots_; }
    // The filled rows as the fill made them before the reduced kernel: every
    // pair through the path finder, tested on every term (no loads).
    std::vector<Complex> FilledThroughPathFinder() {
        ResetSegmentCurrents();
        const std::size_t rows = static_cast<std::size_t>(CellUnknowns());
        std::vector<Complex> filled(static_cast<std::size_t>(Unknowns()) * rows);
        BoundaryCondition& terms = MutableTerms();
        for (int source = 1; source <= Unknowns(); ++source) {
            terms.ComputeSegmentTerms(source);
            for (int row = 1; row <= CellUnknowns(); ++row) {
                ElecField* field = InteractionField(row, source);
                for (int t = 1; t <= terms.GetTermCount(); ++t) {
                    const BasisTermCSC& term = terms.GetTerm(t);
                    filled[static_cast<std::size_t>(term.SegmentNumber() - 1) * rows +
                           static_cast<std::size_t>(row - 1)] += field->TestBasisTerm(term);
                }
                field->Release();
            }
        }
        return filled;
    }

private:
    // The rows of the first cell that fill leaves, from unit currents and a
    // cleared matrix; its console marks into dots_.
    template <typename Fill>
    std::vector<Complex> Filled(Fill fill) {
        ResetSegmentCurrents();
        LinearSystem().Clear();
        testing::internal::CaptureStdout();
        fill();
        dots_ = testing::internal::GetCapturedStdout();
        std::vector<Complex> filled;
        for (int column = 1; column <= Unknowns(); ++column) {
            for (int row = 1; row <= CellUnknowns(); ++row) {
                filled.push_back(LinearSystem().Element(row, column));
            }
        }
        return filled;
    }

    std::string dots_;
};

struct ModelCase {
    const char* name;
    int kernel;     // EK card: -1 thin wire, 0 extended thin wire
    bool loaded;    // a lumped load and a coating on the first two wires
    int rotations;  // GR card: copies about z (0: no symmetry)
    // KH card: the distance (wavelengths) from which pairs take the reduced
    // kernel; 0 keeps the default of 1 wavelength, beyond the grid and the
    // symmetric model.
    double approximation = 0.0;
    // Two dipoles 2 wavelengths apart instead of the grid.
    bool dipoles = false;
    // The first of the dipoles alone: 11 rows, fewer than a block.
    bool lone = false;
};

// The ground of a GN card under the model, with a GD card's cliff beyond
// x = 0.1 m when cliff is set.
struct GroundCase {
    const char* name;
    int type;  // GN: 0 finite, 1 perfect, 2 Sommerfeld/Norton, 3 radial screen
    bool cliff;
};

// Every kind of ground the fill evaluates: the reflection-coefficient grounds
// (perfect, finite, finite under a screen of 8 radials of 0.25 m), the
// Sommerfeld/Norton ground, and a finite ground with a second medium.
// Average ground: eps_r 10, sigma 0.01 S/m.
const GroundCase kGrounds[] = {
    {"GN 1 perfect", 1, false},           {"GN 0 finite", 0, false},
    {"GN 2 Sommerfeld/Norton", 2, false}, {"GN 3 radial screen", 3, false},
    {"GN 0 with a GD cliff", 0, true},
};

// A model made card by card: a grid of 3 x 3 cells of 0.2 m, each grid line
// one wire of 6 segments (48 segments, junctions of up to four wires), or
// with rotations an L-shaped cell of two wires copied about z. Over a ground
// the grid lies 0.3 m up: the images of the nearest segments lie within the
// Sommerfeld ground's range (0.95 square wavelengths), those of the farthest
// beyond it, and the screen's wires end under the grid.
class CardModel {
public:
    explicit CardModel(const ModelCase& c, const GroundCase* ground = nullptr)
        : model_(String(), 1) {
        InitConstants();
        if (c.rotations > 0) {
            model_.GenerateWire(1, 10, 1.0, 0.0, 0.0, 1.0, 0.0, 0.5, kRadius, 1, 1, kRadius,
                                kRadius);
            model_.GenerateWire(2, 10, 1.0, 0.0, 0.5, 1.4, 0.2, 0.5, kRadius, 1, 1, kRadius,
                                kRadius);
            model_.RotateStructure(c.rotations, 100);
        } else if (c.dipoles) {
            AddDipoles(c.lone);
        } else {
            AddGrid(ground != nullptr ? 0.3 : 0.0);
        }
        model_.EndGeometry();
        if (c.approximation > 0.0) model_.SetApproximationDistance(c.approximation);
        model_.SelectKernel(c.kernel);
        if (c.loaded) {
            model_.AddLoad(4, {50.0, 0.0, 0.0, 25.0, 0.0, 0.0, 0.0}, 1, 2, 3);
            model_.AddLoad(6, {0.0, 0.0, 0.0, 0.0, 0.0, 3.0, 0.003}, 2, 1, 6);
        }
        if (ground != nullptr) AddGround(*ground);
        model_.GetPathFinder()->ConnectToUTD(0);
        terms_ = std::make_unique<BoundaryCondition>(model_.Structure(), 30);
        technique_ = std::make_unique<OpenFullMOM>(model_.Structure(), model_.GetPathFinder(),
                                                   model_.GetExcitation(), terms_.get(), settings_);
        technique_->SetFrequency(kFrequency);
    }

    OpenFullMOM& Technique() { return *technique_; }
    NECSegST& Structure() { return *model_.Structure(); }

private:
    // The grid at height (metres).
    void AddGrid(double height) {
        int tag = 0;
        for (int line = 0; line <= 3; ++line) {
            const double at = -0.3 + 0.2 * static_cast<double>(line);
            model_.GenerateWire(++tag, 6, -0.3, at, height, 0.3, at, height, kRadius, 1, 1, kRadius,
                                kRadius);
            model_.GenerateWire(++tag, 6, at, -0.3, height, at, 0.3, height, kRadius, 1, 1, kRadius,
                                kRadius);
        }
    }
    // A half-wave dipole of 11 segments along z at the origin, and one tilted
    // by 45 degrees in the xz plane with its centre at (2, 0.5, 0) (metres):
    // every pair of a segment of one and a segment of the other lies 1.9 to
    // 2.2 wavelengths apart, and the tilt gives the tangential field axial
    // and radial parts. The first one alone when lone is set; over a ground
    // it stands 0.3 m up.
    void AddDipoles(bool lone) {
        const double half = 0.25 * std::sqrt(0.5);
        const double lift = lone ? 0.55 : 0.0;
        model_.GenerateWire(1, 11, 0.0, 0.0, lift - 0.25, 0.0, 0.0, lift + 0.25, kRadius, 1, 1,
                            kRadius, kRadius);
        if (lone) return;
        model_.GenerateWire(2, 11, 2.0 - half, 0.5, -half, 2.0 + half, 0.5, half, kRadius, 1, 1,
                            kRadius, kRadius);
    }
    // The GN card (and the GD card) of ground, as the deck reader passes them.
    void AddGround(const GroundCase& ground) {
        const int radials = ground.type == 3 ? 8 : 0;
        model_.SetGround(ground.type, radials, 0, 0.25, kRadius, 10.0, 0.01, 0, -kUnboundedRegion,
                         kUnboundedRegion, 0);
        if (ground.cliff) model_.SetSecondMedium(5.0, 0.002, 0.1, kUnboundedRegion, 0.5, 0);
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
        {"grid, thin-wire kernel", -1, false, 0},
        {"grid, extended thin-wire kernel", 0, false, 0},
        {"grid with a load and a coating", -1, true, 0},
        {"rotational symmetry, 4 cells", -1, false, 4},
        // Pairs from 0.15 wavelength apart take the reduced kernel, the
        // nearer ones the path finder, within the same blocks of rows.
        {"grid, reduced kernel", -1, true, 0, 0.15},
        {"grid, extended kernel and reduced kernel", 0, false, 0, 0.15},
        {"rotational symmetry, reduced kernel", -1, false, 4, 0.3},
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

// The reduced kernel gives, pair by pair, the field that the path finder
// gives through the kernel's point-dipole form: the same formulas in another
// order of operations, so the elements agree to rounding, 1e-12 of the
// largest element of their column (the elements of a column span about
// three orders of magnitude here). Pairs nearer than the approximation
// distance go through the path finder in both fills. Free space, without
// symmetry and with it.
TEST(ParallelFill, ReducedKernelGivesThePathFinderFields) {
    const ModelCase cases[] = {
        {"grid", -1, false, 0, 0.15},
        {"grid, extended kernel", 0, false, 0, 0.15},
        {"rotational symmetry", -1, false, 4, 0.3},
    };
    for (const ModelCase& c : cases) {
        CardModel model(c);
        OpenFullMOM& technique = model.Technique();
        const std::vector<Complex> filled = technique.FilledOn(3);
        const std::vector<Complex> reference = technique.FilledThroughPathFinder();
        ASSERT_EQ(filled.size(), reference.size()) << c.name;
        const std::size_t rows = static_cast<std::size_t>(technique.CellUnknowns());
        for (std::size_t first = 0; first < reference.size(); first += rows) {
            double largest = 0.0;
            for (std::size_t k = first; k < first + rows; ++k) {
                largest = std::max(largest, Abs(reference[k]));
            }
            for (std::size_t k = first; k < first + rows; ++k) {
                EXPECT_LE(Abs(filled[k] - reference[k]), 1e-12 * largest)
                    << c.name << ", column " << first / rows + 1 << ", row " << k - first + 1;
            }
        }
    }
}

// Against the exact kernel: two dipoles filled with the default
// approximation distance of 1 wavelength, where every pair of a segment of
// one dipole and a segment of the other takes the reduced kernel, and filled
// with every pair integrated (KH beyond the model). The point-dipole form
// leaves out the phase of the current along the source segment, a relative
// error of up to (k L)^2 / 24 = 3.3e-3 for segments of L = 1/22 wavelength,
// and the near-zone terms of order (L / R)^2 = 5.7e-4 at R = 1.9 wavelengths:
// the elements that couple the dipoles agree within 5e-3 of the largest of
// them; a wrong moment, sign or projection is off by its whole size.
TEST(ParallelFill, ReducedKernelIsTheExactKernelFarAway) {
    for (const int kernel : {-1, 0}) {
        CardModel reduced({"dipoles", kernel, false, 0, 0.0, true});
        CardModel exact({"dipoles", kernel, false, 0, 1000.0, true});
        const std::vector<Complex> filled = reduced.Technique().FilledOn(3);
        const std::vector<Complex> reference = exact.Technique().FilledOn(1);
        ASSERT_EQ(filled.size(), reference.size());
        const std::size_t rows = static_cast<std::size_t>(reduced.Technique().CellUnknowns());
        // Rows 1..11 test the first dipole, columns 12..22 the second, and
        // the other way round.
        const auto coupling = [rows](std::size_t k) { return (k / rows < 11) != (k % rows < 11); };
        double largest = 0.0;
        for (std::size_t k = 0; k < reference.size(); ++k) {
            if (coupling(k)) largest = std::max(largest, Abs(reference[k]));
        }
        for (std::size_t k = 0; k < reference.size(); ++k) {
            if (!coupling(k)) continue;
            EXPECT_LE(Abs(filled[k] - reference[k]), 5e-3 * largest)
                << "EK " << kernel << ", column " << k / rows + 1 << ", row " << k % rows + 1;
        }
    }
}

// Over every ground each fill thread mirrors its own copy of the source
// segment for the image, and the grounds are only read: the matrix is the
// one of the fill on one thread, bit for bit. The grid over the ground has
// the thin-wire kernel, a load and a coating; its 48 rows make three blocks,
// which two threads share, while four and eight threads take its elements
// one by one, as they take those of the lone dipole's 11 rows.
TEST(ParallelFill, MatrixOverEveryGroundIsTheSameBitForBitOnEveryThreadCount) {
    for (const GroundCase& ground : kGrounds) {
        for (const ModelCase& c : {ModelCase{"grid", -1, true, 0},
                                   ModelCase{"lone dipole", -1, false, 0, 0.0, true, true}}) {
            CardModel model(c, &ground);
            OpenFullMOM& technique = model.Technique();
            const std::vector<Complex> serial = technique.FilledOn(1);
            ASSERT_FALSE(serial.empty()) << ground.name;
            const std::string serialDots = technique.Dots();
            for (int threads : {2, 4, 8}) {
                EXPECT_TRUE(SameBits(technique.FilledOn(threads), serial))
                    << c.name << ", " << ground.name << ", " << threads << " threads";
                EXPECT_EQ(technique.Dots(), serialDots) << c.name << ", " << threads << " threads";
            }
            omp_set_num_threads(4);
            EXPECT_TRUE(SameBits(technique.FilledAsARunFills(), serial)) << c.name << ", as a run";
            EXPECT_EQ(technique.Dots(), serialDots) << c.name << ", as a run";
            omp_set_num_threads(omp_get_num_procs());
        }
    }
}

TEST(ParallelFill, ThreadCount) {
    omp_set_num_threads(3);
    {
        CardModel model({"free space", -1, false, 0});
        EXPECT_EQ(model.Technique().FillThreads(), 3);
        // The DB card's flag keeps the debug lines in order: one thread.
        SetVerbose(1);
        EXPECT_EQ(model.Technique().FillThreads(), 1);
        SetVerbose(0);
    }
    // A ground is only read while the threads mirror their own copies of
    // the source segments, however few the rows: a dipole of 11 segments,
    // one block of rows, shares its costly elements among the threads.
    for (const GroundCase& ground : kGrounds) {
        for (const ModelCase& c : {ModelCase{"grid", -1, false, 0},
                                   ModelCase{"lone dipole", -1, false, 0, 0.0, true, true}}) {
            CardModel model(c, &ground);
            EXPECT_EQ(model.Technique().FillThreads(), 3) << c.name << ", " << ground.name;
        }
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
        CardModel model({"grid", kernelCode, false, 0});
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

// The thin-wire kernel, whose copies cannot be made on any thread but the
// one that made it: the memory of a thread's copy runs out.
class KernelUncopiableElsewhere : public CSCPropagatorTW {
public:
    explicit KernelUncopiableElsewhere(FieldStore* store) : CSCPropagatorTW(store) {}
    std::unique_ptr<Propagator> Clone(FieldStore* store) const override {
        if (std::this_thread::get_id() != owner_) throw std::bad_alloc();
        return CSCPropagatorTW::Clone(store);
    }

private:
    const std::thread::id owner_ = std::this_thread::get_id();
};

// A fill thread that fails while it sets up (its kernel copy) stops the fill,
// and the failure is raised on the calling thread once the threads have
// joined, as an element's is, whether the threads take blocks of rows (2
// threads: the grid's 48 rows make 3 blocks) or pair after pair (8 threads):
// it ended the process through std::terminate, without an error line. Over
// the ground the fill takes no reduced kernel, which always takes blocks.
TEST(ParallelFill, ThreadThatFailsToSetUpRaisesItsFailureOnTheCallingThread) {
    test::TestFieldStore pool;
    KernelUncopiableElsewhere kernel(&pool);
    CardModel model({"grid", -1, false, 0}, &kGrounds[0]);
    model.Structure().SetPropagator(&kernel);
    for (int threads : {2, 8}) {
        EXPECT_THROW(model.Technique().FillOn(threads), std::bad_alloc) << threads << " threads";
    }
}

// The loop of a field request on an empty model: its tests need the path
// finder alone.
class LoopModel {
public:
    LoopModel() { InitConstants(); }
    PathFinder& Finder() { return finder_; }

private:
    PathFinder finder_{new NECSegST(), new UTDStructure(), new Environment()};
};

// Keeps the calling thread busy for the given time: an item that costs
// enough to be shared among threads.
void SpendMicroseconds(int microseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    while (std::chrono::steady_clock::now() < end) {
    }
}

// The results come back in the order of the items, evaluated on several
// threads once the first items have shown their cost (20 microseconds an
// item: the 1000 items pay for every thread): an item after them waits
// until another thread has evaluated one (at most 10 s, beyond which the
// test fails).
TEST(RequestLoop, HandsResultsBackInOrderFromSeveralThreads) {
    omp_set_num_threads(4);
    LoopModel model;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    const auto threadCount = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        return threads.size();
    };
    std::vector<int> consumed;
    {
        RequestLoop<int, long> loop(
            model.Finder(), nullptr,
            [&](const int& item, StructureRadiators&) {
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                SpendMicroseconds(20);
                const auto start = std::chrono::steady_clock::now();
                while (item == 500 && threadCount() < 2 &&
                       std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return static_cast<long>(item) * item;
            },
            [&](const int& item, const long& result) {
                EXPECT_EQ(result, static_cast<long>(item) * item);
                consumed.push_back(item);
                return true;
            });
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(loop.Add(i));
        EXPECT_TRUE(loop.Finish());
    }
    std::vector<int> expected(1000);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(consumed, expected);
    EXPECT_GE(threadCount(), 2u);
    omp_set_num_threads(omp_get_num_procs());
}

// A request whose items cost little (a pattern cut of a small structure)
// wakes no thread: every item is evaluated on the calling thread, however
// many there are, and though the system stalls its first item.
TEST(RequestLoop, CheapItemsStayOnTheCallingThread) {
    omp_set_num_threads(4);
    LoopModel model;
    bool elsewhere = false;
    long sum = 0;
    const std::thread::id caller = std::this_thread::get_id();
    {
        RequestLoop<int, int> loop(
            model.Finder(), nullptr,
            [&](const int& item, StructureRadiators&) {
                if (std::this_thread::get_id() != caller) elsewhere = true;
                if (item == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return item;
            },
            [&](const int&, const int& result) {
                sum += result;
                return true;
            });
        for (int i = 0; i < 10000; ++i) loop.Add(i);
        EXPECT_TRUE(loop.Finish());
    }
    EXPECT_EQ(sum, 9999L * 10000L / 2);
    EXPECT_FALSE(elsewhere);
    omp_set_num_threads(omp_get_num_procs());
}

// Two items of one block fail, the later one first: the earlier one's error
// is raised, once every item before it is consumed and none after it. The
// items cost enough to be shared among threads (20 microseconds each).
TEST(RequestLoop, RaisesTheFirstFailingItemsErrorAfterTheItemsBeforeIt) {
    omp_set_num_threads(4);
    LoopModel model;
    std::vector<int> consumed;
    std::string message;
    try {
        RequestLoop<int, int> loop(
            model.Finder(), nullptr,
            [](const int& item, StructureRadiators&) {
                SpendMicroseconds(20);
                if (item == 400) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    throw FatalError("RequestLoopTest", "item 400");
                }
                if (item == 420) throw FatalError("RequestLoopTest", "item 420");
                return item;
            },
            [&](const int& item, const int&) {
                consumed.push_back(item);
                return true;
            });
        for (int i = 0; i < 1000; ++i) loop.Add(i);
        loop.Finish();
    } catch (const FatalError& error) {
        message = error.Message();
    }
    EXPECT_EQ(message, "item 400");
    std::vector<int> expected(400);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(consumed, expected);
    omp_set_num_threads(omp_get_num_procs());
}

// On one thread each item is evaluated on the calling thread and consumed
// before the next is added, so the debug lines of an item's rays come before
// its row; the same with the debug flag, whatever OpenMP's count. A request
// that consume ends takes no item after.
TEST(RequestLoop, OneThreadTakesEachItemInTurn) {
    const struct {
        const char* name;
        int threads;
        int verbose;
    } cases[] = {{"one OpenMP thread", 1, 0}, {"the debug flag", 4, 1}};
    for (const auto& c : cases) {
        omp_set_num_threads(c.threads);
        SetVerbose(c.verbose);
        LoopModel model;
        std::string log;
        bool elsewhere = false;
        const std::thread::id caller = std::this_thread::get_id();
        RequestLoop<int, int> loop(
            model.Finder(), nullptr,
            [&](const int& item, StructureRadiators&) {
                elsewhere = elsewhere || std::this_thread::get_id() != caller;
                log += "e" + std::to_string(item) + " ";
                return item;
            },
            [&](const int& item, const int&) {
                log += "c" + std::to_string(item) + " ";
                return item < 2;
            });
        int added = 0;
        while (added < 5 && loop.Add(added)) ++added;
        EXPECT_EQ(added, 2) << c.name;
        EXPECT_FALSE(loop.Add(9)) << c.name;
        EXPECT_FALSE(loop.Finish()) << c.name;
        EXPECT_EQ(log, "e0 c0 e1 c1 e2 c2 ") << c.name;
        EXPECT_FALSE(elsewhere) << c.name;
    }
    SetVerbose(0);
    omp_set_num_threads(omp_get_num_procs());
}

// A mirror in the plane through the origin with a tilted normal: mirroring
// twice restores a point only to rounding.
class TiltedMirror : public Surface {
public:
    void Transform(const RotationMatrix&, const Vector3&) override {}
    Vector3 MirrorPoint(const Vector3& point) const override {
        return point - normal_ * (2.0 * normal_.Dot(point));
    }
    Vector3 MirrorDirection(const Vector3& direction) const override {
        return MirrorPoint(direction);
    }

private:
    const Vector3 normal_ = Vector3(0.3, -0.5, 0.7).Normalized();
};

bool SameBits(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A field source lighting the structure goes to every thread as a copy of
// its own, which the ray searches may mirror in place: a pattern of a plate
// lit by a source shares its directions among the threads as a wire
// pattern does (it stayed on one thread, 3 million directions for minutes).
// Each item finds the copy exactly where the source is, though the item
// before it on its thread left it mirrored: the fields of a thread's items
// depended on the roundings of the mirrorings before them, and so on the
// thread count. The items cost 20 microseconds each: the 1000 pay for every
// thread.
TEST(RequestLoop, FieldSourceGoesToEveryThreadAsACopyOfItsOwn) {
    omp_set_num_threads(4);
    LoopModel model;
    Environment environment;
    FieldStoreCSC store;
    IdealDipole source(&model.Finder(), &environment, &store, Vector3(0.1, 0.2, 0.3),
                       Vector3(0.0, 0.0, 1.0), 1.0);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::set<EMSource*> copies;
    bool sameSource = true;
    const TiltedMirror mirror;
    {
        RequestLoop<int, int> loop(
            model.Finder(), &source,
            [&](const int& item, StructureRadiators& radiators) {
                SpendMicroseconds(20);
                EMSource* copy = radiators.PlacedFieldSource();
                const bool placed = copy != nullptr && copy != &source &&
                                    SameBits(copy->Location(), source.Location()) &&
                                    SameBits(copy->UnitVector(), source.UnitVector());
                if (copy != nullptr) copy->ReflectIn(mirror);
                const std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
                copies.insert(copy);
                sameSource = sameSource && placed;
                return item;
            },
            [](const int&, const int&) { return true; });
        for (int i = 0; i < 1000; ++i) loop.Add(i);
        EXPECT_TRUE(loop.Finish());
    }
    EXPECT_TRUE(sameSource);
    EXPECT_GE(threads.size(), 2u);
    // One copy per thread of each block and the calling thread's own.
    EXPECT_GE(copies.size(), threads.size());
    omp_set_num_threads(omp_get_num_procs());
}

// The ideal dipole, whose copies cannot be made on any thread but the one
// that made it: the memory of a thread's copy runs out.
class DipoleUncopiableElsewhere : public IdealDipole {
public:
    using IdealDipole::IdealDipole;
    std::unique_ptr<EMSource> ThreadCopy() const override {
        if (std::this_thread::get_id() != owner_) throw std::bad_alloc();
        return IdealDipole::ThreadCopy();
    }

private:
    const std::thread::id owner_ = std::this_thread::get_id();
};

// A thread that fails while it sets up its copies stops the block, whose
// first item it fails, and the failure is raised on the calling thread once
// the threads have joined: it ended the process through std::terminate,
// without an error line. The items before the block are consumed, none of
// the block's.
TEST(RequestLoop, ThreadThatFailsToSetUpRaisesItsFailureOnTheCallingThread) {
    omp_set_num_threads(4);
    LoopModel model;
    Environment environment;
    FieldStoreCSC store;
    DipoleUncopiableElsewhere source(&model.Finder(), &environment, &store, Vector3(),
                                     Vector3(0.0, 0.0, 1.0), 1.0);
    std::int64_t consumed = 0;
    bool raised = false;
    try {
        RequestLoop<int, int> loop(
            model.Finder(), &source,
            [](const int& item, StructureRadiators&) {
                SpendMicroseconds(20);
                return item;
            },
            [&](const int&, const int&) {
                ++consumed;
                return true;
            });
        for (int i = 0; i < 1000; ++i) loop.Add(i);
        loop.Finish();
    } catch (const std::bad_alloc&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
    // The first items, on the calling thread, and no block.
    EXPECT_GT(consumed, 0);
    EXPECT_LT(consumed, 1000);
    omp_set_num_threads(omp_get_num_procs());
}

// A thread's copy of each field source, mirrored and put back, gives the
// source's own field bit for bit: the plane wave (elliptic, whose sense a
// mirroring turns), the ideal dipole and the measured source, whose pattern
// frame is turned.
TEST(RequestLoop, FieldSourceCopyPutBackGivesTheSourcesField) {
    InitConstants();
    test::ScratchDirectory directory;
    const String table(
        directory.Write("pattern.txt", "0 0 0 -3\n30 0 -1 -2\n60 0 -4 -1\n90 0 -9 0\n").c_str());
    Environment environment;
    FieldStoreCSC store;
    PlaneWave wave(nullptr, &environment, &store, 1, 1, 35.0, 20.0, 40.0, 0.0, 0.0, 0.5,
                   PlaneWave::kRightHanded);
    IdealDipole dipole(nullptr, &environment, &store, Vector3(0.1, 0.2, 0.3),
                       Vector3(0.6, 0.0, 0.8), 1.0);
    MeasuredSource measured(nullptr, &environment, &store, table, 2, 1, 0.0, 0.0,
                            Vector3(0.1, -0.2, 0.3), 10.0, 20.0, 30.0);
    const TiltedMirror mirror;
    const Vector3 point(0.7, -1.1, 1.9);
    const auto field = [&](EMSource& source) {
        const LentField<ElecField> lent(source.ThinWireField(point, 0.0));
        Complex xyz[3];
        lent->TotalComponents(xyz[0], xyz[1], xyz[2]);
        return std::vector<Complex>(xyz, xyz + 3);
    };
    const struct {
        const char* name;
        EMSource& source;
    } sources[] = {{"plane wave", wave}, {"ideal dipole", dipole}, {"measured source", measured}};
    for (const auto& s : sources) {
        const std::unique_ptr<EMSource> copy = s.source.ThreadCopy();
        copy->ReflectIn(mirror);
        copy->RestoreCopy();
        EXPECT_TRUE(SameBits(field(*copy), field(s.source))) << s.name;
        EXPECT_TRUE(SameBits(copy->Location(), s.source.Location())) << s.name;
    }
}

// A deck of a grid of 4 x 4 cells of 0.2 m at height (metres) with a fed
// stub standing on its centre, over the ground cards given, with a
// radiation-pattern cut.
std::string GridDeck(const std::string& height, const std::string& groundCards) {
    std::string deck = "CM grid of 4 x 4 cells with a fed stub\nCE\n";
    for (int line = 0; line <= 4; ++line) {
        const std::string at = std::to_string(-0.4 + 0.2 * line);
        deck += "GW " + std::to_string(2 * line + 1) + " 4 -0.4 " + at + " " + height + " 0.4 " +
                at + " " + height + " 0.001\n";
        deck += "GW " + std::to_string(2 * line + 2) + " 4 " + at + " -0.4 " + height + " " + at +
                " 0.4 " + height + " 0.001\n";
    }
    deck += "GW 20 2 0 0 " + height + " 0 0 " + std::to_string(std::stod(height) + 0.2) +
            " 0.001\nGE\n" + groundCards +
            "FR 0 1 0 0 299.7925\nEX 0 20 1 0 1.0 0.0\nRP 0 19 1 1000 0 0 10 0\nEN\n";
    return deck;
}

// A dipole beside two plates joined along an edge (a wedge of 90 degrees)
// and a capped cylinder, every field component at its default, with a
// pattern and the near electric and magnetic fields between them: every
// kind of ray path the pattern and the near fields sum.
const char kObjectsDeck[] =
    "CM dipole beside two joined plates and a capped cylinder\nCE\n"
    "GW 1 7 0 0 -0.25 0 0 0.25 0.001\n"
    "PL 1 0 4 0\nCR 0 1 -0.5 -0.5 -0.6\nCR 0 1 0.5 -0.5 -0.6\nCR 0 1 0.5 0.5 -0.6\n"
    "CR 0 1 -0.5 0.5 -0.6\n"
    "PL 2 0 4 0\nCR 0 1 0.5 -0.5 -0.6\nCR 0 1 0.5 0.5 -0.6\nCR 0 1 0.5 0.5 0.4\n"
    "CR 0 1 0.5 -0.5 0.4\n"
    "CY 3 0 -0.8 0.3 0 1 0.2 0.2\nCB 1 1 0 0\nGE\n"
    "FR 0 1 0 0 299.7925\nEX 0 1 4 0 1.0 0.0\nRP 0 5 7 1000 10 0 30 50\n"
    "NE 0 2 2 2 -0.3 -0.1 0.35 0.3 0.4 0.2\nNH 0 2 2 2 -0.3 -0.1 0.35 0.3 0.4 0.2\nEN\n";

// Two dipoles joined by a transmission line, a third wire on a network,
// over three frequencies: the network's solution goes through the triangular
// solves, whose roundings changed with BLAS's thread count (an input
// impedance of -0.0000E+00 on one thread read -3.0476E-15 on four).
const char kNetworkDeck[] =
    "CM two dipoles joined by a line and a network\nCE\n"
    "GW 1 11 0 0 -0.25 0 0 0.25 0.001\nGW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001\n"
    "GW 3 3 1.0 0 -0.05 1.0 0 0.05 0.001\nGE\nTL 1 6 2 6 50 0 0 0 0 0\n"
    "NT 2 6 3 2 0 0.01 0 0 0 0.02\nFR 0 3 0 0 200 25\nEX 0 1 6 1 1.0 0.0\n"
    "RP 0 19 1 1000 0 0 10 0\nEN\n";

// A plate of 1 m 0.3 m over a perfect ground, lit by a plane wave from
// theta 30 degrees, with a pattern of 37 x 37 directions.
const char kPlateOverGroundDeck[] =
    "CM plate over a perfect ground lit by a plane wave\nCE\n"
    "PL 1 0 4 0\nCR 0 1 -0.5 -0.5 0.3\nCR 0 1 0.5 -0.5 0.3\nCR 0 1 0.5 0.5 0.3\n"
    "CR 0 1 -0.5 0.5 0.3\nGE\nGN 1\nFR 0 1 0 0 299.7925\nEX 1 1 1 0 30 0 0 0 0\n"
    "RP 0 37 37 1000 0 0 2.5 10\nEN\n";

// A capped cylinder alone over a finite ground, lit by a plane wave from the
// zenith (phi 45 degrees), with a pattern of 19 x 19 directions and near
// fields beside it.
const char kCylinderOverGroundDeck[] =
    "CM cylinder over a finite ground lit by a plane wave\nCE\n"
    "CY 1 0 0 0 1 1 0.2 0.2\nCB 1 1 0 0\nGE\nGN 0 0 0 0 13 0.005\nFR 0 1 0 0 299.7925\n"
    "EX 1 1 1 0 0 45 0 0 0\nRP 0 19 19 1000 0 0 5 5\n"
    "NE 0 3 3 3 0.5 -0.3 0.4 0.3 0.3 0.4\nNH 0 3 3 3 0.5 -0.3 0.4 0.3 0.3 0.4\nEN\n";

// The whole run prints the same on one thread as on several, nothing else
// set: the fill, the field loops and the frequencies of a sweep follow
// OMP_NUM_THREADS, and the solves and the refinement's products keep their
// roundings whatever it is. Over the ground the fill runs on four threads
// too, and the pattern takes the cliff's reflections. Beside the plates and
// the cylinder the pattern's directions and the near fields' points are
// evaluated on the four threads as well, each through its own copies of the
// segments. A plate or a cylinder lit by a plane wave over a ground shares
// the plates' far zone of the wave among eight threads: each thread once
// replaced it while others read it (a crash). Each thread's copy of the wave
// from the zenith came back from the ground's mirroring with another
// azimuth, and the items after the first on a thread saw another wave.
TEST(ParallelFill, RunPrintsTheSameOnOneAndOnSeveralThreads) {
    const std::vector<std::string> pattern = {"ANTENNA INPUT PARAMETERS", "RADIATION PATTERNS"};
    const struct {
        const char* name;
        std::string deck;
        std::vector<std::string> blocks;
        const char* threads;
    } runs[] = {
        {"free space", GridDeck("0", ""), pattern, "4"},
        {"Sommerfeld/Norton ground with a cliff",
         GridDeck("0.3", "GN 2 0 0 0 10 0.01\nGD 0 0 0 0 5 0.002 0.1 0.5\n"), pattern, "4"},
        {"plates and a cylinder",
         kObjectsDeck,
         {"ANTENNA INPUT PARAMETERS", "RADIATION PATTERNS", "NEAR ELECTRIC FIELDS",
          "NEAR MAGNETIC FIELDS"},
         "4"},
        {"a line and a network over three frequencies",
         kNetworkDeck,
         {"NETWORK DATA", "INPUT IMPEDANCE DATA", "RADIATION PATTERNS"},
         "4"},
        {"a plate over a perfect ground lit by a plane wave",
         kPlateOverGroundDeck,
         {"RADIATION PATTERNS"},
         "8"},
        {"a cylinder over a finite ground lit by a plane wave",
         kCylinderOverGroundDeck,
         {"RADIATION PATTERNS", "NEAR ELECTRIC FIELDS", "NEAR MAGNETIC FIELDS"},
         "8"},
    };
    for (const auto& r : runs) {
        test::ScratchDirectory directory;
        directory.Write("run.nec", r.deck);
        std::string printOuts[2];
        const char* threadCounts[2] = {"1", r.threads};
        for (int run = 0; run < 2; ++run) {
            setenv("OMP_NUM_THREADS", threadCounts[run], 1);
            const test::EngineRun result = test::RunEngine(directory.Path(), "run.nec run.out");
            ASSERT_EQ(result.exitCode, 0) << r.name << "\n" << result.console;
            printOuts[run] = test::ReadFile(directory.Path() / "run.out");
            // The run time is the one line that may differ.
            printOuts[run].erase(printOuts[run].find(" RUN TIME"));
        }
        for (const std::string& block : r.blocks) {
            EXPECT_NE(printOuts[0].find(block), std::string::npos) << r.name << ": " << block;
        }
        EXPECT_EQ(printOuts[0], printOuts[1]) << r.name;
    }
    unsetenv("OMP_NUM_THREADS");
}

}  // namespace
}  // namespace orvo
