#pragma once
// The host of the tests that drive the plug-in's classes directly.

#include <string>
#include <vector>

namespace orvres {
namespace test {

// What the plug-in printed on the host's console so far.
std::string& HostOutput();
// The names of the host functions it called so far.
std::vector<std::string>& HostFunctionsCalled();

}  // namespace test
}  // namespace orvres
