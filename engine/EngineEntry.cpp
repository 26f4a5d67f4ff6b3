#include "EngineEntry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "CommandReader.h"
#include "Console.h"
#include "Constants.h"
#include "Interface.h"
#include "ModelCopier.h"
#include "ORVInputFile.h"
#include "ProgramArguments.h"
#include "RepeatedWarning.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "String.h"
#include "Watch.h"

namespace orvo {

namespace {

const char* const kVersionLine = " ORVO - Orvane numerical electromagnetics code, version 0.1 \n";

void PrintVersion() {
    ConsolePrint("%s", kVersionLine);
    ConsolePrint(" Built on %s \n\n", __DATE__);
}

void PrintUsage() {
    PrintVersion();
    ConsolePrint("Program use : orvo [-<sw> [-<sw>...]] input file [output file] \n");
    ConsolePrint("  Switch -c<file> names the configuration file \n");
    ConsolePrint("Example: orvo -cconfig.cfg dipole.nec dipole.out \n\n");
}

// A rejected argument: -h and --help ask for the usage (exit code 0); any
// other is named on the error stream after the usage (exit code 1).
int AnswerRejectedArgument(const String& argument) {
    PrintUsage();
    if (argument == "-h" || argument == "--help") return 0;
    ReportError("Main", "Unknown option <%s>", argument.Text());
    return 1;
}

void PrintBanner(const String& input, const String& output, const String& configuration) {
    PrintVersion();
    ConsolePrint(" Input file         : %s \n", input.Text());
    ConsolePrint(" Output file        : %s \n", output.Length() > 0 ? output.Text() : "screen");
    ConsolePrint(" Configuration file : %s \n\n",
                 configuration.Length() > 0 ? configuration.Text() : "default");
}

// True when the two names lead to the same file, or would once the first is
// created (compared as canonical paths, so links and "./" do not hide it).
bool SameFile(const String& first, const String& second) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(first.Text(), second.Text(), error)) return true;
    const fs::path a = fs::weakly_canonical(first.Text(), error);
    if (error) return false;
    const fs::path b = fs::weakly_canonical(second.Text(), error);
    return !error && a == b;
}

// The output file may not be the deck or the configuration file: creating it
// would destroy them before the run starts. True (after the fatal error)
// when it is one of them.
bool OutputReplacesInput(const String& output, const String& input, const String& configuration) {
    if (SameFile(output, input)) {
        ReportError("Main", "ORVO output file <%s> is the input file ", output.Text());
        return true;
    }
    if (configuration.Length() > 0 && SameFile(output, configuration)) {
        ReportError("Main", "ORVO output file <%s> is the configuration file ", output.Text());
        return true;
    }
    return false;
}

// Whether the file may be opened for reading, asked without opening it: the
// deck and the configuration file are opened once, by their readers, so that
// a named pipe is read from its one writer.
bool CanRead(const String& name) {
    return ::faccessat(AT_FDCWD, name.Text(), R_OK, AT_EACCESS) == 0;
}

// Reads and runs the whole deck (opened by the caller); the run time goes to
// the output file. The reader deletes the model and the deck, whose last
// lines are written before the output file is closed.
void RunDeck(std::unique_ptr<ORVInputFile> deck, const String& configurationName) {
    Watch watch;
    watch.Start();
    auto model = std::make_unique<Interface>(configurationName, 1);
    model->SetModelCopier(std::make_unique<ModelCopier>(*deck));
    CommandReader reader(deck.release(), model.release());
    reader.Run();
    RepeatedWarning::PrintCounts();
    watch.Stop();
    std::fprintf(OutputFile(), "\n RUN TIME = %10.3f SEC.\n", watch.Read());
}

int RunEngine(int argc, const char* const* argv) {
    InitConstants();
    SetVerbose(0);
    RepeatedWarning::ResetAll();
    const ProgramArguments arguments(argc, argv, "c1");
    if (arguments.IsValid() == 0) return AnswerRejectedArgument(arguments.RejectedArgument());
    if (arguments.ArgumentCount() < 1) {
        PrintUsage();
        return 1;
    }
    const String inputName = arguments.GetArgument(1);
    const String outputName = arguments.GetArgument(2);
    const String configurationName = arguments.GetSwitch('c');
    // The print-out alone on the standard output, so that it can be piped.
    if (outputName.Length() == 0) SetConsole(stderr);

    if (configurationName.Length() > 0 && !CanRead(configurationName)) {
        ReportError("Main", "Error opening ORVO configuration file <%s> ",
                    configurationName.Text());
        return 1;
    }
    if (!CanRead(inputName)) {
        ReportError("Main", "Error opening Orvane input file <%s> \n", inputName.Text());
        return 1;
    }
    if (outputName.Length() > 0 && OutputReplacesInput(outputName, inputName, configurationName)) {
        return 1;
    }
    // The deck is opened before the output file is created, so that a
    // mistyped deck name leaves an earlier print-out of that name as it was.
    auto deck = std::make_unique<ORVInputFile>(inputName);
    if (outputName.Length() > 0 && !OpenOutputFile(outputName.Text())) {
        ReportError("Main", "Error opening ORVO output file <%s> ", outputName.Text());
        return 1;
    }
    PrintBanner(inputName, outputName, configurationName);
    RunDeck(std::move(deck), configurationName);
    CloseOutputFile();
    ConsolePrint("Simulation Complete \n");
    return 0;
}

}  // namespace

int RunOrvo(int argc, const char* const* argv) {
    int exitCode = 1;
    try {
        // Failures outside the engine's own checks end the run as its fatal
        // errors do.
        try {
            exitCode = RunEngine(argc, argv);
        } catch (const std::bad_alloc&) {
            ReportError("Main", "Out of memory");
        } catch (const FatalError&) {
            throw;
        } catch (const std::exception& error) {
            ReportError("Main", "%s", error.what());
        }
    } catch (const FatalError&) {
        // Reported where it was raised; the exit code stays 1.
    }
    // Closes the output file that a failed run left open, with what it wrote.
    AbandonOutputFile();
    SetConsole(nullptr);
    return exitCode;
}

}  // namespace orvo
