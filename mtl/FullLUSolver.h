#pragma once
// Forward and back substitution on the LU factors that FullMatrix::Factor
// leaves in place: the solver of every "Default" linear system.

#include "Solver.h"

namespace orvo {

class FullLUSolver : public Solver {
public:
    FullLUSolver(int dimension, int printControl, const String& name);

    int IsDirect() override { return 1; }
    // matrix must be a factored FullMatrix; the preconditioner and the initial
    // guess are not used.
    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    // Only a FullMatrix.
    int Accepts(const Matrix& matrix) const override;
    void PrintSettings() override;
};

}  // namespace orvo
