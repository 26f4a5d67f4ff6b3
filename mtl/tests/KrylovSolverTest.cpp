#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "BiCGSSolver.h"
#include "BlasFullMatrix.h"
#include "LapackBlas.h"
#include "ReportError.h"
#include "SparseTestSupport.h"

namespace orvo {
namespace {

using C = std::complex<double>;

// Builds the solver under test for n unknowns with the given tolerances,
// use-previous-solution flag and iteration limit (0: the method's own).
using SolverFactory = std::function<std::unique_ptr<IterativeSolver>(
    int n, int usePrevious, double etan, double element, int maximumIterations)>;

// The configuration's default: no iteration limit of its own.
constexpr int kOwnLimit = 0;

// Builds the storage each solver works on: BLAS BiCGS needs its own.
using StorageFactory = std::function<std::unique_ptr<Matrix>(const test::Dense& a)>;

std::unique_ptr<Matrix> BlasStorage(const test::Dense& a) {
    const int n = static_cast<int>(a.size());
    auto matrix = std::make_unique<BlasFullMatrix>(n, static_cast<std::int64_t>(n) * n, 1);
    test::Fill(*matrix, a);
    return matrix;
}

std::unique_ptr<Matrix> FullStorage(const test::Dense& a) { return test::DenseStorage(a); }

struct KrylovCase {
    const char* name;
    SolverFactory make;
    StorageFactory storage;
    const char* context;       // the class name of its warnings
    const char* errorLine;     // the method in the closing error line
    int iterationsPerUnknown;  // the method's own iteration limit over n
};

std::vector<KrylovCase> Cases() {
    return {
        {"BiCGS",
         [](int n, int usePrevious, double etan, double element, int maximumIterations) {
             return std::make_unique<BiCGSSolver>(n, 0, usePrevious, maximumIterations, etan,
                                                  element, "UNDEFINED", "Full");
         },
         FullStorage, "BiCGSSolver", "BiCGS", 2},
        {"BLAS BiCGS",
         [](int n, int usePrevious, double etan, double element, int maximumIterations) {
             return std::make_unique<BlasBiCGSSolver>(n, 0, usePrevious, maximumIterations, etan,
                                                      element, "UNDEFINED", "Full");
         },
         BlasStorage, "BlasBiCGSSolver", "BiCGS", 1},
        {"CGS",
         [](int n, int usePrevious, double etan, double element, int maximumIterations) {
             return std::make_unique<CGSSolver>(n, 0, usePrevious, maximumIterations, etan, element,
                                                "UNDEFINED", "Full");
         },
         FullStorage, "CGSSolver", "CGS", 2},
    };
}

// Console and output file of one solve.
struct Transcript {
    ArrayComplex x{0};
    std::string console;
    std::string output;
};

Transcript RunSolve(IterativeSolver& solver, Matrix& matrix, BaseLinearSystem* preconditioner,
                    const ArrayComplex& b, const ArrayComplex& x0) {
    test::OutputCapture output;
    testing::internal::CaptureStdout();
    Transcript transcript;
    transcript.x = solver.Solve(matrix, preconditioner, b, x0);
    transcript.console = testing::internal::GetCapturedStdout();
    transcript.output = output.Text();
    return transcript;
}

bool AllFinite(const ArrayComplex& x) {
    for (std::size_t i = 1; i <= x.Size(); ++i) {
        if (!std::isfinite(x[i].re) || !std::isfinite(x[i].im)) return false;
    }
    return true;
}

// Every Krylov solver, without and with a preconditioner, reproduces the
// dense LU solution of random well-conditioned complex systems.
TEST(KrylovSolvers, ReproduceTheDenseLUSolution) {
    constexpr int n = 30;
    for (const KrylovCase& c : Cases()) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            std::mt19937 random(seed);
            const test::Dense a = test::ShiftedRandomMatrix(n, 8.0, random);
            const ArrayComplex b = test::RandomVector(n, random);
            const ArrayComplex expected = test::DenseLUSolution(a, b);
            auto matrix = c.storage(a);
            // A rough preconditioner: the dense LU of the diagonal shift alone.
            test::Dense shift(static_cast<std::size_t>(n), std::vector<C>(n));
            for (int i = 0; i < n; ++i) shift[i][i] = a[i][i];
            auto preconditioner = test::DenseSystem(shift);
            preconditioner->Factor();
            for (BaseLinearSystem* m : {static_cast<BaseLinearSystem*>(nullptr),
                                        static_cast<BaseLinearSystem*>(preconditioner.get())}) {
                // Stopped once the average residual is below 1e-12 and no
                // element changes by more than 1e-11 of itself, the iterate
                // is within 1e-10 of the solution (1.6e-13 seen).
                auto solver = c.make(n, 0, 1e-12, 1e-11, kOwnLimit);
                const Transcript run = RunSolve(*solver, *matrix, m, b, ArrayComplex(n));
                EXPECT_LT(test::RelativeError(run.x, expected), 1e-10);
            }
        }
    }
}

