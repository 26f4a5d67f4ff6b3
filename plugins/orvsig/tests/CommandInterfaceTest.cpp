// orvsig loaded by the project's MEX test host and called as MATLAB calls it:
// the usage text, the checks of the argument, a gridding run, and errors
// that end the call while the plug-in stays usable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "GridDeck.h"
#include "MexHost.h"

namespace {

using mexhost::Text;

class OrvsigSession : public testing::Test {
protected:
    void SetUp() override { plugin_ = std::make_unique<mexhost::Plugin>(ORVSIG_PLUGIN); }
    void TearDown() override { plugin_.reset(); }

    template <typename... Arrays>
    mexhost::CallResult Call(Arrays... arguments) {
        return plugin_->Call(0, mexhost::Arguments(std::move(arguments)...));
    }

    std::unique_ptr<mexhost::Plugin> plugin_;
};

const char kUsage[] =
    "Structure Interpolation and Gridding facility\n\t Use : orvsig ('sigFileName') \n\n";

TEST_F(OrvsigSession, WrongArgumentCountPrintsTheUsage) {
    for (int count : {0, 2}) {
        const mexhost::CallResult result = count == 0 ? Call() : Call(Text("a.sig"), Text("b.sig"));
        EXPECT_FALSE(result.Failed());
        EXPECT_EQ(result.printed, kUsage);
    }
    const mexhost::CallResult number = Call(mexhost::Number(42));
    EXPECT_EQ(number.error, "Could not extract nec file name from prhs[0] !");
}

TEST_F(OrvsigSession, GridsTheDeckBesideIt) {
    const std::string folder = orvsig::test::ScratchFolder("host-box");
    const std::string sig = folder + "/box.sig";
    std::filesystem::copy_file(std::string(ORVSIG_TEST_DATA) + "/box.sig", sig);
    const mexhost::CallResult result = Call(Text(sig));
    EXPECT_FALSE(result.Failed()) << result.error;
    EXPECT_EQ(result.printed,
              "Reading input file " + sig + " \nAugmenting structure \nSegmenting structure \n");
    EXPECT_EQ(orvsig::test::ReadWires(folder + "/box.nec").size(), 44u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/box.log"));
}

// Errors end the call, not the host; the next call runs afresh.
TEST_F(OrvsigSession, ErrorsEndTheCallAndTheNextCallRuns) {
    const std::string folder = orvsig::test::ScratchFolder("host-errors");
    EXPECT_EQ(Call(Text(folder + "/none.sig")).error,
              "File name " + folder + "/none.sig does not exist");
    orvsig::test::WriteText(folder + "/bad.sig", "FR -1\nEN\n");
    EXPECT_EQ(Call(Text(folder + "/bad.sig")).error,
              "Card number 1 (FR) has a value of 0 or below");
    std::filesystem::copy_file(std::string(ORVSIG_TEST_DATA) + "/box.sig", folder + "/box.sig");
    EXPECT_FALSE(Call(Text(folder + "/box.sig")).Failed());
}

// The settings of one call do not reach the next: after a deck at 150 MHz
// (which leaves a distance tolerance of 0.3 / 150 = 0.002 m) and with
// symmetry, two curve ends 0.0015 m apart are no junction, and no GX card is
// written.
TEST_F(OrvsigSession, SettingsStartAfreshAtEachCall) {
    const std::string folder = orvsig::test::ScratchFolder("host-settings");
    orvsig::test::WriteText(folder + "/first.sig",
                            "FR 150\nSY 1 1\nXS 1 0.5 0\nCV 1 0.5 0.5 1.5 0.5\nEN\n");
    orvsig::test::WriteText(folder + "/second.sig",
                            "XS 1 1 0\nCV 1 0 0 1 0\nCV 2 1.0015 0 2 0\nEN\n");
    ASSERT_FALSE(Call(Text(folder + "/first.sig")).Failed());
    ASSERT_FALSE(Call(Text(folder + "/second.sig")).Failed());
    EXPECT_EQ(orvsig::test::ReadText(folder + "/second.log").find("Fixed point"),
              std::string::npos);
    EXPECT_EQ(orvsig::test::ReadText(folder + "/second.nec").find("GX"), std::string::npos);
}

// Hostile files and arguments end the call with an error, never the host
// or a wait without end: what is not a regular file (a directory, a device
// that never ends, a pipe that no one writes), files that are no deck, a
// coordinate that once ended the host, arguments of other classes. The
// plug-in grids the next deck.
TEST_F(OrvsigSession, HostileInputsEndTheCall) {
    const std::string folder = orvsig::test::ScratchFolder("host-hostile");
    const std::string fifo = folder + "/pipe.sig";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    orvsig::test::WriteText(folder + "/empty.sig", "");
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919) % 256);
    orvsig::test::WriteText(folder + "/bytes.sig", bytes);
    orvsig::test::WriteText(folder + "/far.sig", "XS 1 0.1 0\nCV 1 0 0 1e12 0\nEN\n");
    const struct {
        std::string name;
        std::string message;  // empty: any message
    } files[] = {
        {folder, "Unable to read SIG file " + folder},
        {"/dev/null", "Unable to read SIG file /dev/null"},
        {"/dev/zero", "Unable to read SIG file /dev/zero"},
        {fifo, "Unable to read SIG file " + fifo},
        {folder + "/empty.sig", "The SIG file ends before its EN card (after card number 0)"},
        {folder + "/bytes.sig", ""},
        {folder + "/far.sig",
         "A length of 1e+12 m at a segment length of 0.1 m needs more than 1000000 segments, the "
         "most that a structure holds"},
    };
    for (const auto& file : files) {
        const mexhost::CallResult result = Call(Text(file.name));
        EXPECT_FALSE(result.escaped) << file.name;
        EXPECT_FALSE(result.error.empty()) << file.name;
        if (!file.message.empty()) {
            EXPECT_EQ(result.error, file.message) << file.name;
        }
    }
    for (mexhost::ArrayPtr (*argument)() :
         {+[] { return mexhost::Number(std::nan("")); }, +[] { return mexhost::Matrix(0, 0, {}); },
          +[] { return mexhost::NumericOfClass(mxINT32_CLASS, 1, 1); },
          +[] { return mexhost::ComplexNumber(1, 2); }}) {
        EXPECT_EQ(Call(argument()).error, "Could not extract nec file name from prhs[0] !");
    }
    std::filesystem::copy_file(std::string(ORVSIG_TEST_DATA) + "/box.sig", folder + "/box.sig");
    EXPECT_FALSE(Call(Text(folder + "/box.sig")).Failed());
}

}  // namespace
