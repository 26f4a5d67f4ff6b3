// The dense storage's single-precision factorisation with refined solutions
// (BlasFullMatrix with MixedPrecisionLU): solutions as accurate as those of
// the double-precision factorisation, measured by the backward error that
// LAPACK's mixed-precision solver aims at, and the fall-back to double
// precision where refinement cannot serve.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "BlasFullMatrix.h"
#include "BlasLUSolver.h"
#include "LinearSystem.h"
#include "MatrixTestSupport.h"

namespace orvo {
namespace {

using test::Dense;

// Order of the test systems: above BlasFullMatrix::kRefinedOrder, small
// enough to cost milliseconds.
constexpr int kOrder = 200;
constexpr double kRoundingUnit = DBL_EPSILON / 2.0;

// max |b - A x|_i / (||A||_inf max |x|_i), moduli as |re| + |im| and the
// residual summed in extended precision, so that the measure is that of x
// and not of the test's own rounding.
double BackwardError(const Dense& a, const ArrayComplex& x, const ArrayComplex& b) {
    const std::size_t n = a.size();
    const auto modulus = [](const auto& v) { return std::fabs(v.real()) + std::fabs(v.imag()); };
    long double largestResidual = 0.0L;
    long double largestX = 0.0L;
    long double norm = 0.0L;
    for (std::size_t i = 0; i < n; ++i) {
        std::complex<long double> r(b[i + 1].re, b[i + 1].im);
        long double rowSum = 0.0L;
        for (std::size_t j = 0; j < n; ++j) {
            const std::complex<long double> aij(a[i][j].real(), a[i][j].imag());
            r -= aij * std::complex<long double>(x[j + 1].re, x[j + 1].im);
            rowSum += std::abs(aij);
        }
        largestResidual = std::max(largestResidual, modulus(r));
        largestX = std::max<long double>(largestX, modulus(std::complex<double>(x[i + 1].re,
                                                                                x[i + 1].im)));
        norm = std::max(norm, rowSum);
    }
    return static_cast<double>(largestResidual / (norm * largestX));
}

// The backward error that refinement stops at, sqrt(n) u; the residual it
// tests is itself rounded (a few u relative to |A| |x|), hence the factor 2.
double RefinedBackwardErrorBound(int n) { return 2.0 * std::sqrt(double(n)) * kRoundingUnit; }

// A LinearSystem of order n on a BlasFullMatrix and a BlasLUSolver, filled
// with a; the solver stays reachable for its counts.
struct DenseSystem {
    DenseSystem(const Dense& a, BlasFullMatrix::FactorPrecision precision) {
        const int n = static_cast<int>(a.size());
        auto storage = std::make_unique<BlasFullMatrix>(n, std::int64_t(n) * n, 1, precision);
        auto lu = std::make_unique<BlasLUSolver>(n, 0, "Dense");
        matrix = storage.get();
        solver = lu.get();
        system = std::make_unique<LinearSystem>(n, std::int64_t(n) * n, std::move(lu),
                                                std::move(storage), 0, "FULL", "Dense");
        test::Fill(*system, a);
    }
    std::unique_ptr<LinearSystem> system;
    BlasFullMatrix* matrix;
    BlasLUSolver* solver;
};

// Three right-hand sides on one single-precision factorisation, each
// refined to the backward error of a double-precision solve; the solutions
// then agree with the known ones as a double solve's do (a condition number
// of a few 1e3 to 1e4 for a random matrix of this order: cond u near 1e-12).
// The order leaves room for the passes of three solves (400 / 32 = 12).
TEST(RefinedSolve, ReachesTheDoubleBackwardError) {
    const int n = 400;
    std::mt19937 random(200);
    const Dense a = test::RandomMatrix(n, random);
    DenseSystem dense(a, BlasFullMatrix::FactorPrecision::kRefinedSingle);
    dense.system->Factor();
    ASSERT_TRUE(dense.matrix->HasSingleFactors());
    for (int k = 1; k <= 3; ++k) {
        const ArrayComplex expected = test::RandomVector(n, random);
        const ArrayComplex b = test::Product(a, expected);
        const ArrayComplex x = dense.system->Solve(b, ArrayComplex(n));
        EXPECT_LE(BackwardError(a, x, b), RefinedBackwardErrorBound(n)) << "solve " << k;
        EXPECT_LT(test::RelativeError(x, expected), test::kDirectSolveError) << "solve " << k;
    }
    EXPECT_EQ(dense.solver->RefinedSolutions(), 3);
    EXPECT_EQ(dense.solver->DoublePrecisionRefactorings(), 0);
    test::OutputCapture output;
    dense.solver->PrintTiming();
    EXPECT_NE(output.Text().find("\t\tSolutions Refined from Single Precision = 3 \n"
                                 "\t\tRefactorings in Double Precision = 0 \n"),
              std::string::npos);
}

// Column n nearly equal to column 1 (a difference of 1e-9): a condition
// number near 1e10, far beyond single precision's 1 / 6e-8. Refinement does
// not converge, the first solve factors the matrix in double precision and
// every solve meets the double backward error; the second solve uses the
// double factors without refactoring.
TEST(RefinedSolve, IllConditionedMatrixFallsBackToDouble) {
    std::mt19937 random(3);
    Dense a = test::RandomMatrix(kOrder, random);
    std::uniform_real_distribution<double> part(-1.0, 1.0);
    for (auto& row : a) row.back() = row.front() + 1e-9 * std::complex<double>(part(random), 0.0);
    DenseSystem dense(a, BlasFullMatrix::FactorPrecision::kRefinedSingle);
    dense.system->Factor();
    ASSERT_TRUE(dense.matrix->HasSingleFactors());
    for (int k = 1; k <= 2; ++k) {
        const ArrayComplex b = test::RandomVector(kOrder, random);
        const ArrayComplex x = dense.system->Solve(b, ArrayComplex(kOrder));
        EXPECT_LE(BackwardError(a, x, b), RefinedBackwardErrorBound(kOrder)) << "solve " << k;
        EXPECT_FALSE(dense.matrix->HasSingleFactors());
    }
    EXPECT_EQ(dense.solver->RefinedSolutions(), 0);
    EXPECT_EQ(dense.solver->DoublePrecisionRefactorings(), 1);
    test::OutputCapture output;
    dense.solver->PrintTiming();
    EXPECT_NE(output.Text().find("\t\tRefactorings in Double Precision = 1 \n"
                                 "\t\tDouble Precision Refactoring Time = "),
              std::string::npos);
}

// Many right-hand sides (a plane-wave sweep): once the refinements have
// taken the passes that cost about one double factorisation (200 / 32 = 6
// here, two or three solves), the matrix is factored in double precision
// once and the remaining solves use those factors; every solution meets the
// double backward error.
TEST(RefinedSolve, ManyRightHandSidesMoveToDoubleFactors) {
    std::mt19937 random(11);
    const Dense a = test::RandomMatrix(kOrder, random);
    DenseSystem dense(a, BlasFullMatrix::FactorPrecision::kRefinedSingle);
    dense.system->Factor();
    const int solves = 8;
    for (int k = 1; k <= solves; ++k) {
        const ArrayComplex b = test::RandomVector(kOrder, random);
        const ArrayComplex x = dense.system->Solve(b, ArrayComplex(kOrder));
        EXPECT_LE(BackwardError(a, x, b), RefinedBackwardErrorBound(kOrder)) << "solve " << k;
    }
    EXPECT_GE(dense.solver->RefinedSolutions(), 2);
    EXPECT_LT(dense.solver->RefinedSolutions(), solves);
    EXPECT_EQ(dense.solver->DoublePrecisionRefactorings(), 1);
    EXPECT_FALSE(dense.matrix->HasSingleFactors());
    // The next fill and factorisation start with single factors again.
    test::Fill(*dense.system, a);
    dense.system->Factor();
    EXPECT_TRUE(dense.matrix->HasSingleFactors());
}

// Where single precision cannot hold the matrix or serve it, the matrix is
// factored in double precision at once and solves as before: a storage made
// for double precision, an order below kRefinedOrder, and an element beyond
// the range of single precision.
TEST(RefinedSolve, DoubleFactorsWhereSingleCannotServe) {
    struct Case {
        const char* what;
        int n;
        BlasFullMatrix::FactorPrecision precision;
        double largeElement;
    };
    const Case cases[] = {
        {"double storage", kOrder, BlasFullMatrix::FactorPrecision::kDouble, 0.0},
        {"small order", BlasFullMatrix::kRefinedOrder - 1,
         BlasFullMatrix::FactorPrecision::kRefinedSingle, 0.0},
        {"element beyond single range", kOrder, BlasFullMatrix::FactorPrecision::kRefinedSingle,
         1e39},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        Dense a = test::RandomMatrix(c.n, random);
        if (c.largeElement != 0.0) a[1][1] = c.largeElement;
        DenseSystem dense(a, c.precision);
        dense.system->Factor();
        EXPECT_FALSE(dense.matrix->HasSingleFactors()) << c.what;
        const ArrayComplex expected = test::RandomVector(c.n, random);
        const ArrayComplex b = test::Product(a, expected);
        const ArrayComplex x = dense.system->Solve(b, ArrayComplex(c.n));
        EXPECT_LE(BackwardError(a, x, b), RefinedBackwardErrorBound(c.n)) << c.what;
        EXPECT_EQ(dense.solver->RefinedSolutions(), 0) << c.what;
    }
}

}  // namespace
}  // namespace orvo
