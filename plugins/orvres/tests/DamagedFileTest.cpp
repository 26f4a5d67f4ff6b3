// Files that are not whole print-outs of the engine end the extract call
// with an error, leave the store as it was and never crash or hang the host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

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
    // Writes text as a file of the test's own; its path. The name carries
    // the test's name, since the tests run as parallel processes that share
    // the temporary directory and each removes its files when it ends.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = testing::TempDir() + "orvres_" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 "_" + name;
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const std::string& path : written_) std::remove(path.c_str());
        HostSession::TearDown();
    }

    // The numbers of models and of file names in the store.
    std::pair<std::size_t, std::size_t> StoreCounts() {
        const CallResult summary = Call(Text("summary"));
        EXPECT_FALSE(summary.Failed());
        return {mxGetNumberOfElements(mexhost::FieldOf(summary.Answer(), "model")),
                mexhost::CharRows(mexhost::FieldOf(summary.Answer(), "source")).size()};
    }

    // Checks that the file's extraction ends with message and leaves the
    // store's models and file names as they were.
    void ExpectRefused(const std::string& path, const std::string& message) {
        const auto before = StoreCounts();
        const CallResult result = Call(Text("extract"), Text(path));
        EXPECT_EQ(result.error, message) << path;
        EXPECT_FALSE(result.escaped);
        EXPECT_EQ(StoreCounts(), before) << path;
    }

    std::vector<std::string> written_;
};

std::string Join(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
}

// The print-out cut after every tenth of its lines, and in the middle of a
// line: the model read up to the cut is kept, with a warning, and holds one
// simulation per frequency block in the cut, at the printed frequency, and
// one currents record per currents block. A cut before the first model's
// blocks holds no model and ends the call.
TEST_F(DamagedFile, TruncatedPrintoutsKeepTheModelsRead) {
    Extract("structures.out");
    const PrintoutText text(PrintoutPath("sweep.out"));
    std::vector<std::string> cuts;
    for (int tenth = 1; tenth < 10; ++tenth) {
        const std::size_t count = text.LineCount() * static_cast<std::size_t>(tenth) / 10;
        cuts.push_back(Write("cut" + std::to_string(tenth), Join(text.Lines(), count)));
    }
    const std::size_t half = text.LineCount() / 2;
    cuts.push_back(Write("mid-line", Join(text.Lines(), half) + text.Lines()[half].substr(0, 40)));
    for (const std::string& cut : cuts) {
        const PrintoutText kept(cut);
        const CallResult summary = Call(Text("extract"), Text(cut));
        ASSERT_FALSE(summary.Failed()) << cut << ": " << summary.error;
        EXPECT_NE(summary.printed.find("Warning ResultsDatabase : ORVO file ends before its EN "
                                       "card: the 1 model(s) read up to its end are kept\n"),
                  std::string::npos)
            << cut;
        ASSERT_EQ(mxGetNumberOfElements(mexhost::FieldOf(summary.Answer(), "model")), 3u) << cut;
        std::vector<double> printed;
        for (const std::string& line : kept.Lines()) {
            const Words words = SplitWords(line);
            if (words.size() > 1 && words[0] == "FREQUENCY=") printed.push_back(Printed(words[1]));
        }
        ASSERT_EQ(static_cast<int>(printed.size()), kept.Count("- - - - - - FREQUENCY - -"));
        EXPECT_EQ(mexhost::RealValues(mexhost::FieldOf(mexhost::FieldOf(summary.Answer(), "model"),
                                                       "frequency", 2)),
                  printed)
            << cut;
        const CallResult currents = Call(Text("currents"), mexhost::Number(3));
        ASSERT_FALSE(currents.Failed()) << currents.error;
        const int blocks = kept.Count("- - - CURRENTS AND LOCATION - - -");
        if (blocks == 0) {
            EXPECT_EQ(currents.printed, "No currents found \n") << cut;
        } else {
            EXPECT_EQ(mexhost::RealValues(mexhost::FieldOf(currents.Answer(), "freq")).size(),
                      static_cast<std::size_t>(blocks))
                << cut;
        }
        ASSERT_FALSE(Call(Text("delete"), mexhost::Number(3)).Failed());
    }
    ExpectRefused(Write("empty", ""), kIncomplete);
    ExpectRefused(Write("banner", Join(text.Lines(), text.After("NUMERICAL ELECTROMAGNETICS", 0))),
                  kIncomplete);
}

