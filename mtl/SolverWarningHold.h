#pragma once
// Holds back the print-out lines (MatrixOutput) of the solver warnings
// reported on the calling thread while it lives, so that a solve printed
// before the heading of the results it gives (the FREQUENCY block of its
// frequency) has its warnings printed under that heading (Release) and not
// among the results before it. The console lines are not held: they come as
// the solve meets the fault. What is still held when the hold ends is
// printed then, so that no warning is lost.

#include <cstdio>
#include <string>

namespace orvo {

class SolverWarningHold {
public:
    SolverWarningHold();
    ~SolverWarningHold();

    SolverWarningHold(const SolverWarningHold&) = delete;
    SolverWarningHold& operator=(const SolverWarningHold&) = delete;

    // Prints the lines that the calling thread's hold keeps to out (not
    // owned) and ends the holding: later warnings are printed as they come.
    // Nothing without a hold.
    static void Release(std::FILE* out);
    // The calling thread's hold keeps line; false where none holds.
    static bool Keep(const std::string& line);

private:
    std::string lines_;
    SolverWarningHold* outer_;
};

}  // namespace orvo
