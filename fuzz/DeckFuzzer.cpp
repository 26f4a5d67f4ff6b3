// Fuzzing target of the deck reader: every input is a deck, run by the
// engine's entry with the default settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvo::fuzz::RunEngineOn(std::string(reinterpret_cast<const char*>(data), size), std::nullopt);
    return 0;
}
