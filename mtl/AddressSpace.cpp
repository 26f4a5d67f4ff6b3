#include "AddressSpace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace orvo {

namespace {

// The bytes the process has mapped (the first figure of /proc/self/statm,
// in pages); 0 where it cannot be read.
std::int64_t MappedBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    long long pages = 0;
    const int read = std::fscanf(statm, "%lld", &pages);
    std::fclose(statm);
    return read == 1 ? pages * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

std::int64_t AddressSpaceRoom() {
    constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= static_cast<rlim_t>(kUnlimited)) {
        return kUnlimited;
    }
    const std::int64_t mapped = MappedBytes();
    const auto bytes = static_cast<std::int64_t>(limit.rlim_cur);
    return bytes > mapped ? bytes - mapped : 0;
}

std::int64_t ThreadBytes() {
    constexpr std::int64_t kDefaultStackBytes = std::int64_t(8) << 20;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kDefaultStackBytes + kThreadHeapBytes;
    }
    return static_cast<std::int64_t>(limit.rlim_cur) + kThreadHeapBytes;
}

int ThreadsThatFit(int wanted, std::int64_t room, std::int64_t threadBytes) {
    const std::int64_t perThread = 2 * kBlasBufferBytes + std::max<std::int64_t>(threadBytes, 0);
    return static_cast<int>(std::min<std::int64_t>(std::max(wanted, 0), room / perThread));
}

}  // namespace orvo
