#include "MatrixOutput.h"

#include "ThreadStreams.h"

namespace orvo {

namespace {

std::FILE* matrixOutput = nullptr;

}  // namespace

std::FILE* MatrixOutput() {
    if (std::FILE* held = CurrentThreadStreams().printOut) return held;
    return matrixOutput != nullptr ? matrixOutput : stdout;
}

void SetMatrixOutput(std::FILE* file) { matrixOutput = file; }

}  // namespace orvo
