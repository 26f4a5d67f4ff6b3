#pragma once
// The editor's run settings beside the Model: the kernel, the print flags,
// the interaction range, the frequencies (MHz), the UTD components of the
// matrix fill and of the requested fields, the field requests and the field
// excitations, from which the deck's control section is written; and the
// editor's file and run commands: the structure file (".str") and the deck
// (".nec", or the extension that WriteNECFile was given) that share the
// name of the model's files (their path without extension, "Untitled"
// while there is none), the user's settings file gui.cfg, and the solver
// launcher bin/orvane. Each file is written beside the file it replaces and
// put in its place whole (plugin::ReplacementFile).
// One lives beside the Model as long as MATLAB keeps the plug-in loaded.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MatlabValue.h"
#include "Model.h"
#include "NearField.h"
#include "RadiationPattern.h"
#include "ReplacementFile.h"
#include "SimulationExcitation.h"
#include "UIControl.h"

namespace geomod {

class Simulation {
public:
    // The UTD components of one use: plates (13), cylinders (5), end caps
    // (3) and combined (8), index 0 for slot 1.
    struct Components {
        std::vector<int> plates = std::vector<int>(13);
        std::vector<int> cylinders = std::vector<int>(5);
        std::vector<int> endCaps = std::vector<int>(3);
        std::vector<int> combined = std::vector<int>(8);
    };
    // Everything a settings struct and the structure file's settings
    // section hold. A value, so that a change is built on a copy and taken
    // over only when it is whole.
    struct Settings {
        int normalKernel = 1;
        int printCurrents = 1;
        int printCharges = 1;
        int integrateOverSource = 0;
        float interactionRange = 1.0f;
        // MHz, in order; the count is their number.
        std::vector<float> frequencies;
        Components fill;
        Components pattern;
        int patternDirect = 1;
        std::vector<RadiationPattern> radiationPatterns;
        std::vector<NearField> nearEFields;
        std::vector<NearField> nearHFields;
        std::vector<PlaneWave> planeWaves;
        std::vector<ElementaryCurrentSource> currentSources;
    };

    // installRoot is the installation directory (VAZEDIRIZ2), kept without
    // one trailing separator. Registers the count of the field excitations
    // with the editor.
    Simulation(Model& model, const std::string& installRoot);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // The defaults of the settings and the name "Untitled"; the sequential
    // flag, the directories and the controls stay.
    void Reset();

    // Settings (Simulation_Settings.cpp). SetFromMatlab applies a settings
    // struct to settings: the fields present, each through its setter.
    void SetFromMatlab(const plugin::MatlabValue& settingsStruct, Settings& settings) const;
    // The settings editor orvsim on the present settings; its answer
    // replaces them. A cancelled editor, or an answer that a MATLAB error
    // interrupts, changes nothing.
    void EditSimulation();
    // The struct applied on top of the present settings (the request and
    // excitation lists grow); all of it or, after a MATLAB error, nothing.
    void SetSimulation(const plugin::MatlabValue& settingsStruct);
    // The values of a UTD component list into its slots, as ints; a count
    // other than the list's size is warned about, values beyond it dropped.
    static void ReadUTDComponents(const plugin::MatlabValue& value, std::vector<int>& components);
    // The settings as the settings editor takes them.
    plugin::MatlabValue GetMatlabValues() const;
    // SimulateButton and SimulateSimulateMenu on when the model has a
    // segment excitation, or a field excitation and a wire.
    void UpdateSimulateControls();
    // 1 for the standard thin-wire kernel, 0 for the extended one.
    int GetKernel() const { return settings_.normalKernel; }
    // The plane waves and elementary current sources.
    int CountFieldExcitations() const;
    const Settings& GetSettings() const { return settings_; }

    // The deck (Simulation_Deck.cpp): the model's geometry, then the
    // control cards per frequency and excitation. The name "Untitled" asks
    // for a name first. False, the old deck as it was, when not all was
    // written; a deck that a file assembly of the model reads is refused.
    bool WriteNECFile();

