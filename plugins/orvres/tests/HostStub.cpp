// The host of the tests that drive the plug-in's classes directly: what is
// printed is collected, and the host functions called are counted.
#include "HostStub.h"

#include "HostCalls.h"
#include "ReportError.h"

namespace orvres {
namespace test {

std::string& HostOutput() {
    static std::string output;
    return output;
}

std::vector<std::string>& HostFunctionsCalled() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace test
}  // namespace orvres

void HostPrint(const char* text) { orvres::test::HostOutput() += text; }

void plugin::CallHost(const char* name, const std::vector<MatlabValue>&) {
    orvres::test::HostFunctionsCalled().push_back(name);
}
