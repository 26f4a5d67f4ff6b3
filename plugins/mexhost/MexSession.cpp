/*
 * Keeps account of what a plug-in call allocates and answers the host functions it calls. New
 * arrays enter unowned_ through Track and leave it once something adopts them, so EndCall can
 * destroy exactly those still listed, along with the memory in allocations_. CallFunction looks
 * for an answer in the script, the graphics store and the defaults, in that order, and gives out
 * copies of scripted and default answers so that the stored ones stay intact.
 */
#include "MexSession.h"

#include <cstdlib>

namespace mexhost {

void ArrayDeleter::operator()(mxArray* array) const { mxDestroyArray(array); }

MexSession& MexSession::Instance() {
    static MexSession session;
    return session;
}

mxArray* MexSession::Track(mxArray* array) {
    unowned_.insert(array);
    return array;
}

void MexSession::Adopt(const mxArray* array) { unowned_.erase(array); }

void MexSession::Forget(const mxArray* array) { unowned_.erase(array); }

void* MexSession::Allocate(std::size_t bytes) {
    // A request for 0 bytes takes 1, so that null means only that memory ran out.
    void* memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (memory != nullptr) allocations_.insert(memory);
    return memory;
}

void MexSession::Free(void* memory) {
    // A pointer that Allocate did not give, or null, is ignored.
    if (allocations_.erase(memory) != 0) std::free(memory);
}

int MexSession::CallFunction(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[],
                             const char* name) {
    HostFunctionCall call{name, nlhs, {}};
    for (int i = 0; i < nrhs; ++i) {
        mxArray* copy = CopyArray(prhs[i]);
        // The record owns the copy, which has to outlive EndCall.
        Adopt(copy);
        call.arguments.emplace_back(copy);
    }
    calls_.push_back(std::move(call));
    std::deque<std::vector<ArrayPtr>>& queue = answers_[name];
    // A scripted answer serves a call that asks for outputs, before the
    // graphics store.
    const bool scripted = nlhs > 0 && !queue.empty();
    if (!scripted && graphics_.Answer(name, nlhs, plhs, nrhs, prhs)) return 0;
    if (nlhs == 0) return 0;
    const auto fallback = defaults_.find(name);
    // A default holds a single array, so it serves only calls that ask for one output.
    if (queue.empty() && nlhs == 1 && fallback != defaults_.end()) {
        plhs[0] = CopyArray(fallback->second.get());
        return 0;
    }
    // An answer with too few outputs also ends the call and stays in the queue; surplus outputs
    // are dropped.
    if (queue.empty() || queue.front().size() < static_cast<std::size_t>(nlhs)) {
        throw CallEnded(std::string("Undefined function '") + name + "' in the test host's script");
    }
    for (int i = 0; i < nlhs; ++i)
        plhs[i] = CopyArray(queue.front()[static_cast<std::size_t>(i)].get());
    queue.pop_front();
    return 0;
}

void MexSession::ScriptAnswer(const std::string& name, std::vector<ArrayPtr> outputs) {
    for (const ArrayPtr& output : outputs) Adopt(output.get());
    answers_[name].push_back(std::move(outputs));
}

void MexSession::DefaultAnswer(const std::string& name, ArrayPtr output) {
    if (!output) {
        defaults_.erase(name);
        return;
    }
    Adopt(output.get());
    defaults_[name] = std::move(output);
}

std::vector<HostFunctionCall> MexSession::TakeFunctionCalls() {
    std::vector<HostFunctionCall> calls;
    calls.swap(calls_);
    return calls;
}

void MexSession::RunAtExit() {
    std::vector<void (*)()> functions;
    // Emptied first, so a function registered during the run waits for the next one and cannot
    // disturb the loop.
    functions.swap(atExit_);
    for (auto function = functions.rbegin(); function != functions.rend(); ++function)
        (*function)();
}

void MexSession::BeginCall() {
    // Arguments built before the call may still be listed; they are dropped, not destroyed,
    // because their ArrayPtr owns them.
    unowned_.clear();
    printed_.clear();
}

std::string MexSession::EndCall() {
    // Loops over a copy, since Forget may erase from unowned_ while arrays are destroyed.
    const std::set<const mxArray*> left(unowned_);
    for (const mxArray* array : left) mxDestroyArray(const_cast<mxArray*>(array));
    unowned_.clear();
    for (void* memory : allocations_) std::free(memory);
    allocations_.clear();
    std::string printed;
    printed.swap(printed_);
    return printed;
}

mxArray* CopyArray(const mxArray* array) {
    if (array == nullptr) return nullptr;
    mxArray* copy = MexSession::Instance().Track(new mxArray(*array));
    for (mxArray*& child : copy->children) {
        // The copied struct still points at the original's children; each is replaced by its own
        // copy, which then belongs to the parent, leaving only the outermost copy unowned.
        child = CopyArray(child);
        if (child != nullptr) MexSession::Instance().Adopt(child);
    }
    return copy;
}

}  // namespace mexhost
