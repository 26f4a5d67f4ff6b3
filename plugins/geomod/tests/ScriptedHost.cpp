#include "ScriptedHost.h"

#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ReportError.h"

namespace geomod {
namespace test {

ScriptedHost& ScriptedHost::Instance() {
    static ScriptedHost host;
    return host;
}

void ScriptedHost::Reset() {
    dialogs_.clear();
    calls_.clear();
    answers_.clear();
}

void ScriptedHost::Answer(const std::string& name, const plugin::MatlabValue& answer) {
    answers_[name] = answer;
}

std::vector<std::vector<plugin::MatlabValue>> ScriptedHost::CallsOf(const std::string& name) const {
    std::vector<std::vector<plugin::MatlabValue>> found;
    for (const auto& call : calls_) {
        if (call.first == name) found.push_back(call.second);
    }
    return found;
}

std::vector<plugin::MatlabValue> ScriptedHost::Call(
    const std::string& name, const std::vector<plugin::MatlabValue>& arguments, int outputCount) {
    calls_.emplace_back(name, arguments);
    if (name == "questdlg") {
        dialogs_.push_back(
            Dialog{plugin::ExtractString(arguments.at(1)), plugin::ExtractString(arguments.at(0))});
    }
    std::vector<plugin::MatlabValue> outputs(static_cast<std::size_t>(outputCount));
    const auto answer = answers_.find(name);
    if (answer != answers_.end() && outputCount > 0) outputs[0] = answer->second;
    return outputs;
}

}  // namespace test
}  // namespace geomod

namespace plugin {

void CallHost(const char* name, const std::vector<MatlabValue>& arguments) {
    geomod::test::ScriptedHost::Instance().Call(name, arguments, 0);
}

std::vector<MatlabValue> CallHostForOutputs(const char* name,
                                            const std::vector<MatlabValue>& arguments,
                                            int outputCount) {
    return geomod::test::ScriptedHost::Instance().Call(name, arguments, outputCount);
}

}  // namespace plugin

void HostPrint(const char*) {}
