#include "MatrixOutput.h"

namespace orvo {

namespace {

std::FILE* matrixOutput = nullptr;

}  // namespace

std::FILE* MatrixOutput() { return matrixOutput != nullptr ? matrixOutput : stdout; }

void SetMatrixOutput(std::FILE* file) { matrixOutput = file; }

}  // namespace orvo
