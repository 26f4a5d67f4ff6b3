// Fuzzing target of the configuration reader: every input is a
// configuration file, read by the first solution of a small deck (two
// dipoles, one the mirror image of the other, so that the symmetric
// linear systems are built too).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzRun.h"

namespace {

const char* const kDeck =
    "CM two dipoles, mirror images of each other\n"
    "CE\n"
    "GW 1 5 0 0.1 -0.25 0 0.1 0.25 0.001\n"
    "GX 100 010\n"
    "GE\n"
    "EX 0 1 3 0 1 0\n"
    "EX 0 101 3 0 1 0\n"
    "FR 0 1 0 0 299.7925\n"
    "XQ\n"
    "EN\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvo::fuzz::RunEngineOn(kDeck, std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
