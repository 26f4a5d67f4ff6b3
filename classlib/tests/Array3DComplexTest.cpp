/*
 * Checks the storage order and the index limits of the complex 3D table, whose indices are
 * 1-based.
 */
#include <gtest/gtest.h>

#include "Array3DComplex.h"
#include "ExpectFatalError.h"

namespace {

TEST(Array3DComplex, FirstIndexRunsFastest) {
    Array3DComplex table(2, 3, 4);
    const Complex* data = &table(1, 1, 1);
    const struct {
        std::size_t i, j, k;
        std::size_t stored;  // 0-based position in the block
    } cases[] = {{1, 1, 1, 0}, {2, 1, 1, 1}, {1, 2, 1, 2}, {1, 1, 2, 6}, {2, 3, 4, 23}};
    // The offset is (i - 1) + 2 (j - 1) + 6 (k - 1), so (2, 3, 4) is at 1 + 4 + 18 = 23, the last
    // element.
    for (const auto& c : cases) {
        EXPECT_EQ(&table(c.i, c.j, c.k) - data, static_cast<std::ptrdiff_t>(c.stored));
    }
    table(2, 3, 4) = Complex(1.0, -1.0);
    EXPECT_TRUE(data[23] == Complex(1.0, -1.0));
    table.Zero();
    EXPECT_TRUE(data[23] == Complex());
}

TEST(Array3DComplex, IndexOutsideItsRangeIsFatal) {
    Array3DComplex table(2, 3, 4);
    const struct {
        std::size_t i, j, k;
    } cases[] = {{0, 1, 1}, {3, 1, 1}, {1, 0, 1}, {1, 4, 1}, {1, 1, 0}, {1, 1, 5}};
    // Each case breaks one limit by one. (3, 1, 1) would still be offset 2 of the block, so each
    // index needs its own check.
    for (const auto& c : cases) {
        ExpectFatalError([&] { table(c.i, c.j, c.k); }, "Array3DComplex", "Invalid 3D array index");
    }
}

}  // namespace
