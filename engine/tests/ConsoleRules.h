#pragma once
// What the console of every run of the engine keeps to, for the driver tests
// and the fuzzing targets alike: a run that fails (exit code 1) says why on
// a line of its own that starts with "ERROR" ("Control File Error" for the
// configuration file), no message sticks to the progress marks of a fill,
// and no field object is left on loan ("Leaky field").

#include <sstream>
#include <string>

namespace orvo {
namespace test {

inline bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The first rule the console of a run with the exit code breaks, or an
// empty text when it keeps to them all.
inline std::string BrokenConsoleRule(const std::string& console, int exitCode) {
    bool saysError = false;
    std::istringstream lines(console);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("Leaky field") != std::string::npos) {
            return "a field is left on loan: " + line;
        }
        const bool marks = !line.empty() && (line[0] == '.' || line[0] == '*');
        if (marks && line.find_first_not_of(line[0]) != std::string::npos) {
            return "a message sticks to the progress marks: " + line;
        }
        saysError =
            saysError || StartsWith(line, "ERROR") || StartsWith(line, "Control File Error");
    }
    if (exitCode != 0 && exitCode != 1) return "exit code " + std::to_string(exitCode);
    if (exitCode == 1 && !saysError) return "the failed run does not say ERROR";
    if (exitCode == 0 && saysError) return "the completed run says ERROR";
    return std::string();
}

}  // namespace test
}  // namespace orvo
