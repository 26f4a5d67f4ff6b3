// The structure file and the file commands: New, Open, Save, SaveAs, Exit
// and WriteNECFile with a name, the save prompt and the two change markers.
// The structure file holds the settings section (version 3) and then the
// model section; numbers are written in the record forms of RecordFile.h.
// A save writes both files beside the files they replace and puts them in
// place only once both are whole.
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "DeckName.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "MatlabCalls.h"
#include "ModelEditorCalls.h"
#include "ORVOFileAssembly.h"
#include "RecordFile.h"
#include "RegularFile.h"
#include "ReportError.h"
#include "SameFile.h"
#include "Simulation.h"

namespace geomod {

namespace {

constexpr const char* kContext = "Simulation";
// The version written, and the largest version read (by absolute value).
constexpr int kFileVersion = 3;
// More elements than a list of the settings holds: a larger count is a
// damaged file.
constexpr int kMostElements = 1000000;
// The first word of a structure file of the older version 1.0x.
constexpr std::size_t kLongestFirstWord = 64;
// Where a version 1.0x file that does not convert may be sent: the
// installation's own support, which the editor does not know.
constexpr const char* kSupportContact = "your Orvane support contact";
// What follows a file's name in the name of the file that replaces it.
constexpr const char* kTemporaryMark = ".geomod-";

// The first file assembly of the tree under assembly that reads the deck
// path; null when none does.
const ORVOFileAssembly* FileAssemblyReading(const Assembly& assembly, const std::string& path) {
    const auto* fileAssembly = dynamic_cast<const ORVOFileAssembly*>(&assembly);
    if (fileAssembly != nullptr && plugin::IsSameFile(fileAssembly->GetFileName().Text(), path))
        return fileAssembly;
    for (int i = 1; i <= assembly.GetSubAssemblyCount(); ++i) {
        if (const ORVOFileAssembly* found = FileAssemblyReading(*assembly.GetSubAssembly(i), path))
            return found;
    }
    return nullptr;
}

// A list count of the settings section.
bool ReadCount(std::FILE* file, int& count) {
    return ReadRecordInt(file, count) && count >= 0 && count <= kMostElements;
}

// count elements made from their records into list; false at a record
// that is not whole.
template <typename T>
bool ReadElements(std::FILE* file, std::vector<T>& list) {
    int count = 0;
    if (!ReadCount(file, count)) return false;
    for (int i = 0; i < count; ++i) {
        list.emplace_back(file);
        if (list.back().IsComplete() == 0) return false;
    }
    return true;
}

template <typename T>
void WriteElements(std::FILE* file, const std::vector<T>& list) {
    std::fprintf(file, "%i\n", static_cast<int>(list.size()));
    for (const T& element : list) element.Write(file);
}

// The fill and pattern lists of one kind, pairwise: "%i %i " per slot.
void WriteComponentPairs(std::FILE* file, const std::vector<int>& fill,
                         const std::vector<int>& pattern) {
    for (std::size_t i = 0; i < fill.size(); ++i) std::fprintf(file, "%i %i ", fill[i], pattern[i]);
    std::fputs("\n", file);
}

bool ReadComponentPairs(std::FILE* file, std::vector<int>& fill, std::vector<int>& pattern) {
    for (std::size_t i = 0; i < fill.size(); ++i) {
        if (!ReadRecordInt(file, fill[i]) || !ReadRecordInt(file, pattern[i])) return false;
    }
    return true;
}

// True when nothing but white space follows and no read went past the end:
// the reading ended where the file does.
bool AtCleanEnd(std::FILE* file) {
    if (std::ferror(file) != 0 || std::feof(file) != 0) return false;
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c) != 0) c = std::fgetc(file);
    return c == EOF && std::ferror(file) == 0;
}

// The first blank-delimited word of the file; the file is back at its
// start afterwards.
std::string FirstWord(std::FILE* file) {
    String word;
    if (!ReadRecordWord(file, word, kLongestFirstWord)) word = "";
    std::rewind(file);
    return word.Text();
}

}  // namespace

std::string Simulation::StripExtension(const std::string& name) {
    const std::size_t length = name.size();
    // A dot before the last part of the name starts no extension.
    if (length > 4 && name[length - 4] == '.' &&
        name.find_first_of("/\\", length - 3) == std::string::npos)
        return name.substr(0, length - 4);
    return name;
}

