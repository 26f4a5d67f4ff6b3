#pragma once
// The direct solver of the SPARSE storage: solves with the factors that the
// sparse LU kit computed in SparseMatrix::Factor. Configuration solver
// "SparseLUSolver"; it works on SparseMatrix only.

#include "Solver.h"

namespace orvo {

class SparseLUSolver : public Solver {
public:
    SparseLUSolver(int dimension, int printControl, const String& name);

    int IsDirect() override { return 1; }
    // The matrix's Solve of rightHandSide, timed by the solve watch; the
    // preconditioner and the initial guess are not used.
    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    // 1 for a SparseMatrix.
    int Accepts(const Matrix& matrix) const override;
    void PrintSettings() override;
};

}  // namespace orvo
