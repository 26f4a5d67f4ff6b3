// The console engine orvo. Exit codes: 0 after a completed run and after -h
// or --help, 1 for every failure (the usage text without a deck, an unknown
// option, a file that cannot be opened or written, every fatal error).
#include "EngineEntry.h"

int main(int argc, char** argv) { return orvo::RunOrvo(argc, argv); }
