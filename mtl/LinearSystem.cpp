#include "LinearSystem.h"

#include <cstdio>

#include "Console.h"
#include "FullLUSolver.h"
#include "FullMatrix.h"
#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

LinearSystem::LinearSystem(int dimension, std::int64_t nonZeros, std::unique_ptr<Solver> solver,
                           std::unique_ptr<Matrix> matrix, int printFlag, const String&,
                           const String& name)
    : BaseLinearSystem(dimension, name) {
    const bool isDefault = name == "Default";
    if (!isDefault && (!matrix || !solver)) {
        ReportError("LinearSystem", "%s: a linear system needs a matrix storage and a solver",
                    name.Text());
    }
    if (isDefault || !matrix || !solver) {
        printFlag_ = 0;
        matrix_ = std::make_unique<FullMatrix>(dimension, nonZeros, -2);
        solver_ = std::make_unique<FullLUSolver>(dimension, 0, String("Default"));
        return;
    }
    printFlag_ = printFlag;
    matrix_ = std::move(matrix);
    solver_ = std::move(solver);
}

Matrix* LinearSystem::GetMatrix(int) { return matrix_.get(); }

void LinearSystem::Clear() { matrix_->Clear(); }

void LinearSystem::SetPreconditioner(std::unique_ptr<BaseLinearSystem> system) {
    preconditioner_ = std::move(system);
}

void LinearSystem::Factor() {
    factorWatch_.Start();
    const int zeroPivotColumn = solver_->IsDirect() != 0 ? matrix_->Factor() : 0;
    factorWatch_.Stop();
    if (zeroPivotColumn != 0) {
        ReportError("LinearSystem", "%s is singular: zero pivot in column %i", name_.Text(),
                    zeroPivotColumn);
    }
}

void LinearSystem::Inverse() { matrix_->Inverse(); }

int LinearSystem::ReduceColumns(int count, ArrayComplex& vector) {
    return matrix_->ReduceColumns(count, vector);
}

Complex& LinearSystem::Element(int row, int column) { return matrix_->Element(row, column); }

Complex* LinearSystem::ColumnElements(int column) { return matrix_->ColumnElements(column); }

ArrayComplex LinearSystem::Multiply(const ArrayComplex& x) { return matrix_->Multiply(x); }

ArrayComplex LinearSystem::Solve(const ArrayComplex& rightHandSide,
                                 const ArrayComplex& initialGuess) {
    solveWatch_.Start();
    matrix_->FinishFill();
    ArrayComplex solution =
        solver_->Solve(*matrix_, preconditioner_.get(), rightHandSide, initialGuess);
    solveWatch_.Stop();
    ReportSolveTime();
    return solution;
}

void LinearSystem::CopySelected(const LookupTable& mask, BaseLinearSystem& source,
                                int clearSource) {
    matrix_->CopySelected(mask, source, clearSource);
}

void LinearSystem::Read(const char*) { ConsolePrint("LinearSystem : Method Not implemented \n"); }

void LinearSystem::Read(std::FILE*) { ConsolePrint("LinearSystem : Method Not implemented \n"); }

void LinearSystem::BinaryRead(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr) {
        ReportError("LinearSystem", "Error in opening the binary file for reading");
        return;
    }
    matrix_->BinaryRead(file);
    std::fclose(file);
    dimension_ = matrix_->Dimension();
}

void LinearSystem::Write(const char* fileName) { matrix_->Write(fileName); }

void LinearSystem::Print(std::FILE* stream) { matrix_->Print(stream); }

void LinearSystem::WriteMatlab(std::FILE* stream) { matrix_->WriteMatlab(stream); }

void LinearSystem::BinaryWrite(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "w+b");
    if (file == nullptr) {
        ReportError("LinearSystem", "Error in opening the binary file for writing");
        return;
    }
    matrix_->BinaryWrite(file);
    std::fclose(file);
}

void LinearSystem::PrintSettings() {
    std::fprintf(MatrixOutput(), "\n\t********************     %s     **********************\n\n",
                 name_.Text());
    solver_->PrintSettings();
    matrix_->PrintStorage();
    if (preconditioner_) preconditioner_->PrintSettings();
}

void LinearSystem::PrintTiming() {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t\tTotal solution time for %s = %f \n", name_.Text(), solveWatch_.ReadIfRun());
    if (solver_->IsDirect() == 0) return;
    // A direct solver's system that was never factored (a preconditioner
    // that its full system leaves unused) has no factoring time.
    const double factorSeconds = factorWatch_.ReadIfRun();
    if (factorSeconds > 0.0) {
        std::fprintf(out, "\t\tTotal factoring time for %s = %f \n", name_.Text(), factorSeconds);
    }
}

void LinearSystem::PrintSolverTiming() {
    solver_->PrintTiming();
    if (preconditioner_) preconditioner_->PrintSolverTiming();
}

int LinearSystem::IsDefined() { return matrix_->IsDefined(); }

int LinearSystem::Rows() { return matrix_->Rows(); }

int LinearSystem::Columns() { return matrix_->Columns(); }

}  // namespace orvo
