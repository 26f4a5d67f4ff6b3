/*
 * Keeps a dense complex matrix too large for the memory budget in scratch files and works on it
 * through one buffer. The constructor turns the budget into block partitions, opens the files,
 * allocates the buffer and clears it with the fill file. Element fills through a window of one
 * block, writing the old block out before another comes in. RestructureBySections and then
 * RestructureBySubmatrices reorder the filled values through the same buffer, so afterwards the
 * window may no longer hold its block and a new fill has to start with Clear.
 */
#include "MatrixMemory.h"

#include <sys/types.h>

#include <algorithm>
#include <limits>
#include <new>

#include "Console.h"
#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

static_assert(sizeof(off_t) >= 8, "scratch files pass 2^31 bytes: off_t must be 64-bit");
static_assert(sizeof(Complex) == 16, "a stored value is two 8-byte doubles, real part first");

namespace {

constexpr int kFileCount = 4;

// Equations 1..count split into blocks of columnsPerBlock.
BlockPartition Split(int count, int columnsPerBlock) {
    BlockPartition partition;
    partition.columnsPerBlock = columnsPerBlock;
    // Subtracting 1 first makes an exact fit end in a full block: 8 equations in blocks of 4 give
    // 2 blocks with 4 in the last, while 10 give 3 blocks with 2 in the last. Both arguments must
    // be at least 1.
    partition.blocks = (count - 1) / columnsPerBlock + 1;
    partition.columnsInLastBlock = (count - 1) % columnsPerBlock + 1;
    return partition;
}

}  // namespace

MatrixMemory::MatrixMemory(int rows, int columns, std::int64_t memoryBytes)
    : rows_(rows),
      columns_(columns),
      sections_(0),
      mode_(0),
      currentBlock_(1),
      firstColumnInCore_(1),
      lastColumnInCore_(0),
      columnsPerInCoreBlock_(1),
      elementsPerInCoreBlock_(0),
      written_(false),
      bufferSize_(0) {
    // Testing rows < 1 first keeps the remainder from dividing by zero.
    if (rows < 1 || columns < rows || columns % rows != 0) {
        ReportError("MatrixMemory", "Invalid matrix dimensions (%i by %i)", rows, columns);
        MakeEmpty();
        return;
    }
    sections_ = columns / rows;
    if (!Partition(memoryBytes) || !CreateFiles()) {
        MakeEmpty();
        return;
    }
    columnsPerInCoreBlock_ = std::max(filePartition_.columnsPerBlock, 1);
    elementsPerInCoreBlock_ =
        static_cast<std::size_t>(columnsPerInCoreBlock_) * static_cast<std::size_t>(columns_);
    // The window opens on block 1, in step with the initial values of currentBlock_ and
    // firstColumnInCore_.
    lastColumnInCore_ = columnsPerInCoreBlock_;
    if (!AllocateBuffer()) {
        MakeEmpty();
        return;
    }
    Clear();
}

// With rows_ at 0 Element rejects every index before it reaches the null buffer, and with no
// sections or blocks the loops of Clear and of the restructuring do nothing.
void MatrixMemory::MakeEmpty() {
    rows_ = 0;
    columns_ = 0;
    sections_ = 0;
    filePartition_ = BlockPartition();
    submatrixPartition_ = BlockPartition();
    elementsPerInCoreBlock_ = 0;
    lastColumnInCore_ = 0;
    buffer_.reset();
    bufferSize_ = 0;
}

// E = memoryBytes / 8 complex values fit in the budget.
bool MatrixMemory::Partition(std::int64_t memoryBytes) {
    const std::int64_t elementBudget = memoryBytes / static_cast<std::int64_t>(sizeof(Complex));
    // The product is formed in 64 bits. A budget of exactly the matrix size is still accepted.
    if (static_cast<std::int64_t>(rows_) * columns_ < elementBudget) {
        ReportError("MatrixMemory", "You should not be using an out-of-core storage mechanism");
        return false;
    }
    return rows_ == columns_ ? PartitionSquare(elementBudget) : PartitionSections(elementBudget);
}

