#include "ProgressLine.h"

#include <atomic>
#include <cstdio>

namespace {
// True while marks stand on the console's current line.
std::atomic<bool> lineOpen{false};
}  // namespace

void PrintProgressMark(char mark) {
    std::putchar(mark);
    lineOpen.store(true);
}

void EndProgressLine() {
    lineOpen.store(false);
    std::putchar('\n');
}

void BreakProgressLine() {
    if (lineOpen.exchange(false)) std::putchar('\n');
}
