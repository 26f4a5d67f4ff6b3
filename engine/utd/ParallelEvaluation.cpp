#include "ParallelEvaluation.h"

#include "Propagator.h"

namespace orvo {

EvaluationThread::EvaluationThread(const Propagator* modelKernel)
    : kernel_(modelKernel != nullptr ? modelKernel->Clone(&pool_) : nullptr),
      context_(&pool_, kernel_.get()) {}

// The context goes first, then the kernel, then the pool, which reports any
// field still on loan.
EvaluationThread::~EvaluationThread() = default;

void ParallelFailure::Keep(std::int64_t item, std::exception_ptr error) {
#pragma omp critical(orvo_parallel_failure)
    if (item < firstItem_.load()) {
        firstItem_.store(item);
        error_ = error;
    }
    failed_.store(true);
}

void ParallelFailure::Rethrow() const {
    if (error_) std::rethrow_exception(error_);
}

}  // namespace orvo
