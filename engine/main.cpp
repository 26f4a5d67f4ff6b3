// The console engine orvo. Exit codes: 0 after a completed run and after -h
// or --help, 1 for every failure (the usage text without a deck, an unknown
// option, a file that cannot be opened or written, every fatal error).
#include "AddressSpace.h"
#include "EngineEntry.h"

int main(int argc, char** argv) {
    // The pool's stacks before any matrix (AddressSpaceThreads.cpp fitted the
    // thread count to the limit before main).
    orvo::StartPoolThreads();
    return orvo::RunOrvo(argc, argv);
}
