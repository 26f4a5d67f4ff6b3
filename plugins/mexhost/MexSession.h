#pragma once
// The state of the test host behind the mx and mex functions: the arrays
// that nothing owns, the memory of mxCalloc, the console, the scripted
// answers of mexCallMATLAB with the calls made, and the plug-in's at-exit
// functions. One session per process, as one MATLAB.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "GraphicsStore.h"
#include "HostArray.h"

namespace mexhost {

// Deletes a host array (mxDestroyArray).
struct ArrayDeleter {
    void operator()(mxArray* array) const;
};
using ArrayPtr = std::unique_ptr<mxArray, ArrayDeleter>;

// The error that mexErrMsgTxt raises to end the plug-in's call; the host
// catches it where it called mexFunction.
class CallEnded : public std::runtime_error {
public:
    explicit CallEnded(const std::string& message) : std::runtime_error(message) {}
};

// One mexCallMATLAB of a plug-in: the function's name, the number of
// outputs asked for and copies of the arguments.
struct HostFunctionCall {
    std::string name;
    int outputCount;
    std::vector<ArrayPtr> arguments;
};

class MexSession {
public:
    static MexSession& Instance();

    // A new array that nothing owns yet.
    mxArray* Track(mxArray* array);
    // The array is owned by a struct, a cell or the caller from now on.
    void Adopt(const mxArray* array);
    // The array was destroyed.
    void Forget(const mxArray* array);

    void* Allocate(std::size_t bytes);
    void Free(void* memory);

    void Print(const std::string& text) { printed_ += text; }

    // mexCallMATLAB: records the call and answers it with the next answer
    // scripted for the function when it asks for outputs; otherwise the
    // graphics functions act on the graphics store, and any other call that
    // asks for outputs ends the plug-in's call.
    int CallFunction(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name);
    // Queues the outputs as the answer of one later call of name.
    void ScriptAnswer(const std::string& name, std::vector<ArrayPtr> outputs);
    // The outputs answer every call of name that finds no scripted answer
    // (a user who always presses OK); null outputs stop that.
    void DefaultAnswer(const std::string& name, ArrayPtr output);
    // The calls of host functions made so far; hands them over.
    std::vector<HostFunctionCall> TakeFunctionCalls();

    // The objects that the plug-ins' graphics calls made.
    GraphicsStore& Graphics() { return graphics_; }

    void AddAtExit(void (*function)()) { atExit_.push_back(function); }
    // Runs the at-exit functions once, the last registered first.
    void RunAtExit();

    // Starts a call: the console and the unowned arrays start afresh.
    void BeginCall();
    // Ends a call as MATLAB does: the arrays left unowned and the memory of
    // mxCalloc not freed by the plug-in are freed. Gives what was printed.
    std::string EndCall();

private:
    std::set<const mxArray*> unowned_;
    std::set<void*> allocations_;
    std::string printed_;
    std::map<std::string, std::deque<std::vector<ArrayPtr>>> answers_;
    std::map<std::string, ArrayPtr> defaults_;
    std::vector<HostFunctionCall> calls_;
    std::vector<void (*)()> atExit_;
    // Last, so that its property values go while the session still tracks
    // arrays.
    GraphicsStore graphics_;
};

// A deep copy of array.
mxArray* CopyArray(const mxArray* array);

}  // namespace mexhost