int Simulation::ChangeDirectory(const std::string& path) {
    const bool changed = ::chdir(path.c_str()) == 0;
    return changed && path.compare(0, 2, "\\\\") != 0 ? 1 : 0;
}

void Simulation::MoveMatlabTo(const std::string& path) {
    if (ChangeDirectory(path) == 1) plugin::CallHost("cd", {plugin::CreateMatlabString(path)});
}

void Simulation::SetWorkingDirFromName() {
    const std::size_t separator = name_.find_last_of("/\\");
    if (separator != std::string::npos) workingDir_ = name_.substr(0, separator + 1);
}

void Simulation::TakeName(const std::string& name, const std::string& deckExtension) {
    name_ = name;
    deckExtension_ = deckExtension;
    if (controls_ != nullptr) controls_->SetFigureName(name_.c_str());
    SetWorkingDirFromName();
}

void Simulation::RestoreNames(const FileNames& names) {
    TakeName(names.name, names.deckExtension);
    workingDir_ = names.workingDir;
}

int Simulation::AskSaveChanges(bool clearOnNo) {
    if (!IsWorkUnsaved()) return 1;
    switch (plugin::AskQuestion("The Model has been changed. Do you wish to save your work ?")) {
        case 1:
            return SaveToFile();
        case 0:
            if (clearOnNo) ClearChanged();
            return 1;
        default:
            return 0;
    }
}

int Simulation::AskSaveName(const char* filter) {
    currentDir_ = plugin::GetCurrentDirectory();
    MoveMatlabTo(workingDir_);
    std::string chosen;
    const bool named = plugin::GetSaveFileName(chosen, "Orvane Save", filter);
    MoveMatlabTo(currentDir_);
    if (named) TakeName(StripExtension(chosen));
    return named ? 1 : 0;
}

std::string Simulation::AskOpenName() {
    currentDir_ = plugin::GetCurrentDirectory();
    MoveMatlabTo(workingDir_);
    std::string chosen;
    const bool named = plugin::GetOpenFileName(chosen, "Orvane Open", "*.str");
    MoveMatlabTo(currentDir_);
    return named ? chosen : std::string();
}

plugin::ReplacementFile Simulation::ReplaceFile(const std::string& path) {
    plugin::ReplacementFile::RemoveAbandoned(path, kTemporaryMark);
    return plugin::ReplacementFile(path, kTemporaryMark);
}

bool Simulation::WriteModelFiles() {
    const std::string structurePath = name_ + ".str";
    const std::string deckPath = DeckPath();
    if (plugin::IsSameFile(structurePath, deckPath)) {
        ReportWarning(kContext, "The deck <%s> would replace the structure file <%s>",
                      deckPath.c_str(), structurePath.c_str());
        return false;
    }
    plugin::ReplacementFile structure = ReplaceFile(structurePath);
    if (!structure.IsOpen()) {
        ReportWarning(kContext, "Unable to open <%s> for writing", structurePath.c_str());
        return false;
    }
    plugin::ReplacementFile deck = ReplaceFile(deckPath);
    if (!deck.IsOpen()) {
        ReportWarning(kContext, "Unable to open Orvane file for writing <%s>", deckPath.c_str());
        return false;
    }
    if (!Write(structure.Stream()) || !structure.Finish()) {
        ReportWarning(kContext, "Unable to write <%s>", structurePath.c_str());
        return false;
    }
    if (!WriteDeck(deck, deckPath)) return false;
    if (!structure.Place()) {
        ReportWarning(kContext, "Unable to write <%s>", structurePath.c_str());
        return false;
    }
    if (!deck.Place()) {
        ReportWarning(kContext, "Unable to write Orvane file <%s>", deckPath.c_str());
        return false;
    }
    ClearChanged();
    return true;
}

int Simulation::SaveToFile() {
    if (name_ == "Untitled") return SaveAs();
    RefuseDeckReadByModel(GetFileNames());
    const int saved = WriteModelFiles() ? 1 : 0;
    UpdateSaveMenu();
    return saved;
}

