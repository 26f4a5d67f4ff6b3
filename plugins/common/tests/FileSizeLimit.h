#pragma once
// A full disk for the tests of the plug-ins' writers: the process's file
// size limit held at a number of bytes, so that a write past it fails.

#include <sys/resource.h>

#include <csignal>

namespace plugin {
namespace test {

// Holds the process's file size limit at bytes while it lives, with the
// signal of a write past it ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*signal_)(int);
};

}  // namespace test
}  // namespace plugin
