#pragma once
// Adaptive (variable-interval) Romberg integration of complex vector-valued
// integrands, used in the near zone of the thin-wire kernels and by the
// Sommerfeld ground.

#include "ArrayComplex.h"

// A complex vector-valued function of one real variable.
class Integrand {
public:
    virtual ~Integrand() = default;

    // Fills elements 1..n of values (1-based, at least n elements) with the n
    // components of the integrand at z.
    virtual void evaluate(double z, ArrayComplex& values) = 0;

    // The convergence test of two estimates, shared by every integrand: only
    // element 1 is compared, relative to the largest of its parts in b and
    // floor. True when both parts agree within 1e-4, or when that scale is
    // below 1e-37.
    bool Converged(const ArrayComplex& a, const ArrayComplex& b, double floor) const;
};

// The integrals from a to b of the integrand's first n components, in
// elements 1..n of the result. The result is the routine's own storage, one
// per thread, valid until the calling thread's next call: copy what is needed
// before integrating again. Threads may integrate at the same time.
// floor is passed to Integrand::Converged. With b below a the integral is
// taken from b to a and negated. A step still unconverged at the smallest
// step size is accepted as it is, with a console line the first time in a
// run (RepeatedWarning). atA and atB, where given, hold the integrand's n
// components at a and at b (0-based), which the caller has at hand: they
// are taken instead of evaluating the integrand there.
const ArrayComplex& RombergIntegrate(Integrand& integrand, double a, double b, double floor, int n,
                                     const Complex* atA = nullptr, const Complex* atB = nullptr);
