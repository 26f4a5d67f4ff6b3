// Files that are not whole print-outs of the engine end the extract call
// with an error, leave the store as it was and never crash or hang the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "HostSession.h"

namespace orvres {
namespace test {
namespace {

using mexhost::CallResult;
using mexhost::Text;

constexpr char kIncomplete[] =
    "ORVO file ends before its EN card (a truncated file, or not a print-out of ORVO)";

class DamagedFile : public HostSession {
protected:
    // Writes text as a file of the test's own; its path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = testing::TempDir() + "orvres_" + name;
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const std::string& path : written_) std::remove(path.c_str());
        HostSession::TearDown();
    }

    // Checks that the file's extraction ends with message, and that the
    // store still holds the two models of structures.out extracted before.
    void ExpectRefused(const std::string& path, const std::string& message) {
        const CallResult result = Call(Text("extract"), Text(path));
        EXPECT_EQ(result.error, message) << path;
        EXPECT_FALSE(result.escaped);
        const CallResult summary = Call(Text("summary"));
        ASSERT_FALSE(summary.Failed());
        EXPECT_EQ(mxGetNumberOfElements(mexhost::FieldOf(summary.Answer(), "model")), 2u) << path;
        EXPECT_EQ(mexhost::CharRows(mexhost::FieldOf(summary.Answer(), "source")).size(), 1u)
            << path;
    }

    std::vector<std::string> written_;
};

std::string Join(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
}

// The print-out cut after every tenth of its lines, and in the middle of a
// line: every cut ends the call; the model read before stays and answers.
TEST_F(DamagedFile, TruncatedPrintoutsEndTheCall) {
    Extract("structures.out");
    const PrintoutText text(PrintoutPath("sweep.out"));
    for (int tenth = 0; tenth < 10; ++tenth) {
        const std::size_t count = text.LineCount() * static_cast<std::size_t>(tenth) / 10;
        ExpectRefused(Write("cut" + std::to_string(tenth), Join(text.Lines(), count)), kIncomplete);
    }
    std::string cut = Join(text.Lines(), text.LineCount() / 2);
    ExpectRefused(Write("mid-line", cut + text.Lines()[text.LineCount() / 2].substr(0, 40)),
                  kIncomplete);
    const CallResult currents = Call(Text("currents"), mexhost::Number(1));
    EXPECT_FALSE(currents.Failed()) << currents.error;
}

TEST_F(DamagedFile, ForeignFilesEndTheCall) {
    Extract("structures.out");
    const std::string deck = std::string(ORVRES_TEST_DATA) + "/sweep.nec";
    ExpectRefused(deck, kIncomplete);
    ExpectRefused(Write("empty", ""), kIncomplete);
    ExpectRefused(
        Write("binary", std::string("\0\x01\xff\n\0\0ANGLES\0", 13) + std::string(5000, '\0')),
        kIncomplete);
    ExpectRefused(
        Write("long-lines", std::string(100000, 'x') + "\n" + std::string(700, ' ') + "\n"),
        kIncomplete);
}

// A pattern block whose table is gone, and RP and NE cards whose grids no
// engine run prints: read without a crash, a hang or a huge answer, answered
// with what the file holds.
TEST_F(DamagedFile, PatternWithoutItsTableIsReadAsEmpty) {
    const PrintoutText text(PrintoutPath("sweep.out"));
    std::vector<std::string> lines;
    const std::size_t first = text.After("- - - RADIATION PATTERNS - - -", 0);
    const std::size_t next = text.After("AVERAGE POWER GAIN", 0) - 1;
    for (std::size_t i = 0; i < text.LineCount(); ++i) {
        const std::string& line = text.Lines()[i];
        if (i >= first && i < next) continue;
        if (line.find("DATA CARD NO.  7   RP") != std::string::npos) {
            lines.push_back(
                "***** DATA CARD NO.  7   RP   0 999999 99999  1001  1.00000E+01 "
                "2.00000E+01 4.00000E+01 9.00000E+01 0.00000E+00 0.00000E+00   ");
        } else if (line.find("DATA CARD NO.  9   NE") != std::string::npos) {
            lines.push_back(
                "***** DATA CARD NO.  9   NE   1 99999 99999 -99999  5.00000E-01 "
                "0.00000E+00 0.00000E+00 5.00000E-01 6.00000E+01 9.00000E+01   ");
        } else {
            lines.push_back(line);
        }
    }
    const CallResult summary =
        Call(Text("extract"), Text(Write("no-table", Join(lines, lines.size()))));
    ASSERT_FALSE(summary.Failed()) << summary.error;
    const CallResult gains = Call(Text("rpGains"), mexhost::Number(1));
    ASSERT_FALSE(gains.Failed()) << gains.error;
    ASSERT_EQ(mxGetNumberOfElements(gains.Answer()), 2u) << "the empty pattern, then the other two";
    EXPECT_EQ(mexhost::DimensionsOf(mexhost::FieldOf(gains.Answer(), "gain", 0))[0], 0u)
        << "a pattern without rows has no phi";
    EXPECT_EQ(mexhost::RealValues(mexhost::FieldOf(gains.Answer(), "freq", 1)).size(), 2u);
    EXPECT_FALSE(Call(Text("currents"), mexhost::Number(1)).Failed());
    const CallResult near = Call(Text("nearEField"), mexhost::Number(1));
    ASSERT_FALSE(near.Failed()) << near.error;
    EXPECT_EQ(mexhost::DimensionsOf(mexhost::FieldOf(near.Answer(), "data")),
              (std::vector<std::size_t>{1, 1, 1, 6}))
        << "a grid of one point in place of the card's";
}

// An average gain with no pattern before it once ended the host process
// (exit code 9); now it ends the call with the same text.
TEST_F(DamagedFile, AverageGainWithoutItsPatternEndsTheCall) {
    Extract("structures.out");
    const PrintoutText text(PrintoutPath("sweep.out"));
    std::vector<std::string> lines = text.Lines();
    const std::size_t pattern = text.After("- - - RADIATION PATTERNS - - -", 0) - 1;
    const std::size_t average = text.After("AVERAGE POWER GAIN", 0) - 1;
    std::swap(lines[pattern], lines[average]);
    ExpectRefused(Write("average-first", Join(lines, lines.size())),
                  "Programming error for average gain");
    EXPECT_FALSE(Extract("sweep.out").Failed()) << "the plug-in goes on";
}

}  // namespace
}  // namespace test
}  // namespace orvres
