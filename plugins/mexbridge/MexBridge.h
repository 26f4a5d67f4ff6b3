#pragma once
// The bridge between a plug-in and its MEX host: the only code that touches
// an mxArray. It turns the call's arguments into MatlabValues, runs the
// plug-in's handler on them, returns its answer in the first output slot and
// turns a HostCallError into the call's error (mexErrMsgTxt). It also gives
// the plug-in the host's console (HostPrint) and its functions (CallHost).
//
// Compiled once per host: against Octave's mex.h by mkoctfile, and against
// the test host's declarations (plugins/mexhost/include).

#include <functional>
#include <optional>
#include <vector>

#include "MatlabValue.h"
#include "mex.h"

#if MX_HAS_INTERLEAVED_COMPLEX
#error "The plug-ins use the separate real and imaginary parts (mxGetPr, mxGetPi)"
#endif

namespace plugin {

// A plug-in's call: the arguments (the command text included) give the
// answer, or none; a HostCallError ends the call with its message.
using CallHandler =
    std::function<std::optional<MatlabValue>(const std::vector<MatlabValue>& arguments)>;

// Runs handler for one mexFunction call. Nothing but the host's own error
// leaves this function: every exception of the plug-in becomes the call's
// error.
void RunMexCall(const CallHandler& handler, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// The host's array for value, and the value of the host's array.
mxArray* ToMex(const MatlabValue& value);
MatlabValue FromMex(const mxArray* array);

}  // namespace plugin
