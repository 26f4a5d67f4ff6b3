#pragma once
// The compressed-row storage "CRS" of a sparse complex matrix: the stored
// entries row after row in ascending column order, with the position of each
// row's diagonal. Filled in one pass by CopySelected (a LookupTable mask
// over a full system) or row by row through Element; its Factor computes the
// D-ILU incomplete factorisation M = (D^-1 + L) D (D^-1 + U) that
// CRSILUSolver applies, where L and U are the stored strictly lower and
// upper entries and only the diagonal D is modified. Rows and columns are
// 1-based.
//
// The row-by-row fill keeps the row being filled in a dense buffer and
// stores it when a later row is first addressed, at FinishFill and before
// Factor, Multiply and BinaryWrite. Rows must come in ascending order; a row
// already passed cannot be revisited. After CopySelected or BinaryRead the
// matrix is complete and only its last row can be revisited.
//
// Binary file (BinaryWrite, BinaryRead), in the machine's byte order
// (little-endian here): dimension n (int32), density in percent (float32),
// capacity (int32), current row (int32), then s values (float64 pairs), s
// columns (int32), the row buffer (n float64 pairs) and the n + 1 row starts
// (int32), where s is the size of the value and column arrays.

#include <cstdint>

#include "ArrayComplex.h"
#include "ArrayInt.h"
#include "Matrix.h"

namespace orvo {

class CRSMatrix : public Matrix {
public:
    // nonZeros is the capacity: room for that many stored entries (more
    // make the arrays grow).
    CRSMatrix(int dimension, std::int64_t nonZeros, int tag);

    // The storage has no pivots: a fatal error.
    ArrayInt* PivotVector() override;
    // The row-by-row fill: a reference into the buffer of row i. An index
    // outside 1..n or a row before the current one is a fatal error.
    Complex& Element(int i, int j) override;
    // A new array of n elements, A x over the stored entries.
    ArrayComplex Multiply(const ArrayComplex& x) override;
    // Adds A x to the current contents of result (result is not cleared).
    void MultiplyInto(const ArrayComplex& x, ArrayComplex& result) override;
    // The D-ILU factorisation: the diagonal array becomes D, the inverted
    // modified diagonal; the stored entries are not changed, so Factor can be
    // repeated. Returns 0, or the first row that has no stored diagonal or
    // whose modified diagonal vanishes.
    int Factor() override;
    void Clear() override;
    // Stores the row that the row-by-row fill holds in its buffer.
    void FinishFill() override;
    void Read(const char* fileName) override;
    void Read(std::FILE* stream) override;
    // Builds the compressed rows from the entries that mask selects in
    // source, zeroing them there when clearSource is non-zero.
    void CopySelected(const LookupTable& mask, BaseLinearSystem& source, int clearSource) override;
    // Reads a file of BinaryWrite into a matrix of the same dimension and
    // capacity; a file of other sizes or with broken rows is a fatal error
    // and leaves the matrix cleared.
    void BinaryRead(std::FILE* stream) override;
    void Write(const char* fileName) override;
    void Print(std::FILE* stream) override;
    // The MAT-file variable "S", the expanded dense matrix.
    void WriteMatlab(std::FILE* stream) override;
    void BinaryWrite(std::FILE* stream) override;
    void PrintStorage() override;
    int StorageFlag() override { return 0; }

    // The compressed arrays for CRSILUSolver, all 1-based: the entries of row
    // r occupy positions RowStarts()[r] .. RowStarts()[r + 1] - 1 of
    // ColumnIndices() and Values(); DiagonalPositions()[r] is the position
    // of row r's diagonal entry; after Factor, Diagonal()[r] is D[r].
    const ArrayInt& RowStarts() const { return rowStarts_; }
    const ArrayInt& DiagonalPositions() const { return diagonalPositions_; }
    const ArrayInt& ColumnIndices() const { return columns_; }
    const ArrayComplex& Values() const { return values_; }
    const ArrayComplex& Diagonal() const { return diagonal_; }
    // The stored value at position (1-based); outside the array a fatal
    // error.
    const Complex& Value(std::int64_t position) const {
        return values_[static_cast<std::size_t>(position)];
    }

private:
    // Compresses the buffered current row into the arrays.
    void StoreRow();
    // Makes row the current row of the fill; the rows passed are empty.
    void MoveToRow(int row);
    // Loads the stored entries of the current row back into the buffer.
    void ReopenRow();
    // True when row has a stored diagonal entry at its diagonal position.
    bool HasDiagonal(int row) const;
    // Element (row, column) as stored, zero when not stored.
    Complex StoredElement(int row, int column) const;
    // Finds diagonal positions and values of every row again.
    void IndexDiagonals();
    // Checks the header of a binary file; the number of stored entries it
    // holds, or -1 after a fatal error.
    std::int64_t CheckBinaryHeader(std::FILE* stream);
    // True when the rows read from a binary file are a complete matrix.
    bool RowsAreComplete(std::int64_t entries) const;
    // A fatal error unless x holds at least n elements.
    bool CheckVector(const ArrayComplex& x, const ArrayComplex& result) const;

    ArrayComplex rowBuffer_;
    ArrayComplex diagonal_;
    ArrayComplex values_;
    ArrayInt columns_;
    ArrayInt rowStarts_;
    ArrayInt diagonalPositions_;
    std::int64_t capacity_;
    int currentRow_;
    // True while the current row lives in the buffer, not yet stored.
    bool rowOpen_;
};

}  // namespace orvo
