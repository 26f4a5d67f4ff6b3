#pragma once
// Helpers of the matrix-library tests: random complex systems with a known
// solution, products computed in double precision, and capture of the run's
// output file.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ArrayComplex.h"
#include "Complex.h"
#include "MatrixOutput.h"

namespace orvo {
namespace test {

using Dense = std::vector<std::vector<std::complex<double>>>;

// Relative errors of double arithmetic on the random systems below (n up to
// 200, unit roundoff u = 1.1e-16):
// - a product A x summed in another order: n u relative to |A| |x|, which is
//   within a small factor of |A x| for random A;
constexpr double kProductError = 1e-13;
// - a direct solve: the condition number times a few u. Condition numbers
//   of these matrices are 5.4e3 for the n = 200 of the tests and about 1e5
//   at worst in 600 random draws of n = 30 to 200: cond u near 1e-11.
constexpr double kDirectSolveError = 1e-10;

// An n x n matrix of random complex elements with parts in [-1, 1].
inline Dense RandomMatrix(int n, std::mt19937& random) {
    std::uniform_real_distribution<double> part(-1.0, 1.0);
    Dense a(static_cast<std::size_t>(n), std::vector<std::complex<double>>(n));
    for (auto& row : a) {
        for (auto& element : row) {
            element = std::complex<double>(part(random), part(random));
        }
    }
    return a;
}

inline ArrayComplex RandomVector(int n, std::mt19937& random) {
    std::uniform_real_distribution<double> part(-1.0, 1.0);
    ArrayComplex x(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) x[i] = Complex(part(random), part(random));
    return x;
}

// A x summed in double precision.
inline ArrayComplex Product(const Dense& a, const ArrayComplex& x) {
    const std::size_t n = a.size();
    ArrayComplex b(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::complex<double> sum;
        for (std::size_t j = 0; j < n; ++j) {
            sum += a[i][j] * std::complex<double>(x[j + 1].re, x[j + 1].im);
        }
        b[i + 1] = Complex(sum.real(), sum.imag());
    }
    return b;
}

// |computed - expected| / |expected| in the 2-norm over the first n elements.
inline double RelativeError(const ArrayComplex& computed, const ArrayComplex& expected) {
    double difference = 0.0;
    double reference = 0.0;
    for (std::size_t i = 1; i <= expected.Size(); ++i) {
        const double re = computed[i].re - expected[i].re;
        const double im = computed[i].im - expected[i].im;
        difference += re * re + im * im;
        reference += expected[i].re * expected[i].re + expected[i].im * expected[i].im;
    }
    return std::sqrt(difference / reference);
}

// Fills n x n element references from a.
template <typename Target>
void Fill(Target& target, const Dense& a) {
    const int n = static_cast<int>(a.size());
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const auto& value = a[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
            target.Element(i, j) = Complex(value.real(), value.imag());
        }
    }
}

// Redirects the run's output file to a temporary file for the life of the
// object.
class OutputCapture {
public:
    OutputCapture() : file_(std::tmpfile()) { SetMatrixOutput(file_); }
    ~OutputCapture() {
        SetMatrixOutput(nullptr);
        std::fclose(file_);
    }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Everything written so far.
    std::string Text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
            text.append(buffer, count);
        std::fseek(file_, 0, SEEK_END);
        return text;
    }

private:
    std::FILE* file_;
};

}  // namespace test
}  // namespace orvo

#include "Matrix.h"

namespace orvo {
namespace test {

// A storage without elements that counts what is done to it: for the tests
// of the systems and factories that only need a Matrix.
class StubMatrix : public Matrix {
public:
    StubMatrix(int dimension, std::int64_t nonZeros, int* destroyed = nullptr)
        : Matrix(dimension, nonZeros, 0), destroyed_(destroyed), pivots_(1) {}
    ~StubMatrix() override {
        if (destroyed_ != nullptr) ++*destroyed_;
    }

    ArrayInt* PivotVector() override { return &pivots_; }
    Complex& Element(int, int) override { return element_; }
    ArrayComplex Multiply(const ArrayComplex& x) override { return x; }
    int Factor() override {
        ++factorCalls;
        return 0;
    }
    void Clear() override {}
    void Read(const char*) override {}
    void Read(std::FILE*) override {}
    void CopySelected(const LookupTable&, BaseLinearSystem&, int) override {}
    void BinaryRead(std::FILE*) override {}
    void Write(const char*) override {}
    void Print(std::FILE*) override {}
    void WriteMatlab(std::FILE*) override {}
    void BinaryWrite(std::FILE*) override {}
    void PrintStorage() override {}
    int StorageFlag() override { return 0; }

    int factorCalls = 0;

private:
    int* destroyed_;
    ArrayInt pivots_;
    Complex element_;
};

}  // namespace test
}  // namespace orvo

namespace orvo {
namespace test {

// A MATLAB level-4 MAT-file of one complex single-precision matrix, read the
// way MATLAB and Octave read it: the header, the name, then the real parts
// and the imaginary parts in column-major order.
struct MatFile {
    std::int32_t type = -1;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t imaginary = 0;
    std::int32_t nameLength = 0;
    std::string name;
    std::vector<float> real;
    std::vector<float> imag;
    long bytes = 0;

    // Element (i, j), 1-based, as MATLAB indexes it.
    std::complex<float> At(int i, int j) const {
        const std::size_t offset = static_cast<std::size_t>(j - 1) * rows + (i - 1);
        return {real[offset], imag[offset]};
    }
};

// Writes through write into a temporary file and reads it back.
template <typename Writer>
MatFile WriteAndReadMatFile(Writer write) {
    std::FILE* file = std::tmpfile();
    write(file);
    MatFile mat;
    mat.bytes = std::ftell(file);
    std::rewind(file);
    std::int32_t header[5] = {};
    if (std::fread(header, sizeof(std::int32_t), 5, file) == 5) {
        mat.type = header[0];
        mat.rows = header[1];
        mat.columns = header[2];
        mat.imaginary = header[3];
        mat.nameLength = header[4];
        std::vector<char> name(static_cast<std::size_t>(mat.nameLength));
        if (std::fread(name.data(), 1, name.size(), file) == name.size()) mat.name = name.data();
        const std::size_t count = static_cast<std::size_t>(mat.rows) * mat.columns;
        mat.real.resize(count);
        mat.imag.resize(count);
        if (std::fread(mat.real.data(), sizeof(float), count, file) != count) mat.real.clear();
        if (std::fread(mat.imag.data(), sizeof(float), count, file) != count) mat.imag.clear();
    }
    std::fclose(file);
    return mat;
}

}  // namespace test
}  // namespace orvo

#include "Solver.h"

namespace orvo {
namespace test {

// A solver that returns the right-hand side and counts its destruction; it
// answers IsDirect with direct.
class StubSolver : public Solver {
public:
    StubSolver(int dimension, int direct, int* destroyed = nullptr)
        : Solver(dimension, 0, "Stub"), direct_(direct), destroyed_(destroyed) {}
    ~StubSolver() override {
        if (destroyed_ != nullptr) ++*destroyed_;
    }

    int IsDirect() override { return direct_; }
    ArrayComplex Solve(Matrix&, BaseLinearSystem*, const ArrayComplex& rightHandSide,
                       const ArrayComplex&) override {
        return rightHandSide;
    }
    int Accepts(const Matrix&) const override { return 1; }
    void PrintSettings() override {}

private:
    int direct_;
    int* destroyed_;
};

}  // namespace test
}  // namespace orvo
