/*
 * Wraps a few MATLAB functions by packing their arguments into MatlabValues and passing them by
 * name to CallHost or, where a reply is needed, CallHostForOutputs.
 */
#include "ModelEditorCalls.h"

#include <cstdarg>
#include <cstdio>

#include "HostCalls.h"
#include "MatlabArrays.h"
#include "MatlabCalls.h"

namespace plugin {

namespace {

// The question buffer; a longer question is cut to fit.
constexpr std::size_t kQuestionLength = 1024;

}  // namespace

void SetHandleProperty(double handle, const std::string& name, const std::string& value) {
    CallHost("set",
             {CreateMatlabScalar(handle), CreateMatlabString(name), CreateMatlabString(value)});
}

void SetHandleProperty(double handle, const std::string& name, double value) {
    CallHost("set",
             {CreateMatlabScalar(handle), CreateMatlabString(name), CreateMatlabScalar(value)});
}

// The question goes to MATLAB as finished text, so percent signs that came in through the
// arguments are not read as formats again.
int AskQuestion(const char* format, ...) {
    char question[kQuestionLength];
    va_list args;
    va_start(args, format);
    // vsnprintf ends the text with a null even when it cuts it.
    std::vsnprintf(question, sizeof question, format, args);
    va_end(args);
    const std::vector<MatlabValue> answer = CallHostForOutputs(
        "questdlg", {CreateMatlabString(question), CreateMatlabString("Orvane Question")}, 1);
    Pause();
    // Closing the dialog answers the empty matrix or an empty text.
    const MatlabValue& reply = answer[0];
    // This test must come before the first character is read, since an empty reply has none.
    if (reply.GetKind() != MatlabValue::Kind::kChar || reply.Count() == 0) return 2;
    const char first = reply.Characters()[0];
    if (first == 'Y') return 1;
    if (first == 'N') return 0;
    return 2;
}

void Pause(double seconds) { CallHost("pause", {CreateMatlabScalar(seconds)}); }

}  // namespace plugin
