#include "SameFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace plugin {

namespace {

// The most symbolic links followed, as the system does before it gives up
// on a loop.
constexpr int kMostLinks = 40;

}  // namespace

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat firstStatus {};
    struct stat secondStatus {};
    if (::stat(first.c_str(), &firstStatus) == 0 && ::stat(second.c_str(), &secondStatus) == 0)
        return firstStatus.st_dev == secondStatus.st_dev &&
               firstStatus.st_ino == secondStatus.st_ino;
    // weakly_canonical stops at a link that leads to no file yet.
    const std::string firstTarget = LinkTarget(first);
    const std::string secondTarget = LinkTarget(second);
    if (firstTarget.empty() || secondTarget.empty()) return false;
    std::error_code error;
    const auto resolved = [&error](const std::string& name) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(name, error), error);
    };
    const std::filesystem::path firstPath = resolved(firstTarget);
    const std::filesystem::path secondPath = resolved(secondTarget);
    return !error && firstPath == secondPath;
}

std::string LinkTarget(const std::string& name) {
    std::filesystem::path path(name);
    std::error_code error;
    for (int hop = 0; std::filesystem::is_symlink(path, error); ++hop) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error || hop == kMostLinks) return {};
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

}  // namespace plugin
