// The checker's limits: the file check.cfg under the installation directory,
// the limits struct of the MATLAB limits editor and the edit command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Checker.h"
#include "DeckText.h"
#include "MatlabArrays.h"
#include "ScriptedHost.h"

namespace {

using geomod::Checker;
using geomod::test::ReadText;
using geomod::test::ScratchPath;
using geomod::test::ScriptedHost;
using geomod::test::WriteText;
using plugin::MatlabValue;

// The limits struct's field names, in their order.
const std::vector<std::string> kFields = {"lenLamW",    "lenLamE",    "lamRadW",     "lamRadE",
                                          "lenRadTWKW", "lenRadTWKE", "lenRadETWKW", "lenRadETWKE",
                                          "junLenLenW", "junLenLenE", "junRadRadW",  "junRadRadE",
                                          "junLenRadW", "junLenRadE", "modelError"};

// The file's keys with the struct field each sets, in the file's order.
const std::vector<std::pair<std::string, std::string>> kKeys = {
    {"Length_To_Lambda_W", "lenLamW"},      {"Length_To_Lambda_E", "lenLamE"},
    {"Length_To_Radius_XW", "lenRadETWKW"}, {"Length_To_Radius_XE", "lenRadETWKE"},
    {"Length_To_Radius_TW", "lenRadTWKW"},  {"Length_To_Radius_TE", "lenRadTWKE"},
    {"Length_To_Radius_JW", "junLenRadW"},  {"Length_To_Radius_JE", "junLenRadE"},
    {"Lambda_To_Radius_W", "lamRadW"},      {"Lambda_To_Radius_E", "lamRadE"},
    {"Length_To_Length_W", "junLenLenW"},   {"Length_To_Length_E", "junLenLenE"},
    {"Radius_To_Radius_W", "junRadRadW"},   {"Radius_To_Radius_E", "junRadRadE"}};

double FieldValue(const MatlabValue& limits, const std::string& field) {
    return limits.Field(0, field).Real(0);
}

// A limits struct whose fields hold 1, 2, ... in the struct's order.
MatlabValue CountingLimits() {
    MatlabValue limits = MatlabValue::Structs({1, 1}, kFields);
    for (std::size_t i = 0; i < kFields.size(); ++i)
        limits.Field(0, kFields[i]) = MatlabValue::Scalar(static_cast<double>(i + 1));
    return limits;
}

class CheckerLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedHost::Instance().Reset();
        root_ = ScratchPath("install");
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ + "/config");
        setenv("VAZEDIRIZ2", root_.c_str(), 1);
    }
    void TearDown() override { unsetenv("VAZEDIRIZ2"); }

    std::string ConfigPath() const { return root_ + "/config/check.cfg"; }
    static std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const auto& dialog : ScriptedHost::Instance().Dialogs()) {
            EXPECT_EQ(dialog.title, "Checker");
            messages.push_back(dialog.message);
        }
        return messages;
    }

    std::string root_;
};

TEST_F(CheckerLimitsTest, FileLiesUnderTheInstallationDirectory) {
    const struct {
        const char* root;
        const char* path;
    } cases[] = {{"/opt/orvo/", "/opt/orvo/config/check.cfg"},
                 {"/opt/orvo", "/opt/orvo/config/check.cfg"},
                 {"/opt/orvo//", "/opt/orvo//config/check.cfg"},
                 {"c:\\orvo\\", "c:\\orvo\\/config/check.cfg"}};
    for (const auto& c : cases) {
        setenv("VAZEDIRIZ2", c.root, 1);
        EXPECT_EQ(Checker().GetConfigPath(), c.path) << c.root;
    }
    EXPECT_TRUE(Messages().empty());
    for (const char* unset : {"", static_cast<const char*>(nullptr)}) {
        if (unset == nullptr) {
            unsetenv("VAZEDIRIZ2");
        } else {
            setenv("VAZEDIRIZ2", unset, 1);
        }
        ScriptedHost::Instance().Reset();
        EXPECT_EQ(Checker().GetConfigPath(), "c:/orvo/check.cfg");
        EXPECT_EQ(Messages(), std::vector<std::string>{"Environment variable VAZEDIRIZ2 not set"});
    }
}

