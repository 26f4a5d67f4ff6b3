#include "SIMSolver.h"

#include <algorithm>
#include <cstdio>

#include "BaseLinearSystem.h"
#include "Console.h"
#include "Matrix.h"
#include "MatrixOutput.h"
#include "ReportError.h"

namespace orvo {

namespace {

// The error of a solve that has not measured one yet.
constexpr double kUnassignedError = 9999.0;
constexpr double kFallbackImprovement = 0.05;

std::size_t Unknowns(const Matrix& matrix) {
    return static_cast<std::size_t>(matrix.Dimension() > 0 ? matrix.Dimension() : 0);
}

// The first n elements of a (zero where a is shorter).
ArrayComplex Leading(const ArrayComplex& a, std::size_t n) {
    ArrayComplex leading(n);
    std::copy(a.Data(), a.Data() + std::min(n, a.Size()), leading.Data());
    return leading;
}

// b - A x, timed by watch.
ArrayComplex Residual(Matrix& matrix, const ArrayComplex& b, const ArrayComplex& x, Watch& watch) {
    watch.Start();
    const ArrayComplex product = matrix.Multiply(x);
    watch.Stop();
    return Leading(b, product.Size()) - product;
}

// A line with the same text on the console and in the output file.
void PrintBoth(const char* format, const String& label) {
    ConsolePrint(format, label.Text());
    std::fprintf(MatrixOutput(), format, label.Text());
}

// A line on the console and its indented form in the output file.
void PrintConsoleAndFile(const char* consoleFormat, const char* fileFormat, const String& label) {
    ConsolePrint(consoleFormat, label.Text());
    std::fprintf(MatrixOutput(), fileFormat, label.Text());
}

void PrintSettingsTop() {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t---------------------- Solver Settings -------------------------\n");
    std::fprintf(out, "\t\n");
}

void PrintSettingsBottom(double etanTolerance, double elementTolerance, int maximumIterations) {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t\tETan Tolerance = %f \n", etanTolerance);
    std::fprintf(out, "\t\tElement Tolerance = %f \n", elementTolerance);
    std::fprintf(out, "\t\tMax Iterations = %i \n", maximumIterations);
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

}  // namespace

SIMSolver::SIMSolver(int dimension, int printControl, int maximumIterations, int omegaControl,
                     int checkIteration, double startingOmega, double deltaOmega,
                     double improvementFactor, double etanTolerance, double elementTolerance,
                     const String& errorParameter, const String& name)
    : IterativeSolver(dimension, printControl, maximumIterations, etanTolerance, elementTolerance,
                      errorParameter, name),
      omegaControl_(omegaControl),
      checkIteration_(std::max(checkIteration, 2)),
      improvementFactor_(improvementFactor) {
    if (omegaControl_ != 0) {
        controller_ = std::make_unique<OmegaController>(dimension, maximumIterations, startingOmega,
                                                        deltaOmega);
    }
}

ArrayComplex SIMSolver::Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                              const ArrayComplex& rightHandSide, const ArrayComplex&) {
    Run run;
    if (Relax(matrix, preconditioner, rightHandSide, run) && !run.converged) {
        WarnUnconverged("SIMSolver", run.error, run.breakdown);
    }
    return run.x;
}

ArrayComplex SIMSolver::SolveStage(Matrix& matrix, BaseLinearSystem* preconditioner,
                                   const ArrayComplex& rightHandSide) {
    Run run;
    Relax(matrix, preconditioner, rightHandSide, run);
    return run.x;
}

// The pass count bounds the loop: a pass that the omega controller rejects
// does not advance the iteration number, and with delta omega 0 such
// passes could otherwise repeat without end.
bool SIMSolver::Relax(Matrix& matrix, BaseLinearSystem* preconditioner,
                      const ArrayComplex& rightHandSide, Run& run) {
    const std::size_t n = Unknowns(matrix);
    run.x = ArrayComplex(n);
    if (preconditioner == nullptr) {
        ReportError("SIMSolver", "No sparse defined");
        return false;
    }
    if (!CheckRightHandSide("SIMSolver", matrix, rightHandSide)) return false;
    solveWatch_.Start();
    const ArrayComplex b = Leading(rightHandSide, n);
    run.excitation = b;
    BeginSolve();
    if (controller_) controller_->Reset();
    const int limit = IterationLimit(static_cast<int>(n));
    do {
        run.converged = Pass(matrix, *preconditioner, b, run);
    } while (!run.stop && !run.converged && run.passes < limit);
    solveWatch_.Stop();
    return true;
}

bool SIMSolver::Pass(Matrix& matrix, BaseLinearSystem& preconditioner, const ArrayComplex& b,
                     Run& run) {
    run.previousError = run.error;
    ++iteration_;
    ++run.passes;
    preconditionWatch_.Start();
    ArrayComplex x = Leading(preconditioner.Solve(run.excitation, run.x), run.x.Size());
    preconditionWatch_.Stop();
    ArrayComplex residual = Residual(matrix, b, x, multiplyWatch_);
    if (!IsFinite(x, residual)) {
        run.stop = true;
        // Before the first pass the iterate is 0, whose residual is b.
        if (run.passes == 1) run.error = AverageError(b);
        return EndAtNonFinite(run.breakdown);
    }
    run.x = std::move(x);
    const bool converged = ReportConvergence(run.x, residual, run.error) != 0;
    if (controller_) ApplyOmega(residual, run);
    run.excitation += residual;
    ConsolePrint("%s SIM1 error after iteration number %i was : %f\n", label_.Text(), iteration_,
                 run.error);
    std::fprintf(MatrixOutput(), "\t\t%s SIM1 error after iteration number %i was : %f\n",
                 label_.Text(), iteration_, run.error);
    CheckImprovement(run);
    return converged;
}

void SIMSolver::ApplyOmega(ArrayComplex& residual, Run& run) {
    int counted = 1;
    const double omega = controller_->Update(residual, run.excitation, run.error, counted);
    residual *= omega;
    if (counted != 0) return;
    PrintBoth("%s Previous iteration not counted \n", label_);
    --iteration_;
    if (omega != 0.0) return;
    run.stop = true;
    PrintBoth(
        "%s SIM cannot solve this system - not enough information in sparse matrix - "
        "aborting \n",
        label_);
}

void SIMSolver::CheckImprovement(Run& run) {
    const double improvement = (run.previousError - run.error) / run.previousError;
    if (iteration_ == checkIteration_) {
        const double minimum = improvement * improvementFactor_;
        if (minimum >= 0.0 && run.previousError != kUnassignedError) {
            run.minimumImprovement = minimum;
            ConsolePrint("%s minimum acceptable improvement = %f \n", label_.Text(), minimum);
            std::fprintf(MatrixOutput(), "\t\t%s minimum acceptable improvement = %f \n",
                         label_.Text(), minimum);
        } else {
            run.minimumImprovement = kFallbackImprovement;
            ReportWarning("SIM Solver",
                          "The minimum improvement was negative or previous iteration error was "
                          "not assigned - set to 0.05");
        }
    } else if (iteration_ > checkIteration_ && improvement < run.minimumImprovement) {
        run.stop = true;
        ConsolePrint("%s SIM converging too slowly after %i iterations \n", label_.Text(),
                     iteration_);
        std::fprintf(MatrixOutput(), "\t\t%s SIM converging too slowly after %i iterations \n",
                     label_.Text(), iteration_);
    }
}

void SIMSolver::PrintSettings() {
    PrintSettingsTop();
    std::FILE* out = MatrixOutput();
    if (controller_) {
        std::fprintf(out, "\t\t%s SIM Solver with omega control \n", label_.Text());
        std::fprintf(out, "\t\tStarting omega = %f \n", controller_->StartingOmega());
        std::fprintf(out, "\t\tDelta omega = %f \n", controller_->DeltaOmega());
    } else {
        std::fprintf(out, "\t\t%s SIM Solver without omega control \n", label_.Text());
    }
    PrintSettingsBottom(etanTolerance_, elementTolerance_, IterationLimit(dimension_));
}

SIMBiCGSolver::SIMBiCGSolver(int dimension, int printControl, int maximumIterations,
                             int omegaControl, int checkIteration, double startingOmega,
                             double deltaOmega, double improvementFactor, double etanTolerance,
                             double elementTolerance, const String& errorParameter,
                             const String& name)
    : IterativeSolver(dimension, printControl, maximumIterations, etanTolerance, elementTolerance,
                      errorParameter, name),
      simStage_(std::make_unique<SIMSolver>(
          dimension, printControl, maximumIterations, omegaControl, checkIteration, startingOmega,
          deltaOmega, improvementFactor, etanTolerance, elementTolerance, errorParameter, name)),
      biCGStabStage_(std::make_unique<BiCGSSolver>(dimension, printControl, 1, maximumIterations,
                                                   etanTolerance, elementTolerance, errorParameter,
                                                   name)) {}

ArrayComplex SIMBiCGSolver::Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                                  const ArrayComplex& rightHandSide, const ArrayComplex&) {
    const ArrayComplex simSolution = simStage_->SolveStage(matrix, preconditioner, rightHandSide);
    PrintBoth("\t%s BiCGS Solver taking over \n", label_);
    return biCGStabStage_->Solve(matrix, preconditioner, rightHandSide, simSolution);
}

