#include "ReplacementFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "SameFile.h"

namespace plugin {

namespace {

namespace fs = std::filesystem;

// What follows the mark in the name of a temporary file that could not take
// its inode number's name: mkstemp's six characters.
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
// name that marks it as a writer's: target, the mark and the file's inode
// number, which no other file holds. Path itself where it cannot (a file
// system without hard links).
std::string TakeMarkedName(int descriptor, const std::string& marked, const std::string& path) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return path;
    const std::string name = marked + std::to_string(status.st_ino);
    if (::link(path.c_str(), name.c_str()) != 0) return path;
    ::unlink(path.c_str());
    return name;
}

// A new temporary file named after marked, locked for as long as it is
// open; null when none can be made. It is locked before it takes its marked
// name, so that no writer cleaning up takes it while it is written. Where
// the file system has no locks it is used unlocked, and where it keeps
// mkstemp's name no later writer takes it for abandoned.
std::FILE* CreateTemporary(const std::string& marked, std::string& temporaryName) {
    const std::string pattern = marked + kUniqueCharacters;
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int descriptor = ::mkostemp(path.data(), O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    ::flock(descriptor, LOCK_EX | LOCK_NB);
    temporaryName = TakeMarkedName(descriptor, marked, path.data());
    std::FILE* file = ::fdopen(descriptor, "w");
    if (file == nullptr) {
        ::close(descriptor);
        ::unlink(temporaryName.c_str());
    }
    return file;
}

// Removes the temporary file at path, whose name ends in the number inode,
// when it is one that a writer made (that number is its inode number), no
// writer holds its lock, and path still names the file whose lock was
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

ReplacementFile::ReplacementFile(const std::string& name, const std::string& mark)
    : target_(LinkTarget(name)) {
    if (!target_.empty() && TakeMode(target_, mode_))
        stream_ = CreateTemporary(target_ + mark, temporaryName_);
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Discard() {
    const bool made = stream_ != nullptr || finished_;
    if (stream_ != nullptr) std::fclose(stream_);
    if (made) std::remove(temporaryName_.c_str());
    if (lock_ >= 0) ::close(lock_);
    stream_ = nullptr;
    lock_ = -1;
    finished_ = false;
}

bool ReplacementFile::Finish() {
    if (stream_ == nullptr) return false;
    // A second descriptor holds the lock from the close until the file is
    // in place: a writer starting meanwhile must not take it for abandoned.
    lock_ = ::fcntl(::fileno(stream_), F_DUPFD_CLOEXEC, 0);
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_) &&
                         ::fchmod(::fileno(stream_), mode_) == 0;
    const bool closed = std::fclose(stream_) == 0 && flushed && lock_ >= 0;
    stream_ = nullptr;
    finished_ = true;
    if (!closed) Discard();
    return closed;
}

bool ReplacementFile::Place() {
    const bool placed = finished_ && std::rename(temporaryName_.c_str(), target_.c_str()) == 0;
    // A file in place is no longer the writer's to remove.
    if (placed) finished_ = false;
    Discard();
    return placed;
}

void ReplacementFile::RemoveAbandoned(const std::string& name, const std::string& mark) {
    const fs::path target(LinkTarget(name));
    if (target.empty()) return;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + mark;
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

}  // namespace plugin
