#pragma once
// A line-oriented reader of text files written by the system or the user:
// reads lines of at most 256 characters into a String, searches forward for a
// line, skips lines and scans a line with ScanFields; the results plug-in's
// build can also hold the last line back for the next reading operation. A
// file opened for writing refuses every reading operation with a warning;
// writing goes through Stream directly.

#include <cstdio>

#include "String.h"

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Closes the stream when one is open.
    ~File();

    // Opens name with mode "rt", "tr", "rb" or "br" (reading) or "wt", "tw",
    // "wb" or "bw" (writing). Another mode is refused with a warning. Returns 1
    // on success, 0 on failure.
    int Open(const String& name, const char* mode);

    // Reads the next line into line; 1 when a whole line was read, 0 at the
    // end of the file, for a line of 256 characters or more, for a write-only
    // file and for a file that is not open. In the results plug-in's build a
    // last line without its line end reads as an empty line (0).
    int ReadLine(String& line);
    // Reads forward to the first line that contains text; 1 when found and
    // read whole (that line is then LastLine), else 0.
    int SearchForLine(const String& text);
    // Skips n lines; 1, or 0 when a read failed on the way.
    int MoveDown(int n);
    // Reads the next line and scans it with ScanFields into targets (float*,
    // int* or String*, one per conversion); returns the number of fields
    // converted.
    template <typename... Targets>
    int Read(const char* format, Targets*... targets) {
        return ReadFields(format, {ScanTarget(targets)...});
    }

#ifdef CLASSLIB_ORVRES
    // Holds the last line back: the next ReadLine, SearchForLine, MoveDown or
    // Read gets it again. 1, or 0 for a write-only file. Holding back twice
    // without a read in between is a reader's fault: it ends the host's call
    // (HostCallError).
    int RewindLine();
#endif

    // The line most recently read.
    const String& LastLine() const { return lastLine_; }
    // The stream; null until a successful Open.
    std::FILE* Stream() const { return stream_; }

private:
    // Warns that operation is refused on a write-only file; true then.
    bool RefuseWriteOnly(const char* operation) const;
    int ReadFields(const char* format, std::initializer_list<ScanTarget> targets);
    void Close();

    std::FILE* stream_ = nullptr;
    String lastLine_;
    int writeOnly_ = 0;
    // 1 while the last line is held back for the next reading operation.
    int heldBack_ = 0;
};
