#include "FullOOCMatrix.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "Console.h"
#include "ReportError.h"

namespace orvo {

namespace {

// Pivots below this modulus are reported as nearly singular.
constexpr double kSmallPivot = 1e-10;

// Step `row` of the elimination on the updated column work[row..n]: chooses
// the pivot (ties go to the later row), records it in pivots and stores the
// pivot and the multipliers work[x] / pivot (x > row) through at(x). Returns
// the pivot's modulus; an exactly zero pivot stores nothing.
template <typename At>
double PivotStep(int row, int n, std::vector<Complex>& work, ArrayInt& pivots, At at) {
    int pivotRow = row;
    double largest = Abs(work[row]);
    for (int x = row + 1; x <= n; ++x) {
        const double modulus = Abs(work[x]);
        if (modulus >= largest) {
            largest = modulus;
            pivotRow = x;
        }
    }
    pivots[row] = pivotRow;
    if (largest == 0.0) return largest;
    const Complex pivot = work[pivotRow];
    at(row) = pivot;
    work[pivotRow] = work[row];
    for (int x = row + 1; x <= n; ++x) at(x) = work[x] / pivot;
    return largest;
}

}  // namespace

FullOOCMatrix::FullOOCMatrix(int dimension, int columns, std::int64_t nonZeros, int section,
                             std::shared_ptr<MatrixMemory> memory)
    : Matrix(dimension, nonZeros, section),
      memory_(std::move(memory)),
      pivots_(static_cast<std::size_t>(memory_->Rows())),
      rowNumbers_(static_cast<std::size_t>(memory_->Rows())) {
    if (dimension != memory_->Rows() || columns != memory_->Columns() || section < 1 ||
        section > memory_->Sections()) {
        ReportError("FullOOCMatrix",
                    "Section %i of %i by %i does not match the out-of-core memory of %i by %i in "
                    "%i sections",
                    section, dimension, columns, memory_->Rows(), memory_->Columns(),
                    memory_->Sections());
    }
}

Complex& FullOOCMatrix::Element(int i, int j) { return memory_->Element(i, j, Section()); }

ArrayComplex FullOOCMatrix::Multiply(const ArrayComplex&) {
    NotImplemented();
    return ArrayComplex(static_cast<std::size_t>(dimension_));
}

// Matrix 1 first turns the fill of all sections into one rows x rows matrix
// per section (file 2), and, when a section does not fit in the buffer,
// into submatrix blocks (file 1).
int FullOOCMatrix::Factor() {
    MatrixMemory& memory = *memory_;
    if (Section() == 1) memory.RestructureBySections(1, 2);
    if (memory.SubmatrixPartition().blocks <= 1) return FactorInCore();
    if (Section() == 1) memory.RestructureBySubmatrices(2, 1);
    return FactorOutOfCore();
}

// Left-looking: column r (element r of every stored equation) is brought up
// to date with the steps before it, then pivoted; the interchanges reach
// only the columns on the right, in the order FullOOCSolver replays them.
int FullOOCMatrix::FactorInCore() {
    MatrixMemory& memory = *memory_;
    const int n = memory.Rows();
    const std::int64_t position = memory.SubmatrixBlockPosition(Section(), 1);
    const std::size_t size = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    memory.ReadElements(2, position, 0, size);
    std::vector<Complex> work(static_cast<std::size_t>(n) + 1);
    for (int r = 1; r <= n; ++r) {
        for (int x = 1; x <= n; ++x) work[x] = memory.InCore(r, x);
        for (int j = 1; j < r; ++j) {
            const int p = pivots_[j];
            const Complex t = work[p];
            memory.InCore(r, j) = t;
            work[p] = work[j];
            for (int i = j + 1; i <= n; ++i) work[i] = work[i] - memory.InCore(j, i) * t;
        }
        const double largest = PivotStep(
            r, n, work, pivots_, [&memory, r](int x) -> Complex& { return memory.InCore(r, x); });
        if (largest == 0.0) return r;
        if (largest < kSmallPivot) ConsolePrint(" Pivot( %3d)= %16.8E \n", r, largest);
    }
    memory.WriteElements(3, position, 0, size);
    return 0;
}

// Pass i holds block i (finished) in the first half of the buffer and
// brings each later block j up to date with it in the second half. Block
// i + 1 is completed in pass i; the finished blocks go to file 2, the
// updated ones to the pass's target, which is the next pass's source.
int FullOOCMatrix::FactorOutOfCore() {
    MatrixMemory& memory = *memory_;
    const int blocks = memory.SubmatrixPartition().blocks;
    const std::size_t blockElements = memory.SubmatrixBlockElements();
    const std::time_t start = std::time(nullptr);
    std::vector<Complex> work(static_cast<std::size_t>(memory.Rows()) + 1);
    for (int i = 1; i < blocks; ++i) {
        const FilePlace first = PassSource(i, i);
        memory.ReadElements(first.file, first.position, 0, blockElements);
        for (int j = i + 1; j <= blocks; ++j) {
            const FilePlace source = PassSource(i, j);
            memory.ReadElements(source.file, source.position, blockElements, blockElements);
            const int zeroPivotColumn = EliminatePair(i, j, work);
            if (zeroPivotColumn != 0) return zeroPivotColumn;
            if (j == i + 1) {
                memory.WriteElements(2, memory.SubmatrixBlockPosition(Section(), i), 0,
                                     blockElements);
            }
            const FilePlace target = j == blocks && i == blocks - 1
                                         ? FilePlace{2, memory.SubmatrixBlockPosition(Section(), j)}
                                         : PassTarget(i, j);
            memory.WriteElements(target.file, target.position, blockElements, blockElements);
        }
    }
    const int seconds = static_cast<int>(std::difftime(std::time(nullptr), start));
    ConsolePrint(" CP TIME TAKEN FOR FACTORIZATION = %12d for matrix %i\n", seconds, Section());
    return 0;
}

// Pass 1 reads the submatrix blocks of file 1; pass i > 1 reads blocks i..B
// from the file that pass i - 1 wrote (file 3 after an odd pass, file 4
// after an even one). Each section keeps to its own part of the files.
FullOOCMatrix::FilePlace FullOOCMatrix::PassSource(int pass, int block) const {
    if (pass == 1) return {1, memory_->SubmatrixBlockPosition(Section(), block)};
    return {pass % 2 == 0 ? 3 : 4, memory_->SubmatrixBlockPosition(Section(), block - pass + 1)};
}

FullOOCMatrix::FilePlace FullOOCMatrix::PassTarget(int pass, int block) const {
    return {pass % 2 == 1 ? 3 : 4, memory_->SubmatrixBlockPosition(Section(), block - pass)};
}

// The stored equations are the columns eliminated here (element x of
// in-core equation r at InCore(x, r)). The first pair factors both blocks;
// the pair (i, i + 1) applies block i to block i + 1 and factors it; any
// other pair only applies the c pivot columns of block i to block j.
int FullOOCMatrix::EliminatePair(int i, int j, std::vector<Complex>& work) {
    MatrixMemory& memory = *memory_;
    const BlockPartition& partition = memory.SubmatrixPartition();
    const int n = memory.Rows();
    const int c = partition.columnsPerBlock;
    const bool first = i == 1 && j == 2;
    const bool next = j == i + 1;
    const int firstEquation = first ? 1 : c + 1;
    const int lastEquation = j == partition.blocks ? c + partition.columnsInLastBlock : 2 * c;
    // Pivot columns j1..j2 (global) are in-core equations 1.. in order.
    const int j1 = first ? 1 : c * (i - 1) + 1;
    int j2 = first ? -1 : (next ? i * c - 1 : i * c);
    for (int r = firstEquation; r <= lastEquation; ++r) {
        for (int x = j1; x <= n; ++x) work[x] = memory.InCore(x, r);
        if (first || next) ++j2;
        for (int jj = j1; jj <= j2; ++jj) {
            const int q = jj - j1 + 1;
            const int p = pivots_[jj];
            const Complex t = work[p];
            memory.InCore(jj, r) = t;
            work[p] = work[jj];
            for (int x = jj + 1; x <= n; ++x) work[x] = work[x] - memory.InCore(x, q) * t;
        }
        if (!first && !next) {
            for (int x = j2 + 1; x <= n; ++x) memory.InCore(x, r) = work[x];
            continue;
        }
        const int row = j2 + 1;
        const double largest = PivotStep(
            row, n, work, pivots_, [&memory, r](int x) -> Complex& { return memory.InCore(x, r); });
        if (largest == 0.0) return row;
        if (largest < kSmallPivot) ConsolePrint(" PIVOT( %3d)= %16.8E \n", row, largest);
    }
    return 0;
}

void FullOOCMatrix::Clear() {
    memory_->Clear();
    rowNumbers_.Zero();
}

// The factorisation applied each interchange only to the columns right of
// its step; here interchange l also reaches the multipliers of the columns
// before it, which gives P A^T = L U with A^T's columns the stored
// equations. File 2 is only read, so repeating this gives the same files.
void FullOOCMatrix::FinishFill() {
    MatrixMemory& memory = *memory_;
    const BlockPartition& partition = memory.SubmatrixPartition();
    if (partition.blocks <= 1) return;
    const int n = memory.Rows();
    const int c = partition.columnsPerBlock;
    const std::size_t blockElements = memory.SubmatrixBlockElements();
    for (int block = 1; block <= partition.blocks; ++block) {
        memory.ReadElements(2, memory.SubmatrixBlockPosition(Section(), block), 0, blockElements);
        const int firstEquation = (block - 1) * c + 1;
        int count = 0;
        for (int l = firstEquation + 1; l <= n - 1; ++l) {
            if (count < c) ++count;
            const int p = pivots_[l];
            for (int q = 1; q <= count; ++q) std::swap(memory.InCore(l, q), memory.InCore(p, q));
        }
        memory.WriteElements(3, memory.SubmatrixBlockPosition(Section(), block), 0, blockElements);
        memory.WriteElements(4,
                             memory.SubmatrixBlockPosition(Section(), partition.blocks - block + 1),
                             0, blockElements);
    }
    for (int j = 1; j <= n; ++j) rowNumbers_[j] = j;
    for (int j = 1; j <= n; ++j) std::swap(rowNumbers_[j], rowNumbers_[pivots_[j]]);
}

void FullOOCMatrix::NotImplemented() const {
    ReportError("FullOOCMatrix", "Method not implemented");
}

void FullOOCMatrix::Read(const char*) { NotImplemented(); }

void FullOOCMatrix::Read(std::FILE*) { NotImplemented(); }

void FullOOCMatrix::CopySelected(const LookupTable&, BaseLinearSystem&, int) { NotImplemented(); }

void FullOOCMatrix::BinaryRead(std::FILE*) { NotImplemented(); }

void FullOOCMatrix::Write(const char*) { NotImplemented(); }

void FullOOCMatrix::Print(std::FILE*) { NotImplemented(); }

void FullOOCMatrix::WriteMatlab(std::FILE*) { NotImplemented(); }

void FullOOCMatrix::BinaryWrite(std::FILE*) { NotImplemented(); }

void FullOOCMatrix::PrintStorage() { memory_->Print(); }

}  // namespace orvo
