#pragma once
// The field-object pool and the kernel of one thread of a parallel
// evaluation (the matrix fill). The model's pool and kernel are
// single-threaded: the pool lends without locking and the kernel keeps the
// state of the evaluation in hand. A thread that evaluates fields alongside
// others installs its own pool and its own copy of the kernel for as long as
// its context lives; meanwhile every radiator on that thread lends its field
// objects from the context's pool and every segment evaluates through the
// context's kernel. A thread without a context uses the model's. Radiators
// that are mirrored in place (a ground's image, a plate's reflection) are not
// shared either: the thread asks about its own copies of them.
//
// Contexts nest: destroying one restores the one it replaced. A context
// belongs to the thread that made it and must be destroyed on that thread.

namespace orvo {

class FieldStore;
class Propagator;

class ThreadFieldContext {
public:
    // pool and kernel are borrowed and must outlive the context; a null
    // kernel leaves the segments' own.
    ThreadFieldContext(FieldStore* pool, Propagator* kernel);
    ~ThreadFieldContext();

    ThreadFieldContext(const ThreadFieldContext&) = delete;
    ThreadFieldContext& operator=(const ThreadFieldContext&) = delete;

    // The calling thread's pool, or modelPool when the thread has no context.
    static FieldStore* Pool(FieldStore* modelPool);
    // The calling thread's kernel, or modelKernel when the thread has no
    // context or its context has no kernel.
    static Propagator* Kernel(Propagator* modelKernel);

private:
    ThreadFieldContext* previous_;
    FieldStore* pool_;
    Propagator* kernel_;
};

}  // namespace orvo
