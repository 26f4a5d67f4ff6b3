#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "BlasLUSolver.h"
#include "CRSILUSolver.h"
#include "CRSMatrix.h"
#include "FullLUSolver.h"
#include "FullMatrix.h"
#include "IterativeSolver.h"
#include "LinearSystem.h"
#include "LookupTable.h"
#include "MatrixTestSupport.h"
#include "ReportError.h"

namespace orvo {
namespace {

// An iterative solver whose iteration count the test sets.
class CountingSolver : public IterativeSolver {
public:
    CountingSolver(int n, double etanTolerance, double elementTolerance)
        : IterativeSolver(n, 0, 100, etanTolerance, elementTolerance, "UNDEFINED", "Test") {}
    ArrayComplex Solve(Matrix&, BaseLinearSystem*, const ArrayComplex& b,
                       const ArrayComplex&) override {
        return b;
    }
    void PrintSettings() override {}
    void SetIteration(int iteration) { iteration_ = iteration; }
};

ArrayComplex Vector(std::initializer_list<Complex> values) {
    ArrayComplex v(values.size());
    std::size_t i = 1;
    for (const Complex& value : values) v[i++] = value;
    return v;
}

// The first call of a solve only records the solution. The second compares:
// x = (1, 2, 4) then (2, 0, 4) changes element 1 by |(2 - 1) / 2| = 0.5,
// skips the zero element 2 but divides the average by all 3 unknowns; the
// residual (3 + 4j, 0, 0) averages 5 / 3. Meeting a tolerance exactly counts.
TEST(IterativeSolverConvergence, ReportsChangesAgainstThePreviousSolution) {
    const ArrayComplex residual = Vector({Complex(3, 4), Complex(), Complex()});
    struct Case {
        double etanTolerance;
        double elementTolerance;
        int converged;
    };
    const Case cases[] = {{5.0 / 3.0, 0.5, 1}, {1.6, 0.5, 0}, {2.0, 0.4, 0}};
    for (const Case& c : cases) {
        CountingSolver solver(3, c.etanTolerance, c.elementTolerance);
        double averageError = -1.0;
        test::OutputCapture output;
        testing::internal::CaptureStdout();
        EXPECT_EQ(solver.ReportConvergence(Vector({Complex(1, 0), Complex(2, 0), Complex(4, 0)}),
                                           residual, averageError),
                  0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(output.Text(), "");
        EXPECT_DOUBLE_EQ(averageError, 5.0 / 3.0);

        solver.SetIteration(1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(solver.ReportConvergence(Vector({Complex(2, 0), Complex(), Complex(4, 0)}),
                                           residual, averageError),
                  c.converged);
        const std::string lines =
            "Max current change of 5.000000e-01 on segment 1 \n"
            "Average current change  = 1.666667e-01 \n"
            "Average Etan error = 1.666667e+00 \n";
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Iteration 1\n" + lines);
        EXPECT_EQ(output.Text(), "\nIteration 1 \n" + lines);
    }
}

// A solver never asked to solve (the preconditioner's, under a direct full
// solver) has spent no time, and its watches are not read: reading them
// printed "Watch error" lines on a good run.
TEST(IterativeSolverTiming, ShowsOnlyTheWatchesThatRan) {
    CountingSolver solver(2, 0, 0);
    test::OutputCapture output;
    testing::internal::CaptureStdout();
    solver.PrintTiming();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(output.Text(),
              "\t------------------ Iterative Solver Timing ---------------------\n"
              "\t\n"
              "\t\tSolver Name =  \n"
              "\t\tRest of Solution Time      = 0.000000 \n"
              "\t\tTotal Matrix Solution Time = 0.000000 \n"
              "\t\n"
              "\t----------------------------------------------------------------\n"
              "\t\n");
    EXPECT_EQ(solver.IsDirect(), 0);
}

TEST(DirectSolvers, SettingsAndTimingBlocks) {
    FullLUSolver full(2, 0, "Default");
    BlasLUSolver blas(2, 0, "DenseMatrix");
    CRSILUSolver ilu(2, 0, "sparseMatrix");
    const std::pair<Solver*, std::string> cases[] = {{&full, "\t\tDefault LU Solver \n"},
                                                     {&blas, "\t\tDenseMatrix Blas LU Solver \n"},
                                                     {&ilu, "\t\tsparseMatrix CRS-ILU Solver \n"}};
    for (const auto& [solver, nameLine] : cases) {
        EXPECT_EQ(solver->IsDirect(), 1);
        test::OutputCapture output;
        solver->PrintSettings();
        EXPECT_EQ(output.Text(),
                  "\t---------------------- Solver Settings -------------------------\n"
                  "\t\n" +
                      nameLine +
                      "\t\n"
                      "\t----------------------------------------------------------------\n"
                      "\t\n");
    }
    // Never asked to solve: no time, and no watch read.
    test::OutputCapture output;
    testing::internal::CaptureStdout();
    full.PrintTiming();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(output.Text(),
              "\t----------------------- Solver Timing --------------------------\n"
              "\t\n"
              "\t\tSolver Name = Default \n"
              "\t\tTotal Matrix Solution Time = 0.000000 \n"
              "\t\n"
              "\t----------------------------------------------------------------\n"
              "\t\n");
}

TEST(FullLUSolver, OneByOneSystemIsBOverA) {
    FullMatrix matrix(1, 1, 1);
    matrix.Element(1, 1) = Complex(0, 2);
    ASSERT_EQ(matrix.Factor(), 0);
    FullLUSolver solver(1, 0, "Default");
    const ArrayComplex x = solver.Solve(matrix, nullptr, Vector({Complex(4, 0)}), ArrayComplex(1));
    EXPECT_DOUBLE_EQ(x[1].re, 0.0);
    EXPECT_DOUBLE_EQ(x[1].im, -2.0);
}

// On a diagonal matrix the preconditioner is the exact inverse, the last
// unknown included.
TEST(CRSILUSolver, DiagonalFactorsDivideByTheDiagonal) {
    ArrayInt rowStart(4);
    ArrayInt diagonalPosition(3);
    ArrayInt columns(3);
    ArrayComplex values(3);
    ArrayComplex inverseDiagonal(3);
    const Complex diagonal[3] = {Complex(2, 0), Complex(0, 4), Complex(1, 1)};
    for (int r = 1; r <= 3; ++r) {
        rowStart[r] = r;
        diagonalPosition[r] = r;
        columns[r] = r;
        values[r] = diagonal[r - 1];
        inverseDiagonal[r] = Complex(1, 0) / diagonal[r - 1];
    }
    rowStart[4] = 4;
    test::OutputCapture output;
    const ArrayComplex x =
        CRSILUSolver::ApplyFactors({rowStart, diagonalPosition, columns, values, inverseDiagonal},
                                   3, Vector({Complex(4, 0), Complex(4, 0), Complex(2, 0)}));
    EXPECT_EQ(x[1], Complex(2, 0));
    EXPECT_EQ(x[2], Complex(0, -1));
    EXPECT_EQ(x[3], Complex(1, -1));
    EXPECT_EQ(output.Text(), "");
}

// With every entry of a 2 x 2 matrix kept, D-ILU is the exact LU: D1 =
// 1 / a11, D2 = 1 / (a22 - a21 a12 / a11), and M^-1 b is A^-1 b.
TEST(CRSILUSolver, FullPatternIsTheExactInverse) {
    using C = std::complex<double>;
    const C a11(2, 1), a12(1, -1), a21(0.5, 0), a22(3, 0.5);
    const C b1(1, 0), b2(0, 1);
    const C determinant = a11 * a22 - a12 * a21;
    const C x1 = (b1 * a22 - a12 * b2) / determinant;
    const C x2 = (a11 * b2 - a21 * b1) / determinant;
    auto toComplex = [](C value) { return Complex(value.real(), value.imag()); };

    ArrayInt rowStart(3);
    ArrayInt diagonalPosition(2);
    ArrayInt columns(4);
    ArrayComplex values(4);
    ArrayComplex inverseDiagonal(2);
    rowStart[1] = 1;
    rowStart[2] = 3;
    rowStart[3] = 5;
    diagonalPosition[1] = 1;
    diagonalPosition[2] = 4;
    const int columnOf[4] = {1, 2, 1, 2};
    const C entries[4] = {a11, a12, a21, a22};
    for (int p = 1; p <= 4; ++p) {
        columns[p] = columnOf[p - 1];
        values[p] = toComplex(entries[p - 1]);
    }
    inverseDiagonal[1] = toComplex(1.0 / a11);
    inverseDiagonal[2] = toComplex(1.0 / (a22 - a21 * a12 / a11));
    test::OutputCapture output;
    const ArrayComplex x =
        CRSILUSolver::ApplyFactors({rowStart, diagonalPosition, columns, values, inverseDiagonal},
                                   2, Vector({toComplex(b1), toComplex(b2)}));
    // Both sides round a few operations on values of order 1.
    EXPECT_NEAR(x[1].re, x1.real(), 4e-15);
    EXPECT_NEAR(x[1].im, x1.imag(), 4e-15);
    EXPECT_NEAR(x[2].re, x2.real(), 4e-15);
    EXPECT_NEAR(x[2].im, x2.imag(), 4e-15);
}

TEST(CRSILUSolver, AcceptsOnlyTheCompressedRowStorage) {
    FullMatrix full(2, 4, 1);
    CRSMatrix crs(2, 4, 1);
    CRSILUSolver solver(2, 0, "sparseMatrix");
    EXPECT_EQ(solver.Accepts(crs), 1);
    EXPECT_EQ(solver.Accepts(full), 0);
    testing::internal::CaptureStdout();
    EXPECT_THROW(solver.Solve(full, nullptr, ArrayComplex(2), ArrayComplex(2)), FatalError);
    testing::internal::GetCapturedStdout();
}

// Through a linear system: a tridiagonal matrix has no fill-in, so its
// D-ILU factorisation is the exact LU and the solve reproduces x.
TEST(CRSILUSolver, SolvesATridiagonalSystemExactly) {
    std::mt19937 random(43);
    const int n = 6;
    test::Dense a = test::RandomMatrix(n, random);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (j < i - 1 || j > i + 1) a[i][j] = 0.0;
        }
        a[i][i] += 3.0;  // the factorisation does not pivot
    }
    const ArrayComplex x = test::RandomVector(n, random);
    LinearSystem dense(n, n * n, nullptr, nullptr, 0, "FULL", "Default");
    test::Fill(dense, a);
    LookupTable band(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = std::max(1, i - 1); j <= std::min(n, i + 1); ++j) band.Set(i, j);
    }
    LinearSystem sparse(n, n * n, std::make_unique<CRSILUSolver>(n, 1, "sparseMatrix"),
                        std::make_unique<CRSMatrix>(n, n * n, 0), 0, "SPARSE", "sparseMatrix");
    sparse.CopySelected(band, dense, 0);
    sparse.Factor();
    test::OutputCapture output;
    // Diagonally dominant: the exact LU loses only a few roundings.
    EXPECT_LT(test::RelativeError(sparse.Solve(test::Product(a, x), x), x), 1e-13);
    EXPECT_EQ(output.Text().rfind("Solution : \narray[0] = ", 0), 0u);
    // Its solve watch ran: the timing block after the solve reads it
    // without a "Watch error" line.
    testing::internal::CaptureStdout();
    sparse.PrintSolverTiming();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace orvo
