/*
 * Solves a dense complex system on the factors kept in a BlasFullMatrix and counts how the
 * solutions were reached. Solve tests the storage type and the right-hand side first, then times
 * SolveFactored and adds its report to the counters. PrintTimingDetails reads the same counters,
 * which build up from one solve to the next.
 */
#include "BlasLUSolver.h"

#include "BlasFullMatrix.h"
#include "ReportError.h"

namespace orvo {

BlasLUSolver::BlasLUSolver(int dimension, int printControl, const String& name)
    : Solver(dimension, printControl, name) {}

int BlasLUSolver::Accepts(const Matrix& matrix) const {
    return dynamic_cast<const BlasFullMatrix*>(&matrix) != nullptr;
}

ArrayComplex BlasLUSolver::Solve(Matrix& matrix, BaseLinearSystem*,
                                 const ArrayComplex& rightHandSide, const ArrayComplex&) {
    auto* blas = dynamic_cast<BlasFullMatrix*>(&matrix);
    const int n = matrix.Dimension();
    ArrayComplex x(static_cast<std::size_t>(n));
    if (blas == nullptr) {
        ReportError("BlasLUSolver", "%s: the Blas LU solver needs a BlasFullMatrix storage",
                    name_.Text());
        return x;
    }
    if (!CheckRightHandSide("BlasLUSolver", matrix, rightHandSide)) return x;
    if (blas->LeadingDimension() != n || n == 0) return x;
    solveWatch_.Start();
    const BlasFullMatrix::SolveReport report = blas->SolveFactored(rightHandSide, x);
    solveWatch_.Stop();
    // The two flags are tested separately, so a single solve can raise both counters.
    if (report.refined) ++refinedSolutions_;
    if (report.refactored) {
        ++refactorings_;
        refactorSeconds_ += report.refactorSeconds;
    }
    return x;
}

void BlasLUSolver::PrintSettings() { PrintDirectSettings("Blas LU Solver"); }

void BlasLUSolver::PrintTimingDetails(std::FILE* out) {
    // Solves that neither refined nor refactored add no lines to the timing block.
    if (refinedSolutions_ == 0 && refactorings_ == 0) return;
    std::fprintf(out, "\t\tSolutions Refined from Single Precision = %i \n", refinedSolutions_);
    std::fprintf(out, "\t\tRefactorings in Double Precision = %i \n", refactorings_);
    std::fprintf(out, "\t\tDouble Precision Refactoring Time = %f \n", refactorSeconds_);
}

}  // namespace orvo
