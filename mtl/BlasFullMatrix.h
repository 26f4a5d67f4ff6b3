#pragma once
// The dense in-core storage that LAPACK and BLAS work on directly: the n x n
// complex matrix in one contiguous block, column after column (element
// (i, j), 1-based, at offset (j - 1) n + (i - 1)), so that the routines see
// the matrix itself with leading dimension n and are called without
// transposition. Built for the configuration storage "FULL" when the matrix
// fits in MachineMem; its partners call LAPACK and BLAS on the block.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ArrayInt.h"
#include "Matrix.h"

namespace orvo {

class BlasFullMatrix : public Matrix {
public:
    // Allocates the zeroed block once; a block that cannot be allocated is a
    // fatal error naming MachineMem (the matrix then holds no elements).
    BlasFullMatrix(int dimension, std::int64_t nonZeros, int tag);

    // The pivot indices of zgetrf, 1-based.
    ArrayInt* PivotVector() override { return &pivots_; }
    // An index outside 1..n is a fatal error.
    Complex& Element(int i, int j) override;
    // A x through one zgemv call.
    ArrayComplex Multiply(const ArrayComplex& x) override;
    // result (of at least n elements) = A x.
    void MultiplyInto(const ArrayComplex& x, ArrayComplex& result) override;
    // One zgetrf call on the whole block; returns its info when positive
    // (the 1-based column of an exactly zero pivot), else 0.
    int Factor() override;
    void Clear() override;
    void Read(const char* fileName) override;
    void Read(std::FILE* stream) override;
    void CopySelected(const LookupTable& mask, BaseLinearSystem& source, int clearSource) override;
    void BinaryRead(std::FILE* stream) override;
    void Write(const char* fileName) override;
    void Print(std::FILE* stream) override;
    // The MAT-file variable "Z".
    void WriteMatlab(std::FILE* stream) override;
    void BinaryWrite(std::FILE* stream) override;
    void PrintStorage() override;
    int StorageFlag() override { return 0; }

    // The element block (after Factor the LU factors in LAPACK's layout) and
    // its leading dimension, for the solvers that call LAPACK and BLAS.
    Complex* Block() { return block_.get(); }
    const Complex* Block() const { return block_.get(); }
    int LeadingDimension() const { return blockDimension_; }

    // y = alpha A x + beta y through BLAS zgemv. x and y hold at least n
    // elements.
    void Gemv(const Complex& alpha, const ArrayComplex& x, const Complex& beta, ArrayComplex& y);

private:
    // Element (i, j) without the index check.
    Complex& At(int i, int j) {
        return block_[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(blockDimension_) +
                      static_cast<std::size_t>(i - 1)];
    }

    // The dimension of the allocated block: n, or 0 when allocation failed.
    int blockDimension_;
    // Unmaps a block of MapBlock.
    struct UnmapBlock {
        std::size_t bytes;
        void operator()(Complex* block) const;
    };
    // The zeroed block of n x n values; null when it cannot be had.
    static std::unique_ptr<Complex[], UnmapBlock> MapBlock(int n);
    std::unique_ptr<Complex[], UnmapBlock> block_;
    ArrayInt pivots_;
    // A copy of the multiplied vector with one element of slack: the BLAS
    // in use reads one element past x for some n.
    std::vector<Complex> paddedX_;
};

}  // namespace orvo
