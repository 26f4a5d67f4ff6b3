#pragma once
// The interface of a complex linear system A x = b as the MoM techniques and
// the network solver hold it: one or more matrix storages, one solver and an
// optional preconditioner system, with a name, a dimension and two
// stopwatches. Indices of elements and vectors are 1-based.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "ArrayComplex.h"
#include "Complex.h"
#include "String.h"
#include "Watch.h"

class LookupTable;

namespace orvo {

class Matrix;

class BaseLinearSystem {
public:
    BaseLinearSystem(int dimension, const String& name);
    virtual ~BaseLinearSystem() = default;

    BaseLinearSystem(const BaseLinearSystem&) = delete;
    BaseLinearSystem& operator=(const BaseLinearSystem&) = delete;

    // A storage of the system, owned by it.
    virtual Matrix* GetMatrix(int index) = 0;
    // All elements zero.
    virtual void Clear() = 0;
    // Takes ownership of system (may be null), deleting the previous one.
    virtual void SetPreconditioner(std::unique_ptr<BaseLinearSystem> system) = 0;
    // Factors the storage for a direct solver; a singular matrix is a fatal
    // error naming the system.
    virtual void Factor() = 0;
    // Base: a fatal error.
    virtual void Inverse();
    // Base: a fatal error, returns 0.
    virtual int ReduceColumns(int count, ArrayComplex& vector);
    virtual Complex& Element(int row, int column) = 0;
    // The rows of column (1-based) that Element reaches, in consecutive
    // memory, element (row, column) at [row - 1]; null when the storage does
    // not keep them together (the base).
    virtual Complex* ColumnElements(int /*column*/) { return nullptr; }
    // A new array of the system's dimension, A x.
    virtual ArrayComplex Multiply(const ArrayComplex& x) = 0;
    // A new array of the system's dimension, the solution of A x = b.
    virtual ArrayComplex Solve(const ArrayComplex& rightHandSide,
                               const ArrayComplex& initialGuess) = 0;
    // Copies the elements that mask selects out of source, zeroing them there
    // when clearSource is non-zero.
    virtual void CopySelected(const LookupTable& mask, BaseLinearSystem& source,
                              int clearSource) = 0;
    virtual void Read(const char* fileName) = 0;
    virtual void Read(std::FILE* stream) = 0;
    virtual void BinaryRead(const char* fileName) = 0;
    virtual void Write(const char* fileName) = 0;
    virtual void Print(std::FILE* stream) = 0;
    virtual void WriteMatlab(std::FILE* stream) = 0;
    virtual void BinaryWrite(const char* fileName) = 0;
    // The settings and timing blocks, into the run's output file.
    virtual void PrintSettings() = 0;
    virtual void PrintTiming() = 0;
    virtual void PrintSolverTiming() = 0;
    virtual int IsDefined() = 0;
    virtual int Rows() = 0;
    virtual int Columns() = 0;

    const String& Name() const { return name_; }
    int Dimension() const { return dimension_; }

protected:
    // Prints the solve-time line when the print flag is set.
    void ReportSolveTime();

    String name_;
    int printFlag_;
    int dimension_;
    Watch solveWatch_;
    Watch factorWatch_;
};

}  // namespace orvo