// Room for two blocks of equations; the factorisation uses the same blocks.
bool MatrixMemory::PartitionSquare(std::int64_t elementBudget) {
    // For 1000 rows and a budget of 500000 values this gives 500000 / 2000 = 250 equations per
    // block, hence 4 blocks.
    const std::int64_t columnsPerBlock = elementBudget / (2 * static_cast<std::int64_t>(rows_));
    if (columnsPerBlock <= 0) {
        ReportError("MatrixMemory", "Insufficient machine memory to store matrix %i by %i", rows_,
                    rows_);
        return false;
    }
    filePartition_ = Split(rows_, static_cast<int>(columnsPerBlock));
    submatrixPartition_ = filePartition_;
    mode_ = 1;
    return true;
}

// The fill is blocked by whole equations of all sections; the factorisation
// works on one section's rows x rows matrix, in core when it fits.
bool MatrixMemory::PartitionSections(std::int64_t elementBudget) {
    const std::int64_t columnsPerBlock =
        std::min<std::int64_t>(elementBudget / columns_, static_cast<std::int64_t>(rows_));
    if (columnsPerBlock <= 0) {
        ReportError("MatrixMemory", "Insufficient storage for matrix of dimension (%i by %i)",
                    rows_, columns_);
        return false;
    }
    filePartition_ = Split(rows_, static_cast<int>(columnsPerBlock));
    // For 1000 rows, 4000 columns and a budget of 1200000 values, the fill uses blocks of 300
    // equations, 4 in all with 100 in the last, and a section's 1000000 values fit in core. With
    // 600000 values they do not, and the factorisation gets blocks of 600000 / 2000 = 300
    // equations.
    if (elementBudget >= static_cast<std::int64_t>(rows_) * rows_) {
        submatrixPartition_ = Split(rows_, rows_);
        mode_ = 0;
        return true;
    }
    // At least one column: one equation fits (E >= columns) and columns >=
    // 2 rows with two sections or more.
    const std::int64_t submatrixColumns = elementBudget / (2 * static_cast<std::int64_t>(rows_));
    submatrixPartition_ = Split(rows_, static_cast<int>(submatrixColumns));
    mode_ = 1;
    return true;
}

// Anonymous temporary files: the system removes each when it is closed.
bool MatrixMemory::CreateFiles() {
    for (auto& file : files_) {
        file.reset(std::tmpfile());
        if (!file) {
            ReportError("MatrixMemory", "Cannot create a scratch file for the out-of-core matrix");
            return false;
        }
    }
    return true;
}

// Two in-core blocks in mode 1 (they also hold the two submatrix blocks of
// the factorisation); otherwise one block, or a section's rows x rows
// matrix when that is larger.
bool MatrixMemory::AllocateBuffer() {
    const std::size_t square = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(rows_);
    // With several sections two submatrix blocks take at most the element budget. The fill block
    // holds at least one equation, so twice its rounded-down size exceeds that budget and both
    // submatrix blocks fit.
    bufferSize_ =
        mode_ == 1 ? 2 * elementsPerInCoreBlock_ : std::max(square, elementsPerInCoreBlock_);
    // The non-throwing form returns null on failure, which lets the error be reported and the
    // memory emptied.
    buffer_.reset(new (std::nothrow) Complex[bufferSize_]());
    if (!buffer_) {
        ReportError("MatrixMemory", "Insufficient machine memory to store matrix (%i by %i)", rows_,
                    columns_);
        return false;
    }
    return true;
}

void MatrixMemory::Clear() {
    const std::size_t zeroed = mode_ == 1 ? 2 * elementsPerInCoreBlock_ : elementsPerInCoreBlock_;
    std::fill(buffer_.get(), buffer_.get() + zeroed, Complex());
    // Every block place of the fill file is written, so a later SwapBlock can read a block that
    // was never filled without a short read. The window stays where it is, which is correct
    // because all blocks are now equally zero.
    for (int block = 1; block <= 2 * filePartition_.blocks; ++block) {
        WriteElements(1, FileBlockPosition(block), 0, elementsPerInCoreBlock_);
    }
    written_ = false;
}

Complex& MatrixMemory::Element(int i, int j, int section) {
    if (i < 1 || i > rows_ || j < 1 || j > rows_ || section < 1 || section > sections_) {
        ConsolePrint("Illegal matrix index %i %i \n", i, j);
        ReportError("MatrixMemory", "Illegal matrix index %i %i of section %i", i, j, section);
        // A rejected index still needs something to refer to. This one value is shared by all such
        // calls and zeroed each time, so what is stored in it never reaches the matrix.
        static Complex scratch;
        scratch = Complex();
        return scratch;
    }
    // A swap reuses the same buffer, so a reference from an earlier call then points into another
    // block. Use each reference before asking for the next element.
    if (i < firstColumnInCore_ || i > lastColumnInCore_) SwapBlock(1, i);
    written_ = false;
    // With 3 rows, 6 columns and the window at equation 1, element j = 3 of equation 2 in section
    // 2 lies at 6 + 3 + 2 = 11.
    const std::size_t position =
        static_cast<std::size_t>(i - firstColumnInCore_) * static_cast<std::size_t>(columns_) +
        static_cast<std::size_t>(rows_) * static_cast<std::size_t>(section - 1) +
        static_cast<std::size_t>(j - 1);
    return buffer_[position];
}

