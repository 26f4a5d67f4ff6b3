// The iterative MoM technique on small wire models built in the process: its
// currents against those of the dense technique for every iterative solver,
// the interaction density and distance search against the geometry, the
// preconditioner chosen by distance and by magnitude, and its refusals.
//
// One wavelength is one metre at 299.7925 MHz, so the coordinates below are
// also in wavelengths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BoundaryCondition.h"
#include "Constants.h"
#include "DriverTestSupport.h"
#include "FullMOM.h"
#include "Interface.h"
#include "IterativeMOM.h"
#include "ReportError.h"
#include "SimulationControl.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::FatalMessage;
using test::OutputCapture;
using test::ScratchDirectory;

constexpr double kFrequency = 299.7925;

// A straight wire of equal segments, radius 0.001 wavelength.
struct WireLine {
    int segments;
    double x1, y1, z1, x2, y2, z2;
};

// Half-wave dipole along z, 21 segments of 0.5 / 21 wavelength.
const std::vector<WireLine> kDipole = {{21, 0, 0, -0.25, 0, 0, 0.25}};
// Three-element Yagi along x: reflector, driven element (segments 12-22, fed
// at 17), director, 0.2 wavelength apart.
const std::vector<WireLine> kYagi = {{11, 0, 0, -0.25, 0, 0, 0.25},
                                     {11, 0.2, 0, -0.235, 0.2, 0, 0.235},
                                     {11, 0.4, 0, -0.22, 0.4, 0, 0.22}};
// Two half-wave dipoles 20 wavelengths apart, 11 segments each.
const std::vector<WireLine> kDistantDipoles = {{11, 0, 0, -0.25, 0, 0, 0.25},
                                               {11, 20, 0, -0.25, 20, 0, 0.25}};

// The configuration of an iterative run: the full solver and a sparse LU
// preconditioner chosen by a density window of 60 - 80 percent, with
// tolerances of 1e-11, then the extra lines (a later key overrides an earlier
// one).
// The stationary SIM iterations converge only when the preconditioner holds
// the interactions up to about 0.2 wavelength: at 20 - 40 percent they
// diverge on the dipole.
std::string IterativeConfig(const std::string& fullSolver, const std::string& extra = "") {
    return "Method IterativeMom\nFullSolver " + fullSolver +
           "\nFullETanTolerance 1e-11\nFullElemTolerance 1e-11\nIterations 200\n"
           "SparseStorage SPARSE\nSparseSolver SparseLUSolver\nMinDensity 60\nMaxDensity 80\n" +
           extra + "END\n";
}

// A model of wires, fed with 1 V on one segment and connected, with its own
// basis functions; techniques made on it from configuration texts.
class WireModel {
public:
    WireModel(const std::vector<WireLine>& wires, int feedSegment) : model_(String(""), 1) {
        InitConstants();
        int card = 0;
        int tag = 0;
        for (const WireLine& w : wires) {
            model_.SetCard(++card, String("GW"));
            model_.GenerateWire(++tag, w.segments, w.x1, w.y1, w.z1, w.x2, w.y2, w.z2, 0.001, 1, 1,
                                0.001, 0.001);
        }
        model_.EndGeometry();
        model_.SetCard(++card, String("EX"));
        model_.AddVoltageSource(Complex(1.0, 0.0), 0, feedSegment, 0, 0.0);
        model_.SetUpSolution();
        terms_ = std::make_unique<BoundaryCondition>(model_.Structure(), 30);
    }

    SimulationControl& Settings(const std::string& config) {
        const std::string file = directory_.Write("run.cfg", config);
        settings_.push_back(std::make_unique<SimulationControl>(String(file.c_str()), 1));
        return *settings_.back();
    }

    template <typename Technique>
    std::unique_ptr<Technique> Make(const std::string& config) {
        return std::make_unique<Technique>(model_.Structure(), model_.GetPathFinder(),
                                           model_.GetExcitation(), terms_.get(), Settings(config));
    }

