#pragma once
// A scratch installation directory with an assembly folder tree, set as
// VAZEDIRIZ2 while it lives.

#include <string>
#include <vector>

namespace geomod {
namespace test {

class AssemblyFiles {
public:
    // Makes <scratch>/matlab/input/assembly with the files (paths relative
    // to it; a path ending in '/' is a folder) and the user's settings file
    // user/orvo/gui.cfg, and sets VAZEDIRIZ2 and XDG_CONFIG_HOME; the host
    // answers that no front-end callback exists, and pwd with the process's
    // folder.
    explicit AssemblyFiles(const std::vector<std::string>& files);
    // Removes the tree and unsets both.
    ~AssemblyFiles();
    AssemblyFiles(const AssemblyFiles&) = delete;
    AssemblyFiles& operator=(const AssemblyFiles&) = delete;

    const std::string& Root() const { return root_; }
    const std::string& AssemblyFolder() const { return folder_; }

private:
    std::string root_;
    std::string folder_;
};

}  // namespace test
}  // namespace geomod
