#pragma once
// The dense in-core storage that LAPACK and BLAS work on directly: the n x n
// complex matrix in one contiguous block, column after column (element
// (i, j), 1-based, at offset (j - 1) n + (i - 1)), so that the routines see
// the matrix itself with leading dimension n and are called without
// transposition. Built for the configuration storage "FULL" when the matrix
// fits in MachineMem; its partners call LAPACK and BLAS on the block.
//
// Where the configuration's memory allows a single-precision copy beside the
// block, Factor factors that copy (at about twice the rate of the double
// factorisation) and leaves the block as filled; each solve then refines the
// single factors' solution against the block to the backward error of a
// double-precision solve (MixedPrecisionLU). When refinement does not
// converge (an ill-conditioned matrix) the solve factors the block in double
// precision after all, and every later solve of that factorisation uses the
// double factors.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ArrayInt.h"
#include "MappedPages.h"
#include "Matrix.h"
#include "MixedPrecisionLU.h"

namespace orvo {

class BlasFullMatrix : public Matrix {
public:
    // How Factor may factor the matrix.
    enum class FactorPrecision {
        // zgetrf on the block.
        kDouble,
        // cgetrf on a single-precision copy (8 n^2 bytes more) with refined
        // solutions, from kRefinedOrder unknowns on; below it, or when the
        // copy cannot be had or factored, as kDouble.
        kRefinedSingle
    };
    // Below this order the double factorisation costs too little for the
    // single one to gain anything over the refinement.
    static constexpr int kRefinedOrder = 100;
    // The refinement passes (single solves with their residuals) of one
    // factorisation of order n that may run before the remaining solves use
    // double factors: n / kPassesPerFactorisation.
    static constexpr int kPassesPerFactorisation = 32;

    // How a solve was reached.
    struct SolveReport {
        // True when the single factors' solution was refined to double
        // precision.
        bool refined = false;
        // True when the block was factored in double precision during this
        // solve (refinement did not converge, or the refinements so far cost
        // a double factorisation), which took refactorSeconds.
        bool refactored = false;
        double refactorSeconds = 0.0;
    };

    // Allocates the zeroed block once; a block that cannot be allocated is a
    // fatal error naming MachineMem (the matrix then holds no elements).
    BlasFullMatrix(int dimension, std::int64_t nonZeros, int tag,
                   FactorPrecision precision = FactorPrecision::kRefinedSingle);
    // The constructor's fatal error where the block of a dimension x
    // dimension matrix cannot be had (it is mapped and given back
    // untouched): false after it, true where the block can be had.
    static bool CheckAllocation(int dimension);

    // The pivot indices of zgetrf, 1-based.
    ArrayInt* PivotVector() override { return &pivots_; }
    // An index outside 1..n is a fatal error.
    Complex& Element(int i, int j) override;
    // The column in the block; a column outside 1..n is a fatal error.
    Complex* ColumnElements(int j) override;
    // A x through one zgemv call.
    ArrayComplex Multiply(const ArrayComplex& x) override;
    // result (of at least n elements) = A x.
    void MultiplyInto(const ArrayComplex& x, ArrayComplex& result) override;
    // cgetrf on the single copy or zgetrf on the whole block (see
    // FactorPrecision), on the threads BLAS's buffers leave room for
    // (BlasBuffers.h); returns zgetrf's info when positive (the 1-based
    // column of an exactly zero pivot), else 0. No room for even one
    // thread's is a fatal error.
    int Factor() override;
    // x (of at least n elements) = A^-1 b with the factors of the last
    // Factor: zgetrs on double factors, or the refined solution of the
    // single factors. A matrix that was never factored gives x = 0. No room
    // for the buffer of BLAS's call is a fatal error.
    SolveReport SolveFactored(const ArrayComplex& b, ArrayComplex& x);
    // True while the last Factor left single-precision factors (the block
    // then still holds the matrix).
    bool HasSingleFactors() const { return factors_ == Factors::kSingle; }
    // Every element zero; the factors are gone.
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

    // The element block (after a double-precision Factor the LU factors in
    // LAPACK's layout) and its leading dimension, for the solvers that call
    // LAPACK and BLAS.
    Complex* Block() { return block_.get(); }
    const Complex* Block() const { return block_.get(); }
    int LeadingDimension() const { return blockDimension_; }

    // y = alpha A x + beta y through BLAS zgemv, a band of kBandRows rows at
    // a time on the threads the size pays for and BLAS's buffers leave room
    // for (none is a fatal error): every element of y sums its products in
    // the same order whatever the thread count. x and y hold at least n
    // elements.
    void Gemv(const Complex& alpha, const ArrayComplex& x, const Complex& beta, ArrayComplex& y);

private:
    static void ReportNoMemory(int dimension);
    // The fatal error of a BLAS call whose buffer the address space has no
    // room for (BlasBuffers.h).
    static void ReportNoBufferRoom();
    // The rows of one band of Gemv.
    static constexpr std::int64_t kBandRows = 256;

    // Element (i, j) without the index check.
    Complex& At(int i, int j) {
        return block_[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(blockDimension_) +
                      static_cast<std::size_t>(i - 1)];
    }

    // What the block and the single copy hold.
    enum class Factors { kNone, kDouble, kSingle };

    // Gemv's band (0-based) on the calling thread, with x in paddedX_.
    void GemvBand(std::int64_t band, const Complex& alpha, const Complex& beta,
                  ArrayComplex& y) const;
    // zgetrf on the block; its info when positive, else 0.
    int FactorInDouble();
    // The single factors' refined solution of A x = b; false when refinement
    // did not converge.
    bool SolveRefined(const ArrayComplex& b, ArrayComplex& x);
    // FactorInDouble during a solve, into report; a zero pivot is a fatal
    // error. False after it.
    bool RefactorInDouble(SolveReport& report);
    // The threads a factorisation of this order takes: one below
    // kSerialFactorOrder, every OpenMP thread from there, whatever the load
    // of the machine (the threads sleep between the steps, so a descheduled
    // thread does not hold the others' cores), so that its roundings do not
    // change with the load.
    int FactorThreads() const;

    // The dimension of the allocated block: n, or 0 when allocation failed.
    int blockDimension_;
    // The zeroed block of n x n values; null when it cannot be had.
    MappedArray<Complex> block_;
    ArrayInt pivots_;
    FactorPrecision precision_;
    Factors factors_ = Factors::kNone;
    MixedPrecisionLU single_;
    // The refinement passes run on the single factors of the last Factor.
    std::int64_t refinementPasses_ = 0;
    // A copy of the multiplied vector with one element of slack: the BLAS
    // in use reads one element past x for some n.
    std::vector<Complex> paddedX_;
};

}  // namespace orvo
