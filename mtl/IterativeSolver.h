#pragma once
// The common base of the iterative solvers: their tolerances, the
// convergence test with its progress report, and the iterative timing block.

#include <optional>
#include <string>

#include "ArrayComplex.h"
#include "Solver.h"
#include "String.h"
#include "Watch.h"

namespace orvo {

// A solver's warning, in the output file (MatrixOutput, or held by the
// thread's SolverWarningHold) and on the console.
void ReportSolverWarning(const char* context, const std::string& message);

class IterativeSolver : public Solver {
public:
    // etanTolerance limits the average tangential-field error and
    // elementTolerance the largest relative current change; errorParameter is
    // the configuration's error-parameter text; name is the matrix name.
    IterativeSolver(int dimension, int printControl, int maximumIterations, double etanTolerance,
                    double elementTolerance, const String& errorParameter, const String& name);

    int IsDirect() override { return 0; }
    // Works on any storage through its Multiply.
    int Accepts(const Matrix& matrix) const override;
    void PrintTiming() override;

    // The convergence test of every iterative solver at the current
    // iteration: averageError becomes the average modulus of residual (the
    // tangential-field error). From the second iteration on, prints the
    // largest and the average relative change of solution against the
    // previous one on the console and into the output file, and returns 1
    // when both tolerances are met. solution then becomes the previous one.
    int ReportConvergence(const ArrayComplex& solution, const ArrayComplex& residual,
                          double& averageError);

protected:
    // The breakdown of a solve whose next iterate, or its residual, holds a
    // value that is not a finite number.
    static constexpr const char* kNotFinite = "its next iterate is not a finite number";

    // True when every element of solution and the average error of its
    // residual are finite numbers. Every iterative solver asks this of an
    // iterate before its convergence test and ends the solve with the
    // iterate before where it is false: a method cannot recover from an
    // overflow or a NaN, and every further iteration would only spread it.
    bool IsFinite(const ArrayComplex& solution, const ArrayComplex& residual) const;
    // The average modulus of residual over the system's unknowns: the
    // tangential-field error of ReportConvergence.
    double AverageError(const ArrayComplex& residual) const;
    // A first guess x whose value or residual r is not a finite number is
    // no start to iterate from: x becomes 0 and r its residual, b.
    void KeepAFiniteStart(const ArrayComplex& b, ArrayComplex& x, ArrayComplex& r) const;
    // Ends a solve at an iterate that is not a finite number, which the
    // solver drops: the iteration that made it does not count, and
    // breakdown names the failure. False: the solve has not converged.
    bool EndAtNonFinite(const char*& breakdown);
    // Starts the figures of a solve: iteration 0 and no current change
    // measured yet, so that nothing of an earlier solve is reported as this
    // one's.
    void BeginSolve();
    // The most iterations of one solve: the configuration's maximum where it
    // gives one (above 0), else fixedLimit, the method's own.
    int IterationLimit(int fixedLimit) const;
    // The one warning of a solve that ended before both tolerances were met,
    // with the errors of its last iterate (averageError from
    // ReportConvergence); breakdown names the failure of the method that
    // ended it, null where the limit or a stopping test did.
    void WarnUnconverged(const char* context, double averageError,
                         const char* breakdown = nullptr) const;

    String errorParameter_;
    // The text every "%s" of the iterative reports prints; stays empty.
    String label_;
    Watch multiplyWatch_;
    Watch preconditionWatch_;
    int iteration_;
    int maximumIterations_;
    double etanTolerance_;
    double elementTolerance_;
    // The largest relative change of this solve's last convergence test;
    // empty before its first.
    std::optional<double> largestChange_;
    ArrayComplex previousSolution_;
};

}  // namespace orvo
