#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "ArrayComplex.h"
#include "ExpectFatalError.h"

namespace {

void Fill(ArrayComplex& array, const std::vector<Complex>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) array[i + 1] = values[i];
}

void ExpectElements(const ArrayComplex& array, const std::vector<Complex>& expected) {
    ASSERT_EQ(array.Size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(array[i + 1] == expected[i])
            << "element " << i + 1 << ": " << array[i + 1].Real() << " " << array[i + 1].Imag();
    }
}

TEST(ArrayComplex, GrowsOnceThenAnIndexOutsideIsFatal) {
    ArrayComplex array(2);
    array[3] = Complex(1.0f, 2.0f);
    ExpectElements(array, {Complex(), Complex(), Complex(1.0f, 2.0f), Complex()});
    // Ends the run through the error routine with the index, never a bare exit;
    // the one growth (4 to 7) happens first.
    ExpectFatalError([&] { array[10]; }, "ArrayComplex", "Invalid array location 10");
    EXPECT_EQ(array.Size(), 7u);
    ExpectFatalError([&] { array[0]; }, "ArrayComplex", "Invalid array location 0");
    const ArrayComplex& readOnly = array;
    ExpectFatalError([&] { readOnly[8]; }, "ArrayComplex", "Invalid array location 8");
    EXPECT_EQ(array.Size(), 7u);
}

TEST(ArrayComplex, CopyAssignmentAndResize) {
    ArrayComplex source(2);
    Fill(source, {Complex(1.0f, -1.0f), Complex(2.0f, 3.0f)});
    ArrayComplex copy(source);
    copy[1] = Complex(9.0f, 9.0f);
    ExpectElements(source, {Complex(1.0f, -1.0f), Complex(2.0f, 3.0f)});

    ArrayComplex larger(3);
    Fill(larger, {Complex(7.0f, 7.0f), Complex(7.0f, 7.0f), Complex(7.0f, 7.0f)});
    larger = source;
    ExpectElements(larger, {Complex(1.0f, -1.0f), Complex(2.0f, 3.0f), Complex()});
    ArrayComplex smaller(1);
    smaller = larger;
    ExpectElements(smaller, {Complex(1.0f, -1.0f), Complex(2.0f, 3.0f), Complex()});

    larger.Resize(2);
    ExpectElements(larger, {Complex(), Complex()});
    larger.Resize(0);
    EXPECT_EQ(larger.Size(), 0u);
}

TEST(ArrayComplex, ElementWiseArithmetic) {
    ArrayComplex a(2);
    Fill(a, {Complex(1.0f, 2.0f), Complex(-3.0f, 0.5f)});
    ArrayComplex b(2);
    Fill(b, {Complex(0.5f, -1.0f), Complex(2.0f, 2.0f)});

    ExpectElements(a + b, {Complex(1.5f, 1.0f), Complex(-1.0f, 2.5f)});
    ExpectElements(a - b, {Complex(0.5f, 3.0f), Complex(-5.0f, -1.5f)});
    // j (x + jy) = -y + jx
    ExpectElements(Complex(0.0f, 1.0f) * a, {Complex(-2.0f, 1.0f), Complex(-0.5f, -3.0f)});

    ArrayComplex sum(a);
    sum += b;
    ExpectElements(sum, {Complex(1.5f, 1.0f), Complex(-1.0f, 2.5f)});
    sum *= 2.0f;
    ExpectElements(sum, {Complex(3.0f, 2.0f), Complex(-2.0f, 5.0f)});
    sum.Zero();
    ExpectElements(sum, {Complex(), Complex()});
}

TEST(ArrayComplex, DifferentSizesAreFatal) {
    ArrayComplex a(2);
    ArrayComplex b(3);
    ExpectFatalError([&] { a += b; }, "ArrayComplex", "operator += : Arrays not of same dimension");
    ExpectFatalError([&] { a + b; }, "ArrayComplex",
                     "ArrayComplex operator+ arrays of different dimensions");
    ExpectFatalError([&] { a - b; }, "ArrayComplex",
                     "ArrayComplex operator- arrays of different dimensions");
}