TEST_F(CheckerLimitsTest, FileReadLineByLine) {
    WriteText(ConfigPath(),
              "% comment: Length_To_Lambda_W 9\n"
              "Length_To_Lambda_W 0.05\n"
              "\n"
              "Unknown_Key 4\n"
              "  Length_To_Radius_XW\t 2.5e-3  \n"
              "Length_To_Length_E 1\n"
              "Length_To_Length_E 3.5\n"
              "Lambda_To_Radius_E no-number\n" +
                  std::string(200, 'x') + "Radius_To_Radius_E 7\n" +
                  "Radius_To_Radius_W 2\n"
                  "Length_To_Lambda_E 0.5");
    Checker checker;
    EXPECT_EQ(checker.Read(), 1);
    EXPECT_EQ(checker.GetLimit(Checker::kLenLamW), 0.05f);
    EXPECT_EQ(checker.GetLimit(Checker::kLenRadETWKW), 2.5e-3f);
    // A key given twice takes its later value.
    EXPECT_EQ(checker.GetLimit(Checker::kJunLenLenE), 3.5f);
    EXPECT_EQ(checker.GetLimit(Checker::kLamRadE), 0.0f);
    // The rest of a line past 200 characters is read as a line of its own.
    EXPECT_EQ(checker.GetLimit(Checker::kJunRadRadE), 7.0f);
    EXPECT_EQ(checker.GetLimit(Checker::kJunRadRadW), 2.0f);
    // The last line has no line end: it is not read.
    EXPECT_EQ(checker.GetLimit(Checker::kLenLamE), 0.0f);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CheckerLimitsTest, MissingFileLeavesTheLimitsAtZero) {
    Checker checker;
    EXPECT_EQ(checker.Read(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot open checker configuration file <" +
                                                   ConfigPath() + ">"});
    for (int i = 0; i < Checker::kLimitCount; ++i)
        EXPECT_EQ(checker.GetLimit(static_cast<Checker::Limit>(i)), 0.0f);
}

// A folder, a device or a pipe in the file's place is no limits file, and
// the check refuses to repair on them; the fault was a read of /dev/zero or
// of a pipe that never ended.
TEST_F(CheckerLimitsTest, UnreadableFileIsNoLimitsFile) {
    for (const geomod::test::NotAFile& kind : geomod::test::NotRegularFiles()) {
        SCOPED_TRACE(kind.name);
        std::filesystem::remove_all(ConfigPath());
        kind.make(ConfigPath());
        ScriptedHost::Instance().Reset();
        Checker checker;
        checker.SetFromMatlab(CountingLimits());
        EXPECT_EQ(checker.Read(), 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot open checker configuration file <" +
                                                       ConfigPath() + ">"});
        EXPECT_EQ(checker.GetLimit(Checker::kLenLamW), 1.0f);
    }
    std::filesystem::remove_all(ConfigPath());
}

// The limits the package ships (config/check.cfg of the source tree) read
// whole, without a message: every limit set, each warning band between its
// two limits on the side the checker takes it.
TEST_F(CheckerLimitsTest, ShippedLimitsReadWhole) {
    std::filesystem::copy_file(ORVO_CONFIG "/check.cfg", ConfigPath());
    Checker checker;
    ASSERT_EQ(checker.Read(), 1);
    EXPECT_TRUE(Messages().empty());
    const auto limit = [&checker](Checker::Limit which) { return checker.GetLimit(which); };
    // Too long a segment, too unequal neighbours: W below E.
    EXPECT_LT(limit(Checker::kLenLamW), limit(Checker::kLenLamE));
    EXPECT_LT(limit(Checker::kJunLenLenW), limit(Checker::kJunLenLenE));
    EXPECT_LT(limit(Checker::kJunRadRadW), limit(Checker::kJunRadRadE));
    // Too thick a wire: E below W.
    EXPECT_LT(limit(Checker::kLenRadETWKE), limit(Checker::kLenRadETWKW));
    EXPECT_LT(limit(Checker::kLenRadTWKE), limit(Checker::kLenRadTWKW));
    EXPECT_LT(limit(Checker::kJunLenRadE), limit(Checker::kJunLenRadW));
    EXPECT_LT(limit(Checker::kLamRadE), limit(Checker::kLamRadW));
    for (int i = 0; i < Checker::kLimitCount; ++i)
        EXPECT_GT(limit(static_cast<Checker::Limit>(i)), 0.0f) << i;
}

