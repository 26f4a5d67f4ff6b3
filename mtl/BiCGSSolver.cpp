/*
 * Solves complex linear systems by the BiCGSTAB and CGS iterations, with or without a
 * preconditioner. In both, Solve checks its input, sizes the work arrays, lets Start form the
 * first iterate and its residual, and lets Iterate update the two together until convergence, the
 * limit or a breakdown. The BiCGSTAB loop exists once and reaches matrix and vectors through
 * virtual kernels, written as plain loops in one derived class and with BLAS in the other; CGS has
 * its own loop on the plain helpers. The work arrays are members that outlast a solve, so one
 * solver object can run only one solve at a time.
 */
#include "BiCGSSolver.h"

#include <algorithm>
#include <cstdio>

#include "BaseLinearSystem.h"
#include "BlasFullMatrix.h"
#include "Console.h"
#include "LapackBlas.h"
#include "Matrix.h"
#include "MatrixOutput.h"
#include "ReportError.h"
#include "ThreadLimit.h"
#include "Watch.h"

namespace orvo {

namespace {

// A negative dimension counts as 0; converted directly to size_t, -1 would become an enormous
// element count.
std::size_t Unknowns(const Matrix& matrix) {
    return static_cast<std::size_t>(matrix.Dimension() > 0 ? matrix.Dimension() : 0);
}

// The test is exact, because it guards divisions: a tiny value goes on, and an overflow it causes
// is left to the IsFinite test. A NaN is not zero here either.
bool IsZero(const Complex& value) { return value.re == 0.0 && value.im == 0.0; }

// Runs step with watch running: every solve times its products and
// preconditioner solves, so that its timing block reads only watches that
// ran.
template <typename Step>
void Timed(Watch& watch, const Step& step) {
    watch.Start();
    step();
    watch.Stop();
}

// The first n elements of a (zero where a is shorter): a system of
// symmetric cells passes every block the initial guess of the whole system.
ArrayComplex Leading(const ArrayComplex& a, std::size_t n) {
    ArrayComplex leading(n);
    std::copy(a.Data(), a.Data() + std::min(n, a.Size()), leading.Data());
    return leading;
}

// Copies only the common length and does not resize y: elements of y beyond the end of x keep
// their values.
void PlainCopy(const ArrayComplex& x, ArrayComplex& y) {
    std::copy(x.Data(), x.Data() + std::min(x.Size(), y.Size()), y.Data());
}

void PlainAxpy(const Complex& a, const ArrayComplex& x, ArrayComplex& y) {
    const std::size_t n = std::min(x.Size(), y.Size());
    const Complex* source = x.Data();
    Complex* target = y.Data();
    for (std::size_t i = 0; i < n; ++i) target[i] += a * source[i];
}

void PlainPrecondition(BaseLinearSystem* preconditioner, const ArrayComplex& input,
                       ArrayComplex& output) {
    if (preconditioner == nullptr) {
        PlainCopy(input, output);
        return;
    }
    // The old output is the initial guess, so in the loops each preconditioner solve starts from
    // the result of the one before. Copying the returned array afterwards keeps output intact
    // while Solve reads it.
    PlainCopy(preconditioner->Solve(input, output), output);
}

// The first iterate: x0, or M's solution of b when a preconditioner is given
// and the previous solution is not to be used.
void FirstGuess(BaseLinearSystem* preconditioner, int usePreviousSolution, const String& label,
                const ArrayComplex& b, const ArrayComplex& x0, ArrayComplex& x) {
    // Without a preconditioner the caller's guess is used whatever the flag says, since there is
    // no M to produce another.
    if (usePreviousSolution != 0 || preconditioner == nullptr) {
        PlainCopy(Leading(x0, x.Size()), x);
        return;
    }
    std::fprintf(MatrixOutput(),
                 "\tUsing SIM preconditioner to get first guess at currents in %s \n",
                 label.Text());
    ConsolePrint("\tUsing SIM preconditioner to get first guess at currents in \n");
    PlainCopy(preconditioner->Solve(b, Leading(x0, x.Size())), x);
}

// The console and output-file line that ends every solve.
void PrintErrorLine(const char* method, const String& label, int iteration, double e) {
    ConsolePrint("%s %s error after iteration number %i was : %f\n", label.Text(), method,
                 iteration, e);
    std::fprintf(MatrixOutput(), "\t\t%s %s error after iteration number %i was : %f\n",
                 label.Text(), method, iteration, e);
}

// nameLine and etanLine are themselves printf formats: the first must take exactly one string, the
// second exactly one double.
void PrintSettingsFrame(const char* nameLine, const String& label, const char* etanLine,
                        double etanTolerance, double elementTolerance) {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t---------------------- Solver Settings -------------------------\n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, nameLine, label.Text());
    std::fprintf(out, etanLine, etanTolerance);
    std::fprintf(out, "\t\tElement Tolerance = %f \n", elementTolerance);
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

// Where the method cannot go on with a residual already within the ETan
// tolerance, the iterate is the solution (true); otherwise it is a
// breakdown, named in breakdown.
bool StopWithoutProgress(const char* failure, double e, double etanTolerance,
                         const char*& breakdown) {
    // With a tolerance of 0.001, an e of 0.0005 returns true and leaves breakdown null, while 0.01
    // returns false and names the failure. A NaN compares false and so counts as a breakdown.
    if (e <= etanTolerance) return true;
    breakdown = failure;
    return false;
}

}  // namespace

BiCGStabSolverBase::BiCGStabSolverBase(int dimension, int printControl, int usePreviousSolution,
                                       int maximumIterations, double etanTolerance,
                                       double elementTolerance, const String& errorParameter,
                                       const String& name)
    : IterativeSolver(dimension, printControl, maximumIterations, etanTolerance, elementTolerance,
                      errorParameter, name),
      usePreviousSolution_(usePreviousSolution),
      r_(0),
      rTilde_(0),
      p_(0),
      pHat_(0),
      v_(0),
      s_(0),
      sHat_(0),
      t_(0),
      w_(0),
      xBefore_(0) {
    // Sizing here means that a Solve on a matrix of the expected dimension need not resize the
    // arrays.
    SizeWork(static_cast<std::size_t>(dimension > 0 ? dimension : 0));
}

void BiCGStabSolverBase::SizeWork(std::size_t n) {
    // The size of r_ stands for all the work arrays, which are resized only together, so a new
    // array must join the list below. At an unchanged size the old values stay; the loop
    // overwrites them before use, except pHat_ and sHat_, which serve as the preconditioner's
    // guesses.
    if (r_.Size() == n) return;
    for (ArrayComplex* work : {&r_, &rTilde_, &p_, &pHat_, &v_, &s_, &sHat_, &t_, &w_, &xBefore_}) {
        work->Resize(n);
    }
}

ArrayComplex BiCGStabSolverBase::Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                                       const ArrayComplex& rightHandSide,
                                       const ArrayComplex& initialGuess) {
    const std::size_t n = Unknowns(matrix);
    ArrayComplex x(n);
    // Both checks come before the watch starts, so a refused solve returns x as constructed and
    // leaves no watch running. Prepare is called only once the right-hand side has passed.
    if (!CheckRightHandSide(GetFlavour().context, matrix, rightHandSide) || !Prepare(matrix)) {
        return x;
    }
    solveWatch_.Start();
    // The matrix decides the size here, not the constructor's dimension: the two may differ.
    SizeWork(n);
    double e = Start(matrix, preconditioner, rightHandSide, initialGuess, x);
    const char* breakdown = nullptr;
    const bool converged = Iterate(matrix, preconditioner, x, e, breakdown);
    PrintErrorLine("BiCGS", label_, iteration_, e);
    // A null breakdown with converged false means that the iteration limit ended the loop.
    if (!converged) WarnUnconverged(GetFlavour().context, e, breakdown);
    solveWatch_.Stop();
    return x;
}

