#pragma once
// Stopwatch behind every timing report: accumulates the wall time between
// Start and Stop over any number of intervals. Misuse (stopping an idle
// watch, reading a running one, ...) prints a "Watch error" line on the
// standard output and the program goes on.

#include <cstdint>

class Watch {
public:
    Watch();

    // Back to idle with nothing accumulated.
    void Reset();
    void Start();
    void Stop();
    // The accumulated time in seconds; a running watch gives the time without
    // its current interval.
    double Read();
    // False while idle (neither started nor stopped since the last reset).
    bool HasRun() const { return state_ != State::kIdle; }
    // Read, or 0 for a watch that never ran: the time of a phase that was
    // never asked for (a preconditioner that a direct solver leaves unused).
    double ReadIfRun() { return HasRun() ? Read() : 0.0; }

private:
    enum class State { kIdle, kStopped, kRunning };

    // Wall time in whole milliseconds from a fixed origin.
    static std::int64_t Tick();

    std::int64_t startTick_;
    double accumulatedMilliseconds_;
    State state_;
};
