#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>

#include "GridDeck.h"
#include "Interface.h"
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
