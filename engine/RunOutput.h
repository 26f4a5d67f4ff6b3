#pragma once
// The two process-wide values of a run: the output file, to which every
// print block of the engine goes (the file named on the command line, else
// the standard output), and the verbose flag of the DB card, which makes the
// ray classes write their debug lines into the output file.

#include <cstdio>

namespace orvo {

// The run's output file; the standard output until SetOutputFile names
// another. Not owned by the callers: the engine's entry closes it.
std::FILE* OutputFile();
// Makes file the run's output file; null restores the standard output.
void SetOutputFile(std::FILE* file);

// The verbose flag: 0 at start, set by the DB card.
int Verbose();
void SetVerbose(int flag);

}  // namespace orvo
