#pragma once
// The Krylov solvers of the library: the bi-conjugate gradient stabilised
// method (BiCGSTAB) through the Matrix interface (BiCGSSolver) and with BLAS
// on a BlasFullMatrix (BlasBiCGSSolver, configuration solver "BiCGS"), and
// the conjugate gradient squared method (CGSSolver, configuration solver
// "CGS"). Each may be given a preconditioner system whose Solve applies M^-1;
// without one the preconditioner steps copy their input.
//
// The iteration ends when the convergence test of IterativeSolver holds, at
// the iteration limit (the configuration's Iterations where it is above 0,
// else 2 n for BiCGSSolver and CGSSolver and n for BlasBiCGSSolver), or when
// the method breaks down. A residual that is already within the ETan
// tolerance when the method cannot go on (a zero right-hand side, an exact
// initial guess, an exact half step) simply ends the solve. An iterate that
// is not a finite number (an overflow, or a preconditioner that gives one)
// is a breakdown that ends the solve with the iterate before; a first guess
// that is not finite gives way to 0. The last iterate is returned; one that
// missed the tolerances gets one warning, on the console and in the output
// file, that says how far it is from them and names the breakdown that
// ended it, if one did.

#include <cstdint>

#include "ArrayComplex.h"
#include "Complex.h"
#include "IterativeSolver.h"

namespace orvo {

class BlasFullMatrix;

// The BiCGSTAB iteration shared by BiCGSSolver and BlasBiCGSSolver; the
// vector kernels (plain loops or BLAS) are the derived class's. The multiply
// and precondition watches time the products (residuals included) and the
// preconditioner solves of both.
class BiCGStabSolverBase : public IterativeSolver {
public:
    // usePreviousSolution non-zero makes the initial guess the first
    // iterate even with a preconditioner; maximumIterations above 0 limits
    // the iterations.
    BiCGStabSolverBase(int dimension, int printControl, int usePreviousSolution,
                       int maximumIterations, double etanTolerance, double elementTolerance,
                       const String& errorParameter, const String& name);

    // A new array of the matrix's dimension: the last iterate.
    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;

protected:
    // The texts and limit that tell the two solvers apart.
    struct Flavour {
        const char* context;       // the class name of warnings and errors
        const char* startLine;     // format of the start line, label and error
        const char* settingsLine;  // format of the settings name line, label
        int iterationsPerUnknown;  // the limit without a configured one is this times n
    };

    // False (after a fatal error) when the solver cannot work on matrix.
    virtual bool Prepare(Matrix& matrix) = 0;
    // y = A x.
    virtual void MultiplyInto(Matrix& matrix, const ArrayComplex& x, ArrayComplex& y) = 0;
    // r = b - A x.
    virtual void Residual(Matrix& matrix, const ArrayComplex& b, const ArrayComplex& x,
                          ArrayComplex& r) = 0;
    // y = x.
    virtual void Copy(const ArrayComplex& x, ArrayComplex& y) = 0;
    // y = y + a x.
    virtual void Axpy(const Complex& a, const ArrayComplex& x, ArrayComplex& y) = 0;
    // output = M^-1 input, with output's old contents as the initial guess;
    // a copy without M.
    virtual void Precondition(BaseLinearSystem* preconditioner, const ArrayComplex& input,
                              ArrayComplex& output) = 0;

    void PrintBiCGStabSettings(const Flavour& flavour);

private:
    virtual const Flavour& GetFlavour() const = 0;

    // The first iterate, the residual and the start line; the start error.
    double Start(Matrix& matrix, BaseLinearSystem* preconditioner, const ArrayComplex& b,
                 const ArrayComplex& x0, ArrayComplex& x);
    // The BiCGSTAB loop from the start residual; e is the error. True when
    // the iterate meets the tolerances; breakdown becomes the failure of a
    // method that could not go on.
    bool Iterate(Matrix& matrix, BaseLinearSystem* preconditioner, ArrayComplex& x, double& e,
                 const char*& breakdown);
    // Sizes the work arrays for n unknowns.
    void SizeWork(std::size_t n);

