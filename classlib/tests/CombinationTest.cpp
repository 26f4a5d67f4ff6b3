/*
 * Checks a set of counters that step together like an odometer through every tuple of a range.
 * Next moves to the following tuple and returns true once there is none left, so a caller uses the
 * starting tuple before the first call.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Combination.h"
#include "ReportError.h"

namespace {

TEST(Combination, OdometerSequence) {
    Combination combination(1, 3, 2);
    // The start (1, 1) is recorded here because the loop below moves on before it records.
    std::vector<std::pair<int, int>> seen{{combination[1], combination[2]}};
    while (!combination.Next()) seen.emplace_back(combination[1], combination[2]);
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2},
                                                       {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    EXPECT_EQ(seen, expected);
    // Exhausted: stays at (3, 3).
    EXPECT_TRUE(combination.Next());
    EXPECT_EQ(combination[1], 3);
    EXPECT_EQ(combination[2], 3);
}

TEST(Combination, CountsEveryTupleOnce) {
    // 0..4 over three counters: 5^3 states.
    Combination combination(0, 4, 3);
    int states = 1;
    int withEqualNeighbours = combination.HasEqualNeighbours() ? 1 : 0;
    while (!combination.Next()) {
        ++states;
        if (combination.HasEqualNeighbours()) ++withEqualNeighbours;
    }
    EXPECT_EQ(states, 125);
    // Tuples with no two adjacent equal: 5 x 4 x 4.
    EXPECT_EQ(withEqualNeighbours, 125 - 80);
}

TEST(Combination, IndexOutsideIsAnError) {
    const Combination combination(1, 3, 2);
    // Counters are numbered 1 and 2; the cases are both neighbours of that range and a negative
    // index.
    for (int index : {0, 3, -1}) {
        testing::internal::CaptureStderr();
        EXPECT_THROW(combination[index], FatalError);
        EXPECT_EQ(
            testing::internal::GetCapturedStderr(),
            "ERROR Combination : Accessing invalid array location " + std::to_string(index) + "\n");
    }
}

}  // namespace