void SIMBiCGSolver::PrintSettings() {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t------------------ SIM+BiCGS Solver Settings ---------------------\n");
    std::fprintf(out, "\t\n");
    simStage_->PrintSettings();
    biCGStabStage_->PrintSettings();
}

void SIMBiCGSolver::PrintTiming() {
    simStage_->PrintTiming();
    biCGStabStage_->PrintTiming();
}

SIMSolver2::SIMSolver2(int dimension, int printControl, int maximumIterations, double etanTolerance,
                       double elementTolerance, const String& errorParameter, const String& name)
    : IterativeSolver(dimension, printControl, maximumIterations, etanTolerance, elementTolerance,
                      errorParameter, name) {}

// The residual of the current iterate is kept from the step before, so each
// iteration multiplies by A once.
ArrayComplex SIMSolver2::Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                               const ArrayComplex& rightHandSide, const ArrayComplex&) {
    const std::size_t n = Unknowns(matrix);
    if (preconditioner == nullptr) {
        ReportError("SIMSolver2", "No sparse matrix defined for SIM");
        return ArrayComplex(n);
    }
    if (!CheckRightHandSide("SIMSolver2", matrix, rightHandSide)) return ArrayComplex(n);
    const ArrayComplex b = Leading(rightHandSide, n);
    BeginSolve();
    const int limit = IterationLimit(static_cast<int>(n));
    solveWatch_.Start();
    Iterates iterates{ArrayComplex(n), ArrayComplex(n), ArrayComplex(n), b, Complex(), false};
    bool converged = false;
    const char* breakdown = nullptr;
    // The error of the start, x = 0.
    double e = AverageError(b);
    do {
        ++iteration_;
        if (iteration_ == 3) {
            iterates.factor = EstimateFactor(iterates.x, iterates.x1, iterates.x2);
        }
        preconditionWatch_.Start();
        ArrayComplex next = Next(*preconditioner, iterates);
        preconditionWatch_.Stop();
        ArrayComplex residual = Residual(matrix, b, next, multiplyWatch_);
        if (!IsFinite(next, residual)) {
            EndAtNonFinite(breakdown);
            break;
        }
        iterates.residual = std::move(residual);
        iterates.x2 = std::move(iterates.x1);
        iterates.x1 = std::move(iterates.x);
        iterates.x = std::move(next);
        converged = ReportConvergence(iterates.x, iterates.residual, e) != 0;
        ConsolePrint("%s SIM2 error after iteration number %i was : %f\n", label_.Text(),
                     iteration_, e);
        std::fprintf(MatrixOutput(), "\t\t%s The SIM2 error after iteration number %i was : %f\n",
                     label_.Text(), iteration_, e);
    } while (!converged && iteration_ < limit);
    solveWatch_.Stop();
    if (!converged) WarnUnconverged("SIMSolver2", e, breakdown);
    return iterates.x;
}

