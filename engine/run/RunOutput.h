#pragma once
// The two process-wide values of a run: the output file, to which every
// print block of the engine goes (the file named on the command line, else
// the standard output), and the verbose flag of the DB card, which makes the
// ray classes write their debug lines into the output file.
//
// Writes to the output file are checked in one place: the stream keeps an
// error mark from the first write that failed (a full disk, a broken
// device), so CheckOutputFile, called between the frequencies of a run and
// at its end, covers every write since the file was opened.

#include <cstdio>

namespace orvo {

// The run's output file; the standard output until SetOutputFile or
// OpenOutputFile names another. A thread with a print-out stream of its own
// (ThreadStreams.h, a frequency evaluated beside others) gets that one. Not
// owned by the callers.
std::FILE* OutputFile();
// Makes file the run's output file (owned by the caller), also for the
// print blocks of the linear algebra; null restores the standard output.
void SetOutputFile(std::FILE* file);

// Creates the file name (an existing file is overwritten) and makes it the
// run's output file, owned here; false when it cannot be created.
bool OpenOutputFile(const char* name);
// A fatal error (context "RunOutput") when a write to the output file has
// failed.
void CheckOutputFile();
// Flushes the output file, closes the one OpenOutputFile created and
// restores the standard output; a write, flush or close that failed is a
// fatal error, after which the file is closed all the same.
void CloseOutputFile();
// Closes the file OpenOutputFile created without checking it, for a run
// that has already failed; nothing when none is open.
void AbandonOutputFile();

// The verbose flag: 0 at start, set by the DB card.
int Verbose();
void SetVerbose(int flag);

}  // namespace orvo
