#include "OutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ReportError.h"
#include "SameFile.h"

namespace orvsig {

namespace {

namespace fs = std::filesystem;

// What follows the replaced file's name in the name of a temporary file,
// before its inode number (or, where it could not take that name, mkstemp's
// six characters).
constexpr const char* kTemporaryMark = ".orvsig-";
constexpr const char* kUniqueCharacters = "XXXXXX";

// The permissions of the file at target, or those that a plain fopen gives
// a new file; false for an existing file that the user may not write or
// that is no regular file.
bool TakeMode(const std::string& target, mode_t& mode) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        mode = status.st_mode & 0777;
        return S_ISREG(status.st_mode) && ::access(target.c_str(), W_OK) == 0;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
    return true;
}

// The name of the temporary file of target at path once it has taken the
// name that marks it as this plug-in's: target, the mark and the file's
// inode number, which no other file holds. Path itself where it cannot (a
// file system without hard links).
std::string TakeMarkedName(int descriptor, const std::string& target, const std::string& path) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return path;
    const std::string marked = target + kTemporaryMark + std::to_string(status.st_ino);
    if (::link(path.c_str(), marked.c_str()) != 0) return path;
    ::unlink(path.c_str());
    return marked;
}

// A new temporary file beside target, locked for as long as it is open;
// null when none can be made. It is locked before it takes its marked name,
// so that no run cleaning up takes it while it is written. Where the file
// system has no locks it is used unlocked, and where it keeps mkstemp's
// name no later run takes it for abandoned.
std::FILE* CreateTemporary(const std::string& target, std::string& temporaryName) {
    const std::string pattern = target + kTemporaryMark + kUniqueCharacters;
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int descriptor = ::mkostemp(path.data(), O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    ::flock(descriptor, LOCK_EX | LOCK_NB);
    temporaryName = TakeMarkedName(descriptor, target, path.data());
    std::FILE* file = ::fdopen(descriptor, "w");
    if (file == nullptr) {
        ::close(descriptor);
        ::unlink(temporaryName.c_str());
    }
    return file;
}

// Removes the temporary file at path, whose name ends in the number inode,
// when it is one that this plug-in made (that number is its inode number),
// no writer holds its lock, and path still names the file whose lock was
// taken.
void RemoveIfAbandoned(const std::string& path, const std::string& inode) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat held {};
    struct stat named {};
    if (::fstat(descriptor, &held) == 0 && S_ISREG(held.st_mode) &&
        std::to_string(held.st_ino) == inode && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
        ::unlink(path.c_str());
    }
    ::close(descriptor);
}

}  // namespace

OutputFile::OutputFile(const std::string& name) : name_(name), target_(plugin::LinkTarget(name)) {
    if (!target_.empty() && TakeMode(target_, mode_))
        file_ = CreateTemporary(target_, temporaryName_);
}

OutputFile::~OutputFile() {
    if (!file_) return;
    std::remove(temporaryName_.c_str());
    std::fclose(file_);
}

void OutputFile::RemoveAbandoned(const std::string& name) {
    const fs::path target(plugin::LinkTarget(name));
    if (target.empty()) return;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + kTemporaryMark;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string entryName = entry->path().filename().string();
        if (entryName.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string inode = entryName.substr(prefix.size());
        if (!inode.empty() && inode.find_first_not_of("0123456789") == std::string::npos)
            RemoveIfAbandoned(entry->path().string(), inode);
    }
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
    // A second descriptor holds the lock from the close until the file is in
    // place: a run starting meanwhile must not take it for abandoned.
    const int lock = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
    const bool flushed =
        std::fflush(file) == 0 && !std::ferror(file) && ::fchmod(::fileno(file), mode_) == 0;
    const bool closed = std::fclose(file) == 0 && flushed && lock >= 0;
    const bool placed = closed && std::rename(temporaryName_.c_str(), target_.c_str()) == 0;
    if (!placed) std::remove(temporaryName_.c_str());
    if (lock >= 0) ::close(lock);
    if (!placed) ReportError("OutputFile", "Unable to write file %s", name_.c_str());
}

}  // namespace orvsig
