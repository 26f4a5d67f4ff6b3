#pragma once
// The editors' calls of MATLAB functions by name: the pause after a dialog,
// the file choosers and the current directory. Their error and warning
// dialogs (HostDialog of ReportError.h) are defined here too.

#include <string>

namespace plugin {

// MATLAB's pause for 0.001 s, which lets MATLAB draw after a dialog.
void Pause();

// MATLAB's open dialog (uigetfile) with filter and title: false when the
// user cancelled (name unchanged), else true with name = directory + file.
bool GetOpenFileName(std::string& name, const std::string& title, const std::string& filter);
// The same with MATLAB's save dialog (uiputfile).
bool GetSaveFileName(std::string& name, const std::string& title, const std::string& filter);

// MATLAB's current directory (pwd).
std::string GetCurrentDirectory();

// MATLAB's which: where the function name is defined (its file, or the
// source of a built-in function); empty when name is no function.
std::string WhichFunction(const std::string& name);

}  // namespace plugin