TEST(ArrayComplex, ConjugateDotAndNorms) {
    ArrayComplex a(3);
    Fill(a, {Complex(3.0f, 4.0f), Complex(0.0f, -2.0f), Complex(1.0f, 1.0f)});
    ArrayComplex b(3);
    Fill(b, {Complex(1.0f, 0.0f), Complex(0.0f, 1.0f), Complex(2.0f, -1.0f)});

    // conj(3+4j) 1 + conj(-2j) j + conj(1+j) (2-j) = (3-4j) + (-2) + (1-3j)
    const Complex dot = a.ConjugateDot(b);
    EXPECT_FLOAT_EQ(dot.Real(), 2.0f);
    EXPECT_FLOAT_EQ(dot.Imag(), -7.0f);
    // <a, a> is |a|^2, real.
    const Complex self = a.ConjugateDot(a);
    EXPECT_FLOAT_EQ(self.Real(), 25.0f + 4.0f + 2.0f);
    EXPECT_FLOAT_EQ(self.Imag(), 0.0f);
    EXPECT_FLOAT_EQ(ArrayComplex(0).ConjugateDot(ArrayComplex(0)).Real(), 0.0f);

    EXPECT_FLOAT_EQ(a.Norm(3), std::sqrt(31.0f));
    EXPECT_FLOAT_EQ(a.Norm(2), std::sqrt(29.0f));
    EXPECT_FLOAT_EQ(a.Norm(0), 0.0f);
    EXPECT_FLOAT_EQ(a.Norm(-4), 0.0f);
    // |a - b|^2 over two elements: |2+4j|^2 + |-3j|^2 = 20 + 9
    EXPECT_FLOAT_EQ(a.DifferenceNorm(b, 2), std::sqrt(29.0f));
    EXPECT_FLOAT_EQ(SumAbs(a), 5.0f + 2.0f + std::sqrt(2.0f));

    ExpectFatalError([&] { a.Norm(4); }, "ArrayComplex", "Invalid array location 4");
    ArrayComplex shorter(2);
    ExpectFatalError([&] { a.ConjugateDot(shorter); }, "ArrayComplex", "Invalid array location 3");
    ExpectFatalError([&] { a.DifferenceNorm(shorter, 3); }, "ArrayComplex",
                     "Invalid array location 3");
}

TEST(ArrayComplex, LongSumsKeepTheirAccuracy) {
    // A float running sum of a million tenths drifts by about one per cent.
    const std::size_t count = 1000000;
    ArrayComplex tenths(count);
    for (std::size_t i = 1; i <= count; ++i) tenths[i] = Complex(0.1f, 0.0f);
    ArrayComplex ones(count);
    for (std::size_t i = 1; i <= count; ++i) ones[i] = Complex(1.0f, 0.0f);
    const double exact = count * double(0.1f);
    EXPECT_NEAR(ones.ConjugateDot(tenths).Real(), exact, 1e-6 * exact);
    EXPECT_NEAR(SumAbs(tenths), exact, 1e-6 * exact);
    EXPECT_NEAR(tenths.Norm(count), std::sqrt(count * double(0.1f) * double(0.1f)), 1e-6 * 100.0);
}

TEST(ArrayComplex, BinaryFileHoldsRealThenImaginaryFloats) {
    ArrayComplex written(2);
    Fill(written, {Complex(1.0f, 2.0f), Complex(-3.5f, 4.25f)});
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(written.BinaryWrite(stream));
    EXPECT_EQ(std::ftell(stream), 16);
    std::rewind(stream);
    float raw[4];
    ASSERT_EQ(std::fread(raw, 4, 4, stream), 4u);
    EXPECT_EQ(std::vector<float>(raw, raw + 4), std::vector<float>({1.0f, 2.0f, -3.5f, 4.25f}));
    std::rewind(stream);
    ArrayComplex read(2);
    EXPECT_TRUE(read.BinaryRead(stream));
    ExpectElements(read, {Complex(1.0f, 2.0f), Complex(-3.5f, 4.25f)});
    std::fclose(stream);
}

TEST(ArrayComplex, PrintWritesOneLinePerElementWithZeroBasedIndex) {
    ArrayComplex array(2);
    Fill(array, {Complex(1.0f, 2.0f), Complex(3.0f, 4.0f)});
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    array.Print(stream);
    std::rewind(stream);
    char text[256] = {};
    const std::size_t length = std::fread(text, 1, sizeof(text) - 1, stream);
    std::fclose(stream);
    EXPECT_EQ(std::string(text, length),
              "array[0] = 1.000000 2.000000 \narray[1] = 3.000000 4.000000 \n");
}

}  // namespace