double BiCGStabSolverBase::Start(Matrix& matrix, BaseLinearSystem* preconditioner,
                                 const ArrayComplex& b, const ArrayComplex& x0, ArrayComplex& x) {
    FirstGuess(preconditioner, usePreviousSolution_, label_, b, x0, x);
    BeginSolve();
    Timed(multiplyWatch_, [&] { Residual(matrix, b, x, r_); });
    KeepAFiniteStart(b, x, r_);
    // The shadow residual r~ stays fixed for the whole solve. It is taken after KeepAFiniteStart
    // so that it matches the start the loop really uses; the first rho is then the squared norm of
    // r.
    Copy(r_, rTilde_);
    double e = 0.0;
    // Only e is wanted here. The result of the test is not used, so a start within the tolerances
    // still enters the loop, where an exact one ends at once on its zero rho.
    ReportConvergence(x, r_, e);
    std::fprintf(MatrixOutput(), GetFlavour().startLine, label_.Text(), e);
    ConsolePrint(GetFlavour().startLine, label_.Text(), e);
    return e;
}

// BiCGSTAB: p = r + beta (p - omega v) is formed as w = p - omega v, p = r +
// beta w, so that every update is a copy or an axpy.
bool BiCGStabSolverBase::Iterate(Matrix& matrix, BaseLinearSystem* preconditioner, ArrayComplex& x,
                                 double& e, const char*& breakdown) {
    const Flavour& flavour = GetFlavour();
    // For 500 unknowns the default limit is 1000 with a factor of 2 and 500 with a factor of 1; a
    // configured maximum above 0 replaces it.
    const int limit = IterationLimit(flavour.iterationsPerUnknown * static_cast<int>(r_.Size()));
    const char* rhoFailure = "Method failed - BiCG stab";
    const char* omegaFailure = "BiConj Stab failed - omega = 0";
    Complex rhoPrevious, alpha, omega;
    for (;;) {
        const Complex rho = rTilde_.ConjugateDot(r_);
        // This rho divides the next pass's beta, so a zero must not get through. Leaving before
        // the count goes up keeps the unstarted pass out of iteration_.
        if (IsZero(rho)) return StopWithoutProgress(rhoFailure, e, etanTolerance_, breakdown);
        ++iteration_;
        if (iteration_ == 1) {
            // The first pass has no earlier direction, rho or omega: p_ and v_ may still hold
            // values of another solve and must not be read.
            Copy(r_, p_);
        } else {
            // Neither divisor can be zero: rhoPrevious passed the test at the top of the last pass
            // and omega the one at its end.
            const Complex beta = (rho / rhoPrevious) * (alpha / omega);
            // p_ must be saved in w_ before r_ overwrites it. With p = 4, v = 2, omega = 0.5, r =
            // 1 and beta = 0.1, w becomes 3 and p becomes 1.3.
            Copy(p_, w_);
            Axpy(-omega, v_, w_);
            Copy(r_, p_);
            Axpy(beta, w_, p_);
        }
        // M is applied to the direction, not to the residual: p^ goes into both the product and
        // the update of x, so r_ remains the residual of A x = b itself.
        Timed(preconditionWatch_, [&] { Precondition(preconditioner, p_, pHat_); });
        Timed(multiplyWatch_, [&] { MultiplyInto(matrix, pHat_, v_); });
        const Complex rTildeV = rTilde_.ConjugateDot(v_);
        // Neither x nor r_ has changed in this pass, so the caller still gets the last complete
        // iterate with its own e.
        if (IsZero(rTildeV)) {
            breakdown = rhoFailure;
            return false;
        }
        alpha = rho / rTildeV;
        // s is the residual after the half step x + alpha p^; the omega step then reduces it
        // further.
        Copy(r_, s_);
        Axpy(-alpha, v_, s_);
        Timed(preconditionWatch_, [&] { Precondition(preconditioner, s_, sHat_); });
        Timed(multiplyWatch_, [&] { MultiplyInto(matrix, sHat_, t_); });
        // t = 0 when s = 0: the half step already solved the system.
        const Complex tt = t_.ConjugateDot(t_);
        // This omega makes the norm of s - omega t smallest: for s = 3 and t = 2 it is 6 / 4 =
        // 1.5, which leaves 0. With t = 0 it is set to 0 to avoid dividing zero by zero.
        omega = IsZero(tt) ? Complex() : t_.ConjugateDot(s_) / tt;
        // Saved before the first of the two updates, so that both can be undone together.
        Copy(x, xBefore_);
        Axpy(alpha, pHat_, x);
        Axpy(omega, sHat_, x);
        Copy(s_, r_);
        Axpy(-omega, t_, r_);
        rhoPrevious = rho;
        // This test precedes ReportConvergence, so e still belongs to the iterate that is put
        // back. r_ is not restored, because the solve ends here.
        if (!IsFinite(x, r_)) {
            Copy(xBefore_, x);
            return EndAtNonFinite(breakdown);
        }
        // Convergence is tested first, so an iterate that meets the tolerances on the last allowed
        // pass, or with a zero omega, counts as solved. A zero omega must stop the loop because
        // the next beta divides by it.
        if (ReportConvergence(x, r_, e) != 0) return true;
        if (IsZero(omega)) return StopWithoutProgress(omegaFailure, e, etanTolerance_, breakdown);
        if (iteration_ >= limit) return false;
    }
}

