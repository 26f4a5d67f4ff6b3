#include "FullOOCSolver.h"

#include <cstdio>

#include "FullOOCMatrix.h"
#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

FullOOCSolver::FullOOCSolver(int dimension, int printControl, const String& name)
    : Solver(dimension, printControl, name) {}

int FullOOCSolver::Accepts(const Matrix& matrix) const {
    return dynamic_cast<const FullOOCMatrix*>(&matrix) != nullptr;
}

ArrayComplex FullOOCSolver::Solve(Matrix& matrix, BaseLinearSystem*,
                                  const ArrayComplex& rightHandSide, const ArrayComplex&) {
    auto* outOfCore = dynamic_cast<FullOOCMatrix*>(&matrix);
    const int n = matrix.Dimension();
    ArrayComplex x(static_cast<std::size_t>(n));
    if (outOfCore == nullptr) {
        ReportError("FullOOCSolver", "%s: the out-of-core solver needs a FullOOCMatrix storage",
                    name_.Text());
        return x;
    }
    if (!CheckRightHandSide("FullOOCSolver", matrix, rightHandSide)) return x;
    // A matrix that does not match its memory was reported when it was made.
    if (outOfCore->Memory().Rows() != n) return x;
    solveWatch_.Start();
    std::vector<Complex> work(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) work[i] = rightHandSide[i];
    if (outOfCore->Memory().SubmatrixPartition().blocks <= 1) {
        SolveInCore(*outOfCore, work);
        for (int i = 1; i <= n; ++i) x[i] = work[i];
    } else {
        SolveOutOfCore(*outOfCore, work);
        const ArrayInt& rowNumbers = *outOfCore->RowNumbers();
        for (int j = 1; j <= n; ++j) x[rowNumbers[j]] = work[j];
    }
    solveWatch_.Stop();
    return x;
}

// The factors of FullOOCMatrix's in-core factorisation, element a of stored
// equation b at InCore(a, b) being element (b, a) of the factored matrix:
// the interchanges are replayed in step order with the unit lower factor,
// then the upper factor is solved backwards.
void FullOOCSolver::SolveInCore(FullOOCMatrix& matrix, std::vector<Complex>& y) {
    MatrixMemory& memory = matrix.Memory();
    const int n = memory.Rows();
    memory.ReadElements(3, memory.SubmatrixBlockPosition(matrix.Section(), 1), 0,
                        static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    const ArrayInt& pivots = *matrix.PivotVector();
    std::vector<Complex> x(static_cast<std::size_t>(n) + 1);
    for (int e = 1; e <= n; ++e) {
        const int g = pivots[e];
        x[e] = y[g];
        y[g] = y[e];
        for (int i = e + 1; i <= n; ++i) y[i] = y[i] - memory.InCore(e, i) * x[e];
    }
    for (int l = n; l >= 1; --l) {
        Complex sum = x[l];
        for (int i = l + 1; i <= n; ++i) sum = sum - memory.InCore(i, l) * y[i];
        y[l] = sum / memory.InCore(l, l);
    }
}

// With P A^T = L U (stored equation j holding column j of U above and of L
// below the diagonal), A x = b is U^T z = b (forward, blocks ascending from
// file 3), then L^T w = z (backward, blocks descending from file 4); the
// row numbers then give x = P^T w.
void FullOOCSolver::SolveOutOfCore(FullOOCMatrix& matrix, std::vector<Complex>& b) {
    MatrixMemory& memory = matrix.Memory();
    const BlockPartition& partition = memory.SubmatrixPartition();
    const int n = memory.Rows();
    const int c = partition.columnsPerBlock;
    const std::size_t blockElements = memory.SubmatrixBlockElements();
    for (int block = 1; block <= partition.blocks; ++block) {
        memory.ReadElements(3, memory.SubmatrixBlockPosition(matrix.Section(), block), 0,
                            blockElements);
        const int columns = block == partition.blocks ? partition.columnsInLastBlock : c;
        for (int k = 1; k <= columns; ++k) {
            const int j = (block - 1) * c + k;
            Complex sum = b[j];
            for (int i = 1; i < j; ++i) sum = sum - memory.InCore(i, k) * b[i];
            b[j] = sum / memory.InCore(j, k);
        }
    }
    for (int index = 1; index <= partition.blocks; ++index) {
        const int block = partition.blocks - index + 1;
        memory.ReadElements(4, memory.SubmatrixBlockPosition(matrix.Section(), index), 0,
                            blockElements);
        const int columns = block == partition.blocks ? partition.columnsInLastBlock : c;
        for (int k = columns; k >= 1; --k) {
            const int j = (block - 1) * c + k;
            Complex sum = b[j];
            for (int i = j + 1; i <= n; ++i) sum = sum - memory.InCore(i, k) * b[i];
            b[j] = sum;
        }
    }
}

void FullOOCSolver::PrintSettings() {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t------------- Full Out-Of-Core Solver Settings -----------------\n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t\tDim %i \n", dimension_);
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

}  // namespace orvo
