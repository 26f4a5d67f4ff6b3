#pragma once
// The engine orvo run as a child process by the benchmarks: started on a deck
// with its console sent to /dev/null, optionally with extra environment
// settings (OMP_NUM_THREADS=1, say), and waited for with its wall time and
// peak resident memory.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

struct EngineRun {
    double seconds = 0.0;
    // The CPU time of the engine's threads in user mode.
    double userSeconds = 0.0;
    double peakMegabytes = 0.0;
    bool completed = false;
};

class EngineProcess {
public:
    // Starts orvo (the binary at path) on deck, its print-out into out;
    // settings are "NAME=value" words added to this process's environment.
    EngineProcess(const std::string& path, const std::string& deck, const std::string& out,
                  const std::vector<std::string>& settings = {});
    // Waits for the end: wall time since the start, user time, the peak
    // memory sampled from /proc while it ran, and whether it exited 0.
    EngineRun Wait();

private:
    pid_t child_ = 0;
    bool started_ = false;
    std::chrono::steady_clock::time_point start_;
};

// Starts orvo and waits for it.
EngineRun RunEngine(const std::string& path, const std::string& deck, const std::string& out,
                    const std::vector<std::string>& settings = {});

// The print-out in the file at path, its run time line left out: the one
// line that may differ between two runs of a deck.
std::string PrintOutWithoutRunTime(const std::string& path);
