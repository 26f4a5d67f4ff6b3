#include "AssemblyFiles.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "MexSession.h"

namespace geomod {
namespace test {

namespace fs = std::filesystem;

AssemblyFiles::AssemblyFiles(const std::vector<std::string>& files) {
    root_ = (fs::temp_directory_path() / ("geomod-install-" + std::to_string(::getpid()))).string();
    folder_ = root_ + "/matlab/input/assembly";
    fs::remove_all(root_);
    fs::create_directories(folder_);
    for (const std::string& file : files) {
        const fs::path path = fs::path(folder_) / file;
        if (file.back() == '/') {
            fs::create_directories(path);
        } else {
            fs::create_directories(path.parent_path());
            std::ofstream(path) << "% assembly m-file\n";
        }
    }
    // The editor's settings file as the user's last Exit left it: the
    // dialogs in the current folder, sequential runs, the zBuffer renderer,
    // the grid and the loads, sources and ground shown. The installation
    // has none of the front end's GUI callbacks.
    fs::create_directories(root_ + "/config");
    fs::create_directories(root_ + "/user/orvo");
    const std::string here = fs::current_path().string();
    std::ofstream(root_ + "/user/orvo/gui.cfg")
        << here << "\n"
        << here << "\n1\n0\n1\n0\n0\n0\n0\n1\n1\n0\n0\n1\n1\n1\n";
    ::setenv("VAZEDIRIZ2", root_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ + "/user").c_str(), 1);
    mexhost::MexSession::Instance().DefaultAnswer("which", mexhost::ArrayPtr(mxCreateString("")));
    mexhost::MexSession::Instance().DefaultAnswer("pwd",
                                                  mexhost::ArrayPtr(mxCreateString(here.c_str())));
}

AssemblyFiles::~AssemblyFiles() {
    mexhost::MexSession::Instance().DefaultAnswer("which", nullptr);
    mexhost::MexSession::Instance().DefaultAnswer("pwd", nullptr);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("VAZEDIRIZ2");
    std::error_code error;
    fs::remove_all(root_, error);
}

}  // namespace test
}  // namespace geomod
