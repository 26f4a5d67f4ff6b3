// The control section of a deck read as a file assembly: sources, loads,
// networks and coupling flags on the segments the geometry cards made, the
// cards that end the section, the checks of the dropped run cards, and the
// refusals of decks that end early or hold numbers that make no geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeckText.h"
#include "FileAssemblyStruct.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "ORVOFileAssembly.h"
#include "ScriptedHost.h"

namespace geomod {
namespace {

using test::FileAssemblyProperties;
using test::ScratchPath;
using test::ShownDialogs;
using test::WriteText;

Segment* At(Assembly& assembly, int position) {
    int n = position;
    return assembly.GetSegmentByIndex(n);
}

// Four segments of tag 1 along z, then one of tag 2 and four of tag 3.
const char* const kWires =
    "GW 1 4 0 0 0 0 0 1 0.001\nGW 2 1 1 0 0 1 0 1 0.001\nGW 3 4 2 0 0 2 0 1 0.001\n";

class FileAssemblyControl : public ::testing::Test {
protected:
    void SetUp() override { test::ScriptedHost::Instance().Reset(); }

    std::unique_ptr<ORVOFileAssembly> Read(const std::string& deck,
                                           FileAssemblyProperties properties = {}) {
        path = ScratchPath("control.nec");
        WriteText(path, deck);
        if (properties.fileName.empty()) properties.fileName = path;
        return std::make_unique<ORVOFileAssembly>(test::FileAssemblyStruct("orvofile", properties),
                                                  1);
    }
    std::unique_ptr<ORVOFileAssembly> ReadControl(const std::string& control,
                                                  const std::string& geometry = kWires) {
        return Read("CE\n" + geometry + "GE\n" + control);
    }
    // The load counts of the segments, in list order.
    static std::vector<int> LoadCounts(Assembly& assembly) {
        std::vector<int> counts;
        for (int i = 1; i <= assembly.GetSegmentCount(); ++i)
            counts.push_back(At(assembly, i)->GetLoadCount());
        return counts;
    }

