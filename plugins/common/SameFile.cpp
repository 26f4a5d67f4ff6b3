#include "SameFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace plugin {

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat firstStatus {};
    struct stat secondStatus {};
    if (::stat(first.c_str(), &firstStatus) == 0 && ::stat(second.c_str(), &secondStatus) == 0)
        return firstStatus.st_dev == secondStatus.st_dev &&
               firstStatus.st_ino == secondStatus.st_ino;
    std::error_code error;
    const auto resolved = [&error](const std::string& name) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(name, error), error);
    };
    const std::filesystem::path firstPath = resolved(first);
    const std::filesystem::path secondPath = resolved(second);
    return !error && firstPath == secondPath;
}

}  // namespace plugin
