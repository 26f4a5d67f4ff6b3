#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "OmegaController.h"
#include "ReportError.h"
#include "SIMSolver.h"
#include "SparseLUSolver.h"
#include "SparseMatrix.h"
#include "SparseTestSupport.h"

namespace orvo {
namespace {

using C = std::complex<double>;

// Console and output file of one solve.
struct Transcript {
    ArrayComplex x{0};
    std::string console;
    std::string output;
};

Transcript RunSolve(IterativeSolver& solver, Matrix& matrix, BaseLinearSystem* preconditioner,
                    const ArrayComplex& b) {
    test::OutputCapture output;
    testing::internal::CaptureStdout();
    Transcript transcript;
    transcript.x = solver.Solve(matrix, preconditioner, b, ArrayComplex(b.Size()));
    transcript.console = testing::internal::GetCapturedStdout();
    transcript.output = output.Text();
    return transcript;
}

// The near-neighbour part of a: its tridiagonal band, held in the sparse
// storage and factored by the sparse LU, as the iterative technique holds
// its preconditioner.
std::unique_ptr<LinearSystem> BandPreconditioner(const test::Dense& a) {
    const int n = static_cast<int>(a.size());
    auto system = std::make_unique<LinearSystem>(
        n, 3 * n, std::make_unique<SparseLUSolver>(n, 0, "Sparse"),
        std::make_unique<SparseMatrix>(n, 3 * n, 1, 1, "Sparse", 1), 0, "SPARSE", "Sparse");
    for (int i = 1; i <= n; ++i) {
        for (int j = std::max(1, i - 1); j <= std::min(n, i + 1); ++j) {
            const C value = a[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
            system->Element(i, j) = Complex(value.real(), value.imag());
        }
    }
    testing::internal::CaptureStdout();
    system->Factor();
    testing::internal::GetCapturedStdout();
    return system;
}

std::unique_ptr<SIMSolver> MakeSIM(int n, int maximumIterations, int omegaControl,
                                   double deltaOmega, double etan, double element) {
    return std::make_unique<SIMSolver>(n, 0, maximumIterations, omegaControl, 2, 1.0, deltaOmega,
                                       0.1, etan, element, "UNDEFINED", "Full");
}

class SIMSolvers : public testing::Test {
protected:
    test::ScratchWorkingDirectory directory_;
};

// The SIM solvers with the band of a random diagonally dominant system as
// their sparse system reproduce the dense LU solution.
TEST_F(SIMSolvers, ReproduceTheDenseLUSolution) {
    constexpr int n = 24;
    std::mt19937 random(21);
    const test::Dense a = test::ShiftedRandomMatrix(n, 20.0, random);
    const ArrayComplex b = test::RandomVector(n, random);
    const ArrayComplex expected = test::DenseLUSolution(a, b);
    auto matrix = test::DenseStorage(a);
    auto band = BandPreconditioner(a);
    struct Case {
        const char* name;
        std::unique_ptr<IterativeSolver> solver;
    };
    Case cases[] = {
        {"SIM", MakeSIM(n, 200, 0, 0.0, 1e-12, 1e-11)},
        {"SIM with omega control", MakeSIM(n, 200, 1, 0.05, 1e-12, 1e-11)},
        {"SIM+BiCGS", std::make_unique<SIMBiCGSolver>(n, 0, 200, 0, 2, 1.0, 0.0, 0.1, 1e-12, 1e-11,
                                                      "UNDEFINED", "Full")},
        {"SIM2", std::make_unique<SIMSolver2>(n, 0, 200, 1e-12, 1e-11, "UNDEFINED", "Full")},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Transcript run = RunSolve(*c.solver, *matrix, band.get(), b);
        // Stopped once the average residual is below 1e-12 and no element
        // changes by more than 1e-11 of itself, the iterate is within 1e-10
        // of the solution (4.5e-13 seen).
        EXPECT_LT(test::RelativeError(run.x, expected), 1e-10);
    }
}

// With M = A the first pass solves the system; the second confirms it (no
// change, no residual) and the run stops.
TEST_F(SIMSolvers, ExactPreconditionerConvergesInTwoIterations) {
    constexpr int n = 10;
    std::mt19937 random(22);
    const test::Dense a = test::ShiftedRandomMatrix(n, 6.0, random);
    const ArrayComplex b = test::RandomVector(n, random);
    auto matrix = test::DenseStorage(a);
    auto exact = test::DenseSystem(a);
    exact->Factor();
    for (int omegaControl : {0, 1}) {
        SCOPED_TRACE(omegaControl);
        auto solver = MakeSIM(n, 50, omegaControl, 0.0, 1e-5, 1e-4);
        const Transcript run = RunSolve(*solver, *matrix, exact.get(), b);
        EXPECT_EQ(test::Occurrences(run.output, " SIM1 error after iteration number "), 2);
        EXPECT_NE(run.output.find("\t\t SIM1 error after iteration number 2 was : "),
                  std::string::npos);
        // The first pass is a direct solve of a well-conditioned system.
        EXPECT_LT(test::RelativeError(run.x, test::DenseLUSolution(a, b)), 1e-13);
    }
}

// Diverging SIM: A = 3 I with M = I gives e_(k+1) = -2 e_k + b.
class DivergingSystem : public SIMSolvers {
protected:
    static constexpr int kN = 3;
    void SetUp() override {
        test::Dense three(kN, std::vector<C>(kN)), identity(kN, std::vector<C>(kN));
        for (int i = 0; i < kN; ++i) {
            three[i][i] = 3.0;
            identity[i][i] = 1.0;
        }
        matrix_ = test::DenseStorage(three);
        identity_ = test::DenseSystem(identity);
        identity_->Factor();
        for (int i = 1; i <= kN; ++i) b_[i] = Complex(1, 0);
    }

    std::unique_ptr<FullMatrix> matrix_;
    std::unique_ptr<LinearSystem> identity_;
    ArrayComplex b_{kN};
};

// Regression: with omega control and delta omega 0 every diverging pass is
// rejected without changing omega and not counted, so the run never ended.
// Every pass now counts against the limit (one pass beyond it before): the
// first pass is accepted, the other five are not counted, and the warning
// gives the one iteration counted.
TEST_F(DivergingSystem, DeltaOmegaZeroStopsAtTheIterationLimit) {
    auto solver = MakeSIM(kN, 6, 1, 0.0, 1e-6, 1e-6);
    const Transcript run = RunSolve(*solver, *matrix_, identity_.get(), b_);
    EXPECT_EQ(test::Occurrences(run.output, " SIM1 error after iteration number "), 6);
    EXPECT_EQ(test::Occurrences(run.output, " Previous iteration not counted \n"), 5);
    EXPECT_EQ(test::Occurrences(run.output,
                                "\t\tWarning - not reinstating previous error fields "
                                "or excitation - deltaOmega = 0 \n"),
              5);
    EXPECT_EQ(test::Occurrences(run.output,
                                "\tWARNING SIMSolver : The solution did not "
                                "converge: after 1 iterations the average Etan "),
              1);
}

TEST_F(DivergingSystem, IterationCapHoldsWithAFixedOmega) {
    // A check iteration beyond the limit: only the limit stops the run.
    SIMSolver solver(kN, 0, 4, 0, 100, 1.0, 0.0, 0.1, 1e-6, 1e-6, "UNDEFINED", "Full");
    const Transcript run = RunSolve(solver, *matrix_, identity_.get(), b_);
    EXPECT_EQ(test::Occurrences(run.output, " SIM1 error after iteration number "), 4);
}

// SIM+BiCGS: the SIM stage's diverging iterate is only the BiCGSTAB stage's
// start, which solves 3 x = b exactly; the result is not warned of.
TEST_F(DivergingSystem, SIMBiCGSWarnsOnlyOfItsResult) {
    SIMBiCGSolver solver(kN, 0, 4, 0, 100, 1.0, 0.0, 0.1, 1e-6, 1e-6, "UNDEFINED", "Full");
    const Transcript run = RunSolve(solver, *matrix_, identity_.get(), b_);
    EXPECT_EQ(test::Occurrences(run.output, " SIM1 error after iteration number "), 4);
    for (int i = 1; i <= kN; ++i) {
        EXPECT_NEAR(run.x[i].re, 1.0 / 3.0, 1e-15);
        EXPECT_EQ(run.x[i].im, 0.0);
    }
    EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
    EXPECT_EQ(run.console.find("WARNING"), std::string::npos) << run.console;
}

// At the check iteration the improvement is negative, so the minimum
// becomes 0.05 with a warning; the next diverging pass stops the run.
TEST_F(DivergingSystem, SlowConvergenceStopsTheRun) {
    auto solver = MakeSIM(kN, 50, 0, 0.0, 1e-6, 1e-6);
    const Transcript run = RunSolve(*solver, *matrix_, identity_.get(), b_);
    EXPECT_NE(run.console.find("WARNING SIM Solver : The minimum improvement was negative or "
                               "previous iteration error was not assigned - set to 0.05\n"),
              std::string::npos);
    EXPECT_NE(run.output.find("\t\t SIM converging too slowly after 3 iterations \n"),
              std::string::npos);
    EXPECT_EQ(test::Occurrences(run.output, " SIM1 error after iteration number "), 3);
}

TEST_F(SIMSolvers, MissingSparseSystemIsFatal) {
    FullMatrix matrix(2, 4, 1);
    SIMSolver sim(2, 0, 10, 0, 2, 1.0, 0.0, 0.1, 1e-3, 1e-3, "UNDEFINED", "Full");
    SIMSolver2 sim2(2, 0, 10, 1e-3, 1e-3, "UNDEFINED", "Full");
    try {
        sim.Solve(matrix, nullptr, ArrayComplex(2), ArrayComplex(2));
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Context(), "SIMSolver");
        EXPECT_EQ(error.Message(), "No sparse defined");
    }
    try {
        sim2.Solve(matrix, nullptr, ArrayComplex(2), ArrayComplex(2));
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Context(), "SIMSolver2");
        EXPECT_EQ(error.Message(), "No sparse matrix defined for SIM");
    }
}

TEST_F(SIMSolvers, CheckIterationIsAtLeastTwo) {
    for (int given : {0, 1, 2}) {
        SIMSolver sim(2, 0, 10, 0, given, 1.0, 0.0, 0.1, 1e-3, 1e-3, "UNDEFINED", "Full");
        EXPECT_EQ(sim.CheckIteration(), 2);
    }
}

// SIM2 on A = M / 2 (both diagonal): every element's error halves each
// step, so the factor estimate settles at once and the extrapolation to
// the limit is exact. It never extrapolates before iteration 4 nor twice in
// a row.
TEST_F(SIMSolvers, SIM2ExtrapolatesOnlyAfterThreeSparseSolvesAndNeverTwiceRunning) {
    constexpr int n = 4;
    test::Dense a(n, std::vector<C>(n)), m(n, std::vector<C>(n));
    for (int i = 0; i < n; ++i) {
        m[i][i] = C(2.0 * (i + 1), 1.0);
        a[i][i] = m[i][i] / 2.0;
    }
    auto matrix = test::DenseStorage(a);
    auto sparse = test::DenseSystem(m);
    sparse->Factor();
    ArrayComplex b(n);
    for (int i = 1; i <= n; ++i) b[i] = Complex(1.0, -0.5 * i);
    SIMSolver2 solver(n, 0, 30, 1e-4, 1e-4, "UNDEFINED", "Full");
    const Transcript run = RunSolve(solver, *matrix, sparse.get(), b);
    // The extrapolated limit is exact but for rounding.
    EXPECT_LT(test::RelativeError(run.x, test::DenseLUSolution(a, b)), 1e-13);
    const std::size_t first = run.output.find("\t\t Using Extrapolation \n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(run.output.find("The SIM2 error after iteration number 3 was"), first);
    EXPECT_GT(run.output.find("The SIM2 error after iteration number 4 was"), first);
    EXPECT_EQ(test::Occurrences(run.console, " Compulsory use of sparse for finding current \n"),
              3);
    const std::string twice = "\t\t Using Extrapolation \n";
    for (std::size_t at = first; at != std::string::npos; at = run.output.find(twice, at + 1)) {
        const std::size_t next = run.output.find(twice, at + 1);
        if (next == std::string::npos) break;
        EXPECT_NE(run.output.substr(at, next - at).find("\t\t Solving sparse \n"),
                  std::string::npos);
    }
}

// -a is the ratio of successive changes; extrapolating a geometric sequence
// gives its limit.
TEST(SIMSolver2Factor, EstimateAndExtrapolateAGeometricSequence) {
    ArrayComplex x2(2), x1(2), x(2);
    // x_k = 3 + q^k d with q = -0.5 (so a = 0.5) and d = (2, -4j).
    const Complex q(-0.5, 0.0);
    const Complex limit(3.0, 0.0);
    const Complex d[2] = {Complex(2, 0), Complex(0, -4)};
    for (std::size_t i = 1; i <= 2; ++i) {
        x2[i] = limit + d[i - 1];
        x1[i] = limit + q * d[i - 1];
        x[i] = limit + q * q * d[i - 1];
    }
    const Complex a = SIMSolver2::EstimateFactor(x, x1, x2);
    EXPECT_DOUBLE_EQ(a.re, 0.5);
    EXPECT_DOUBLE_EQ(a.im, 0.0);
    const ArrayComplex extrapolated = SIMSolver2::Extrapolate(x, x1, a);
    for (std::size_t i = 1; i <= 2; ++i) {
        EXPECT_NEAR(extrapolated[i].re, 3.0, 4e-15);
        EXPECT_NEAR(extrapolated[i].im, 0.0, 4e-15);
    }
}

TEST(SIMSolver2Factor, RepeatedElementMakesTheEstimateFailTheCheck) {
    ArrayComplex x(2), x1(2), x2(2);
    x[1] = Complex(1, 0);  // element 1 unchanged between x2 and x1: 1 / 0
    x[2] = Complex(1, 0);
    x1[2] = Complex(2, 0);
    SIMSolver2 solver(2, 0, 10, 1.0, 1.0, "UNDEFINED", "Full");
    Complex a(0.5, 0.0);
    EXPECT_FALSE(solver.CheckFactor(x, x1, x2, a));
}

// A walk through the controller: start 1, delta 0.1.
TEST(OmegaControllerUpdate, StepsDirectionAndRestore) {
    OmegaController controller(2, 10, 1.0, 0.1);
    ArrayComplex residual(2), excitation(2);
    residual[1] = Complex(1, 0);
    excitation[1] = Complex(2, 0);
    int counted = -1;
    testing::internal::CaptureStdout();
    test::OutputCapture output;
    EXPECT_DOUBLE_EQ(controller.Update(residual, excitation, 1.0, counted), 0.9);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(controller.Direction(), -1);
    // Improvement 0.5 against the first record's 9999: the direction turns.
    EXPECT_DOUBLE_EQ(controller.Update(residual, excitation, 0.5, counted), 1.0);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(controller.Direction(), 1);
    // A diverging step restores the last accepted fields and lowers omega.
    ArrayComplex diverged(2), moved(2);
    diverged[1] = Complex(7, 0);
    moved[1] = Complex(8, 0);
    EXPECT_DOUBLE_EQ(controller.Update(diverged, moved, 0.75, counted), 0.9);
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(controller.Direction(), -1);
    EXPECT_EQ(controller.Count(), 2);
    EXPECT_EQ(diverged[1], Complex(1, 0));
    EXPECT_EQ(moved[1], Complex(2, 0));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Omega being reduced - solution was diverging\nOmega = 0.900000 \n"),
              std::string::npos);
    EXPECT_NE(output.Text().find("\t\tOmega = 1.000000 \n"), std::string::npos);
}

TEST(OmegaControllerUpdate, DeltaZeroRejectsWithoutRestoring) {
    OmegaController controller(1, 10, 1.0, 0.0);
    ArrayComplex residual(1), excitation(1);
    int counted = -1;
    testing::internal::CaptureStdout();
    test::OutputCapture output;
    controller.Update(residual, excitation, 1.0, counted);
    residual[1] = Complex(5, 0);
    EXPECT_DOUBLE_EQ(controller.Update(residual, excitation, 2.0, counted), 1.0);
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(residual[1], Complex(5, 0));
    EXPECT_EQ(controller.Count(), 2);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "Warning - not reinstating previous error fields or excitation - deltaOmega = "
                  "0 \n"),
              std::string::npos);
}

