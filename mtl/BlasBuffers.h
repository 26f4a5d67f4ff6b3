#pragma once
// The buffers OpenBLAS has mapped, recorded for the whole process, and the
// address space left for those a phase of BLAS calls may add. OpenBLAS (the
// OpenMP build the engine links) keeps its buffers (kBlasBufferBytes each,
// AddressSpace.h) in one pool and never unmaps one: it holds one for each of
// its own threads (as many as the OpenMP thread count of its last threaded
// call from outside a parallel region) and takes a free one for each call in
// flight, before it sets its threads for the call; it maps a new one only
// where none is free, and where the address space has no room for it, it
// retries the mapping without end. A matrix mapped after the start-up budget
// (AddressSpaceThreads.cpp) may take that room: so before each phase that
// calls BLAS the engine asks here how many threads may call it at once, and
// runs the phase on those (on the whole kept pool where they are all of it,
// else on one: ThreadBudget.h) or, where not even one call's buffers fit,
// ends with an error.
//
// The record is a floor: the most threads OpenBLAS has been seen to hold, and
// one more after a factorisation (each takes a buffer in flight) or after a
// check that let calls map new buffers (OpenBLAS then maps the first at
// once). A phase may add, at most, its calls and the threads it gives
// OpenBLAS beyond those. Where the room is short, OpenBLAS first lets go of
// the buffers of the threads the phase does not give it (they stay mapped,
// free for calls). Within a parallel region the phase that started the
// region has counted its calls (a sweep's copies), so the calls inside pass
// unchecked; without a limit every phase runs as asked.

#include <cstdint>

#include "ThreadLimit.h"

namespace orvo {

class BlasBuffers {
public:
    // Threads that may call BLAS at once (at most callers), each call running
    // BLAS on one thread, when OpenBLAS holds held buffers for its threads,
    // has mapped at least mapped and room bytes are left: the calls that
    // find a mapped buffer free or, where none is free, the one whose new
    // buffer fits (every caller without a limit); 0 where not one does.
    static int CallersThatFit(int callers, int held, int mapped, std::int64_t room);
    // Threads of its own (at most threads, at least 1) that BLAS may take for
    // one call (a factorisation) when it has mapped at least mapped buffers
    // and room bytes are left, once it holds no more threads than those: one
    // buffer for each and one for the call; 0 where not even two fit.
    static int CallThreadsThatFit(int threads, int mapped, std::int64_t room);

    // The same for the process now, from OpenBLAS's threads, the record and,
    // only where the buffers mapped may not suffice, the address space left
    // (less mappedFirst bytes that the phase maps before its calls take their
    // buffers); there OpenBLAS then holds one thread (for calls, before any
    // new buffer is mapped) or the threads that fit (for a call).
    static int CallersThatFit(int callers, std::int64_t mappedFirst = 0);
    static int CallThreadsThatFit(int threads);

    // A factorisation called on this thread while this lives: it holds BLAS
    // to the threads (at most threads) whose buffers fit (CallThreadsThatFit)
    // in a team the pool can run (TeamThreads, ThreadBudget.h), and records,
    // when it ends, the buffers the call left mapped: the threads OpenBLAS
    // held before and after it, and one taken in flight. Where not even one
    // thread's fit (Fits false), the call must not be made and nothing is
    // recorded.
    class Factorisation {
    public:
        explicit Factorisation(int threads);
        ~Factorisation();

        Factorisation(const Factorisation&) = delete;
        Factorisation& operator=(const Factorisation&) = delete;

        bool Fits() const { return threads_ > 0; }

    private:
        int threads_;
        ThreadLimit limit_;
        int heldBefore_;
    };
};

}  // namespace orvo
