#pragma once
// The console of the tests' host, and helpers shared by the gridding tests.

#include <string>

namespace orvsig {
namespace test {

// Everything printed on the host's console so far.
std::string& HostOutput();

}  // namespace test
}  // namespace orvsig
