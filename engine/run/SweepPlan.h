#pragma once
// The plan of a sweep side by side (Interface_Sweep.cpp): its pieces, how
// many copies of the model take them, and the work and memory these take.
// A piece is a frequency, or a run of the incidence directions of one where
// the frequencies are fewer than the threads. A copy is planned only where
// everything it needs fits beside the model: its matrices, the buffer that
// BLAS maps for the thread that factors them, that thread's stack and heap,
// and the print-out it holds back; within the configured memory (MachineMem) and within what the
// process's address space has left.

#include <cstdint>
#include <limits>
#include <vector>

namespace orvo {

class SweepPlan {
public:
    // The incidence directions first..last (1-based) of frequency (0-based
    // in the sweep).
    struct Piece {
        int frequency = 0;
        int first = 1;
        int last = 1;
    };

    // The frequencies firstFrequency..frequencies-1 (0-based) that pieces
    // take (a sweep that starts on a factored matrix leaves its first
    // frequency to the model: 1), each with directions right-hand sides (0
    // where a plane wave has none), for at most threads threads.
    struct Sweep {
        int firstFrequency = 0;
        int frequencies = 1;
        int directions = 1;
        int threads = 1;
    };

    // What a copy takes, in bytes, and the room it may take it from; every
    // figure 64-bit. unknowns is the order of the model's matrix (0 without
    // wires).
    struct Memory {
        std::int64_t unknowns = 0;
        std::int64_t machineMem = std::numeric_limits<std::int64_t>::max();
        std::int64_t addressRoom = std::numeric_limits<std::int64_t>::max();
        std::int64_t blasBuffer = 0;
        std::int64_t thread = 0;
        std::int64_t heldOutput = 0;
    };

    // pieceSeconds is the work of one piece (seconds of one thread).
    SweepPlan(const Sweep& sweep, const Memory& memory, double pieceSeconds);

    const std::vector<Piece>& Pieces() const { return pieces_; }
    // The copies of the model (one per thread) the pieces run on beside the
    // model; 0 where they run on the model alone.
    int Copies() const { return copies_; }
    // The bytes one copy takes.
    std::int64_t CopyBytes() const { return copyBytes_; }
    // The work of every piece (seconds of one thread).
    double Seconds() const { return seconds_; }

    // The bytes of a model's matrices of unknowns unknowns: the matrix and
    // its single-precision copy.
    static std::int64_t MatrixBytes(std::int64_t unknowns);

private:
    void PlanPieces(const Sweep& sweep);
    std::int64_t CopiesThatFit(const Memory& memory) const;

    std::vector<Piece> pieces_;
    int copies_ = 0;
    std::int64_t copyBytes_ = 0;
    double seconds_ = 0.0;
};

}  // namespace orvo
