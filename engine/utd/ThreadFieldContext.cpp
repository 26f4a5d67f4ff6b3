#include "ThreadFieldContext.h"

namespace orvo {

namespace {

// The innermost context of the calling thread; null outside a parallel
// evaluation.
thread_local ThreadFieldContext* innermost = nullptr;

}  // namespace

ThreadFieldContext::ThreadFieldContext(FieldStore* pool, Propagator* kernel)
    : previous_(innermost), pool_(pool), kernel_(kernel) {
    innermost = this;
}

ThreadFieldContext::~ThreadFieldContext() { innermost = previous_; }

FieldStore* ThreadFieldContext::Pool(FieldStore* modelPool) {
    return innermost != nullptr ? innermost->pool_ : modelPool;
}

Propagator* ThreadFieldContext::Kernel(Propagator* modelKernel) {
    return innermost != nullptr && innermost->kernel_ != nullptr ? innermost->kernel_ : modelKernel;
}

}  // namespace orvo
