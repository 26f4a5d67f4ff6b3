/*
 * Feeds small SIG decks to Interface and checks the HostCallError that ends each run. Both tables
 * of faulty decks go through RunError, which writes the deck into an emptied scratch folder,
 * resets the settings that runs share, and hands back the message for comparison with the expected
 * text. The last two tests call Run themselves because they also look at the disk: a missing deck
 * must leave its folder empty, and a deck that an output would replace must keep its text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GridDeck.h"
#include "Interface.h"
#include "ReportError.h"
#include "Settings.h"

namespace orvsig {
namespace {

// The message of the error that ends the run of deck text, or "" when the
// run ends without one.
std::string RunError(const std::string& text, const std::string& folder,
                     const std::string& name = "deck.sig") {
    // ScratchFolder deletes and remakes the folder, so outputs of the case before cannot affect
    // this one, although all cases of a table share one folder name.
    const std::string sig = test::ScratchFolder(folder) + "/" + name;
    test::WriteText(sig, text);
    // The settings outlive an Interface object, so they are reset before each run; otherwise cards
    // such as FR or SY in one case could change the next.
    ResetSettings();
    try {
        Interface().Run(sig);
    } catch (const HostCallError& error) {
        // Only HostCallError is turned into text; an exception of another type leaves this
        // function and fails the test that called it.
        return error.what();
    }
    return "";
}

// Curve 1 as a closed unit square: after the curve number come the x y pairs (0,0), (1,0), (1,1),
// (0,1) and (0,0) again. The text ends with a newline, so the next card can be appended directly.
const std::string kSquare = "CV 1 0 0 1 0 1 1 0 1 0 0\n";

// Every fault of a deck ends the call with a message that names the card
// (or the line).
TEST(CardReader, FaultyDecksNameTheCard) {
    // Card numbers in the messages count comment cards too: in the first case CM is card 1, so GS
    // is card 2. A line after CV is read as more of its points, which is why QQ there is an error
    // of card 2 (CV), while QQ straight after XS is an unknown label.
    const struct {
        const char* name;
        std::string deck;
        std::string message;
    } cases[] = {
        {"GS first after comments", "CM a\nGS 2\nXS 1 1 0\n" + kSquare + "EN\n",
         "Card number 2 (GS) is misplaced"},
        {"curve number not whole", "XS 1 1 0\nCV 1.5 0 0 1 0\nEN\n",
         "Card number 2 (CV) has an error !!!!"},
        {"FR after XS", "XS 1 1 0\n" + kSquare + "FR 300\nEN\n", "Card number 3 (FR) is misplaced"},
        {"CP with three values", "CP 1 2 3\nXS 1 1 0\n" + kSquare + "EN\n",
         "Card number 1 (CP) has an error !!!!"},
        {"unknown label", "XS 1 1 0\nQQ 1\n" + kSquare + "EN\n", "Unknown card label - QQ"},
        {"point that is no number", "XS 1 1 0\n" + kSquare + "QQ\nEN\n",
         "Card number 2 (CV) has an error !!!!"},
        {"CE", "CM a\nCE\nEN\n", "Card number 2 (CE) is misplaced"},
        {"CV before XS", "CA 0 0\nCV 1 0 0 1 0\nEN\n", "Card number 2 (CV) is misplaced"},
        {"point without y", "XS 1 1 0\nCV 1 0 0 1\n", "Card number 2 (CV) has an error !!!!"},
        {"FR 0", "FR 0\nXS 1 1 0\n" + kSquare + "EN\n",
         "Card number 1 (FR) has a value of 0 or below"},
        {"GS below 0", "SY 0 0\nGS -2\nXS 1 1 0\n" + kSquare + "EN\n",
         "Card number 2 (GS) has a value of 0 or below"},
        {"XS segment length 0", "XS 1 0 0\n" + kSquare + "EN\n",
         "Card number 1 (XS) has a value of 0 or below"},
        {"sections share no curve", "XS 1 1 0\n" + kSquare + "XS 2 1 1\nCV 2 0 0 1 0\nEN\n",
         "Card number 3 (XS) shares no curve with the cross-section before it"},
        {"section without curve", "XS 1 1 0\nEN\n", "Card number 1 (XS) has no curve with points"},
        {"no EN", "XS 1 1 0\n" + kSquare,
         "The SIG file ends before its EN card (after card number 2)"},
        {"no EN in comments", "CM only a comment\n",
         "The SIG file ends before its EN card (after card number 1)"},
        {"over-long comment line",
         "CM a\nCM " + std::string(300, 'x') + "\nXS 1 1 0\n" + kSquare + "EN\n",
         "Line 2 (card number 2, CM) is longer than 200 characters"},
        {"two sections at one height", "XS 1 1 0\n" + kSquare + "XS 2 1 0\n" + kSquare + "EN\n",
         "Two user defined cross-sections are at same z-coordingate \ncannot continue with "
         "augmentation. (cross-sections 1 and 2)"},
        {"face grid of curve 0", "XS 1 1 0\nCV 0 0 0 1 0\nGD 0\nEN\n",
         "Searching for an illegal element"},
        {"single point curves", "XS 1 1 0\nCV 1 0 0\nEN\n",
         "No segments to produce - maybe only single point curves"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the case name tells which deck failed.
    for (const auto& c : cases) EXPECT_EQ(RunError(c.deck, "reader"), c.message) << c.name;
}

// Both lengths are passed as text in the form that the message prints, which can differ from the
// deck's spelling: 1e12 appears as 1e+12 and 1e-9 as 1e-09.
std::string TooManySegments(const char* length, const char* segmentLength) {
    return std::string("A length of ") + length + " m at a segment length of " + segmentLength +
           " m needs more than 1000000 segments, the most that a structure holds";
}

// Huge and tiny numbers once made segment counts that no int holds (a
// coordinate of 1e12 ended the host) or that ran for minutes: a count
// beyond the engine's million segments, and a number beyond the float
// range, end the call naming the length or the card.
TEST(CardReader, HugeAndTinyNumbersEndTheCall) {
    const std::string line = "CV 1 0 0 100 0\n";  // 1000 segments of 0.1 m
    // The largest float is about 3.4e38, so 1e30 is still read and fails on its segment count,
    // while 1e39 fails as a card error. Scaling counts as well: 1e10 times a GS factor of 1e30
    // gives 1e40, although each number fits by itself. The two GM decks differ only in their last
    // value, 1 or 5000, and the second must run without an error, so a huge copy count alone is
    // not refused.
    const struct {
        const char* name;
        std::string deck;
        std::string message;
    } cases[] = {
        {"coordinate 1e12", "XS 1 0.1 0\nCV 1 0 0 1e12 0\nEN\n", TooManySegments("1e+12", "0.1")},
        {"coordinate 1e30", "XS 1 0.1 0\nCV 1 0 0 1e30 0\nEN\n", TooManySegments("1e+30", "0.1")},
        {"segment length 1e-9", "XS 1 1e-9 0\nCV 1 0 0 1 0\nEN\n", TooManySegments("1", "1e-09")},
        {"sections 1e9 apart", "XS 1 0.1 0\n" + line + "XS 2 0.1 1e9\n" + line + "EN\n",
         TooManySegments("1e+09", "0.1")},
        {"coordinate beyond a float", "XS 1 1 0\nCV 1 0 0 1e39 0\nEN\n",
         "Card number 2 (CV) has an error !!!!"},
        {"coordinate scaled beyond a float", "SY 0 0\nGS 1e30\nXS 1 1 0\nCV 1 0 0 1e10 0\nEN\n",
         "Card number 4 (CV) has an error !!!!"},
        {"height scaled beyond a float", "SY 0 0\nGS 1e30\nXS 1 1 1e10\n" + kSquare + "EN\n",
         "Card number 3 (XS) has an error !!!!"},
        {"point nan", "XS 1 1 0\nCV 1 0 0 nan 0\nEN\n", "Card number 2 (CV) has an error !!!!"},
        {"segment length inf", "XS 1 inf 0\n" + kSquare + "EN\n",
         "Card number 1 (XS) has an error !!!!"},
        {"copies beyond the limit", "XS 1 0.1 0\n" + line + "GM 0 2147483647 0 0 0 0 0 1 1\nEN\n",
         "More than 1000000 segments, the most that a structure holds"},
        {"copies of nothing", "XS 1 0.1 0\n" + line + "GM 0 2147483647 0 0 0 0 0 1 5000\nEN\n", ""},
    };
    // An expected message of "" means that the run must end without an error.
    for (const auto& c : cases) EXPECT_EQ(RunError(c.deck, "numbers"), c.message) << c.name;
}

TEST(CardReader, MissingFileIsAnErrorAndCreatesNothing) {
    // The path is kept here, unlike in RunError, because the folder is examined after the run.
    const std::string folder = test::ScratchFolder("missing");
    ResetSettings();
    try {
        Interface().Run(folder + "/none.sig");
        // Reached only when Run returns normally; without it a run that accepts the missing file
        // would go unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const HostCallError& error) {
        EXPECT_EQ(std::string(error.what()), "File name " + folder + "/none.sig does not exist");
    }
    // The folder started empty, so this shows that the failed run left neither a deck nor a log
    // behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A SIG deck that an output would replace is not overwritten: named like the
// output, or reached through a link of the output's name.
TEST(CardReader, DeckAnOutputWouldReplaceIsKept) {
    // The deck is complete from XS to EN, so the refusal can be put down to the file names and
    // links rather than to a faulty card.
    const std::string deck = "XS 1 1 0\n" + kSquare + "EN\n";
    namespace fs = std::filesystem;
    // In the first case no link is needed: the output name is the SIG name with its ending
    // replaced by .nec, which for deck.nec is the deck itself. The lambdas capture nothing, so
    // they convert to plain function pointers, and nullptr stands for no link.
    const struct {
        const char* name;
        std::string sigName;
        void (*link)(const fs::path& sig, const fs::path& output);
        const char* output;
    } cases[] = {
        {"named like the deck", "deck.nec", nullptr, ""},
        {"log a symbolic link to it", "deck.sig",
         [](const fs::path& sig, const fs::path& output) { fs::create_symlink(sig, output); },
         "deck.log"},
        {"deck a hard link to it", "deck.sig",
         [](const fs::path& sig, const fs::path& output) { fs::create_hard_link(sig, output); },
         "deck.nec"},
    };
    for (const auto& c : cases) {
        const fs::path folder = test::ScratchFolder("kept");
        const fs::path sig = folder / c.sigName;
        test::WriteText(sig.string(), deck);
        // The link is made after the deck is written, since a hard link needs an existing file.
        // The folder path is absolute, so the symbolic link leads to the deck wherever it is
        // resolved from.
        if (c.link != nullptr) c.link(sig, folder / c.output);
        ResetSettings();
        std::string message;
        try {
            Interface().Run(sig.string());
        } catch (const HostCallError& error) {
            message = error.what();
        }
        // A run that ends without an error leaves the message empty and fails here too.
        EXPECT_NE(message.find("would replace it"), std::string::npos) << c.name << ": " << message;
        // The link and the deck share their content, so anything written through the output's name
        // would show up in this comparison.
        EXPECT_EQ(test::ReadText(sig.string()), deck) << c.name;
    }
}

}  // namespace
}  // namespace orvsig
