/*
 * Collects warning lines per thread. Holds link through outer_ into a stack whose newest member
 * receives the lines from Keep.
 */
#include "SolverWarningHold.h"

#include "MatrixOutput.h"

namespace orvo {

namespace {

// The hold of each thread; null where none holds.
thread_local SolverWarningHold* currentHold = nullptr;

}  // namespace

SolverWarningHold::SolverWarningHold() : outer_(currentHold) { currentHold = this; }

SolverWarningHold::~SolverWarningHold() {
    // Release has already unlinked a released hold, so this test fails for it and its destructor
    // neither prints nor changes the chain.
    if (currentHold == this) {
        currentHold = outer_;
        std::fputs(lines_.c_str(), MatrixOutput());
    }
}

void SolverWarningHold::Release(std::FILE* out) {
    SolverWarningHold* hold = currentHold;
    if (hold == nullptr) return;
    currentHold = hold->outer_;
    std::fputs(hold->lines_.c_str(), out);
    hold->lines_.clear();
}

bool SolverWarningHold::Keep(const std::string& line) {
    if (currentHold == nullptr) return false;
    currentHold->lines_ += line;
    return true;
}

}  // namespace orvo
