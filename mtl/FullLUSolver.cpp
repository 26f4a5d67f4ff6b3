/*
 * Solves a dense system by forward and back substitution on the factors that a FullMatrix holds in
 * place, with multipliers below the diagonal and the upper factor on and above it. Solve works on
 * a copy of the right-hand side, and only the substitution itself is timed. The matrix must
 * already be factored with nonzero pivots, since the back sweep divides by the diagonal.
 */
#include "FullLUSolver.h"

#include "FullMatrix.h"
#include "ReportError.h"

namespace orvo {

FullLUSolver::FullLUSolver(int dimension, int printControl, const String& name)
    : Solver(dimension, printControl, name) {}

int FullLUSolver::Accepts(const Matrix& matrix) const {
    return dynamic_cast<const FullMatrix*>(&matrix) != nullptr;
}

// The pivots are replayed in the step order of FullMatrix::Factor, which
// applied each interchange only to the columns right of its step.
ArrayComplex FullLUSolver::Solve(Matrix& matrix, BaseLinearSystem*,
                                 const ArrayComplex& rightHandSide, const ArrayComplex&) {
    auto* full = dynamic_cast<FullMatrix*>(&matrix);
    const int n = matrix.Dimension();
    if (full == nullptr) {
        ReportError("FullLUSolver", "%s: the LU solver needs a FullMatrix storage", name_.Text());
        return ArrayComplex(static_cast<std::size_t>(n));
    }
    if (!CheckRightHandSide("FullLUSolver", matrix, rightHandSide)) {
        return ArrayComplex(static_cast<std::size_t>(n));
    }
    const ArrayInt& pivots = *full->PivotVector();
    solveWatch_.Start();
    ArrayComplex x(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) x[i] = rightHandSide[i];
    ArrayComplex y(static_cast<std::size_t>(n));
    // For rows (1, 3) and (2, 4) the first pivot is row 2, the multiplier 1/2 and the upper factor
    // (2, 4), (0, 1). With b = (7, 10), y1 = 10, 7 moves to place 2 and y2 = 7 - 5 = 2. The back
    // sweep gives x2 = 2 and x1 = (10 - 8) / 2 = 1.
    for (int t = 1; t <= n; ++t) {
        const int u = pivots[t];
        y[t] = x[u];
        x[u] = x[t];
        for (int j = t + 1; j <= n; ++j) x[j] = x[j] - full->Element(j, t) * y[t];
    }
    for (int i = n; i >= 1; --i) {
        Complex sum;
        for (int j = i + 1; j <= n; ++j) sum += x[j] * full->Element(i, j);
        x[i] = (y[i] - sum) / full->Element(i, i);
    }
    solveWatch_.Stop();
    return x;
}

void FullLUSolver::PrintSettings() { PrintDirectSettings("LU Solver"); }

}  // namespace orvo
