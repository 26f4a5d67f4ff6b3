#pragma once
// A text file written by the gridding run (the log and the NEC deck). It is
// written to a temporary file beside the file it replaces and takes that
// file's place only when closed: a run that fails leaves the file of an
// earlier run as it was, and of two runs at once on one name each puts a
// whole file in place. The file replaced keeps its permissions, a symbolic
// link is written through to the file it leads to, and a file that the user
// may not write is refused as opening it would be. Every write and the close
// are checked: a failure ends the run with an error that names the file.

#include <string>

#include "ReplacementFile.h"

namespace orvsig {

class OutputFile {
public:
    // Opens a new temporary file beside the file that name leads to, for
    // writing; IsOpen tells the result (false too for an existing file that
    // the user may not write, or that is no regular file). The temporary
    // file is removed unless Close put it in place.
    explicit OutputFile(const std::string& name);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Name() const { return name_; }
    // printf into the file; a failed write is an error of the run.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Flushes, gives the file its permissions and closes it, then puts it in
    // place; a failure is an error of the run.
    void Close();

    // Removes the temporary files of name that runs killed while writing
    // left (ReplacementFile::RemoveAbandoned).
    static void RemoveAbandoned(const std::string& name);

private:
    std::string name_;
    plugin::ReplacementFile file_;
};

}  // namespace orvsig
