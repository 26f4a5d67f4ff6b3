#include "ProgressLine.h"

#include <atomic>
#include <cstdio>

#include "Console.h"
#include "ThreadStreams.h"

namespace {
// True while marks stand on the console's current line: the process's
// console, and a thread's console of its own.
std::atomic<bool> lineOpen{false};
thread_local std::atomic<bool> threadLineOpen{false};

std::atomic<bool>& LineOpen() {
    return CurrentThreadStreams().console != nullptr ? threadLineOpen : lineOpen;
}
}  // namespace

void PrintProgressMark(char mark) {
    ConsolePrint("%c", mark);
    LineOpen().store(true);
}

void EndProgressLine() {
    LineOpen().store(false);
    ConsolePrint("\n");
}

void BreakProgressLine() {
    if (LineOpen().exchange(false)) ConsolePrint("\n");
}
