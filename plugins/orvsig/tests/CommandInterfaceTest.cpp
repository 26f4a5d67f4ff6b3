// orvsig loaded by the project's MEX test host and called as MATLAB calls it:
// the usage text, the checks of the argument, a gridding run, and errors
// that end the call while the plug-in stays usable.
#include <gtest/gtest.h>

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

}  // namespace
