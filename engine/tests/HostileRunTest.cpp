// Hostile and degenerate runs of the engine, each with the console line it
// must show and its exit code: grounds at the largest card values, a fatal
// error in the middle of the matrix fill, refused techniques, files that
// cannot be opened or written, an integration held at its step limit, and
// decks and configuration files that arrive through named pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ConsoleRules.h"
#include "DriverTestSupport.h"

namespace orvo {
namespace {

using test::BrokenConsoleRule;
using test::EngineRun;
using test::FixturePath;
using test::ReadFile;
using test::RunEngine;
using test::ScratchDirectory;
using test::SplitLines;
using test::StartsWith;

// A 5-segment vertical wire 1 m above the ground of the GN card given, at
// 30 MHz.
std::string WireOverGround(const std::string& ground, const std::string& frequency = "30") {
    return "CM hostile\nCE\nGW 1 5 0 0 1 0 0 6 .001\nGE 1\n" + ground + "\nEX 0 1 3 0 1\n" +
           "FR 0 1 0 0 " + frequency + "\nXQ\nEN\n";
}

// An observation point on the axis of another wire: the first column of the
// fill meets the infinite field of a current filament.
const char* const kFilamentDeck =
    "CM observation point on the axis of another wire\nCE\n"
    "GW 1 4 0 0 0 0 0 1 1e-10\nGW 2 1 -.1 0 .3 .1 0 .3 1e-10\nGE\n"
    "EX 0 1 2 0 1\nFR 0 1 0 0 30\nXQ\nEN\n";

// Segments 48,780 wavelengths long: the kernel's integration along each is
// held at its smallest step about 2.4 million times.
const char* const kHugeSegmentDeck =
    "CM electrically huge segments\nCE\nGW 1 41 0 0 -1e6 0 0 1e6 .001\nGE\n"
    "EX 0 1 21 0 1\nFR 0 1 0 0 300\nXQ\nEN\n";

// The most directions a pattern card may ask for, over a perfect ground and
// all below its horizon: passed over at once.
const char* const kPatternBelowHorizonDeck =
    "CM pattern below the horizon\nCE\nGW 1 5 0 0 1 0 0 1.5 .001\nGE\nGN 1\nFR 0 1 0 0 300\n"
    "EX 0 1 3 0 1\nXQ\nRP 0 10000000 1 1000 91 0 1 0\nEN\n";

// A 9-segment dipole fed at its centre beside the geometry cards given, with
// a coarse pattern, at 299.7925 MHz (a wavelength of 1 m).
std::string DipoleBeside(const std::string& geometry) {
    return "CM hostile\nCE\nGW 1 9 0 0 -0.25 0 0 0.25 0.001\n" + geometry +
           "GE\nEX 0 1 5 0 1\nXQ\nRP 0 3 3 1000 0 0 45 45\nEN\n";
}

// A square plate of 2 m, 1 m beside the dipole, and its square without the
// plate card.
const std::string kCorners = "CR 0 1 1 -1 -1\nCR 0 1 1 1 -1\nCR 0 1 1 1 1\nCR 0 1 1 -1 1\n";
const std::string kPlate = "PL 1 0 4 0\n" + kCorners;

// An ideal dipole over a Sommerfeld/Norton ground lighting a wire: the
// ground's Norton field once asked the dipole for a current it does not have.
const char* const kNortonDipoleDeck =
    "CE\nGW 1 5 0 0 0.1 0 0 0.6 0.001\nGE 1\nGN 2 0 0 0 10 0.01\nFR 0 1 0 0 300 0\n"
    "EX 4 0 0 0 0 0 1 45 0 1\nXQ\nEN\n";

const char* const kReachError = "ERROR PathFinder : At 299.793 MHz the structure reaches ";

const char* const kFilamentError =
    "ERROR Propagator : Observation point on the current filament of segment 1, where its field "
    "is infinite";

struct HostileCase {
    const char* name;
    std::string deck;    // written as deck.nec
    std::string config;  // written as config.cfg when not empty
    std::string arguments;
    // The start of a console line the run must show.
    std::string line;
    int exitCode;
    // The fill on one thread (OMP_NUM_THREADS=1) instead of all.
    bool oneThread = false;
};

// Sets an environment variable for the life of the object.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const char* value) : name_(name) {
        const char* previous = std::getenv(name);
        if (previous != nullptr) previous_ = previous;
        ::setenv(name, value, 1);
    }
    ~EnvironmentSetting() {
        if (previous_.empty()) {
            ::unsetenv(name_);
        } else {
            ::setenv(name_, previous_.c_str(), 1);
        }
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    const char* name_;
    std::string previous_;
};

std::string Fixture(const std::string& name) { return ReadFile(FixturePath(name)); }

// True when a print-out shows a number that is not finite ("nan", "-nan",
// "inf" in either case: no word of a print-out holds them).
bool HoldsNonNumber(std::string output) {
    for (char& c : output) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return output.find("nan") != std::string::npos || output.find("inf") != std::string::npos;
}

std::vector<HostileCase> Cases() {
    const std::string dipole = Fixture("driver_dipole.nec");
    const std::string parallelDipoles = Fixture("iterative/parallel_dipoles.nec");
    return {
        {"SommerfeldLargestPermittivity", WireOverGround("GN 2 0 0 0 3.4e38 0.005"), "",
         "deck.nec out.txt", "Simulation Complete ", 0},
        {"SommerfeldLargestConductivity", WireOverGround("GN 2 0 0 0 13 3.4e38", "0.001"), "",
         "deck.nec out.txt", "Simulation Complete ", 0},
        {"ErrorInTheFill", kFilamentDeck, "", "deck.nec out.txt", kFilamentError, 1},
        {"ErrorInTheFillOnOneThread", kFilamentDeck, "", "deck.nec out.txt", kFilamentError, 1,
         true},
        {"NestedPreconditioning", parallelDipoles, Fixture("iterative/nested_lu.cfg"),
         "-cconfig.cfg deck.nec out.txt",
         "ERROR IterativeMOM : Iterative MOM with nested preconditioning not implemented", 1},
        {"MagnitudeFillWithSymmetry", parallelDipoles, Fixture("iterative/magnitude_lu.cfg"),
         "-cconfig.cfg deck.nec out.txt",
         "ERROR IterativeMOM : Filling sparse using matrix element magnitude not implemented for "
         "symmetry",
         1},
        {"MissingConfiguration", dipole, "", "-cmissing.cfg deck.nec out.txt",
         "ERROR Main : Error opening ORVO configuration file <missing.cfg> ", 1},
        {"OutputNotCreatable", dipole, "", "deck.nec no/such/dir/out.txt",
         "ERROR Main : Error opening ORVO output file <no/such/dir/out.txt> ", 1},
        {"OutputIsTheDeck", dipole, "", "deck.nec deck.nec",
         "ERROR Main : ORVO output file <deck.nec> is the input file ", 1},
        {"OutputIsTheConfiguration", dipole, "Method FullMom\nEND\n",
         "-cconfig.cfg deck.nec config.cfg",
         "ERROR Main : ORVO output file <config.cfg> is the configuration file ", 1},
        {"FullDisk", dipole, "", "deck.nec /dev/full",
         "ERROR RunOutput : Error writing ORVO output file </dev/full> ", 1},
        {"StepSizeLimitedMillionsOfTimes", kHugeSegmentDeck, "", "deck.nec out.txt",
         " Step size limited : ", 0},
        {"PatternOfMostDirectionsBelowTheHorizon", kPatternBelowHorizonDeck, "", "deck.nec out.txt",
         "Simulation Complete ", 0},
        // Legal decks that once ended in a segmentation fault or printed NaN
        // with exit code 0: a run computes finite numbers, or the value
        // that no computation can take ends it.
        {"NortonGroundUnderIdealDipole", kNortonDipoleDeck, "", "deck.nec out.txt",
         "Simulation Complete ", 0},
        {"ConductingLayerManySkinDepthsThick",
         DipoleBeside("PL 1 0 4 1\nDL 0 0 0.01 1e7 4 1\n" + kCorners), "", "deck.nec out.txt",
         "Simulation Complete ", 0},
        {"LayerPermeability", DipoleBeside("PL 1 0 4 1\nDL 0 0 0.01 0 1 1e18\n" + kCorners), "",
         "deck.nec out.txt", "Simulation Complete ", 0},
        {"CylinderLength", DipoleBeside("CY 1 0 -2 0 0 1e20 0.3 0.3\nCB 1 1 0 0\n"), "",
         "deck.nec out.txt", kReachError + std::string("5e+19 wavelengths from the origin"), 1},
        {"CylinderCentre", DipoleBeside("CY 1 0 2.1e9 1 1 1 0.3 0.3\nCB 1 1 0 0\n"), "",
         "deck.nec out.txt", kReachError + std::string("2.1e+09 wavelengths"), 1},
        {"CylinderCentreLargestFloat", DipoleBeside("CY 1 0 0 0 1e38 1 0.3 0.3\nCB 1 1 0 0\n"), "",
         "deck.nec out.txt", kReachError + std::string("1e+38 wavelengths"), 1},
        {"CylinderRadius", DipoleBeside("CY 1 0 -2 0 0 1 1e38 1e38\nCB 1 1 0 0\n"), "",
         "deck.nec out.txt", kReachError + std::string("1e+38 wavelengths"), 1},
        {"WireEndBesidePlates", DipoleBeside("GW 2 1 1e38 0 0 1e38 0 1 0.001\n" + kPlate), "",
         "deck.nec out.txt", kReachError + std::string("1e+38 wavelengths"), 1},
        {"GMTranslationBesidePlates", DipoleBeside(kPlate + "GM 0 0 0 0 0 -6e28 0 0 1\n"), "",
         "deck.nec out.txt", kReachError + std::string("6e+28 wavelengths"), 1},
        {"GSScaleBesidePlates", DipoleBeside(kPlate + "GS 0 0 3.4e38\n"), "", "deck.nec out.txt",
         kReachError + std::string("5.889e+38 wavelengths"), 1},
    };
}

// Besides its own line, every run keeps to what every run must: a failure
// says ERROR (or Control File Error) at the start of a line, no message
// sticks to the progress marks, no lent field is left behind by an error,
// the console is not flooded, and a completed run prints numbers only.
TEST(HostileRun, EachRunShowsItsLineAndExitCode) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const ScratchDirectory directory;
        directory.Write("deck.nec", c.deck);
        if (!c.config.empty()) directory.Write("config.cfg", c.config);
        const std::unique_ptr<EnvironmentSetting> threads =
            c.oneThread ? std::make_unique<EnvironmentSetting>("OMP_NUM_THREADS", "1") : nullptr;
        const EngineRun run = RunEngine(directory.Path(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.console;
        EXPECT_EQ(BrokenConsoleRule(run.console, run.exitCode), "") << run.console;
        const std::vector<std::string> lines = SplitLines(run.console);
        bool shown = false;
        for (const std::string& line : lines) shown = shown || StartsWith(line, c.line);
        EXPECT_TRUE(shown) << "no line starting \"" << c.line << "\" in:\n" << run.console;
        EXPECT_LT(lines.size(), 40u) << run.console.substr(0, 2000);
        if (c.exitCode == 0) {
            EXPECT_FALSE(HoldsNonNumber(ReadFile(directory.Path() / "out.txt")));
        }
    }
}

// The run checks the console as its output file too: a console that cannot
// be written fails the run (its message is lost with the console).
TEST(HostileRun, ConsoleThatCannotBeWrittenFailsTheRun) {
    const ScratchDirectory directory;
    directory.Write("deck.nec", Fixture("driver_dipole.nec"));
    const std::string command =
        "cd '" + directory.Path().string() + "' && '" ORVO_BINARY "' deck.nec > /dev/full";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A matrix beyond the memory is refused before the structure is connected
// and printed, which take time with every segment: a vertical wire of 40000
// segments, whose 25.6 GB matrix does not fit in a MachineMem of 100 kB
// (not even out of core), is refused at once.
TEST(HostileRun, MatrixBeyondTheMemoryIsRefusedBeforeTheStructureIsConnected) {
    const ScratchDirectory directory;
    directory.Write("deck.nec",
                    "CM a tall mast\nCE\nGW 1 40000 0 0 1 0 0 401 .001\nGE\nEX 0 1 1 0 1\n"
                    "FR 0 1 0 0 30\nXQ\nEN\n");
    directory.Write("config.cfg", "Method FullMom\nMachineMem 1e5\nEND\n");
    const EngineRun run = RunEngine(directory.Path(), "-cconfig.cfg deck.nec out.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.console.find("ERROR MatrixMemory : Insufficient machine memory to store matrix "
                               "40000 by 40000"),
              std::string::npos)
        << run.console;
    EXPECT_EQ(ReadFile(directory.Path() / "out.txt").find("SEGMENTATION DATA"), std::string::npos);
}

// The one writer of a named pipe: a thread that opens the pipe (waiting for
// a reader), writes text at once and closes it, as a program piping its
// output into the engine does. The engine must read the text on its first
// open: a reader that opens, closes and opens again finds the text gone and
// then waits for a writer for ever.
class PipeWriter {
public:
    PipeWriter(std::string path, std::string text) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << path_;
        thread_ = std::thread([this, text = std::move(text)] {
            const int fd = ::open(path_.c_str(), O_WRONLY);
            if (fd < 0) return;
            // A reader gone already makes this fail (SIGPIPE is ignored).
            const ssize_t written = ::write(fd, text.data(), text.size());
            (void)written;
            ::close(fd);
        });
    }
    // A writer still waiting for its reader is let go by one that opens the
    // pipe and closes it at once.
    ~PipeWriter() {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        thread_.join();
        if (fd >= 0) ::close(fd);
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

private:
    std::string path_;
    std::thread thread_;
};

// A deck and a configuration file that arrive through named pipes are read
// from their one writer each.
TEST(HostileRun, NamedPipesAreReadFromTheirOneWriter) {
    const ScratchDirectory directory;
    const std::string path = directory.Path().string();
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous = {};
    ::sigaction(SIGPIPE, &ignore, &previous);
    EngineRun run{};
    {
        const PipeWriter deck(path + "/deck.fifo", WireOverGround("GN 1"));
        const PipeWriter config(path + "/config.fifo", Fixture("iterative/lu.cfg"));
        run = RunEngine(directory.Path(), "-cconfig.fifo deck.fifo out.txt");
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(run.exitCode, 0) << run.console;
    // The configuration was read: the solution ran on the technique it names.
    EXPECT_NE(ReadFile(directory.Path() / "out.txt")
                  .find("Solution Method                \tIterativeMom"),
              std::string::npos);
}

}  // namespace
}  // namespace orvo