// Omega stays within [0, 2 - delta]; an accepted step at omega 0 moves it
// to delta.
TEST(OmegaControllerUpdate, OmegaStaysWithinItsRange) {
    ArrayComplex residual(1), excitation(1);
    int counted = 0;
    testing::internal::CaptureStdout();
    test::OutputCapture output;
    OmegaController high(1, 10, 1.95, 0.1);
    high.Update(residual, excitation, 1.0, counted);  // 1.85, direction -1
    high.Update(residual, excitation, 0.5, counted);  // turns: 1.95, direction +1
    high.Update(residual, excitation, 0.1, counted);  // 0.8 >= 0.5 keeps: 2.05 -> 1.9
    EXPECT_DOUBLE_EQ(high.Omega(), 1.9);
    OmegaController low(1, 10, 0.2, 0.1);
    low.Update(residual, excitation, 1.0, counted);  // 0.1, direction -1
    low.Update(residual, excitation, 0.5, counted);  // improvement 0.5 turns: 0.2, +1
    low.Update(residual, excitation, 0.4, counted);  // 0.2 < 0.5 turns: 0.1, -1
    // 0.25 >= 0.2 keeps going down to 0; accepted at 0, omega becomes delta.
    EXPECT_DOUBLE_EQ(low.Update(residual, excitation, 0.3, counted), 0.1);
    EXPECT_EQ(counted, 1);
    testing::internal::GetCapturedStdout();
}

