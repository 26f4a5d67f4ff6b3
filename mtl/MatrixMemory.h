#pragma once
// The memory of the out-of-core dense matrices: the memory budget, the block
// partition of the matrix, one in-core buffer of complex values and four
// anonymous scratch files. The matrix is kept transposed: each stored
// equation (row i of the first block row, i = 1..rows) is a contiguous run
// of columns complex values, the runs of the symmetric sections following
// each other (section b holds the values rows (b - 1) + 1 .. rows b).
//
// Scratch file 1 holds the fill, reached through a window of one block of
// equations; files 2 to 4 hold the restructured matrix, its factors and the
// blocks of the factorisation. Every transfer is positioned by an absolute
// 64-bit offset, so any section's data is found without scanning a file and
// whatever the order of the calls. The files are closed, and so removed,
// when the memory is destroyed.
//
// Shared by the out-of-core matrices of one configuration (one per symmetric
// section) and their solver. Equations, values, sections and blocks are
// 1-based; buffer and file positions are 0-based counts of complex values.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "Complex.h"

namespace orvo {

// A partition of equations into blocks: blocks of columnsPerBlock equations,
// the last holding columnsInLastBlock.
struct BlockPartition {
    int blocks = 0;
    int columnsPerBlock = 0;
    int columnsInLastBlock = 0;
};

class MatrixMemory {
public:
    // rows: the equations of one symmetric section; columns: the length of
    // one stored equation (all unknowns, a multiple of rows); memoryBytes:
    // the budget. Partitions the matrix, creates the scratch files and the
    // buffer, then clears. A matrix that fits in the budget, a budget too
    // small for one block, a failed allocation or file creation are fatal
    // errors (the memory then holds nothing).
    MatrixMemory(int rows, int columns, std::int64_t memoryBytes);
    virtual ~MatrixMemory() = default;

    MatrixMemory(const MatrixMemory&) = delete;
    MatrixMemory& operator=(const MatrixMemory&) = delete;

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    int Sections() const { return sections_; }
    // 1 when the buffer holds two blocks (submatrix partitioning), else 0.
    int Mode() const { return mode_; }
    // The blocks of equations of the fill file.
    const BlockPartition& FilePartition() const { return filePartition_; }
    // The blocks of equations of the factorisation; one block when a
    // section's rows x rows matrix fits in the buffer.
    const BlockPartition& SubmatrixPartition() const { return submatrixPartition_; }

    // Zeroes the buffer and the fill file; the next fill starts from zero.
    void Clear();
    // Element j of equation i within section (1 <= i, j <= rows, 1 <=
    // section <= sections), swapping the block that holds equation i into
    // the buffer first. Any other index prints "Illegal matrix index %i %i"
    // and is a fatal error.
    Complex& Element(int i, int j, int section);
    // Element a of the b-th stored equation of the buffer (stride rows),
    // without any check or swapping: for the factorisation and solution on
    // data already read.
    Complex& InCore(int a, int b) {
        return buffer_[static_cast<std::size_t>(a - 1) +
                       static_cast<std::size_t>(rows_) * static_cast<std::size_t>(b - 1)];
    }

    // Scratch file 1..4, owned by the memory; another number is a fatal
    // error (null).
    std::FILE* GetFile(int file);
    // count values between the buffer from bufferPosition on and the file
    // from filePosition on. A failed positioning, a short transfer or a
    // failed flush (a full disk) is a fatal error. Writes are flushed.
    void ReadElements(int file, std::int64_t filePosition, std::size_t bufferPosition,
                      std::size_t count);
    void WriteElements(int file, std::int64_t filePosition, std::size_t bufferPosition,
                       std::size_t count);

    // Writes the in-core block of equations to its place in file and reads
    // the block that holds equation column.
    void SwapBlock(int file, int column);
    // With at least two blocks, writes the in-core block to its place in
    // file and notes it written; with one block the buffer is its only copy.
    void FlushBlock(int file);
    // From the fill file source (equations of all sections) to target:
    // for each section, its rows x rows matrix, equation after equation.
    void RestructureBySections(int source, int target);
    // From the sectioned file source to target in submatrix blocks of
    // SubmatrixBlockElements values each (the last block padded).
    void RestructureBySubmatrices(int source, int target);
    // The values of one submatrix block: its columns per block x rows.
    std::size_t SubmatrixBlockElements() const;
    // The file position of submatrix block `block` of section `section` in
    // the files of the restructured matrix and of its factors.
    std::int64_t SubmatrixBlockPosition(int section, int block) const;

    // The partition lines into the run's output file.
    void Print() const;

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    // Sets the partitions and the mode from the budget; false after a fatal
    // error.
    bool Partition(std::int64_t memoryBytes);
    bool PartitionSquare(std::int64_t elementBudget);
    bool PartitionSections(std::int64_t elementBudget);
    // Creates the four scratch files; false after a fatal error.
    bool CreateFiles();
    // Allocates the zeroed buffer; false after a fatal error.
    bool AllocateBuffer();
    // Positions file at the value filePosition; null after a fatal error.
    std::FILE* Position(int file, std::int64_t filePosition);
    // The file position of the fill file's block `block`.
    std::int64_t FileBlockPosition(int block) const;
    // Leaves a memory that holds nothing after a fatal error.
    void MakeEmpty();

    int rows_;
    int columns_;
    int sections_;
    int mode_;
    BlockPartition filePartition_;
    BlockPartition submatrixPartition_;
    // The in-core window onto the fill file.
    int currentBlock_;
    int firstColumnInCore_;
    int lastColumnInCore_;
    int columnsPerInCoreBlock_;
    std::size_t elementsPerInCoreBlock_;
    // Set when the in-core block has been written to the fill file; cleared
    // by Clear and by every Element access, through which the block may
    // change.
    bool written_;
    std::unique_ptr<Complex[]> buffer_;
    std::size_t bufferSize_;
    std::unique_ptr<std::FILE, FileCloser> files_[4];
};

}  // namespace orvo
