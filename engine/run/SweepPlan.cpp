#include "SweepPlan.h"

#include <algorithm>

namespace orvo {

namespace {

// a - b, or 0 where b is larger.
std::int64_t Remainder(std::int64_t a, std::int64_t b) { return a > b ? a - b : 0; }

}  // namespace

SweepPlan::SweepPlan(const Sweep& sweep, const Memory& memory, double pieceSeconds) {
    PlanPieces(sweep);
    seconds_ = pieceSeconds * static_cast<double>(pieces_.size());
    copyBytes_ =
        MatrixBytes(memory.unknowns) + memory.blasBuffer + memory.thread + memory.heldOutput;
    const std::int64_t most =
        std::min<std::int64_t>({static_cast<std::int64_t>(std::max(sweep.threads, 0)),
                                static_cast<std::int64_t>(pieces_.size()), CopiesThatFit(memory)});
    // One copy alone would take the pieces one after the other too.
    copies_ = most >= 2 ? static_cast<int>(most) : 0;
}

std::int64_t SweepPlan::MatrixBytes(std::int64_t unknowns) {
    // 16 bytes an element in double precision, 8 in the single copy.
    return 24 * std::max<std::int64_t>(unknowns * unknowns, 1);
}

void SweepPlan::PlanPieces(const Sweep& sweep) {
    const int frequencies = sweep.frequencies - sweep.firstFrequency;
    if (frequencies <= 0) return;
    const int threads = std::max(sweep.threads, 1);
    const int directions = std::max(sweep.directions, 1);
    // Whole frequencies where they keep every thread busy; else runs of
    // directions, each of which fills and factors its frequency again.
    const int runs = frequencies >= threads
                         ? 1
                         : std::min(directions, (threads + frequencies - 1) / frequencies);
    const int length = (directions + runs - 1) / runs;
    for (int k = sweep.firstFrequency; k < sweep.frequencies; ++k) {
        for (int d = 1; d <= directions; d += length) {
            // A plane wave without directions solves none, as on one thread.
            pieces_.push_back(Piece{k, d, std::min(sweep.directions, d + length - 1)});
        }
    }
}

std::int64_t SweepPlan::CopiesThatFit(const Memory& memory) const {
    // The model keeps its own matrices beside the copies.
    const std::int64_t modelBytes = MatrixBytes(memory.unknowns);
    const std::int64_t room = std::min(Remainder(memory.machineMem, modelBytes),
                                       Remainder(memory.addressRoom, modelBytes));
    return room / copyBytes_;
}

}  // namespace orvo
