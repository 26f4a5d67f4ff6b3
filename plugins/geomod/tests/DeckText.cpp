/*
 * Gives each running test a scratch folder and carries text between files there and the code under
 * test. CardsOf and RecordOf hand a new file to a callback and return what it wrote, while
 * RecordInput goes the other way and offers given text as an open file. Their file names are
 * fixed, so a second call in the same test overwrites the file of the first.
 */
#include "DeckText.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ORVOFile.h"

namespace geomod {
namespace test {

std::string ScratchPath(const std::string& name) {
    // One folder per test: ctest runs the tests of this binary side by side.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = GEOMOD_SCRATCH;
    // Outside a running test there is no test info, and the path then lies directly in the scratch
    // root.
    if (test != nullptr) folder /= std::string(test->test_suite_name()) + "." + test->name();
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit ends the child without running the exit handlers or
        // flushing the stdio buffers it copied from the test process.
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

const std::vector<NotAFile>& NotRegularFiles() {
    static const std::vector<NotAFile> kinds = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    return kinds;
}

std::string CardsOf(const std::function<void(ORVOFile&)>& write) {
    const std::string path = ScratchPath("cards.nec");
    {
        // The inner block destroys the deck before the file is read back, so that its text is
        // complete.
        ORVOFile deck;
        deck.Open(path.c_str(), "wt");
        write(deck);
    }
    return ReadText(path);
}

std::string RecordOf(const std::function<void(std::FILE*)>& write) {
    const std::string path = ScratchPath("record.str");
    std::FILE* file = std::fopen(path.c_str(), "w");
    write(file);
    std::fclose(file);
    return ReadText(path);
}

RecordInput::RecordInput(const std::string& text) {
    const std::string path = ScratchPath("record-in.str");
    WriteText(path, text);
    file_ = std::fopen(path.c_str(), "r");
}

RecordInput::~RecordInput() {
    if (file_ != nullptr) std::fclose(file_);
}

}  // namespace test
}  // namespace geomod
