#pragma once
// One application of the D-ILU preconditioner M = (D^-1 + L) D (D^-1 + U)
// held in a CRSMatrix: L and U are the stored strictly lower and strictly
// upper entries, D the inverted modified diagonal that the storage's Factor
// computes. Configuration solver "ILUSolver"; it counts as direct, so its
// system factors the storage before solving.

#include "ArrayComplex.h"
#include "ArrayInt.h"
#include "Solver.h"

namespace orvo {

// The compressed rows of a D-ILU factorisation, all 1-based: the entries of
// row r occupy positions rowStart[r] .. rowStart[r + 1] - 1 of columns and
// values in ascending column order, diagonalPosition[r] is the position of
// row r's diagonal entry, inverseDiagonal[r] is D[r].
struct CRSFactors {
    const ArrayInt& rowStart;
    const ArrayInt& diagonalPosition;
    const ArrayInt& columns;
    const ArrayComplex& values;
    const ArrayComplex& inverseDiagonal;
};

class CRSILUSolver : public Solver {
public:
    CRSILUSolver(int dimension, int printControl, const String& name);

    int IsDirect() override { return 1; }
    // matrix must be a factored CRSMatrix; the preconditioner and the initial
    // guess are not used. With a non-zero print control, writes "Solution : "
    // and the solution into the output file (a debug dump of every
    // application).
    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    // Only a CRSMatrix.
    int Accepts(const Matrix& matrix) const override;
    void PrintSettings() override;

    // x = M^-1 b for the n unknowns of factors: forward through D^-1 + L,
    // back through D^-1 + U.
    static ArrayComplex ApplyFactors(const CRSFactors& factors, int n, const ArrayComplex& b);
};

}  // namespace orvo
