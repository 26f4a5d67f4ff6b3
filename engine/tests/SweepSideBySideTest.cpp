// The frequencies of a sweep side by side, each on a copy of the model on a
// thread of its own: the print-out, the console and the errors are those of
// the sweep on one thread, wherever the frequencies are independent; the
// sweeps whose frequencies are not (or cannot be copied) run on the model
// alone. A frequency's results do not depend on the frequencies solved
// before it, which the copies need. And a request after a completed sweep
// runs at its last frequency, where the sweep left the model.

#include <gtest/gtest.h>
#include <omp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CommandReader.h"
#include "Constants.h"
#include "DriverTestSupport.h"
#include "HeldOutput.h"
#include "Interface.h"
#include "ModelCopier.h"
#include "ORVInputFile.h"
#include "PrintoutSupport.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {
namespace {

// What one run of a deck in this process left.
struct DeckRun {
    std::string printOut;
    std::string console;
    std::string errors;
    // The message of the fatal error that ended the run; empty without one.
    std::string error;
    int sweepModels = 0;
};

// Runs deck on threads OpenMP threads as the engine does: its deck reader,
// the model and the maker of its copies. The sweeps of these small decks
// cost less than copies of the model pay for in a run: the least work for
// them is 0 here, or as the engine has it with engineThreshold.
DeckRun RunDeck(const std::string& deck, int threads, bool engineThreshold = false) {
    InitConstants();
    test::ScratchDirectory directory;
    const std::string path = directory.Write("deck.nec", deck);
    omp_set_num_threads(threads);
    DeckRun run;
    {
        test::OutputCapture output;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        auto* model = new Interface(String(), 1);
        auto* input = new ORVInputFile(String(path.c_str()));
        model->SetModelCopier(std::make_unique<ModelCopier>(*input));
        if (!engineThreshold) model->SetSideBySideSeconds(0.0);
        {
            CommandReader reader(input, model);
            try {
                reader.Run();
            } catch (const FatalError& error) {
                run.error = error.Message();
            }
            run.sweepModels = model->SweepModels();
        }
        run.errors = testing::internal::GetCapturedStderr();
        run.console = testing::internal::GetCapturedStdout();
        run.printOut = output.Text();
    }
    omp_set_num_threads(omp_get_num_procs());
    SetVerbose(0);
    return run;
}

struct SweptDeck {
    const char* name;
    const char* deck;
};

// Small sweeps of every kind of print: impedance tables (normalised), near
// fields, patterns with normalised and average gains, a ground with loads,
// a line and a network, symmetry, a plane wave's incidence directions (over
// frequencies, at one frequency in runs of directions, and lighting plates
// without wires), a plate and a capped cylinder, and a sweep whose third
// frequency fails.
const SweptDeck kSweptDecks[] = {
    {"two fed dipoles, tables, near field, normalised and average gains",
     "CM two fed dipoles\nCE\nGW 1 9 0 0 -0.25 0 0 0.25 0.001\n"
     "GW 2 9 0.3 0 -0.25 0.3 0 0.25 0.001\nGE\nFR 0 5 0 0 270 15\nEX 0 1 5 1 1.0 0.0\n"
     "EX 0 2 5 1 0.0 1.0\nNE 0 1 1 3 0.1 0 0 0 0 0.1\nRP 0 5 3 1511 0 0 30 45\nEN\n"},
    {"ground, loads, a line and a network",
     "CM wires over a ground\nCE\nGW 1 8 0 0 0.1 0 0 0.6 0.001\n"
     "GW 2 8 0.3 0 0.1 0.3 0 0.6 0.001\nGW 3 1 0.6 0 0.1 0.6 0 0.2 0.001\nGE 1\n"
     "GN 0 0 0 0 13 0.005\nLD 0 1 2 2 50 1e-8 0\nTL 1 4 2 4 50 0 0 0 0 0\n"
     "NT 2 5 3 1 0 0.01 0 0 0 0.02\nFR 0 4 0 0 280 10\nEX 0 1 4 1 1 0\n"
     "RP 0 4 2 1000 0 0 20 90\nEN\n"},
    {"rotational symmetry, extended kernel",
     "CM four bent wires about z\nCE\nGW 1 4 0.3 0 0 0.3 0 0.4 0.002\n"
     "GW 2 3 0.3 0 0.4 0.1 0.1 0.5 0.002\nGR 100 4\nGE\nEK 0\nFR 0 3 0 0 250 20\n"
     "EX 0 1 1 0 1.0 0.0\nRP 0 4 2 1000 0 0 30 45\nEN\n"},
    {"plane wave, four incidence directions",
     "CM two wires lit by a plane wave\nCE\nGW 1 9 -0.4 0 0 0.4 0 0 0.001\n"
     "GW 2 9 -0.4 0.2 0 0.4 0.2 0 0.001\nGE\nFR 0 3 0 0 250 30\n"
     "EX 1 2 2 0 30 0 0 20 45\nRP 0 2 1 1000 30 0 30 0\nEN\n"},
    {"plane wave, twelve incidence directions at one frequency",
     "CM two wires lit by a plane wave\nCE\nGW 1 9 -0.4 0 0 0.4 0 0 0.001\n"
     "GW 2 9 -0.4 0.2 0 0.4 0.2 0 0.001\nGE\nFR 0 1 0 0 250\nEX 1 4 3 0 30 0 0 20 45\n"
     "RP 0 2 1 1000 30 0 30 0\nNE 0 1 1 2 0 0.1 0.1 0 0 0.1\nEN\n"},
    {"plates without wires, a plane wave from six directions at two frequencies",
     "CM two plates lit by a plane wave\nCE\nPL 1 0 4 0\nCR 0 1 -0.5 -0.5 0\n"
     "CR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 -0.5 0.5 0\nPL 2 0 4 0\n"
     "CR 0 1 0.5 -0.5 0\nCR 0 1 0.5 0.5 0\nCR 0 1 0.5 0.5 0.6\nCR 0 1 0.5 -0.5 0.6\nGE\n"
     "FR 0 2 0 0 299.7925 20\nEX 1 3 2 0 20 0 0 20 30\nRP 0 1 2 1000 45 30 0 20\nEN\n"},
    {"plate and capped cylinder",
     "CM dipole beside a plate and a capped cylinder\nCE\nGW 1 5 0 0 -0.2 0 0 0.2 0.001\n"
     "PL 1 0 4 0\nCR 0 1 0.5 -0.5 -0.5\nCR 0 1 0.5 0.5 -0.5\nCR 0 1 0.5 0.5 0.5\n"
     "CR 0 1 0.5 -0.5 0.5\nCY 2 0 -0.6 0.2 0 1 0.2 0.2\nCB 1 1 0 0\nGE\n"
     "FR 0 3 0 0 280 15\nEX 0 1 3 1 1.0 0.0\nRP 0 3 1 1000 0 0 45 0\nEN\n"},
    {"third frequency fails",
     "CM the plate reaches too far at the third frequency\nCE\n"
     "GW 1 3 0 0 -0.2 0 0 0.2 0.001\nPL 1 0 4 0\nCR 0 1 1 -1 0\nCR 0 1 1 1 0\n"
     "CR 0 1 1 1 1\nCR 0 1 1 -1 1\nGE\nFR 1 4 0 0 100 1e4\nEX 0 1 2 1 1 0\nXQ\nEN\n"},
};

// Each deck's print-out, console and errors on four threads, where the
// frequencies run on copies of the model side by side, are those on one
// thread, byte for byte: the print of every frequency in order, the input
// impedance tables gathered in order, and an error where one thread meets
// it, after the frequencies before it.
TEST(SweepSideBySide, PrintsWhatOneThreadPrints) {
    for (const SweptDeck& d : kSweptDecks) {
        const DeckRun one = RunDeck(d.deck, 1);
        const DeckRun four = RunDeck(d.deck, 4);
        EXPECT_EQ(one.sweepModels, 1) << d.name;
        EXPECT_GE(four.sweepModels, 3) << d.name;
        EXPECT_EQ(four.printOut, one.printOut) << d.name;
        EXPECT_EQ(four.console, one.console) << d.name;
        EXPECT_EQ(four.errors, one.errors) << d.name;
        EXPECT_EQ(four.error, one.error) << d.name;
        EXPECT_NE(one.printOut.find("FREQUENCY"), std::string::npos) << d.name;
    }
    const DeckRun failed = RunDeck(kSweptDecks[7].deck, 4);
    EXPECT_NE(failed.error.find("reaches"), std::string::npos) << failed.error;
    EXPECT_NE(failed.printOut.find("FREQUENCY=  1.0000E+06 MHZ"), std::string::npos);
}

// A near field on a grid whose print-out per frequency passes the memory
// that a piece held back may keep (HeldOutput::kMemoryBound): the first
// piece prints straight through, the later ones, held while it runs, keep
// the rest of their print in temporary files, and the print-out, console and
// errors on six threads are still those on one.
TEST(SweepSideBySide, PrintsALargePrintOutAsOneThreadDoes) {
    const std::string deck =
        "CM short dipole, near field on 12000 points\nCE\nGW 1 3 0 0 -0.2 0 0 0.2 0.001\nGE\n"
        "FR 0 3 0 0 280 10\nEX 0 1 2 0 1 0\nNE 0 20 20 30 -1 -1 -1 0.1 0.1 0.07\nXQ\nEN\n";
    const DeckRun one = RunDeck(deck, 1);
    const DeckRun six = RunDeck(deck, 6);
    EXPECT_GE(six.sweepModels, 3);
    ASSERT_GT(one.printOut.size(), 3 * HeldOutput::kMemoryBound);
    EXPECT_TRUE(six.printOut == one.printOut);
    EXPECT_EQ(six.console, one.console);
    EXPECT_EQ(six.errors, one.errors);
}

// Where a frequency may take something from the one before, or a copy of
// the model cannot be had or would not pay for itself, the sweep runs on
// the model alone: the DB card's debug lines, a coupling request (whose runs
// change the sources), a bsc file (which a copy reading the deck again would
// write), one thread, and a sweep whose rest costs less than a few copies
// (here some microseconds against the engine's 2 ms).
TEST(SweepSideBySide, RunsOnTheModelAloneWhereCopiesCannotServe) {
    const std::string dipole =
        "CM dipole\nCE\nGW 1 9 0 0 -0.25 0 0 0.25 0.001\nGW 2 9 0.4 0 -0.25 0.4 0 0.25 0.001\n"
        "GE\n";
    const struct {
        const char* name;
        std::string deck;
        int threads;
        bool engineThreshold = false;
    } cases[] = {
        {"debug lines", dipole + "DB 1\nFR 0 3 0 0 280 10\nEX 0 1 5 0 1 0\nXQ\nEN\n", 4},
        {"coupling",
         dipole + "FR 0 3 0 0 280 10\nCP 1 5 2 5\nEX 0 1 5 0 1 0\nXQ\n"
                  "RP 0 3 1 1000 0 0 45 0\nEN\n",
         4},
        {"bsc file", dipole + "FR 0 3 0 0 280 10\nBS\nEX 0 1 5 0 1 0\nXQ\nEN\n", 4},
        {"one thread", dipole + "FR 0 3 0 0 280 10\nEX 0 1 5 0 1 0\nXQ\nEN\n", 1},
        {"a cheap sweep",
         "CM short dipole\nCE\nGW 1 3 0 0 -0.1 0 0 0.1 0.001\nGE\nFR 0 3 0 0 280 10\n"
         "EX 0 1 2 0 1 0\nXQ\nEN\n",
         4, true},
    };
    for (const auto& c : cases) {
        const DeckRun run = RunDeck(c.deck, c.threads, c.engineThreshold);
        EXPECT_EQ(run.sweepModels, 1) << c.name << "\n" << run.errors;
    }
}

// A request that starts on a matrix filled and factored already leaves that
// frequency to the model; where it is the only one, nothing is left for
// copies, and the directions of a plane wave run on the model as on one
// thread: a vertical dipole over ground at one frequency, a ground-wave
// pattern and then ten incidence directions; and a sweep followed by a
// plane wave of two directions at its last frequency. Both divided by zero
// planning pieces for the frequencies after the first of one.
TEST(SweepSideBySide, RequestAfterAFactoredMatrixPrintsWhatOneThreadPrints) {
    const struct {
        const char* name;
        const char* deck;
    } cases[] = {
        {"ten directions after a ground-wave pattern",
         "CM vertical dipole over ground\nCE\nGW 1 9 0 0 2 0 0 7 .3\nGE 1\nEX 0 1 5 0 1\n"
         "GN 1\nFR 0 1 0 0 30\nRP 1 10 2 1 0 0 45 90 1000\nEX 1 10 1 0 0 0 0 10\n"
         "RP 0 10 1 1 0 0 10 0\nEN\n"},
        {"two directions at the last frequency of a sweep",
         "CM two wires\nCE\nGW 1 9 -0.4 0 0 0.4 0 0 0.001\n"
         "GW 2 9 -0.4 0.2 0 0.4 0.2 0 0.001\nGE\nFR 0 3 0 0 280 10\nEX 0 1 5 0 1 0\n"
         "RP 0 2 1 1000 0 0 45 0\nEX 1 2 1 0 30 0 0 20\nXQ\nEN\n"},
    };
    for (const auto& c : cases) {
        const DeckRun one = RunDeck(c.deck, 1);
        const DeckRun eight = RunDeck(c.deck, 8);
        EXPECT_EQ(eight.printOut, one.printOut) << c.name;
        EXPECT_EQ(eight.console, one.console) << c.name;
        EXPECT_EQ(eight.error, one.error) << c.name;
        EXPECT_NE(one.printOut.find("RADIATION PATTERNS"), std::string::npos) << c.name;
    }
}

// The bytes the process has mapped now.
rlim_t MappedBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    long long pages = 0;
    if (statm == nullptr) return 0;
    if (std::fscanf(statm, "%lld", &pages) != 1) pages = 0;
    std::fclose(statm);
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// A copy that the memory does not hold is none, and the sweep runs on the
// copies made: here the address space has 8 MB left for a copy whose matrix
// of 1100 unknowns takes 19.4 MB. Its fatal error ended the run, with its
// line dropped with what the copy printed while it was made.
TEST(SweepSideBySide, CopyThatTheMemoryDoesNotHoldIsNone) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators need no address limit";
#endif
    InitConstants();
    test::ScratchDirectory directory;
    const test::OutputCapture output;
    const std::string path = directory.Write(
        "deck.nec",
        "CM long wire\nCE\nGW 1 1100 0 0 -5 0 0 5 0.001\nGE\nFR 0 1 0 0 30\nEX 0 1 550 0 1 0\n"
        "XQ\nEN\n");
    auto* model = new Interface(String(), 1);
    auto* input = new ORVInputFile(String(path.c_str()));
    // The model stops at its run (the seventh card) as a copy would.
    model->StopAtRun(7);
    CommandReader reader(input, model);
    EXPECT_THROW(reader.Run(), Interface::CopyReady);
    const ModelCopier copier(*input);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    if (saved.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "run under an address-space limit";
    rlimit lowered = saved;
    lowered.rlim_cur = MappedBytes() + (8 << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lowered), 0);
    std::unique_ptr<Interface> starved;
    EXPECT_NO_THROW(starved = copier.Make(*model));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_EQ(starved, nullptr);
    EXPECT_NE(copier.Make(*model), nullptr);
    SetVerbose(0);
}

