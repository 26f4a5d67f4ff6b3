#pragma once
// The storage scheme of a square complex matrix of dimension n: hands out
// element references for filling, multiplies by a vector, factors itself for
// its direct solver, and prints, dumps and reports itself. Every storage of
// the library derives from it. Rows and columns are 1-based.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "ArrayComplex.h"
#include "ArrayInt.h"
#include "Complex.h"

class LookupTable;

namespace orvo {

class BaseLinearSystem;

class Matrix {
public:
    // nonZeros is the number of elements the creator expects to be non-zero;
    // tag is stored for the creator (the MoM techniques pass the block number).
    Matrix(int dimension, std::int64_t nonZeros, int tag);
    virtual ~Matrix() = default;

    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    // The pivot indices of the last factorisation, owned by the matrix.
    virtual ArrayInt* PivotVector() = 0;
    // Base: no storage of this library numbers its rows; a fatal error.
    virtual ArrayInt* RowNumbers();
    // Element (i, j), 1-based, for filling and reading.
    virtual Complex& Element(int i, int j) = 0;
    // Column j (1-based) in consecutive memory, element (i, j) at [i - 1],
    // for a fill that writes a run of rows at once; null when the storage
    // does not keep a column together (the base).
    virtual Complex* ColumnElements(int /*j*/) { return nullptr; }
    // A new array of n elements, A x.
    virtual ArrayComplex Multiply(const ArrayComplex& x) = 0;
    // result = A x. Base: a fatal error.
    virtual void MultiplyInto(const ArrayComplex& x, ArrayComplex& result);
    // Factors the matrix in place for its direct solver. Returns 0, or the
    // 1-based column of the first exactly zero pivot of a singular matrix.
    virtual int Factor() = 0;
    // Base: a fatal error.
    virtual void Inverse();
    // All elements zero.
    virtual void Clear() = 0;
    // Completes a buffered fill before a solve; the base has nothing to do.
    virtual void FinishFill() {}
    // Base: a fatal error, returns 0.
    virtual int ReduceColumns(int count, ArrayComplex& vector);
    virtual void Read(const char* fileName) = 0;
    virtual void Read(std::FILE* stream) = 0;
    // Copies the elements that mask selects out of source, zeroing them there
    // when clearSource is non-zero.
    virtual void CopySelected(const LookupTable& mask, BaseLinearSystem& source,
                              int clearSource) = 0;
    virtual void BinaryRead(std::FILE* stream) = 0;
    virtual void Write(const char* fileName) = 0;
    virtual void Print(std::FILE* stream) = 0;
    // A MATLAB level-4 MAT-file of the matrix.
    virtual void WriteMatlab(std::FILE* stream) = 0;
    virtual void BinaryWrite(std::FILE* stream) = 0;
    // The storage block of the settings report, into the run's output file.
    virtual void PrintStorage() = 0;
    // 0 for every storage of the library.
    virtual int StorageFlag() = 0;
    virtual int IsDefined() { return 1; }
    virtual int Rows() { return dimension_; }
    virtual int Columns() { return dimension_; }

    int Dimension() const { return dimension_; }
    int Tag() const { return tag_; }
    // Percent of the n x n elements expected to be non-zero, at most 100.
    double Density() const { return density_; }

protected:
    // Writes a MATLAB level-4 MAT-file holding one complex single-precision n
    // x n variable called name (at most 19 characters): the 20-byte header,
    // a 20-byte name field, then the real parts and the imaginary parts, each
    // column after column as MATLAB stores a matrix. elementAt(i, j), 1-based,
    // gives element (i, j).
    template <typename ElementAt>
    static void WriteMatlabFile(std::FILE* stream, const char* name, int n, ElementAt elementAt);

    // The storage block of a dense matrix, headed by title, into the run's
    // output file.
    void PrintDenseStorage(const char* title);

    // Prints every element of a dense n x n matrix, row after row, with
    // elementFormat (row, column, real part, imaginary part), then the pivots.
    template <typename ElementAt>
    static void PrintDense(std::FILE* stream, int n, const char* elementFormat, ElementAt elementAt,
                           const ArrayInt& pivots);

    int dimension_;

private:
    int tag_;
    double density_;
};

// The header and name field of a level-4 MAT-file of a complex single-
// precision n x n matrix, in the machine's byte order.
void WriteMatlabHeader(std::FILE* stream, const char* name, int n);

template <typename ElementAt>
void Matrix::WriteMatlabFile(std::FILE* stream, const char* name, int n, ElementAt elementAt) {
    WriteMatlabHeader(stream, name, n);
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::vector<float> column(count);
    for (int part = 0; part < 2; ++part) {
        for (int j = 1; j <= n; ++j) {
            for (int i = 1; i <= n; ++i) {
                const Complex value = elementAt(i, j);
                column[static_cast<std::size_t>(i - 1)] =
                    static_cast<float>(part == 0 ? value.re : value.im);
            }
            std::fwrite(column.data(), sizeof(float), count, stream);
        }
    }
}

template <typename ElementAt>
void Matrix::PrintDense(std::FILE* stream, int n, const char* elementFormat, ElementAt elementAt,
                        const ArrayInt& pivots) {
    std::fprintf(stream, "Full Matrix dimension = %i \n", n);
    std::fprintf(stream, "row   col         value \n");
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const Complex value = elementAt(i, j);
            std::fprintf(stream, elementFormat, i, j, value.re, value.im);
        }
        std::fprintf(stream, "\n");
    }
    std::fprintf(stream, "\n");
    for (int i = 1; i <= n; ++i) std::fprintf(stream, "piv[%i] = %i \n", i, pivots[i]);
}

}  // namespace orvo