void BiCGStabSolverBase::PrintBiCGStabSettings(const Flavour& flavour) {
    PrintSettingsFrame(flavour.settingsLine, label_, "\t\tEtan Tolerance = %f \n", etanTolerance_,
                       elementTolerance_);
}

const BiCGStabSolverBase::Flavour& BiCGSSolver::GetFlavour() const {
    // One constant serves all objects of the class, so the returned reference stays valid; the
    // closing 2 gives the limit of 2 n.
    static const Flavour flavour{"BiCGSSolver", "\t%s Starting EtanError for BiCGS = %f \n",
                                 "\t\t%s Bi-conjugate gradient stabilised solver \n", 2};
    return flavour;
}

void BiCGSSolver::PrintSettings() { PrintBiCGStabSettings(GetFlavour()); }

// Nothing to check: the products go through Matrix::Multiply, whatever the storage.
bool BiCGSSolver::Prepare(Matrix&) { return true; }

void BiCGSSolver::MultiplyInto(Matrix& matrix, const ArrayComplex& x, ArrayComplex& y) {
    PlainCopy(matrix.Multiply(x), y);
}

void BiCGSSolver::Residual(Matrix& matrix, const ArrayComplex& b, const ArrayComplex& x,
                           ArrayComplex& r) {
    PlainCopy(b, r);
    PlainAxpy(Complex(-1.0, 0.0), matrix.Multiply(x), r);
}

