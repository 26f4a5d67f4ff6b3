#pragma once
// What the parallel evaluations of fields share (the matrix fill, the
// pattern and the near-field requests): the pool, kernel copy and context
// that one thread evaluates through, and the failure that stops the threads
// and is raised again on the calling thread once they have joined.

#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>

#include "FieldStore.h"
#include "ThreadFieldContext.h"

namespace orvo {

class Propagator;

// The calling thread's own pool and a copy of the model's kernel lending
// from it, installed for that thread (ThreadFieldContext) while the object
// lives: the model's pool and kernel are single-threaded. Made and destroyed
// on the thread that evaluates through it.
class EvaluationThread {
public:
    // modelKernel is only read; null installs the pool alone.
    explicit EvaluationThread(const Propagator* modelKernel);
    ~EvaluationThread();

    EvaluationThread(const EvaluationThread&) = delete;
    EvaluationThread& operator=(const EvaluationThread&) = delete;

    // The thread's kernel copy, owned by this object; null without a model
    // kernel.
    Propagator* Kernel() const { return kernel_.get(); }

private:
    FieldStoreCSC pool_;
    std::unique_ptr<Propagator> kernel_;
    ThreadFieldContext context_;
};

// The failure of a parallel evaluation whose item (a source segment, a
// direction, a point) comes first. A fatal error ends the run, so the
// threads stop once one has failed; the error of the first failing item is
// raised again after the threads have joined, whichever thread met it first.
class ParallelFailure {
public:
    // Runs work for item; when it throws, keeps the error if item comes
    // before every item that failed so far.
    template <typename Work>
    void Guard(std::int64_t item, Work work) {
        try {
            work();
        } catch (...) {
            Keep(item, std::current_exception());
        }
    }
    bool Failed() const { return failed_.load(); }
    // The first item that failed so far; the largest value without a
    // failure. Items after it need not be evaluated.
    std::int64_t FirstItem() const { return firstItem_.load(); }
    // Raises the kept error, if any.
    void Rethrow() const;

private:
    void Keep(std::int64_t item, std::exception_ptr error);

    std::atomic<bool> failed_{false};
    std::atomic<std::int64_t> firstItem_{std::numeric_limits<std::int64_t>::max()};
    std::exception_ptr error_;
};

}  // namespace orvo