    // The segment-centre currents of one solve at kFrequency.
    static ArrayComplex Solve(MOMBase& technique) {
        technique.SetFrequency(kFrequency);
        technique.FillAndFactor();
        technique.SetupExcitation();
        technique.Solve(1);
        return technique.Vector();
    }

    // The currents of the dense technique (LU solver).
    ArrayComplex DenseCurrents() { return Solve(*Make<FullMOM>("END\n")); }

private:
    ScratchDirectory directory_;
    Interface model_;
    std::unique_ptr<BoundaryCondition> terms_;
    std::vector<std::unique_ptr<SimulationControl>> settings_;
};

// Success when |x - y| <= tolerance |y| in the 2-norm.
testing::AssertionResult RelativelyNear(const ArrayComplex& x, const ArrayComplex& y,
                                        double tolerance) {
    const double difference = x.DifferenceNorm(y, static_cast<std::int64_t>(y.Size()));
    const double norm = y.Norm(static_cast<std::int64_t>(y.Size()));
    if (x.Size() == y.Size() && difference <= tolerance * norm) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "relative difference " << difference / norm << " exceeds " << tolerance;
}

struct SolverCase {
    const char* name;
    const char* fullSolver;
    const char* extra;
};

const SolverCase kSolvers[] = {
    {"BiCGS", "BiCGS", ""},
    {"BiCGSWithWeakPreconditioner", "BiCGS", "MinDensity 20\nMaxDensity 40\n"},
    {"CGS", "CGS", ""},
    {"SIM", "SIMSolver", "OmegaControl 0\n"},
    {"SIMWithOmegaControl", "SIMSolver", "StartOmega 1\nDeltaOmega 0.1\n"},
    {"SIM2", "SIMSolver2", ""},
    {"SIMBiCG", "SIMBiCGSolver", "OmegaControl 0\n"},
    {"BiCGSWithILU", "BiCGS", "SparseStorage CRS\nSparseSolver ILUSolver\n"},
    // A direct full solver: the technique factors the full matrix too.
    {"LU", "LUSolver", ""},
};

struct ModelCase {
    const char* name;
    const std::vector<WireLine>* wires;
    int feedSegment;
};

const ModelCase kModels[] = {
    {"HalfWaveDipole", &kDipole, 11},
    {"Yagi", &kYagi, 17},
    {"DistantDipoles", &kDistantDipoles, 6},
};

class IterativeAgainstDense : public testing::TestWithParam<std::tuple<ModelCase, SolverCase>> {};

