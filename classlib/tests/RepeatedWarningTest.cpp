#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "RepeatedWarning.h"

namespace {

RepeatedWarning tested("Tested warning");
RepeatedWarning quiet("Quiet warning");

TEST(RepeatedWarning, OnlyTheFirstOccurrenceOfARunPrints) {
    RepeatedWarning::ResetAll();
    EXPECT_TRUE(tested.Occur());
    EXPECT_FALSE(tested.Occur());
    EXPECT_FALSE(tested.Occur());
    EXPECT_EQ(tested.Count(), 3);
    RepeatedWarning::ResetAll();
    EXPECT_EQ(tested.Count(), 0);
    EXPECT_TRUE(tested.Occur());
}

// One line per warning raised more than once; a single occurrence was
// printed in full and needs no count.
TEST(RepeatedWarning, CountsOfTheRunArePrintedForRepeatedWarningsOnly) {
    RepeatedWarning::ResetAll();
    for (int i = 0; i < 5; ++i) tested.Occur();
    quiet.Occur();
    testing::internal::CaptureStdout();
    RepeatedWarning::PrintCounts();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Tested warning : 5 times in this run \n");
}

// The parallel matrix fill raises warnings on all its threads at once.
TEST(RepeatedWarning, ExactlyOneThreadPrints) {
    RepeatedWarning::ResetAll();
    constexpr int kThreads = 8;
    constexpr int kPerThread = 10000;
    std::atomic<int> printed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                if (tested.Occur()) ++printed;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(printed.load(), 1);
    EXPECT_EQ(tested.Count(), kThreads * kPerThread);
}

}  // namespace
