#pragma once
// Capturing what the engine's classes print: into a scratch file handed to a
// print member, or as the run's output file while an OutputCapture lives.

#include <cstdio>
#include <string>

#include "RunOutput.h"

namespace orvo {
namespace test {

// Everything written to file, read from its start; the file is closed.
inline std::string ReadBack(std::FILE* file) {
    std::string text;
    if (file == nullptr) return text;
    std::fflush(file);
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
}

// The text print(file) writes into a scratch file.
template <typename Print>
std::string Captured(Print print) {
    std::FILE* file = std::tmpfile();
    print(file);
    return ReadBack(file);
}

// Makes a scratch file the run's output file while it lives. The one
// definition of the engine's tests (the driver's tests use it too).
class OutputCapture {
public:
    OutputCapture() : file_(std::tmpfile()) { SetOutputFile(file_); }
    ~OutputCapture() {
        SetOutputFile(nullptr);
        if (file_ != nullptr) std::fclose(file_);
    }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // What was printed so far; the capture goes on.
    std::string Text() const {
        std::string text;
        if (file_ == nullptr) return text;
        std::fflush(file_);
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
        return text;
    }

private:
    std::FILE* file_;
};

}  // namespace test
}  // namespace orvo
