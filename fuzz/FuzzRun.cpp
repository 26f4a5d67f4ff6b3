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

#include "ConsoleRules.h"
#include "EngineEntry.h"
#include "ReportError.h"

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
// and the standard output, with the engine's error lines, goes to the file
// console.txt in it (the sanitizers' reports stay on the standard error).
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
        SetErrorStream(stdout);
    }
    ~RunSurroundings() {
        SetErrorStream(nullptr);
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
    const std::string broken =
        test::BrokenConsoleRule(ReadFile(scratch.Path() / "console.txt"), exitCode);
    if (!broken.empty()) {
        std::fprintf(stderr, "The run breaks a console rule: %s\n", broken.c_str());
        std::abort();
    }
    scratch.Clear();
    return exitCode;
}

}  // namespace fuzz
}  // namespace orvo
