// The decks and configuration files under examples/, as the README shows
// them: every deck runs to completion in a copy of the folder (the BS card
// writes its bsc file beside the deck, the EF card reads pattern.txt from
// there), and the configuration samples give the dipole the input impedance
// of the default dense solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "PrintoutSupport.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using test::EngineRun;
using test::HasLinesInOrder;
using test::InputParameters;
using test::InputRow;
using test::ReadFile;
using test::RunEngine;
using test::ScratchDirectory;

// The names of the files under examples/ that end with extension, sorted.
std::vector<std::string> Examples(const std::string& extension) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(ORVO_EXAMPLES)) {
        if (entry.path().extension() == extension) names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The test name of an example file: the letters and digits of its name
// before its extension.
std::string FileTestName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (const char c : fs::path(info.param).stem().string()) {
        if (std::isalnum(static_cast<unsigned char>(c))) name.push_back(c);
    }
    return name;
}

// A scratch copy of examples/.
class ExampleFolder {
public:
    ExampleFolder() {
        for (const fs::directory_entry& entry : fs::directory_iterator(ORVO_EXAMPLES)) {
            fs::copy_file(entry.path(), directory_.Path() / entry.path().filename());
        }
    }
    EngineRun Run(const std::string& arguments) const {
        return RunEngine(directory_.Path(), arguments);
    }
    std::string Text(const std::string& name) const { return ReadFile(directory_.Path() / name); }
    bool Exists(const std::string& name) const { return fs::exists(directory_.Path() / name); }

private:
    ScratchDirectory directory_;
};

class ExampleDeck : public testing::TestWithParam<std::string> {};

TEST_P(ExampleDeck, RunsToCompletion) {
    const ExampleFolder folder;
    const EngineRun run = folder.Run(GetParam() + " out.txt");
    EXPECT_EQ(run.exitCode, 0) << run.console;
    EXPECT_TRUE(HasLinesInOrder(run.console, {"Simulation Complete "}));
    EXPECT_EQ(run.console.find("WARNING"), std::string::npos) << run.console;
    const std::string output = folder.Text("out.txt");
    EXPECT_NE(output.find(" RUN TIME ="), std::string::npos);
    EXPECT_NE(output.find("RADIATION PATTERNS"), std::string::npos);
    for (const char* bad : {"nan", "inf", "NAN", "INF"}) {
        EXPECT_EQ(output.find(bad), std::string::npos) << bad;
    }
    // BS writes the deck's name with "bsc" for its last three characters.
    if (folder.Text(GetParam()).find("\nBS") != std::string::npos) {
        EXPECT_TRUE(folder.Exists(GetParam().substr(0, GetParam().size() - 3) + "bsc"));
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleDeck, testing::ValuesIn(Examples(".nec")), FileTestName);

class ExampleConfiguration : public testing::TestWithParam<std::string> {};

// The iterative solution stops at a residual of 1e-6; the impedance agrees
// with the dense one to the five digits the table prints.
TEST_P(ExampleConfiguration, GivesTheDipoleItsDenseImpedance) {
    const ExampleFolder folder;
    ASSERT_EQ(folder.Run("dipole.nec dense.txt").exitCode, 0);
    const EngineRun run = folder.Run("-c" + GetParam() + " dipole.nec out.txt");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const std::vector<InputRow> dense = InputParameters(folder.Text("dense.txt"));
    const std::vector<InputRow> rows = InputParameters(folder.Text("out.txt"));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(dense.size(), 1u);
    EXPECT_NEAR(rows[0].resistance, dense[0].resistance, 1e-4 * dense[0].resistance);
    EXPECT_NEAR(rows[0].reactance, dense[0].reactance, 1e-4 * dense[0].resistance);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleConfiguration, testing::ValuesIn(Examples(".cfg")),
                         FileTestName);

}  // namespace
}  // namespace orvo
