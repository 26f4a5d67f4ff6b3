#pragma once
// The model editor's own calls of MATLAB functions by name: graphics
// properties of one handle, the Yes/No/Cancel question and a pause of any
// length. The assembly editor's copy of the bridge has none of them.

#include <string>

namespace plugin {

// MATLAB set (handle, name, value) on one graphics handle, with a text or a
// number as the value.
void SetHandleProperty(double handle, const std::string& name, const std::string& value);
void SetHandleProperty(double handle, const std::string& name, double value);

// MATLAB's question dialog titled "Orvane Question" with its default buttons
// Yes, No and Cancel, the question composed as printf does (cut to 1023
// characters): 1 for an answer beginning with Y, 0 for one beginning with
// N, 2 otherwise (Cancel, or the dialog closed).
int AskQuestion(const char* format, ...) __attribute__((format(printf, 1, 2)));

// MATLAB's pause for the given seconds.
void Pause(double seconds);

}  // namespace plugin
