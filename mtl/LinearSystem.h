#pragma once
// The plain linear system: one matrix storage, one solver and an optional
// preconditioner system, all owned. A system named "Default" builds its own
// FullMatrix and FullLUSolver (the network solver's form).

#include <cstdint>
#include <memory>

#include "BaseLinearSystem.h"
#include "Matrix.h"
#include "Solver.h"

namespace orvo {

class LinearSystem : public BaseLinearSystem {
public:
    // Takes ownership of solver and matrix. storageName (the system type,
    // e.g. "FULL") is not used: the caller chose the storage. A system named
    // "Default" drops the given objects and print flag and makes a
    // FullMatrix(dimension, nonZeros, -2) and a FullLUSolver of its own.
    LinearSystem(int dimension, std::int64_t nonZeros, std::unique_ptr<Solver> solver,
                 std::unique_ptr<Matrix> matrix, int printFlag, const String& storageName,
                 const String& name);

    // The one matrix, whatever the index.
    Matrix* GetMatrix(int index) override;
    void Clear() override;
    void SetPreconditioner(std::unique_ptr<BaseLinearSystem> system) override;
    // With a direct solver, factors the matrix; a zero pivot is a fatal error
    // naming the system. The factor watch runs in either case.
    void Factor() override;
    void Inverse() override;
    int ReduceColumns(int count, ArrayComplex& vector) override;
    Complex& Element(int row, int column) override;
    // The matrix's column.
    Complex* ColumnElements(int column) override;
    ArrayComplex Multiply(const ArrayComplex& x) override;
    ArrayComplex Solve(const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    void CopySelected(const LookupTable& mask, BaseLinearSystem& source, int clearSource) override;
    void Read(const char* fileName) override;
    void Read(std::FILE* stream) override;
    void BinaryRead(const char* fileName) override;
    void Write(const char* fileName) override;
    void Print(std::FILE* stream) override;
    void WriteMatlab(std::FILE* stream) override;
    void BinaryWrite(const char* fileName) override;
    void PrintSettings() override;
    void PrintTiming() override;
    void PrintSolverTiming() override;
    int IsDefined() override;
    int Rows() override;
    int Columns() override;

    Solver* GetSolver() { return solver_.get(); }
    BaseLinearSystem* GetPreconditioner() { return preconditioner_.get(); }

private:
    // Declared so that the solver goes first, then the matrix, then the
    // preconditioner system.
    std::unique_ptr<BaseLinearSystem> preconditioner_;
    std::unique_ptr<Matrix> matrix_;
    std::unique_ptr<Solver> solver_;
};

}  // namespace orvo
