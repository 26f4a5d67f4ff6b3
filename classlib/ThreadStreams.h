#pragma once
// The streams that one thread prints to instead of the process's own: a
// frequency of a sweep that is evaluated beside others holds its print-out,
// console lines and error lines back in memory until every frequency before
// it has been written out. A thread without streams of its own prints to the
// process's (the run's output file, the console, the standard error).

#include <cstdio>

struct ThreadStreams {
    std::FILE* printOut = nullptr;
    std::FILE* console = nullptr;
    std::FILE* errors = nullptr;
};

// The calling thread's streams; a null member stands for the process's own.
const ThreadStreams& CurrentThreadStreams();
// Makes streams (borrowed: they must outlive their use) the calling thread's;
// a default ThreadStreams gives the thread the process's streams again.
void SetThreadStreams(const ThreadStreams& streams);
