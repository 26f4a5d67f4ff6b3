/*
 * Decides whether a name stands for an assembly m-file in the installation's tree. IsAssemblyFile
 * asks AssemblyRoot for the start folder and IsValidAssemblyName for the form of the name, and
 * only then lets Search walk down from the root. A missing root, a bad name or an unreadable
 * folder ends in false, not in an exception.
 */
#include "AssemblyFolders.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace geomod {

namespace fs = std::filesystem;

namespace {

// MATLAB's longest function name.
constexpr std::size_t kMaxNameLength = 63;

// Searches folder and its subfolders for name.m or name.p; visited holds
// the real folders seen.
bool Search(const fs::path& folder, const std::string& name, std::set<fs::path>& visited) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    // The canonical path makes a folder reached through a link equal to the folder itself, so a
    // second visit ends here.
    if (error || !visited.insert(real).second) return false;
    for (const char* extension : {".m", ".p"}) {
        if (fs::is_regular_file(real / (name + extension), error)) return true;
    }
    for (fs::directory_iterator entry(real, error), end; !error && entry != end;
         entry.increment(error)) {
        // The error left by is_directory does not end the loop, since increment sets it anew
        // before the condition reads it.
        const std::string entryName = entry->path().filename().string();
        if (entryName == "protected" || !entry->is_directory(error)) continue;
        if (Search(entry->path(), name, visited)) return true;
    }
    return false;
}

}  // namespace

std::string AssemblyRoot() {
    const char* installDir = std::getenv("VAZEDIRIZ2");
    if (installDir == nullptr || *installDir == '\0') return std::string();
    std::string root(installDir);
    if (root.back() == '/') root.pop_back();
    return root + "/matlab/input/assembly";
}

bool IsValidAssemblyName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // The cast matters because isalpha and isalnum are undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

bool IsAssemblyFile(const std::string& name) {
    const std::string root = AssemblyRoot();
    if (root.empty() || !IsValidAssemblyName(name)) return false;
    std::set<fs::path> visited;
    return Search(root, name, visited);
}

}  // namespace geomod