// The text of the print-out from the FREQUENCY heading of frequency (as the
// heading prints it, "3.1000E+02") to the next heading or the end.
std::string FrequencyBlock(const std::string& printOut, const std::string& frequency) {
    const std::size_t start = printOut.find("FREQUENCY=  " + frequency);
    if (start == std::string::npos) return std::string();
    const std::size_t end = printOut.find("- - - FREQUENCY - - -", start);
    return printOut.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A frequency gives the same print whatever was solved before it: the
// geometry in wavelengths is scaled from metres at every frequency. Scaled
// from the frequency before, the roundings ran on through the sweep and a
// dipole beside a capped cylinder read 53.501 - j127.02 ohm at 310 MHz after
// 280 and 295 MHz, and 53.515 - j127.04 ohm alone.
TEST(SweepSideBySide, FrequencyPrintsTheSameWhateverWasSolvedBefore) {
    const std::string model =
        "CM dipole beside a capped cylinder\nCE\nGW 1 5 0 0 -0.2 0 0 0.2 0.001\n"
        "CY 1 0 -0.6 0.2 0 1 0.2 0.2\nCB 1 1 0 0\nGE\n";
    const std::string run = "EX 0 1 3 0 1.0 0.0\nXQ\nEN\n";
    const DeckRun sweep = RunDeck(model + "FR 0 3 0 0 280 15\n" + run, 1);
    const DeckRun alone = RunDeck(model + "FR 0 1 0 0 310\n" + run, 1);
    const std::string block = FrequencyBlock(sweep.printOut, "3.1000E+02");
    ASSERT_NE(block.find("ANTENNA INPUT PARAMETERS"), std::string::npos);
    EXPECT_EQ(block, FrequencyBlock(alone.printOut, "3.1000E+02"));
}

// What a ground changes is worked out afresh at each set-up, from the
// geometry as the deck wrote it, never from an earlier set-up's moves: a
// sweep after a set-up that rested something on the ground prints on eight
// threads (copies of the model that read the deck again) what it prints on
// one, and each of its frequencies what the same structure prints with the
// sweep's ground alone. A dipole beside a plate standing 0.5 mm above a
// perfect ground, then GN -1: the plate as written, in free space. A dipole
// over a flat plate 0.15 mm up, resting at 100 MHz (0.3 mm), then a
// Sommerfeld ground at 300 to 410 MHz (0.073 mm): the plate as written, not
// resting; the same after a run in free space at 100 MHz. A monopole whose
// base 0.3 mm up the wires' contact rule put on a perfect ground, then GN
// -1: the wire as written. Before, one thread solved the sweep where the
// first set-up had moved the plate (76.057+22.404j at 300 MHz for
// 76.064+22.401j) and the wire, where eight solved them as written; and a
// set-up after a run at 100 MHz joined the flat plate, 0.15 mm up, to the
// ground's plane within 1e-4 wavelength at 100 MHz, where the copies, set
// up in metres, did not (78.248+46.459j at 300 MHz for
// 78.268+46.434j).
TEST(SweepSideBySide, SweepAfterASetUpThatRestedAnObjectPrintsWhatOneThreadPrints) {
    const std::string dipole = "GW 1 7 0 0 0.25 0 0 0.75 0.001\n";
    const struct {
        const char* name;
        std::string structure;
        std::string first;
        std::string sweepGround;
        double start;
        double step;
    } cases[] = {
        {"standing plate, then no ground",
         dipole +
             test::PlateCards(
                 {"0.5 -0.5 0.0005", "0.5 0.5 0.0005", "0.5 0.5 1.0005", "0.5 -0.5 1.0005"}) +
             "GE 0\nEX 0 1 4 0 1 0\n",
         "FR 0 1 0 0 299.792458\nGN 1\nXQ\n", "GN -1\n", 300.0, 10.0},
        {"flat plate, then a ground at higher frequencies",
         dipole +
             test::PlateCards({"-1 -1 0.00015", "1 -1 0.00015", "1 1 0.00015", "-1 1 0.00015"}) +
             "GE 0\nEX 0 1 4 0 1 0\n",
         "FR 0 1 0 0 100\nGN 1\nXQ\n", "GN 2 0 0 0 13 0.005\n", 300.0, 10.0},
        {"flat plate, a run in free space, then a ground at higher frequencies",
         dipole +
             test::PlateCards({"-1 -1 0.00015", "1 -1 0.00015", "1 1 0.00015", "-1 1 0.00015"}) +
             "GE 0\nEX 0 1 4 0 1 0\n",
         "FR 0 1 0 0 100\nXQ\n", "GN 2 0 0 0 13 0.005\n", 300.0, 10.0},
        {"monopole, then no ground", "GW 1 5 0 0 0.0003 0 0 2.5 0.01\nGE 0\nEX 0 1 1 0 1 0\n",
         "FR 0 1 0 0 29.979246\nGN 1\nXQ\n", "GN -1\n", 28.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char sweep[64];
        std::snprintf(sweep, sizeof sweep, "FR 0 12 0 0 %g %g\nXQ\nEN\n", c.start, c.step);
        const std::string deck = "CM resting\nCE\n" + c.structure + c.first + c.sweepGround + sweep;
        const DeckRun one = RunDeck(deck, 1);
        const DeckRun eight = RunDeck(deck, 8);
        const DeckRun written =
            RunDeck("CM as written\nCE\n" + c.structure +
                        (c.sweepGround == "GN -1\n" ? "" : c.sweepGround) + sweep,
                    1);
        ASSERT_EQ(one.error, "");
        ASSERT_EQ(written.error, "");
        EXPECT_GE(eight.sweepModels, 3);
        EXPECT_EQ(eight.printOut, one.printOut);
        for (int i = 0; i < 12; ++i) {
            char heading[32];
            std::snprintf(heading, sizeof heading, "%.4E", c.start + i * c.step);
            // Up to the echo of the next card, whose number differs.
            const auto results = [&](const DeckRun& run) {
                const std::string block = FrequencyBlock(run.printOut, heading);
                return block.substr(0, block.find("***** DATA CARD"));
            };
            ASSERT_NE(results(one).find("ANTENNA INPUT PARAMETERS"), std::string::npos) << heading;
            EXPECT_EQ(results(one), results(written)) << heading;
        }
    }
}

// The pieces of a sweep are counted in 64 bits: 641 frequencies (an FR card
// takes 99999) of 6700417 incidence directions (a plane-wave card takes
// 10^7) are 2^32 + 1 pieces, which 32 bits take for one. The plate reaches
// too far at the first frequency, which ends the run before any work.
TEST(SweepSideBySide, CountsTheLargestSweepsIn64Bits) {
    const DeckRun run = RunDeck(
        "CM a plate lit from 6700417 directions at 641 frequencies\nCE\nPL 1 0 4 0\n"
        "CR 0 1 -1 -1 0\nCR 0 1 1 -1 0\nCR 0 1 1 1 0\nCR 0 1 -1 1 0\nGE\n"
        "FR 0 641 0 0 1e9 1\nEX 1 6700417 1 0 0 0 0 0 0\nRP 0 1 1 1000 0 0 0 0\nEN\n",
        1);
    EXPECT_NE(run.error.find("reaches"), std::string::npos) << run.error;
    EXPECT_EQ(run.sweepModels, 1);
}

// The print-out as a trace of what it holds, in order: the frequency
// (MHz, rounded) of each FREQUENCY heading, Z for an ANTENNA INPUT
// PARAMETERS block, W for a plane wave's EXCITATION line, P for a
// pattern, N for a near electric field, H for a near magnetic field and C
// for the coupling's ISOLATION DATA.
std::string Trace(const std::string& printOut) {
    static const struct {
        const char* title;
        const char* mark;
    } kMarks[] = {
        {"- - - ANTENNA INPUT PARAMETERS - - -", "Z"}, {"   PLANE WAVE    THETA=", "W"},
        {"- - - RADIATION PATTERNS - - -", "P"},       {"- - - NEAR ELECTRIC FIELDS - - -", "N"},
        {"- - - NEAR MAGNETIC FIELDS - - -", "H"},     {"- - - ISOLATION DATA - - -", "C"}};
    const std::string heading = "FREQUENCY=";
    std::string trace;
    for (const std::string& line : test::SplitLines(printOut)) {
        const std::size_t at = line.find(heading);
        if (at != std::string::npos) {
            const double megahertz = std::strtod(line.c_str() + at + heading.size(), nullptr);
            trace += " " + std::to_string(std::lround(megahertz));
        }
        for (const auto& mark : kMarks) {
            if (line.find(mark.title) != std::string::npos) trace += std::string(" ") + mark.mark;
        }
    }
    return trace.empty() ? trace : trace.substr(1);
}

// A dipole fed at its centre segment (one wavelength is one metre at 300
// MHz), and the same swept over 280, 290 and 300 MHz.
const std::string kDipole = "CM dipole\nCE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE\n";
const std::string kSweptDipole = kDipole + "FR 0 3 0 0 280 10\nEX 0 1 6 0 1\n";
const std::string kPattern = "RP 0 2 1 1000 30 0 30 0\n";
const std::string kLoad = "LD 4 1 6 6 50\n";

// NEC-2's rule: once the frequencies of an FR card have been run, a later
// request runs at the current frequency, the last of the sweep, until a
// new FR card (or a new structure) starts a sweep of its own. Loads and
// sources are taken there, near fields at once; a plane wave's directions
// are each followed by the requested fields. Before, the request ran the
// whole sweep again (load: 6 input tables and 3 patterns for 4 and 1). On eight threads
// the sweep runs side by side on copies of the model, and the model is left
// at the last frequency as one thread leaves it: the print-out and console
// are those of one thread.
TEST(SweepSideBySide, RequestAfterACompletedSweepRunsAtItsLastFrequency) {
    const struct {
        const char* name;
        std::string deck;
        const char* trace;
    } cases[] = {
        {"load, then a pattern", kSweptDipole + "XQ\n" + kLoad + kPattern,
         "280 Z 290 Z 300 Z 300 Z P"},
        {"a pattern, nothing changed", kSweptDipole + "XQ\n" + kPattern, "280 Z 290 Z 300 Z P"},
        {"load, then two executions", kSweptDipole + "XQ\n" + kLoad + "XQ\nXQ\n",
         "280 Z 290 Z 300 Z 300 Z"},
        {"a sweep with a pattern, then a new source",
         kSweptDipole + kPattern + "EX 0 1 6 0 2\n" + kPattern, "280 Z P 290 Z P 300 Z P 300 Z P"},
        {"load, a near field, then a pattern",
         kSweptDipole + "XQ\n" + kLoad + "NE 0 1 1 1 0 0 0.3\n" + kPattern,
         "280 Z 290 Z 300 Z 300 Z N P"},
        {"a plane wave's two directions, each with its pattern",
         kSweptDipole + "XQ\nEX 1 2 1 0 30 0 0 20\n" + kLoad + kPattern,
         "280 Z 290 Z 300 Z 300 W P W P"},
        {"coupling", kSweptDipole + "XQ\nCP 1 3 1 9\nXQ\n", "280 Z 290 Z 300 Z 300 C"},
        {"a new FR card, then a load",
         kSweptDipole + "XQ\nFR 0 2 0 0 320 10\n" + kPattern + kLoad + kPattern,
         "280 Z 290 Z 300 Z 320 Z P 330 Z P 330 Z P"},
        {"a new structure",
         kSweptDipole + "XQ\nNX\n" + kDipole + "FR 0 2 0 0 320 10\nEX 0 1 6 0 1\nXQ\n",
         "280 Z 290 Z 300 Z 320 Z 330 Z"},
        {"plates without wires, a second pattern",
         "CM plate\nCE\nPL 1 0 4 0\nCR 0 1 -0.5 -0.5 0\nCR 0 1 0.5 -0.5 0\n"
         "CR 0 1 0.5 0.5 0\nCR 0 1 -0.5 0.5 0\nGE\nFR 0 2 0 0 300 20\nEX 1 2 1 0 0 0 0 20\n" +
             kPattern + "RP 0 1 1 1000 45 0 0 0\n",
         "300 W P W P 320 W P W P 320 W P W P"},
    };
    for (const auto& c : cases) {
        const DeckRun one = RunDeck(c.deck + "EN\n", 1);
        const DeckRun eight = RunDeck(c.deck + "EN\n", 8);
        EXPECT_EQ(one.error, "") << c.name;
        EXPECT_EQ(Trace(one.printOut), c.trace) << c.name;
        EXPECT_GE(eight.sweepModels, 3) << c.name;
        EXPECT_TRUE(eight.printOut == one.printOut) << c.name;
        EXPECT_EQ(eight.console, one.console) << c.name;
        EXPECT_EQ(eight.error, one.error) << c.name;
    }
}

// Near fields off the dipole's axis (where they vanish), and one farther.
const std::string kNearE = "NE 0 1 1 1 0.1 0 0.3 0 0 0\n";
const std::string kFartherNearE = "NE 0 1 1 1 0.2 0 0.3 0 0 0\n";
const std::string kNearH = "NH 0 1 1 1 0.1 0 0 0 0 0\n";
const char* const kOneNearFieldNote = "ONLY ONE NEAR FIELD CARD CAN BE USED";

// After a completed sweep an NE or NH card runs at once at its last
// frequency, as with one frequency: after a load, after a new source, at
// the state of the model when it was read (an NH before a load: its field
// unloaded, and again loaded with the pattern that follows), and each of
// two cards in a row, without the note that one near-field card serves a
// sweep. Before, each waited for an RP or XQ card as if a sweep were to
// come: nothing printed, the NH taken after the load, the first of two
// dropped with the note. Before the sweep has run the cards still wait, and
// the note stands.
TEST(SweepSideBySide, NearFieldAfterACompletedSweepRunsAtOnce) {
    const struct {
        const char* name;
        std::string deck;
        const char* trace;
        int notes;
    } cases[] = {
        {"a load, then a near field", kSweptDipole + "XQ\n" + kLoad + kNearE,
         "280 Z 290 Z 300 Z 300 Z N", 0},
        {"a new source, an electric and a magnetic near field",
         kSweptDipole + "XQ\nEX 0 1 6 0 2\n" + kNearE + kNearH, "280 Z 290 Z 300 Z 300 Z N H", 0},
        {"a new source, a magnetic near field, a load, a pattern",
         kSweptDipole + "XQ\nEX 0 1 6 0 2\n" + kNearH + kLoad + kPattern,
         "280 Z 290 Z 300 Z 300 Z H 300 Z P H", 0},
        {"a load, then two near fields", kSweptDipole + "XQ\n" + kLoad + kNearE + kFartherNearE,
         "280 Z 290 Z 300 Z 300 Z N N", 0},
        {"two near fields before the sweep", kSweptDipole + kNearE + kFartherNearE + kPattern,
         "280 Z P N 290 Z P N 300 Z P N", 1},
    };
    for (const auto& c : cases) {
        const DeckRun one = RunDeck(c.deck + "EN\n", 1);
        const DeckRun eight = RunDeck(c.deck + "EN\n", 8);
        EXPECT_EQ(one.error, "") << c.name;
        EXPECT_EQ(Trace(one.printOut), c.trace) << c.name;
        EXPECT_EQ(test::Count(one.printOut, kOneNearFieldNote), c.notes) << c.name;
        EXPECT_TRUE(eight.printOut == one.printOut) << c.name;
        EXPECT_EQ(eight.console, one.console) << c.name;
        EXPECT_EQ(eight.error, one.error) << c.name;
    }
}

// The print from the last FREQUENCY heading of frequency (as the heading
// prints it) to the next card's echo or the end.
std::string LastFrequencyBlock(const std::string& printOut, const std::string& frequency) {
    const std::size_t start = printOut.rfind("FREQUENCY=  " + frequency);
    if (start == std::string::npos) return std::string();
    const std::size_t end = printOut.find("***** DATA CARD", start);
    return printOut.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// What a request after the sweep prints at its last frequency is what the
// same model prints at that frequency alone: the loads, sources and fields
// of the cards after the sweep, and nothing of the frequencies before.
TEST(SweepSideBySide, LastFrequencyAfterASweepPrintsWhatThatFrequencyAlonePrints) {
    const struct {
        const char* name;
        std::string afterSweep;
        std::string alone;
    } cases[] = {
        {"load", kLoad + kPattern, "EX 0 1 6 0 1\n" + kLoad + kPattern},
        {"new source", "EX 0 1 6 0 2\n" + kPattern, "EX 0 1 6 0 2\n" + kPattern},
        {"plane wave", "EX 1 2 1 0 30 0 0 20\n" + kLoad + kPattern,
         "EX 1 2 1 0 30 0 0 20\n" + kLoad + kPattern},
    };
    for (const auto& c : cases) {
        for (const int threads : {1, 8}) {
            const DeckRun sweep = RunDeck(kSweptDipole + "XQ\n" + c.afterSweep + "EN\n", threads);
            const DeckRun alone = RunDeck(kDipole + "FR 0 1 0 0 300\n" + c.alone + "EN\n", threads);
            const std::string block = LastFrequencyBlock(sweep.printOut, "3.0000E+02");
            ASSERT_NE(block.find("RADIATION PATTERNS"), std::string::npos) << c.name;
            EXPECT_EQ(block, LastFrequencyBlock(alone.printOut, "3.0000E+02"))
                << c.name << " on " << threads << " threads";
        }
    }
}

// A load Z_L on the fed segment adds to the diagonal element of the
// segment's row: with y the feed's element of the inverse matrix, the input
// impedance becomes 1/y + Z_L. The impedance solved after the sweep is the
// sweep's last (300 MHz) with 50 ohm added, whatever the threads: 133.85 +
// j47.781 ohm. Before, the first frequency's (280 MHz): 118.14 - j15.814.
TEST(SweepSideBySide, LoadAfterASweepAddsItsImpedanceAtTheLastFrequency) {
    for (const int threads : {1, 8}) {
        const DeckRun run = RunDeck(kSweptDipole + "XQ\n" + kLoad + kPattern + "EN\n", threads);
        const std::vector<test::InputRow> last = test::InputParameters(run.printOut, 2);
        const std::vector<test::InputRow> loaded = test::InputParameters(run.printOut, 3);
        ASSERT_EQ(last.size(), 1u) << threads << " threads";
        ASSERT_EQ(loaded.size(), 1u) << threads << " threads";
        // One unit of the last printed digit (five significant digits).
        EXPECT_NEAR(loaded[0].resistance, last[0].resistance + 50.0, 1e-2) << threads;
        EXPECT_NEAR(loaded[0].reactance, last[0].reactance, 1e-3) << threads;
    }
}

// The print from the occurrence-th (0-based) FREQUENCY heading of
// frequency (as the heading prints it) to the end, without the echoes of the
// data cards (which number the cards of the deck).
std::string PrintFromHeading(const std::string& printOut, const std::string& frequency,
                             int occurrence) {
    std::size_t start = std::string::npos;
    for (int k = 0; k <= occurrence; ++k) {
        start =
            printOut.find("FREQUENCY=  " + frequency, start == std::string::npos ? 0 : start + 1);
        if (start == std::string::npos) return std::string();
    }
    std::string print;
    for (const std::string& line : test::SplitLines(printOut.substr(start))) {
        if (line.find("***** DATA CARD") == std::string::npos) print += line + "\n";
    }
    return print;
}

// What the near-field cards after the sweep print at its last frequency is
// what the same cards print after an FR card of that frequency alone.
TEST(SweepSideBySide, NearFieldAfterASweepPrintsWhatThatFrequencyAlonePrints) {
    const std::string source = "EX 0 1 6 0 1\n";
    const std::string newSource = "EX 0 1 6 0 2\n";
    const struct {
        const char* name;
        std::string afterSweep;
        std::string alone;
    } cases[] = {
        {"a load, then a near field", kLoad + kNearE, source + kLoad + kNearE},
        {"a new source, an electric and a magnetic near field", newSource + kNearE + kNearH,
         newSource + kNearE + kNearH},
        {"a new source, a magnetic near field, a load, a pattern",
         newSource + kNearH + kLoad + kPattern, newSource + kNearH + kLoad + kPattern},
        {"a load, then two near fields", kLoad + kNearE + kFartherNearE,
         source + kLoad + kNearE + kFartherNearE},
    };
    for (const auto& c : cases) {
        for (const int threads : {1, 8}) {
            const DeckRun sweep = RunDeck(kSweptDipole + "XQ\n" + c.afterSweep + "EN\n", threads);
            const DeckRun alone = RunDeck(kDipole + "FR 0 1 0 0 300\n" + c.alone + "EN\n", threads);
            const std::string print = PrintFromHeading(sweep.printOut, "3.0000E+02", 1);
            ASSERT_NE(print.find("NEAR"), std::string::npos) << c.name;
            EXPECT_EQ(print, PrintFromHeading(alone.printOut, "3.0000E+02", 0))
                << c.name << " on " << threads << " threads";
        }
    }
}

// The field components (magnitude, phase in degrees) of the one point of
// the occurrence-th (0-based) near-field block of title.
std::vector<std::complex<double>> NearFieldComponents(const std::string& printOut,
                                                      const std::string& title,
                                                      std::size_t occurrence) {
    const std::vector<std::vector<double>> rows = test::BlockRows(printOut, title, occurrence);
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
    std::vector<std::complex<double>> components;
    if (rows.size() != 1 || rows[0].size() != 9) return components;
    for (std::size_t k = 3; k < 9; k += 2) {
        components.push_back(std::polar(rows[0][k], rows[0][k + 1] * kRadiansPerDegree));
    }
    return components;
}

// A series load Z_L in the fed segment leaves the source's current
// distribution as it is and scales it by Z_in / (Z_in + Z_L) (the source
// then drives Z_in through Z_L): so every near field at the last frequency,
// E and H, is scaled so by the 50 ohm load read after the sweep, with Z_in
// the sweep's last input impedance. Before, the cards after the load were
// never evaluated.
TEST(SweepSideBySide, NearFieldsAfterASweepScaleWithALoadAtTheLastFrequency) {
    const DeckRun run =
        RunDeck(kSweptDipole + "XQ\n" + kNearE + kNearH + kLoad + kNearE + kNearH + "EN\n", 1);
    const std::vector<test::InputRow> last = test::InputParameters(run.printOut, 2);
    ASSERT_EQ(last.size(), 1u);
    const std::complex<double> input(last[0].resistance, last[0].reactance);
    const std::complex<double> scale = input / (input + 50.0);
    for (const char* title : {"NEAR ELECTRIC FIELDS", "NEAR MAGNETIC FIELDS"}) {
        const std::vector<std::complex<double>> unloaded =
            NearFieldComponents(run.printOut, title, 0);
        const std::vector<std::complex<double>> loaded =
            NearFieldComponents(run.printOut, title, 1);
        ASSERT_EQ(unloaded.size(), 3u) << title;
        ASSERT_EQ(loaded.size(), 3u) << title;
        double largest = 0.0;
        for (const std::complex<double>& component : unloaded) {
            largest = std::max(largest, std::abs(component));
        }
        ASSERT_GT(largest, 0.0) << title;
        for (std::size_t k = 0; k < 3; ++k) {
            // Four significant digits of the magnitudes, two decimals of a
            // degree in the phases, the impedance's five digits: 2e-3 of the
            // largest component.
            EXPECT_LE(std::abs(loaded[k] - scale * unloaded[k]), 2e-3 * largest)
                << title << " component " << k;
        }
    }
}

}  // namespace
}  // namespace orvo
