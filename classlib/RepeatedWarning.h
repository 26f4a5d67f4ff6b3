#pragma once
// A console warning that an inner loop can raise over and over in one run (a
// quadrature step held at its smallest size, once per integration step):
// only its first occurrence is printed, the later ones are counted, and
// PrintCounts reports the counts at the end of the run. Safe on several
// threads: the parallel matrix fill integrates on all of them.

#include <atomic>
#include <cstdint>

class RepeatedWarning {
public:
    // summary names the warning in the count line. The object registers
    // itself for ResetAll and PrintCounts: give it static storage duration.
    explicit RepeatedWarning(const char* summary);

    RepeatedWarning(const RepeatedWarning&) = delete;
    RepeatedWarning& operator=(const RepeatedWarning&) = delete;

    // Counts one occurrence; true for the first since the start or the last
    // ResetAll, whose lines the caller then prints.
    bool Occur();
    std::int64_t Count() const { return count_.load(); }

    // Every repeated warning back to no occurrence: the start of a run.
    static void ResetAll();
    // For every warning raised more than once, one console line
    // " <summary> : <count> times in this run ".
    static void PrintCounts();

private:
    const char* summary_;
    std::atomic<std::int64_t> count_{0};
};