// The iterative solvers stop when the relative change of every current and
// the average residual are below 1e-11 (single precision stalled near 1e-6);
// the currents are then within 1e-9 of the dense LU solution (3.9e-12 seen,
// from the SIM solvers on the Yagi).
TEST_P(IterativeAgainstDense, GivesTheDenseCurrents) {
    const ModelCase& model = std::get<0>(GetParam());
    const SolverCase& solver = std::get<1>(GetParam());
    OutputCapture output;
    WireModel wires(*model.wires, model.feedSegment);
    const ArrayComplex dense = wires.DenseCurrents();
    auto technique = wires.Make<IterativeMOM>(IterativeConfig(solver.fullSolver, solver.extra));
    const ArrayComplex iterative = WireModel::Solve(*technique);
    EXPECT_TRUE(RelativelyNear(iterative, dense, 1e-9));
    EXPECT_GT(dense.Norm(static_cast<std::int64_t>(dense.Size())), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Models, IterativeAgainstDense,
                         testing::Combine(testing::ValuesIn(kModels), testing::ValuesIn(kSolvers)),
                         [](const testing::TestParamInfo<IterativeAgainstDense::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The number of ordered pairs (self pairs included) of an n-segment straight
// wire of segment length h whose centres lie at most d apart: centres k
// segments apart are k h apart, and there are n - k pairs i < j of them.
double WirePairs(int n, double h, double d) {
    double pairs = n;
    for (int k = 1; k < n && k * h <= d; ++k) pairs += 2.0 * (n - k);
    return pairs;
}

double WireDensity(int n, double h, double d) { return 100.0 * WirePairs(n, h, d) / (n * n); }

class DensitySearch : public testing::Test {
protected:
    DensitySearch() : wires_(kDipole, 11) {}

    IterativeMOM& Technique(double minimumDensity, double maximumDensity) {
        technique_ = wires_.Make<IterativeMOM>(
            IterativeConfig("BiCGS", "MinDensity " + std::to_string(minimumDensity) +
                                         "\nMaxDensity " + std::to_string(maximumDensity) + "\n"));
        technique_->SetFrequency(kFrequency);
        return *technique_;
    }

    // The average distance of the search: from segments 5, 10 and 15 of the
    // 21 to segments p..21 for the p-th of them, over 3 x 21.
    static double AverageDistance() {
        double sum = 0.0;
        for (int p = 1; p <= 3; ++p) {
            for (int j = p; j <= kSegments; ++j) sum += std::abs(p * 5 - j) * kLength;
        }
        return sum / (3 * kSegments);
    }

    static constexpr int kSegments = 21;
    static constexpr double kLength = 0.5 / 21;

    OutputCapture output_;
    WireModel wires_;
    std::unique_ptr<IterativeMOM> technique_;
};

TEST_F(DensitySearch, DensityCountsThePairsWithinTheDistance) {
    IterativeMOM& technique = Technique(20, 40);
    // Half way between centre spacings, so that rounding cannot move a pair.
    for (double steps : {-0.5, 0.5, 1.5, 4.5, 10.5, 19.5, 20.5, 30.0}) {
        const double d = steps * kLength;
        // Percentages of pair counts: a few roundings.
        EXPECT_NEAR(technique.InteractionDensity(d), WireDensity(kSegments, kLength, d), 1e-12)
            << steps << " segment lengths";
    }
}

TEST_F(DensitySearch, AcceptsHalfTheAverageDistanceInTheWindowAtOnce) {
    const double half = AverageDistance() / 2.0;
    const double density = WireDensity(kSegments, kLength, half);
    IterativeMOM& technique = Technique(density - 1.0, density + 1.0);
    EXPECT_NEAR(technique.FindInteractionDist(density - 1.0, density + 1.0), half, 1e-15);
    EXPECT_EQ(output_.Text().find("At start"), std::string::npos);
}

TEST_F(DensitySearch, SecantPassesReachTheWindow) {
    // Half the average distance reaches two segment lengths (22.4 percent),
    // the average five (45.6): the window lies between them, around three.
    IterativeMOM& technique = Technique(28, 33);
    const double distance = technique.FindInteractionDist(28, 33);
    const double density = WireDensity(kSegments, kLength, distance);
    EXPECT_GE(density, 28.0);
    EXPECT_LE(density, 33.0);
    const std::string text = output_.Text();
    EXPECT_NE(text.find("At start : (dist1, density1) = "), std::string::npos);
    EXPECT_NE(text.find("counter = 1 : gradient = "), std::string::npos);
    EXPECT_NE(text.find("Took "), std::string::npos);
}

// Every distance between the dipoles' lengths and their spacing marks the
// same pairs, 50 percent: with a window of 5 - 10 percent both start
// candidates of the search have that density, and it has no gradient to
// follow.
class DistantDipoles : public testing::Test {
protected:
    DistantDipoles()
        : wires_(kDistantDipoles, 6),
          technique_(wires_.Make<IterativeMOM>(
              IterativeConfig("BiCGS", "MinDensity 5\nMaxDensity 10\n"))) {}

    OutputCapture output_;
    WireModel wires_;
    std::unique_ptr<IterativeMOM> technique_;
};

TEST_F(DistantDipoles, SearchKeepsACandidateWhenBothDensitiesAreEqual) {
    technique_->SetFrequency(kFrequency);
    const double distance = technique_->FindInteractionDist(5, 10);
    ASSERT_TRUE(std::isfinite(distance));
    EXPECT_GT(distance, 0.5);
    EXPECT_LT(distance, 19.5);
    EXPECT_DOUBLE_EQ(technique_->InteractionDensity(distance), 50.0);
    const std::string text = output_.Text();
    EXPECT_NE(text.find("Took 0 tries to find interaction distance \n"), std::string::npos);
    EXPECT_EQ(text.find("counter = "), std::string::npos);
}

TEST_F(DistantDipoles, PreconditionerIsBlockDiagonal) {
    WireModel::Solve(*technique_);
    // Each dipole with itself, never with the other.
    const LookupTable& table = technique_->InteractionTable();
    for (int u = 1; u <= 22; ++u) {
        for (int i = 1; i <= 22; ++i) {
            EXPECT_EQ(table.Get(u, i), (u <= 11) == (i <= 11)) << u << ", " << i;
        }
    }
    EXPECT_EQ(table.Count(), 2 * 11 * 11);
}

// The half-wave dipole solved with BiCGS and a preconditioner chosen by the
// extra configuration lines.
class DipolePreconditioner : public testing::Test {
protected:
    DipolePreconditioner() : wires_(kDipole, 11) {}

    // Success when the currents equal the dense technique's, to the
    // solver's stopping tolerance as above.
    testing::AssertionResult SolvesLikeTheDenseTechnique(const std::string& extra) {
        technique_ = wires_.Make<IterativeMOM>(IterativeConfig("BiCGS", extra));
        const ArrayComplex iterative = WireModel::Solve(*technique_);
        return RelativelyNear(iterative, wires_.DenseCurrents(), 1e-9);
    }

    OutputCapture output_;
    WireModel wires_;
    std::unique_ptr<IterativeMOM> technique_;
};

// A window of 0 - 0 percent (the defaults) drives the search below every
// segment spacing, to a negative distance; a segment still interacts with
// itself, so the preconditioner keeps its diagonal and the solve succeeds.
TEST_F(DipolePreconditioner, ZeroDensityWindowKeepsTheDiagonal) {
    EXPECT_TRUE(SolvesLikeTheDenseTechnique("MinDensity 0\nMaxDensity 0\n"));
    EXPECT_LT(technique_->InteractionDistance(), 0.5 / 21);
    const LookupTable& table = technique_->InteractionTable();
    EXPECT_EQ(table.Count(), 21);
    for (int u = 1; u <= 21; ++u) EXPECT_TRUE(table.Get(u, u)) << u;
    EXPECT_NE(output_.Text().find("Took "), std::string::npos);
}

TEST_F(DipolePreconditioner, ByMagnitudeKeepsTheStrongestInteractions) {
    // Keep about the 4 largest elements of a row (0.2 x 21).
    EXPECT_TRUE(SolvesLikeTheDenseTechnique("FillMethod 3\nInteraction 0.2\n"));
    // The self and next-neighbour interactions dominate a thin wire's matrix;
    // the far ones are orders of magnitude weaker.
    const LookupTable& table = technique_->InteractionTable();
    for (int u = 1; u <= 21; ++u) {
        EXPECT_TRUE(table.Get(u, u)) << u;
        for (int i = 1; i <= 21; ++i) {
            if (std::abs(u - i) >= 5) {
                EXPECT_FALSE(table.Get(u, i)) << u << ", " << i;
            }
        }
    }
}

struct RefusalCase {
    const char* name;
    std::vector<WireLine> wires;
    const char* extra;
    const char* message;
};

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, EndTheRunWithTheirMessage) {
    OutputCapture output;
    WireModel wires(GetParam().wires, 1);
    const std::string message = FatalMessage([&] {
        WireModel::Solve(*wires.Make<IterativeMOM>(IterativeConfig("BiCGS", GetParam().extra)));
    });
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    IterativeMOM, Refusals,
    testing::Values(
        // The reference segments N/4, N/2 and 3N/4 of the search need 4.
        RefusalCase{"ThreeSegments",
                    {{3, 0, 0, -0.1, 0, 0, 0.1}},
                    "",
                    "IterativeMOM : The interaction distance search needs at least 4 segments"},
        RefusalCase{"FillMethod2", kDipole, "FillMethod 2\n",
                    "IterativeMOM : FindEFieldForSparse needs work"},
        RefusalCase{"NestedFillMethod2", kDipole, "UseNestedPrecon 1\nFillMethod2 2\n",
                    "IterativeMOM : FindEFieldForSparse needs work"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvo
