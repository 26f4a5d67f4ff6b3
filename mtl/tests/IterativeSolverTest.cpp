// How a solve of every iterative solver ends: at the configured iteration
// limit (the method's own without one), and, short of its tolerances, with
// its last iterate and one warning, in the output file and on the console,
// that gives this solve's figures. The figures are checked against the
// residual and the change of the iterates computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "BiCGSSolver.h"
#include "BlasFullMatrix.h"
#include "SIMSolver.h"
#include "SparseTestSupport.h"

namespace orvo {
namespace {

using C = std::complex<double>;

// The configuration's default: no iteration limit of its own.
constexpr int kOwnLimit = 0;
// Tolerances no iterate meets: only the limit ends the solve.
constexpr double kUnreachable = -1.0;
// A SIM check iteration beyond every limit below, so that only the limit
// (not the slow-convergence test) ends a SIM solve.
constexpr int kNoCheck = 1000;

struct SolverCase {
    const char* name;
    const char* context;       // the class name of its warnings
    int iterationsPerUnknown;  // the method's own iteration limit over n
    bool sim;                  // iterates with the sparse system M; cannot break down
    std::function<std::unique_ptr<IterativeSolver>(int n, double etan, double element, int limit)>
        make;
};

std::vector<SolverCase> Cases() {
    return {
        {"BiCGS", "BiCGSSolver", 2, false,
         [](int n, double etan, double element, int limit) {
             return std::make_unique<BiCGSSolver>(n, 0, 0, limit, etan, element, "UNDEFINED",
                                                  "Full");
         }},
        {"BLAS BiCGS", "BlasBiCGSSolver", 1, false,
         [](int n, double etan, double element, int limit) {
             return std::make_unique<BlasBiCGSSolver>(n, 0, 0, limit, etan, element, "UNDEFINED",
                                                      "Full");
         }},
        {"CGS", "CGSSolver", 2, false,
         [](int n, double etan, double element, int limit) {
             return std::make_unique<CGSSolver>(n, 0, 0, limit, etan, element, "UNDEFINED", "Full");
         }},
        {"SIM", "SIMSolver", 1, true,
         [](int n, double etan, double element, int limit) {
             return std::make_unique<SIMSolver>(n, 0, limit, 0, kNoCheck, 1.0, 0.0, 0.1, etan,
                                                element, "UNDEFINED", "Full");
         }},
        {"SIM2", "SIMSolver2", 1, true,
         [](int n, double etan, double element, int limit) {
             return std::make_unique<SIMSolver2>(n, 0, limit, etan, element, "UNDEFINED", "Full");
         }},
    };
}

// Console and output file of one solve.
struct Transcript {
    ArrayComplex x{0};
    std::string console;
    std::string output;
};

// The tridiagonal band of a: the near-neighbour part the SIM solvers take
// as their sparse system.
test::Dense Band(const test::Dense& a) {
    test::Dense band(a.size(), std::vector<C>(a.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = (i > 0 ? i - 1 : 0); j < a.size() && j <= i + 1; ++j) {
            band[i][j] = a[i][j];
        }
    }
    return band;
}

// Solves a x = b: the storage is BLAS for every solver (BLAS BiCGS needs
// it), the sparse system of the SIM solvers m (the band of a where empty),
// factored by the dense LU; the Krylov solvers start from 0 without one.
Transcript Solve(IterativeSolver& solver, bool sim, const test::Dense& a, const ArrayComplex& b,
                 const test::Dense& m = {}) {
    const int n = static_cast<int>(a.size());
    BlasFullMatrix matrix(n, static_cast<std::int64_t>(n) * n, 1);
    test::Fill(matrix, a);
    auto sparse = test::DenseSystem(m.empty() ? Band(a) : m);
    sparse->Factor();
    test::OutputCapture output;
    testing::internal::CaptureStdout();
    Transcript transcript;
    transcript.x = solver.Solve(matrix, sim ? sparse.get() : nullptr, b, ArrayComplex(b.Size()));
    transcript.console = testing::internal::GetCapturedStdout();
    transcript.output = output.Text();
    return transcript;
}

// The figures of an unconverged warning: iterations -1 where text has none.
struct Warning {
    int iterations = -1;
    double etanError = NAN;
    std::string change;  // the largest relative current change as written
};

Warning FindWarning(const std::string& text, const std::string& context) {
    const std::string head = "WARNING " + context + " : The solution did not converge: after ";
    const std::size_t at = text.find(head);
    Warning warning;
    if (at == std::string::npos) return warning;
    char change[64] = "";
    std::sscanf(text.c_str() + at + head.size(),
                "%d iterations the average Etan error is %lf (tolerance %*f) and the largest "
                "relative current change %63[^(]",
                &warning.iterations, &warning.etanError, change);
    warning.change = change;
    if (!warning.change.empty() && warning.change.back() == ' ') warning.change.pop_back();
    return warning;
}

// The average modulus of b - a x, summed in double.
double AverageResidual(const test::Dense& a, const ArrayComplex& b, const ArrayComplex& x) {
    const ArrayComplex product = test::Product(a, x);
    double sum = 0.0;
    for (std::size_t i = 1; i <= b.Size(); ++i) sum += Abs(b[i] - product[i]);
    return sum / static_cast<double>(b.Size());
}

// The largest |(x[i] - previous[i]) / x[i]| over the non-zero x[i].
double LargestChange(const ArrayComplex& x, const ArrayComplex& previous) {
    double largest = 0.0;
    for (std::size_t i = 1; i <= x.Size(); ++i) {
        if (x[i].re == 0.0 && x[i].im == 0.0) continue;
        largest = std::max(largest, Abs((x[i] - previous[i]) / x[i]));
    }
    return largest;
}

bool AllFinite(const ArrayComplex& x) {
    for (std::size_t i = 1; i <= x.Size(); ++i) {
        if (!std::isfinite(x[i].re) || !std::isfinite(x[i].im)) return false;
    }
    return true;
}

// The warning prints 7 significant digits.
constexpr double kPrintedDigits = 1e-6;

void ExpectPrinted(double printed, double computed) {
    EXPECT_NEAR(printed, computed, 2 * kPrintedDigits * std::abs(computed));
}

// The Krylov methods update their residual instead of forming b - A x: the
// two part by rounding, about n u |A| |x| (test::kProductError here), which
// shows once a solve has reached the solution to the last digits.
void ExpectPrintedResidual(double printed, double computed) {
    EXPECT_NEAR(printed, computed, 2 * kPrintedDigits * std::abs(computed) + test::kProductError);
}

class IterativeSolvers : public testing::Test {
protected:
    static constexpr int kN = 6;
    IterativeSolvers() {
        std::mt19937 random(53);
        // A shift of 0.5 leaves these systems far from every tolerance
        // after a few iterations; a shift of 8 makes them converge fast.
        hard_ = test::ShiftedRandomMatrix(kN, 0.5, random);
        hardRhs_ = test::RandomVector(kN, random);
        other_ = test::ShiftedRandomMatrix(kN, 0.5, random);
        otherRhs_ = test::RandomVector(kN, random);
        easy_ = test::ShiftedRandomMatrix(kN, 8.0, random);
        easyRhs_ = test::RandomVector(kN, random);
    }

    test::Dense hard_, other_, easy_;
    ArrayComplex hardRhs_{kN}, otherRhs_{kN}, easyRhs_{kN};
};

// Regression: the SIM solvers took the raw configured maximum (one pass
// without one, and one pass beyond a configured limit) and never warned.
// Every solver now stops at the limit, and its one warning gives the
// average residual of the iterate it returns and the largest change from
// the iterate before (that of a solve stopped one iteration earlier).
TEST_F(IterativeSolvers, StopAtTheLimitAndWarnWithTheLastIteratesFigures) {
    for (const SolverCase& c : Cases()) {
        for (int configured : {kOwnLimit, 1, 5}) {
            SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(configured));
            const int limit = configured > 0 ? configured : c.iterationsPerUnknown * kN;
            auto solver = c.make(kN, kUnreachable, kUnreachable, configured);
            const Transcript run = Solve(*solver, c.sim, hard_, hardRhs_);
            ASSERT_TRUE(AllFinite(run.x));
            EXPECT_EQ(test::Occurrences(run.output, "\nIteration "), limit);
            EXPECT_EQ(test::Occurrences(run.output, "WARNING"), 1) << run.output;
            EXPECT_EQ(test::Occurrences(run.console, "WARNING"), 1) << run.console;
            EXPECT_NE(run.console.find("; the results are those of the last iterate\n"),
                      std::string::npos);
            const Warning warning = FindWarning(run.output, c.context);
            EXPECT_EQ(warning.iterations, limit);
            ExpectPrintedResidual(warning.etanError, AverageResidual(hard_, hardRhs_, run.x));
            ArrayComplex previous(kN);
            if (limit > 1) {
                auto shorter = c.make(kN, kUnreachable, kUnreachable, limit - 1);
                previous = Solve(*shorter, c.sim, hard_, hardRhs_).x;
            }
            ExpectPrinted(std::stod(warning.change), LargestChange(run.x, previous));
        }
    }
}

// A solve that meets the tolerances reaches the dense LU solution and is not
// warned of.
TEST_F(IterativeSolvers, ConvergedSolveIsNotWarned) {
    for (const SolverCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto solver = c.make(kN, 1e-12, 1e-11, 200);
        const Transcript run = Solve(*solver, c.sim, easy_, easyRhs_);
        // Stopped once the average residual is below 1e-12 and no element
        // changes by more than 1e-11 of itself: within 1e-10.
        EXPECT_LT(test::RelativeError(run.x, test::DenseLUSolution(easy_, easyRhs_)), 1e-10);
        EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
        EXPECT_EQ(run.console.find("WARNING"), std::string::npos) << run.console;
    }
}

// Two unconverged solves by one solver: each warns once, with its own
// iterate's residual and its own last change.
TEST_F(IterativeSolvers, EachSolveWarnsWithItsOwnFigures) {
    for (const SolverCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto solver = c.make(kN, kUnreachable, kUnreachable, 3);
        const test::Dense* systems[] = {&hard_, &other_};
        const ArrayComplex* rightHandSides[] = {&hardRhs_, &otherRhs_};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k + 1);
            const Transcript run = Solve(*solver, c.sim, *systems[k], *rightHandSides[k]);
            EXPECT_EQ(test::Occurrences(run.output, "WARNING"), 1);
            EXPECT_EQ(test::Occurrences(run.console, "WARNING"), 1);
            const Warning warning = FindWarning(run.output, c.context);
            EXPECT_EQ(warning.iterations, 3);
            ExpectPrintedResidual(warning.etanError,
                                  AverageResidual(*systems[k], *rightHandSides[k], run.x));
            const std::string lastChange = "Max current change of " + warning.change + " on";
            EXPECT_EQ(run.output.rfind("Max current change of "), run.output.rfind(lastChange));
        }
    }
}

// Regression: an iterate that overflowed was iterated on to the limit and
// returned, with a warning whose figures were not numbers; a preconditioner
// inside a Krylov solve handed the NaN on to every later iteration. Every
// solver now stops at the first iterate that is not a finite number and
// returns the one before, with one warning that names the breakdown and
// gives that iterate's figures.
// SIM and SIM2 with A = 1e300 I and M = I: the first iterate is b, its
// residual about -1e300 b; the second iterate is about -1e300 b, and its
// residual overflows. BiCGS and CGS from 0 with b of about 1e200: <r~, r>
// overflows at the first iteration, which gives a NaN step.
TEST_F(IterativeSolvers, IterateThatIsNotFiniteEndsTheSolveWithTheOneBefore) {
    test::Dense huge(kN, std::vector<C>(kN)), identity(kN, std::vector<C>(kN));
    for (std::size_t i = 0; i < kN; ++i) {
        huge[i][i] = 1e300;
        identity[i][i] = 1.0;
    }
    ArrayComplex hugeRhs(kN);
    for (std::size_t i = 1; i <= kN; ++i) hugeRhs[i] = 1e200 * hardRhs_[i];
    for (const SolverCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const test::Dense& a = c.sim ? huge : hard_;
        const ArrayComplex& b = c.sim ? hardRhs_ : hugeRhs;
        // The last finite iterate: b after one SIM iteration, the start 0
        // of the Krylov solvers.
        const ArrayComplex expected = c.sim ? hardRhs_ : ArrayComplex(kN);
        const int iterations = c.sim ? 1 : 0;
        auto solver = c.make(kN, 1e-6, 1e-6, 6);
        const Transcript run = Solve(*solver, c.sim, a, b, identity);
        for (std::size_t i = 1; i <= kN; ++i) EXPECT_EQ(run.x[i], expected[i]) << i;
        EXPECT_EQ(test::Occurrences(run.output, "WARNING"), 1) << run.output;
        EXPECT_EQ(test::Occurrences(run.console, "WARNING"), 1) << run.console;
        const Warning warning = FindWarning(run.output, c.context);
        EXPECT_EQ(warning.iterations, iterations);
        ExpectPrinted(warning.etanError, AverageResidual(a, b, expected));
        // The fresh solver's previous solution is 0: b changed by all of
        // itself; a solve that never iterated measured no change.
        EXPECT_EQ(warning.change, c.sim ? "1.000000e+00" : "not measured");
        EXPECT_NE(run.output.find("; the results are those of the last iterate (the method broke "
                                  "down: its next iterate is not a finite number) \n"),
                  std::string::npos)
            << run.output;
        // Nothing after the first iterate that is not finite was computed
        // from it, and none of it was printed.
        EXPECT_EQ(test::Occurrences(run.output, "\nIteration "), iterations);
        for (const char* notANumber : {"nan", "inf"}) {
            EXPECT_EQ(run.output.find(notANumber), std::string::npos) << notANumber;
            EXPECT_EQ(run.console.find(notANumber), std::string::npos) << notANumber;
        }
    }
}

