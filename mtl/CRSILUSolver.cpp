/*
 * Applies the inverse of an incomplete factorisation held in compressed rows, so the result is in
 * general only an approximate solution of the matrix's own system. Solve lends the arrays of the
 * CRSMatrix to ApplyFactors by reference, without copying them. The matrix must have been factored
 * with a zero return, because both sweeps rely on a diagonal position and an inverted diagonal in
 * each row.
 */
#include "CRSILUSolver.h"

#include <cstdio>

#include "CRSMatrix.h"
#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

CRSILUSolver::CRSILUSolver(int dimension, int printControl, const String& name)
    : Solver(dimension, printControl, name) {}

int CRSILUSolver::Accepts(const Matrix& matrix) const {
    return dynamic_cast<const CRSMatrix*>(&matrix) != nullptr;
}

// The preconditioner and the initial guess are not used.
ArrayComplex CRSILUSolver::Solve(Matrix& matrix, BaseLinearSystem*,
                                 const ArrayComplex& rightHandSide, const ArrayComplex&) {
    const auto* crs = dynamic_cast<const CRSMatrix*>(&matrix);
    const int n = matrix.Dimension();
    if (crs == nullptr) {
        ReportError("CRSILUSolver", "%s: the CRS-ILU solver needs a CRSMatrix storage",
                    name_.Text());
        return ArrayComplex(static_cast<std::size_t>(n));
    }
    if (!CheckRightHandSide("CRSILUSolver", matrix, rightHandSide)) {
        return ArrayComplex(static_cast<std::size_t>(n));
    }
    const CRSFactors factors{crs->RowStarts(), crs->DiagonalPositions(), crs->ColumnIndices(),
                             crs->Values(), crs->Diagonal()};
    solveWatch_.Start();
    const ArrayComplex x = ApplyFactors(factors, n, rightHandSide);
    solveWatch_.Stop();
    if (printControl_ != 0) {
        std::fprintf(MatrixOutput(), "Solution : \n");
        x.Print(MatrixOutput());
    }
    return x;
}

// The back sweep solves (I + D U) x = y, which is why D multiplies only the sum there. With rows
// (2, 1) and (4, 5), D is (1/2, 1/3). For b = (4, 11), y = (2, (11 - 8) / 3) = (2, 1), then x2 = 1
// and x1 = 2 - 1/2 * 1 = 1.5.
ArrayComplex CRSILUSolver::ApplyFactors(const CRSFactors& factors, int n, const ArrayComplex& b) {
    const std::size_t size = static_cast<std::size_t>(n);
    ArrayComplex y(size);
    for (int k = 1; k <= n; ++k) {
        Complex sum;
        for (int p = factors.rowStart[k]; p < factors.diagonalPosition[k]; ++p) {
            sum += factors.values[p] * y[factors.columns[p]];
        }
        y[k] = (b[k] - sum) * factors.inverseDiagonal[k];
    }
    ArrayComplex x(size);
    for (int j = n; j >= 1; --j) {
        Complex sum;
        for (int p = factors.diagonalPosition[j] + 1; p < factors.rowStart[j + 1]; ++p) {
            sum += factors.values[p] * x[factors.columns[p]];
        }
        x[j] = y[j] - factors.inverseDiagonal[j] * sum;
    }
    return x;
}

void CRSILUSolver::PrintSettings() { PrintDirectSettings("CRS-ILU Solver"); }

}  // namespace orvo
