/*
 * Formats text into a temporary file held by a ReplacementFile and reports each failed write or
 * close as an error. A caller checks IsOpen after construction, prints, then calls Close, the only
 * step here that gives the text its final name.
 */
#include "OutputFile.h"

#include <cstdarg>
#include <cstdio>

#include "ReportError.h"

namespace orvsig {

namespace {

// What follows the replaced file's name in the name of a temporary file.
constexpr const char* kTemporaryMark = ".orvsig-";

}  // namespace

OutputFile::OutputFile(const std::string& name) : name_(name), file_(name, kTemporaryMark) {}

void OutputFile::RemoveAbandoned(const std::string& name) {
    plugin::ReplacementFile::RemoveAbandoned(name, kTemporaryMark);
}

void OutputFile::Print(const char* format, ...) {
    if (!file_.IsOpen()) {
        ReportError("OutputFile", "Unable to write file %s", name_.c_str());
        return;
    }
    va_list args;
    va_start(args, format);
    const int written = std::vfprintf(file_.Stream(), format, args);
    va_end(args);
    if (written < 0 || std::ferror(file_.Stream())) {
        ReportError("OutputFile", "Unable to write file %s", name_.c_str());
    }
}

void OutputFile::Close() {
    if (!file_.IsOpen()) return;
    const bool finished = file_.Finish();
    // Place runs only after Finish succeeds, so an incompletely written file does not replace the
    // earlier one.
    if (!(finished && file_.Place()))
        ReportError("OutputFile", "Unable to write file %s", name_.c_str());
}

}  // namespace orvsig