void BiCGSSolver::Copy(const ArrayComplex& x, ArrayComplex& y) { PlainCopy(x, y); }

void BiCGSSolver::Axpy(const Complex& a, const ArrayComplex& x, ArrayComplex& y) {
    PlainAxpy(a, x, y);
}

void BiCGSSolver::Precondition(BaseLinearSystem* preconditioner, const ArrayComplex& input,
                               ArrayComplex& output) {
    PlainPrecondition(preconditioner, input, output);
}

const BiCGStabSolverBase::Flavour& BlasBiCGSSolver::GetFlavour() const {
    static const Flavour flavour{"BlasBiCGSSolver",
                                 "\t%s Starting normalised error for BiCGS = %f \n",
                                 "\t\t%s Bi-conjugate gradient stabilised BLAS solver \n", 1};
    return flavour;
}

int BlasBiCGSSolver::Accepts(const Matrix& matrix) const {
    return dynamic_cast<const BlasFullMatrix*>(&matrix) != nullptr;
}

void BlasBiCGSSolver::PrintSettings() { PrintBiCGStabSettings(GetFlavour()); }

// Asks for more than Accepts does: the leading dimension must also equal the matrix's dimension,
// so that the columns follow each other without gaps. Solve calls this before any product, which
// is what permits the unchecked static_cast in Gemv.
bool BlasBiCGSSolver::Prepare(Matrix& matrix) {
    const auto* blas = dynamic_cast<const BlasFullMatrix*>(&matrix);
    if (blas != nullptr && blas->LeadingDimension() == matrix.Dimension()) return true;
    ReportError("BlasBiCGSSolver", "%s: the BLAS BiCGS solver needs a BlasFullMatrix storage",
                name_.Text());
    return false;
}

void BlasBiCGSSolver::Gemv(Matrix& matrix, const Complex& alpha, const ArrayComplex& x,
                           const Complex& beta, ArrayComplex& y) {
    static_cast<BlasFullMatrix&>(matrix).Gemv(alpha, x, beta, y);
}

void BlasBiCGSSolver::MultiplyInto(Matrix& matrix, const ArrayComplex& x, ArrayComplex& y) {
    // With beta zero, zgemv sets y without reading it, so leftovers in the work array do not
    // matter.
    Gemv(matrix, Complex(1.0, 0.0), x, Complex(), y);
}

