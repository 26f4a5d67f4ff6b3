/*
 * Keeps the stream and the flag in two unsynchronised variables; a null stream means standard
 * output at each call.
 */
#include "RunOutput.h"

namespace orvo {

namespace {
std::FILE* outputFile = nullptr;
int verboseFlag = 0;
}  // namespace

std::FILE* OutputFile() { return outputFile != nullptr ? outputFile : stdout; }

void SetOutputFile(std::FILE* file) { outputFile = file; }

int Verbose() { return verboseFlag; }

void SetVerbose(int flag) { verboseFlag = flag; }

}  // namespace orvo
