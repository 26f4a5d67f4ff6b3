#pragma once
// Opening a file that a plug-in reads: only a regular file is opened, so
// that a directory, a device or a pipe named as a file is refused at once
// instead of a read that never ends or never starts.

#include <cstdio>
#include <string>

namespace plugin {

// The regular file at path (symbolic links followed), open for reading;
// null when path names anything else or cannot be opened. Opening does not
// wait on a pipe.
std::FILE* OpenRegularFile(const std::string& path);

}  // namespace plugin
