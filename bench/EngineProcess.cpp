#include "EngineProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

// The peak resident memory (VmHWM, KiB) of a running process; 0 once it
// has exited.
long PeakKilobytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// This process's environment with settings added; a setting replaces a
// variable of the same name.
std::vector<std::string> Environment(const std::vector<std::string>& settings) {
    std::vector<std::string> words;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string word = *variable;
        const std::string name = word.substr(0, word.find('=') + 1);
        const bool replaced =
            std::any_of(settings.begin(), settings.end(),
                        [&](const std::string& s) { return s.rfind(name, 0) == 0; });
        if (!replaced) words.push_back(word);
    }
    words.insert(words.end(), settings.begin(), settings.end());
    return words;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

EngineProcess::EngineProcess(const std::string& path, const std::string& deck,
                             const std::string& out, const std::vector<std::string>& settings) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {path, deck, out};
    std::vector<std::string> environment = Environment(settings);
    std::vector<char*> argv = Pointers(words);
    std::vector<char*> envp = Pointers(environment);
    start_ = std::chrono::steady_clock::now();
    started_ = posix_spawn(&child_, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

EngineRun EngineProcess::Wait() {
    EngineRun run;
    if (!started_) return run;
    started_ = false;
    int status = 0;
    long peak = 0;
    pid_t ended = 0;
    rusage usage{};
    // The rusage of a spawned child would count the memory of this process
    // too: the peak is sampled while the engine runs, every 2 ms, and the
    // wait ends as the engine does (a descriptor of the process wakes the
    // poll), so that the wall time is not rounded up to the next sample.
    const int process = static_cast<int>(syscall(SYS_pidfd_open, child_, 0));
    while ((ended = wait4(child_, &status, WNOHANG, &usage)) == 0) {
        peak = std::max(peak, PeakKilobytes(child_));
        if (process >= 0) {
            pollfd ending{process, POLLIN, 0};
            poll(&ending, 1, 2);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (process >= 0) close(process);
    if (ended != child_) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    run.userSeconds = static_cast<double>(usage.ru_utime.tv_sec) +
                      1e-6 * static_cast<double>(usage.ru_utime.tv_usec);
    run.peakMegabytes = static_cast<double>(peak) / 1024.0;
    run.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

EngineRun RunEngine(const std::string& path, const std::string& deck, const std::string& out,
                    const std::vector<std::string>& settings) {
    return EngineProcess(path, deck, out, settings).Wait();
}

std::string PrintOutWithoutRunTime(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    for (std::string line; std::getline(file, line);) {
        if (line.find("RUN TIME") == std::string::npos) text += line + '\n';
    }
    return text;
}