// Regression: a residual that is zero from the start (zero right-hand side,
// exact initial guess) ended the run as a breakdown. It returns the current
// solution without a warning.
TEST(KrylovSolvers, ResidualAlreadyZeroReturnsTheCurrentSolution) {
    constexpr int n = 8;
    std::mt19937 random(4);
    const test::Dense a = test::ShiftedRandomMatrix(n, 6.0, random);
    const ArrayComplex exact = test::RandomVector(n, random);
    for (const KrylovCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto matrix = c.storage(a);
        auto solver = c.make(n, 1, 1e-6, 1e-5, kOwnLimit);
        const Transcript zero =
            RunSolve(*solver, *matrix, nullptr, ArrayComplex(n), ArrayComplex(n));
        for (int i = 1; i <= n; ++i) EXPECT_EQ(zero.x[i], Complex());
        EXPECT_EQ(zero.output.find("WARNING"), std::string::npos);
        EXPECT_NE(zero.output.find(std::string(" ") + c.errorLine +
                                   " error after iteration number 0 was : 0.000000\n"),
                  std::string::npos);
        // The right-hand side of the exact solution as the storage itself
        // multiplies it: the initial guess is (within rounding) the answer.
        const ArrayComplex b = matrix->Multiply(exact);
        const Transcript guessed = RunSolve(*solver, *matrix, nullptr, b, exact);
        EXPECT_LT(test::RelativeError(guessed.x, exact), test::kProductError);
        EXPECT_EQ(guessed.output.find("WARNING"), std::string::npos);
    }
}

// Regression: on the identity the first half step is exact, t = 0 and
// omega = <t, s> / <t, t> was 0 / 0, which made every element NaN.
TEST(KrylovSolvers, ExactHalfStepGivesTheSolutionNotNaN) {
    constexpr int n = 5;
    test::Dense identity(n, std::vector<C>(n));
    for (int i = 0; i < n; ++i) identity[i][i] = 1.0;
    std::mt19937 random(8);
    const ArrayComplex b = test::RandomVector(n, random);
    for (const KrylovCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto matrix = c.storage(identity);
        auto solver = c.make(n, 0, 1e-6, 1e-6, kOwnLimit);
        const Transcript run = RunSolve(*solver, *matrix, nullptr, b, ArrayComplex(n));
        ASSERT_TRUE(AllFinite(run.x));
        // One step on the identity: a few roundings remain.
        EXPECT_LT(test::RelativeError(run.x, b), 1e-14);
        EXPECT_EQ(run.output.find("WARNING"), std::string::npos);
    }
}

// A true breakdown: with the skew matrix [[0, 1], [-1, 0]] and b = (1, 0)
// the first <r~, A p> is 0. The one warning of the solve, in the output file
// and on the console, names it, and the last iterate (the initial guess) is
// returned. The solve ended before its first convergence test, so its
// current change was never measured.
TEST(KrylovSolvers, BreakdownIsAWarningAndKeepsTheLastIterate) {
    const test::Dense skew = {{C(0), C(1)}, {C(-1), C(0)}};
    ArrayComplex b(2);
    b[1] = Complex(1, 0);
    struct Expected {
        const char* context;
        const char* failure;
    };
    const Expected expected[] = {{"BiCGSSolver", "Method failed - BiCG stab"},
                                 {"BlasBiCGSSolver", "Method failed - BiCG stab"},
                                 {"CGSSolver", "Method failed - CGS"}};
    const std::vector<KrylovCase> cases = Cases();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        auto matrix = cases[k].storage(skew);
        auto solver = cases[k].make(2, 0, 1e-6, 1e-6, kOwnLimit);
        const Transcript run = RunSolve(*solver, *matrix, nullptr, b, ArrayComplex(2));
        EXPECT_EQ(run.x[1], Complex());
        EXPECT_EQ(run.x[2], Complex());
        const std::string warning =
            std::string(expected[k].context) +
            " : The solution did not converge: after 1 iterations the average Etan error is "
            "5.000000e-01 (tolerance 1.000000e-06) and the largest relative current change not "
            "measured (tolerance 1.000000e-06); the results are those of the last iterate (the "
            "method broke down: " +
            expected[k].failure + ")";
        EXPECT_NE(run.output.find("\tWARNING " + warning + " \n"), std::string::npos);
        EXPECT_NE(run.console.find("WARNING " + warning + "\n"), std::string::npos);
    }
}

