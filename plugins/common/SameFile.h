#pragma once
// Whether two file names name one file, so that a plug-in never writes over
// a file it reads under another of its names.

#include <string>

namespace plugin {

// Whether first and second, each taken from the working directory, name one
// file: where both exist, the same file on its device (a symbolic link or a
// hard link is one more name of a file, under any folder); otherwise the same
// path once each name's LinkTarget is resolved (links to one file not made
// yet are one file). A loop of links names no file.
bool IsSameFile(const std::string& first, const std::string& second);

// The file that a write to name reaches, which need not exist yet: name with
// the symbolic links of its last part followed. Empty for a loop.
std::string LinkTarget(const std::string& name);

}  // namespace plugin
