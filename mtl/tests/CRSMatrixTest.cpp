#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CRSILUSolver.h"
#include "CRSMatrix.h"
#include "LookupTable.h"
#include "ReportError.h"
#include "SparseTestSupport.h"

namespace orvo {
namespace {

using C = std::complex<double>;

Complex ToComplex(const C& value) { return Complex(value.real(), value.imag()); }

// A reciprocal and the products of the 2 x 2 elimination: a few roundings.
constexpr double kRounding = 1e-15;
// Systems with the diagonal shifted by 5 are well conditioned: their solves
// lose no more than a few roundings of 1.1e-16.
constexpr double kWellConditionedSolve = 1e-13;

void ExpectNear(const Complex& actual, const C& expected, double tolerance) {
    EXPECT_NEAR(actual.re, expected.real(), tolerance);
    EXPECT_NEAR(actual.im, expected.imag(), tolerance);
}

// The mask of the non-zero elements of a.
LookupTable NonZeroMask(const test::Dense& a) {
    const int n = static_cast<int>(a.size());
    LookupTable mask(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (a[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] != C()) {
                mask.Set(i, j);
            }
        }
    }
    return mask;
}

// A random tridiagonal matrix with a dominant diagonal.
test::Dense Tridiagonal(int n, std::mt19937& random) {
    const test::Dense full = test::ShiftedRandomMatrix(n, 5.0, random);
    test::Dense a(static_cast<std::size_t>(n), std::vector<C>(static_cast<std::size_t>(n)));
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = i > 0 ? i - 1 : 0; j <= i + 1 && j < a.size(); ++j)
            a[i][j] = full[i][j];
    }
    return a;
}

// M^-1 b with the D-ILU factors of matrix, through the CRS-ILU solver's
// sweep.
ArrayComplex ApplyDILU(const CRSMatrix& matrix, const ArrayComplex& b) {
    const CRSFactors factors{matrix.RowStarts(), matrix.DiagonalPositions(), matrix.ColumnIndices(),
                             matrix.Values(), matrix.Diagonal()};
    return CRSILUSolver::ApplyFactors(factors, matrix.Dimension(), b);
}

TEST(CRSMatrixFactor, DiagonalMaskGivesReciprocalDiagonal) {
    constexpr int n = 4;
    std::mt19937 random(1);
    const test::Dense a = test::ShiftedRandomMatrix(n, 3.0, random);
    auto source = test::DenseSystem(a);
    LookupTable mask(n, n);
    for (int i = 1; i <= n; ++i) mask.Set(i, i);
    CRSMatrix matrix(n, n, 1);
    matrix.CopySelected(mask, *source, 0);
    for (int r = 1; r <= n + 1; ++r) EXPECT_EQ(matrix.RowStarts()[r], r);
    ASSERT_EQ(matrix.Factor(), 0);
    for (int r = 1; r <= n; ++r) {
        ExpectNear(matrix.Diagonal()[r], 1.0 / a[r - 1][r - 1], kRounding);
    }
}

// D-ILU of a full 2 x 2 matrix: d1 = 1 / a11, d2 = 1 / (a22 - a21 a12 / a11).
TEST(CRSMatrixFactor, TwoByTwoModifiesTheSecondDiagonal) {
    const test::Dense a = {{C(2, 1), C(1, -1)}, {C(0.5, 0.5), C(3, 0)}};
    auto source = test::DenseSystem(a);
    CRSMatrix matrix(2, 4, 1);
    matrix.CopySelected(NonZeroMask(a), *source, 0);
    ASSERT_EQ(matrix.Factor(), 0);
    ExpectNear(matrix.Diagonal()[1], 1.0 / a[0][0], kRounding);
    ExpectNear(matrix.Diagonal()[2], 1.0 / (a[1][1] - a[1][0] * a[0][1] / a[0][0]), kRounding);
    // The factors come from the stored entries: factoring again changes
    // nothing.
    ASSERT_EQ(matrix.Factor(), 0);
    ExpectNear(matrix.Diagonal()[1], 1.0 / a[0][0], kRounding);
}

// A tridiagonal matrix has no fill-in, so its incomplete factorisation is
// the exact LU and the preconditioner solves the system.
TEST(CRSMatrixFactor, DILUIsExactOnATridiagonalMatrix) {
    constexpr int n = 9;
    std::mt19937 random(5);
    const test::Dense a = Tridiagonal(n, random);
    auto source = test::DenseSystem(a);
    CRSMatrix matrix(n, 3 * n, 1);
    matrix.CopySelected(NonZeroMask(a), *source, 0);
    ASSERT_EQ(matrix.Factor(), 0);
    const ArrayComplex b = test::RandomVector(n, random);
    EXPECT_LT(test::RelativeError(ApplyDILU(matrix, b), test::DenseLUSolution(a, b)),
              kWellConditionedSolve);
}

