#include "OutputFile.h"

#include <cstdarg>

#include "ReportError.h"

namespace orvsig {

OutputFile::OutputFile(const std::string& name)
    : name_(name), file_(std::fopen(name.c_str(), "w")) {}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
}

void OutputFile::Print(const char* format, ...) {
    if (!file_) {
        ReportError("OutputFile", "Unable to write file %s", name_.c_str());
        return;
    }
    va_list args;
    va_start(args, format);
    const int written = std::vfprintf(file_, format, args);
    va_end(args);
    if (written < 0 || std::ferror(file_)) {
        ReportError("OutputFile", "Unable to write file %s", name_.c_str());
    }
}

void OutputFile::Close() {
    if (!file_) return;
    std::FILE* file = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    if (std::fclose(file) != 0 || !flushed) {
        ReportError("OutputFile", "Unable to write file %s", name_.c_str());
    }
}

}  // namespace orvsig
