// The model's undo history keeps its files in a folder under TEMP. The
// tests give it the system's temporary folder when the environment names
// none, before any model is made.
#include <cstdlib>
#include <filesystem>

namespace {

const bool kTempNamed = [] {
    return setenv("TEMP", std::filesystem::temp_directory_path().c_str(), 0) == 0;
}();

}  // namespace
