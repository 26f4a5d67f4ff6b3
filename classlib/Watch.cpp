/*
 * Adds up steady-clock differences, in whole milliseconds, over pairs of Start and Stop and hands
 * the sum out in seconds. The state decides what a call does: misuse prints a line and leaves the
 * sum as it is.
 */
#include "Watch.h"

#include <chrono>
#include <cstdio>

#include "Console.h"

Watch::Watch() { Reset(); }

void Watch::Reset() {
    startTick_ = 0;
    accumulatedMilliseconds_ = 0.0;
    state_ = State::kIdle;
}

void Watch::Start() {
    if (state_ == State::kRunning) {
        // The first start is kept.
        ConsolePrint("Watch error - watch is running and received request to start \n");
        return;
    }
    // The sum is left alone, so a restart after Stop adds to it: intervals of 250 and 500 ms read
    // as 0.75 s.
    startTick_ = Tick();
    state_ = State::kRunning;
}

void Watch::Stop() {
    switch (state_) {
        case State::kIdle:
            ConsolePrint("Watch error - Watch is idle and received command to stop \n");
            break;
        case State::kStopped:
            ConsolePrint("Watch error - Watch has stopped and received command to stop \n");
            break;
        case State::kRunning:
            accumulatedMilliseconds_ += static_cast<double>(Tick() - startTick_);
            break;
    }
    // Reached from all three cases, so stopping an idle watch also makes HasRun true, with a sum
    // of 0.
    state_ = State::kStopped;
}

double Watch::Read() {
    if (state_ == State::kIdle) {
        ConsolePrint("Watch error - Watch is idle and received command to read \n");
    } else if (state_ == State::kRunning) {
        ConsolePrint("Watch error - Watch is running and received command to read \n");
    }
    return accumulatedMilliseconds_ * 0.001;
}

std::int64_t Watch::Tick() {
    const auto sinceOrigin = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceOrigin).count();
}