ArrayComplex SIMSolver2::Next(BaseLinearSystem& preconditioner, Iterates& iterates) {
    const std::size_t n = iterates.x.Size();
    if (iteration_ < 4) {
        ConsolePrint("%s Compulsory use of sparse for finding current \n", label_.Text());
    } else if (!CheckFactor(iterates.x, iterates.x1, iterates.x2, iterates.factor) ||
               iterates.extrapolated) {
        PrintConsoleAndFile("%s Solving sparse \n", "\t\t%s Solving sparse \n", label_);
        iterates.extrapolated = false;
    } else {
        PrintConsoleAndFile("%s Using Extrapolation \n", "\t\t%s Using Extrapolation \n", label_);
        iterates.extrapolated = true;
        return Extrapolate(iterates.x, iterates.x1, iterates.factor);
    }
    return iterates.x + Leading(preconditioner.Solve(iterates.residual, iterates.x), n);
}

Complex SIMSolver2::EstimateFactor(const ArrayComplex& x, const ArrayComplex& x1,
                                   const ArrayComplex& x2) {
    const std::size_t n = x.Size();
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 1; i <= n; ++i) {
        const Complex ratio = (x[i] - x1[i]) / (x1[i] - x2[i]);
        re += ratio.re;
        im += ratio.im;
    }
    if (n == 0) return Complex();
    return Complex(-re / static_cast<double>(n), -im / static_cast<double>(n));
}

bool SIMSolver2::CheckFactor(const ArrayComplex& x, const ArrayComplex& x1, const ArrayComplex& x2,
                             Complex& a) const {
    const Complex fresh = EstimateFactor(x, x1, x2);
    const double limit = SumAbs(x) * Abs(1.0 + fresh) / SumAbs(x - x1) * etanTolerance_;
    const bool settled = Abs(fresh - a) <= limit;
    a = fresh;
    return settled;
}

ArrayComplex SIMSolver2::Extrapolate(const ArrayComplex& x, const ArrayComplex& x1,
                                     const Complex& a) {
    ArrayComplex limit(x.Size());
    const Complex denominator = 1.0 + a;
    for (std::size_t i = 1; i <= x.Size(); ++i) limit[i] = x1[i] + (x[i] - x1[i]) / denominator;
    return limit;
}

void SIMSolver2::PrintSettings() {
    PrintSettingsTop();
    std::fprintf(MatrixOutput(), "\t\t%s SIM solver with current extrapolation \n", label_.Text());
    PrintSettingsBottom(etanTolerance_, elementTolerance_, IterationLimit(dimension_));
}

}  // namespace orvo
