#include "AddressSpace.h"

#include <omp.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ThreadBudget.h"

namespace orvo {

namespace {

// a + b and count x bytes for sizes of at least 0, at most kNoAddressLimit: a size
// beyond the address space stays beyond it.
std::int64_t Sum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? kNoAddressLimit : sum;
}

std::int64_t Times(std::int64_t count, std::int64_t bytes) {
    std::int64_t product = 0;
    return __builtin_mul_overflow(count, bytes, &product) ? kNoAddressLimit : product;
}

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

const char* SkipSpaces(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    return text;
}

// The power of two of a unit suffix (10 for none), or -1 for no unit.
int UnitShift(char suffix) {
    switch (std::tolower(static_cast<unsigned char>(suffix))) {
        case '\0':
        case 'k':
            return 10;
        case 'b':
            return 0;
        case 'm':
            return 20;
        case 'g':
            return 30;
        default:
            return -1;
    }
}

// The stack and guard sizes the C library gives a thread made without its
// own: the process's stack limit, or the library's default without one.
struct DefaultStack {
    std::int64_t stack = std::int64_t(8) << 20;
    std::int64_t guard = 0;
};

DefaultStack DefaultThreadStack() {
    DefaultStack stack;
    stack.guard = sysconf(_SC_PAGESIZE);
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0) return stack;
    std::size_t size = 0;
    if (pthread_attr_getstacksize(&attributes, &size) == 0 && size > 0) {
        stack.stack = static_cast<std::int64_t>(size);
    }
    if (pthread_attr_getguardsize(&attributes, &size) == 0) {
        stack.guard = static_cast<std::int64_t>(size);
    }
    pthread_attr_destroy(&attributes);
    return stack;
}

}  // namespace

std::int64_t AddressSpaceRoom() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= static_cast<rlim_t>(kNoAddressLimit)) {
        return kNoAddressLimit;
    }
    const std::int64_t mapped = MappedBytes();
    const auto bytes = static_cast<std::int64_t>(limit.rlim_cur);
    return bytes > mapped ? bytes - mapped : 0;
}

std::int64_t StackSizeSetting(const char* text) {
    if (text == nullptr) return -1;
    const char* const number = SkipSpaces(text);
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(number, &end, 10);
    if (errno != 0 || end == number) return -1;
    const char* suffix = SkipSpaces(end);
    const int shift = UnitShift(*suffix);
    if (shift < 0 || (*suffix != '\0' && *SkipSpaces(suffix + 1) != '\0')) return -1;
    // A count of units whose bytes pass 64 bits is no size.
    if (((value << shift) >> shift) != value) return -1;
    const unsigned long long bytes = value << shift;
    return bytes > static_cast<unsigned long long>(kNoAddressLimit)
               ? kNoAddressLimit
               : static_cast<std::int64_t>(bytes);
}

std::vector<int> ThreadCountList(const char* text) {
    std::vector<int> counts;
    if (text == nullptr) return counts;
    const char* next = text;
    for (;;) {
        const char* const number = SkipSpaces(next);
        // strtoul would take a minus sign as a count.
        if (*number == '-') return {};
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(number, &end, 10);
        if (errno != 0 || end == number || value == 0) return {};
        counts.push_back(
            static_cast<int>(std::min<unsigned long long>(value, std::numeric_limits<int>::max())));
        next = SkipSpaces(end);
        if (*next == '\0') return counts;
        if (*next != ',') return {};
        ++next;
    }
}

std::string ThreadCountText(const std::vector<int>& counts) {
    std::string text;
    for (const int count : counts) text += (text.empty() ? "" : ",") + std::to_string(count);
    return text;
}

std::int64_t ThreadsAtOnce(const std::vector<int>& counts) {
    std::int64_t threads = 1;
    for (const int count : counts) threads = Times(threads, std::max(count, 1));
    return threads;
}

std::vector<int> FitThreadCounts(std::vector<int> counts, std::int64_t threads) {
    for (int& count : counts) {
        const int own = count;
        count = 1;
        const std::int64_t others = ThreadsAtOnce(counts);
        count = static_cast<int>(
            std::max<std::int64_t>(1, std::min<std::int64_t>(own, threads / others)));
    }
    return counts;
}

std::int64_t PoolStackBytes() {
    std::int64_t stack = StackSizeSetting(std::getenv("OMP_STACKSIZE"));
    if (stack < 0) stack = StackSizeSetting(std::getenv("GOMP_STACKSIZE"));
    const DefaultStack fallback = DefaultThreadStack();
    // The run-time cannot set a stack below the least a thread may have.
    if (stack < static_cast<std::int64_t>(PTHREAD_STACK_MIN)) stack = fallback.stack;
    const std::int64_t page = sysconf(_SC_PAGESIZE);
    const std::int64_t pages = stack / page + (stack % page != 0 ? 1 : 0);
    return Sum(Times(pages, page), fallback.guard);
}

std::int64_t ThreadBytes() { return Sum(PoolStackBytes(), kThreadHeapBytes); }

std::int64_t RunBytes(int poolThreads, int blasThreads, std::int64_t threadBytes) {
    const std::int64_t pool = std::max(poolThreads, 1);
    const std::int64_t buffers = std::max<std::int64_t>(pool, blasThreads) + pool;
    return Sum(Times(buffers, kBlasBufferBytes),
               Times(pool - 1, std::max<std::int64_t>(threadBytes, 0)));
}

int ThreadsThatFit(int wanted, std::int64_t room, std::int64_t threadBytes) {
    // The main thread's two buffers; each further thread's two, stack and
    // heap.
    const std::int64_t mainThread = RunBytes(1, 1, threadBytes);
    if (wanted <= 0 || room < mainThread) return 0;
    const std::int64_t perThread = Sum(mainThread, std::max<std::int64_t>(threadBytes, 0));
    return static_cast<int>(std::min<std::int64_t>(wanted, 1 + (room - mainThread) / perThread));
}

int StartPoolThreads() {
    if (AddressSpaceRoom() == kNoAddressLimit) return 0;
    int started = 0;
#pragma omp parallel num_threads(omp_get_max_threads()) reduction(+ : started)
    started = 1;
    KeepPoolThreads(started);
    return started;
}

}  // namespace orvo
