#pragma once
// Helpers of the card file tests: decks written to and read from the test's
// scratch folder.

#include <string>
#include <vector>

namespace geomod {
namespace test {

// A path for name in the test binary's scratch folder (made when missing).
std::string ScratchPath(const std::string& name);
// The whole text of a file; empty when it cannot be read.
std::string ReadText(const std::string& path);
// Writes text to path.
void WriteText(const std::string& path, const std::string& text);
// Runs program with the arguments (no shell); its exit status, -1 when it
// did not end normally.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace test
}  // namespace geomod
