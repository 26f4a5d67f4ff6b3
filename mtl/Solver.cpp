/*
 * Gives solvers their common base: the identity passed at construction, the framed report blocks
 * written to the MatrixOutput stream, and a length test for right-hand sides. The timing and
 * settings blocks share one frame layout.
 */
#include "Solver.h"

#include <cstdio>

#include "Matrix.h"
#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

Solver::Solver(int dimension, int printControl, const String& name)
    : dimension_(dimension), printControl_(printControl), name_(name) {}

void Solver::PrintTiming() {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t----------------------- Solver Timing --------------------------\n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t\tSolver Name = %s \n", name_.Text());
    std::fprintf(out, "\t\tTotal Matrix Solution Time = %f \n", solveWatch_.ReadIfRun());
    // Virtual call inside the frame: a derived solver's own lines appear between the solution time
    // and the closing rule, on the same stream.
    PrintTimingDetails(out);
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

void Solver::PrintDirectSettings(const char* kind) {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t---------------------- Solver Settings -------------------------\n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t\t%s %s \n", name_.Text(), kind);
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

bool Solver::CheckRightHandSide(const char* context, const Matrix& matrix,
                                const ArrayComplex& rightHandSide) const {
    // Only a short right-hand side fails: for dimension 3, sizes 3 and 5 pass, while 2 is reported
    // and gives false. The cast makes both sides of the comparison unsigned.
    if (rightHandSide.Size() >= static_cast<std::size_t>(matrix.Dimension())) return true;
    ReportError(context, "Right-hand side of %zu elements for a matrix of dimension %i",
                rightHandSide.Size(), matrix.Dimension());
    return false;
}

}  // namespace orvo
