#include "RunOutput.h"

#include <string>

#include "MatrixOutput.h"
#include "ReportError.h"
#include "ThreadStreams.h"

namespace orvo {

namespace {

std::FILE* outputFile = nullptr;
// The name of the file OpenOutputFile created, empty for any other.
std::string outputName;
bool ownsOutputFile = false;
int verboseFlag = 0;

// The name messages give the output file: the console's is "screen", as in
// the banner.
std::string NameForMessages() { return outputFile == nullptr ? "screen" : outputName; }

void ReportWriteError(const std::string& name) {
    ReportError("RunOutput", "Error writing ORVO output file <%s> ", name.c_str());
}

// Closes the owned file and restores the standard output; true when the
// close succeeded.
bool CloseOwnedFile() {
    std::FILE* file = outputFile;
    SetOutputFile(nullptr);
    return std::fclose(file) == 0;
}

}  // namespace

std::FILE* OutputFile() {
    if (std::FILE* held = CurrentThreadStreams().printOut) return held;
    return outputFile != nullptr ? outputFile : stdout;
}

void SetOutputFile(std::FILE* file) {
    outputFile = file;
    // The linear algebra prints its blocks into the same file.
    SetMatrixOutput(file);
    outputName.clear();
    ownsOutputFile = false;
}

bool OpenOutputFile(const char* name) {
    AbandonOutputFile();
    std::FILE* file = std::fopen(name, "w");
    if (file == nullptr) return false;
    SetOutputFile(file);
    outputName = name;
    ownsOutputFile = true;
    return true;
}

void CheckOutputFile() {
    if (std::ferror(OutputFile()) != 0) ReportWriteError(NameForMessages());
}

void CloseOutputFile() {
    const std::string name = NameForMessages();
    const bool written = std::fflush(OutputFile()) == 0 && std::ferror(OutputFile()) == 0;
    const bool closed = ownsOutputFile ? CloseOwnedFile() : true;
    if (!written || !closed) ReportWriteError(name);
}

void AbandonOutputFile() {
    if (ownsOutputFile) {
        CloseOwnedFile();
    } else {
        std::fflush(OutputFile());
    }
}

int Verbose() { return verboseFlag; }

void SetVerbose(int flag) { verboseFlag = flag; }

}  // namespace orvo
