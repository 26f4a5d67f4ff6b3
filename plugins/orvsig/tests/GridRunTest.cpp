#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <set>

#include "GridDeck.h"
#include "Interface.h"
#include "OutputFile.h"
#include "ReportError.h"
#include "Settings.h"

namespace orvsig {
namespace {

using test::ReadText;
using test::ReadWires;
using test::Wire;

// A wire as its two ends rounded to the millimetre, in a fixed order, so that
// decks compare as sets of wires.
using WireKey = std::array<long, 6>;

WireKey KeyOf(const double* a, const double* b) {
    std::array<long, 3> p{}, q{};
    for (int i = 0; i < 3; ++i) {
        p[i] = std::lround(a[i] * 1000);
        q[i] = std::lround(b[i] * 1000);
    }
    if (q < p) std::swap(p, q);
    return {p[0], p[1], p[2], q[0], q[1], q[2]};
}

std::set<WireKey> KeysOf(const std::vector<Wire>& wires) {
    std::set<WireKey> keys;
    for (const Wire& wire : wires) keys.insert(KeyOf(wire.end1, wire.end2));
    return keys;
}

// Copies a test deck into a fresh folder and grids it there.
std::string GridCopy(const std::string& deck, const std::string& folderName) {
    const std::string folder = test::ScratchFolder(folderName);
    const std::string sig = folder + "/" + deck;
    std::filesystem::copy_file(std::string(ORVSIG_TEST_DATA) + "/" + deck, sig);
    ResetSettings();
    EXPECT_EQ(Interface().Run(sig), 1);
    return sig;
}

// The box of box.sig by hand: rings of eight 0.5 m wires (the square's
// sides halved) at z = 0, 0.5 (the one inserted cross-section: the 1 m gap
// over segment length 0.5 gives Round(2) - 1 = 1) and 1; 0.5 m wires up the
// eight ring points between the rings; the top face adds the four wires
// from its centre to the middles of its sides.
std::set<WireKey> HandBox() {
    const double ring[9][2] = {{0, 0},   {0.5, 0}, {1, 0},   {1, 0.5}, {1, 1},
                               {0.5, 1}, {0, 1},   {0, 0.5}, {0, 0}};
    std::set<WireKey> keys;
    for (double z : {0.0, 0.5, 1.0}) {
        for (int i = 0; i < 8; ++i) {
            const double a[3] = {ring[i][0], ring[i][1], z};
            const double b[3] = {ring[i + 1][0], ring[i + 1][1], z};
            keys.insert(KeyOf(a, b));
        }
    }
    for (int i = 0; i < 8; ++i) {
        for (double z : {0.0, 0.5}) {
            const double a[3] = {ring[i][0], ring[i][1], z};
            const double b[3] = {ring[i][0], ring[i][1], z + 0.5};
            keys.insert(KeyOf(a, b));
        }
    }
    const double centre[3] = {0.5, 0.5, 1};
    for (int i = 1; i < 8; i += 2) {
        const double side[3] = {ring[i][0], ring[i][1], 1};
        keys.insert(KeyOf(centre, side));
    }
    return keys;
}

TEST(GridRun, BoxDeckHoldsTheHandGrid) {
    const std::string sig = GridCopy("box.sig", "box");
    const std::string nec = sig.substr(0, sig.size() - 4) + ".nec";
    const std::vector<Wire> wires = ReadWires(nec);
    EXPECT_EQ(wires.size(), 44u);
    EXPECT_EQ(KeysOf(wires), HandBox());
    for (const Wire& wire : wires) {
        // Six printed decimals.
        EXPECT_NEAR(wire.Length(), 0.5, 2e-6);
        EXPECT_NEAR(wire.radius, 0.5 / (2 * M_PI), 1e-6);
    }
    const std::string deck = ReadText(nec);
    EXPECT_EQ(deck.compare(0, 31 + sig.size(), "CM File created from SIG file: " + sig), 0);
    EXPECT_NE(deck.find("GE \nEN \n"), std::string::npos);
    EXPECT_EQ(deck.find("GX"), std::string::npos);
    const std::string log = ReadText(sig.substr(0, sig.size() - 4) + ".log");
    EXPECT_NE(log.find(" A square box 1 m wide"), std::string::npos);
    EXPECT_NE(log.find("Junctions for cross-section 2 \n"), std::string::npos);
}

// The six-sided cylinder of radius 1 (sides 1 m, the segment length at
// 149.9 MHz): three rings of six wires (at z = 0, 1 and 2: Round(2 / 1) - 1
// = 1 cross-section inserted) and six 1 m wires up each of the two gaps.
TEST(GridRun, CylinderDeckHoldsTheHandGrid) {
    const std::string sig = GridCopy("cylinder.sig", "cylinder");
    const std::vector<Wire> wires = ReadWires(sig.substr(0, sig.size() - 4) + ".nec");
    ASSERT_EQ(wires.size(), 30u);
    int vertical = 0;
    for (const Wire& wire : wires) {
        EXPECT_NEAR(wire.Length(), 1.0, 2e-6);
        for (const double* end : {wire.end1, wire.end2}) {
            EXPECT_NEAR(std::hypot(end[0], end[1]), 1.0, 2e-6);
            EXPECT_NEAR(end[2], std::round(end[2]), 1e-6);
        }
        if (std::fabs(wire.end1[2] - wire.end2[2]) > 0.5) ++vertical;
    }
    EXPECT_EQ(vertical, 12);
}

// The written decks are the engine's input: with a source and a request
// added after GE, the engine solves them and prints the input impedance.
TEST(GridRun, EngineSolvesTheWrittenDecks) {
    for (const char* deck : {"box.sig", "cylinder.sig"}) {
        const std::string sig = GridCopy(deck, std::string("solve-") + deck);
        const std::string stem = sig.substr(0, sig.size() - 4);
        const std::string written = ReadText(stem + ".nec");
        ASSERT_EQ(test::RunProgram(ORVO_ENGINE, {stem + ".nec", stem + ".bare.out"}), 0) << deck;
        const std::size_t end = written.find("GE \n");
        ASSERT_NE(end, std::string::npos);
        test::WriteText(stem + ".fed.nec",
                        written.substr(0, end) + "GE \nFR 0 1 0 0 30\nEX 0 11 1 0 1 0\nXQ\nEN\n");
        ASSERT_EQ(test::RunProgram(ORVO_ENGINE, {stem + ".fed.nec", stem + ".out"}), 0) << deck;
        EXPECT_NE(ReadText(stem + ".out").find("ANTENNA INPUT PARAMETERS"), std::string::npos);
    }
}

// The half box is mirrored in y = 0 (SY 0 1): its bottom face at z = 0 is
// gridded in the deck's own axes, so its wires stay, and only wires lying
// in the plane y = 0 are left to the mirror.
TEST(GridRun, FaceGridUsesTheDeclaredSymmetryPlane) {
    const std::string sig = GridCopy("halfbox.sig", "halfbox");
    const std::string nec = sig.substr(0, sig.size() - 4) + ".nec";
    EXPECT_NE(ReadText(nec).find("GX  1  010 \n"), std::string::npos);
    int faceInterior = 0;
    for (const Wire& wire : ReadWires(nec)) {
        EXPECT_FALSE(std::fabs(wire.end1[1]) < 1e-6 && std::fabs(wire.end2[1]) < 1e-6);
        const bool onBottom = std::fabs(wire.end1[2]) < 1e-6 && std::fabs(wire.end2[2]) < 1e-6;
        const bool inside = std::fabs(wire.end1[0]) < 0.99 && std::fabs(wire.end2[0]) < 0.99 &&
                            std::fabs(wire.end1[1]) < 0.99 && std::fabs(wire.end2[1]) < 0.99;
        if (onBottom && inside) ++faceInterior;
    }
    EXPECT_GT(faceInterior, 0);
}

// The outputs are named from the SIG file cut at its last '.' after the
// last '/'.
TEST(GridRun, OutputNamesCutAtTheLastPointOfTheFileName) {
    const struct {
        const char* sig;
        const char* nec;
    } cases[] = {{"/data/v1.2/box.sig", "/data/v1.2/box.nec"},
                 {"deck", "deck.nec"},
                 {"runs.old/deck", "runs.old/deck.nec"},
                 {"a/.hidden", "a/.hidden.nec"},
                 {"box.v2.sig", "box.v2.nec"}};
    for (const auto& c : cases) EXPECT_EQ(Interface::OutputName(c.sig, ".nec"), c.nec) << c.sig;

    const std::string folder = test::ScratchFolder("v1.2");
    const std::string sig = folder + "/box.sig";
    std::filesystem::copy_file(std::string(ORVSIG_TEST_DATA) + "/box.sig", sig);
    ResetSettings();
    Interface().Run(sig);
    EXPECT_TRUE(std::filesystem::exists(folder + "/box.nec"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/box.log"));
}

}  // namespace
}  // namespace orvsig

namespace orvsig {
namespace {

// A GM record of the SIG deck: one copy of the whole grid 5 m up, its tags
// raised by 10 (and written without leading zeros).
TEST(GridRun, GMRecordCopiesTheGrid) {
    const std::string folder = test::ScratchFolder("gm");
    const std::string sig = folder + "/moved.sig";
    test::WriteText(sig, "XS 1 0.25 0\nCV 1 0 0 1 0\nGM 10 1 0 0 0 0 0 5 1\nEN\n");
    ResetSettings();
    ASSERT_EQ(Interface().Run(sig), 1);
    const std::vector<Wire> wires = ReadWires(folder + "/moved.nec");
    ASSERT_EQ(wires.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wires[i].tag, 11);
        EXPECT_NEAR(wires[i].end1[2], 0.0, 1e-6);
        EXPECT_EQ(wires[i + 4].tag, 21);
        EXPECT_NEAR(wires[i + 4].end1[2], 5.0, 1e-6);
        EXPECT_NEAR(wires[i + 4].end1[0], wires[i].end1[0], 1e-6);
    }
}

}  // namespace
}  // namespace orvsig

namespace orvsig {
namespace {

namespace fs = std::filesystem;

// The permission bits of the file at name (links followed).
unsigned Permissions(const std::string& name) {
    return static_cast<unsigned>(fs::status(name).permissions() & fs::perms::mask);
}

// The names in folder, sorted.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The umask for one test, the one before back at its end.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : before_(umask(mask)) {}
    ~ScopedUmask() { umask(before_); }

private:
    mode_t before_;
};

// box.sig copied into a fresh folder; its path.
std::string BoxIn(const std::string& folder) {
    const std::string sig = folder + "/box.sig";
    fs::copy_file(std::string(ORVSIG_TEST_DATA) + "/box.sig", sig);
    return sig;
}

// The deck and the log replaced by a run keep the permissions they had (the
// fault: a 0600 deck came back 0644); new ones take those of a plain fopen.
TEST(GridRunFiles, ReplacedOutputsKeepTheirPermissions) {
    const struct {
        int deckMode, logMode;  // -1: no earlier file
        mode_t mask;
        unsigned deckAfter, logAfter;
    } cases[] = {{0600, 0640, 022, 0600, 0640},
                 {0664, 0660, 002, 0664, 0660},
                 {-1, -1, 022, 0644, 0644},
                 {-1, 0600, 077, 0600, 0600}};
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(k);
        const std::string folder = test::ScratchFolder("modes-" + std::to_string(k++));
        const std::string sig = BoxIn(folder);
        const ScopedUmask mask(c.mask);
        for (const auto& [name, mode] :
             {std::pair{"/box.nec", c.deckMode}, {"/box.log", c.logMode}}) {
            if (mode < 0) continue;
            test::WriteText(folder + name, "earlier\n");
            fs::permissions(folder + name, static_cast<fs::perms>(mode));
        }
        ResetSettings();
        ASSERT_EQ(Interface().Run(sig), 1);
        EXPECT_EQ(Permissions(folder + "/box.nec"), c.deckAfter);
        EXPECT_EQ(Permissions(folder + "/box.log"), c.logAfter);
        EXPECT_EQ(test::ReadWires(folder + "/box.nec").size(), 44u);
        EXPECT_EQ(Listing(folder), (std::vector<std::string>{"box.log", "box.nec", "box.sig"}));
    }
}

// A deck or log that is a symbolic link is written through to the file it
// leads to, by a chain of links too, and made where a link leads to no file
// yet: the links stay, and a model reading the link's target reads the new
// grid (the fault: the link became a plain file and the target kept the old
// grid).
TEST(GridRunFiles, LinkedOutputsAreWrittenThroughToTheirTargets) {
    const std::string folder = test::ScratchFolder("links");
    const std::string sig = BoxIn(folder);
    fs::create_directory(folder + "/real");
    test::WriteText(folder + "/real/grid.nec", "CM old grid\nCE\nGE\nEN\n");
    fs::create_symlink("real/grid.nec", folder + "/chain.nec");
    fs::create_symlink("chain.nec", folder + "/box.nec");
    fs::create_symlink(folder + "/real/new.log", folder + "/box.log");
    ResetSettings();
    ASSERT_EQ(Interface().Run(sig), 1);
    EXPECT_TRUE(fs::is_symlink(folder + "/box.nec"));
    EXPECT_TRUE(fs::is_symlink(folder + "/chain.nec"));
    EXPECT_TRUE(fs::is_symlink(folder + "/box.log"));
    EXPECT_EQ(test::ReadWires(folder + "/real/grid.nec").size(), 44u);
    EXPECT_NE(test::ReadText(folder + "/real/new.log").find(" A square box 1 m wide"),
              std::string::npos);
    EXPECT_EQ(Listing(folder + "/real"), (std::vector<std::string>{"grid.nec", "new.log"}));
}

// A deck and a log that are one file, by a link either way, a hard link or
// links to one file (written or not yet), are refused before anything is
// written (the fault: the log took the deck's place and the run reported
// success).
TEST(GridRunFiles, OutputsThatAreOneFileAreRefused) {
    struct Link {
        const char* name;
        const char* target;
    };
    const struct {
        const char* name;
        std::vector<const char*> files;
        std::vector<Link> links;
        bool hardLink;  // box.log a hard link of box.nec
    } cases[] = {
        {"log a link to the deck", {"box.nec"}, {{"box.log", "box.nec"}}, false},
        {"deck a link to the log", {"box.log"}, {{"box.nec", "box.log"}}, false},
        {"log a hard link of the deck", {"box.nec"}, {}, true},
        {"log a link to a deck not written yet", {}, {{"box.log", "box.nec"}}, false},
        {"both links to one file",
         {"shared.txt"},
         {{"box.nec", "shared.txt"}, {"box.log", "shared.txt"}},
         false},
        {"links by a chain to a file not written yet",
         {},
         {{"box.nec", "chain"}, {"chain", "shared.txt"}, {"box.log", "shared.txt"}},
         false},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = test::ScratchFolder("one-file-" + std::to_string(k++));
        const std::string sig = BoxIn(folder);
        for (const char* file : c.files) test::WriteText(folder + "/" + file, "earlier\n");
        for (const Link& link : c.links) fs::create_symlink(link.target, folder + "/" + link.name);
        if (c.hardLink) fs::create_hard_link(folder + "/box.nec", folder + "/box.log");
        const std::vector<std::string> before = Listing(folder);
        ResetSettings();
        std::string message;
        try {
            Interface().Run(sig);
        } catch (const HostCallError& error) {
            message = error.what();
        }
        EXPECT_EQ(message, "The outputs of " + sig + " would replace each other: " + folder +
                               "/box.log and " + folder + "/box.nec are one file");
        EXPECT_EQ(Listing(folder), before);
        for (const char* file : c.files)
            EXPECT_EQ(test::ReadText(folder + "/" + file), "earlier\n");
        for (const Link& link : c.links) EXPECT_TRUE(fs::is_symlink(folder + "/" + link.name));
    }
}

// The error a run of sig ends with ("" when it writes its deck), run by an
// ordinary user: as root, for whom access() allows every write, in a child
// process under the user id of nobody.
std::string RunAsOrdinaryUser(const std::string& sig) {
    const auto run = [&sig]() -> std::string {
        try {
            ResetSettings();
            Interface().Run(sig);
            return "";
        } catch (const HostCallError& error) {
            return error.what();
        }
    };
    if (geteuid() != 0) return run();
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const uid_t nobody = 65534;
        const std::string error =
            setresgid(nobody, nobody, nobody) == 0 && setresuid(nobody, nobody, nobody) == 0
                ? run()
                : "no change of user";
        const bool sent =
            write(channel[1], error.data(), error.size()) == static_cast<ssize_t>(error.size());
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    std::string error;
    char block[256];
    ssize_t count;
    while ((count = read(channel[0], block, sizeof block)) > 0) error.append(block, count);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? error : "the child failed";
}

// A deck or log that the user may not write, and a link that loops, are
// refused as opening them was before the outputs went through temporary
// files (the fault: a 0444 deck was replaced without a word); the files
// stay as they were, in a folder that the user may write.
TEST(GridRunFiles, OutputsTheUserMayNotWriteAreRefused) {
    const struct {
        const char* name;
        bool loop;
        const char* error;
    } cases[] = {{"box.nec", false, "Unable to open NEC file "},
                 {"box.log", false, "Unable to open log file "},
                 {"box.nec", true, "Unable to open NEC file "}};
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(k);
        const std::string folder = test::ScratchFolder("refused-" + std::to_string(k++));
        fs::permissions(folder, fs::perms::all);
        const std::string sig = BoxIn(folder);
        const std::string name = folder + "/" + c.name;
        if (c.loop) {
            fs::create_symlink(c.name, name);
        } else {
            test::WriteText(name, "earlier\n");
            fs::permissions(name,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        EXPECT_EQ(RunAsOrdinaryUser(sig), c.error + name);
        if (c.loop) {
            EXPECT_TRUE(fs::is_symlink(name));
        } else {
            EXPECT_EQ(test::ReadText(name), "earlier\n");
            EXPECT_EQ(Permissions(name), 0444u);
        }
        const std::vector<std::string> left = Listing(folder);
        EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](const std::string& entry) {
            return entry == "box.sig" || entry == "box.log" || entry == "box.nec";
        }));
    }
}

