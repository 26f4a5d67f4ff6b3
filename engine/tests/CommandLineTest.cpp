// The engine's command line: usage, banner, the configuration and output
// files, and the exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DriverTestSupport.h"

namespace orvo {
namespace {

using test::EngineRun;
using test::EngineStreams;
using test::FixturePath;
using test::HasLinesInOrder;
using test::ReadFile;
using test::RunEngine;
using test::RunEngineStreams;
using test::ScratchDirectory;
using test::WithoutRunTime;

// A scratch directory holding the dipole deck as deck.nec and a configuration
// file as config.cfg.
class CommandLine : public testing::Test {
protected:
    CommandLine() {
        deckText_ = ReadFile(FixturePath("driver_dipole.nec"));
        directory_.Write("deck.nec", deckText_);
        directory_.Write("config.cfg", kConfiguration);
    }

    EngineRun Run(const std::string& arguments) { return RunEngine(directory_.Path(), arguments); }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(directory_.Path() / name);
    }
    std::string Text(const std::string& name) const { return ReadFile(directory_.Path() / name); }

    static constexpr const char* kConfiguration = "Method FullMom\nEND\n";
    ScratchDirectory directory_;
    std::string deckText_;
};

const char* const kUsage = "Program use : orvo [-<sw> [-<sw>...]] input file [output file] ";
const char* const kExample = "Example: orvo -cconfig.cfg dipole.nec dipole.out ";

TEST_F(CommandLine, BadCommandLinesPrintTheUsageAndExit1) {
    for (const char* arguments : {"", "-x deck.nec", "- deck.nec", "-c config.cfg"}) {
        const EngineRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments;
        EXPECT_TRUE(HasLinesInOrder(run.console, {kUsage, kExample})) << arguments;
    }
}

// Asking for help is no failure: the usage on the standard output, exit
// code 0 (it was 1).
TEST_F(CommandLine, HelpPrintsTheUsageOnTheStandardOutputAndExits0) {
    for (const char* arguments : {"-h", "--help", "deck.nec --help"}) {
        const EngineStreams run = RunEngineStreams(directory_.Path(), arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments;
        EXPECT_TRUE(HasLinesInOrder(run.standardOutput, {kUsage, kExample})) << arguments;
        EXPECT_EQ(run.standardError, "") << arguments;
    }
}

// An unknown option is named on the standard error; it used to give the usage
// alone.
TEST_F(CommandLine, UnknownOptionIsNamedOnTheStandardErrorAndExits1) {
    for (const char* option : {"--bogus", "-x", "-"}) {
        const EngineStreams run =
            RunEngineStreams(directory_.Path(), std::string(option) + " deck.nec out.txt");
        EXPECT_EQ(run.exitCode, 1) << option;
        EXPECT_EQ(run.standardError, std::string("ERROR Main : Unknown option <") + option + ">\n");
        EXPECT_TRUE(HasLinesInOrder(run.standardOutput, {kUsage, kExample})) << option;
        EXPECT_FALSE(Exists("out.txt"));
    }
}

// With no output file the print-out takes the standard output alone: the
// console lines (banner, progress lines and marks, warnings) used to land in
// the middle of it and now go to the standard error.
TEST_F(CommandLine, DeckAlonePrintsThePrintOutAloneOnTheStandardOutput) {
    std::string solved = deckText_;
    solved.insert(solved.rfind("EN"), "XQ\n");
    directory_.Write("solved.nec", solved);
    const EngineStreams screen = RunEngineStreams(directory_.Path(), "solved.nec");
    EXPECT_EQ(screen.exitCode, 0);
    EXPECT_TRUE(HasLinesInOrder(
        screen.standardError, {" Input file         : solved.nec ", " Output file        : screen ",
                               " Configuration file : default ", "Filling the matrix ",
                               "...........", "Simulation Complete "}));
    EXPECT_EQ(screen.standardError.find("ORVANE NUMERICAL"), std::string::npos);
    // The same print-out as in a named file, byte for byte but its run time;
    // the console then takes the standard output.
    const EngineStreams file = RunEngineStreams(directory_.Path(), "solved.nec out.txt");
    EXPECT_TRUE(HasLinesInOrder(
        file.standardOutput,
        {" Output file        : out.txt ", "Filling the matrix ", "Simulation Complete "}));
    EXPECT_EQ(file.standardError, "");
    EXPECT_NE(screen.standardOutput.find("ORVANE NUMERICAL ELECTROMAGNETICS CODE"),
              std::string::npos);
    EXPECT_EQ(WithoutRunTime(screen.standardOutput), WithoutRunTime(Text("out.txt")));
}

// An error goes to the standard error whether or not the print-out takes the
// standard output; a warning goes with the console.
TEST_F(CommandLine, ErrorsGoToTheStandardErrorWarningsWithTheConsole) {
    directory_.Write("bad.nec",
                     "CM x\nCE\nGW 1 3 0 0 0 1 0 0 0.001\nGE\nFR 0 1 0 0 100\nRP 0 1 1 0 90\nEN\n");
    directory_.Write("nx.nec", "CM x\nCE\nGW 1 3 0 0 0 1 0 0 0.001\nGE\nEX 0 1 2 0 1\nXQ\nNX\n");
    const char* const error = "ERROR Excitation : NO SOURCES ON THIS STRUCTURE on card NO. 2 RP";
    for (const char* arguments : {"bad.nec", "bad.nec out.txt"}) {
        const EngineStreams run = RunEngineStreams(directory_.Path(), arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(HasLinesInOrder(run.standardError, {error})) << arguments;
        EXPECT_EQ(run.standardOutput.find("ERROR"), std::string::npos) << arguments;
    }
    const char* const warning =
        "WARNING CommandReader : The input deck ends after an NX card instead of an EN card; "
        "the run ends with the structure before it";
    EXPECT_TRUE(
        HasLinesInOrder(RunEngineStreams(directory_.Path(), "nx.nec").standardError, {warning}));
    EXPECT_TRUE(HasLinesInOrder(
        RunEngineStreams(directory_.Path(), "nx.nec out.txt").standardOutput, {warning}));
}

TEST_F(CommandLine, ConfigurationSwitchAttachedOrSeparate) {
    for (const char* arguments : {"-cconfig.cfg deck.nec out.txt", "-c config.cfg deck.nec out.txt",
                                  "deck.nec out.txt -cconfig.cfg"}) {
        const EngineRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments;
        EXPECT_TRUE(HasLinesInOrder(
            run.console, {" Output file        : out.txt ", " Configuration file : config.cfg "}))
            << arguments;
        EXPECT_NE(Text("out.txt").find("Simulation by Orvane"), std::string::npos);
    }
}

TEST_F(CommandLine, MissingConfigurationExits1BeforeTheOutputIsCreated) {
    const EngineRun run = Run("-cmissing.cfg deck.nec out.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(
        run.console, {"ERROR Main : Error opening ORVO configuration file <missing.cfg> "}));
    EXPECT_FALSE(Exists("out.txt"));
}

TEST_F(CommandLine, OutputThatCannotBeCreatedExits1) {
    const EngineRun run = Run("deck.nec no/such/dir/out.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(
        run.console, {"ERROR Main : Error opening ORVO output file <no/such/dir/out.txt> "}));
}

// A mistyped deck name used to create (or truncate) the output file before
// the deck was found missing, destroying an earlier print-out of that name.
TEST_F(CommandLine, MissingDeckLeavesTheOutputFileAsItWas) {
    const std::string earlier = "an earlier print-out\n";
    directory_.Write("out.txt", earlier);
    const EngineRun run = Run("missing.nec out.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(run.console,
                                {"ERROR Main : Error opening Orvane input file <missing.nec> "}));
    EXPECT_EQ(Text("out.txt"), earlier);
    EXPECT_EQ(Run("missing.nec new.txt").exitCode, 1);
    EXPECT_FALSE(Exists("new.txt"));
}

