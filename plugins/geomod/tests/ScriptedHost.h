#pragma once
// The host of the tests that drive the model editor's classes without a MEX
// host: MATLAB's functions as the editor calls them through the bridge
// (CallHost), with the dialogs recorded and the front end's m-files
// answered from the test's script.

#include <map>
#include <string>
#include <vector>

#include "MatlabValue.h"

namespace geomod {
namespace test {

// One dialog shown through questdlg: its title and message.
struct Dialog {
    std::string title;
    std::string message;
};

class ScriptedHost {
public:
    // The host of the test binary, emptied by Reset.
    static ScriptedHost& Instance();

    void Reset();
    // The answer that the next calls of function name give (orvrun for the
    // element editors).
    void Answer(const std::string& name, const plugin::MatlabValue& answer);

    const std::vector<Dialog>& Dialogs() const { return dialogs_; }
    // The arguments of every call of function name, in order.
    std::vector<std::vector<plugin::MatlabValue>> CallsOf(const std::string& name) const;

    std::vector<plugin::MatlabValue> Call(const std::string& name,
                                          const std::vector<plugin::MatlabValue>& arguments,
                                          int outputCount);

private:
    std::vector<Dialog> dialogs_;
    std::vector<std::pair<std::string, std::vector<plugin::MatlabValue>>> calls_;
    std::map<std::string, plugin::MatlabValue> answers_;
};

}  // namespace test
}  // namespace geomod