void Simulation::RefuseDeckReadByModel(const FileNames& old) {
    const std::string deck = DeckPath();
    const ORVOFileAssembly* reader = FileAssemblyReading(model_, deck);
    if (reader == nullptr) return;
    const std::string assembly = reader->GetFullName().Text();
    RestoreNames(old);
    UpdateSaveMenu();
    throw HostCallError("The deck <" + deck + "> is read by the assembly <" + assembly +
                        "> of the model: write the model's deck under another name");
}

int Simulation::SaveUnder(const FileNames& old) {
    RefuseDeckReadByModel(old);
    const int saved = WriteModelFiles() ? 1 : 0;
    // A name whose files could not be written is not the model's.
    if (saved == 0) RestoreNames(old);
    UpdateSaveMenu();
    return saved;
}

int Simulation::SaveAs() {
    const FileNames old = GetFileNames();
    if (AskSaveName("*.str") == 0) {
        UpdateSaveMenu();
        return 0;
    }
    return SaveUnder(old);
}

std::string Simulation::FromModelFolder(const std::string& name) const {
    // An absolute name or model folder replaces what stands before it; no
    // folder yet, or one taken from a relative name, is under MATLAB's.
    return (std::filesystem::path(currentDir_) / workingDir_ / name).string();
}

void Simulation::WriteNECFile(const std::string& fileName) {
    DeckName deck;
    if (!SplitDeckName(fileName, deck)) {
        throw HostCallError("WriteNECFile expects the name of a file, not of a folder: <" +
                            fileName + ">");
    }
    const FileNames old = GetFileNames();
    // Back to where the user is, as the file dialogs do: a script that
    // writes its deck into a scratch folder and removes the folder must not
    // be left in it, whatever the call's end.
    currentDir_ = plugin::GetCurrentDirectory();
    // The folder of a relative name is taken once, from the model's folder:
    // the stored name opens the same files from wherever MATLAB stands.
    TakeName(FromModelFolder(deck.stem), deck.extension);
    const std::string deckPath = DeckPath();
    ChangeToWorkingDir();
    int saved = 0;
    try {
        saved = SaveUnder(old);
    } catch (...) {
        ChangeToCurrentDir();
        throw;
    }
    ChangeToCurrentDir();
    // A script goes on from here: a model left unwritten must stop it.
    if (saved == 0) throw HostCallError("The model was not written to <" + deckPath + ">");
}

void Simulation::New() {
    if (AskSaveChanges() == 1) {
        Reset();
        model_.New();
        if (controls_ != nullptr) controls_->SetFigureName(name_.c_str());
    }
    UpdateViewOutputMenu();
    UpdateSaveMenu();
}

void Simulation::LoadFromFile() {
    if (AskSaveChanges() == 1) {
        const std::string path = AskOpenName();
        std::FILE* file = path.empty() ? nullptr : plugin::OpenRegularFile(path);
        if (file == nullptr && !path.empty())
            ReportWarning(kContext, "Unable to open <%s> for reading", path.c_str());
        if (file != nullptr) {
            const bool read = Read(file, path);
            std::fclose(file);
            if (read) {
                ClearChanged();
                TakeName(StripExtension(path));
                model_.StartHistory();
            }
        }
    }
    UpdateViewOutputMenu();
    UpdateSaveMenu();
}

int Simulation::Exit() {
    WriteGuiConfig();
    if (AskSaveChanges() != 1) return 0;
    model_.Exit();
    return 1;
}

bool Simulation::Write(std::FILE* file) const {
    const Settings& s = settings_;
    std::fprintf(file, "%i \n", kFileVersion);
    std::fprintf(file, "%i %i %i %s \n", s.normalKernel, s.printCurrents, s.printCharges,
                 RecordFloat(s.interactionRange).c_str());
    std::fprintf(file, "%i ", s.integrateOverSource);
    WriteComponentPairs(file, s.fill.plates, s.pattern.plates);
    WriteComponentPairs(file, s.fill.cylinders, s.pattern.cylinders);
    WriteComponentPairs(file, s.fill.endCaps, s.pattern.endCaps);
    WriteComponentPairs(file, s.fill.combined, s.pattern.combined);
    std::fprintf(file, "%i \n", s.patternDirect);
    WriteElements(file, s.planeWaves);
    WriteElements(file, s.currentSources);
    std::fprintf(file, "%i\n", static_cast<int>(s.frequencies.size()));
    for (float frequency : s.frequencies)
        std::fprintf(file, "%s\n", RecordFloat(frequency).c_str());
    WriteElements(file, s.radiationPatterns);
    WriteElements(file, s.nearEFields);
    WriteElements(file, s.nearHFields);
    model_.Write(file);
    return std::ferror(file) == 0;
}

