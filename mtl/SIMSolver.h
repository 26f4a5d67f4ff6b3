#pragma once
// The SIM solvers: they solve the full system A x = b by repeated solves of
// a sparse system M (the near-neighbour interactions of the iterative MoM
// technique), which Solve receives as the preconditioner system and which
// must be present.
//   SIMSolver: the relaxed iteration x_k = M^-1 e_k, e_(k+1) = e_k + omega
//   (b - A x_k), with omega = 1 or steered by an OmegaController, and a test
//   that stops a slowly converging run; configuration solver "SIMSolver".
//   SIMBiCGSolver: a SIMSolver run followed by a BiCGSSolver that starts
//   from its result; configuration solver "SIMBiCGSolver".
//   SIMSolver2: the correction form x_(k+1) = x_k + M^-1 (b - A x_k) with a
//   geometric extrapolation of the iterates once their convergence ratio
//   has settled; configuration solver "SIMSolver2".
// Every pass of an iteration counts against the iteration limit: the
// configuration's Iterations where it gives one (above 0), else one per
// unknown. An iterate that is not a finite number (a diverging iteration
// overflows, or M gives one) ends the solve as a breakdown of the method,
// with the iterate before (0 before the first). SIMSolver and SIMSolver2
// return their last iterate; one that missed the tolerances (at the limit,
// at a breakdown, or where SIMSolver's stopping tests ended the run) gets a
// warning, on the console and in the output file, that says how far it is
// from them.

#include <memory>

#include "ArrayComplex.h"
#include "BiCGSSolver.h"
#include "IterativeSolver.h"
#include "OmegaController.h"

namespace orvo {

class SIMSolver : public IterativeSolver {
public:
    // omegaControl non-zero makes an OmegaController steer omega from
    // startingOmega by deltaOmega; checkIteration (at least 2) is the
    // iteration at which the minimum acceptable improvement is fixed as
    // improvementFactor times the improvement then measured.
    SIMSolver(int dimension, int printControl, int maximumIterations, int omegaControl,
              int checkIteration, double startingOmega, double deltaOmega, double improvementFactor,
              double etanTolerance, double elementTolerance, const String& errorParameter,
              const String& name);

    // The last iterate, converged or not; initialGuess is not used (the
    // first iterate comes from M). A null preconditioner is a fatal error.
    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    // Solve without the warning of an unconverged end: the first stage of a
    // solver that goes on from the iterate and judges its own result.
    ArrayComplex SolveStage(Matrix& matrix, BaseLinearSystem* preconditioner,
                            const ArrayComplex& rightHandSide);
    void PrintSettings() override;

    int CheckIteration() const { return checkIteration_; }

private:
    // The state of one solve.
    struct Run {
        ArrayComplex x{0};
        ArrayComplex excitation{0};
        double error = 9999.0;
        double previousError = 9999.0;
        double minimumImprovement = 0.0;
        int passes = 0;
        bool stop = false;
        bool converged = false;
        // The failure that ended the run, if one did.
        const char* breakdown = nullptr;
    };

    // The SIM iteration of Solve into run (run.x the last iterate). False,
    // after a fatal error, when it cannot start.
    bool Relax(Matrix& matrix, BaseLinearSystem* preconditioner, const ArrayComplex& rightHandSide,
               Run& run);

    // One pass: solve with M, residual, convergence test, omega, excitation
    // update and the improvement checks. True when converged.
    bool Pass(Matrix& matrix, BaseLinearSystem& preconditioner, const ArrayComplex& b, Run& run);
    // Lets the controller judge the pass and scales the residual by omega.
    void ApplyOmega(ArrayComplex& residual, Run& run);
    // Fixes the minimum acceptable improvement, or stops a run that
    // improves too slowly.
    void CheckImprovement(Run& run);

    int omegaControl_;
    std::unique_ptr<OmegaController> controller_;
    int checkIteration_;
    double improvementFactor_;
};

// A SIMSolver run, then a BiCGSSolver (with its use-previous-solution flag
// set) from the SIM result. Owns both stages.
class SIMBiCGSolver : public IterativeSolver {
public:
    // The arguments of SIMSolver.
    SIMBiCGSolver(int dimension, int printControl, int maximumIterations, int omegaControl,
                  int checkIteration, double startingOmega, double deltaOmega,
                  double improvementFactor, double etanTolerance, double elementTolerance,
                  const String& errorParameter, const String& name);

    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    void PrintSettings() override;
    // The SIM stage's timing block, then the BiCGSTAB stage's.
    void PrintTiming() override;

private:
    std::unique_ptr<SIMSolver> simStage_;
    std::unique_ptr<BiCGSSolver> biCGStabStage_;
};

// SIM with current extrapolation.
class SIMSolver2 : public IterativeSolver {
public:
    SIMSolver2(int dimension, int printControl, int maximumIterations, double etanTolerance,
               double elementTolerance, const String& errorParameter, const String& name);

    // The last iterate, converged or not; initialGuess is not used. A null
    // preconditioner is a fatal error.
    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    void PrintSettings() override;

    // a = -(1 / n) sum of (x[i] - x1[i]) / (x1[i] - x2[i]): the negated mean
    // ratio of successive changes of the iterates x2, x1, x.
    static Complex EstimateFactor(const ArrayComplex& x, const ArrayComplex& x1,
                                  const ArrayComplex& x2);
    // x1 + (x - x1) / (1 + a), element by element: the limit of a sequence
    // whose changes shrink by the factor -a each step.
    static ArrayComplex Extrapolate(const ArrayComplex& x, const ArrayComplex& x1,
                                    const Complex& a);
    // True when a fresh estimate of the factor differs from a by no more
    // than SumAbs(x) |1 + a_new| / SumAbs(x - x1) times the ETan
    // tolerance; a becomes the fresh estimate either way.
    bool CheckFactor(const ArrayComplex& x, const ArrayComplex& x1, const ArrayComplex& x2,
                     Complex& a) const;

private:
    // The iterates of one solve: the latest x, the two before it, the
    // residual of x and the convergence factor a.
    struct Iterates {
        ArrayComplex x, x1, x2, residual;
        Complex factor;
        bool extrapolated = false;
    };

    // The next iterate: a sparse solve x + M^-1 r, or the extrapolation
    // once the factor has settled (never twice in a row).
    ArrayComplex Next(BaseLinearSystem& preconditioner, Iterates& iterates);
};

}  // namespace orvo
