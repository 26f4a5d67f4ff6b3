/*
 * Exercises the complex array: growth on access, copying, arithmetic, sums, and binary and text
 * output. Elements are set and compared through the 1-based index, which grows a writable array
 * once and ends in a fatal error if the index is still outside. Because access can change the
 * size, the tests check sizes along with values, and the comparison helper takes its array as
 * const.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "ArrayComplex.h"
#include "ExpectFatalError.h"

namespace {

// Puts values[0] in element 1. Give the array its full size first: a longer list would make it
// grow and leave extra zero elements at the end.
void Fill(ArrayComplex& array, const std::vector<Complex>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) array[i + 1] = values[i];
}

// The size has to match before the loop, or the const access could run into the fatal index error.
// A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectElements(const ArrayComplex& array, const std::vector<Complex>& expected) {
    ASSERT_EQ(array.Size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(array[i + 1] == expected[i])
            << "element " << i + 1 << ": " << array[i + 1].Real() << " " << array[i + 1].Imag();
    }
}

TEST(ArrayComplex, GrowsOnceThenAnIndexOutsideIsFatal) {
    ArrayComplex array(2);
    // Growth adds half the size plus one: 2 + 1 + 1 = 4, so the write to element 3 leaves a zero
    // fourth element behind it.
    array[3] = Complex(1.0, 2.0);
    ExpectElements(array, {Complex(), Complex(), Complex(1.0, 2.0), Complex()});
    // Ends the run through the error routine with the index, never a bare exit;
    // the one growth (4 to 7) happens first.
    ExpectFatalError([&] { array[10]; }, "ArrayComplex", "Invalid array location 10");
    EXPECT_EQ(array.Size(), 7u);
    ExpectFatalError([&] { array[0]; }, "ArrayComplex", "Invalid array location 0");
    // Access through a const reference cannot grow the array, so index 8 is fatal at size 7 at
    // once.
    const ArrayComplex& readOnly = array;
    ExpectFatalError([&] { readOnly[8]; }, "ArrayComplex", "Invalid array location 8");
    EXPECT_EQ(array.Size(), 7u);
}

TEST(ArrayComplex, CopyAssignmentAndResize) {
    ArrayComplex source(2);
    Fill(source, {Complex(1.0, -1.0), Complex(2.0, 3.0)});
    ArrayComplex copy(source);
    copy[1] = Complex(9.0, 9.0);
    ExpectElements(source, {Complex(1.0, -1.0), Complex(2.0, 3.0)});

    ArrayComplex larger(3);
    Fill(larger, {Complex(7.0, 7.0), Complex(7.0, 7.0), Complex(7.0, 7.0)});
    // A larger target keeps its size of 3; the element that the source does not cover is zeroed
    // and does not keep its 7 + 7j.
    larger = source;
    ExpectElements(larger, {Complex(1.0, -1.0), Complex(2.0, 3.0), Complex()});
    ArrayComplex smaller(1);
    smaller = larger;
    ExpectElements(smaller, {Complex(1.0, -1.0), Complex(2.0, 3.0), Complex()});

    // Resize drops the contents even when shrinking: both remaining elements come back as zero.
    larger.Resize(2);
    ExpectElements(larger, {Complex(), Complex()});
    larger.Resize(0);
    EXPECT_EQ(larger.Size(), 0u);
}

TEST(ArrayComplex, ElementWiseArithmetic) {
    ArrayComplex a(2);
    Fill(a, {Complex(1.0, 2.0), Complex(-3.0, 0.5)});
    ArrayComplex b(2);
    Fill(b, {Complex(0.5, -1.0), Complex(2.0, 2.0)});

    ExpectElements(a + b, {Complex(1.5, 1.0), Complex(-1.0, 2.5)});
    ExpectElements(a - b, {Complex(0.5, 3.0), Complex(-5.0, -1.5)});
    // j (x + jy) = -y + jx
    ExpectElements(Complex(0.0, 1.0) * a, {Complex(-2.0, 1.0), Complex(-0.5, -3.0)});

    ArrayComplex sum(a);
    sum += b;
    ExpectElements(sum, {Complex(1.5, 1.0), Complex(-1.0, 2.5)});
    sum *= 2.0;
    ExpectElements(sum, {Complex(3.0, 2.0), Complex(-2.0, 5.0)});
    sum.Zero();
    ExpectElements(sum, {Complex(), Complex()});
}

TEST(ArrayComplex, DifferentSizesAreFatal) {
    ArrayComplex a(2);
    ArrayComplex b(3);
    // None of the three operators pads the shorter operand with zeros.
    ExpectFatalError([&] { a += b; }, "ArrayComplex", "operator += : Arrays not of same dimension");
    ExpectFatalError([&] { a + b; }, "ArrayComplex",
                     "ArrayComplex operator+ arrays of different dimensions");
    ExpectFatalError([&] { a - b; }, "ArrayComplex",
                     "ArrayComplex operator- arrays of different dimensions");
}

TEST(ArrayComplex, ConjugateDotAndNorms) {
    ArrayComplex a(3);
    Fill(a, {Complex(3.0, 4.0), Complex(0.0, -2.0), Complex(1.0, 1.0)});
    ArrayComplex b(3);
    Fill(b, {Complex(1.0, 0.0), Complex(0.0, 1.0), Complex(2.0, -1.0)});

    // conj(3+4j) 1 + conj(-2j) j + conj(1+j) (2-j) = (3-4j) + (-2) + (1-3j)
    const Complex dot = a.ConjugateDot(b);
    EXPECT_DOUBLE_EQ(dot.Real(), 2.0);
    EXPECT_DOUBLE_EQ(dot.Imag(), -7.0);
    // <a, a> is |a|^2, real.
    const Complex self = a.ConjugateDot(a);
    EXPECT_DOUBLE_EQ(self.Real(), 25.0 + 4.0 + 2.0);
    EXPECT_DOUBLE_EQ(self.Imag(), 0.0);
    EXPECT_DOUBLE_EQ(ArrayComplex(0).ConjugateDot(ArrayComplex(0)).Real(), 0.0);

    EXPECT_DOUBLE_EQ(a.Norm(3), std::sqrt(31.0));
    // The argument is the number of leading elements that count: two give 25 + 4 = 29. Zero or a
    // negative count gives an empty sum.
    EXPECT_DOUBLE_EQ(a.Norm(2), std::sqrt(29.0));
    EXPECT_DOUBLE_EQ(a.Norm(0), 0.0);
    EXPECT_DOUBLE_EQ(a.Norm(-4), 0.0);
    // |a - b|^2 over two elements: |2+4j|^2 + |-3j|^2 = 20 + 9
    EXPECT_DOUBLE_EQ(a.DifferenceNorm(b, 2), std::sqrt(29.0));
    EXPECT_DOUBLE_EQ(SumAbs(a), 5.0 + 2.0 + std::sqrt(2.0));

    // A count above the size is not cut down to it; the fourth read of three elements is fatal.
    ExpectFatalError([&] { a.Norm(4); }, "ArrayComplex", "Invalid array location 4");
    ArrayComplex shorter(2);
    // The sum runs over the three elements of a, and the shorter operand is read without growing:
    // growth from 2 to 4 would have made element 3 a valid zero.
    ExpectFatalError([&] { a.ConjugateDot(shorter); }, "ArrayComplex", "Invalid array location 3");
    ExpectFatalError([&] { a.DifferenceNorm(shorter, 3); }, "ArrayComplex",
                     "Invalid array location 3");
}

TEST(ArrayComplex, LongSumsKeepTheirAccuracy) {
    // A float running sum of a million tenths would drift by about one per
    // cent; the double sums stay within their rounding bound, a million
    // roundings of 1.1e-16 relative.
    const std::size_t count = 1000000;
    ArrayComplex tenths(count);
    for (std::size_t i = 1; i <= count; ++i) tenths[i] = Complex(0.1, 0.0);
    ArrayComplex ones(count);
    for (std::size_t i = 1; i <= count; ++i) ones[i] = Complex(1.0, 0.0);
    const double exact = count * 0.1;
    // The exact sum is 100000, so the bound is 2e-5. A million roundings of 1.1e-16 come to
    // 1.1e-10 relative, within the 2e-10 allowed.
    EXPECT_NEAR(ones.ConjugateDot(tenths).Real(), exact, 2e-10 * exact);
    EXPECT_NEAR(SumAbs(tenths), exact, 2e-10 * exact);
    // The norm is sqrt(1e6 x 0.01) = 100, hence the factor 100 in the bound.
    EXPECT_NEAR(tenths.Norm(count), std::sqrt(count * 0.1 * 0.1), 2e-10 * 100.0);
}

TEST(ArrayComplex, BinaryFileHoldsRealThenImaginaryDoubles) {
    ArrayComplex written(2);
    Fill(written, {Complex(1.0, 2.0), Complex(-3.5, 4.25)});
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(written.BinaryWrite(stream));
    // Two elements of two 8-byte doubles make 32 bytes, which leaves no room for a header or a
    // count.
    EXPECT_EQ(std::ftell(stream), 32);
    // C requires a repositioning between writing and reading the same stream; this one also goes
    // back to the first element.
    std::rewind(stream);
    double raw[4];
    ASSERT_EQ(std::fread(raw, sizeof(double), 4, stream), 4u);
    EXPECT_EQ(std::vector<double>(raw, raw + 4), std::vector<double>({1.0, 2.0, -3.5, 4.25}));
    std::rewind(stream);
    // The file holds no count, so the array gets its size before the read.
    ArrayComplex read(2);
    EXPECT_TRUE(read.BinaryRead(stream));
    ExpectElements(read, {Complex(1.0, 2.0), Complex(-3.5, 4.25)});
    std::fclose(stream);
}

TEST(ArrayComplex, PrintWritesOneLinePerElementWithZeroBasedIndex) {
    ArrayComplex array(2);
    Fill(array, {Complex(1.0, 2.0), Complex(3.0, 4.0)});
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    array.Print(stream);
    std::rewind(stream);
    char text[256] = {};
    // One byte of the buffer is left out so that the text stays terminated; the comparison uses
    // the length that was read.
    const std::size_t length = std::fread(text, 1, sizeof(text) - 1, stream);
    std::fclose(stream);
    EXPECT_EQ(std::string(text, length),
              "array[0] = 1.000000 2.000000 \narray[1] = 3.000000 4.000000 \n");
}

}  // namespace
