#pragma once
// The assembly editor: creates and edits assembly m-files, the MATLAB
// functions that build a parametrised part of a model. It holds one
// assembly (name, description, fields, the user's lines of its file) and
// moves it between the dialog's struct, the generated part of the m-file and
// its fields. One editor lives while MATLAB keeps the plug-in loaded.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AssemblyField.h"
#include "AssemblyFileReader.h"
#include "MatlabValue.h"
#include "ParsedVariable.h"

namespace orvasmbedit {

class AssemblyEditor {
public:
    // installDir: the installation directory; the file dialogs open in its
    // matlab/input/assembly folder.
    explicit AssemblyEditor(const std::string& installDir);

    // The five commands of MATLAB.
    void New();
    void Edit();
    void EditCode();
    void ChangeToWorkingDir();
    void ChangeToCurrentDir();

    // The parts the commands move, for the commands and their tests.
    void ReadStruct(const plugin::MatlabValue& assembly);
    plugin::MatlabValue BuildStruct() const;
    // Writes the m-file to file (open for writing), closes it; false when a
    // write or the close failed.
    bool WriteMFile(std::FILE* file) const;
    // Reads the generated part and the user's lines of file (open for
    // reading), closes it; true when the generated part was understood.
    bool ReadMFile(std::FILE* file);

    const std::string& FileName() const { return fileName_; }
    const std::string& WorkingDir() const { return workingDir_; }

private:
    // The words of the generated part that mark an m-file as this editor's,
    // and how far into a file they are looked for.
    static constexpr const char* kGeneratedMark =
        "THE FIRST PART OF THIS FILE IS COMPUTER GENERATED";
    static constexpr std::size_t kGeneratedMarkSearch = 4096;

    void Reset();
    void AddField(std::unique_ptr<AssemblyField> field);
    void ExtractVariables(const plugin::MatlabValue& variables);
    // The field called name, or null.
    const AssemblyField* FindField(const std::string& name) const;
    // Index (1-based) of the first parsed record called name; 0 for none.
    std::size_t FindRecord(const std::string& name) const;
    // A common parameter of the struct, a real field of count values.
    void AddCommonField(const plugin::MatlabValue& assembly, const char* structName,
                        const char* name, const char* prompt, const char* comment,
                        std::size_t count, const char* warning);

    // Saving: true when the file was written.
    bool Save();
    bool SaveAs();
    bool AskSaveName();
    bool WriteFile();
    // False, after a warning, when the assembly's name is a function on
    // MATLAB's path already, defined elsewhere than the file to be written:
    // one of the two would hide the other (an assembly called patch hides
    // the function the model editor draws plates with).
    bool IsNameFree() const;
    // False, after a warning, when the file to be written exists and is not
    // an assembly m-file that this editor wrote: the package's own m-files
    // and the user's other files are never replaced.
    bool IsFileReplaceable() const;
    void CheckFileName() const;
    void SetWorkingDirFromFile();
    // Moves MATLAB's directory to the working directory; the directory it
    // left, where the command goes back. Each command keeps its own, so the
    // save dialog inside New or Edit does not lose the user's directory.
    // An installation directory without its assembly folder ends the call
    // with an error naming it.
    std::string EnterWorkingDir() const;
    // Runs body in the working directory and goes back, also when body
    // ends the call with an error.
    template <typename Body>
    void InWorkingDir(Body body);
    // Edit's steps between the directory changes.
    void EditChosenFile();
    // The dialog on value; its answer.
    plugin::MatlabValue RunDialog(const plugin::MatlabValue& value) const;

    // The generated part of the m-file, in the order the file has it.
    std::string WriteHeader() const;
    std::string WriteDefaults() const;
    std::string WriteDialogStructs() const;
    std::string WriteCall() const;
    std::string WriteUserSection() const;
    // The variables' texts as a list, items quoted or not, each through
    // text.
    template <typename Text>
    std::string VariableList(const char* first, const char* last, Text text) const;

    // The reader's steps.
    bool FindRequired(const std::string& text);
    bool ParseDescription();
    void ParseInputs();
    void ParseDefaults();
    void ParsePrompts();
    void ParseEntries(std::string ParsedVariable::*entry, const char* endWord, const char* warning);
    void ParseRanges();
    void ParseHelp();
    void ParseUserSection();
    bool CreateFields();
    // Stores value into the record called name (when there is one).
    void StoreValue(const std::string& name, const std::string& value);

    std::unique_ptr<AssemblyFileReader> reader_;
    std::vector<std::unique_ptr<AssemblyField>> fields_;
    std::vector<ParsedVariable> records_;
    std::vector<std::string> keptLines_;
    std::size_t preLineCount_ = 0;
    std::size_t postLineCount_ = 0;
    std::string assemblyName_ = "AssemblyName";
    std::string description_ = "Assembly Descrition";
    std::string fileName_ = "Untitled";
    std::string workingDir_;
    // The installation's assembly folder, the first working directory.
    std::string assemblyFolder_;
    // The directory that ChangeToWorkingDir left, for ChangeToCurrentDir.
    std::string previousDir_;
};

}  // namespace orvasmbedit
