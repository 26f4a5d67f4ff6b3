/*
 * Checks the complex table: its row-by-row storage, its index check, its product with a vector and
 * its refusal of binary files. Elements are written through the 1-based (row, column) access and
 * then looked up in the raw block, so the tests fix the layout as well as the values.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Array2DComplex.h"
#include "ArrayComplex.h"
#include "ExpectFatalError.h"

namespace {

TEST(Array2DComplex, ElementsAreStoredRowByRow) {
    Array2DComplex table(2, 3);
    EXPECT_TRUE(table(2, 3) == Complex());
    table(1, 2) = Complex(1.0, 0.0);
    table(2, 1) = Complex(2.0, 0.0);
    table(2, 3) = Complex(3.0, 0.0);
    // (i, j) is at (i - 1) cols + (j - 1).
    EXPECT_TRUE(table.Data()[1] == Complex(1.0, 0.0));
    EXPECT_TRUE(table.Data()[3] == Complex(2.0, 0.0));
    EXPECT_TRUE(table.Data()[5] == Complex(3.0, 0.0));
    table.Zero();
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(table.Data()[k] == Complex());
}

TEST(Array2DComplex, IndexOutsideTheTableIsFatal) {
    Array2DComplex table(2, 3);
    const struct {
        std::size_t row;
        std::size_t col;
    } cases[] = {{0, 1}, {1, 0}, {3, 1}, {1, 4}, {3, 4}};
    // Row and column are each held to their own range. (1, 4) would fall on offset 3, which is
    // inside the block of six but belongs to (2, 1), so a check of the offset alone would let it
    // pass.
    for (const auto& c : cases) {
        ExpectFatalError([&] { table(c.row, c.col); }, "Array2DComplex", "Invalid 2D array index");
    }
    Array2DComplex empty(0, 0);
    ExpectFatalError([&] { empty(1, 1); }, "Array2DComplex", "Invalid 2D array index");
}

TEST(Array2DComplex, MatrixTimesVector) {
    // [[1, j], [2, 1 - j], [0, 3]] (x1, x2) with x = (1 + j, 2)
    Array2DComplex matrix(3, 2);
    matrix(1, 1) = Complex(1.0, 0.0);
    matrix(1, 2) = Complex(0.0, 1.0);
    matrix(2, 1) = Complex(2.0, 0.0);
    matrix(2, 2) = Complex(1.0, -1.0);
    matrix(3, 2) = Complex(3.0, 0.0);
    ArrayComplex x(2);
    x[1] = Complex(1.0, 1.0);
    x[2] = Complex(2.0, 0.0);
    // Row 1 gives 1(1 + j) + j 2 = 1 + 3j, row 2 gives 2(1 + j) + (1 - j) 2 = 4, and row 3 gives 3
    // x 2 = 6.
    const ArrayComplex product = matrix * x;
    ASSERT_EQ(product.Size(), 3u);
    EXPECT_TRUE(product[1] == Complex(1.0, 3.0));
    EXPECT_TRUE(product[2] == Complex(4.0, 0.0));
    EXPECT_TRUE(product[3] == Complex(6.0, 0.0));

    // Three columns would be needed for a vector of three; the matrix has two.
    ExpectFatalError([&] { matrix* ArrayComplex(3); }, "Array2DComplex",
                     "Trying to multiply matrix and vector of incompatable dimension \n");
}

TEST(Array2DComplex, BinaryFilesAreNotSupported) {
    Array2DComplex table(1, 1);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    ExpectFatalError([&] { table.BinaryWrite(stream); }, "Array2DComplex",
                     "BinaryWrite not implemented");
    ExpectFatalError([&] { table.BinaryRead(stream); }, "Array2DComplex",
                     "BinaryRead not implemented");
    std::fclose(stream);
}

}  // namespace