TEST_F(CommandLine, OutputNamingTheDeckIsRefusedAndTheDeckKept) {
    std::filesystem::create_directory(directory_.Path() / "sub");
    std::filesystem::create_symlink(directory_.Path() / "deck.nec", directory_.Path() / "link.nec");
    for (const char* output : {"deck.nec", "./sub/../deck.nec", "link.nec"}) {
        const EngineRun run = Run(std::string("deck.nec ") + output);
        EXPECT_EQ(run.exitCode, 1) << output;
        EXPECT_TRUE(HasLinesInOrder(run.console, {std::string("ERROR Main : ORVO output file <") +
                                                  output + "> is the input file "}))
            << run.console;
        EXPECT_EQ(Text("deck.nec"), deckText_) << output;
    }
}

TEST_F(CommandLine, OutputNamingTheConfigurationIsRefusedAndTheFileKept) {
    const EngineRun run = Run("-cconfig.cfg deck.nec ./config.cfg");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(
        run.console, {"ERROR Main : ORVO output file <./config.cfg> is the configuration file "}));
    EXPECT_EQ(Text("config.cfg"), kConfiguration);
}

TEST_F(CommandLine, ThirdPositionalArgumentIsIgnored) {
    const EngineRun run = Run("deck.nec out.txt third.txt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Exists("out.txt"));
    EXPECT_FALSE(Exists("third.txt"));
}

TEST_F(CommandLine, FatalErrorKeepsWhatWasWrittenAndExits1) {
    // A pattern without a source is fatal after the solve has printed.
    directory_.Write("bad.nec",
                     "CM x\nCE\nGW 1 3 0 0 0 1 0 0 0.001\nGE\nFR 0 1 0 0 100\nRP 0 1 1 0 90\nEN\n");
    const EngineRun run = Run("bad.nec out.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console.find("Simulation Complete"), std::string::npos);
    const std::string output = Text("out.txt");
    EXPECT_NE(output.find("***** DATA CARD NO.  2   RP"), std::string::npos);
    EXPECT_EQ(output.find("RUN TIME"), std::string::npos);
}

// The OpenMP threads of a run sleep between parallel phases unless the user
// chose how they wait (OMP_WAIT_POLICY or GOMP_SPINCOUNT): spinning threads
// starve the descheduled ones of a machine shared with other work. What
// counts is what the run-time itself uses, which it shows on request
// (OMP_DISPLAY_ENV=verbose): a spin count of 0. The policy alone is no
// proof: the run-time shows PASSIVE for an unset policy too, with its
// default spin count of 300000. The settings are shown once: the run starts
// once as far as anything but the process id can tell.
TEST_F(CommandLine, ThreadsSleepBetweenPhasesUnlessTheUserChoosesOtherwise) {
    // This process's own run-time has read its settings already.
    unsetenv("OMP_WAIT_POLICY");
    unsetenv("GOMP_SPINCOUNT");
    setenv("OMP_DISPLAY_ENV", "verbose", 1);
    // The spin count the run-time showed, after checking it showed its
    // settings once.
    const auto spinCount = [&] {
        const EngineRun run = Run("deck.nec out.txt");
        EXPECT_EQ(run.exitCode, 0);
        const std::string begin = "OPENMP DISPLAY ENVIRONMENT BEGIN";
        const std::size_t first = run.console.find(begin);
        EXPECT_NE(first, std::string::npos);
        EXPECT_EQ(run.console.find(begin, first + 1), std::string::npos) << run.console;
        const std::string label = "GOMP_SPINCOUNT = '";
        const std::size_t at = run.console.find(label);
        if (at == std::string::npos) return std::string("none");
        const std::size_t from = at + label.size();
        return run.console.substr(from, run.console.find('\'', from) - from);
    };
    const struct {
        const char* name;  // the variable the user set
        const char* value;
        const char* spinCount;  // the spin count shown
    } chosen[] = {
        {"OMP_WAIT_POLICY", "active", "30000000000"},
        {"OMP_WAIT_POLICY", "passive", "0"},
        {"GOMP_SPINCOUNT", "1000", "1000"},
    };
    for (const auto& c : chosen) {
        setenv(c.name, c.value, 1);
        EXPECT_EQ(spinCount(), c.spinCount) << c.name << "=" << c.value;
        unsetenv(c.name);
    }
    // Nothing chosen: none, however busy the machine.
    EXPECT_EQ(spinCount(), "0");
    unsetenv("OMP_DISPLAY_ENV");
}

}  // namespace
}  // namespace orvo