TEST_F(CheckerLimitsTest, WrittenFileReadsBackEqual) {
    Checker checker;
    checker.SetFromMatlab(CountingLimits());
    MatlabValue awkward = MatlabValue::Structs({1, 1}, {"lenLamW", "lamRadE", "junRadRadE"});
    awkward.Field(0, "lenLamW") = MatlabValue::Scalar(0.1001);
    awkward.Field(0, "lamRadE") = MatlabValue::Scalar(1e-12);
    awkward.Field(0, "junRadRadE") = MatlabValue::Scalar(-3.25e17);
    checker.SetFromMatlab(awkward);
    ASSERT_EQ(checker.Write(), 1);

    const std::string text = ReadText(ConfigPath());
    std::string expected;
    const MatlabValue limits = checker.GetMatlabValues(0);
    for (const auto& key : kKeys) {
        char value[64];
        std::snprintf(value, sizeof value, "%f", FieldValue(limits, key.second));
        expected += key.first + " " + value + " \n";
    }
    // Six decimals where they hold the value, nine digits where they do not.
    const std::string small = "Lambda_To_Radius_E 0.000000 \n";
    ASSERT_NE(expected.find(small), std::string::npos);
    expected.replace(expected.find(small), small.size(), "Lambda_To_Radius_E 9.99999996e-13 \n");
    EXPECT_EQ(text.substr(0, 28), "Length_To_Lambda_W 0.100100 ");
    EXPECT_EQ(text.find("Radius_To_Radius_E -325000003489628160.000000 \n") != std::string::npos,
              true);
    EXPECT_EQ(text, expected);

    Checker read;
    ASSERT_EQ(read.Read(), 1);
    for (int i = 0; i < Checker::kLimitCount; ++i) {
        const auto limit = static_cast<Checker::Limit>(i);
        EXPECT_EQ(read.GetLimit(limit), checker.GetLimit(limit)) << i;
    }
}

TEST_F(CheckerLimitsTest, StructCarriesTheLimitsAndTheModelError) {
    Checker checker;
    checker.SetFromMatlab(CountingLimits());
    const MatlabValue limits = checker.GetMatlabValues(1 << 13 | 1 << 2);
    EXPECT_EQ(limits.FieldNames(), kFields);
    for (std::size_t i = 0; i + 1 < kFields.size(); ++i)
        EXPECT_EQ(FieldValue(limits, kFields[i]), static_cast<double>(i + 1)) << kFields[i];
    EXPECT_EQ(FieldValue(limits, "modelError"), 8196.0);
    EXPECT_EQ(checker.GetLimit(Checker::kLamRadW), 3.0f);
    EXPECT_EQ(checker.GetLimit(Checker::kLenRadETWKE), 8.0f);
}

TEST_F(CheckerLimitsTest, FieldsWithoutOneNumberAreWarnedAbout) {
    Checker checker;
    checker.SetFromMatlab(CountingLimits());
    MatlabValue partial = MatlabValue::Structs({1, 1}, {"lenLamE", "junLenRadE"});
    partial.Field(0, "lenLamE") = MatlabValue::Doubles({1, 2}, {5, 6}, {}, false);
    partial.Field(0, "junLenRadE") = MatlabValue::Scalar(0.25);
    checker.SetFromMatlab(partial);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Incorrect number of values in ExtractFloat"});
    EXPECT_EQ(checker.GetLimit(Checker::kLenLamE), 0.0f);
    EXPECT_EQ(checker.GetLimit(Checker::kJunLenRadE), 0.25f);
    EXPECT_EQ(checker.GetLimit(Checker::kLenLamW), 1.0f);
}

TEST_F(CheckerLimitsTest, EditorAnswerIsSavedAndCancelSavesNothing) {
    WriteText(ConfigPath(), "Length_To_Lambda_W 0.05\nLength_To_Lambda_E 0.2\n");
    ScriptedHost::Instance().Answer("orvrun", MatlabValue());
    EXPECT_EQ(Checker().SetCheckerLimits(), 0);
    EXPECT_EQ(ReadText(ConfigPath()), "Length_To_Lambda_W 0.05\nLength_To_Lambda_E 0.2\n");
    const auto calls = ScriptedHost::Instance().CallsOf("orvrun");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(plugin::ExtractString(calls[0][0]), "orvcheck");
    EXPECT_EQ(FieldValue(calls[0][1], "lenLamW"), 0.05f);
    EXPECT_EQ(FieldValue(calls[0][1], "lenLamE"), 0.2f);
    EXPECT_EQ(FieldValue(calls[0][1], "modelError"), 0.0);

    MatlabValue answer = CountingLimits();
    ScriptedHost::Instance().Answer("orvrun", answer);
    EXPECT_EQ(Checker().SetCheckerLimits(), 1);
    Checker saved;
    ASSERT_EQ(saved.Read(), 1);
    const MatlabValue limits = saved.GetMatlabValues(0);
    for (std::size_t i = 0; i + 1 < kFields.size(); ++i)
        EXPECT_EQ(FieldValue(limits, kFields[i]), static_cast<double>(i + 1)) << kFields[i];
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CheckerLimitsTest, UnwritableFileIsReported) {
    // A full disk: the limits are not saved.
    std::filesystem::create_symlink("/dev/full", ConfigPath());
    EXPECT_EQ(Checker().Write(), 0);
    std::filesystem::remove_all(root_ + "/config");
    EXPECT_EQ(Checker().Write(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Cannot write checker configuration file <" + ConfigPath() + ">",
                              "Cannot open checker configuration file <" + ConfigPath() + ">"}));
}

}  // namespace