// A preconditioner whose inverse overflows (a factor with a subnormal pivot,
// 1e-310, gives 1e310 = inf) makes no step that is a finite number. The
// solve stops at its first iteration and returns the last finite iterate:
// the initial guess where the previous solution is used; else 0, which
// takes the place of the preconditioner's first guess when that is not a
// finite number. One warning names the breakdown; nothing that is not a
// number is printed.
TEST(KrylovSolvers, PreconditionerThatOverflowsEndsTheSolveWithTheLastFiniteIterate) {
    constexpr int n = 4;
    std::mt19937 random(9);
    const test::Dense a = test::ShiftedRandomMatrix(n, 6.0, random);
    ArrayComplex b = test::RandomVector(n, random);
    b[n] = Complex(1.0, 0.0);
    const ArrayComplex guess = test::RandomVector(n, random);
    test::Dense overflowing(static_cast<std::size_t>(n), std::vector<C>(n));
    for (int i = 0; i < n; ++i) overflowing[i][i] = 1.0;
    overflowing[n - 1][n - 1] = 1e-310;
    auto preconditioner = test::DenseSystem(overflowing);
    testing::internal::CaptureStdout();
    preconditioner->Factor();
    testing::internal::GetCapturedStdout();
    for (const KrylovCase& c : Cases()) {
        for (int usePrevious : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " use previous " + std::to_string(usePrevious));
            auto matrix = c.storage(a);
            auto solver = c.make(n, usePrevious, 1e-6, 1e-6, kOwnLimit);
            const Transcript run = RunSolve(*solver, *matrix, preconditioner.get(), b, guess);
            const ArrayComplex expected = usePrevious != 0 ? guess : ArrayComplex(n);
            for (int i = 1; i <= n; ++i) EXPECT_EQ(run.x[i], expected[i]) << i;
            EXPECT_EQ(test::Occurrences(run.output, "WARNING"), 1) << run.output;
            EXPECT_NE(run.output.find(std::string("\tWARNING ") + c.context +
                                      " : The solution did not converge: after 0 iterations"),
                      std::string::npos)
                << run.output;
            EXPECT_NE(run.console.find("(the method broke down: its next iterate is not a finite "
                                       "number)\n"),
                      std::string::npos)
                << run.console;
            for (const char* notANumber : {"nan", "inf"}) {
                EXPECT_EQ(run.output.find(notANumber), std::string::npos) << notANumber;
            }
        }
    }
}

// With tolerances no iterate can meet, the limit stops the solve: the
// configured one where it is given, else the method's own (2 n iterations
// for BiCGS and CGS, n for BLAS BiCGS). The last iterate is returned with a
// warning, in the output file and on the console, that it did not converge
// and how far it is from the tolerances.
TEST(KrylovSolvers, IterationLimitsHoldAndAnUnconvergedEndIsWarned) {
    constexpr int n = 10;
    std::mt19937 random(12);
    const test::Dense a = test::ShiftedRandomMatrix(n, 0.5, random);
    const ArrayComplex b = test::RandomVector(n, random);
    for (const KrylovCase& c : Cases()) {
        for (int configured : {kOwnLimit, 7, 25}) {
            SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(configured));
            auto matrix = c.storage(a);
            auto solver = c.make(n, 0, -1.0, -1.0, configured);
            const Transcript run = RunSolve(*solver, *matrix, nullptr, b, ArrayComplex(n));
            const int limit = configured > 0 ? configured : c.iterationsPerUnknown * n;
            EXPECT_NE(
                run.output.find(std::string(" ") + c.errorLine + " error after iteration number " +
                                std::to_string(limit) + " was"),
                std::string::npos);
            EXPECT_EQ(test::Occurrences(run.output, "\nIteration "), limit);
            const std::string warning =
                std::string(c.context) + " : The solution did not converge: after " +
                std::to_string(limit) + " iterations the average Etan error is ";
            EXPECT_EQ(test::Occurrences(run.output, "\tWARNING " + warning), 1) << run.output;
            EXPECT_EQ(test::Occurrences(run.console, "WARNING " + warning), 1) << run.console;
            EXPECT_NE(run.console.find("(tolerance -1.000000e+00); the results are those of the "
                                       "last iterate\n"),
                      std::string::npos);
        }
    }
}

