/*
 * Keeps a square sparse complex matrix as compressed rows, with its products, an incomplete
 * factorisation and a binary file form. Entries arrive through Element, which gathers one row in a
 * dense buffer, or in bulk through CopySelected or BinaryRead. currentRow_ and rowOpen_ tell which
 * row the fill has reached and whether it still sits in the buffer. The products, Factor and the
 * binary and MAT-file output call FinishFill before they read the arrays. Factor changes only
 * diagonal_, so the stored entries still serve products afterwards.
 */
#include "CRSMatrix.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "BaseLinearSystem.h"
#include "Console.h"
#include "LookupTable.h"
#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

namespace {

// A negative size counts as zero; a plain cast would turn -1 into a huge length.
std::size_t Count(std::int64_t value) { return value > 0 ? static_cast<std::size_t>(value) : 0; }

bool IsZero(const Complex& value) { return value.re == 0.0 && value.im == 0.0; }

// 1 / z formed as (re / (re^2 + im^2), -im / (re^2 + im^2)).
Complex Reciprocal(const Complex& z) {
    // z must not be zero, which Factor tests before the call. For z = 3 + 4i the squared modulus
    // is 25 and the result is 0.12 - 0.16i.
    const double modulusSquared = z.re * z.re + z.im * z.im;
    return Complex(z.re / modulusSquared, -z.im / modulusSquared);
}

// Positions live in 32-bit row starts: true when one more entry after
// position p still has an end position that fits.
bool RoomForEntry(std::size_t p) {
    if (p < static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return true;
    ReportError("CRSMatrix", "More than %i stored entries",
                std::numeric_limits<std::int32_t>::max() - 1);
    return false;
}

// A zeroed scratch element for the caller of a refused element access.
Complex& Scratch() {
    // All matrices share this one element. It is zeroed on each call, so a value written through
    // an earlier refused access is not read back.
    static Complex scratch;
    scratch = Complex();
    return scratch;
}

// Reads count elements of an array written by NumericArray::BinaryWrite
// into array, which grows to count when smaller; the rest is zero.
template <typename Array>
bool ReadArray(std::FILE* stream, Array& array, std::size_t count) {
    if (array.Size() < count) array.Grow(count);
    array.Zero();
    // For a count of zero fread returns zero, so an empty array passes as fully read.
    return std::fread(array.Data(), sizeof(*array.Data()), count, stream) == count;
}

}  // namespace

CRSMatrix::CRSMatrix(int dimension, std::int64_t nonZeros, int tag)
    : Matrix(dimension, nonZeros, tag),
      rowBuffer_(Count(dimension)),
      diagonal_(Count(dimension)),
      values_(Count(nonZeros)),
      columns_(Count(nonZeros)),
      rowStarts_(Count(dimension) + 1),
      diagonalPositions_(Count(dimension)),
      capacity_(nonZeros > 0 ? nonZeros : 0),
      currentRow_(1),
      rowOpen_(true) {
    // Positions start at 1, which leaves 0 free to mean "no entry" in diagonalPositions_ and in
    // the search of Factor. The extra element of rowStarts_ holds the end of the last row.
    rowStarts_[1] = 1;
}

ArrayInt* CRSMatrix::PivotVector() {
    ReportError("CRSMatrix", "Cannot return pivot vector in CRSMatrix");
    return nullptr;
}

Complex& CRSMatrix::Element(int i, int j) {
    if (i < 1 || i > dimension_ || j < 1 || j > dimension_) {
        ReportError("CRSMatrix", "Invalid element (%i, %i) of a %i by %i matrix", i, j, dimension_,
                    dimension_);
        return Scratch();
    }
    if (i < currentRow_) {
        ReportError("CRSMatrix", "Must fill CRSMatrix by rows - cannot traverse rows !!");
        return Scratch();
    }
    if (i > currentRow_) {
        MoveToRow(i);
    } else if (!rowOpen_) {
        ReopenRow();
    }
    // The reference belongs to column j of the buffer, not to row i. Once the fill has moved to
    // another row, writing through it changes that row instead.
    return rowBuffer_[static_cast<std::size_t>(j)];
}

// Rows between the current row and row are passed without entries, so
// their row starts all point at the end of the current row.
void CRSMatrix::MoveToRow(int row) {
    if (rowOpen_) StoreRow();
    const int end = rowStarts_[static_cast<std::size_t>(currentRow_) + 1];
    // Storing a row already sets the start of the row after it, so the loop begins two rows on.
    // Going from row 2, which ends at position 5, to row 5 sets the starts of rows 4 and 5 to 5
    // and leaves rows 3 and 4 empty.
    for (int k = currentRow_ + 2; k <= row; ++k) rowStarts_[static_cast<std::size_t>(k)] = end;
    currentRow_ = row;
    rowOpen_ = true;
}

// Only done where the rows after the current one are empty (a row-by-row
// fill, or the last row of a complete matrix), so storing the row again
// cannot overwrite another row's entries.
void CRSMatrix::ReopenRow() {
    const std::size_t row = static_cast<std::size_t>(currentRow_);
    for (int p = rowStarts_[row]; p < rowStarts_[row + 1]; ++p) {
        const std::size_t position = static_cast<std::size_t>(p);
        rowBuffer_[static_cast<std::size_t>(columns_[position])] = values_[position];
    }
    rowOpen_ = true;
}

// Packs the nonzero elements in column order and clears each one for the next row. For row 2
// starting at position 3 with buffer (0, 5, 0, 7), 5 goes to position 3 with column 2 and becomes
// the diagonal, 7 goes to position 4 with column 4, and row 3 starts at 5. A zero diagonal is not
// stored and keeps position 0.
void CRSMatrix::StoreRow() {
    const std::size_t row = static_cast<std::size_t>(currentRow_);
    std::size_t p = static_cast<std::size_t>(rowStarts_[row]);
    diagonalPositions_[row] = 0;
    diagonal_[row] = Complex();
    for (int k = 1; k <= dimension_; ++k) {
        Complex& element = rowBuffer_[static_cast<std::size_t>(k)];
        if (IsZero(element)) continue;
        if (!RoomForEntry(p)) break;
        if (static_cast<std::size_t>(k) == row) {
            diagonalPositions_[row] = static_cast<std::int32_t>(p);
            // This is the plain diagonal entry. It replaces any D from an earlier Factor, so after
            // a row has been reopened and stored again, Factor must run again before the factors
            // are applied.
            diagonal_[row] = element;
        }
        values_[p] = element;
        columns_[p] = k;
        element = Complex();
        ++p;
    }
    rowStarts_[row + 1] = static_cast<std::int32_t>(p);
    rowOpen_ = false;
}

void CRSMatrix::FinishFill() {
    // The fill can go on after this. currentRow_ stays where it is, so Element either reopens that
    // row or moves on, and MoveToRow then rewrites the row starts that are set below for the rows
    // not yet filled.
    if (!rowOpen_) return;
    StoreRow();
    const int end = rowStarts_[static_cast<std::size_t>(currentRow_) + 1];
    for (int k = currentRow_ + 2; k <= dimension_ + 1; ++k) {
        rowStarts_[static_cast<std::size_t>(k)] = end;
    }
}

bool CRSMatrix::CheckVector(const ArrayComplex& x, const ArrayComplex& result) const {
    const std::size_t n = Count(dimension_);
    if (x.Size() >= n && result.Size() >= n) return true;
    ReportError("CRSMatrix", "Multiply: vectors of %zu and %zu elements for a %i by %i matrix",
                x.Size(), result.Size(), dimension_, dimension_);
    return false;
}

ArrayComplex CRSMatrix::Multiply(const ArrayComplex& x) {
    ArrayComplex result(Count(dimension_));
    MultiplyInto(x, result);
    return result;
}

void CRSMatrix::MultiplyInto(const ArrayComplex& x, ArrayComplex& result) {
    // x and result must be different arrays, because each row writes result while later rows still
    // read x. Multiply gets the plain product by passing in a new array to add to.
    if (!CheckVector(x, result)) return;
    FinishFill();
    for (int row = 1; row <= dimension_; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        Complex sum = result[r];
        for (int p = rowStarts_[r]; p < rowStarts_[r + 1]; ++p) {
            const std::size_t position = static_cast<std::size_t>(p);
            sum += values_[position] * x[static_cast<std::size_t>(columns_[position])];
        }
        result[r] = sum;
    }
}

bool CRSMatrix::HasDiagonal(int row) const {
    const std::size_t r = static_cast<std::size_t>(row);
    const int position = diagonalPositions_[r];
    // Row starts are at least 1, so position 0 fails the range test and columns_ is then not read.
    // This covers rows that the fill passed over, which have no diagonal position of their own.
    return position >= rowStarts_[r] && position < rowStarts_[r + 1] &&
           columns_[static_cast<std::size_t>(position)] == row;
}

// d_m = a_mm - sum over i < m of a_mi d_i^-1 a_im, accumulated row by row
// from the strictly upper entries a_im of each row i. D starts from the
// stored diagonal entries, so a second Factor gives the same D.
int CRSMatrix::Factor() {
    FinishFill();
    for (int row = 1; row <= dimension_; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        diagonal_[r] =
            HasDiagonal(row) ? values_[static_cast<std::size_t>(diagonalPositions_[r])] : Complex();
    }
    for (int row = 1; row <= dimension_; ++row) {
        const std::size_t i = static_cast<std::size_t>(row);
        // By now all earlier rows have subtracted their share from d_i, so it can be tested and
        // inverted. After a return here diagonal_ is a mixture of inverted and unfinished values
        // and must not be applied; the next Factor starts again from the stored entries.
        if (!HasDiagonal(row) || IsZero(diagonal_[i])) return row;
        diagonal_[i] = Reciprocal(diagonal_[i]);
        // Columns ascend within a row, so the positions after the diagonal are the strictly upper
        // entries and each m is greater than row.
        for (int p = diagonalPositions_[i] + 1; p < rowStarts_[i + 1]; ++p) {
            const std::size_t upper = static_cast<std::size_t>(p);
            const int m = columns_[upper];
            const std::size_t rowM = static_cast<std::size_t>(m);
            const int lowerEnd = HasDiagonal(m) ? diagonalPositions_[rowM] : rowStarts_[rowM + 1];
            int found = 0;
            for (int q = rowStarts_[rowM]; q < lowerEnd; ++q) {
                if (columns_[static_cast<std::size_t>(q)] == row) found = q;
            }
            // Without a stored a_mi the product is zero, so only entries stored on both sides of
            // the diagonal change D.
            if (found == 0) continue;
            const Complex& lower = values_[static_cast<std::size_t>(found)];
            // With rows (2, 1) and (4, 5), d_1 becomes 1/2, then d_2 = 5 - 1 * 4 * 1/2 = 3, which
            // is inverted to 1/3 when row 2 has its turn.
            diagonal_[rowM] = diagonal_[rowM] - values_[upper] * lower * diagonal_[i];
        }
    }
    return 0;
}

void CRSMatrix::Clear() {
    values_.Zero();
    rowBuffer_.Zero();
    columns_.Zero();
    rowStarts_.Zero();
    diagonalPositions_.Zero();
    diagonal_.Zero();
    // The matrix is back at the start of a row-by-row fill. A FinishFill straight after this
    // stores an empty row 1 and sets the other row starts to 1, which gives a valid matrix without
    // entries.
    rowStarts_[1] = 1;
    currentRow_ = 1;
    rowOpen_ = true;
}

// The bulk fill leaves a complete matrix: the row-by-row fill is closed at
// the last row, so that a later FinishFill cannot store the empty buffer
// over the copied rows.
void CRSMatrix::CopySelected(const LookupTable& mask, BaseLinearSystem& source, int clearSource) {
    std::size_t p = 1;
    for (int row = 1; row <= dimension_; ++row) {
        const std::size_t j = static_cast<std::size_t>(row);
        rowStarts_[j] = static_cast<std::int32_t>(p);
        diagonalPositions_[j] = 0;
        diagonal_[j] = Complex();
        for (int column = 1; column <= dimension_; ++column) {
            // The mask alone decides what is stored, so a selected zero becomes an entry here,
            // whereas StoreRow would drop it.
            if (!mask.Get(row, column)) continue;
            if (!RoomForEntry(p)) {
                Clear();
                return;
            }
            Complex& sourceElement = source.Element(row, column);
            if (column == row) {
                diagonalPositions_[j] = static_cast<std::int32_t>(p);
                diagonal_[j] = sourceElement;
            }
            columns_[p] = column;
            values_[p] = sourceElement;
            // The element is zeroed last because sourceElement refers to the source itself and its
            // value has to be copied first.
            if (clearSource != 0) sourceElement = Complex();
            ++p;
        }
    }
    // The end of the last row is one past the last entry. A mask that selects (1,1), (1,3), (2,2),
    // (3,1) and (3,3) gives the row starts 1, 3, 4, 6.
    rowStarts_[Count(dimension_) + 1] = static_cast<std::int32_t>(p);
    // Values left from an unfinished row would otherwise mix with the last row if Element reopened
    // it.
    rowBuffer_.Zero();
    currentRow_ = std::max(dimension_, 1);
    rowOpen_ = false;
}

void CRSMatrix::Read(const char*) { ConsolePrint("CRSMatrix : Method Not implemented \n"); }

void CRSMatrix::Read(std::FILE*) { ConsolePrint("CRSMatrix : Method Not implemented \n"); }

void CRSMatrix::Write(const char*) { ConsolePrint("CRSMatrix : Method Not implemented \n"); }

void CRSMatrix::Print(std::FILE*) { ConsolePrint("CRSMatrix : Method Not implemented \n"); }

void CRSMatrix::BinaryWrite(std::FILE* stream) {
    // Storing the open row also clears the buffer, which BinaryRead requires to be zero in the
    // file. The diagonal is not written, so a matrix read back has to be factored again.
    FinishFill();
    if (capacity_ > std::numeric_limits<std::int32_t>::max()) {
        ReportError("CRSMatrix", "A capacity of %lld entries does not fit the binary file",
                    static_cast<long long>(capacity_));
        return;
    }
    const std::int32_t dimension = dimension_;
    const float density = static_cast<float>(Density());
    const std::int32_t capacity = static_cast<std::int32_t>(capacity_);
    const std::int32_t currentRow = currentRow_;
    bool written = std::fwrite(&dimension, sizeof dimension, 1, stream) == 1 &&
                   std::fwrite(&density, sizeof density, 1, stream) == 1 &&
                   std::fwrite(&capacity, sizeof capacity, 1, stream) == 1 &&
                   std::fwrite(&currentRow, sizeof currentRow, 1, stream) == 1;
    written = written && values_.BinaryWrite(stream) && columns_.BinaryWrite(stream) &&
              rowBuffer_.BinaryWrite(stream) && rowStarts_.BinaryWrite(stream);
    if (!written) ReportError("CRSMatrix", "Error in writing the binary file");
}

// The header must describe this matrix, and the bytes after it must be the
// arrays of exactly s stored entries: (v + 4) s + v n + 4 (n + 1) of them,
// with v the bytes of one complex value.
std::int64_t CRSMatrix::CheckBinaryHeader(std::FILE* stream) {
    std::int32_t dimension = 0;
    float density = 0.0f;
    std::int32_t capacity = 0;
    std::int32_t currentRow = 0;
    const bool complete = std::fread(&dimension, sizeof dimension, 1, stream) == 1 &&
                          std::fread(&density, sizeof density, 1, stream) == 1 &&
                          std::fread(&capacity, sizeof capacity, 1, stream) == 1 &&
                          std::fread(&currentRow, sizeof currentRow, 1, stream) == 1;
    if (!complete) {
        ReportError("CRSMatrix", "The binary file ends inside its header");
        return -1;
    }
    // The density test is written as a negated range so that a NaN is refused too.
    if (dimension != dimension_ || capacity != capacity_ || currentRow < 1 ||
        currentRow > dimension_ || !(density >= 0.0f && density <= 100.0f)) {
        ReportError("CRSMatrix",
                    "The binary file holds a matrix of dimension %i, capacity %i and current row "
                    "%i; this one has dimension %i and capacity %lld",
                    dimension, capacity, currentRow, dimension_, static_cast<long long>(capacity_));
        return -1;
    }
    const long start = std::ftell(stream);
    const bool measured = start >= 0 && std::fseek(stream, 0, SEEK_END) == 0;
    const long end = measured ? std::ftell(stream) : -1;
    // A failed seek to the end leaves end at -1, below start. A failed first ftell gives start =
    // -1, and seeking back to that offset fails.
    if (end < start || std::fseek(stream, start, SEEK_SET) != 0) {
        ReportError("CRSMatrix", "The binary file cannot be measured");
        return -1;
    }
    const std::int64_t n = dimension_;
    constexpr std::int64_t valueBytes = sizeof(Complex);
    constexpr std::int64_t bytesPerEntry = valueBytes + sizeof(std::int32_t);
    // The arrays must run to the end of the file, since the count comes from its length. For n =
    // 2, 16-byte values and 104 bytes after the header, 104 - 32 - 12 = 60 bytes remain, and 60 /
    // 20 gives 3 entries.
    const std::int64_t entryBytes =
        static_cast<std::int64_t>(end - start) - valueBytes * n - 4 * (n + 1);
    if (entryBytes < 0 || entryBytes % bytesPerEntry != 0) {
        ReportError("CRSMatrix", "The binary file's arrays do not fit a matrix of dimension %i",
                    dimension_);
        return -1;
    }
    return entryBytes / bytesPerEntry;
}

bool CRSMatrix::RowsAreComplete(std::int64_t entries) const {
    if (rowStarts_[1] != 1) return false;
    for (int row = 1; row <= dimension_; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        if (rowStarts_[r + 1] < rowStarts_[r]) return false;
    }
    const std::int64_t stored = rowStarts_[Count(dimension_) + 1] - 1;
    // Fewer stored entries than array elements is valid, because the file holds the arrays at
    // their full size. More would send the column check below past what was read.
    if (stored > entries) return false;
    for (std::int64_t p = 1; p <= stored; ++p) {
        const int column = columns_[static_cast<std::size_t>(p)];
        if (column < 1 || column > dimension_) return false;
    }
    for (int k = 1; k <= dimension_; ++k) {
        if (!IsZero(rowBuffer_[static_cast<std::size_t>(k)])) return false;
    }
    return true;
}

void CRSMatrix::BinaryRead(std::FILE* stream) {
    const std::int64_t entries = CheckBinaryHeader(stream);
    // A refused header returns before any array is touched, so the earlier contents stay.
    if (entries < 0) return;
    const std::size_t n = Count(dimension_);
    // The order must match BinaryWrite. The chain stops at the first array that comes up short.
    const bool read = ReadArray(stream, values_, Count(entries)) &&
                      ReadArray(stream, columns_, Count(entries)) &&
                      ReadArray(stream, rowBuffer_, n) && ReadArray(stream, rowStarts_, n + 1);
    if (!read || !RowsAreComplete(entries)) {
        Clear();
        ReportError("CRSMatrix", "The binary file holds no complete compressed-row matrix");
        return;
    }
    IndexDiagonals();
    currentRow_ = std::max(dimension_, 1);
    rowOpen_ = false;
}

// The binary file does not hold the diagonal and its positions; Factor and
// CRSILUSolver need them.
void CRSMatrix::IndexDiagonals() {
    for (int row = 1; row <= dimension_; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        diagonalPositions_[r] = 0;
        diagonal_[r] = Complex();
        for (int p = rowStarts_[r]; p < rowStarts_[r + 1]; ++p) {
            const std::size_t position = static_cast<std::size_t>(p);
            if (columns_[position] != row) continue;
            diagonalPositions_[r] = p;
            // These are plain diagonal entries, not D, so Factor must run before the factors are
            // applied.
            diagonal_[r] = values_[position];
        }
    }
}

Complex CRSMatrix::StoredElement(int row, int column) const {
    const std::size_t r = static_cast<std::size_t>(row);
    for (int p = rowStarts_[r]; p < rowStarts_[r + 1]; ++p) {
        const std::size_t position = static_cast<std::size_t>(p);
        if (columns_[position] == column) return values_[position];
    }
    return Complex();
}

void CRSMatrix::WriteMatlab(std::FILE* stream) {
    // StoredElement looks only at the arrays and would miss a row still in the buffer.
    FinishFill();
    WriteMatlabFile(stream, "S", dimension_, [this](int i, int j) { return StoredElement(i, j); });
}

void CRSMatrix::PrintStorage() {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t-------------------------- Storage -----------------------------\n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t\tCompressed Row Storage \n");
    std::fprintf(out, "\t\tDimension                   = %i x %i \n", dimension_, dimension_);
    // The figure is the capacity given to the constructor, which does not change as rows are
    // stored.
    std::fprintf(out, "\t\tNumber of non-zero elements = %lld \n",
                 static_cast<long long>(capacity_));
    std::fprintf(out, "\t\tDensity                     = %f %% \n", Density());
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

}  // namespace orvo