void BlasBiCGSSolver::Residual(Matrix& matrix, const ArrayComplex& b, const ArrayComplex& x,
                               ArrayComplex& r) {
    // b has to be in r first, since zgemv then adds -A x to it in place; no temporary array is
    // needed.
    Copy(b, r);
    Gemv(matrix, Complex(-1.0, 0.0), x, Complex(1.0, 0.0), r);
}

// The vector kernels run on one thread: a threaded call outside a parallel
// region gives OpenBLAS as many threads as OpenMP's count, and each thread it
// takes beyond those it holds maps a buffer that no check has made room for.
void BlasBiCGSSolver::Copy(const ArrayComplex& x, ArrayComplex& y) {
    const FortranInt count = static_cast<FortranInt>(std::min(x.Size(), y.Size()));
    const FortranInt increment = 1;
    // The limit must be a named object, so that it lives until the BLAS call below has returned.
    const ThreadLimit oneThread(1);
    if (count > 0) zcopy_(&count, x.Data(), &increment, y.Data(), &increment);
}

void BlasBiCGSSolver::Axpy(const Complex& a, const ArrayComplex& x, ArrayComplex& y) {
    const FortranInt count = static_cast<FortranInt>(std::min(x.Size(), y.Size()));
    // BLAS takes its arguments by address, so even the constant step of 1 between neighbouring
    // elements needs a variable.
    const FortranInt increment = 1;
    const ThreadLimit oneThread(1);
    if (count > 0) zaxpy_(&count, &a, x.Data(), &increment, y.Data(), &increment);
}

void BlasBiCGSSolver::Precondition(BaseLinearSystem* preconditioner, const ArrayComplex& input,
                                   ArrayComplex& output) {
    if (preconditioner == nullptr) {
        Copy(input, output);
        return;
    }
    // As in PlainPrecondition, the old output is read as the guess before it is overwritten; the
    // copy itself goes through zcopy.
    Copy(preconditioner->Solve(input, output), output);
}

CGSSolver::CGSSolver(int dimension, int printControl, int usePreviousSolution,
                     int maximumIterations, double etanTolerance, double elementTolerance,
                     const String& errorParameter, const String& name)
    : IterativeSolver(dimension, printControl, maximumIterations, etanTolerance, elementTolerance,
                      errorParameter, name),
      usePreviousSolution_(usePreviousSolution),
      r_(0),
      rTilde_(0),
      p_(0),
      pHat_(0),
      q_(0),
      vHat_(0),
      u_(0),
      uHat_(0),
      w_(0),
      au_(0),
      xBefore_(0) {
    SizeWork(static_cast<std::size_t>(dimension > 0 ? dimension : 0));
}

void CGSSolver::SizeWork(std::size_t n) {
    // The size of r_ again speaks for all the arrays; here pHat_ and uHat_ are the ones whose old
    // values are read, as guesses.
    if (r_.Size() == n) return;
    for (ArrayComplex* work :
         {&r_, &rTilde_, &p_, &pHat_, &q_, &vHat_, &u_, &uHat_, &w_, &au_, &xBefore_}) {
        work->Resize(n);
    }
}

void CGSSolver::PrintSettings() {
    PrintSettingsFrame("\t\t%s Conjugate gradient squared solver \n", label_,
                       "\t\tETan Tolerance = %f \n", etanTolerance_, elementTolerance_);
}

ArrayComplex CGSSolver::Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                              const ArrayComplex& rightHandSide, const ArrayComplex& initialGuess) {
    const std::size_t n = Unknowns(matrix);
    ArrayComplex x(n);
    // No storage check is needed as in the BLAS solver, because the loop uses only
    // Matrix::Multiply.
    if (!CheckRightHandSide("CGSSolver", matrix, rightHandSide)) return x;
    solveWatch_.Start();
    SizeWork(n);
    double e = Start(matrix, preconditioner, rightHandSide, initialGuess, x);
    const char* breakdown = nullptr;
    const bool converged = Iterate(matrix, preconditioner, x, e, breakdown);
    PrintErrorLine("CGS", label_, iteration_, e);
    if (!converged) WarnUnconverged("CGSSolver", e, breakdown);
    solveWatch_.Stop();
    return x;
}

