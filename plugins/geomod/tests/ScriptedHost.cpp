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

namespace {

// line (X, Y, ...) with matrices of several rows draws one line per column
// and answers a column of their handles, as MATLAB does: the scripted
// handle, then the next numbers.
plugin::MatlabValue LineHandles(const plugin::MatlabValue& scripted, const plugin::MatlabValue& x) {
    if (scripted.Count() != 1 || x.Rows() < 2 || x.Columns() < 2) return scripted;
    std::vector<double> handles(x.Columns());
    for (std::size_t i = 0; i < handles.size(); ++i)
        handles[i] = plugin::ExtractDouble(scripted) + static_cast<double>(i);
    return plugin::MatlabValue::Column(handles);
}

}  // namespace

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
    if (name == "line" && outputCount > 0 && !arguments.empty())
        outputs[0] = LineHandles(outputs[0], arguments[0]);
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

// The scripted host keeps no graphics: every handle it answered names one.
std::vector<bool> ExistingGraphics(const std::vector<double>& handles) {
    return std::vector<bool>(handles.size(), true);
}

}  // namespace plugin

void HostPrint(const char*) {}
