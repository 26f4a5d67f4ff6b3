#pragma once
// The MATLAB command set of the model editor: each call names a command and
// its arguments; the argument counts are checked, the arguments converted
// and one operation of the model or the settings is run.

#include <string>
#include <vector>

#include "MatlabValue.h"
#include "Model.h"
#include "Simulation.h"

namespace geomod {

// Prints the usage text on the host's console.
void PrintUsage();

// The first element of a MATLAB value as a double (mxGetScalar); an error
// of the call (HostCallError naming command) for an empty value, one that
// is not real double data, or one that is not finite.
double ScalarOf(const plugin::MatlabValue& value, const char* command);
// That value truncated toward zero, held within the range of int.
int IntOf(const plugin::MatlabValue& value, const char* command);
// That value rounded to single precision, the precision of the editor's
// lengths, angles and frequencies; an error of the call when it leaves the
// range of float.
float FloatOf(const plugin::MatlabValue& value, const char* command);

// Runs command with the call's arguments (arguments[0] is the command
// itself). False when the command is not one of the editor's; a wrong
// argument count ends the call with the command's message.
bool RunCommand(Model& model, Simulation& simulation, const std::string& command,
                const std::vector<plugin::MatlabValue>& arguments);

}  // namespace geomod