double CGSSolver::Start(Matrix& matrix, BaseLinearSystem* preconditioner, const ArrayComplex& b,
                        const ArrayComplex& x0, ArrayComplex& x) {
    FirstGuess(preconditioner, usePreviousSolution_, label_, b, x0, x);
    BeginSolve();
    PlainCopy(b, r_);
    Timed(multiplyWatch_, [&] { PlainAxpy(Complex(-1.0, 0.0), matrix.Multiply(x), r_); });
    KeepAFiniteStart(b, x, r_);
    // r~ is fixed here for the whole solve, after any replacement of a start that is not finite.
    PlainCopy(r_, rTilde_);
    double e = 0.0;
    ReportConvergence(x, r_, e);
    std::fprintf(MatrixOutput(), "\t%s Starting EtanError for CGS = %f \n", label_.Text(), e);
    ConsolePrint("\t%s Starting EtanError for CGS = %f \n", label_.Text(), e);
    return e;
}

// CGS: u = r + beta q and p = u + beta (q + beta p), element by element.
bool CGSSolver::Iterate(Matrix& matrix, BaseLinearSystem* preconditioner, ArrayComplex& x,
                        double& e, const char*& breakdown) {
    const int limit = IterationLimit(2 * static_cast<int>(r_.Size()));
    const char* failure = "Method failed - CGS";
    Complex rhoPrevious;
    for (;;) {
        const Complex rho = rTilde_.ConjugateDot(r_);
        if (IsZero(rho)) return StopWithoutProgress(failure, e, etanTolerance_, breakdown);
        ++iteration_;
        if (iteration_ == 1) {
            // q_ and p_ may hold values of an earlier solve, so the first pass builds u and p from
            // r alone.
            PlainCopy(r_, u_);
            PlainCopy(u_, p_);
        } else {
            const Complex beta = rho / rhoPrevious;
            // The index operator counts from 1, unlike the pointers from Data(). u must be formed
            // before p, which reads the new u and its own old value: r = 1, q = 2, p = 4 and beta
            // = 0.5 give u = 2 and p = 2 + 0.5 (2 + 2) = 4.
            for (std::size_t i = 1; i <= r_.Size(); ++i) {
                u_[i] = r_[i] + beta * q_[i];
                p_[i] = u_[i] + beta * (q_[i] + beta * p_[i]);
            }
        }
        Timed(preconditionWatch_, [&] { PlainPrecondition(preconditioner, p_, pHat_); });
        Timed(multiplyWatch_, [&] { PlainCopy(matrix.Multiply(pHat_), vHat_); });
        const Complex rTildeV = rTilde_.ConjugateDot(vHat_);
        if (IsZero(rTildeV)) {
            breakdown = failure;
            return false;
        }
        const Complex alpha = rho / rTildeV;
        // q = u - alpha v^ and w = u + q: with u = 2, alpha = 0.5 and v^ = 1, q is 1.5 and w is
        // 3.5. q_ has to last into the next pass, which builds u and p from it.
        PlainCopy(u_, q_);
        PlainAxpy(-alpha, vHat_, q_);
        PlainCopy(u_, w_);
        PlainAxpy(Complex(1.0, 0.0), q_, w_);
        Timed(preconditionWatch_, [&] { PlainPrecondition(preconditioner, w_, uHat_); });
        PlainCopy(x, xBefore_);
        // x moves by alpha u^ and r by -alpha A u^, so the two stay in step without forming b - A
        // x again.
        PlainAxpy(alpha, uHat_, x);
        Timed(multiplyWatch_, [&] { PlainCopy(matrix.Multiply(uHat_), au_); });
        PlainAxpy(-alpha, au_, r_);
        rhoPrevious = rho;
        // Tested before e is updated, so the restored iterate is reported with its own error.
        if (!IsFinite(x, r_)) {
            PlainCopy(xBefore_, x);
            return EndAtNonFinite(breakdown);
        }
        if (ReportConvergence(x, r_, e) != 0) return true;
        // breakdown stays null here, which tells the warning that the limit, not a failure of the
        // method, ended the solve.
        if (iteration_ >= limit) return false;
    }
}

}  // namespace orvo