std::FILE* MatrixMemory::GetFile(int file) {
    if (file < 1 || file > kFileCount || !files_[file - 1]) {
        ReportError("MatrixMemory", "Get which file ?");
        return nullptr;
    }
    return files_[file - 1].get();
}

std::FILE* MatrixMemory::Position(int file, std::int64_t filePosition) {
    std::FILE* stream = GetFile(file);
    if (stream == nullptr) return nullptr;
    // The limit is checked before the multiplication by 16 bytes, so the byte offset cannot
    // overflow. Seeking before every transfer also meets the C rule that a stream open for update
    // be repositioned between reading and writing.
    constexpr std::int64_t kLargestPosition =
        std::numeric_limits<off_t>::max() / static_cast<std::int64_t>(sizeof(Complex));
    if (filePosition < 0 || filePosition > kLargestPosition ||
        fseeko(stream, static_cast<off_t>(filePosition) * static_cast<off_t>(sizeof(Complex)),
               SEEK_SET) != 0) {
        ReportError("MatrixMemory", "Cannot find position in file");
        return nullptr;
    }
    return stream;
}

void MatrixMemory::ReadElements(int file, std::int64_t filePosition, std::size_t bufferPosition,
                                std::size_t count) {
    std::FILE* stream = Position(file, filePosition);
    if (stream == nullptr) return;
    // The range is tested by subtraction because bufferPosition + count could wrap around. It
    // comes before the transfer, so a bad range touches neither the buffer nor the file.
    if (bufferPosition > bufferSize_ || count > bufferSize_ - bufferPosition ||
        std::fread(buffer_.get() + bufferPosition, sizeof(Complex), count, stream) != count) {
        ReportError("MatrixMemory", "Cannot read %zu values from scratch file %i", count, file);
    }
}

void MatrixMemory::WriteElements(int file, std::int64_t filePosition, std::size_t bufferPosition,
                                 std::size_t count) {
    std::FILE* stream = Position(file, filePosition);
    if (stream == nullptr) return;
    // Flushing here makes a full disk show up at the write that caused it, not at some later call.
    if (bufferPosition > bufferSize_ || count > bufferSize_ - bufferPosition ||
        std::fwrite(buffer_.get() + bufferPosition, sizeof(Complex), count, stream) != count ||
        std::fflush(stream) != 0) {
        ReportError("MatrixMemory", "Cannot write %zu values to scratch file %i", count, file);
    }
}

std::int64_t MatrixMemory::FileBlockPosition(int block) const {
    // Each block has a full-size place, the last one included: with 24 values per block, block 3
    // starts at value 48.
    return static_cast<std::int64_t>(block - 1) *
           static_cast<std::int64_t>(elementsPerInCoreBlock_);
}

void MatrixMemory::SwapBlock(int file, int column) {
    // The old block has to be saved while currentBlock_ still names it; updating the window first
    // would write it over the new block's place.
    WriteElements(file, FileBlockPosition(currentBlock_), 0, elementsPerInCoreBlock_);
    // With 4 equations per block, equation 10 lies in block 9 / 4 + 1 = 3, whose window is 9 to
    // 12. In the last block the window may extend beyond rows_.
    currentBlock_ = (column - 1) / columnsPerInCoreBlock_ + 1;
    firstColumnInCore_ = (currentBlock_ - 1) * columnsPerInCoreBlock_ + 1;
    lastColumnInCore_ = currentBlock_ * columnsPerInCoreBlock_;
    ReadElements(file, FileBlockPosition(currentBlock_), 0, elementsPerInCoreBlock_);
}

void MatrixMemory::FlushBlock(int file) {
    if (filePartition_.blocks < 2) return;
    written_ = true;
    WriteElements(file, FileBlockPosition(currentBlock_), 0, elementsPerInCoreBlock_);
}