// Regression: a Krylov solve that broke down before its first convergence
// test printed the breakdown and then "did not converge" with the largest
// change of the solver's previous solve (0 from a fresh solver). The skew
// system [[0, 1], [-1, 0]] (three times on the diagonal) with b = e1 breaks
// down at once: <r~, A r> = 0. One warning names the breakdown, gives the
// residual of the initial guess 0 (|b| / n) and no change, which was never
// measured.
TEST_F(IterativeSolvers, BreakdownIsOneWarningWithoutAnUnmeasuredFigure) {
    test::Dense skew(kN, std::vector<C>(kN));
    for (std::size_t i = 0; i < kN; i += 2) {
        skew[i][i + 1] = 1.0;
        skew[i + 1][i] = -1.0;
    }
    ArrayComplex b(kN);
    b[1] = Complex(1, 0);
    const std::string failure[] = {"Method failed - BiCG stab", "Method failed - BiCG stab",
                                   "Method failed - CGS"};
    const std::vector<SolverCase> cases = Cases();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const SolverCase& c = cases[k];
        if (c.sim) continue;
        SCOPED_TRACE(c.name);
        auto solver = c.make(kN, 1e-6, 1e-6, 3);
        ASSERT_NE(FindWarning(Solve(*solver, false, hard_, hardRhs_).output, c.context).change,
                  "not measured");
        const Transcript run = Solve(*solver, false, skew, b);
        for (std::size_t i = 1; i <= kN; ++i) EXPECT_EQ(run.x[i], Complex());
        EXPECT_EQ(test::Occurrences(run.output, "WARNING"), 1) << run.output;
        EXPECT_EQ(test::Occurrences(run.console, "WARNING"), 1) << run.console;
        const std::string warning =
            "WARNING " + std::string(c.context) +
            " : The solution did not converge: after 1 iterations the average Etan error is "
            "1.666667e-01 (tolerance 1.000000e-06) and the largest relative current change not "
            "measured (tolerance 1.000000e-06); the results are those of the last iterate (the "
            "method broke down: " +
            failure[k] + ")";
        EXPECT_NE(run.output.find("\t" + warning + " \n"), std::string::npos) << run.output;
        EXPECT_NE(run.console.find(warning + "\n"), std::string::npos) << run.console;
    }
}

}  // namespace
}  // namespace orvo
