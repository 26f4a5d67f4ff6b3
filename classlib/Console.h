#pragma once
// The console of the process: progress lines, warnings and the other
// messages of the classes. It is the standard output unless a deliverable
// moves it: the engine moves it to the standard error while its print-out
// takes the standard output. Every print is flushed at once, so a console
// redirected to a file shows each line as soon as it is complete.

#include <cstdio>

// The console stream (not owned by the callers): the calling thread's own
// where it has one (ThreadStreams.h).
std::FILE* Console();
// Makes stream the console (owned by the caller); null restores the
// standard output.
void SetConsole(std::FILE* stream);
// Prints on the console as printf does, then flushes it.
void ConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
