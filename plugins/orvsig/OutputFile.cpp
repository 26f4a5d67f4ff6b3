#include "OutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ReportError.h"

namespace orvsig {

namespace {

namespace fs = std::filesystem;

// What follows the replaced file's name in the name of a temporary file,
// before mkstemp's six characters.
constexpr const char* kTemporaryMark = ".orvsig-";
constexpr std::size_t kUniqueCharacters = 6;
// The most symbolic links followed, as the system does before it gives up
// on a loop.
constexpr int kMostLinks = 40;
// Tries at a temporary file that a run cleaning up took for abandoned
// between its making and its locking.
constexpr int kMostTries = 100;

// The file that a write to name reaches, which need not exist yet: name
// with the symbolic links of its last part followed. Empty for a loop.
std::string FollowLinks(const std::string& name) {
    fs::path path(name);
    std::error_code error;
    for (int hop = 0; fs::is_symlink(path, error); ++hop) {
        const fs::path target = fs::read_symlink(path, error);
        if (error || hop == kMostLinks) return {};
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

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

// A new temporary file beside target, locked for as long as it is open;
// null when none can be made. Where the file system has no locks the file
// is used unlocked, and no later run takes it for abandoned.
std::FILE* CreateTemporary(const std::string& target, std::string& temporaryName) {
    const std::string pattern = target + kTemporaryMark + std::string(kUniqueCharacters, 'X');
    for (int attempt = 0; attempt < kMostTries; ++attempt) {
        std::vector<char> path(pattern.begin(), pattern.end());
        path.push_back('\0');
        const int descriptor = ::mkostemp(path.data(), O_CLOEXEC);
        if (descriptor < 0) return nullptr;
        const bool taken = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat status {};
        if (!taken && ::fstat(descriptor, &status) == 0 && status.st_nlink > 0) {
            std::FILE* file = ::fdopen(descriptor, "w");
            if (file == nullptr) {
                ::close(descriptor);
                ::unlink(path.data());
                return nullptr;
            }
            temporaryName = path.data();
            return file;
        }
        // The run cleaning up removes it.
        ::close(descriptor);
    }
    return nullptr;
}

// Removes the temporary file at path when no writer holds its lock, and
// path still names the file whose lock was taken.
void RemoveIfAbandoned(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat held {};
    struct stat named {};
    if (::fstat(descriptor, &held) == 0 && S_ISREG(held.st_mode) &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
        ::unlink(path.c_str());
    }
    ::close(descriptor);
}

}  // namespace

OutputFile::OutputFile(const std::string& name) : name_(name), target_(FollowLinks(name)) {
    if (!target_.empty() && TakeMode(target_, mode_))
        file_ = CreateTemporary(target_, temporaryName_);
}

OutputFile::~OutputFile() {
    if (!file_) return;
    std::remove(temporaryName_.c_str());
    std::fclose(file_);
}

void OutputFile::RemoveAbandoned(const std::string& name) {
    const fs::path target(FollowLinks(name));
    if (target.empty()) return;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + kTemporaryMark;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string entryName = entry->path().filename().string();
        if (entryName.size() == prefix.size() + kUniqueCharacters &&
            entryName.compare(0, prefix.size(), prefix) == 0) {
            RemoveIfAbandoned(entry->path().string());
        }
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
