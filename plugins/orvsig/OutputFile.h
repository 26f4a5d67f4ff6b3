#pragma once
// A text file written by the gridding run (the log and the NEC deck). It is
// written to a temporary file beside its name and takes the name's place
// only when closed: a run that fails leaves the file of an earlier run as it
// was. Every write and the close are checked: a failure ends the run with an
// error that names the file.

#include <cstdio>
#include <string>

namespace orvsig {

class OutputFile {
public:
    // Opens a new temporary file beside name for writing; IsOpen tells the
    // result.
    explicit OutputFile(const std::string& name);
    // Removes the temporary file unless Close put it in place.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Name() const { return name_; }
    // printf into the file; a failed write is an error of the run.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Flushes and closes, then puts the file in place of name; a failure is
    // an error of the run.
    void Close();

private:
    std::string name_;
    std::string temporaryName_;
    std::FILE* file_ = nullptr;
};

}  // namespace orvsig