// A deck and a log that the user may write, in a folder that the user may
// not, are refused: the temporary files are made beside them.
TEST(GridRunFiles, OutputsInAFolderTheUserMayNotWriteAreRefused) {
    const std::string folder = test::ScratchFolder("locked-folder");
    const std::string sig = BoxIn(folder);
    for (const char* name : {"/box.nec", "/box.log"}) {
        test::WriteText(folder + name, "earlier\n");
        fs::permissions(folder + name, static_cast<fs::perms>(0666));
    }
    fs::permissions(folder, static_cast<fs::perms>(0555));
    EXPECT_EQ(RunAsOrdinaryUser(sig), "Unable to open log file " + folder + "/box.log");
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"box.log", "box.nec", "box.sig"}));
    for (const char* name : {"/box.nec", "/box.log"})
        EXPECT_EQ(test::ReadText(folder + name), "earlier\n") << name;
}

// A run killed while writing (its process gone at SIGKILL, nothing of it
// cleaned up) leaves temporary files; the next run on the deck removes them
// (the fault: they stayed for ever, 14 to 35 MB each), but not the one of a
// writer still at work, which then puts its whole deck in place.
// Writes the log and the deck of box in folder and is killed while writing:
// the temporary files stay. False when the writer was not killed.
bool KillAWriterOfBoxIn(const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        OutputFile log(folder + "/box.log");
        OutputFile nec(folder + "/box.nec");
        nec.Print("GW partial\n");
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

TEST(GridRunFiles, NextRunRemovesTheTemporariesOfAKilledRun) {
    const std::string folder = test::ScratchFolder("killed");
    const std::string sig = BoxIn(folder);
    const std::string deck = folder + "/box.nec";
    ASSERT_TRUE(KillAWriterOfBoxIn(folder));
    ASSERT_EQ(Listing(folder).size(), 3u) << "the killed writer left no temporary files";

    OutputFile live(deck);
    ASSERT_TRUE(live.IsOpen());
    ResetSettings();
    ASSERT_EQ(Interface().Run(sig), 1);
    EXPECT_EQ(test::ReadWires(deck).size(), 44u);
    EXPECT_EQ(Listing(folder).size(), 4u) << "the live writer's temporary file is gone";
    live.Print("CM the live writer's deck\nCE\nGE\nEN\n");
    EXPECT_NO_THROW(live.Close());
    EXPECT_EQ(test::ReadText(deck), "CM the live writer's deck\nCE\nGE\nEN\n");
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"box.log", "box.nec", "box.sig"}));
}

