#include "ThreadBudget.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace orvo {

namespace {

// The runnable scheduling entities of the system now: /proc/loadavg's fourth
// field is "runnable/total" at the moment it is read. -1 without a reading.
int RunnableOfTheSystem() {
    std::FILE* load = std::fopen("/proc/loadavg", "r");
    if (load == nullptr) return -1;
    double averages[3];
    int runnable = 0;
    int total = 0;
    const int read = std::fscanf(load, "%lf %lf %lf %d/%d", &averages[0], &averages[1],
                                 &averages[2], &runnable, &total);
    std::fclose(load);
    return read == 5 ? runnable : -1;
}

// True when the thread's /proc stat shows state R. The state follows the
// command name, which is in parentheses and may hold blanks.
bool IsRunnable(const std::string& statPath) {
    std::FILE* stat = std::fopen(statPath.c_str(), "r");
    if (stat == nullptr) return false;
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    const std::string text = read ? line : "";
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'R';
}

// The runnable threads of this process now, the caller among them: the
// threads of a parallel phase that just ended may not have gone to sleep yet.
int RunnableOfThisProcess() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return 1;
    int runnable = 0;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        if (IsRunnable(std::string("/proc/self/task/") + task->d_name + "/stat")) ++runnable;
    }
    closedir(tasks);
    return std::max(runnable, 1);
}

}  // namespace

int PhaseThreads(double seconds, int most) {
    // Compared before converting: a count of threads beyond the int range
    // means every thread.
    const double share = seconds / kSecondsPerThread;
    if (!(share >= 2.0)) return 1;
    return share >= static_cast<double>(most) ? std::max(most, 1) : static_cast<int>(share);
}

int ElementPhaseThreads(std::int64_t elements, int most) {
    constexpr double kSecondsPerElement = 1e-9;
    return PhaseThreads(static_cast<double>(elements) * kSecondsPerElement, most);
}

int UsableThreads(int most, int cores, int runningElsewhere) {
    return std::max(1, std::min(most, cores - std::max(runningElsewhere, 0)));
}

int UsableThreadsNow(int most) {
    const int runnable = RunnableOfTheSystem();
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    if (runnable < 0 || cores < 1) return most;
    return UsableThreads(most, static_cast<int>(cores), runnable - RunnableOfThisProcess());
}

}  // namespace orvo
