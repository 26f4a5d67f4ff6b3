#include "ProgressLine.h"

#include <atomic>
#include <cstdio>

#include "Console.h"

namespace {
// True while marks stand on the console's current line.
std::atomic<bool> lineOpen{false};
}  // namespace

void PrintProgressMark(char mark) {
    ConsolePrint("%c", mark);
    lineOpen.store(true);
}

void EndProgressLine() {
    lineOpen.store(false);
    ConsolePrint("\n");
}

void BreakProgressLine() {
    if (lineOpen.exchange(false)) ConsolePrint("\n");
}
