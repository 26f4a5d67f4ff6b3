#pragma once
// The results plug-in loaded into the test host, afresh for each test, and
// the print-outs that the engine made for the tests (the orvres_printout
// tests of ctest make them).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MexHost.h"
#include "PrintoutText.h"

namespace orvres {
namespace test {

// True for an empty answer field ([] or a field left unset).
inline bool IsEmpty(const mxArray* value) {
    return value == nullptr || mxGetNumberOfElements(value) == 0;
}

inline std::string PrintoutPath(const std::string& name) {
    return std::string(ORVRES_PRINTOUTS) + "/" + name;
}

class HostSession : public testing::Test {
protected:
    void SetUp() override { plugin_ = std::make_unique<mexhost::Plugin>(ORVRES_PLUGIN); }
    void TearDown() override { plugin_.reset(); }

    template <typename... Arrays>
    mexhost::CallResult Call(Arrays... arguments) {
        return plugin_->Call(1, mexhost::Arguments(std::move(arguments)...));
    }

    // Extracts the print-out name (made by the engine) and checks that the
    // call answered.
    mexhost::CallResult Extract(const std::string& name) {
        mexhost::CallResult result =
            Call(mexhost::Text("extract"), mexhost::Text(PrintoutPath(name)));
        EXPECT_EQ(result.error, "") << "run the orvres_printout tests of ctest first";
        EXPECT_FALSE(result.escaped);
        return result;
    }

    std::unique_ptr<mexhost::Plugin> plugin_;
};

}  // namespace test
}  // namespace orvres
