#include "Console.h"

#include <atomic>
#include <cstdarg>

#include "ThreadStreams.h"

namespace {
// Null stands for the standard output. Read by the threads of a parallel
// fill while they print their marks.
std::atomic<std::FILE*> console{nullptr};
}  // namespace

std::FILE* Console() {
    if (std::FILE* held = CurrentThreadStreams().console) return held;
    std::FILE* stream = console.load();
    return stream != nullptr ? stream : stdout;
}

void SetConsole(std::FILE* stream) { console.store(stream); }

void ConsolePrint(const char* format, ...) {
    std::FILE* stream = Console();
    va_list args;
    va_start(args, format);
    std::vfprintf(stream, format, args);
    va_end(args);
    std::fflush(stream);
}