// A solve that meets the tolerances ends without a warning.
TEST(KrylovSolvers, ConvergedSolveIsNotWarned) {
    constexpr int n = 10;
    std::mt19937 random(13);
    const test::Dense a = test::ShiftedRandomMatrix(n, 8.0, random);
    const ArrayComplex b = test::RandomVector(n, random);
    for (const KrylovCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto matrix = c.storage(a);
        auto solver = c.make(n, 0, 1e-12, 1e-11, kOwnLimit);
        const Transcript run = RunSolve(*solver, *matrix, nullptr, b, ArrayComplex(n));
        EXPECT_EQ(run.output.find("WARNING"), std::string::npos);
        EXPECT_EQ(run.console.find("WARNING"), std::string::npos);
    }
}

// Regression: the BLAS BiCGS solver never ran its multiply and precondition
// watches and CGS none of its watches, so the timing block after a good
// solve read idle watches and put "Watch error" lines on the console. With
// and without a preconditioner, every watch it reads has run.
TEST(KrylovSolvers, TimingBlockAfterASolveReadsOnlyWatchesThatRan) {
    constexpr int n = 10;
    std::mt19937 random(17);
    const test::Dense a = test::ShiftedRandomMatrix(n, 8.0, random);
    const ArrayComplex b = test::RandomVector(n, random);
    test::Dense shift(static_cast<std::size_t>(n), std::vector<C>(n));
    for (int i = 0; i < n; ++i) shift[i][i] = a[i][i];
    auto preconditioner = test::DenseSystem(shift);
    preconditioner->Factor();
    for (const KrylovCase& c : Cases()) {
        for (BaseLinearSystem* m : {static_cast<BaseLinearSystem*>(nullptr),
                                    static_cast<BaseLinearSystem*>(preconditioner.get())}) {
            SCOPED_TRACE(std::string(c.name) + (m == nullptr ? "" : " preconditioned"));
            auto matrix = c.storage(a);
            auto solver = c.make(n, 0, 1e-12, 1e-11, kOwnLimit);
            RunSolve(*solver, *matrix, m, b, ArrayComplex(n));
            test::OutputCapture output;
            testing::internal::CaptureStdout();
            solver->PrintTiming();
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            EXPECT_NE(output.Text().find("\t\tTotal Matrix Solution Time = "), std::string::npos);
        }
    }
}

TEST(KrylovSolvers, FirstGuessFromThePreconditionerUnlessThePreviousSolutionIsUsed) {
    constexpr int n = 4;
    std::mt19937 random(6);
    const test::Dense a = test::ShiftedRandomMatrix(n, 6.0, random);
    const ArrayComplex b = test::RandomVector(n, random);
    auto preconditioner = test::DenseSystem(a);
    preconditioner->Factor();
    const std::string firstGuess =
        "\tUsing SIM preconditioner to get first guess at currents in  \n";
    for (const KrylovCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto matrix = c.storage(a);
        for (int usePrevious : {0, 1}) {
            auto solver = c.make(n, usePrevious, 1e-5, 1e-5, kOwnLimit);
            const Transcript run =
                RunSolve(*solver, *matrix, preconditioner.get(), b, ArrayComplex(n));
            const std::size_t guess = run.output.find(firstGuess);
            const std::size_t start = run.output.find(" Starting ");
            ASSERT_NE(start, std::string::npos);
            if (usePrevious == 0) {
                EXPECT_LT(guess, start);
            } else {
                EXPECT_EQ(guess, std::string::npos);
            }
        }
    }
}

