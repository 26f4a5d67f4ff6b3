#include "FrontEnd.h"

#include "HostCalls.h"
#include "MatlabArrays.h"

namespace geomod {

using plugin::CallHostForOutputs;
using plugin::CreateMatlabScalar;
using plugin::CreateMatlabString;
using plugin::MatlabValue;

MatlabValue RunEditor(const std::string& editorName) {
    return CallHostForOutputs("orvrun", {CreateMatlabString(editorName)}, 1)[0];
}

MatlabValue RunEditor(const std::string& editorName, const MatlabValue& structure) {
    return CallHostForOutputs("orvrun", {CreateMatlabString(editorName), structure}, 1)[0];
}

MatlabValue RunAssemblyFile(const std::string& name, double modelFreq) {
    return CallHostForOutputs(name.c_str(), {CreateMatlabScalar(modelFreq)}, 1)[0];
}

MatlabValue RunAssemblyFile(const std::string& name, double modelFreq,
                            const MatlabValue& properties, int editFlag) {
    return CallHostForOutputs(
        name.c_str(), {CreateMatlabScalar(modelFreq), properties, CreateMatlabScalar(editFlag)},
        1)[0];
}

bool IsEmptyAnswer(const MatlabValue& answer) { return answer.Count() == 0; }

}  // namespace geomod
