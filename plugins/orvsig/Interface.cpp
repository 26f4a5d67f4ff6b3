#include "Interface.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "CardReader.h"
#include "OutputFile.h"
#include "ReportError.h"
#include "SameFile.h"
#include "SegStructure.h"
#include "Settings.h"
#include "Structure.h"

namespace orvsig {

namespace {

// The whole SIG deck, opened read-only; a file that cannot be read is an
// error of the call, and so is anything but a regular file (a directory, or
// a device such as /dev/zero that would never end).
std::string ReadDeck(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    std::FILE* file = nullptr;
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status)) {
            ReportError("Interface", "Unable to read SIG file %s", fileName.c_str());
            return {};
        }
        file = std::fopen(fileName.c_str(), "r");
    }
    if (!file) {
        ReportError("Interface", "File name %s does not exist", fileName.c_str());
        return {};
    }
    std::string text;
    char block[4096];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) ReportError("Interface", "Unable to read SIG file %s", fileName.c_str());
    return text;
}

void Progress(const char* text) { HostPrint(text); }

}  // namespace

Interface::Interface() : segStructure_(std::make_unique<SegStructure>()) {
    GridSettings().logFile = nullptr;
}

Interface::~Interface() { GridSettings().logFile = nullptr; }

std::string Interface::OutputName(const std::string& sigName, const char* extension) {
    const std::size_t slash = sigName.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = sigName.rfind('.');
    // A '.' that begins the file's own name (a hidden file) is no extension.
    const bool hasExtension = dot != std::string::npos && dot > base;
    return (hasExtension ? sigName.substr(0, dot) : sigName) + extension;
}

int Interface::Run(const std::string& fileName) {
    const std::string deckText = ReadDeck(fileName);
    const std::string logName = OutputName(fileName, ".log");
    const std::string necName = OutputName(fileName, ".nec");
    // A SIG deck named like an output, or reached through an output's link,
    // would be overwritten by it.
    if (plugin::IsSameFile(logName, fileName) || plugin::IsSameFile(necName, fileName)) {
        ReportError("Interface", "The outputs of %s would replace it: rename the SIG file",
                    fileName.c_str());
        return 0;
    }
    // A log and a deck that are one file, by any links (to a file not made
    // yet too), would leave the log in the deck's place.
    if (plugin::IsSameFile(logName, necName)) {
        ReportError("Interface",
                    "The outputs of %s would replace each other: %s and %s are one file",
                    fileName.c_str(), logName.c_str(), necName.c_str());
        return 0;
    }
    // What a killed run left goes before this run's files are made.
    OutputFile::RemoveAbandoned(logName);
    OutputFile::RemoveAbandoned(necName);
    logFile_ = std::make_unique<OutputFile>(logName);
    if (!logFile_->IsOpen()) {
        ReportError("Interface", "Unable to open log file %s", logName.c_str());
        return 0;
    }
    GridSettings().logFile = logFile_.get();
    Progress(("Reading input file " + fileName + " \n").c_str());
    structure_ = CardReader(deckText).Read();
    Progress("Augmenting structure \n");
    structure_->Augment();
    Progress("Segmenting structure \n");
    segStructure_->Reset();
    OutputFile necFile(necName);
    if (!necFile.IsOpen()) {
        ReportError("Interface", "Unable to open NEC file %s", necName.c_str());
        return 0;
    }
    structure_->Segment(*segStructure_);
    if (segStructure_->Count() < 1) {
        ReportError("Interface", "No segments to produce - maybe only single point curves");
        return 0;
    }
    segStructure_->Connect();
    segStructure_->WriteDeck(necFile, fileName);
    necFile.Close();
    GridSettings().logFile = nullptr;
    logFile_->Close();
    return 1;
}

}  // namespace orvsig
