// The plan of a sweep side by side: its pieces over frequencies and
// incidence directions for a count of threads, and the copies of the model
// that the memory (MachineMem and the address space left) holds, each with
// its matrices, its thread's BLAS buffer, stack and heap, and its held
// print-out.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

#include "SweepPlan.h"

namespace orvo {
namespace {

// A piece as (frequency, first direction, last direction).
using PieceTuple = std::tuple<int, int, int>;

std::vector<PieceTuple> Tuples(const std::vector<SweepPlan::Piece>& pieces) {
    std::vector<PieceTuple> tuples;
    for (const SweepPlan::Piece& p : pieces) tuples.emplace_back(p.frequency, p.first, p.last);
    return tuples;
}

// The pieces of frequencies firstFrequency..frequencies-1, whole or in runs
// of directions, and the copies (one per thread, at most one per piece, none
// where only one could serve) with memory to spare.
TEST(SweepPlan, PiecesAndCopiesOverFrequenciesDirectionsAndThreads) {
    const struct {
        const char* name;
        SweepPlan::Sweep sweep;
        std::vector<PieceTuple> pieces;
        int copies;
    } cases[] = {
        {"one frequency after a factored matrix, ten directions", {1, 1, 10, 8}, {}, 0},
        {"one frequency after a factored matrix, one direction", {1, 1, 1, 8}, {}, 0},
        {"one frequency, ten directions on eight threads",
         {0, 1, 10, 8},
         {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}, {0, 7, 8}, {0, 9, 10}},
         5},
        {"a second frequency after a factored matrix, ten directions",
         {1, 2, 10, 8},
         {{1, 1, 2}, {1, 3, 4}, {1, 5, 6}, {1, 7, 8}, {1, 9, 10}},
         5},
        {"two frequencies after a factored matrix, four directions on four threads",
         {1, 3, 4, 4},
         {{1, 1, 2}, {1, 3, 4}, {2, 1, 2}, {2, 3, 4}},
         4},
        {"more frequencies than threads: whole frequencies",
         {0, 7, 3, 6},
         {{0, 1, 3}, {1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 1, 3}, {5, 1, 3}, {6, 1, 3}},
         6},
        {"three frequencies, one direction", {0, 3, 1, 8}, {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}}, 3},
        {"a plane wave without directions", {0, 2, 0, 8}, {{0, 1, 0}, {1, 1, 0}}, 2},
        {"one thread", {0, 4, 1, 1}, {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}}, 0},
        {"no threads", {0, 2, 1, 0}, {{0, 1, 1}, {1, 1, 1}}, 0},
        {"the last frequency only", {0, 1, 1, 8}, {{0, 1, 1}}, 0},
    };
    for (const auto& c : cases) {
        const SweepPlan plan(c.sweep, SweepPlan::Memory(), 0.5);
        EXPECT_EQ(Tuples(plan.Pieces()), c.pieces) << c.name;
        EXPECT_EQ(plan.Copies(), c.copies) << c.name;
        EXPECT_DOUBLE_EQ(plan.Seconds(), 0.5 * static_cast<double>(c.pieces.size())) << c.name;
    }
}

// A copy of a 100-unknown model takes 24 x 100^2 bytes of matrices, a
// BLAS buffer of 128 MiB, a thread's stack and heap of 72 MiB and a held
// print-out of 16 MiB: 226732416 bytes.
// The model's own matrices (240000 bytes) stay beside the copies. Twelve
// frequencies on eight threads.
TEST(SweepPlan, CopiesOnlyWhereTheirMemoryFits) {
    constexpr std::int64_t kModel = 240000;
    constexpr std::int64_t kCopy = 226732416;
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* name;
        std::int64_t unknowns;
        std::int64_t machineMem;
        std::int64_t addressRoom;
        int copies;
    } cases[] = {
        {"no limits", 100, kMost, kMost, 8},
        {"MachineMem for three copies", 100, kModel + 3 * kCopy, kMost, 3},
        {"MachineMem a byte short of three copies", 100, kModel + 3 * kCopy - 1, kMost, 2},
        {"address space for three copies", 100, kMost, kModel + 3 * kCopy, 3},
        {"address space for one copy", 100, kMost, kModel + kCopy, 0},
        {"the smaller of the two holds", 100, kModel + 5 * kCopy, kModel + 4 * kCopy, 4},
        {"no address space left", 100, kMost, 0, 0},
        {"MachineMem below the model's own matrices", 100, kModel - 1, kMost, 0},
        {"MachineMem 7e6 for 396 unknowns", 396, 7000000, kMost, 0},
    };
    for (const auto& c : cases) {
        SweepPlan::Memory memory;
        memory.unknowns = c.unknowns;
        memory.machineMem = c.machineMem;
        memory.addressRoom = c.addressRoom;
        memory.blasBuffer = std::int64_t(128) << 20;
        memory.thread = std::int64_t(72) << 20;
        memory.heldOutput = std::int64_t(16) << 20;
        const SweepPlan plan({0, 12, 1, 8}, memory, 1.0);
        EXPECT_EQ(plan.Copies(), c.copies) << c.name;
        EXPECT_EQ(plan.Pieces().size(), 12u) << c.name;
    }
    SweepPlan::Memory memory;
    memory.unknowns = 100;
    memory.blasBuffer = std::int64_t(128) << 20;
    memory.thread = std::int64_t(72) << 20;
    memory.heldOutput = std::int64_t(16) << 20;
    EXPECT_EQ(SweepPlan({0, 12, 1, 8}, memory, 1.0).CopyBytes(), kCopy);
}

}  // namespace
}  // namespace orvo
