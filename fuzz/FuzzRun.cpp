#include "FuzzRun.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "EngineEntry.h"

namespace orvo {
namespace fuzz {

namespace {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary directory for the life of
// the process.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "orvo-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const fs::path& Path() const { return path_; }
    // Removes everything a run left.
    void Clear() const {
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_, ignored)) {
            fs::remove_all(entry.path(), ignored);
        }
    }

private:
    fs::path path_;
};

const ScratchDirectory& Scratch() {
    static const ScratchDirectory scratch;
    return scratch;
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// For the length of a run: the working directory is the scratch directory
// and the standard output goes to the file console.txt in it.
class RunSurroundings {
public:
    explicit RunSurroundings(const fs::path& directory)
        : previousDirectory_(fs::current_path()), savedOutput_(::dup(STDOUT_FILENO)) {
        fs::current_path(directory);
        std::fflush(stdout);
        const int console = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (console < 0 || savedOutput_ < 0) std::abort();
        ::dup2(console, STDOUT_FILENO);
        ::close(console);
    }
    ~RunSurroundings() {
        std::fflush(stdout);
        ::dup2(savedOutput_, STDOUT_FILENO);
        ::close(savedOutput_);
        fs::current_path(previousDirectory_);
    }
    RunSurroundings(const RunSurroundings&) = delete;
    RunSurroundings& operator=(const RunSurroundings&) = delete;

private:
    fs::path previousDirectory_;
    int savedOutput_;
};

bool StartsWith(const std::string& line, const char* start) { return line.rfind(start, 0) == 0; }

// What every run keeps to: exit code 0 or 1; a failed run says why on a
// console line of its own that starts with ERROR (Control File Error for
// the configuration file); no field object is left on loan.
void CheckRun(int exitCode, const std::string& console) {
    if (exitCode != 0 && exitCode != 1) std::abort();
    bool saysError = false;
    std::istringstream lines(console);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("Leaky field") != std::string::npos) std::abort();
        saysError =
            saysError || StartsWith(line, "ERROR") || StartsWith(line, "Control File Error");
    }
    if (exitCode == 1 && !saysError) std::abort();
}

}  // namespace

int RunEngineOn(const std::string& deck, const std::optional<std::string>& config) {
    const ScratchDirectory& scratch = Scratch();
    WriteFile(scratch.Path() / "deck.nec", deck);
    std::vector<const char*> arguments = {"orvo"};
    if (config) {
        WriteFile(scratch.Path() / "config.cfg", *config);
        arguments.push_back("-cconfig.cfg");
    }
    arguments.push_back("deck.nec");
    arguments.push_back("out.txt");
    int exitCode = 0;
    {
        const RunSurroundings surroundings(scratch.Path());
        exitCode = RunOrvo(static_cast<int>(arguments.size()), arguments.data());
    }
    CheckRun(exitCode, ReadFile(scratch.Path() / "console.txt"));
    scratch.Clear();
    return exitCode;
}

}  // namespace fuzz
}  // namespace orvo