    std::string path;
};

TEST_F(FileAssemblyControl, SourcesGoOnTheNumberedSegmentOfTheirTag) {
    // Tag 0 numbers the whole list, as the engine reads it; a card naming a
    // segment that does not exist is refused naming the card.
    auto assembly =
        ReadControl("EX 0 3 2 0 1 0.5\nEX 5 2 1 0 2 0\nEX 0 9 1 0 1 0\nEX 0 0 3 0 1 0\nEN\n");
    EXPECT_EQ(ShownDialogs(), std::vector<std::string>{"ORVOFileAssembly: No segment 1 of tag 9 "
                                                       "for the EX card of Orvane file <" +
                                                       path + ">"});
    // Tag 3 number 2 is list position 7.
    for (int i = 1; i <= 9; ++i) {
        const Segment* segment = At(*assembly, i);
        EXPECT_EQ(segment->GetSourceCount(), i == 7 || i == 5 || i == 3 ? 1 : 0) << i;
    }
    const SegmentExcitation& afvs = At(*assembly, 7)->GetSource(1);
    EXPECT_EQ(afvs.GetType(), SegmentExcitation::kAFVS);
    EXPECT_EQ(afvs.Value().re, 1.0);
    EXPECT_EQ(afvs.Value().im, 0.5);
    EXPECT_EQ(At(*assembly, 5)->GetSource(1).GetType(), SegmentExcitation::kCSDVS);
    EXPECT_EQ(At(*assembly, 5)->GetSource(1).Value().re, 2.0);
}

// Where the section ends: EN and NX; XQ unless it closes CP cards; an
// unknown label (reported). An LD card after the end is never read.
TEST_F(FileAssemblyControl, SectionEnds) {
    const struct {
        const char* name;
        std::string control;
        std::vector<std::string> messages;
        bool loaded;
    } cases[] = {
        {"EN", "EN\nLD 4 1 1 1 50 0\n", {}, false},
        {"NX", "NX\nLD 4 1 1 1 50 0\n", {}, false},
        {"XQ after FR", "FR 0 1 0 0 300\nXQ\nLD 4 1 1 1 50 0\nEN\n", {}, false},
        {"XQ closing CP", "CP 1 1 2 1\nXQ\nLD 4 1 1 1 50 0\nEN\n", {}, true},
        {"unknown label",
         "ZZ 1 2\nLD 4 1 1 1 50 0\nEN\n",
         {"ORVOFileAssembly: Unknown Orvane file command <ZZ>"},
         false},
        {"run cards read and dropped",
         "DB 1\nCM a comment\nBS\nPT -1\nPQ -1\nRP 0 19 1 1000 0 0 10 0\nNE 0 1 1 1 0 0 0\nNH 0 1 "
         "1 1 0 0 0\nKH 0 0 0 0 1\nEK 0\nCK\nGN 1\nLD 4 1 1 1 50 0\nEN\n",
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHost::Instance().Reset();
        auto assembly = ReadControl(c.control);
        EXPECT_EQ(ShownDialogs(), c.messages);
        EXPECT_EQ(At(*assembly, 1)->GetLoadCount(), c.loaded ? 1 : 0);
    }
}

TEST_F(FileAssemblyControl, CouplingFlagsOnBothSegmentsOfAPair) {
    auto assembly = ReadControl("CP 1 1 2 1\nXQ\nCP 3 4 0 0\nCP 3 5 0 0\nXQ\nEN\n");
    EXPECT_EQ(At(*assembly, 1)->IsCoupled(), 1);
    EXPECT_EQ(At(*assembly, 5)->IsCoupled(), 1);
    EXPECT_EQ(At(*assembly, 9)->IsCoupled(), 1);
    EXPECT_EQ(At(*assembly, 2)->IsCoupled(), 0);
    // The empty partner (0, 0) of an odd last segment is not looked for.
    EXPECT_EQ(ShownDialogs(), std::vector<std::string>{"ORVOFileAssembly: Unable to find segment "
                                                       "for coupling <tag, seg> = <3, 5>"});
}

TEST_F(FileAssemblyControl, LoadKinds) {
    auto assembly = ReadControl(
        "LD 0 1 1 4 50 1e-6 0\nLD 1 2 1 1 10 2e-6 3e-12\nLD 2 3 1 1 1 0 0\nLD 3 3 2 2 2 0 0\n"
        "LD 4 3 3 4 75 -25\nLD 5 3 3 3 5.8e7\nEN\n");
    EXPECT_TRUE(ShownDialogs().empty());
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(At(*assembly, i)->GetLoadCount(), 1);
        const auto& load = static_cast<const RLCLoad&>(At(*assembly, i)->GetLoad(1));
        EXPECT_EQ(load.GetType(), Load::kSeriesRLC);
        EXPECT_EQ(load.Resistance(), 50.0f);
        EXPECT_EQ(load.Inductance(), 1e-6f);
        EXPECT_EQ(load.Capacitance(), 0.0f);
    }
    EXPECT_EQ(At(*assembly, 5)->GetLoad(1).GetType(), Load::kParallelRLC);
    EXPECT_EQ(At(*assembly, 6)->GetLoad(1).GetType(), Load::kSeriesRLCPerMeter);
    EXPECT_EQ(At(*assembly, 7)->GetLoad(1).GetType(), Load::kParallelRLCPerMeter);
    for (int i : {8, 9}) {
        ASSERT_EQ(At(*assembly, i)->GetLoadCount(), 1);
        const auto& impedance = static_cast<const Impedance&>(At(*assembly, i)->GetLoad(1));
        EXPECT_EQ(impedance.Value().re, 75.0);
        EXPECT_EQ(impedance.Value().im, -25.0);
    }
    // Conductivity only: no load object.
    EXPECT_EQ(At(*assembly, 8)->Conductivity(), 5.8e7f);
    EXPECT_EQ(At(*assembly, 9)->Conductivity(), 1e10);
}

// Tag 0 names positions; 0 to 0 is every segment.
TEST_F(FileAssemblyControl, TagZeroLoads) {
    auto all = ReadControl("LD 5 0 0 0 1e6\nLD 4 0 2 3 50 0\nEN\n");
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(At(*all, i)->Conductivity(), 1e6f) << i;
    EXPECT_EQ(LoadCounts(*all), std::vector<int>({0, 1, 1, 0, 0, 0, 0, 0, 0}));
}

// Numbers within the tag, as the engine reads them: tag 3 starts at list
// position 6, so its second segment is position 7. Reading them as list
// positions would have found none.
TEST_F(FileAssemblyControl, LoadNumbersCountWithinTheTag) {
    auto assembly = ReadControl("LD 4 3 2 3 50 0\nLD 4 2 0 0 50 0\nEN\n");
    EXPECT_TRUE(ShownDialogs().empty());
    EXPECT_EQ(LoadCounts(*assembly), std::vector<int>({0, 0, 0, 0, 1, 0, 1, 1, 0}));
}

// After GX the load goes on the named segments of the first cell and on
// each of their images, once.
TEST_F(FileAssemblyControl, LoadsRepeatedInTheSymmetricImages) {
    const std::string wires = "GW 1 4 1 0 0 1 0 1 0.001\nGX 10 100\n";
    auto tagged = ReadControl("LD 4 1 1 4 50 0\nEN\n", wires);
    EXPECT_EQ(LoadCounts(*tagged), std::vector<int>(8, 1));
    EXPECT_EQ(tagged->FindSegment(11, 4), At(*tagged, 8));
    // Tag 0 takes positions within the first cell and their images: every
    // segment once, position 2 and its image once more.
    auto byPosition = ReadControl("LD 0 0 0 0 50 0 0\nLD 4 0 2 2 10 0\nEN\n", wires);
    EXPECT_EQ(LoadCounts(*byPosition), std::vector<int>({1, 2, 1, 1, 1, 2, 1, 1}));
    auto rotated = ReadControl("LD 4 1 2 2 50 0\nEN\n", "GW 1 2 1 0 0 1 0 1 0.001\nGR 10 3\n");
    EXPECT_EQ(LoadCounts(*rotated), std::vector<int>({0, 1, 0, 1, 0, 1}));
}

TEST_F(FileAssemblyControl, LoadCardErrors) {
    const struct {
        const char* control;
        std::string message;
    } cases[] = {
        {"LD 0 1 3 2 50 0 0\n", "Problem with the load command"},
        {"LD 7 1 1 1 50\n", "Unknown load type <7>"},
        {"LD 6 1 1 1 1e-3 3\n", "Dielectric coated wires not yet impelented"},
        {"LD 4 1 10 10 50 0\n", "FindSegments, startSeg > noOfSegments (10 > 9)"},
        {"LD 4 4 1 1 50 0\n", "Could not find any segments tag = 4, from segNo = 1 to 1"},
        {"LD 4 2 2 2 50 0\n", "Could not find any segments tag = 2, from segNo = 2 to 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        test::ScriptedHost::Instance().Reset();
        auto assembly = ReadControl(std::string(c.control) + "EN\n");
        EXPECT_EQ(ShownDialogs(), std::vector<std::string>{"ORVOFileAssembly: " + c.message});
        EXPECT_EQ(LoadCounts(*assembly), std::vector<int>(9, 0));
    }
}

TEST_F(FileAssemblyControl, NetworksBetweenTheNumberedSegments) {
    auto assembly = ReadControl(
        "NT 1 2 3 1 0.1 0.2 0.3 0.4 0.5 0.6\nTL 1 4 3 4 -50 0.7 0.01 0.02 0.03 0.04\n"
        "NT 2 2 3 1 1 0 0 0 1 0\nEN\n");
    EXPECT_EQ(ShownDialogs(), std::vector<std::string>{"ORVOFileAssembly: Could not find segments "
                                                       "for ports of two-port network"});
    ASSERT_EQ(assembly->GetNetworkCount(), 2);
    int n = 1;
    NetworkElement* network = assembly->GetNetworkByIndex(n);
    EXPECT_EQ(network->GetType(), NetworkElement::kTwoPortNetwork);
    EXPECT_EQ(network->GetPort(1)->GetSegment(), At(*assembly, 2));
    EXPECT_EQ(network->GetPort(2)->GetSegment(), At(*assembly, 6));
    n = 2;
    NetworkElement* line = assembly->GetNetworkByIndex(n);
    EXPECT_EQ(line->GetType(), NetworkElement::kTransmissionLine);
    EXPECT_EQ(line->GetPort(1)->GetSegment(), At(*assembly, 4));
    EXPECT_EQ(line->GetPort(2)->GetSegment(), At(*assembly, 9));
    const plugin::MatlabValue values = line->GetMatlabValues();
    EXPECT_EQ(plugin::ExtractFloat(values, "zo"), 50.0f);
    EXPECT_EQ(plugin::ExtractFloat(values, "crossed"), 1.0f);
    EXPECT_NEAR(plugin::ExtractFloat(values, "len"), 0.7, 1e-7);
}

// Run cards are dropped; what makes them impossible is still reported.
TEST_F(FileAssemblyControl, DroppedRunCardsAreChecked) {
    const struct {
        const char* control;
        std::vector<std::string> messages;
    } cases[] = {
        {"GN 0 4 0 0 10 0.005 10 0.001\n", {}},
        {"GN 2 4 0 0 10 0.005\n",
         {"ORVOFileAssembly: RADIAL WIRE G. S. APPROXIMATION MAY NOT BE USED WITH SOMMERFELD "
          "GROUND OPTION"}},
        {"GN 2 0 0 0 10 0\n",
         {"ORVOFileAssembly: Conductivity of non-perfect primary ground is zero"}},
        {"GD 0 0 0 0 10 0\n", {"ORVOFileAssembly: Conductivity of secondary ground is zero"}},
        {"EX 1 10 1 0 -10 0 0 20 0\n",
         {"ComandReader: Plane wave input error, theta must be between 0 and 180",
          "ComandReader: Plane wave input error, theta range must be between 0 and 180"}},
        {"EX 6 0 0 0\nEF 0 3 0 0 pattern.dat 1 2\n", {"ORVOFileAssembly: File type = 3"}},
        {"EX 6 0 0 0\nXY 0 1 0 0 pattern.dat 1 2\n",
         {"ORVOFileAssembly: Expected EF command after EX type 6"}},
        {"WG\n", {"ORVOFileAssembly: Not yet implemented - NGFfile"}},
        {"FC 1 2\nFC 1 1 1 0 0 0 1 0\nFC 0 0 0 0 0 0 0 0\nXX 1 1 1\nFC 1 1 1 1 1 1\nFC 1 1 1 1 1 "
         "1 1 1\n",
         {"ORVOFileAssembly: Expected fourth FC command and got XX"}},
        {"FR 0 1 0 0 0\n",
         {"ORVOFileAssembly: Frequency of 0 or below on the FR card of Orvane file <PATH>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        test::ScriptedHost::Instance().Reset();
        auto assembly = ReadControl(std::string(c.control) + "LD 4 1 1 1 50 0\nEN\n");
        std::vector<std::string> expected;
        for (std::string message : c.messages) {
            const std::size_t at = message.find("PATH");
            if (at != std::string::npos) message.replace(at, 4, path);
            expected.push_back(message);
        }
        EXPECT_EQ(ShownDialogs(), expected);
        // The cards after them are read.
        EXPECT_EQ(At(*assembly, 1)->GetLoadCount(), 1);
    }
}

// A deck that ends before its last section ends is one error naming the
// deck and the card still to come; nothing is read after it and the
// elements read stay.
TEST_F(FileAssemblyControl, DeckEndingEarlyIsOneError) {
    const struct {
        const char* deck;
        const char* card;
        int segments;
        std::vector<std::string> before;
    } cases[] = {
        {"CM no end of comments\n", "CE", 0, {}},
        {"", "CE", 0, {}},
        {"GW 1 1 0 0 0 0 0 1 0.001\n", "CE", 0, {"ORVOFileAssembly: Illegal comment command GW"}},
        {"CE\nGW 1 2 0 0 0 0 0 1 0.001\n", "GE", 2, {}},
        {"CE\nGW 1 2 0 0 0 0 0 1 0\n", "GC", 0, {}},
        {"CE\nPL 1 0 4 0\nCR 1 1 0 0 0\n", "CR", 0, {}},
        {"CE\nCY 1 0 0 0 0 1 0.1 0.1\n", "CB", 0, {}},
        {"CE\nGW 1 2 0 0 0 0 0 1 0.001\nGE\nFR 0 1 0 0 300\nEX 0 1 1 0 1 0\n", "EN", 2, {}},
        {"CE\nGE\nEX 6 0 0 0\n", "EF", 0, {}},
        {"CE\nGE\nFC 1 2\nFC 1 1 1 0 0 0 1 0\n", "FC", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        test::ScriptedHost::Instance().Reset();
        auto assembly = Read(c.deck);
        std::vector<std::string> expected = c.before;
        expected.push_back("ORVOFileAssembly: Orvane file <" + path + "> ends before its " +
                           c.card + " card");
        EXPECT_EQ(ShownDialogs(), expected);
        EXPECT_EQ(assembly->GetSegmentCount(), c.segments);
    }
    auto sourced = Read("CE\nGW 1 2 0 0 0 0 0 1 0.001\nGE\nEX 0 1 1 0 1 0\n");
    EXPECT_EQ(At(*sourced, 1)->GetSourceCount(), 1);
}

// Text before the CE card is one message per run of illegal words, however
// long the run: the fault was a dialog per two characters (1000 cards gave
// 2003 dialogs, a line of 100 KB 50000).
TEST_F(FileAssemblyControl, TextBeforeCommentEndIsOneMessagePerRun) {
    std::string cards;
    for (int i = 0; i < 1000; ++i) cards += "GW 1 1 0 0 0 0 0 1 0.001\n";
    const std::string geometry = "GW 1 1 0 0 0 0 0 1 0.001\nGE\nEN\n";
    const struct {
        const char* name;
        std::string deck;
        std::vector<std::string> messages;
        int segments;
    } cases[] = {
        {"1000 cards without CE", cards, {"Illegal comment command GW", "END"}, 0},
        {"a line of 100 KB",
         std::string(100000, 'x') + "\nCE\n" + geometry,
         {"Illegal comment command xx"},
         1},
        {"two runs parted by CM",
         "junk\nCM fine\nmore junk\nCE\n" + geometry,
         {"Illegal comment command ju", "Illegal comment command mo"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHost::Instance().Reset();
        auto assembly = Read(c.deck);
        std::vector<std::string> expected;
        for (const std::string& message : c.messages) {
            expected.push_back("ORVOFileAssembly: " +
                               (message == "END"
                                    ? "Orvane file <" + path + "> ends before its CE card"
                                    : message));
        }
        EXPECT_EQ(ShownDialogs(), expected);
        EXPECT_EQ(assembly->GetSegmentCount(), c.segments);
    }
}

// The error of a card that would pass the engine's limit on count things
// called what.
std::string LimitMessage(const char* label, long long count, const char* what) {
    const long long limit =
        std::string(what) == "plates and cylinders" ? kMaxCopiedSolids : kMaxSegments;
    return std::string("The ") + label + " card of Orvane file <PATH> would give " +
           std::to_string(count) + " " + what + ", more than the " + std::to_string(limit) +
           " a structure may hold - card ignored";
}

// Numbers that make no geometry: the card is refused with an error naming
// it and the deck, and the cards after it are read as they stand.
TEST_F(FileAssemblyControl, CardsThatMakeNoGeometryAreRefused) {
    const struct {
        const char* cards;
        std::string message;
        int segments;
    } cases[] = {
        {"GW 1 2 0 0 0 0 0 1 1e39\n",
         "Number out of range on the GW card of Orvane file <PATH> - card ignored", 0},
        {"GW 1 2 0 0 0 0 0 1e39 0\nGC 0 0 1 0.01 0.01\n",
         "Number out of range on the GW card of Orvane file <PATH> - card ignored", 0},
        {"GW 1 2 0 0 0 0 0 1 0\nGC 0 0 1 1e39 0.01\n",
         "Number out of range on the GC card of Orvane file <PATH> - card ignored", 0},
        {"GW 1 2 0 0 0 0 0 1 0\nGC 0 0 -1 0.01 0.01\n",
         "Length ratio of 0 or below on the GC card of Orvane file <PATH> - wire ignored", 0},
        {"GA 1 4 1e39 0 90 0.001\n",
         "Number out of range on the GA card of Orvane file <PATH> - card ignored", 0},
        {"GH 1 4 0 1 1 1 1 1 0.001\n",
         "Helix of zero turn spacing or zero length on the GH card of Orvane file <PATH> - helix "
         "ignored",
         0},
        {"GH 1 4 1 0 1 1 2 2 0.001\n",
         "Helix of zero turn spacing or zero length on the GH card of Orvane file <PATH> - helix "
         "ignored",
         0},
        {"GW 2 1 0 0 0 0 0 1 0.001\nGR 10 0\n",
         "GR card of Orvane file <PATH> asks for 0 sections - at least 2 are needed", 1},
        {"GW 2 1 0 0 0 0 0 1 0.001\nGR 10 -3\n",
         "GR card of Orvane file <PATH> asks for -3 sections - at least 2 are needed", 1},
        {"GW 2 1 0 0 0 0 0 1 0.001\nGR 10 1\n",
         "GR card of Orvane file <PATH> asks for 1 sections - at least 2 are needed", 1},
        {"GW 2 1 0 0 0 0 0 1 0.001\nGS 0 0 0\n",
         "Scale factor of 0 on the GS card of Orvane file <PATH> - card ignored", 1},
        {"GW 2 1 0 0 0 0 0 1 0.001\nGS 0 0 1e39\n",
         "Number out of range on the GS card of Orvane file <PATH> - card ignored", 1},
        {"CY 1 0 0 0 0 1 0.1 0.1\nCB 1 1 1e39 0\n",
         "Number out of range on the CB card of Orvane file <PATH> - card ignored", 0},
        {"PL 1 0 3 0\nCR 1 1 0 0 0\nCR 2 1 1e39 0 0\nCR 3 1 0 1 0\n",
         "Number out of range on the CR card of Orvane file <PATH> - card ignored", 0},
        {"GW 1 1 0 0 0 0 0 0 0.001\n", "Segment of zero length detected - segment ignored", 0},
        {"GA 1 0 1 0 90 0.001\n", "Specified with 0 segments, the structure was ignored", 0},
        {"GA 1 4 1 0 361 0.001\n", "Arc angle exceeds 360 degrees - structure ignored", 0},
        {"GH 1 0 1 1 1 1 1 1 0.001\n", "Helix specified with 0 or fewer segments !", 0},
        {"GW 1 2 0 0 0 0 0 1 0\nGC 0 0 1 0 0.01\n", "ERROR IN GC CARD - RADIUS CANNOT BE ZERO", 2},
        {"GW 1 2 0 0 0 0 0 1 0\nXX 0 0 1 0.01 0.01\n", "WIRE RADIUS ZERO EXPECTED A GC CARD", 2},
        {"GM 0 0 0 0 90 0 0 0 7\n", "Move : Unable to find segment with start tag of <7>", 0},
        // Counts past the engine's limits: the fault was a card that ran for
        // minutes.
        {"GW 1 2147483647 0 0 0 0 0 1 0.001\n", LimitMessage("GW", 2147483647, "segments"), 0},
        {"GA 1 288419861182 1 0 90 0.001\n",
         "Integer 288419861182 (I2) must be -2147483648 to 2147483647 on the GA card of Orvane "
         "file <PATH> - card ignored",
         0},
        {"GH 1 1000001 1 1 1 1 1 1 0.001\n", LimitMessage("GH", 1000001, "segments"), 0},
        {"GW 2 1 0 0 0 0 0 1 0.001\nGR 10 2000000\n", LimitMessage("GR", 2000000, "sections"), 1},
        {"GW 2 10 0 0 0 0 0 1 0.001\nGM 1 100000 0 0 0 0 0 1 0\n",
         LimitMessage("GM", 1000010, "segments"), 10},
        {"PL 1 0 3 0\nCR 1 1 0 0 0\nCR 2 1 1 0 0\nCR 3 1 0 1 0\nGR 0 5001\n",
         LimitMessage("GR", 5001, "plates and cylinders"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cards);
        test::ScriptedHost::Instance().Reset();
        auto assembly = Read(std::string("CE\n") + c.cards + "GW 9 1 5 5 5 5 5 6 0.001\nGE\nEN\n");
        std::string message = c.message;
        const std::size_t at = message.find("PATH");
        if (at != std::string::npos) message.replace(at, 4, path);
        const std::vector<std::string> shown = ShownDialogs();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), "ORVOFileAssembly: " + message);
        // The wire of tag 9 after the refused card is made.
        EXPECT_EQ(assembly->GetSegmentCount(), c.segments + 1);
        EXPECT_NE(assembly->FindSegment(9, 1), nullptr);
        EXPECT_EQ(assembly->GetSymmetry(), 0);
    }
}

TEST_F(FileAssemblyControl, UnknownGeometryLabelStartsTheControlSection) {
    auto assembly = Read("CE\nGW 1 1 0 0 0 0 0 1 0.001\nQQ EX 0 1 1 0 1 0\nEN\n");
    EXPECT_EQ(ShownDialogs(), std::vector<std::string>{"ORVOFileAssembly: Geometry command error"});
    EXPECT_EQ(At(*assembly, 1)->GetSourceCount(), 1);
}

}  // namespace
}  // namespace geomod
