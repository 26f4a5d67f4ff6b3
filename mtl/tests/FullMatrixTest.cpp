/*
 * Checks a dense complex matrix held in memory: factoring, solving, inverting, partial
 * elimination, products, a masked move of elements, text output and MATLAB export. A typical test
 * fills the matrix element by element, calls Factor(), which returns 0 or the column of a zero
 * pivot, and hands the same matrix to a direct solver. Factoring and inversion change the matrix,
 * so the random tests keep the original in a separate Dense and form right-hand sides and products
 * from that. Matrix and vector indices start at 1, those of Dense at 0. Printed text and error
 * messages are mostly compared character by character, so a change of wording or spacing fails
 * here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "FullLUSolver.h"
#include "FullMatrix.h"
#include "LinearSystem.h"
#include "LookupTable.h"
#include "MatrixTestSupport.h"
#include "ReportError.h"

namespace orvo {
namespace {

using test::Dense;

// Expects Factor() to have returned 0 on this matrix already; nothing here checks it. No auxiliary
// system is passed, and b serves for both vector arguments, so the solution is the return value.
ArrayComplex SolveWithFullLU(FullMatrix& matrix, const ArrayComplex& b) {
    FullLUSolver solver(matrix.Dimension(), 0, "Test");
    return solver.Solve(matrix, nullptr, b, b);
}

// Random non-symmetric systems of several sizes: LU with partial pivoting
// reproduces the known solution within the condition number times the
// rounding.
TEST(FullMatrixFactor, SolvesRandomSystemsWithKnownSolutions) {
    std::mt19937 random(11);
    // Size 1 covers the case with nothing to eliminate.
    for (int n : {1, 2, 3, 7, 40, 100}) {
        const Dense a = test::RandomMatrix(n, random);
        const ArrayComplex x = test::RandomVector(n, random);
        FullMatrix matrix(n, std::int64_t(n) * n, 1);
        test::Fill(matrix, a);
        ASSERT_EQ(matrix.Factor(), 0) << "n = " << n;
        // The right-hand side comes from a, because matrix holds its factors by now.
        const ArrayComplex solution = SolveWithFullLU(matrix, test::Product(a, x));
        EXPECT_LT(test::RelativeError(solution, x), test::kDirectSolveError) << "n = " << n;
    }
}

// A zero leading element forces an interchange; the pivoted factors give the
// solution of the unfactored system, and ties go to the later row.
TEST(FullMatrixFactor, PivotsOnZeroLeadingElementAndTakesLaterRowOnTies) {
    // [[0, 1], [2, 1]] x = [1, 4] has x = [1.5, 1].
    FullMatrix matrix(2, 4, 1);
    // Element (1, 1) is not set: the test relies on a new matrix starting at zero.
    matrix.Element(1, 2) = Complex(1, 0);
    matrix.Element(2, 1) = Complex(2, 0);
    matrix.Element(2, 2) = Complex(1, 0);
    ASSERT_EQ(matrix.Factor(), 0);
    // Entry k of the pivot vector is the row exchanged with row k at step k. Here rows 1 and 2
    // swap, giving [[2, 1], [0, 1]] and b = [4, 1], so x[2] = 1 and x[1] = (4 - 1) / 2 = 1.5.
    EXPECT_EQ((*matrix.PivotVector())[1], 2);
    ArrayComplex b(2);
    b[1] = Complex(1, 0);
    b[2] = Complex(4, 0);
    const ArrayComplex x = SolveWithFullLU(matrix, b);
    EXPECT_DOUBLE_EQ(x[1].re, 1.5);
    EXPECT_DOUBLE_EQ(x[2].re, 1.0);

    FullMatrix ties(3, 9, 1);
    // The candidates 1, j and -1 in column 1 all have modulus 1, so the search must compare moduli
    // and let an equal later row replace an earlier one. Keeping the first maximum would give
    // pivot row 1 instead of 3.
    ties.Element(1, 1) = Complex(1, 0);
    ties.Element(2, 1) = Complex(0, 1);
    ties.Element(3, 1) = Complex(-1, 0);
    ties.Element(2, 2) = Complex(1, 0);
    ties.Element(3, 3) = Complex(1, 0);
    ASSERT_EQ(ties.Factor(), 0);
    EXPECT_EQ((*ties.PivotVector())[1], 3);
}

// A column that is zero from the diagonal down makes the matrix singular:
// Factor names the column and the owning system reports a fatal error
// instead of solving into non-finite values.
TEST(FullMatrixFactor, ZeroPivotIsReportedNotSolvedThrough) {
    FullMatrix matrix(3, 9, 1);
    matrix.Element(1, 1) = Complex(1, 0);
    matrix.Element(1, 2) = Complex(2, 0);
    // Eliminating column 1 changes nothing below the first row, so column 2 is zero in rows 2 and
    // 3 and there is no row to exchange with. Factor() returns that column, counted from 1.
    matrix.Element(2, 2) = Complex(0, 0);
    matrix.Element(3, 3) = Complex(1, 0);
    EXPECT_EQ(matrix.Factor(), 2);

    LinearSystem system(2, 4, nullptr, nullptr, 0, "FULL", "Default");
    // Column 2 stays zero. Row 2 becomes the first pivot row because 3 > 1, and the elimination
    // still leaves 0 as the second pivot.
    system.Element(1, 1) = Complex(1, 0);
    system.Element(2, 1) = Complex(3, 0);
    testing::internal::CaptureStderr();
    try {
        system.Factor();
        // Without this a Factor() that returned normally would skip the handler and its check of
        // the message.
        ADD_FAILURE() << "a singular matrix was factored";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Message(), "Default is singular: zero pivot in column 2");
    }
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("ERROR LinearSystem : Default is singular"),
        std::string::npos);
}

// The modulus of 3e-11 + 4e-11j is 5e-11. A small pivot that is not exactly zero is only printed:
// Factor() still returns 0. The pivot of modulus 1 in the first column must print nothing, since
// the whole output is compared.
TEST(FullMatrixFactor, NearlySingularPivotIsReportedWithItsModulus) {
    FullMatrix matrix(2, 4, 1);
    matrix.Element(1, 1) = Complex(1, 0);
    matrix.Element(2, 2) = Complex(3e-11, 4e-11);
    testing::internal::CaptureStdout();
    EXPECT_EQ(matrix.Factor(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Pivot[2] = 5.000000e-11 \n");
}

TEST(FullMatrixInverse, ProductWithOriginalIsIdentity) {
    std::mt19937 random(5);
    const int n = 6;
    const Dense a = test::RandomMatrix(n, random);
    FullMatrix matrix(n, n * n, 1);
    test::Fill(matrix, a);
    // The inverse replaces the elements of the matrix, so the product below needs the untouched
    // copy in a.
    matrix.Inverse();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            std::complex<double> sum;
            for (int k = 1; k <= n; ++k) {
                const Complex inverse = matrix.Element(k, j);
                // Element (i, j) of A times its inverse: row i of a, shifted to indices from 0,
                // against column j of the inverse.
                sum += a[i - 1][k - 1] * std::complex<double>(inverse.re, inverse.im);
            }
            // The computed inverse has the error of a direct solve.
            EXPECT_NEAR(sum.real(), i == j ? 1.0 : 0.0, test::kDirectSolveError);
            EXPECT_NEAR(sum.imag(), 0.0, test::kDirectSolveError);
        }
    }
}

// Row 2 is never set and so stays zero. The message has to be written to stderr before the
// exception leaves Inverse().
TEST(FullMatrixInverse, ZeroRowIsSingular) {
    FullMatrix matrix(2, 4, 1);
    matrix.Element(1, 1) = Complex(1, 0);
    matrix.Element(1, 2) = Complex(2, 0);
    testing::internal::CaptureStderr();
    EXPECT_THROW(matrix.Inverse(), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR FullMatrix : gaussj: Singular Matrix-2\n");
}

// Eliminating the first n - 1 columns leaves an upper triangular system with
// the same solution.
TEST(FullMatrixReduceColumns, KeepsTheSolutionOfTheSystem) {
    std::mt19937 random(3);
    const int n = 5;
    Dense a = test::RandomMatrix(n, random);
    for (int i = 0; i < n; ++i) a[i][i] += 4.0;  // no pivoting: keep the diagonal strong
    const ArrayComplex x = test::RandomVector(n, random);
    ArrayComplex b = test::Product(a, x);
    FullMatrix matrix(n, n * n, 1);
    test::Fill(matrix, a);

    // Reducing no columns must leave b exactly as it was, hence the comparison with 0.0. It must
    // leave the matrix alone too, as the full reduction below starts from it.
    ArrayComplex unchanged(b);
    EXPECT_EQ(matrix.ReduceColumns(0, unchanged), 1);
    EXPECT_EQ(test::RelativeError(unchanged, b), 0.0);

    // The return value is the first column not yet reduced: 0 columns give 1, and n - 1 = 4
    // columns give 5. The same row operations are applied to b, without which the triangular
    // system would have another solution.
    EXPECT_EQ(matrix.ReduceColumns(n - 1, b), n);
    for (int i = 2; i <= n; ++i) {
        // Rounding of elements of order 5.
        for (int j = 1; j < i; ++j) EXPECT_NEAR(Abs(matrix.Element(i, j)), 0.0, 1e-14);
    }
    ArrayComplex solution(static_cast<std::size_t>(n));
    // Back substitution runs from the last row up, because row i needs every solution[j] with j >
    // i.
    for (int i = n; i >= 1; --i) {
        Complex sum = b[i];
        for (int j = i + 1; j <= n; ++j) sum = sum - matrix.Element(i, j) * solution[j];
        solution[i] = sum / matrix.Element(i, i);
    }
    EXPECT_LT(test::RelativeError(solution, x), test::kDirectSolveError);
}

TEST(FullMatrix, MultiplyGivesAx) {
    // [[1, 2], [3, 4j]] [1, j] = [1 + 2j, 3 - 4].
    FullMatrix matrix(2, 4, 1);
    matrix.Element(1, 1) = Complex(1, 0);
    matrix.Element(1, 2) = Complex(2, 0);
    matrix.Element(2, 1) = Complex(3, 0);
    matrix.Element(2, 2) = Complex(0, 4);
    ArrayComplex x(2);
    x[1] = Complex(1, 0);
    x[2] = Complex(0, 1);
    const ArrayComplex y = matrix.Multiply(x);
    EXPECT_EQ(y[1], Complex(1, 2));
    EXPECT_EQ(y[2], Complex(-1, 0));
    ArrayComplex into(2);
    // The result vector is sized by the caller before the call, and must agree with what
    // Multiply() returns.
    matrix.MultiplyInto(x, into);
    EXPECT_EQ(into[2], Complex(-1, 0));
}

// Density is 100 * nonZeros / n^2, limited to 100: 25 of 100 elements give 25, while 150 of 100
// would give 150 and are capped. For n = 100000, n^2 is 10^10, and 10^8 elements are 1 percent.
TEST(MatrixDensity, IsPercentOfElementsCappedAt100) {
    struct Case {
        int n;
        std::int64_t nonZeros;
        double density;
    };
    const Case cases[] = {{10, 100, 100.0},
                          {10, 150, 100.0},
                          {10, 25, 25.0},
                          // n x n overflows int here; the density must not.
                          {100000, std::int64_t(100000) * 100000, 100.0},
                          {100000, std::int64_t(100000) * 1000, 1.0}};
    for (const Case& c : cases) {
        // The stub is given sizes and no elements; a dense matrix of the largest case would have
        // 10^10 of them.
        const test::StubMatrix matrix(c.n, c.nonZeros);
        EXPECT_DOUBLE_EQ(matrix.Density(), c.density) << c.n << " " << c.nonZeros;
    }
}

// The selected elements are moved rather than copied: each one appears in the matrix and becomes
// zero in the source, so the two together still add up to the original system.
TEST(FullMatrix, CopySelectedCopiesOnlyMaskedElements) {
    LinearSystem source(3, 9, nullptr, nullptr, 0, "FULL", "Default");
    for (int i = 1; i <= 3; ++i) {
        // Each value spells out its own position, so an element taken from the wrong place is
        // noticed.
        for (int j = 1; j <= 3; ++j) source.Element(i, j) = Complex(double(i), double(j));
    }
    FullMatrix matrix(3, 9, 1);
    LookupTable mask(3, 3);
    // With nothing set in the mask, nothing may move.
    matrix.CopySelected(mask, source, 1);
    EXPECT_EQ(matrix.Element(2, 3), Complex());
    EXPECT_EQ(source.Element(2, 3), Complex(2, 3));

    // Neither (3, 2) nor (1, 3) is selected, so a mask read with row and column exchanged would
    // fail.
    mask.Set(2, 3);
    mask.Set(3, 1);
    matrix.CopySelected(mask, source, 1);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const bool selected = (i == 2 && j == 3) || (i == 3 && j == 1);
            EXPECT_EQ(matrix.Element(i, j), selected ? Complex(double(i), double(j)) : Complex());
            EXPECT_EQ(source.Element(i, j), selected ? Complex() : Complex(double(i), double(j)));
        }
    }
}

TEST(FullMatrixPrint, ListsElementsAndPivots) {
    FullMatrix matrix(2, 4, 1);
    matrix.Element(1, 1) = Complex(1, -2);
    matrix.Element(2, 2) = Complex(0.5, 0);
    std::FILE* file = std::tmpfile();
    matrix.Print(file);
    // The stream has just been written; it must be repositioned before it can be read.
    std::rewind(file);
    std::string text;
    // c is an int so that EOF stays distinct from every byte value. The pivots in the expected
    // text are 0 because Factor() was never called.
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    EXPECT_EQ(text,
              "Full Matrix dimension = 2 \n"
              "row   col         value \n"
              "matrix[1][1] = (1.000000 -2.000000) \n"
              "matrix[1][2] = (0.000000 0.000000) \n"
              "\n"
              "matrix[2][1] = (0.000000 0.000000) \n"
              "matrix[2][2] = (0.500000 0.000000) \n"
              "\n"
              "\n"
              "piv[1] = 0 \n"
              "piv[2] = 0 \n");
}

// The density line prints a literal percent sign.
TEST(FullMatrixPrint, StorageBlock) {
    // The capture has to exist before PrintStorage() writes. 25 stored elements of 10 x 10 make
    // the 25 percent expected below.
    test::OutputCapture output;
    FullMatrix matrix(10, 25, 1);
    matrix.PrintStorage();
    EXPECT_EQ(output.Text(),
              "\t\n"
              "\t-------------------------- Storage -----------------------------\n"
              "\t\n"
              "\t\tFull Matrix Storage \n"
              "\t\tDimension             = 10 x 10 \n"
              "\t\tDensity               = 25.000000 % \n"
              "\t\n"
              "\t----------------------------------------------------------------\n"
              "\t\n");
}

// MATLAB and Octave read a level-4 file column by column: the file must give
// back the matrix, not its transpose.
TEST(FullMatrixMatlab, ReadsBackAsTheMatrix) {
    FullMatrix matrix(3, 9, 1);
    for (int i = 1; i <= 3; ++i) {
        // Element (2, 3) is 23 - 3j and (3, 2) is 32 - 2j, so a transposed file cannot pass.
        for (int j = 1; j <= 3; ++j) matrix.Element(i, j) = Complex(10.0 * i + j, -double(j));
    }
    const test::MatFile mat =
        test::WriteAndReadMatFile([&](std::FILE* f) { matrix.WriteMatlab(f); });
    // Five 4-byte header integers and a 20-byte name field make 40 bytes; each of the 9 elements
    // adds two 4-byte floats, 112 in all.
    EXPECT_EQ(mat.bytes, 40 + 8 * 9);
    EXPECT_EQ(mat.type, 10);
    EXPECT_EQ(mat.rows, 3);
    EXPECT_EQ(mat.columns, 3);
    EXPECT_EQ(mat.imaginary, 1);
    EXPECT_EQ(mat.nameLength, 20);
    EXPECT_EQ(mat.name, "Z");
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            // Exact comparison works because these small whole numbers have exact float values.
            EXPECT_EQ(mat.At(i, j), std::complex<float>(10.0f * i + j, -float(j)));
        }
    }
}

// Two kinds of refusal are fixed here: Read() and Write() print a line to stdout and return,
// whereas the binary calls throw FatalError after writing to stderr, under the name
// Array2DComplex.
TEST(FullMatrix, UnsupportedOperations) {
    FullMatrix matrix(2, 4, 1);
    testing::internal::CaptureStdout();
    matrix.Read("none");
    matrix.Read(stdin);
    matrix.Write("none");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FullMatrix : Method Not implemented \n"
              "FullMatrix : Method Not implemented \n"
              "FullMatrix : Method Not implemented \n");
    std::FILE* file = std::tmpfile();
    testing::internal::CaptureStderr();
    EXPECT_THROW(matrix.BinaryWrite(file), FatalError);
    EXPECT_THROW(matrix.BinaryRead(file), FatalError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR Array2DComplex : BinaryWrite not implemented\n"
              "ERROR Array2DComplex : BinaryRead not implemented\n");
    std::fclose(file);
    // The refused calls must leave the matrix with its dimension.
    EXPECT_EQ(matrix.Dimension(), 2);
}

}  // namespace
}  // namespace orvo
