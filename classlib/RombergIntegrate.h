#pragma once
// Adaptive (variable-interval) Romberg integration of complex integrands
// (RombergScheme): vector-valued ones through a virtual interface, used by
// the Sommerfeld ground, and scalar ones given as any callable, used in the
// near zone of the thin-wire kernels. Both take the same steps: a scalar
// integrand's integral is bit for bit that of a one-component Integrand
// giving the same values.

#include <cstddef>
#include <type_traits>

#include "ArrayComplex.h"
#include "RombergScheme.h"

// A complex vector-valued function of one real variable.
class Integrand {
public:
    virtual ~Integrand() = default;

    // Fills elements 1..n of values (1-based, at least n elements) with the n
    // components of the integrand at z.
    virtual void evaluate(double z, ArrayComplex& values) = 0;
};

// The integrals from a to b of the integrand's first n components, in
// elements 1..n of the result. The result is the routine's own storage, one
// per thread, valid until the calling thread's next call: copy what is needed
// before integrating again. Threads may integrate at the same time.
// Convergence is judged on component 1 (RombergConverged, with floor). With
// b below a the integral is taken from b to a and negated. A step still
// unconverged at the smallest step size is accepted as it is, with a console
// line the first time in a run (RepeatedWarning). atA and atB, where given,
// hold the integrand's n components at a and at b (0-based), which the
// caller has at hand: they are taken instead of evaluating the integrand
// there.
const ArrayComplex& RombergIntegrate(Integrand& integrand, double a, double b, double floor, int n,
                                     const Complex* atA = nullptr, const Complex* atB = nullptr);

// The table of a scalar integrand f (Complex f(double)): one value per slot.
template <class F>
class ScalarRombergTable {
public:
    explicit ScalarRombergTable(F& f) : f_(f) {}

    static constexpr std::size_t Count() { return 1; }
    Complex* operator[](RombergSlot slot) { return &values_[slot]; }
    void Evaluate(double z, RombergSlot slot) { values_[slot] = f_(z); }

private:
    F& f_;
    Complex values_[kRombergSlots];
};

// The integral from a to b of f, a callable taking a double and returning a
// Complex, as RombergIntegrate takes it; atA and atB, where given, point to
// f(a) and f(b).
template <class F>
Complex RombergIntegrateScalar(F&& f, double a, double b, double floor,
                               const Complex* atA = nullptr, const Complex* atB = nullptr) {
    ScalarRombergTable<std::remove_reference_t<F>> table(f);
    RombergIntegrateTable(table, a, b, floor, atA, atB);
    return *table[kRombergSum];
}