TEST(KrylovSolvers, StartAndSettingsLines) {
    constexpr int n = 3;
    std::mt19937 random(2);
    const test::Dense a = test::ShiftedRandomMatrix(n, 4.0, random);
    ArrayComplex b(n);
    b[1] = Complex(3, 4);  // e = |b| / n = 5 / 3
    const char* starts[] = {"\t Starting EtanError for BiCGS = 1.666667 \n",
                            "\t Starting normalised error for BiCGS = 1.666667 \n",
                            "\t Starting EtanError for CGS = 1.666667 \n"};
    const char* names[] = {"\t\t Bi-conjugate gradient stabilised solver \n\t\tEtan Tolerance",
                           "\t\t Bi-conjugate gradient stabilised BLAS solver \n\t\tEtan Tolerance",
                           "\t\t Conjugate gradient squared solver \n\t\tETan Tolerance"};
    const std::vector<KrylovCase> cases = Cases();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        auto matrix = cases[k].storage(a);
        auto solver = cases[k].make(n, 1, 0.25, 0.5, kOwnLimit);
        const Transcript run = RunSolve(*solver, *matrix, nullptr, b, ArrayComplex(n));
        EXPECT_EQ(run.output.rfind(starts[k], 0), 0u);
        EXPECT_NE(run.console.find(starts[k]), std::string::npos);
        test::OutputCapture output;
        solver->PrintSettings();
        EXPECT_EQ(output.Text(),
                  std::string("\t---------------------- Solver Settings -------------------------\n"
                              "\t\n") +
                      names[k] +
                      " = 0.250000 \n"
                      "\t\tElement Tolerance = 0.500000 \n"
                      "\t\n"
                      "\t----------------------------------------------------------------\n"
                      "\t\n");
    }
}

TEST(KrylovSolvers, BlasBiCGSNeedsTheBlasStorage) {
    BlasBiCGSSolver solver(2, 0, 0, 10, 1e-3, 1e-3, "UNDEFINED", "Full");
    FullMatrix full(2, 4, 1);
    BlasFullMatrix blas(2, 4, 1);
    EXPECT_EQ(solver.Accepts(full), 0);
    EXPECT_EQ(solver.Accepts(blas), 1);
    EXPECT_EQ(solver.IsDirect(), 0);
    EXPECT_THROW(solver.Solve(full, nullptr, ArrayComplex(2), ArrayComplex(2)), FatalError);
}

// The BLAS solver's vector kernels, reached as its iteration reaches them.
class BlasKernels : public BlasBiCGSSolver {
public:
    BlasKernels() : BlasBiCGSSolver(0, 0, 0, 0, 1e-3, 1e-3, "UNDEFINED", "Full") {}
    using BlasBiCGSSolver::Axpy;
    using BlasBiCGSSolver::Copy;
};

// OpenBLAS shares a long axpy among as many threads as OpenMP's count when it
// is called outside a parallel region, and maps a buffer for each thread
// beyond those it holds: unchecked, under an address-space limit it waited
// without end for one. The kernels leave OpenBLAS on the threads it holds
// and OpenMP's count as it was, and still compute y + a x.
TEST(KrylovSolvers, BlasKernelsKeepOpenBLASOnTheThreadsItHolds) {
    const int pool = omp_get_max_threads();
    const int held = openblas_get_num_threads();
    openblas_set_num_threads(1);
    omp_set_num_threads(4);
    // Beyond the 10,000 elements from which OpenBLAS shares an axpy.
    const std::size_t n = 20000;
    ArrayComplex x(n);
    ArrayComplex y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x.Data()[i] = Complex(static_cast<double>(i), 1.0);
        y.Data()[i] = Complex(1.0, -static_cast<double>(i));
    }
    BlasKernels kernels;
    kernels.Axpy(Complex(0.0, 2.0), x, y);
    ArrayComplex copy(n);
    kernels.Copy(y, copy);
    EXPECT_EQ(openblas_get_num_threads(), 1);
    EXPECT_EQ(omp_get_max_threads(), 4);
    // 1 - j i + 2j (i + j) = -1 + j i, exact in double.
    for (std::size_t i = 0; i < n; i += 997) {
        EXPECT_EQ(copy.Data()[i].re, -1.0) << i;
        EXPECT_EQ(copy.Data()[i].im, static_cast<double>(i)) << i;
    }
    openblas_set_num_threads(held);
    omp_set_num_threads(pool);
}

}  // namespace
}  // namespace orvo