TEST(SIMPrint, SettingsBlocks) {
    SIMSolver withControl(2, 0, 40, 1, 2, 1.0, 0.25, 0.1, 0.5, 0.125, "UNDEFINED", "Full");
    SIMSolver2 extrapolating(2, 0, 30, 0.5, 0.125, "UNDEFINED", "Full");
    test::OutputCapture output;
    withControl.PrintSettings();
    extrapolating.PrintSettings();
    const std::string top =
        "\t---------------------- Solver Settings -------------------------\n\t\n";
    const std::string bottom =
        "\t\n\t----------------------------------------------------------------\n\t\n";
    EXPECT_EQ(output.Text(), top +
                                 "\t\t SIM Solver with omega control \n"
                                 "\t\tStarting omega = 1.000000 \n"
                                 "\t\tDelta omega = 0.250000 \n"
                                 "\t\tETan Tolerance = 0.500000 \n"
                                 "\t\tElement Tolerance = 0.125000 \n"
                                 "\t\tMax Iterations = 40 \n" +
                                 bottom + top +
                                 "\t\t SIM solver with current extrapolation \n"
                                 "\t\tETan Tolerance = 0.500000 \n"
                                 "\t\tElement Tolerance = 0.125000 \n"
                                 "\t\tMax Iterations = 30 \n" +
                                 bottom);
}

