// The writer that puts a whole file in the place of another: what the old
// file's names hold before and after, its permissions, and the files left
// in the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReplacementFile.h"

namespace plugin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMark = ".test-";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("replacement-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The names in the folder, sorted.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Writes text through a replacement of name and puts it in place; true
    // when it is there.
    static bool Replace(const fs::path& name, const std::string& text) {
        ReplacementFile file(name.string(), kMark);
        if (!file.IsOpen()) return false;
        std::fputs(text.c_str(), file.Stream());
        return file.Finish() && file.Place();
    }

    fs::path folder_;
};

// The fault: a file rewritten in place changed every name of it, so that a
// user's hard link to it received the new contents.
TEST_F(ReplacementFileTest, AnotherNameOfTheOldFileKeepsItsContents) {
    const fs::path file = folder_ / "gui.cfg";
    WriteText(file, "old\n");
    fs::create_hard_link(file, folder_ / "notes-backup.txt");
    ASSERT_TRUE(Replace(file, "new\n"));
    EXPECT_EQ(ReadText(file), "new\n");
    EXPECT_EQ(ReadText(folder_ / "notes-backup.txt"), "old\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"gui.cfg", "notes-backup.txt"}));
}

// A symbolic link stays a link: the file it leads to is replaced, also one
// that does not exist yet, and a link to a link is followed to its end.
TEST_F(ReplacementFileTest, SymbolicLinksAreWrittenThrough) {
    fs::create_directories(folder_ / "real");
    WriteText(folder_ / "real" / "settings", "old\n");
    fs::create_symlink("real/settings", folder_ / "link");
    fs::create_symlink("link", folder_ / "link-to-link");
    fs::create_symlink("real/later", folder_ / "dangling");
    ASSERT_TRUE(Replace(folder_ / "link-to-link", "through two links\n"));
    ASSERT_TRUE(Replace(folder_ / "dangling", "made\n"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "link"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "link-to-link"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling"));
    EXPECT_EQ(ReadText(folder_ / "real" / "settings"), "through two links\n");
    EXPECT_EQ(ReadText(folder_ / "real" / "later"), "made\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"dangling", "link", "link-to-link", "real"}));
}

// The file replaced keeps its permissions; a new file takes those that a
// plain fopen gives (0666 less the umask), not mkstemp's 0600.
TEST_F(ReplacementFileTest, PermissionsOfTheReplacedFileOrOfANewOne) {
    const fs::path kept = folder_ / "kept";
    WriteText(kept, "old\n");
    ::chmod(kept.c_str(), 0640);
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(Replace(kept, "new\n"));
    ASSERT_TRUE(Replace(folder_ / "new", "new\n"));
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat((folder_ / "new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// Until Place the old file is as it was: a writer that stops after writing,
// or after Finish, leaves it and no temporary file beside it. Two files
// finished first and placed after are both replaced.
TEST_F(ReplacementFileTest, NothingIsReplacedBeforePlace) {
    const fs::path deck = folder_ / "model.nec";
    const fs::path structure = folder_ / "model.str";
    WriteText(deck, "old deck\n");
    WriteText(structure, "old structure\n");
    for (const bool finish : {false, true}) {
        ReplacementFile file(deck.string(), kMark);
        ASSERT_TRUE(file.IsOpen());
        std::fputs("half a deck\n", file.Stream());
        if (finish) {
            EXPECT_TRUE(file.Finish());
        }
    }
    EXPECT_EQ(ReadText(deck), "old deck\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"model.nec", "model.str"}));
    {
        ReplacementFile newStructure(structure.string(), kMark);
        ReplacementFile newDeck(deck.string(), kMark);
        ASSERT_TRUE(newStructure.IsOpen() && newDeck.IsOpen());
        std::fputs("new structure\n", newStructure.Stream());
        std::fputs("new deck\n", newDeck.Stream());
        ASSERT_TRUE(newStructure.Finish() && newDeck.Finish());
        EXPECT_EQ(ReadText(deck), "old deck\n");
        EXPECT_TRUE(newStructure.Place() && newDeck.Place());
        // Placed once: a second Place has nothing to put there.
        EXPECT_FALSE(newDeck.Place());
    }
    EXPECT_EQ(ReadText(deck), "new deck\n");
    EXPECT_EQ(ReadText(structure), "new structure\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"model.nec", "model.str"}));
}

// What cannot be replaced is refused at once, before anything is written:
// a folder, a name in a folder that does not exist, a loop of links.
TEST_F(ReplacementFileTest, TargetsThatCannotBeReplacedAreRefused) {
    fs::create_directories(folder_ / "folder.nec");
    fs::create_symlink("loop-b", folder_ / "loop-a");
    fs::create_symlink("loop-a", folder_ / "loop-b");
    for (const fs::path& name :
         {folder_ / "folder.nec", folder_ / "missing" / "model.nec", folder_ / "loop-a"}) {
        ReplacementFile file(name.string(), kMark);
        EXPECT_FALSE(file.IsOpen()) << name;
        EXPECT_EQ(file.Stream(), nullptr) << name;
        EXPECT_FALSE(file.Finish()) << name;
        EXPECT_FALSE(file.Place()) << name;
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"folder.nec", "loop-a", "loop-b"}));
    EXPECT_TRUE(fs::is_empty(folder_ / "folder.nec"));
}

}  // namespace
}  // namespace plugin
