#pragma once
// Helpers of the driver tests: a scratch directory, the engine program run on
// a command line with its console, output file and exit code, and checks that
// a text holds given lines.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrintCapture.h"
#include "RunOutput.h"

namespace orvo {
namespace test {

// A fresh directory under the system's temporary directory, removed with the
// object.
class ScratchDirectory {
public:
    ScratchDirectory() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("orvo-driver-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes text into the file name of the directory; its full path.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// What one run of the engine left behind.
struct EngineRun {
    int exitCode;
    std::string console;
};

// What one run of the engine wrote on its standard output and on its
// standard error, apart.
struct EngineStreams {
    int exitCode;
    std::string standardOutput;
    std::string standardError;
};

// Runs the engine in directory with the arguments (already quoted where
// needed); its standard output and standard error are collected apart.
inline EngineStreams RunEngineStreams(const std::filesystem::path& directory,
                                      const std::string& arguments) {
    const std::filesystem::path output = directory / "stdout.txt";
    const std::filesystem::path errors = directory / "stderr.txt";
    const std::string command = "cd '" + directory.string() + "' && '" ORVO_BINARY "' " +
                                arguments + " > '" + output.string() + "' 2> '" + errors.string() +
                                "'";
    const int status = std::system(command.c_str());
    EngineStreams run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(output),
                      ReadFile(errors)};
    std::filesystem::remove(output);
    std::filesystem::remove(errors);
    return run;
}

// Runs the engine in directory with the arguments (already quoted where
// needed); the console (standard output and error) is collected.
inline EngineRun RunEngine(const std::filesystem::path& directory, const std::string& arguments) {
    const std::filesystem::path console = directory / "console.txt";
    const std::string command = "cd '" + directory.string() + "' && '" ORVO_BINARY "' " +
                                arguments + " > '" + console.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EngineRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(console)};
    std::filesystem::remove(console);
    return run;
}

inline std::string FixturePath(const std::string& name) {
    return std::string(ORVO_TEST_DATA) + "/" + name;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(line);
    return lines;
}

// The print-out without its run-time line, the one line that differs from
// run to run.
inline std::string WithoutRunTime(const std::string& output) {
    std::string result;
    for (const std::string& line : SplitLines(output)) {
        if (line.compare(0, 11, " RUN TIME =") != 0) result += line + "\n";
    }
    return result;
}

// The print-out without the lines that differ from run to run: the run time
// and the iterative technique's solution times ("... time ... = ...").
inline std::string WithoutTimes(const std::string& printOut) {
    std::string kept;
    for (const std::string& line : SplitLines(printOut)) {
        const bool timed =
            line.find('=') != std::string::npos &&
            (line.find("time") != std::string::npos || line.find("TIME") != std::string::npos ||
             line.find("Time") != std::string::npos);
        if (!timed) kept += line + "\n";
    }
    return kept;
}

// Success when block occurs in text as consecutive whole lines.
inline testing::AssertionResult HasBlock(const std::string& text,
                                         const std::vector<std::string>& block) {
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t start = 0; start + block.size() <= lines.size(); ++start) {
        std::size_t matched = 0;
        while (matched < block.size() && lines[start + matched] == block[matched]) ++matched;
        if (matched == block.size()) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "missing the block starting \"" << block.front() << "\" in:\n"
           << text;
}

// Success when every line of lines occurs in text, in this order.
inline testing::AssertionResult HasLinesInOrder(const std::string& text,
                                                const std::vector<std::string>& expected) {
    const std::vector<std::string> lines = SplitLines(text);
    std::size_t next = 0;
    for (const std::string& line : lines) {
        if (next < expected.size() && line == expected[next]) ++next;
    }
    if (next == expected.size()) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "missing the line \"" << expected[next] << "\" (in this order) in:\n"
           << text;
}

}  // namespace test
}  // namespace orvo
