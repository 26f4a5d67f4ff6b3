// The names under which WriteNECFile writes the deck and the structure
// file: the extension taken from the name's last part only, the deck under
// the name given, names of folders refused, and a call that fails leaving
// every file as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "DeckName.h"
#include "DeckText.h"
#include "FileCommandTest.h"
#include "Model.h"
#include "ReportError.h"
#include "ScriptedHost.h"
#include "Simulation.h"

namespace geomod {
namespace {

namespace fs = std::filesystem;

using test::ReadText;
using test::ScratchPath;
using test::ScriptedHost;
using test::WriteText;

// The fault: "d.e/f" was cut across the separator to "d", "MODEL.NEC"
// became MODEL.nec, and "sub/", "." and ".." wrote hidden files.
TEST(DeckNameTest, ExtensionOfTheLastPartOnlyAndNamesOfFoldersRefused) {
    // {file name, the model's name, the deck's extension}
    const std::vector<std::tuple<std::string, std::string, std::string>> named = {
        {"dipole", "dipole", ".nec"},
        {"dipole.nec", "dipole", ".nec"},
        {"MODEL.NEC", "MODEL", ".NEC"},
        {"model.str", "model", ".nec"},
        {"model.backup", "model", ".backup"},
        {"x.tar.gz", "x.tar", ".gz"},
        {"d.e/f", "d.e/f", ".nec"},
        {"a.b\\c", "a.b\\c", ".nec"},
        {"/models/v1.2/yagi.nec", "/models/v1.2/yagi", ".nec"},
        {".hidden", ".hidden", ".nec"},
        {"sub/.hidden", "sub/.hidden", ".nec"},
        {"...", "..", "."},
    };
    for (const auto& [fileName, stem, extension] : named) {
        DeckName deck;
        ASSERT_TRUE(SplitDeckName(fileName, deck)) << fileName;
        EXPECT_EQ(deck.stem, stem) << fileName;
        EXPECT_EQ(deck.extension, extension) << fileName;
    }
    for (const std::string fileName : {"", "sub/", "sub\\", ".", "..", "sub/.", "sub/..", "/"}) {
        DeckName deck{"kept", ".kept"};
        EXPECT_FALSE(SplitDeckName(fileName, deck)) << fileName;
        EXPECT_EQ(deck.stem, "kept") << fileName;
    }
}

class NamedDeckTest : public test::FileCommandTest {
protected:
    void SetUp() override {
        FileCommandTest::SetUp();
        folder_ = fs::path(ScratchPath("model")).parent_path().string();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ScriptedHost::Instance().Answer("pwd", plugin::MatlabValue::Text(startDir_));
        model.Assembly::AddSegment(new Segment(Vector3(0, 0, 0), Vector3(0, 0, 0.1), 0.001, 1e10));
    }

    // The names in the test's folder and its subfolders, sorted, each with
    // the text of the file ("<folder>" for a folder).
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            const std::string name = fs::relative(entry.path(), folder_).string();
            files.push_back(name + ": " +
                            (entry.is_directory() ? "<folder>" : ReadText(entry.path().string())));
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string In(const std::string& name) const { return folder_ + "/" + name; }

    Model model;
    Simulation simulation{model, ""};
    std::string folder_;
};

// The deck goes under the name given and the structure file beside it; the
// next Save and the run keep the deck's name. A user's MODEL.nec beside
// MODEL.NEC, and a d.nec beside the folder d.e, are not touched.
TEST_F(NamedDeckTest, DeckIsWrittenUnderTheNameGiven) {
    WriteText(In("MODEL.nec"), "the user's deck\n");
    WriteText(In("d.nec"), "the user's d\n");
    fs::create_directories(In("d.e"));
    simulation.WriteNECFile(In("d.e/f"));
    EXPECT_EQ(simulation.GetName(), In("d.e/f"));
    EXPECT_NE(ReadText(In("d.e/f.nec")).find("GW"), std::string::npos);
    EXPECT_FALSE(ReadText(In("d.e/f.str")).empty());
    simulation.WriteNECFile(In("MODEL.NEC"));
    EXPECT_EQ(simulation.GetName(), In("MODEL"));
    EXPECT_EQ(simulation.DeckPath(), In("MODEL.NEC"));
    EXPECT_EQ(simulation.BuildRunCommand(0)[3], In("MODEL.NEC"));
    const std::string deck = ReadText(In("MODEL.NEC"));
    EXPECT_NE(deck.find("GW"), std::string::npos);
    EXPECT_FALSE(ReadText(In("MODEL.str")).empty());
    fs::remove(In("MODEL.NEC"));
    simulation.MarkChanged();
    EXPECT_EQ(simulation.SaveToFile(), 1);
    EXPECT_EQ(ReadText(In("MODEL.NEC")), deck);
    EXPECT_EQ(ReadText(In("MODEL.nec")), "the user's deck\n");
    EXPECT_EQ(ReadText(In("d.nec")), "the user's d\n");
    EXPECT_EQ(Files().size(), 7u);
}

// A call that fails leaves every file as it was and the model's name as it
// was: names of folders, a deck name that is a folder (the fault: the
// user's .str was replaced first), a structure file name that is a folder,
// and a deck that is a link to the structure file.
TEST_F(NamedDeckTest, FailedCallLeavesEveryFileAsItWas) {
    simulation.WriteNECFile(In("kept.nec"));
    WriteText(In("deck.str"), "the user's structure file\n");
    fs::create_directories(In("deck.nec"));
    WriteText(In("folder.nec"), "the user's deck\n");
    fs::create_directories(In("folder.str"));
    fs::create_directories(In("sub"));
    WriteText(In("linked.str"), "the user's linked structure file\n");
    fs::create_symlink("linked.str", In("linked.nec"));
    const std::vector<std::string> before = Files();
    for (const std::string& name :
         {In("sub/"), In("."), In(".."), In("sub/.."), In("deck.nec"), In("deck"), In("folder.nec"),
          In("deck.str"), In("linked.nec")}) {
        ScriptedHost::Instance().Reset();
        ScriptedHost::Instance().Answer("pwd", plugin::MatlabValue::Text(startDir_));
        EXPECT_THROW(simulation.WriteNECFile(name), HostCallError) << name;
        EXPECT_EQ(Files(), before) << name;
        EXPECT_EQ(simulation.GetName(), In("kept")) << name;
        EXPECT_EQ(simulation.DeckPath(), In("kept.nec")) << name;
    }
}

}  // namespace
}  // namespace geomod