// With a single block the fill never left the buffer, so the buffer is the
// block: it is not read back from the file.
void MatrixMemory::RestructureBySections(int source, int target) {
    // Changes still in the window must reach the file before the loop reads over the buffer. Once
    // written_ is set the flush is skipped, because the buffer may by then hold a different block
    // from currentBlock_.
    if (!written_) FlushBlock(source);
    const BlockPartition& partition = filePartition_;
    const std::size_t rows = static_cast<std::size_t>(rows_);
    for (int section = 1; section <= sections_; ++section) {
        for (int block = 1; block <= partition.blocks; ++block) {
            if (partition.blocks > 1) {
                ReadElements(source, FileBlockPosition(block), 0, elementsPerInCoreBlock_);
            }
            const int count = block == partition.blocks ? partition.columnsInLastBlock
                                                        : partition.columnsPerBlock;
            for (int e = 1; e <= count; ++e) {
                const std::int64_t equation =
                    static_cast<std::int64_t>(block - 1) * partition.columnsPerBlock + e;
                // The target holds runs of rows_ values, ordered by section and then by equation:
                // with 3 rows, equation 2 of section 2 starts at (3 + 2 - 1) x 3 = 12.
                const std::int64_t position =
                    (static_cast<std::int64_t>(section - 1) * rows_ + equation - 1) * rows_;
                // Each write picks one section's run out of a stored equation, skipping the
                // equations before it and the sections before this one.
                WriteElements(target, position,
                              static_cast<std::size_t>(e - 1) * static_cast<std::size_t>(columns_) +
                                  rows * static_cast<std::size_t>(section - 1),
                              rows);
            }
        }
    }
}

// The source must already be in the order RestructureBySections writes. The data passes through
// the start of the buffer and overwrites what the fill left there.
void MatrixMemory::RestructureBySubmatrices(int source, int target) {
    const BlockPartition& partition = submatrixPartition_;
    for (int section = 1; section <= sections_; ++section) {
        for (int block = 1; block <= partition.blocks; ++block) {
            const int count = block == partition.blocks ? partition.columnsInLastBlock
                                                        : partition.columnsPerBlock;
            const std::int64_t firstEquation =
                static_cast<std::int64_t>(block - 1) * partition.columnsPerBlock + 1;
            const std::int64_t position =
                (static_cast<std::int64_t>(section - 1) * rows_ + firstEquation - 1) * rows_;
            ReadElements(source, position, 0,
                         static_cast<std::size_t>(count) * static_cast<std::size_t>(rows_));
            // A full block is written even when fewer equations were read, so the padding of a
            // short last block is whatever the buffer held and must not be used as matrix data.
            WriteElements(target, SubmatrixBlockPosition(section, block), 0,
                          SubmatrixBlockElements());
        }
    }
}

std::size_t MatrixMemory::SubmatrixBlockElements() const {
    return static_cast<std::size_t>(submatrixPartition_.columnsPerBlock) *
           static_cast<std::size_t>(rows_);
}

std::int64_t MatrixMemory::SubmatrixBlockPosition(int section, int block) const {
    // Blocks are numbered through all sections: with 3 blocks per section, block 1 of section 2
    // has index 3 and starts after three full blocks.
    const std::int64_t index =
        static_cast<std::int64_t>(section - 1) * submatrixPartition_.blocks + (block - 1);
    return index * static_cast<std::int64_t>(SubmatrixBlockElements());
}

void MatrixMemory::Print() const {
    std::FILE* out = MatrixOutput();
    std::fprintf(out,
                 "\n\nMATRIX FILE STORAGE -  NO. BLOCKS= %5d COLUMNS PER BLOCK= %5d COLUMNS IN "
                 "LAST BLOCK= %5d \n",
                 filePartition_.blocks, filePartition_.columnsPerBlock,
                 filePartition_.columnsInLastBlock);
    if (submatrixPartition_.blocks == 1) {
        std::fprintf(out, " SUBMATRICIES FIT IN CORE \n");
        return;
    }
    std::fprintf(out,
                 " SUBMATRIX PARTITIONING -  NO. BLOCKS= %5d COLUMNS PER BLOCK= %5d COLUMNS IN "
                 "LAST BLOCK= %5d \n",
                 submatrixPartition_.blocks, submatrixPartition_.columnsPerBlock,
                 submatrixPartition_.columnsInLastBlock);
}

}  // namespace orvo