    // Files and their commands (Simulation_Files.cpp).
    void New();
    // The Open command.
    void LoadFromFile();
    // The Save command: the structure file and the deck; 1 when both were
    // written, else 0, both files as they were. The change markers are
    // cleared only once both are in place.
    int SaveToFile();
    int SaveAs();
    // The WriteNECFile command with a file name: the deck written under
    // that name (DeckName.h; a relative one from the model's folder) and
    // the structure file beside it, the name of the model's files taken
    // over; MATLAB ends where it was. A name of a folder, and files that
    // could not be written, end the call with an error, every file as it
    // was.
    void WriteNECFile(const std::string& fileName);
    // 1 when the editor closed, 0 when the user cancelled; gui.cfg is
    // written first in both cases.
    int Exit();
    // The save prompt: 1 to go on, 0 to stop. No (discard) clears the
    // change markers when clearOnNo is set; a run keeps them.
    int AskSaveChanges(bool clearOnNo = true);
    // The save dialog with filter; 1 when a name was chosen (and taken).
    int AskSaveName(const char* filter);
    void MarkChanged() { settingsChanged_ = 1; }
    // Clears the settings flag and the model's changed count.
    void ClearChanged();
    // Whether the settings or the model hold unsaved changes.
    bool IsWorkUnsaved() const;
    void UpdateSaveMenu();
    // The structure file: the settings section, then the model section.
    // Write gives false when a write failed. Read takes the file over only
    // when all of it reads: otherwise, after a warning naming fileName, the
    // model and the settings are as before; it does not close the file.
    bool Write(std::FILE* file) const;
    bool Read(std::FILE* file, const std::string& fileName);
    // The working directory becomes the name up to and with its last '/'
    // or '\'.
    void SetWorkingDirFromName();
    // Makes path the process's current directory; 1 when that worked and
    // the path is no network path (leading "\\"), else 0.
    static int ChangeDirectory(const std::string& path);
    // MATLAB follows when the process could move to path.
    static void MoveMatlabTo(const std::string& path);
    // A chosen name without its extension: cut at a '.' fourth from the
    // end when the name is longer than 4 characters and no separator
    // follows the dot.
    static std::string StripExtension(const std::string& name);

    // gui.cfg (Simulation_GuiConfig.cpp).
    void ReadGuiConfig();
    void WriteGuiConfig();
    // The user's own gui.cfg, orvo/gui.cfg in their settings folder
    // (XDG_CONFIG_HOME, else ~/.config), without double quotes; empty when
    // no such folder is known.
    static std::string GuiConfigPath();

    // Runs (Simulation_Run.cpp). RunSimulation starts the launcher on the
    // saved deck, once unsaved work was dealt with, and waits for it.
    void RunSimulation(int pause);
    // The launcher's path and its arguments: "seq" or "par", "pause" or
    // "nopause", the deck and the print-out.
    std::vector<std::string> BuildRunCommand(int pause) const;
    void ViewOutput();
    void SetSequential();
    void SetParallel();
    void ChangeToWorkingDir();
    void ChangeToCurrentDir();
    // SimulateViewOutputMenu on while <name>.out exists.
    void UpdateViewOutputMenu();
    // 1 when the file opens for reading.
    static int FileExists(const std::string& name);

    // Builds the controls from the figure handle, the control handles and
    // their tag names, hands them to the model, reads gui.cfg and disables
    // the View output menu; nothing without an installation directory.
    void SetControlHandles(double figureHandle, const std::vector<double>& handles,
                           const plugin::MatlabValue& tagNames);
    // The figure's mouse pointer as a watch and back as an arrow.
    void HourGlass();
    void Arrow();
    // The CheckStructure command: asks whether to repair, checks the model,
    // deletes the duplicates a repair found and shows the error viewer.
    void CheckStructure();

