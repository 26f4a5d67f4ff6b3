#pragma once
// The MATLAB functions that a plug-in calls by name. The plug-in's bridge to
// its host defines CallHost (mexCallMATLAB).

#include <vector>

#include "MatlabValue.h"

namespace plugin {

// Calls the host's function name with the arguments and no outputs. An error
// of the function ends the plug-in's call, as the host decides.
void CallHost(const char* name, const std::vector<MatlabValue>& arguments);

// Calls the host's function name with the arguments and outputCount outputs;
// the outputs, in order.
std::vector<MatlabValue> CallHostForOutputs(const char* name,
                                            const std::vector<MatlabValue>& arguments,
                                            int outputCount);

// The host's ishghandle of the handles, in one call: for each handle, true
// while it names a graphics object (a figure closed with its axes and lines
// takes theirs with it).
std::vector<bool> ExistingGraphics(const std::vector<double>& handles);

}  // namespace plugin
