#include "MatlabCalls.h"

#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ReportError.h"

namespace plugin {

namespace {

// One of MATLAB's file dialogs: outputs file and directory; the file output
// is the number 0 when the user cancelled.
bool AskFileName(const char* dialog, std::string& name, const std::string& title,
                 const std::string& filter) {
    const std::vector<MatlabValue> answer =
        CallHostForOutputs(dialog, {CreateMatlabString(filter), CreateMatlabString(title)}, 2);
    if (answer[0].GetKind() != MatlabValue::Kind::kChar) return false;
    name = ExtractString(answer[1]) + ExtractString(answer[0]);
    return true;
}

}  // namespace

void Pause() { CallHost("pause", {CreateMatlabScalar(0.001)}); }

bool GetOpenFileName(std::string& name, const std::string& title, const std::string& filter) {
    return AskFileName("uigetfile", name, title, filter);
}

bool GetSaveFileName(std::string& name, const std::string& title, const std::string& filter) {
    return AskFileName("uiputfile", name, title, filter);
}

std::string GetCurrentDirectory() { return ExtractString(CallHostForOutputs("pwd", {}, 1)[0]); }

std::string WhichFunction(const std::string& name) {
    return ExtractString(CallHostForOutputs("which", {CreateMatlabString(name)}, 1)[0]);
}

}  // namespace plugin

// A question dialog with the one button OK; the answer tells nothing.
void HostDialog(const char* title, const char* message) {
    using plugin::CreateMatlabString;
    plugin::CallHostForOutputs("questdlg",
                               {CreateMatlabString(message), CreateMatlabString(title),
                                CreateMatlabString("OK"), CreateMatlabString("OK")},
                               1);
    plugin::Pause();
}
