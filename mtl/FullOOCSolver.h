#pragma once
// The direct solver of the out-of-core full matrix ("Full Out-Of-Core
// Solver"): forward and back substitution with the factors that
// FullOOCMatrix left on the scratch files of its memory, read whole when a
// section's factors fit in the buffer and streamed block by block otherwise.
// The factory makes it in place of the configured LU solver when the matrix
// does not fit in MachineMem.

#include <vector>

#include "Solver.h"

namespace orvo {

class FullOOCMatrix;

class FullOOCSolver : public Solver {
public:
    FullOOCSolver(int dimension, int printControl, const String& name);

    int IsDirect() override { return 1; }
    // matrix must be a factored FullOOCMatrix, prepared by its FinishFill;
    // the preconditioner and the initial guess are not used. Each solve
    // reads its own section's factors, so any number of solves may follow
    // one factorisation.
    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    // Only a FullOOCMatrix.
    int Accepts(const Matrix& matrix) const override;
    void PrintSettings() override;

private:
    // y (1-based, n + 1 values) from the right-hand side to the solution.
    void SolveInCore(FullOOCMatrix& matrix, std::vector<Complex>& y);
    // b (1-based) from the right-hand side to the solution before the
    // matrix's row permutation.
    void SolveOutOfCore(FullOOCMatrix& matrix, std::vector<Complex>& b);
};

}  // namespace orvo
