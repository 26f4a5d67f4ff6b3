#pragma once
// The LAPACK solution on the factors that BlasFullMatrix::Factor leaves:
// configuration solver "LUSolver" for a dense matrix in core. Single-
// precision factors give solutions refined to double precision; the timing
// block counts them, and the factorisations redone in double precision when
// refinement did not converge, with their time (which the solution time
// includes).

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

    // Solutions refined from single-precision factors, and factorisations
    // redone in double precision, over the solver's life.
    int RefinedSolutions() const { return refinedSolutions_; }
    int DoublePrecisionRefactorings() const { return refactorings_; }

protected:
    // The refinement lines, when a solution was refined or a factorisation
    // redone.
    void PrintTimingDetails(std::FILE* out) override;

private:
    int refinedSolutions_ = 0;
    int refactorings_ = 0;
    double refactorSeconds_ = 0.0;
};

}  // namespace orvo