// Regression: every application of the preconditioner dumped the whole
// solution into the output file. It is debug output, written only when the
// solver's print control asks for it.
TEST(CRSMatrixFactor, SolutionDumpOnlyWithPrintControl) {
    constexpr int n = 4;
    std::mt19937 random(17);
    const test::Dense a = Tridiagonal(n, random);
    auto source = test::DenseSystem(a);
    const ArrayComplex b = test::RandomVector(n, random);
    for (int printControl : {0, 1}) {
        LinearSystem system(n, 3 * n, std::make_unique<CRSILUSolver>(n, printControl, "Sparse"),
                            std::make_unique<CRSMatrix>(n, 3 * n, 1), 0, "SPARSE", "Sparse");
        system.CopySelected(NonZeroMask(a), *source, 0);
        system.Factor();
        test::OutputCapture output;
        const ArrayComplex x = system.Solve(b, ArrayComplex(n));
        EXPECT_LT(test::RelativeError(x, test::DenseLUSolution(a, b)), kWellConditionedSolve);
        EXPECT_EQ(output.Text().find("Solution : \n") != std::string::npos, printControl != 0);
    }
}

TEST(CRSMatrixFactor, RowWithoutDiagonalIsReportedNotInverted) {
    const test::Dense a = {
        {C(2, 0), C(1, 0), C()}, {C(1, 0), C(), C(1, 0)}, {C(), C(1, 0), C(2, 0)}};
    auto source = test::DenseSystem(a);
    CRSMatrix matrix(3, 7, 1);
    matrix.CopySelected(NonZeroMask(a), *source, 0);
    EXPECT_EQ(matrix.Factor(), 2);
}

TEST(CRSMatrixFill, CopySelectedTakesTheMaskedEntriesAndClearsThem) {
    const test::Dense a = {
        {C(1, 1), C(2, 0), C(3, 0)}, {C(4, 0), C(5, 0), C(6, 0)}, {C(7, 0), C(8, 0), C(9, -1)}};
    auto source = test::DenseSystem(a);
    LookupTable mask(3, 3);
    mask.Set(1, 3);
    mask.Set(2, 2);
    mask.Set(3, 1);
    mask.Set(3, 3);
    CRSMatrix matrix(3, 4, 1);
    matrix.CopySelected(mask, *source, 1);
    EXPECT_EQ(matrix.RowStarts()[1], 1);
    EXPECT_EQ(matrix.RowStarts()[2], 2);
    EXPECT_EQ(matrix.RowStarts()[3], 3);
    EXPECT_EQ(matrix.RowStarts()[4], 5);
    EXPECT_EQ(matrix.ColumnIndices()[4], 3);
    EXPECT_EQ(matrix.DiagonalPositions()[3], 4);
    EXPECT_EQ(matrix.Value(4).im, -1.0);
    EXPECT_EQ(source->Element(3, 3).re, 0.0);
    EXPECT_EQ(source->Element(3, 2).re, 8.0);
}

// Row 1 is stored as soon as row 2 is first addressed, without its zero
// elements and with its last column; going back to row 2 from row 3 is
// fatal.
TEST(CRSMatrixFill, RowsAreStoredInOrderAndCannotBeRevisited) {
    CRSMatrix matrix(3, 9, 1);
    matrix.Element(1, 1) = Complex(1, 0);
    matrix.Element(1, 3) = Complex(3, 0);
    EXPECT_EQ(matrix.RowStarts()[2], 0);
    matrix.Element(2, 2) = Complex(2, 0);
    EXPECT_EQ(matrix.RowStarts()[2], 3);
    EXPECT_EQ(matrix.ColumnIndices()[2], 3);
    matrix.Element(3, 3) = Complex(4, 0);
    try {
        matrix.Element(2, 1);
        FAIL() << "no fatal error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Message(), "Must fill CRSMatrix by rows - cannot traverse rows !!");
    }
    EXPECT_THROW(matrix.Element(4, 1), FatalError);
    EXPECT_THROW(matrix.Element(3, 0), FatalError);
}

