#include "IterativeSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Console.h"
#include "MatrixOutput.h"
#include "ReportError.h"
#include "SolverWarningHold.h"

namespace orvo {

void ReportSolverWarning(const char* context, const std::string& message) {
    const std::string line = std::string("\tWARNING ") + context + " : " + message + " \n";
    if (!SolverWarningHold::Keep(line)) std::fputs(line.c_str(), MatrixOutput());
    ReportWarning(context, "%s", message.c_str());
}

IterativeSolver::IterativeSolver(int dimension, int printControl, int maximumIterations,
                                 double etanTolerance, double elementTolerance,
                                 const String& errorParameter, const String& name)
    : Solver(dimension, printControl, name),
      errorParameter_(errorParameter),
      label_(""),
      iteration_(0),
      maximumIterations_(maximumIterations),
      etanTolerance_(etanTolerance),
      elementTolerance_(elementTolerance),
      largestChange_(),
      previousSolution_(dimension > 0 ? static_cast<std::size_t>(dimension) : 0) {}

int IterativeSolver::Accepts(const Matrix&) const { return 1; }

// A residual whose elements are finite but whose moduli or their sum
// overflow is no better: the next step overflows.
bool IterativeSolver::IsFinite(const ArrayComplex& solution, const ArrayComplex& residual) const {
    if (!std::isfinite(AverageError(residual))) return false;
    const Complex* data = solution.Data();
    for (std::size_t i = 0; i < solution.Size(); ++i) {
        if (!std::isfinite(data[i].re) || !std::isfinite(data[i].im)) return false;
    }
    return true;
}

void IterativeSolver::KeepAFiniteStart(const ArrayComplex& b, ArrayComplex& x,
                                       ArrayComplex& r) const {
    if (IsFinite(x, r)) return;
    x = ArrayComplex(x.Size());
    r = ArrayComplex(r.Size());
    std::copy(b.Data(), b.Data() + std::min(b.Size(), r.Size()), r.Data());
}

bool IterativeSolver::EndAtNonFinite(const char*& breakdown) {
    --iteration_;
    breakdown = kNotFinite;
    return false;
}

double IterativeSolver::AverageError(const ArrayComplex& residual) const {
    const std::size_t n = previousSolution_.Size();
    double residualSum = 0.0;
    for (std::size_t i = 1; i <= n && i <= residual.Size(); ++i) residualSum += Abs(residual[i]);
    return n > 0 ? (residualSum / static_cast<double>(n)) : 0.0;
}

void IterativeSolver::BeginSolve() {
    iteration_ = 0;
    largestChange_.reset();
}

int IterativeSolver::IterationLimit(int fixedLimit) const {
    return maximumIterations_ > 0 ? maximumIterations_ : fixedLimit;
}

// An unconverged iterate is returned as the solution, so its distance from
// the tolerances is stated where the results are read. A figure the solve
// never measured is said to be so rather than given a value that looks
// measured.
void IterativeSolver::WarnUnconverged(const char* context, double averageError,
                                      const char* breakdown) const {
    char change[32] = "not measured";
    if (largestChange_) std::snprintf(change, sizeof change, "%e", *largestChange_);
    std::string cause;
    if (breakdown != nullptr) cause = std::string(" (the method broke down: ") + breakdown + ")";
    char message[512];
    std::snprintf(message, sizeof message,
                  "The solution did not converge: after %i iterations the average Etan error is "
                  "%e (tolerance %e) and the largest relative current change %s (tolerance %e); "
                  "the results are those of the last iterate%s",
                  iteration_, averageError, etanTolerance_, change, elementTolerance_,
                  cause.c_str());
    ReportSolverWarning(context, message);
}

void IterativeSolver::PrintTiming() {
    std::FILE* out = MatrixOutput();
    // Every solve times its products and preconditioner solves; a solver
    // never asked to solve has spent no time on either.
    const bool solved = solveWatch_.HasRun();
    double multiplySeconds = solved ? multiplyWatch_.Read() : 0.0;
    double preconditionSeconds = solved ? preconditionWatch_.Read() : 0.0;
    const double totalSeconds = solveWatch_.ReadIfRun();
    std::fprintf(out, "\t------------------ Iterative Solver Timing ---------------------\n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t\tSolver Name = %s \n", label_.Text());
    if (multiplySeconds > 0.0) {
        std::fprintf(out, "\t\tMatrix Multiply Time       = %f \n", multiplySeconds);
    } else {
        multiplySeconds = 0.0;
    }
    if (preconditionSeconds > 0.0) {
        std::fprintf(out, "\t\tMatrix Precondition Time   = %f \n", preconditionSeconds);
    } else {
        preconditionSeconds = 0.0;
    }
    std::fprintf(out, "\t\tRest of Solution Time      = %f \n",
                 totalSeconds - (preconditionSeconds + multiplySeconds));
    std::fprintf(out, "\t\tTotal Matrix Solution Time = %f \n", totalSeconds);
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

// The sums run over as many unknowns as the matrix has; they are accumulated
// in double so that long vectors keep their digits.
int IterativeSolver::ReportConvergence(const ArrayComplex& solution, const ArrayComplex& residual,
                                       double& averageError) {
    const std::size_t n = previousSolution_.Size();
    averageError = AverageError(residual);

    int converged = 0;
    if (iteration_ > 0) {
        double changeSum = 0.0;
        double largestChange = 0.0;
        std::size_t largestIndex = 0;
        for (std::size_t i = 1; i <= n && i <= solution.Size(); ++i) {
            const Complex x = solution[i];
            if (x.re == 0.0 && x.im == 0.0) continue;
            const double change = Abs((x - previousSolution_[i]) / x);
            changeSum += change;
            // An element that overflowed changes by no number: its change is
            // the largest, so that such an iterate never looks settled.
            if (change > largestChange || (std::isnan(change) && !std::isnan(largestChange))) {
                largestChange = change;
                largestIndex = i;
            }
        }
        const double averageChange = n > 0 ? (changeSum / static_cast<double>(n)) : 0.0;
        ConsolePrint("Iteration %i\n", iteration_);
        ConsolePrint("Max current change of %e on segment %i \n", largestChange,
                     static_cast<int>(largestIndex));
        ConsolePrint("Average current change  = %e \n", averageChange);
        ConsolePrint("Average Etan error = %e \n", averageError);
        std::FILE* out = MatrixOutput();
        std::fprintf(out, "\nIteration %i \n", iteration_);
        std::fprintf(out, "Max current change of %e on segment %i \n", largestChange,
                     static_cast<int>(largestIndex));
        std::fprintf(out, "Average current change  = %e \n", averageChange);
        std::fprintf(out, "Average Etan error = %e \n", averageError);
        largestChange_ = largestChange;
        converged = largestChange <= elementTolerance_ && averageError <= etanTolerance_;
    }
    previousSolution_ = solution;
    return converged;
}

}  // namespace orvo
