#pragma once
// The project's own MEX test host: loads a plug-in built for it, calls its
// mexFunction as MATLAB would, any number of times in one process, and gives
// the tests what each call answered, printed and which MATLAB functions it
// called. Arguments and answers are the host's own arrays (mex.h).

#include <string>
#include <vector>

#include "MexSession.h"

namespace mexhost {

// What one call of a plug-in left behind.
struct CallResult {
    // The output slots the plug-in filled, in order (null where it left one
    // empty).
    std::vector<ArrayPtr> outputs;
    // The message of the call's error (mexErrMsgTxt); empty when it returned.
    std::string error;
    // What it printed on the console (mexPrintf).
    std::string printed;
    // Set when an exception other than the host's error left mexFunction.
    bool escaped = false;

    bool Failed() const { return !error.empty() || escaped; }
    // The first output, or null.
    const mxArray* Answer() const { return outputs.empty() ? nullptr : outputs[0].get(); }
};

class Plugin {
public:
    // Loads the plug-in's shared library (dlopen); std::runtime_error when it
    // cannot be loaded or has no mexFunction.
    explicit Plugin(const std::string& path);
    // Clears the plug-in as MATLAB's clear does: its at-exit functions run,
    // then it is unloaded.
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Calls mexFunction with nlhs outputs and the arguments, which the host
    // destroys afterwards.
    CallResult Call(int nlhs, std::vector<ArrayPtr> arguments);

private:
    void* library_;
    void (*entry_)(int, mxArray**, int, const mxArray**);
};

// The argument list of a call, from arrays made below.
template <typename... Arrays>
std::vector<ArrayPtr> Arguments(Arrays... arrays) {
    std::vector<ArrayPtr> list;
    (list.push_back(std::move(arrays)), ...);
    return list;
}

// Arguments as a MATLAB session writes them.
ArrayPtr Text(const std::string& text);
ArrayPtr Number(double value);
// A rows x columns double matrix from its values column by column.
ArrayPtr Matrix(std::size_t rows, std::size_t columns, const std::vector<double>& values);
// A 1 x 1 complex double.
ArrayPtr ComplexNumber(double real, double imaginary);
// A rows x columns array of another numeric class (int32, single, ...),
// zeros.
ArrayPtr NumericOfClass(mxClassID classId, std::size_t rows, std::size_t columns);

// Reading answers.
std::vector<std::size_t> DimensionsOf(const mxArray* array);
std::vector<double> RealValues(const mxArray* array);
std::vector<double> ImaginaryValues(const mxArray* array);
// The rows of a char array, trailing blanks kept.
std::vector<std::string> CharRows(const mxArray* array);
// Field name of struct element (0-based); null when absent or empty.
const mxArray* FieldOf(const mxArray* array, const std::string& name, std::size_t element = 0);
std::vector<std::string> FieldNamesOf(const mxArray* array);

}  // namespace mexhost
