#pragma once
// A text file written by the gridding run (the log and the NEC deck). Every
// write and the close are checked: a failure ends the run with an error that
// names the file.

#include <cstdio>
#include <string>

namespace orvsig {

class OutputFile {
public:
    // Opens name for writing (created or emptied); IsOpen tells the result.
    explicit OutputFile(const std::string& name);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Name() const { return name_; }
    // printf into the file; a failed write is an error of the run.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Flushes and closes; a failure is an error of the run.
    void Close();

private:
    std::string name_;
    std::FILE* file_;
};

}  // namespace orvsig