// Regression: the last row filled row by row stayed in the buffer, so a
// block system factored a matrix without it. FinishFill and Factor store
// it; rows skipped by the fill are empty rather than unset.
TEST(CRSMatrixFill, LastRowIsStoredBeforeFactoringAndSkippedRowsAreEmpty) {
    constexpr int n = 4;
    CRSMatrix matrix(n, 8, 1);
    matrix.Element(1, 1) = Complex(2, 0);
    matrix.Element(1, 4) = Complex(1, 0);
    matrix.Element(3, 3) = Complex(4, 0);  // row 2 is skipped
    matrix.Element(4, 1) = Complex(1, 0);
    matrix.Element(4, 4) = Complex(3, 0);
    EXPECT_EQ(matrix.Factor(), 2);  // row 2 has no diagonal
    CRSMatrix complete(n, 8, 1);
    complete.Element(1, 1) = Complex(2, 0);
    complete.Element(1, 4) = Complex(1, 0);
    complete.Element(2, 2) = Complex(1, 0);
    complete.Element(4, 1) = Complex(1, 0);  // row 3 is skipped
    complete.Element(4, 4) = Complex(3, 0);
    complete.FinishFill();
    EXPECT_EQ(complete.RowStarts()[4], 4);
    EXPECT_EQ(complete.RowStarts()[5], 6);
    ArrayComplex x(n);
    for (int i = 1; i <= n; ++i) x[i] = Complex(1, 0);
    const ArrayComplex y = complete.Multiply(x);
    EXPECT_EQ(y[1].re, 3.0);
    EXPECT_EQ(y[3].re, 0.0);
    EXPECT_EQ(y[4].re, 4.0);
}

TEST(CRSMatrixFill, FactorStoresTheBufferedLastRow) {
    CRSMatrix matrix(2, 4, 1);
    matrix.Element(1, 1) = Complex(2, 0);
    matrix.Element(1, 2) = Complex(1, 0);
    matrix.Element(2, 1) = Complex(1, 0);
    matrix.Element(2, 2) = Complex(3, 0);
    ASSERT_EQ(matrix.Factor(), 0);
    ExpectNear(matrix.Diagonal()[2], 1.0 / (3.0 - 1.0 * 1.0 / 2.0), kRounding);
}

TEST(CRSMatrixFill, AfterABulkFillOnlyTheLastRowCanBeRevisited) {
    const test::Dense a = {{C(1, 0), C(2, 0)}, {C(3, 0), C(4, 0)}};
    auto source = test::DenseSystem(a);
    CRSMatrix matrix(2, 4, 1);
    matrix.CopySelected(NonZeroMask(a), *source, 0);
    EXPECT_THROW(matrix.Element(1, 1), FatalError);
    EXPECT_EQ(matrix.Element(2, 1).re, 3.0);
    matrix.Element(2, 1) = Complex(5, 0);
    ArrayComplex x(2);
    x[1] = Complex(1, 0);
    EXPECT_EQ(matrix.Multiply(x)[2].re, 5.0);
    EXPECT_EQ(matrix.Multiply(x)[1].re, 1.0);
}

TEST(CRSMatrixMultiply, ProductOfTheStoredEntriesAndMultiplyIntoAdds) {
    constexpr int n = 6;
    std::mt19937 random(9);
    const test::Dense a = Tridiagonal(n, random);
    auto source = test::DenseSystem(a);
    CRSMatrix matrix(n, 3 * n, 1);
    matrix.CopySelected(NonZeroMask(a), *source, 0);
    const ArrayComplex x = test::RandomVector(n, random);
    const ArrayComplex expected = test::Product(a, x);
    EXPECT_LT(test::RelativeError(matrix.Multiply(x), expected), test::kProductError);
    ArrayComplex sum(n);
    for (int i = 1; i <= n; ++i) sum[i] = Complex(1, -1);
    matrix.MultiplyInto(x, sum);
    for (int i = 1; i <= n; ++i) {
        // Rows of three products of order 5.
        EXPECT_NEAR(sum[i].re, expected[i].re + 1.0, 1e-14);
        EXPECT_NEAR(sum[i].im, expected[i].im - 1.0, 1e-14);
    }
}

// The MAT-file holds the expanded matrix as MATLAB reads it, with zeros
// for the entries not stored and a whole row of zeros for an empty row.
TEST(CRSMatrixFiles, MatFileSReadsBackAsTheMatrix) {
    const test::Dense a = {{C(1, 1), C(), C(2, 0)}, {C(), C(), C()}, {C(0, 3), C(4, 0), C()}};
    auto source = test::DenseSystem(a);
    CRSMatrix matrix(3, 4, 1);
    matrix.CopySelected(NonZeroMask(a), *source, 0);
    const test::MatFile mat =
        test::WriteAndReadMatFile([&](std::FILE* file) { matrix.WriteMatlab(file); });
    EXPECT_EQ(mat.type, 10);
    EXPECT_EQ(mat.rows, 3);
    EXPECT_EQ(mat.columns, 3);
    EXPECT_EQ(mat.imaginary, 1);
    EXPECT_EQ(mat.name, "S");
    EXPECT_EQ(mat.bytes, 40 + 2 * 4 * 9);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const Complex expected =
                ToComplex(a[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]);
            EXPECT_EQ(mat.At(i, j),
                      std::complex<float>(std::complex<double>(expected.re, expected.im)))
                << i << ", " << j;
        }
    }
}

