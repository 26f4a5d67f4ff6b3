#pragma once
// Whether two file names name one file, so that a plug-in never writes over
// a file it reads under another of its names.

#include <string>

namespace plugin {

// Whether first and second, each taken from the working directory, name one
// file: where both exist, the same file on its device (a symbolic link or a
// hard link is one more name of a file, under any folder); otherwise the same
// path once resolved.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace plugin
