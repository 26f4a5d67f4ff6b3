#pragma once
// Helpers of the card file tests: decks written to and read from the test's
// scratch folder.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace geomod {

class ORVOFile;

namespace test {

// A path for name in the running test's scratch folder (made when missing).
std::string ScratchPath(const std::string& name);
// The whole text of a file; empty when it cannot be read.
std::string ReadText(const std::string& path);
// Writes text to path.
void WriteText(const std::string& path, const std::string& text);
// Runs program with the arguments (no shell); its exit status, -1 when it
// did not end normally.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// What may stand where a file to read is named but is no regular file,
// each made at a path by make: a folder, a link to a device (/dev/zero,
// which never ends) and a pipe (whose opening waits for a writer).
struct NotAFile {
    const char* name;
    std::function<void(const std::string&)> make;
};
const std::vector<NotAFile>& NotRegularFiles();

// The cards that write puts on a new card file.
std::string CardsOf(const std::function<void(ORVOFile&)>& write);
// The text that write puts in a new structure file.
std::string RecordOf(const std::function<void(std::FILE*)>& write);

// A scratch file holding text, open for reading while the object lives.
class RecordInput {
public:
    explicit RecordInput(const std::string& text);
    ~RecordInput();
    RecordInput(const RecordInput&) = delete;
    RecordInput& operator=(const RecordInput&) = delete;
    std::FILE* File() const { return file_; }

private:
    std::FILE* file_;
};

}  // namespace test
}  // namespace geomod
