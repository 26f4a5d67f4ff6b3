#pragma once
// Runs the engine's entry in-process on one fuzzing input, as the command
// line "orvo [-cconfig.cfg] deck.nec out.txt" does, inside a scratch
// directory of the process: the deck, the configuration file, the output
// file and whatever side files the run makes (spstat.dat, matrix files) are
// removed after every run. The console goes to a file there too, and the
// run is checked against what every run of the engine must keep to; a
// breach aborts, which the fuzzer reports as a crash with its input.

#include <optional>
#include <string>

namespace orvo {
namespace fuzz {

// The exit code of the run of deck with the configuration file config (none:
// the default settings).
int RunEngineOn(const std::string& deck, const std::optional<std::string>& config);

}  // namespace fuzz
}  // namespace orvo
