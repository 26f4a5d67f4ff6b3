#pragma once
// The calls of the front end's m-files, which lie outside the plug-in: the
// element editors run through orvrun and the assembly m-files. Each answers
// the struct the user confirmed, or an empty value when the user cancelled.

#include <string>

#include "MatlabValue.h"

namespace geomod {

// The callback text of every element's graphics: a click comes back as the
// command SelectByHandle with the clicked handle.
constexpr const char* kSelectByHandleCallback = "orvoincb ('SelectByHandle')";

// orvrun (editorName), and orvrun (editorName, structure).
plugin::MatlabValue RunEditor(const std::string& editorName);
plugin::MatlabValue RunEditor(const std::string& editorName, const plugin::MatlabValue& structure);

// The assembly m-file name as name (modelFreq) when an assembly is added,
// and as name (modelFreq, properties, editFlag) when it is rebuilt;
// frequency in MHz.
plugin::MatlabValue RunAssemblyFile(const std::string& name, double modelFreq);
plugin::MatlabValue RunAssemblyFile(const std::string& name, double modelFreq,
                                    const plugin::MatlabValue& properties, int editFlag);

// True for MATLAB's empty answer of a cancelled editor.
bool IsEmptyAnswer(const plugin::MatlabValue& answer);

}  // namespace geomod