// The inode number of the file at name, as text.
std::string InodeOf(const std::string& name) {
    struct stat status {};
    return stat(name.c_str(), &status) == 0 ? std::to_string(status.st_ino) : "none";
}

// The user's files named like temporary files stay, whatever their names
// hold, while a killed run's temporaries beside them go (the fault: a
// user's box.nec.orvsig-backup was removed as abandoned).
TEST(GridRunFiles, UsersFilesNamedLikeTemporariesStay) {
    const std::string folder = test::ScratchFolder("users-files");
    const std::string sig = BoxIn(folder);
    ASSERT_TRUE(KillAWriterOfBoxIn(folder));
    const std::vector<std::string> users = {
        // six characters after the mark
        "box.nec.orvsig-backup",
        "box.log.orvsig-123456",
        // a number, but another file's inode
        "box.nec.orvsig-" + InodeOf(sig),
    };
    for (const std::string& name : users) test::WriteText(folder + "/" + name, name + "\n");
    ResetSettings();
    ASSERT_EQ(Interface().Run(sig), 1);
    std::vector<std::string> expected = users;
    expected.insert(expected.end(), {"box.log", "box.nec", "box.sig"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(folder), expected);
    for (const std::string& name : users)
        EXPECT_EQ(test::ReadText(folder + "/" + name), name + "\n") << name;
}

}  // namespace
}  // namespace orvsig
