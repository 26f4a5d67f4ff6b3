#include "OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <vector>

#include "ReportError.h"

namespace orvsig {

namespace {

// A new file beside name, with the permissions a plain fopen would give
// it (mkstemp makes it private); null when it cannot be made.
std::FILE* OpenTemporary(const std::string& name, std::string& temporaryName) {
    std::vector<char> pattern(name.begin(), name.end());
    const std::string suffix = ".XXXXXX";
    pattern.insert(pattern.end(), suffix.begin(), suffix.end());
    pattern.push_back('\0');
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) return nullptr;
    temporaryName = pattern.data();
    const mode_t mask = umask(0);
    umask(mask);
    std::FILE* file = fchmod(descriptor, 0666 & ~mask) == 0 ? fdopen(descriptor, "w") : nullptr;
    if (file == nullptr) {
        close(descriptor);
        std::remove(temporaryName.c_str());
    }
    return file;
}

}  // namespace

OutputFile::OutputFile(const std::string& name)
    : name_(name), file_(OpenTemporary(name, temporaryName_)) {}

OutputFile::~OutputFile() {
    if (!file_) return;
    std::fclose(file_);
    std::remove(temporaryName_.c_str());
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
    const bool closed = std::fclose(file) == 0 && flushed;
    if (!closed || std::rename(temporaryName_.c_str(), name_.c_str()) != 0) {
        std::remove(temporaryName_.c_str());
        ReportError("OutputFile", "Unable to write file %s", name_.c_str());
    }
}

}  // namespace orvsig
