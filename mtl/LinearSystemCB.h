#pragma once
// The block-cyclic linear system of a symmetric structure: n cells of m
// unknowns each (unknown (k - 1) m + q is unknown q of cell k), whose N x N
// matrix is fixed by its first block row. The n blocks of that row are
// turned into n independent diagonal blocks by a symmetry transform T (a
// Hadamard matrix for 2, 4 or 8 cells mirrored in planes, a discrete Fourier
// matrix for n cells rotated about an axis); each block is factored and
// solved on its own with one shared direct solver, and right-hand sides and
// solutions are carried into and out of the block space by the same
// transform. Indices are 1-based except the block index of GetMatrix.

#include <cstdint>
#include <memory>
#include <vector>

#include "Array2DComplex.h"
#include "BaseLinearSystem.h"
#include "Matrix.h"
#include "Solver.h"

namespace orvo {

class LinearSystemCB : public BaseLinearSystem {
public:
    // dimension N, cells n (N a multiple of n), cyclic 0 for plane symmetry
    // and any other value for rotational symmetry; takes ownership of the
    // solver, which must be direct, and of the n blocks of m x m, block k
    // (0-based) coupling the first cell with cell k + 1. nonZeros and
    // storageName are not used.
    LinearSystemCB(int dimension, std::int64_t nonZeros, int cells, int cyclic,
                   std::unique_ptr<Solver> solver, std::vector<std::unique_ptr<Matrix>> blocks,
                   int printFlag, const String& storageName, const String& name);

    // Block index, 0-based; one outside 0..n - 1 is a fatal error (null).
    Matrix* GetMatrix(int index) override;
    // Zeroes every block; the blocks hold the first block row again.
    void Clear() override;
    void SetPreconditioner(std::unique_ptr<BaseLinearSystem> system) override;
    // Transforms the blocks (once) and factors each; a zero pivot is a fatal
    // error naming the system and the block.
    void Factor() override;
    // Element (i, j) of the first block row: i in 1..m, j in 1..N; any other
    // index is a fatal error.
    Complex& Element(int row, int column) override;
    // The rows 1..m of column: the column of its block; a column outside
    // 1..N is a fatal error.
    Complex* ColumnElements(int column) override;
    ArrayComplex Multiply(const ArrayComplex& x) override;
    ArrayComplex Solve(const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    // Fills the blocks directly in transformed form from the elements of the
    // first block row of source that mask selects.
    void CopySelected(const LookupTable& mask, BaseLinearSystem& source, int clearSource) override;
    void Read(const char* fileName) override;
    void Read(std::FILE* stream) override;
    void BinaryRead(const char* fileName) override;
    void Write(const char* fileName) override;
    void Print(std::FILE* stream) override;
    void WriteMatlab(std::FILE* stream) override;
    void BinaryWrite(const char* fileName) override;
    void PrintSettings() override;
    void PrintTiming() override;
    void PrintSolverTiming() override;
    int IsDefined() override;
    int Rows() override;
    int Columns() override;

    // Fill the transform table for plane or cyclic symmetry.
    virtual void PlaneSymmetryTransform();
    virtual void CyclicSymmetryTransform();
    // Turns the stored first block row into the diagonal blocks, once.
    virtual void TransformBlocks();

    // T(k, l), 1-based, with row 1 and column 1 counting as 1.
    Complex Transform(int k, int l) const;
    int Cells() const { return cells_; }
    int BlockDimension() const { return blockDimension_; }

private:
    // v becomes T v (forward) or conj(T) v / n (backward), cell by cell.
    void ForwardTransform(ArrayComplex& v) const;
    void BackwardTransform(ArrayComplex& v) const;
    void ApplyTransform(ArrayComplex& v, bool backward) const;
    // The transformed element (i, q) of every block from a[l], l = 1..n.
    void StoreTransformed(int i, int q, const std::vector<Complex>& a);
    // Checks the arguments of the constructor; false after a fatal error.
    bool CheckConstruction(int dimension, int cells, Solver* solver,
                           const std::vector<std::unique_ptr<Matrix>>& blocks) const;
    // False, after a fatal error, when v has fewer than N elements.
    bool CheckVector(const char* operation, const ArrayComplex& v) const;

    std::vector<std::unique_ptr<Matrix>> blocks_;
    std::unique_ptr<Solver> solver_;
    std::unique_ptr<BaseLinearSystem> preconditioner_;
    Array2DComplex transformTable_;
    int transformed_;
    int cells_;
    int blockDimension_;
};

}  // namespace orvo
