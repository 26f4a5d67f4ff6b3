// The entry of the console engine orvo: reads the command line, checks the
// configuration file, creates the output file, shows the banner, runs the
// deck and reports the run time.
//
// Exit codes: 0 after a completed run, 1 for every failure (the usage text, a
// file that cannot be opened, every fatal error).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "CommandReader.h"
#include "Constants.h"
#include "Interface.h"
#include "ORVInputFile.h"
#include "ProgramArguments.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "String.h"
#include "Watch.h"

namespace {

const char* const kVersionLine = " ORVO - Orvane numerical electromagnetics code, version 0.1 \n";

void PrintVersion() {
    std::printf("%s", kVersionLine);
    std::printf(" Built on %s \n\n", __DATE__);
}

void PrintUsage() {
    PrintVersion();
    std::printf("Program use : orvo [-<sw> [-<sw>...]] input file [output file] \n");
    std::printf("  Switch -c<file> names the configuration file \n");
    std::printf("Example: orvo -cconfig.cfg dipole.nec dipole.out \n\n");
}

void PrintBanner(const String& input, const String& output, const String& configuration) {
    PrintVersion();
    std::printf(" Input file         : %s \n", input.Text());
    std::printf(" Output file        : %s \n", output.Length() > 0 ? output.Text() : "screen");
    std::printf(" Configuration file : %s \n\n",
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
// would destroy them before the run starts.
bool OutputReplacesInput(const String& output, const String& input, const String& configuration) {
    if (SameFile(output, input)) {
        std::printf("ORVO output file <%s> is the input file \n", output.Text());
        return true;
    }
    if (configuration.Length() > 0 && SameFile(output, configuration)) {
        std::printf("ORVO output file <%s> is the configuration file \n", output.Text());
        return true;
    }
    return false;
}

bool CanRead(const String& name) {
    std::FILE* file = std::fopen(name.Text(), "r");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// Owns the output file named on the command line and closes it at the end of
// the run, however the run ends.
class OutputFileGuard {
public:
    ~OutputFileGuard() {
        std::fflush(orvo::OutputFile());
        if (file_ != nullptr) {
            orvo::SetOutputFile(nullptr);
            std::fclose(file_);
        }
    }
    void Take(std::FILE* file) {
        file_ = file;
        orvo::SetOutputFile(file);
    }

private:
    std::FILE* file_ = nullptr;
};

int RunEngine(int argc, const char* const* argv, OutputFileGuard& output) {
    InitConstants();
    orvo::SetVerbose(0);
    const ProgramArguments arguments(argc, argv, "c1");
    if (arguments.IsValid() == 0 || arguments.ArgumentCount() < 1) {
        PrintUsage();
        return 1;
    }
    const String inputName = arguments.GetArgument(1);
    const String outputName = arguments.GetArgument(2);
    const String configurationName = arguments.GetSwitch('c');

    if (configurationName.Length() > 0 && !CanRead(configurationName)) {
        std::printf("Error opening ORVO configuration file <%s> \n", configurationName.Text());
        return 1;
    }
    if (outputName.Length() > 0) {
        if (OutputReplacesInput(outputName, inputName, configurationName)) return 1;
        std::FILE* file = std::fopen(outputName.Text(), "w");
        if (file == nullptr) {
            std::printf("Error opening ORVO output file <%s> \n", outputName.Text());
            return 1;
        }
        output.Take(file);
    }
    if (!CanRead(inputName)) {
        ReportError("Main", "Error opening Orvane input file <%s> \n", inputName.Text());
        return 1;
    }
    PrintBanner(inputName, outputName, configurationName);

    Watch watch;
    watch.Start();
    auto model = std::make_unique<orvo::Interface>(configurationName, 1);
    auto deck = std::make_unique<orvo::ORVInputFile>(inputName);
    orvo::CommandReader reader(deck.release(), model.release());
    reader.Run();
    watch.Stop();
    std::fprintf(orvo::OutputFile(), "\n RUN TIME = %10.3f SEC.\n", watch.Read());
    std::printf("Simulation Complete \n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    OutputFileGuard output;
    try {
        return RunEngine(argc, argv, output);
    } catch (const FatalError&) {
        return 1;
    }
}
