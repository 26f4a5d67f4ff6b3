/*
 * Runs the editing commands for assembly m-files: it changes MATLAB's directory, shows the file
 * and parameter dialogs, and decides whether a file may be written. An edit goes from the chosen
 * file through ReadMFile into fields_, out through BuildStruct to the dialog, back through
 * ReadStruct and on to Save. The order of fields_ is shared state that the writer relies on: the
 * four common parameters first, then the variables from index 4. File names picked in a dialog
 * also set workingDir_, which later commands start from.
 */
#include "AssemblyEditor.h"

#include <filesystem>

#include "HostCalls.h"
#include "MatlabArrays.h"
#include "MatlabCalls.h"
#include "MatlabText.h"
#include "RegularFile.h"
#include "ReportError.h"

namespace orvasmbedit {

using plugin::MatlabValue;

namespace {

const char* const kContext = "AssemblyEditor";

void ChangeDirectory(const std::string& directory) {
    plugin::CallHost("cd", {plugin::CreateMatlabString(directory)});
}

}  // namespace

// assemblyFolder_ is copied from workingDir_, which works because the class declares workingDir_
// first and members are initialised in declaration order. Swapping the declarations would copy a
// string not yet constructed.
AssemblyEditor::AssemblyEditor(const std::string& installDir)
    : workingDir_(installDir + "/matlab/input/assembly"), assemblyFolder_(workingDir_) {}

// Drops the fields and parsed records only. The name, the description and the user's kept lines
// survive, and Edit depends on that to write the user's code back.
void AssemblyEditor::Reset() {
    fields_.clear();
    records_.clear();
}

void AssemblyEditor::AddField(std::unique_ptr<AssemblyField> field) {
    fields_.push_back(std::move(field));
}

std::string AssemblyEditor::EnterWorkingDir() const {
    std::error_code error;
    // The folder is checked only while the working directory is still the installation's own; a
    // directory taken from a chosen file skips the test. The check comes before any directory
    // change, so the error leaves MATLAB where it was.
    if (workingDir_ == assemblyFolder_ && !std::filesystem::is_directory(workingDir_, error)) {
        throw HostCallError("The installation directory (VAZEDIRIZ2) is incomplete: it has no "
                            "folder matlab/input/assembly <" +
                            workingDir_ + ">");
    }
    const std::string left = plugin::GetCurrentDirectory();
    ChangeDirectory(workingDir_);
    return left;
}

MatlabValue AssemblyEditor::RunDialog(const MatlabValue& value) const {
    return plugin::CallHostForOutputs("orvrun", {plugin::CreateMatlabString("orvasmbed"), value},
                                      1)[0];
}

template <typename Body>
void AssemblyEditor::InWorkingDir(Body body) {
    const std::string left = EnterWorkingDir();
    // A dialog's answer that ends the call still leaves MATLAB where the
    // user was.
    try {
        body();
    } catch (...) {
        ChangeDirectory(left);
        throw;
    }
    ChangeDirectory(left);
}

void AssemblyEditor::New() {
    Reset();
    // With both line counts at zero the writer puts out its starting text for the Segment routine,
    // rather than lines kept from a file edited earlier.
    keptLines_.clear();
    preLineCount_ = 0;
    postLineCount_ = 0;
    fileName_ = "Untitled";
    InWorkingDir([this] {
        const MatlabValue answer = RunDialog(plugin::CreateMatlabString(""));
        // An empty answer from the dialog ends the command with nothing read and nothing saved.
        if (answer.Count() != 0) {
            ReadStruct(answer);
            Save();
        }
    });
}

void AssemblyEditor::Edit() {
    InWorkingDir([this] { EditChosenFile(); });
}

// Each step runs only if the one before it succeeded. The working directory follows the chosen
// file even when that file then fails to open or parse; MATLAB's own directory is still put back
// by InWorkingDir, which holds it in a local.
void AssemblyEditor::EditChosenFile() {
    std::string chosen;
    if (plugin::GetOpenFileName(chosen, "Orvane Open", "*.m")) {
        fileName_ = chosen;
        SetWorkingDirFromFile();
        std::FILE* file = plugin::OpenRegularFile(fileName_);
        if (file == nullptr) {
            ReportWarning(kContext, "Unable to open %s", fileName_.c_str());
        } else if (!ReadMFile(file)) {
            ReportWarning(kContext,
                          "Unable to parse %s - is it a valid (computer generated) assembly file",
                          fileName_.c_str());
        } else {
            const MatlabValue answer = RunDialog(BuildStruct());
            if (answer.Count() != 0) {
                // ReadStruct appends, so the fields read from the file must go first; otherwise
                // each returned variable would clash with its older self and be left out. The kept
                // lines stay for the save that follows.
                Reset();
                ReadStruct(answer);
                // Only a saved, valid name is cleared: clear reads some
                // words as options.
                if (Save()) plugin::CallHost("clear", {plugin::CreateMatlabString(assemblyName_)});
            }
        }
    }
}

void AssemblyEditor::EditCode() {
    const std::string left = EnterWorkingDir();
    std::string chosen;
    const bool wasChosen = plugin::GetOpenFileName(chosen, "Orvane Open", "*.m");
    if (wasChosen) {
        fileName_ = chosen;
        SetWorkingDirFromFile();
    }
    ChangeDirectory(left);
    if (wasChosen) plugin::CallHost("edit", {plugin::CreateMatlabString(fileName_)});
}

// Pairs with ChangeToCurrentDir through previousDir_, which holds one directory, not a stack: a
// second call in a row overwrites the first with the directory current at that time.
void AssemblyEditor::ChangeToWorkingDir() { previousDir_ = EnterWorkingDir(); }

void AssemblyEditor::ChangeToCurrentDir() { ChangeDirectory(previousDir_); }

bool AssemblyEditor::Save() {
    // "Untitled" stands for an assembly without a file yet, so a name is asked for. With a real
    // name, CheckFileName only warns about a mismatch and the write goes ahead.
    if (fileName_ == "Untitled") return SaveAs();
    CheckFileName();
    return WriteFile();
}

bool AssemblyEditor::SaveAs() {
    // A failed save leaves the working directory where it was: the folder
    // chosen may not exist, and every later command changes to it.
    const std::string keptDir = workingDir_;
    if (!AskSaveName()) return false;
    if (WriteFile()) return true;
    workingDir_ = keptDir;
    return false;
}

bool AssemblyEditor::AskSaveName() {
    const std::string left = EnterWorkingDir();
    std::string chosen;
    const bool wasChosen = plugin::GetSaveFileName(chosen, "Orvane Save", "*.m");
    ChangeDirectory(left);
    if (wasChosen) {
        // MATLAB runs an m-file only by the name before its .m.
        const std::string extension = ".m";
        // The size is tested first because the subtraction is unsigned and would wrap for a name
        // shorter than the extension. "wing" becomes "wing.m", "wing.m" stays, and "wing.M"
        // becomes "wing.M.m" since the comparison is case-sensitive.
        if (chosen.size() < extension.size() ||
            chosen.compare(chosen.size() - extension.size(), extension.size(), extension) != 0)
            chosen += extension;
        fileName_ = chosen;
        SetWorkingDirFromFile();
    }
    return wasChosen;
}

bool AssemblyEditor::IsNameFree() const {
    const std::string defined = plugin::WhichFunction(assemblyName_);
    std::error_code error;
    // Comparing the files, not the path texts, lets an assembly be saved over its own m-file
    // however the two paths are spelt. If fileName_ does not exist yet the comparison gives false
    // without throwing, so a name defined elsewhere is refused.
    if (defined.empty() || std::filesystem::equivalent(defined, fileName_, error)) return true;
    ReportWarning(kContext,
                  "The assembly name <%s> is a function on the path already (%s): the assembly "
                  "would hide it or be hidden by it. Nothing was saved.",
                  assemblyName_.c_str(), defined.c_str());
    return false;
}

bool AssemblyEditor::IsFileReplaceable() const {
    std::error_code error;
    if (!std::filesystem::exists(fileName_, error)) return true;
    std::FILE* file = plugin::OpenRegularFile(fileName_);
    std::string start(kGeneratedMarkSearch, '\0');
    if (file != nullptr) {
        // The buffer is sized in advance for fread to fill, then cut to the bytes really read, so
        // a short file is searched only over its own content.
        start.resize(std::fread(&start[0], 1, start.size(), file));
        std::fclose(file);
    }
    // The whole mark must lie within the bytes read; WriteHeader puts it near the top, just after
    // the function line. A file that cannot be opened counts as not replaceable.
    if (file != nullptr && start.find(kGeneratedMark) != std::string::npos) return true;
    ReportWarning(kContext,
                  "%s is not an assembly m-file that this editor wrote: it is not replaced (the "
                  "package's own m-files never are). Nothing was saved.",
                  fileName_.c_str());
    return false;
}

// All refusals come before fopen, because mode "w" empties an existing file at once. The
// four-field minimum matches the writer, which treats everything from index 4 as a variable.
bool AssemblyEditor::WriteFile() {
    if (fields_.size() < 4) {
        ReportWarning(kContext, "Some default fields are missing !");
        return false;
    }
    if (!IsValidAssemblyName(assemblyName_)) {
        ReportWarning(kContext,
                      "The assembly name <%s> is not a valid MATLAB function name (a letter, then "
                      "letters, digits or underscores; no keyword or command). Nothing was saved.",
                      assemblyName_.c_str());
        return false;
    }
    if (!IsNameFree() || !IsFileReplaceable()) return false;
    std::FILE* file = std::fopen(fileName_.c_str(), "w");
    if (file == nullptr) {
        ReportWarning(kContext, "Unable to open %s for saving", fileName_.c_str());
        return false;
    }
    // WriteMFile closes the file whether or not it succeeds, so no fclose belongs here.
    if (!WriteMFile(file)) {
        ReportWarning(kContext, "Unable to write %s", fileName_.c_str());
        return false;
    }
    return true;
}

void AssemblyEditor::CheckFileName() const {
    const std::size_t slash = fileName_.rfind('/');
    std::string base = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
    // Takes off the last two characters as the ".m": "/a/b/wing.m" gives "wing". A base shorter
    // than two characters becomes empty.
    base = base.substr(0, base.size() >= 2 ? base.size() - 2 : 0);
    if (base != assemblyName_) {
        ReportWarning("File Name Warning",
                      "The file name and the assembly name differ. The assembly will not work "
                      "properly with Orvane !");
    }
}

void AssemblyEditor::SetWorkingDirFromFile() {
    const std::size_t slash = fileName_.rfind('/');
    // A name without a folder, or one directly under the root, falls back to MATLAB's current
    // directory with a warning. Otherwise "/a/b/wing.m" gives "/a/b".
    if (slash == std::string::npos || slash == 0) {
        workingDir_ = plugin::GetCurrentDirectory();
        ReportWarning(kContext, "Unable to set working directory");
        return;
    }
    workingDir_ = fileName_.substr(0, slash);
}

// structName is the key in the dialog's struct and name the one used in the generated file; they
// differ for frequencyScale, written as freqScale. A wrong number of values leaves the field out
// after a warning, whose text must hold one %i for the count.
void AssemblyEditor::AddCommonField(const MatlabValue& assembly, const char* structName,
                                    const char* name, const char* prompt, const char* comment,
                                    std::size_t count, const char* warning) {
    if (!assembly.HasField(structName)) return;
    const std::vector<double> values =
        plugin::ExtractFiniteArray(assembly.Field(0, structName), std::string("The ") + structName);
    if (values.size() != count) {
        ReportWarning(kContext, warning, static_cast<int>(values.size()));
        return;
    }
    const int cols = static_cast<int>(count);
    AddField(std::make_unique<AssemblyFieldR>(name, prompt, comment, comment, 1, cols, 1, count,
                                              kNoMinimum, kNoMaximum, values));
}

// Call Reset first when fields exist, as this only appends. Entries absent from the struct leave
// the current name, description or file name unchanged. The common parameters are added before the
// variables to keep them at indexes 0 to 3.
void AssemblyEditor::ReadStruct(const MatlabValue& assembly) {
    if (assembly.GetKind() != MatlabValue::Kind::kStruct || assembly.Count() == 0) return;
    if (assembly.HasField("fileName")) fileName_ = plugin::ExtractString(assembly, "fileName");
    if (assembly.HasField("assemblyName"))
        assemblyName_ = plugin::ExtractString(assembly, "assemblyName");
    if (assembly.HasField("description"))
        description_ = plugin::ExtractString(assembly, "description");
    AddCommonField(assembly, "location", "location", "Location", "The location of the assembly", 3,
                   "Expected 3D vector for location, got (%iD)");
    AddCommonField(assembly, "segLength", "segLength", "Segment Length",
                   "The segment length in wavelengths", 1,
                   "Expected double for segment length, got (%iD vector)");
    AddCommonField(assembly, "orientation", "orientation", "Orientation",
                   "The orientation of the assembly", 3,
                   "Expected 3D vector for orientation, got (%iD)");
    AddCommonField(assembly, "frequencyScale", "freqScale", "Freq. Scale",
                   "The factor by which the model freq. is scaled", 1,
                   "Expected double for frequency scale, got (%iD vector)");
    if (assembly.HasField("variable")) ExtractVariables(assembly.Field(0, "variable"));
}

void AssemblyEditor::ExtractVariables(const MatlabValue& variables) {
    if (variables.GetKind() != MatlabValue::Kind::kCell) {
        ReportWarning(kContext, "ExtractVariables method NOT passed a cell array");
        return;
    }
    for (std::size_t i = 0; i < variables.Count(); ++i) {
        const MatlabValue& variable = variables.Cell(i);
        if (variable.Count() == 0) continue;
        const std::string type = plugin::ExtractString(variable, "type");
        std::unique_ptr<AssemblyField> field = AssemblyField::FromStruct(variable, type);
        // A parameter left out would be missing from the file, and from
        // the user's Segment routine that expects it.
        if (!field) {
            throw HostCallError("Passed unknown variable type <" + type +
                                ">: the types are real, integer, complex, boolean, string and "
                                "list. Nothing was saved.");
        }
        // The name becomes MATLAB code of the generated file.
        if (!IsValidVariableName(field->Name()) || FindField(field->Name()) != nullptr) {
            ReportWarning(kContext,
                          "The variable name <%s> is not a valid MATLAB name or is used already. "
                          "The variable was left out.",
                          field->Name().c_str());
            continue;
        }
        AddField(std::move(field));
    }
}

// The pointer belongs to fields_ and stays valid while fields are added, but not after Reset.
const AssemblyField* AssemblyEditor::FindField(const std::string& name) const {
    for (const auto& field : fields_) {
        if (field->Name() == name) return field.get();
    }
    return nullptr;
}

std::size_t AssemblyEditor::FindRecord(const std::string& name) const {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].name == name) return i + 1;
    }
    return 0;
}

