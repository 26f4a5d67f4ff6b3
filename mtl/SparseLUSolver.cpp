/*
 * Adapts the solver interface to SparseMatrix, which does the numerical work: Solve casts the
 * matrix down, refuses any other storage, and returns the matrix's own solution, so the matrix's
 * Factor must have run before it.
 */
#include "SparseLUSolver.h"

#include <cstdio>

#include "ReportError.h"
#include "MatrixOutput.h"
#include "SparseMatrix.h"

namespace orvo {

SparseLUSolver::SparseLUSolver(int dimension, int printControl, const String& name)
    : Solver(dimension, printControl, name) {}

int SparseLUSolver::Accepts(const Matrix& matrix) const {
    // The cast tests the object's real type, so a class derived from SparseMatrix is accepted too.
    return dynamic_cast<const SparseMatrix*>(&matrix) != nullptr;
}

// The watch runs so that the timing block reports the time the solves took.
ArrayComplex SparseLUSolver::Solve(Matrix& matrix, BaseLinearSystem*,
                                   const ArrayComplex& rightHandSide, const ArrayComplex&) {
    auto* sparse = dynamic_cast<SparseMatrix*>(&matrix);
    if (sparse == nullptr) {
        ReportError("SparseLUSolver", "%s: the sparse LU solver needs the SPARSE storage",
                    name_.Text());
        // The caller still gets an array of the matrix's dimension; a negative dimension becomes 0
        // here, since converting it to size_t would ask for a huge array.
        return ArrayComplex(
            static_cast<std::size_t>(matrix.Dimension() > 0 ? matrix.Dimension() : 0));
    }
    solveWatch_.Start();
    ArrayComplex solution = sparse->Solve(rightHandSide);
    solveWatch_.Stop();
    return solution;
}

void SparseLUSolver::PrintSettings() {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t---------------------- Solver Settings -------------------------\n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t\tSparse LU-decomposition \n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

}  // namespace orvo