    const std::string& GetInstallRoot() const { return installRoot_; }
    const std::string& GetName() const { return name_; }
    // The deck's path: the name and the deck's extension.
    std::string DeckPath() const { return name_ + deckExtension_; }
    const std::string& GetWorkingDir() const { return workingDir_; }
    const std::string& GetCurrentDir() const { return currentDir_; }
    int IsSequential() const { return sequential_; }
    int IsSettingsChanged() const { return settingsChanged_; }

private:
    // The field setters of SetFromMatlab, each on one struct field's value.
    static void SetKernel(const plugin::MatlabValue& value, Settings& settings);
    static void SetPrintCurrents(const plugin::MatlabValue& value, Settings& settings);
    static void SetPrintCharges(const plugin::MatlabValue& value, Settings& settings);
    static void IntegrateOverSource(const plugin::MatlabValue& value, Settings& settings);
    static void SetInteractionRange(const plugin::MatlabValue& value, Settings& settings);
    void SetFrequencies(const plugin::MatlabValue& value, Settings& settings) const;
    static void SetUTDFill(const plugin::MatlabValue& value, Settings& settings);
    static void SetUTDPattern(const plugin::MatlabValue& value, Settings& settings);
    static void SetRadiationPatterns(const plugin::MatlabValue& value, Settings& settings);
    static void SetNearFields(const plugin::MatlabValue& value, int kind, Settings& settings);
    static void ExtractPlaneWave(const plugin::MatlabValue& value, Settings& settings);
    static void ExtractCurrentSource(const plugin::MatlabValue& value, Settings& settings);

    // The control section of the deck after the geometry.
    void WriteControlCards(ORVOFile& deck, bool utdObjects);
    // The defaults of Reset on settings: only the component slots named
    // there are set.
    static void SetDefaults(Settings& settings);
    // The names of the model's files, to which a name whose files could
    // not be written gives way.
    struct FileNames {
        std::string name;
        std::string deckExtension;
        std::string workingDir;
    };
    FileNames GetFileNames() const { return {name_, deckExtension_, workingDir_}; }
    // The file at path written beside it and put in its place whole, once
    // the files that killed writers left beside it are gone.
    static plugin::ReplacementFile ReplaceFile(const std::string& path);
    // The structure file <name>.str and the deck: both made beside their
    // files before either is written, both written whole before either is
    // put in place; the change markers cleared when both are there, else a
    // warning, false and every file as it was.
    bool WriteModelFiles();
    // The deck into file, finished; false after a warning when not all of
    // it was written. path is the deck's name in the warning.
    bool WriteDeck(plugin::ReplacementFile& file, const std::string& path);
    // Refuses the deck when a file assembly of the model reads it (the
    // model's deck would become the assembly's): the names give way to the
    // old ones and the call ends with an error naming the assembly.
    void RefuseDeckReadByModel(const FileNames& old);
    // The structure file and the deck under a name just taken; a name whose
    // files could not be written, or whose deck a file assembly of the
    // model reads, gives way to the old one.
    int SaveUnder(const FileNames& old);
    // name from the model's folder, the working directory, when it is
    // relative; MATLAB's current directory until the model has a folder.
    std::string FromModelFolder(const std::string& name) const;
    // The name taken over: stored with the deck's extension, the figure's
    // name, the working directory.
    void TakeName(const std::string& name, const std::string& deckExtension = ".nec");
    void RestoreNames(const FileNames& names);
    // The settings section after the version; false when it is broken.
    static bool ReadSettings(std::FILE* file, int version, Settings& settings);
    // The structure file from its version on, taken over when whole.
    bool ReadBody(std::FILE* file, const std::string& fileName);
    // The open dialog; the chosen path, empty when cancelled.
    std::string AskOpenName();
    // Starts the launcher on the deck and waits; a failure is warned about.
    void Launch(int pause);

    Model& model_;
    std::unique_ptr<UIControl> controls_;
    Settings settings_;
    int sequential_ = 0;
    int settingsChanged_ = 0;
    std::string name_ = "Untitled";
    std::string deckExtension_ = ".nec";
    std::string installRoot_;
    std::string currentDir_;
    std::string workingDir_;
};

}  // namespace geomod