MatlabValue AssemblyEditor::BuildStruct() const {
    MatlabValue assembly =
        MatlabValue::Structs({1, 1}, {"assemblyName", "description", "location", "segLength",
                                      "orientation", "frequencyScale", "noOfVars", "variable"});
    assembly.Field(0, "assemblyName") = plugin::CreateMatlabString(assemblyName_);
    assembly.Field(0, "description") = plugin::CreateMatlabString(description_);
    const char* const common[][2] = {{"location", "location"},
                                     {"segLength", "segLength"},
                                     {"orientation", "orientation"},
                                     {"frequencyScale", "freqScale"}};
    for (const auto& names : common) {
        const AssemblyField* field = FindField(names[1]);
        if (field != nullptr) assembly.Field(0, names[0]) = field->GetValue();
    }
    // Guards the unsigned subtraction: three fields give 0 variables, not a huge count. Six fields
    // give 2, taken from fields_[4] and fields_[5].
    const std::size_t variableCount = fields_.size() > 4 ? fields_.size() - 4 : 0;
    assembly.Field(0, "noOfVars") = plugin::CreateMatlabScalar(static_cast<double>(variableCount));
    MatlabValue variables = MatlabValue::Cells({1, variableCount});
    for (std::size_t k = 0; k < variableCount; ++k)
        variables.Cell(k) = fields_[k + 4]->GetMatlabValues();
    assembly.Field(0, "variable") = variables;
    return assembly;
}

}  // namespace orvasmbedit
