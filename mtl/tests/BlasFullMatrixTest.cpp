#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "BlasFullMatrix.h"
#include "BlasLUSolver.h"
#include "FullLUSolver.h"
#include "FullMatrix.h"
#include "LinearSystem.h"
#include "LookupTable.h"
#include "MatrixTestSupport.h"
#include "ReportError.h"

namespace orvo {
namespace {

using test::Dense;

// The block is column-major, as LAPACK reads it: element (2, 1) follows
// element (1, 1), and element (1, 2) starts the second column.
TEST(BlasFullMatrix, BlockIsColumnMajor) {
    BlasFullMatrix matrix(2, 4, 1);
    matrix.Element(1, 2) = Complex(12, 0);
    matrix.Element(2, 1) = Complex(21, 0);
    EXPECT_EQ(matrix.Block()[1], Complex(21, 0));
    EXPECT_EQ(matrix.Block()[2], Complex(12, 0));
    EXPECT_EQ(matrix.LeadingDimension(), 2);
}

// A non-symmetric matrix: a wrong transpose flag would give A^T x.
TEST(BlasFullMatrix, MultiplyGivesAxNotTransposed) {
    std::mt19937 random(7);
    const int n = 5;
    const Dense a = test::RandomMatrix(n, random);
    const ArrayComplex x = test::RandomVector(n, random);
    BlasFullMatrix matrix(n, n * n, 1);
    test::Fill(matrix, a);
    const ArrayComplex expected = test::Product(a, x);
    EXPECT_LT(test::RelativeError(matrix.Multiply(x), expected), test::kProductError);
    ArrayComplex into(static_cast<std::size_t>(n));
    matrix.MultiplyInto(x, into);
    EXPECT_LT(test::RelativeError(into, expected), test::kProductError);
}

TEST(BlasFullMatrix, MultiplyRefusesAShortVector) {
    BlasFullMatrix matrix(3, 9, 1);
    testing::internal::CaptureStdout();
    EXPECT_THROW(matrix.Multiply(ArrayComplex(2)), FatalError);
    testing::internal::GetCapturedStdout();
}

TEST(BlasLUSolver, SolvesRandomSystemsWithKnownSolutions) {
    std::mt19937 random(19);
    for (int n : {1, 2, 3, 10, 64, 200}) {
        const Dense a = test::RandomMatrix(n, random);
        const ArrayComplex x = test::RandomVector(n, random);
        BlasFullMatrix matrix(n, std::int64_t(n) * n, 1);
        test::Fill(matrix, a);
        ASSERT_EQ(matrix.Factor(), 0) << "n = " << n;
        BlasLUSolver solver(n, 0, "Test");
        const ArrayComplex solution = solver.Solve(matrix, nullptr, test::Product(a, x), x);
        EXPECT_LT(test::RelativeError(solution, x), test::kDirectSolveError) << "n = " << n;
    }
}

// An exactly zero pivot (here a zero column) is LAPACK's info > 0: the
// system stops with a fatal error naming it instead of solving on.
TEST(BlasFullMatrix, SingularFactorisationIsFatalForTheSystem) {
    auto matrix = std::make_unique<BlasFullMatrix>(3, 9, 1);
    matrix->Element(1, 1) = Complex(1, 0);
    matrix->Element(2, 1) = Complex(2, 0);
    matrix->Element(3, 3) = Complex(1, 0);
    EXPECT_EQ(matrix->Factor(), 2);

    LinearSystem system(3, 9, std::make_unique<BlasLUSolver>(3, 0, "DenseMatrix"),
                        std::make_unique<BlasFullMatrix>(3, 9, 1), 0, "FULL", "DenseMatrix");
    system.Element(1, 1) = Complex(1, 0);
    system.Element(2, 2) = Complex(1, 0);
    testing::internal::CaptureStdout();
    try {
        system.Factor();
        ADD_FAILURE() << "a singular matrix was factored";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Context(), "LinearSystem");
        EXPECT_EQ(error.Message(), "DenseMatrix is singular: zero pivot in column 3");
    }
    testing::internal::GetCapturedStdout();
}

// A block whose byte count overflows std::size_t cannot be allocated: a
// fatal error that points at MachineMem, not a crash or a short block. The
// check made before the matrix (CheckAllocation) refuses it with the same error
// and passes a block that can be had.
TEST(BlasFullMatrix, UnallocatableBlockIsFatalAndNamesMachineMem) {
    const std::function<void()> ways[] = {[] { BlasFullMatrix matrix(INT_MAX, 1, 1); },
                                          [] { BlasFullMatrix::CheckAllocation(INT_MAX); }};
    for (const std::function<void()>& allocate : ways) {
        testing::internal::CaptureStdout();
        try {
            allocate();
            ADD_FAILURE() << "an impossible block was allocated";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.Context(), "BlasFullMatrix");
            EXPECT_EQ(
                error.Message().rfind("Not enough memory for 2147483647 by 2147483647 matrix", 0),
                0u);
            EXPECT_NE(error.Message().find("MachineMem"), std::string::npos);
        }
        testing::internal::GetCapturedStdout();
    }
    EXPECT_TRUE(BlasFullMatrix::CheckAllocation(100));
}

