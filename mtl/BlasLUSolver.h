#pragma once
// The LAPACK solution (zgetrs) on the factors that BlasFullMatrix::Factor
// leaves in its block: configuration solver "LUSolver" for a dense matrix in
// core.

#include "Solver.h"

namespace orvo {

class BlasLUSolver : public Solver {
public:
    BlasLUSolver(int dimension, int printControl, const String& name);

    int IsDirect() override { return 1; }
    // matrix must be a factored BlasFullMatrix; the preconditioner and the
    // initial guess are not used.
    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    // Only a BlasFullMatrix.
    int Accepts(const Matrix& matrix) const override;
    void PrintSettings() override;
};

}  // namespace orvo
