// What a piece of a sweep prints, held while pieces before it run: a print
// many times the memory bound is held within the bound and released byte for
// byte, and a piece that becomes next in order while it prints on its thread
// hands on what it held and then prints straight through.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "Console.h"
#include "HeldOutput.h"
#include "ThreadStreams.h"

namespace orvo {
namespace {

// A temporary file standing for one of the process's streams.
class Target {
public:
    Target() : file_(std::tmpfile()) {}
    ~Target() {
        if (file_ != nullptr) std::fclose(file_);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    std::FILE* File() const { return file_; }
    // Everything written so far.
    std::string Text() const {
        std::fflush(file_);
        std::string text;
        std::rewind(file_);
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) {
            text.append(chunk, n);
        }
        std::fseek(file_, 0, SEEK_END);
        return text;
    }

private:
    std::FILE* file_;
};

// Line n of a long print-out, numbered so that a line lost, doubled or out
// of order shows.
std::string PrintLine(int n) {
    char line[128];
    std::snprintf(line, sizeof line, " %9d  FIELD  1.2345E+00  6.7890E-01  -2.4680E+02\n", n);
    return line;
}

// A print-out of three times the bound, held, never holds more than the
// bound in memory; the console lines and the error line printed among it
// keep their own order, and all three are released byte for byte.
TEST(HeldOutput, HoldsAPrintOutBeyondTheBoundWithinTheBound) {
    Target printOut, console, errors;
    HeldOutput output;
    std::string printed, consoled;
    {
        const HeldOutput::Hold hold(output);
        for (int n = 0; printed.size() < 3 * HeldOutput::kMemoryBound; ++n) {
            const std::string line = PrintLine(n);
            std::fputs(line.c_str(), CurrentThreadStreams().printOut);
            printed += line;
            if (n % 5000 == 0) {
                ConsolePrint("line %d\n", n);
                consoled += "line " + std::to_string(n) + "\n";
                ASSERT_LE(output.MemoryBytes(), HeldOutput::kMemoryBound);
            }
        }
        std::fputs("ERROR : stop\n", CurrentThreadStreams().errors);
        // Nothing reaches the targets before the release.
        EXPECT_EQ(printOut.Text(), "");
        EXPECT_EQ(console.Text(), "");
    }
    EXPECT_LE(output.MemoryBytes(), HeldOutput::kMemoryBound);
    output.Release(printOut.File(), console.File(), errors.File());
    EXPECT_EQ(output.MemoryBytes(), 0U);
    EXPECT_TRUE(printOut.Text() == printed) << printOut.Text().size() << " " << printed.size();
    EXPECT_EQ(console.Text(), consoled);
    EXPECT_EQ(errors.Text(), "ERROR : stop\n");
}

// A thread prints a long print-out while another makes it next in order:
// what it held comes first, then what it prints after, which goes straight
// to the target (written before the release, and nothing held), and the
// release adds nothing twice.
TEST(HeldOutput, WritesThroughOnceNextInOrder) {
    Target printOut, console, errors;
    HeldOutput output;
    constexpr int kLines = 60000;
    std::atomic<int> linesPrinted{0};
    std::atomic<bool> through{false};
    std::string printed;
    std::thread piece([&] {
        const HeldOutput::Hold hold(output);
        for (int n = 0; n < kLines; ++n) {
            const std::string line = PrintLine(n);
            std::fputs(line.c_str(), CurrentThreadStreams().printOut);
            printed += line;
            linesPrinted.store(n + 1);
            // Part of the print after the switch, whenever it came.
            if (n == kLines / 2) {
                while (!through.load()) std::this_thread::yield();
            }
        }
        std::fflush(CurrentThreadStreams().printOut);
    });
    while (linesPrinted.load() < kLines / 4) std::this_thread::yield();
    output.WriteThrough(printOut.File(), console.File(), errors.File());
    through.store(true);
    piece.join();
    EXPECT_EQ(output.MemoryBytes(), 0U);
    EXPECT_TRUE(printOut.Text() == printed) << printOut.Text().size() << " " << printed.size();
    output.Release(printOut.File(), console.File(), errors.File());
    EXPECT_TRUE(printOut.Text() == printed) << printOut.Text().size() << " " << printed.size();
}

}  // namespace
}  // namespace orvo