    int usePreviousSolution_;
    // r, r~, p, p^, v, s, s^, t, the temporary w and the iterate before the
    // latest update.
    ArrayComplex r_, rTilde_, p_, pHat_, v_, s_, sHat_, t_, w_, xBefore_;
};

// BiCGSTAB on any storage through its Multiply.
class BiCGSSolver : public BiCGStabSolverBase {
public:
    using BiCGStabSolverBase::BiCGStabSolverBase;

    void PrintSettings() override;

protected:
    bool Prepare(Matrix& matrix) override;
    void MultiplyInto(Matrix& matrix, const ArrayComplex& x, ArrayComplex& y) override;
    void Residual(Matrix& matrix, const ArrayComplex& b, const ArrayComplex& x,
                  ArrayComplex& r) override;
    void Copy(const ArrayComplex& x, ArrayComplex& y) override;
    void Axpy(const Complex& a, const ArrayComplex& x, ArrayComplex& y) override;
    void Precondition(BaseLinearSystem* preconditioner, const ArrayComplex& input,
                      ArrayComplex& output) override;

private:
    const Flavour& GetFlavour() const override;
};

// BiCGSTAB with BLAS (zcopy, zaxpy, zgemv) on the element block of a
// BlasFullMatrix; configuration solver "BiCGS".
class BlasBiCGSSolver : public BiCGStabSolverBase {
public:
    using BiCGStabSolverBase::BiCGStabSolverBase;

    // Only a BlasFullMatrix.
    int Accepts(const Matrix& matrix) const override;
    void PrintSettings() override;

protected:
    bool Prepare(Matrix& matrix) override;
    void MultiplyInto(Matrix& matrix, const ArrayComplex& x, ArrayComplex& y) override;
    void Residual(Matrix& matrix, const ArrayComplex& b, const ArrayComplex& x,
                  ArrayComplex& r) override;
    void Copy(const ArrayComplex& x, ArrayComplex& y) override;
    void Axpy(const Complex& a, const ArrayComplex& x, ArrayComplex& y) override;
    void Precondition(BaseLinearSystem* preconditioner, const ArrayComplex& input,
                      ArrayComplex& output) override;

private:
    const Flavour& GetFlavour() const override;
    // y = alpha A x + beta y through zgemv.
    void Gemv(Matrix& matrix, const Complex& alpha, const ArrayComplex& x, const Complex& beta,
              ArrayComplex& y);
};

// The conjugate gradient squared method through the Matrix interface;
// configuration solver "CGS".
class CGSSolver : public IterativeSolver {
public:
    CGSSolver(int dimension, int printControl, int usePreviousSolution, int maximumIterations,
              double etanTolerance, double elementTolerance, const String& errorParameter,
              const String& name);

    ArrayComplex Solve(Matrix& matrix, BaseLinearSystem* preconditioner,
                       const ArrayComplex& rightHandSide,
                       const ArrayComplex& initialGuess) override;
    void PrintSettings() override;

private:
    // The first iterate, the residual and the start line; the start error.
    double Start(Matrix& matrix, BaseLinearSystem* preconditioner, const ArrayComplex& b,
                 const ArrayComplex& x0, ArrayComplex& x);
    // The CGS loop from the start residual; e is the error. True when the
    // iterate meets the tolerances; breakdown becomes the failure of a
    // method that could not go on.
    bool Iterate(Matrix& matrix, BaseLinearSystem* preconditioner, ArrayComplex& x, double& e,
                 const char*& breakdown);
    void SizeWork(std::size_t n);

    int usePreviousSolution_;
    // r, r~, p, p^, q, v^, u, u^, w, A u^ and the iterate before the latest
    // update.
    ArrayComplex r_, rTilde_, p_, pHat_, q_, vHat_, u_, uHat_, w_, au_, xBefore_;
};

}  // namespace orvo
