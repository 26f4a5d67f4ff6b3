/*
 * Holds what linear systems of different kinds share: the name, the dimension, failing defaults
 * for two optional operations, and a solve-time line printed on request.
 */
#include "BaseLinearSystem.h"

#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

// printFlag_ starts at 0, so the time line stays off until a derived class sets it.
BaseLinearSystem::BaseLinearSystem(int dimension, const String& name)
    : name_(name), printFlag_(0), dimension_(dimension) {}

void BaseLinearSystem::Inverse() {
    ReportError("BaseLinearSystem", "Method Inverse not implemented");
}

int BaseLinearSystem::ReduceColumns(int, ArrayComplex&) {
    ReportError("BaseLinearSystem", "Method ReduceColumns not implemented");
    return 0;
}

// The reading is the accumulated time of every solve so far.
void BaseLinearSystem::ReportSolveTime() {
    if (printFlag_ == 0) return;
    std::fprintf(MatrixOutput(), "\t\t%s Solve Time = %f \n", name_.Text(), solveWatch_.Read());
}

}  // namespace orvo