TEST(BlasFullMatrix, ElementOutsideTheMatrixIsFatal) {
    BlasFullMatrix matrix(2, 4, 1);
    testing::internal::CaptureStdout();
    EXPECT_THROW(matrix.Element(3, 1), FatalError);
    EXPECT_THROW(matrix.Element(1, 0), FatalError);
    testing::internal::GetCapturedStdout();
}

TEST(BlasFullMatrix, CopySelectedChangesOnlyTheMaskedElement) {
    LinearSystem source(3, 9, nullptr, nullptr, 0, "FULL", "Default");
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) source.Element(i, j) = Complex(double(i), double(j));
    }
    BlasFullMatrix matrix(3, 9, 1);
    LookupTable mask(3, 3);
    mask.Set(2, 3);
    matrix.CopySelected(mask, source, 0);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(matrix.Element(i, j), i == 2 && j == 3 ? Complex(2, 3) : Complex());
        }
    }
    EXPECT_EQ(matrix.Block()[7], Complex(2, 3));  // column 3, row 2
    EXPECT_EQ(source.Element(2, 3), Complex(2, 3));
}

// Same matrix, same file as FullMatrix writes; MATLAB reads back the matrix.
TEST(BlasFullMatrix, MatlabFileMatchesFullMatrix) {
    std::mt19937 random(2);
    const int n = 4;
    const Dense a = test::RandomMatrix(n, random);
    BlasFullMatrix blas(n, n * n, 1);
    FullMatrix full(n, n * n, 1);
    test::Fill(blas, a);
    test::Fill(full, a);
    const test::MatFile fromBlas =
        test::WriteAndReadMatFile([&](std::FILE* f) { blas.WriteMatlab(f); });
    const test::MatFile fromFull =
        test::WriteAndReadMatFile([&](std::FILE* f) { full.WriteMatlab(f); });
    EXPECT_EQ(fromBlas.bytes, 40 + 8 * n * n);
    EXPECT_EQ(fromBlas.real, fromFull.real);
    EXPECT_EQ(fromBlas.imag, fromFull.imag);
    EXPECT_EQ(fromBlas.name, "Z");
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            EXPECT_EQ(fromBlas.At(i, j), std::complex<float>(a[i - 1][j - 1]));
        }
    }
}

TEST(BlasFullMatrix, PrintUsesExponentFormat) {
    BlasFullMatrix matrix(1, 1, 1);
    matrix.Element(1, 1) = Complex(1.5, -0.25);
    std::FILE* file = std::tmpfile();
    matrix.Print(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    EXPECT_EQ(text,
              "Full Matrix dimension = 1 \n"
              "row   col         value \n"
              "matrix[1][1] = (1.500000e+00 -2.500000e-01) \n"
              "\n"
              "\n"
              "piv[1] = 0 \n");
}

TEST(BlasFullMatrix, StorageBlockAndUnsupportedOperations) {
    test::OutputCapture output;
    BlasFullMatrix matrix(4, 4, 1);
    matrix.PrintStorage();
    EXPECT_EQ(output.Text(),
              "\t\n"
              "\t-------------------------- Storage -----------------------------\n"
              "\t\n"
              "\t\tBlas Full Matrix Storage \n"
              "\t\tDimension             = 4 x 4 \n"
              "\t\tDensity               = 25.000000 % \n"
              "\t\n"
              "\t----------------------------------------------------------------\n"
              "\t\n");
    testing::internal::CaptureStdout();
    matrix.Read("none");
    matrix.Read(stdin);
    matrix.BinaryRead(stdin);
    matrix.Write("none");
    matrix.BinaryWrite(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "BlasFullMatrix : Read (char*) Method Not implemented \n"
              "BlasFullMatrix : Read (FILE*) Method Not implemented \n"
              "BlasFullMatrix : BinaryRead(FILE*) Method Not implemented \n"
              "BlasFullMatrix : Write(char*) Method Not implemented \n"
              "BlasFullMatrix : BinaryWrite(FILE*) Method Not implemented \n");
    testing::internal::CaptureStderr();
    EXPECT_THROW(matrix.Inverse(), FatalError);
    ArrayComplex v(4);
    EXPECT_THROW(matrix.ReduceColumns(1, v), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR Matrix : Method inverse not implemented\n"
              "ERROR Matrix : Method ReduceColumns not implemented\n");
}

// Each LU solver refuses the other's storage instead of misreading it.
TEST(DirectSolvers, AcceptOnlyTheirOwnStorage) {
    BlasFullMatrix blas(2, 4, 1);
    FullMatrix full(2, 4, 1);
    BlasLUSolver blasSolver(2, 0, "A");
    FullLUSolver fullSolver(2, 0, "B");
    EXPECT_EQ(blasSolver.Accepts(blas), 1);
    EXPECT_EQ(blasSolver.Accepts(full), 0);
    EXPECT_EQ(fullSolver.Accepts(full), 1);
    EXPECT_EQ(fullSolver.Accepts(blas), 0);
    testing::internal::CaptureStdout();
    EXPECT_THROW(blasSolver.Solve(full, nullptr, ArrayComplex(2), ArrayComplex(2)), FatalError);
    EXPECT_THROW(fullSolver.Solve(blas, nullptr, ArrayComplex(2), ArrayComplex(2)), FatalError);
    EXPECT_THROW(blasSolver.Solve(blas, nullptr, ArrayComplex(1), ArrayComplex(2)), FatalError);
    testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace orvo