bool Simulation::ReadSettings(std::FILE* file, int version, Settings& s) {
    if (!ReadRecordInt(file, s.normalKernel) || !ReadRecordInt(file, s.printCurrents) ||
        !ReadRecordInt(file, s.printCharges) || !ReadRecordFloat(file, s.interactionRange)) {
        return false;
    }
    if (version >= 3 && !ReadRecordInt(file, s.integrateOverSource)) return false;
    if (version >= 2 && !(ReadComponentPairs(file, s.fill.plates, s.pattern.plates) &&
                          ReadComponentPairs(file, s.fill.cylinders, s.pattern.cylinders) &&
                          ReadComponentPairs(file, s.fill.endCaps, s.pattern.endCaps) &&
                          ReadComponentPairs(file, s.fill.combined, s.pattern.combined) &&
                          ReadRecordInt(file, s.patternDirect))) {
        return false;
    }
    int frequencyCount = 0;
    if (!ReadElements(file, s.planeWaves) || !ReadElements(file, s.currentSources) ||
        !ReadCount(file, frequencyCount)) {
        return false;
    }
    s.frequencies.assign(static_cast<std::size_t>(frequencyCount), 0.0f);
    for (float& frequency : s.frequencies) {
        if (!ReadRecordFloat(file, frequency)) return false;
    }
    return ReadElements(file, s.radiationPatterns) && ReadElements(file, s.nearEFields) &&
           ReadElements(file, s.nearHFields);
}

bool Simulation::Read(std::FILE* file, const std::string& fileName) {
    if (FirstWord(file) != "MATLAB") return ReadBody(file, fileName);
    if (plugin::AskQuestion(
            "The input file specified is not a file generated by version 1.5x. If the file is a "
            "structure file generated using version 1.0x, then it maybe converted to the 1.5x "
            "(and later) format. If you choose to convert the file, then the original version "
            "1.0x file will be saved with the extension v01. Would you like to convert the file "
            "?") != 1) {
        return false;
    }
    HourGlass();
    plugin::CallHost("convert", {plugin::CreateMatlabString(fileName)});
    Arrow();
    std::FILE* converted = plugin::OpenRegularFile(fileName);
    if (converted == nullptr) {
        ReportWarning("File conversion error",
                      "There seems to be a problem converting the file <%s>. If it is a genuine "
                      "version 1.0x structure file, please send it to %s for assistance.",
                      fileName.c_str(), kSupportContact);
        return false;
    }
    const bool read = ReadBody(converted, fileName);
    std::fclose(converted);
    return read;
}

bool Simulation::ReadBody(std::FILE* file, const std::string& fileName) {
    HourGlass();
    int version = 0;
    if (ReadRecordInt(file, version) && std::abs(version) > kFileVersion) {
        ReportError("Structure file error", "Invalid Orvane structure file format");
        Arrow();
        return false;
    }
    // The file is read whole into scratch settings and a scratch model
    // first: only a file that reads to its end replaces them.
    Settings read = settings_;
    SetDefaults(read);
    const bool settings = ReadSettings(file, version, read);
    const long modelSection = settings ? std::ftell(file) : -1;
    bool whole = false;
    if (modelSection >= 0) {
        Model scratch;
        whole =
            scratch.Read(file) && AtCleanEnd(file) && std::fseek(file, modelSection, SEEK_SET) == 0;
    }
    if (!whole) {
        ReportWarning(kContext, "Could not read the structure file <%s>: the model is unchanged",
                      fileName.c_str());
        Arrow();
        return false;
    }
    Reset();
    settings_ = std::move(read);
    model_.New();
    model_.Read(file);
    model_.Redraw();
    Arrow();
    return true;
}

}  // namespace geomod