// Files that are no print-outs, and names of what is not a regular file:
// each ends the call, the store keeps what it held, and the reader never
// waits for an end that a directory or a device does not give.
TEST_F(DamagedFile, ForeignFilesEndTheCall) {
    Extract("structures.out");
    const std::string fifo = testing::TempDir() + "orvres_fifo";
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    written_.push_back(fifo);
    const std::string kCannotOpen = "Could not open ORVO file for extracting data";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {std::string(ORVRES_TEST_DATA) + "/sweep.nec", kIncomplete},
        {Write("empty", ""), kIncomplete},
        {Write("binary", std::string("\0\x01\xff\n\0\0ANGLES\0", 13) + std::string(5000, '\0')),
         kIncomplete},
        {Write("long-lines", std::string(100000, 'x') + "\n" + std::string(700, ' ') + "\n"),
         kIncomplete},
        {testing::TempDir(), kCannotOpen},
        {"/dev/null", kCannotOpen},
        {"/dev/zero", kCannotOpen},
        {fifo, kCannotOpen},
        {testing::TempDir() + "orvres_none.out", kCannotOpen},
    };
    for (const auto& entry : cases) ExpectRefused(entry.path, entry.message);
}

// The line with word (0-based) replaced by text, right-aligned where the
// word ended so that the fixed columns stay where they were; a longer text
// takes the blanks before the word, all but the one that separates it from
// the word before, and then moves the rest of the line.
std::string ReplaceWord(const std::string& line, std::size_t word, const std::string& text) {
    std::size_t start = line.find_first_not_of(' ');
    for (std::size_t w = 0; w < word; ++w)
        start = line.find_first_not_of(' ', line.find(' ', start));
    const std::size_t end = std::min(line.find(' ', start), line.size());
    std::size_t blanks = 0;
    while (blanks < start && line[start - 1 - blanks] == ' ') ++blanks;
    const std::size_t separator = blanks == start ? 0 : 1;
    const std::size_t width =
        std::max(end - start, std::min(text.size(), end - start + blanks - separator));
    const std::size_t padding = width > text.size() ? width - text.size() : 0;
    return line.substr(0, end - width) + std::string(padding, ' ') + text + line.substr(end);
}

// True when every number of the answer (struct fields and cells included)
// is finite.
bool AllFinite(const mxArray* value) {
    if (value == nullptr) return true;
    if (mxIsStruct(value)) {
        for (std::size_t e = 0; e < mxGetNumberOfElements(value); ++e) {
            for (int f = 0; f < mxGetNumberOfFields(value); ++f) {
                if (!AllFinite(mxGetField(value, e, mxGetFieldNameByNumber(value, f))))
                    return false;
            }
        }
        return true;
    }
    if (mxIsCell(value)) {
        for (std::size_t e = 0; e < mxGetNumberOfElements(value); ++e) {
            if (!AllFinite(mxGetCell(value, e))) return false;
        }
        return true;
    }
    if (!mxIsDouble(value)) return true;
    for (const auto& part : {mexhost::RealValues(value), mexhost::ImaginaryValues(value)}) {
        for (const double x : part) {
            if (!std::isfinite(x)) return false;
        }
    }
    return true;
}

