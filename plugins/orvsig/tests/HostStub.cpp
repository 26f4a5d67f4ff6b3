// The host of the tests that drive the gridding classes directly: what the
// plug-in prints on the host's console is collected.
#include "HostStub.h"

#include "ReportError.h"

namespace orvsig {
namespace test {

std::string& HostOutput() {
    static std::string output;
    return output;
}

}  // namespace test
}  // namespace orvsig

void HostPrint(const char* text) { orvsig::test::HostOutput() += text; }
