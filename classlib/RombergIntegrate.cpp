#include "RombergIntegrate.h"

#include <cstdio>
#include <vector>

#include "Console.h"
#include "ProgressLine.h"
#include "RepeatedWarning.h"

namespace {

// An electrically huge segment holds the step at the limit for millions of
// steps: the line is printed once per run.
RepeatedWarning stepLimit("Step size limited");

// The slots of a vector integrand, kept between calls so that the kernels'
// near zone does not allocate per segment pair. One set per thread: the
// matrix fill integrates on several threads at once.
struct RombergWork {
    static constexpr std::size_t kInitialSize = 9;

    // Ensures room for n components in every slot.
    void Reserve(std::size_t n) {
        for (ArrayComplex& slot : slots) {
            if (slot.Size() < n) slot.Grow(n);
        }
    }

    std::vector<ArrayComplex> slots =
        std::vector<ArrayComplex>(kRombergSlots, ArrayComplex(kInitialSize));
};

RombergWork& Work() {
    thread_local RombergWork work;
    return work;
}

// The table of a vector integrand over the thread's work slots.
class VectorTable {
public:
    VectorTable(Integrand& integrand, RombergWork& work, std::size_t n)
        : integrand_(integrand), work_(work), n_(n) {}

    std::size_t Count() const { return n_; }
    Complex* operator[](RombergSlot slot) { return work_.slots[slot].Data(); }
    void Evaluate(double z, RombergSlot slot) { integrand_.evaluate(z, work_.slots[slot]); }

private:
    Integrand& integrand_;
    RombergWork& work_;
    std::size_t n_;
};

}  // namespace

void RombergStepLimited(double z) {
    if (!stepLimit.Occur()) return;
    // The matrix fill integrates between its progress marks.
    BreakProgressLine();
    ConsolePrint(" Step size limited at z = %10.5f \n", z);
}

const ArrayComplex& RombergIntegrate(Integrand& integrand, double a, double b, double floor, int n,
                                     const Complex* atA, const Complex* atB) {
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    RombergWork& work = Work();
    work.Reserve(count);
    // Without components there is nothing to test convergence on.
    if (count == 0) return work.slots[kRombergSum];
    VectorTable table(integrand, work, count);
    RombergIntegrateTable(table, a, b, floor, atA, atB);
    return work.slots[kRombergSum];
}
