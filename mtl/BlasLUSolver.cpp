#include "BlasLUSolver.h"

#include "BlasFullMatrix.h"
#include "LapackBlas.h"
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
    const FortranInt order = n;
    const FortranInt increment = 1;
    const FortranInt oneColumn = 1;
    FortranInt info = 0;
    zcopy_(&order, rightHandSide.Data(), &increment, x.Data(), &increment);
    zgetrs_("N", &order, &oneColumn, blas->Block(), &order, blas->PivotVector()->Data(), x.Data(),
            &order, &info, 1);
    solveWatch_.Stop();
    if (info != 0) ReportError("BlasLUSolver", "zgetrs refused its argument %i", -info);
    return x;
}

void BlasLUSolver::PrintSettings() { PrintDirectSettings("Blas LU Solver"); }

}  // namespace orvo
