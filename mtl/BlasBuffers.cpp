#include "BlasBuffers.h"

#include <omp.h>

#include <algorithm>
#include <atomic>

#include "AddressSpace.h"
#include "LapackBlas.h"
#include "ThreadBudget.h"

namespace orvo {

namespace {

// The threads OpenBLAS holds a buffer for now.
int Held() { return std::max(openblas_get_num_threads(), 1); }

// The buffers OpenBLAS has surely mapped; at first use, those of the
// threads it holds.
std::atomic<int>& Mapped() {
    static std::atomic<int> mapped{Held()};
    return mapped;
}

void RaiseMapped(int buffers) {
    std::atomic<int>& mapped = Mapped();
    int known = mapped.load();
    while (known < buffers && !mapped.compare_exchange_weak(known, buffers)) {
    }
}

// Has OpenBLAS hold buffers for threads threads (it lets go of the others'
// and keeps them mapped, free for calls); OpenMP keeps its own thread count.
void HoldBlasThreads(int threads) {
    const int pool = omp_get_max_threads();
    openblas_set_num_threads(threads);
    omp_set_num_threads(pool);
}

// Has OpenBLAS map the buffer of one call now where it has none free, through
// a call that surely takes one (a factorisation of order 1, on the calling
// thread alone): the record then counts it. A call that is to follow may
// not take one (a small product works on the stack), so the record would
// not learn of the buffer it maps.
void MapCallBuffer() {
    double value[2] = {1.0, 0.0};
    const FortranInt order = 1;
    FortranInt pivot = 0;
    FortranInt info = 0;
    zgetrf_(&order, &order, value, &order, &pivot, &info);
    RaiseMapped(Held() + 1);
}

// The new buffers that fit in room bytes.
std::int64_t NewBuffers(std::int64_t room) {
    return std::max<std::int64_t>(room, 0) / kBlasBufferBytes;
}

}  // namespace

int BlasBuffers::CallersThatFit(int callers, int held, int mapped, std::int64_t room) {
    if (callers <= 0) return 0;
    if (room == kNoAddressLimit) return callers;
    const std::int64_t free = std::max(mapped - held, 0);
    // A buffer, once mapped, stays: one mapped where room allowed would be
    // missing to a later phase, which then could not run at a limit above
    // one at which it ran.
    const std::int64_t added = free > 0 ? 0 : std::min<std::int64_t>(1, NewBuffers(room));
    return static_cast<int>(std::min<std::int64_t>(callers, free + added));
}

int BlasBuffers::CallThreadsThatFit(int threads, int mapped, std::int64_t room) {
    const std::int64_t buffers = mapped + NewBuffers(room);
    if (buffers < 2) return 0;
    return static_cast<int>(
        std::max<std::int64_t>(1, std::min<std::int64_t>(threads, buffers - 1)));
}

int BlasBuffers::CallersThatFit(int callers, std::int64_t mappedFirst) {
    if (omp_in_parallel()) return callers;
    const int held = Held();
    RaiseMapped(held);
    const int mapped = Mapped().load();
    if (held + callers <= mapped) return callers;
    const std::int64_t left = AddressSpaceRoom();
    if (left == kNoAddressLimit) return callers;
    // Each call runs BLAS on one thread: OpenBLAS lets go of its other
    // threads' buffers for the calls before any new one is mapped.
    if (held > 1) HoldBlasThreads(1);
    const int fit = CallersThatFit(callers, Held(), mapped, left - mappedFirst);
    if (fit > 0) MapCallBuffer();
    return fit;
}

int BlasBuffers::CallThreadsThatFit(int threads) {
    if (omp_in_parallel()) return threads;
    const int held = Held();
    RaiseMapped(held);
    const int mapped = Mapped().load();
    if (std::max(held, threads) + 1 <= mapped) return threads;
    const std::int64_t room = AddressSpaceRoom();
    if (room == kNoAddressLimit) return threads;
    const int fit = CallThreadsThatFit(threads, mapped, room);
    // Where the threads OpenBLAS holds leave no buffer for the call, it lets
    // go of those beyond the call's first.
    if (fit > 0 && CallThreadsThatFit(held, mapped, room) < held) HoldBlasThreads(fit);
    return fit;
}

BlasBuffers::Factorisation::Factorisation(int threads)
    : threads_(TeamThreads(CallThreadsThatFit(threads))), limit_(threads_), heldBefore_(Held()) {}

BlasBuffers::Factorisation::~Factorisation() {
    if (!Fits()) return;
    const int heldAfter = Held();
    RaiseMapped(std::max(heldBefore_, heldAfter));
    RaiseMapped(std::min(heldBefore_, heldAfter) + 1);
}

}  // namespace orvo