// A number that is not finite, or beyond the range of the values the
// plug-in keeps, in one field of a print-out once ended the host (a nan
// voltage in the summary's grouping of the sources, a NaN phi in the
// grouping of the patterns) or reached the answers. Each such field is
// refused as a number: the file is read, every query answers without a
// crash, and no answer holds a number that is not finite.
TEST_F(DamagedFile, NumbersThatAreNotFiniteAreRefused) {
    const PrintoutText text(PrintoutPath("sweep.out"));
    const struct {
        const char* name;
        const char* heading;  // the line of the field: linesAfter lines below it
        std::size_t linesAfter;
        std::size_t word;
        const char* replacement;
    } cases[] = {
        {"voltage-nan", "- - - ANTENNA INPUT PARAMETERS - - -", 4, 3, "nan"},
        {"tag-huge", "- - - ANTENNA INPUT PARAMETERS - - -", 4, 0, "99999999999"},
        {"phi-NaN", "- - - RADIATION PATTERNS - - -", 5, 1, "NaN"},
        {"theta-inf", "- - - RADIATION PATTERNS - - -", 5, 0, "inf"},
        {"gain-1e39", "- - - RADIATION PATTERNS - - -", 6, 4, "1e39"},
        {"average-inf", "AVERAGE POWER GAIN", 0, 3, "inf"},
        {"frequency-nan", "- - - - - - FREQUENCY - - - - - -", 2, 1, "nan"},
        {"current-inf", "- - - CURRENTS AND LOCATION - - -", 7, 8, "inf"},
        {"power-nan", "- - - POWER BUDGET - - -", 2, 3, "nan"},
        {"near-nan", "- - - NEAR ELECTRIC FIELDS - - -", 5, 0, "-nan"},
        {"rp-card-nan", "DATA CARD NO.  7   RP", 0, 10, "nan"},
        {"ne-count-huge", "DATA CARD NO.  9   NE", 0, 7, "99999999999"},
    };
    const std::vector<double> frequencies = {280, 300, 320};
    const std::function<CallResult()> queries[] = {
        [&] { return Call(Text("summary")); },
        [&] { return Call(Text("rpGains"), mexhost::Number(1)); },
        [&] { return Call(Text("rpFields"), mexhost::Number(1)); },
        [&] {
            return Call(Text("rpGainsByNo"), mexhost::Number(1), mexhost::Number(1),
                        mexhost::Number(1));
        },
        [&] {
            return Call(Text("rpGainsByFreq"), mexhost::Number(1),
                        mexhost::Matrix(1, 3, frequencies));
        },
        [&] {
            return Call(Text("ARPower"), mexhost::Number(1), mexhost::Matrix(1, 3, frequencies));
        },
        [&] { return Call(Text("currents"), mexhost::Number(1)); },
        [&] { return Call(Text("charges"), mexhost::Number(1)); },
        [&] { return Call(Text("impedance"), mexhost::Number(1), mexhost::Number(1)); },
        [&] { return Call(Text("power"), mexhost::Number(1)); },
        [&] { return Call(Text("nearEField"), mexhost::Number(1)); },
        [&] { return Call(Text("nearHField"), mexhost::Number(1)); },
        [&] { return Call(Text("structure"), mexhost::Number(1)); },
    };
    for (const auto& entry : cases) {
        std::vector<std::string> lines = text.Lines();
        std::string& line = lines[text.After(entry.heading, 0) - 1 + entry.linesAfter];
        line = ReplaceWord(line, entry.word, entry.replacement);
        const CallResult summary =
            Call(Text("extract"), Text(Write(entry.name, Join(lines, lines.size()))));
        ASSERT_FALSE(summary.Failed()) << entry.name << ": " << summary.error;
        for (const auto& query : queries) {
            const CallResult answer = query();
            ASSERT_FALSE(answer.Failed()) << entry.name << ": " << answer.error;
            EXPECT_TRUE(AllFinite(answer.Answer())) << entry.name << "\n" << line;
        }
        ASSERT_FALSE(Call(Text("delete"), mexhost::Number(1)).Failed());
    }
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

// A table whose rows are no whole number of theta runs keeps the card's phi
// count, and a card of one theta and ten million phi values with the
// table's five theta values once asked for an answer of 50 million points
// per pattern (gigabytes): a grid beyond the points that any card asks for
// takes the phi count that the rows give.
TEST_F(DamagedFile, GridBeyondTheCardsPointsFollowsTheRows) {
    const PrintoutText text(PrintoutPath("sweep.out"));
    std::vector<std::string> lines;
    const std::size_t lastRow = text.After("- - - RADIATION PATTERNS - - -", 0) + 23;
    for (std::size_t i = 0; i < text.LineCount(); ++i) {
        const std::string& line = text.Lines()[i];
        if (i == lastRow) continue;
        if (line.find("DATA CARD NO.  7   RP") != std::string::npos) {
            lines.push_back(ReplaceWord(ReplaceWord(line, 7, "1"), 8, "9999999"));
        } else {
            lines.push_back(line);
        }
    }
    const CallResult summary =
        Call(Text("extract"), Text(Write("card-grid", Join(lines, lines.size()))));
    ASSERT_FALSE(summary.Failed()) << summary.error;
    const CallResult gains = Call(Text("rpGains"), mexhost::Number(1), mexhost::Number(1));
    ASSERT_FALSE(gains.Failed()) << gains.error;
    EXPECT_EQ(mexhost::DimensionsOf(mexhost::FieldOf(gains.Answer(), "gain")),
              (std::vector<std::size_t>{4, 5, 3}))
        << "19 rows of 5 theta values: 4 phi values, the last one short of a row";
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
