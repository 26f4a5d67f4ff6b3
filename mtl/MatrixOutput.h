#pragma once
// Where the linear-algebra library writes its print blocks: the settings and
// timing blocks of the linear systems, storages and solvers and the progress
// lines of the iterative solvers. The program that uses the library names
// the stream (the engine hands over its run's output file); until then it is
// the standard output.

#include <cstdio>

namespace orvo {

// The stream of the print blocks, or the calling thread's print-out stream
// where it has one (ThreadStreams.h); not owned by the callers.
std::FILE* MatrixOutput();
// Makes file (owned by the caller) the stream of the print blocks; null
// restores the standard output.
void SetMatrixOutput(std::FILE* file);

}  // namespace orvo
