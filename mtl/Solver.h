#pragma once
// The interface of every solver of the library: turns a filled (and, for a
// direct solver, factored) matrix storage and a right-hand side into a
// solution. A linear system owns its solver and calls it once per solve.

#include <cstdio>

#include "ArrayComplex.h"
#include "String.h"
#include "Watch.h"

namespace orvo {

class BaseLinearSystem;
class Matrix;

class Solver {
public:
    // printControl is the configuration's print control, kept for the
    // solvers that report their progress; name is the matrix name.
    Solver(int dimension, int printControl, const String& name);
    virtual ~Solver() = default;

    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // 1 for a direct solver, whose system factors the matrix before solving.
    virtual int IsDirect() = 0;
    // A new array of the matrix's dimension, the solution of A x = b.
    // preconditioner may be null.
    virtual ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                               const ArrayComplex& rightHandSide,
                               const ArrayComplex& initialGuess) = 0;
    // 1 when the solver can work on this storage.
    virtual int Accepts(const Matrix& matrix) const = 0;
    // The solver's part of the settings report, into the run's output file.
    virtual void PrintSettings() = 0;
    // The solver timing block, into the run's output file.
    virtual void PrintTiming();

    const String& Name() const { return name_; }
    int Dimension() const { return dimension_; }

protected:
    // Lines of a solver's own below the solution time of the timing block;
    // the base has none.
    virtual void PrintTimingDetails(std::FILE*) {}
    // The settings block of a direct solver: one line with the name and the
    // solver kind ("LU Solver", "Blas LU Solver", ...).
    void PrintDirectSettings(const char* kind);
    // A fatal error when the right-hand side is shorter than the matrix;
    // true when it is long enough.
    bool CheckRightHandSide(const char* context, const Matrix& matrix,
                            const ArrayComplex& rightHandSide) const;

    int dimension_;
    int printControl_;
    String name_;
    Watch solveWatch_;
};

}  // namespace orvo
