#pragma once
// The dense storage "FULL" for a matrix that does not fit in MachineMem: the
// elements live on the scratch files of a shared MatrixMemory. The fill goes
// through the memory's one-block window; Factor is an LU decomposition with
// partial pivoting (Gauss-Doolittle) of the section's matrix, in core when
// it fits in the buffer and block pair by block pair otherwise; FinishFill
// arranges the factors for FullOOCSolver.
//
// A structure with symmetry has one matrix per symmetric section, its tag
// being the section number (1 without symmetry); all share one memory and
// are factored in the order of their numbers, matrix 1 first, because matrix
// 1 restructures the fill of every section. Rows and columns are 1-based.

#include <cstdint>
#include <memory>
#include <vector>

#include "ArrayInt.h"
#include "Matrix.h"
#include "MatrixMemory.h"

namespace orvo {

class FullOOCMatrix : public Matrix {
public:
    // dimension: the equations of one section (the memory's rows); columns:
    // the length of a stored equation (the memory's columns); section:
    // 1..sections. The memory (not null) is shared with the other sections'
    // matrices and the configuration that made it. Sizes that do not match
    // the memory are a fatal error.
    FullOOCMatrix(int dimension, int columns, std::int64_t nonZeros, int section,
                  std::shared_ptr<MatrixMemory> memory);

    // pivot[r] is the row exchanged with row r during the factorisation.
    ArrayInt* PivotVector() override { return &pivots_; }
    // The permutation FullOOCSolver applies to its result; built by
    // FinishFill when the factorisation ran out of core.
    ArrayInt* RowNumbers() override { return &rowNumbers_; }
    // The memory's element (i, j) of this section.
    Complex& Element(int i, int j) override;
    // Not supported: a fatal error, a zero array.
    ArrayComplex Multiply(const ArrayComplex& x) override;
    // Returns 0, or the 1-based column of an exactly zero pivot (the
    // factorisation then stops). A pivot of modulus below 1e-10 is reported
    // on the console and the factorisation goes on.
    int Factor() override;
    // The memory's Clear (shared by all sections); row numbers zero.
    void Clear() override;
    // Before every solve: applies the later interchanges to the stored
    // multipliers and writes the factor blocks in ascending (file 3) and
    // descending (file 4) order. Nothing when the factorisation ran in core.
    void FinishFill() override;
    // Read, CopySelected, BinaryRead, Write, Print, WriteMatlab and
    // BinaryWrite are not supported: "Method not implemented", fatal.
    void Read(const char* fileName) override;
    void Read(std::FILE* stream) override;
    void CopySelected(const LookupTable& mask, BaseLinearSystem& source, int clearSource) override;
    void BinaryRead(std::FILE* stream) override;
    void Write(const char* fileName) override;
    void Print(std::FILE* stream) override;
    void WriteMatlab(std::FILE* stream) override;
    void BinaryWrite(std::FILE* stream) override;
    // The memory's partition lines.
    void PrintStorage() override;
    int StorageFlag() override { return 0; }

    int Section() const { return Tag(); }
    MatrixMemory& Memory() { return *memory_; }

private:
    // Factors the section's rows x rows matrix read whole into the buffer
    // (element a of stored equation b at InCore(a, b)): factors from file
    // 2 to file 3.
    int FactorInCore();
    // The block pair factorisation from the submatrix blocks of file 1: the
    // finished blocks go to file 2, the updated ones to files 3 and 4 in turn.
    int FactorOutOfCore();
    // Eliminates the block pair (i, j) of blocks held in the two halves of
    // the buffer; returns 0 or the column of an exactly zero pivot.
    int EliminatePair(int i, int j, std::vector<Complex>& work);
    // A scratch file of the memory and a position in it.
    struct FilePlace {
        int file;
        std::int64_t position;
    };
    // Where pass `pass` of the block pair factorisation reads block `block`
    // of this section, and where it writes the updated block.
    FilePlace PassSource(int pass, int block) const;
    FilePlace PassTarget(int pass, int block) const;
    void NotImplemented() const;

    std::shared_ptr<MatrixMemory> memory_;
    ArrayInt pivots_;
    ArrayInt rowNumbers_;
};

}  // namespace orvo