// Without a configured limit the SIM solvers make one iteration per
// unknown, and their settings say so (not the configuration's 0).
TEST(SIMPrint, SettingsGiveTheLimitInForce) {
    SIMSolver sim(7, 0, 0, 0, 2, 1.0, 0.0, 0.1, 0.5, 0.125, "UNDEFINED", "Full");
    SIMSolver2 sim2(7, 0, 0, 0.5, 0.125, "UNDEFINED", "Full");
    for (IterativeSolver* solver :
         {static_cast<IterativeSolver*>(&sim), static_cast<IterativeSolver*>(&sim2)}) {
        test::OutputCapture output;
        solver->PrintSettings();
        EXPECT_NE(output.Text().find("\t\tMax Iterations = 7 \n"), std::string::npos);
    }
}

// SIM+BiCGS: its heading, then the SIM stage's settings and the BiCGSTAB
// stage's; in a solve the taking-over line comes between the SIM1 lines
// and the BiCGS start line, and the second stage takes no first guess.
TEST_F(SIMSolvers, SIMBiCGSPrintsBothStages) {
    constexpr int n = 6;
    std::mt19937 random(30);
    const test::Dense a = test::ShiftedRandomMatrix(n, 10.0, random);
    auto matrix = test::DenseStorage(a);
    auto band = BandPreconditioner(a);
    SIMBiCGSolver solver(n, 0, 20, 0, 2, 1.0, 0.0, 0.1, 1e-5, 1e-4, "UNDEFINED", "Full");
    {
        test::OutputCapture output;
        solver.PrintSettings();
        const std::string text = output.Text();
        EXPECT_EQ(
            text.rfind("\t------------------ SIM+BiCGS Solver Settings ---------------------\n"
                       "\t\n\t---------------------- Solver Settings",
                       0),
            0u);
        EXPECT_LT(text.find(" SIM Solver without omega control"),
                  text.find(" Bi-conjugate gradient stabilised solver"));
    }
    const Transcript run = RunSolve(solver, *matrix, band.get(), test::RandomVector(n, random));
    const std::size_t takeOver = run.output.find("\t BiCGS Solver taking over \n");
    ASSERT_NE(takeOver, std::string::npos);
    EXPECT_LT(run.output.rfind(" SIM1 error after iteration number "), takeOver);
    EXPECT_GT(run.output.find("\t Starting EtanError for BiCGS = "), takeOver);
    EXPECT_EQ(run.output.find("Using SIM preconditioner"), std::string::npos);
    test::OutputCapture timing;
    testing::internal::CaptureStdout();
    solver.PrintTiming();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(test::Occurrences(timing.Text(), "Iterative Solver Timing"), 2);
}

}  // namespace
}  // namespace orvo
