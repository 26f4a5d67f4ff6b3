#include "ThreadStreams.h"

namespace {
thread_local ThreadStreams current;
}  // namespace

const ThreadStreams& CurrentThreadStreams() { return current; }

void SetThreadStreams(const ThreadStreams& streams) { current = streams; }
