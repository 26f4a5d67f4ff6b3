#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Watch.h"

namespace {

void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

TEST(Watch, MisuseIsReportedOnTheConsoleAndTheWatchGoesOn) {
    using Step = std::function<void(Watch&)>;
    const Step start = [](Watch& w) { w.Start(); };
    const Step stop = [](Watch& w) { w.Stop(); };
    const Step read = [](Watch& w) { w.Read(); };
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::string printed;
    } cases[] = {
        {"read idle", {read}, "Watch error - Watch is idle and received command to read \n"},
        {"stop idle", {stop}, "Watch error - Watch is idle and received command to stop \n"},
        // A stop on an idle watch leaves it stopped: a second stop is the stopped message.
        {"stop idle twice",
         {stop, stop},
         "Watch error - Watch is idle and received command to stop \n"
         "Watch error - Watch has stopped and received command to stop \n"},
        {"start twice",
         {start, start},
         "Watch error - watch is running and received request to start \n"},
        {"read running",
         {start, read},
         "Watch error - Watch is running and received command to read \n"},
        {"stop twice",
         {start, stop, stop},
         "Watch error - Watch has stopped and received command to stop \n"},
        {"proper use", {start, stop, read, start, stop, read}, ""},
        {"reset to idle",
         {start, stop, [](Watch& w) { w.Reset(); }, read},
         "Watch error - Watch is idle and received command to read \n"},
    };
    for (const auto& c : cases) {
        Watch watch;
        testing::internal::CaptureStdout();
        for (const Step& step : c.steps) step(watch);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
    }
}

TEST(Watch, NewWatchReadsZero) {
    Watch watch;
    testing::internal::CaptureStdout();
    EXPECT_EQ(watch.Read(), 0.0);
    testing::internal::GetCapturedStdout();
}

TEST(Watch, IntervalsAddUp) {
    Watch watch;
    watch.Start();
    Sleep(30);
    watch.Stop();
    const double first = watch.Read();
    EXPECT_GE(first, 0.029);
    EXPECT_LT(first, 0.5);

    Sleep(30);  // stopped: not counted
    watch.Start();
    Sleep(40);
    watch.Stop();
    const double total = watch.Read();
    EXPECT_GE(total, 0.069);
    EXPECT_LT(total, first + 0.5);
    EXPECT_GE(total - first, 0.039);
}

TEST(Watch, SecondStartKeepsTheFirstAndRunningReadExcludesTheCurrentInterval) {
    Watch watch;
    testing::internal::CaptureStdout();
    watch.Start();
    Sleep(30);
    watch.Start();
    EXPECT_EQ(watch.Read(), 0.0);
    watch.Stop();
    testing::internal::GetCapturedStdout();
    EXPECT_GE(watch.Read(), 0.029);
}

}  // namespace