class CRSBinaryFile : public testing::Test {
protected:
    void SetUp() override {
        std::mt19937 random(13);
        a_ = Tridiagonal(5, random);
        source_ = test::DenseSystem(a_);
        file_ = std::tmpfile();
    }
    void TearDown() override { std::fclose(file_); }

    test::Dense a_;
    std::unique_ptr<LinearSystem> source_;
    std::FILE* file_ = nullptr;
};

// Written and read back, the matrix multiplies and factors as before: the
// diagonal positions that the file does not hold are found again.
TEST_F(CRSBinaryFile, RoundTripKeepsTheMatrixAndItsFactors) {
    CRSMatrix written(5, 13, 1);
    written.CopySelected(NonZeroMask(a_), *source_, 0);
    written.BinaryWrite(file_);
    EXPECT_EQ(std::ftell(file_), 16 + 20 * 13 + 16 * 5 + 4 * 6);
    std::rewind(file_);
    CRSMatrix read(5, 13, 1);
    read.BinaryRead(file_);
    ASSERT_EQ(read.Factor(), 0);
    ASSERT_EQ(written.Factor(), 0);
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(read.Diagonal()[r], written.Diagonal()[r]);
        EXPECT_EQ(read.DiagonalPositions()[r], written.DiagonalPositions()[r]);
    }
    ArrayComplex x(5);
    x[2] = Complex(1, 0);
    EXPECT_LT(test::RelativeError(read.Multiply(x), test::Product(a_, x)), test::kProductError);
}

// Regression: the reader took the arrays' sizes on trust. A file of
// another dimension or capacity, a truncated file and broken row starts are
// refused before anything is used.
TEST_F(CRSBinaryFile, HeaderAndRowsAreCheckedBeforeUse) {
    CRSMatrix written(5, 13, 1);
    written.CopySelected(NonZeroMask(a_), *source_, 0);
    written.BinaryWrite(file_);
    const long length = std::ftell(file_);
    struct Case {
        const char* name;
        int dimension;
        std::int64_t capacity;
        long truncateTo;
        long corruptOffset;  // of an int32 set to 1000
    };
    const Case cases[] = {
        {"other dimension", 6, 13, length, -1},
        {"other capacity", 5, 12, length, -1},
        {"truncated arrays", 5, 13, length - 4, -1},
        {"truncated header", 5, 13, 10, -1},
        {"current row out of range", 5, 13, length, 12},
        {"row start beyond the entries", 5, 13, length, length - 4},
        {"column out of range", 5, 13, length, 16 + long(sizeof(Complex)) * 13},
    };
    std::vector<char> bytes(static_cast<std::size_t>(length));
    std::rewind(file_);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file_), bytes.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* copy = std::tmpfile();
        std::vector<char> changed = bytes;
        if (c.corruptOffset >= 0) {
            const std::int32_t bad = 1000;
            std::memcpy(changed.data() + c.corruptOffset, &bad, sizeof bad);
        }
        std::fwrite(changed.data(), 1, static_cast<std::size_t>(c.truncateTo), copy);
        std::rewind(copy);
        CRSMatrix read(c.dimension, c.capacity, 1);
        EXPECT_THROW(read.BinaryRead(copy), FatalError);
        std::fclose(copy);
    }
}

TEST(CRSMatrixPrint, StorageBlockAndRefusedOperations) {
    CRSMatrix matrix(10, 25, 1);
    test::OutputCapture output;
    matrix.PrintStorage();
    EXPECT_EQ(output.Text(),
              "\t\n"
              "\t-------------------------- Storage -----------------------------\n"
              "\t\n"
              "\t\tCompressed Row Storage \n"
              "\t\tDimension                   = 10 x 10 \n"
              "\t\tNumber of non-zero elements = 25 \n"
              "\t\tDensity                     = 25.000000 % \n"
              "\t\n"
              "\t----------------------------------------------------------------\n"
              "\t\n");
    testing::internal::CaptureStdout();
    matrix.Read("x");
    matrix.Write("x");
    matrix.Print(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CRSMatrix : Method Not implemented \n"
              "CRSMatrix : Method Not implemented \n"
              "CRSMatrix : Method Not implemented \n");
    EXPECT_THROW(matrix.PivotVector(), FatalError);
    EXPECT_THROW(matrix.Inverse(), FatalError);
}

}  // namespace
}  // namespace orvo
