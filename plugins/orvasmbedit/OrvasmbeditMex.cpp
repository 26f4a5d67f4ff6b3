// The entry of the assembly editor plug-in: MATLAB calls orvasmbedit
// (command). The editor lives from the first call that finds the
// installation directory until the host unloads the plug-in.
#include <cstdlib>
#include <memory>

#include "AssemblyEditor.h"
#include "MatlabArrays.h"
#include "MexBridge.h"
#include "ReportError.h"

namespace {

using orvasmbedit::AssemblyEditor;

std::unique_ptr<AssemblyEditor>& Editor() {
    static std::unique_ptr<AssemblyEditor> editor;
    return editor;
}

void DeleteEditor() { Editor().reset(); }

void PrintUsage() {
    HostPrint("**************************************************\n");
    HostPrint("ORVO Assembly Editor. Valid calls include :\n");
    HostPrint("\n");
    HostPrint("New ()\n");
    HostPrint("Edit ()\n");
    HostPrint("**************************************************\n");
    HostPrint("\n");
}

// Makes the editor on the first call; without the installation directory
// the call ends with a MATLAB error and the next call tries again.
void MakeEditor() {
    if (Editor()) return;
    const char* installDir = std::getenv("VAZEDIRIZ2");
    if (installDir == nullptr) {
        throw HostCallError(
            "Environment variable VAZEDIRIZ2 is not set. You must set it to your Orvane install "
            "directory. For example, VAZEDIRIZ2=c:\\orvo. ");
    }
    Editor() = std::make_unique<AssemblyEditor>(installDir);
    mexAtExit(DeleteEditor);
}

std::optional<plugin::MatlabValue> Run(const std::vector<plugin::MatlabValue>& arguments) {
    MakeEditor();
    if (arguments.empty()) {
        PrintUsage();
        return std::nullopt;
    }
    if (arguments[0].GetKind() != plugin::MatlabValue::Kind::kChar)
        throw HostCallError("Could not extract command from prhs[0] !");
    const std::string command = plugin::ExtractString(arguments[0]);
    AssemblyEditor& editor = *Editor();
    if (command == "New") {
        editor.New();
    } else if (command == "Edit") {
        editor.Edit();
    } else if (command == "EditCode") {
        editor.EditCode();
    } else if (command == "ChangeToWorkingDir") {
        editor.ChangeToWorkingDir();
    } else if (command == "ChangeToCurrentDir") {
        editor.ChangeToCurrentDir();
    } else {
        PrintUsage();
        HostPrint(("Illegal command '" + command + "' for assembly editor.\n").c_str());
        HostPrint("See list above for valid commands.\n\n");
        throw HostCallError("Assembly Editor Error");
    }
    return std::nullopt;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    plugin::RunMexCall(Run, plhs, nrhs, prhs);
}
