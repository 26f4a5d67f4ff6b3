// The editor's settings file gui.cfg: the directories of the file dialogs,
// the solver mode and the view menus' states, from one use of the editor
// figure to the next. Sixteen lines: the current and the working directory,
// then one number a line. Each user keeps a file of their own: one under
// the installation directory would be shared by every user of it, and its
// directories would take one user's files into another's folders. Until the
// first Exit there is no file, and nothing to say about it. A line never
// stops the editor: a state that a control cannot take is skipped.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "DisplayToggles.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "MatlabCalls.h"
#include "ModelEditorCalls.h"
#include "RecordFile.h"
#include "RegularFile.h"
#include "ReplacementFile.h"
#include "ReportError.h"
#include "Simulation.h"

namespace geomod {

namespace {

// The menus whose checked states the file's lines 4 to 16 hold, in order.
const char* const kSavedMenus[] = {"OptionsRendererPaintersMenu",
                                   "OptionsRendererZBufferMenu",
                                   "OptionsRendererOpenGLMenu",
                                   "ViewZoomMenu",
                                   "ViewPerspectiveMenu",
                                   "ViewLockAspectMenu",
                                   "ViewGridMenu",
                                   "ViewAxesMenu",
                                   "ViewSegmentEndsMenu",
                                   "ViewCouplingMenu",
                                   "ViewLoadsMenu",
                                   "ViewSourcesMenu",
                                   "ViewGroundMenu"};

// The longest directory line kept; the rest of a longer line is skipped.
constexpr std::size_t kLongestLine = 4096;

// What follows gui.cfg's name in the name of the file that replaces it.
constexpr const char* kTemporaryMark = ".geomod-";

int Index(const char* tag) { return UIControl::GetControlIndex(tag); }

// Every character up to the line end or the end of the file.
std::string ReadConfigLine(std::FILE* file) {
    std::string line;
    for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (line.size() < kLongestLine) line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The next number of the file; fallback when there is none.
int ReadConfigFlag(std::FILE* file, int fallback) {
    int value = fallback;
    ReadRecordInt(file, value);
    return value;
}

// Whether the host has the front end's m-file function: the installation
// lacks the GUI's own callbacks.
bool HasFrontEnd(const char* function) { return !plugin::WhichFunction(function).empty(); }

void CallFrontEnd(const char* function, const char* argument) {
    plugin::CallHost(function, {plugin::CreateMatlabString(argument)});
}

// The folder of the user's own settings: XDG_CONFIG_HOME when it names an
// absolute folder, else .config in the home folder; empty when neither is
// known.
std::string UserConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return config;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config";
    return "";
}

// Whether path names a folder that a dialog can open: no network path
// (leading "\\"). Asked without moving the process into it, where Octave
// would not follow.
bool IsUsableFolder(const std::string& path) {
    std::error_code error;
    return path.compare(0, 2, "\\\\") != 0 && std::filesystem::is_directory(path, error);
}

// Brings a display switch of the model to on (1) or off.
void SetDisplay(Model& model, int DisplayToggles::*flag, int on, void (Model::*toggle)()) {
    if (displayToggles != nullptr && (displayToggles->*flag != 0) != (on != 0)) (model.*toggle)();
}

}  // namespace

std::string Simulation::GuiConfigPath() {
    const std::string folder = UserConfigFolder();
    if (folder.empty()) return "";
    String path((folder + "/orvo/gui.cfg").c_str());
    StripQuotes(path);
    return path.Text();
}

void Simulation::ReadGuiConfig() {
    UpdateSaveMenu();
    if (installRoot_.empty() || controls_ == nullptr) return;
    const std::string path = GuiConfigPath();
    if (path.empty()) return;
    std::error_code error;
    // A link that leads to no file yet is a file not written yet.
    if (!std::filesystem::exists(path, error) && !error) return;
    std::FILE* file = plugin::OpenRegularFile(path);
    if (file == nullptr) {
        ReportWarning("Simulation", "Could not open configuration file <%s> for reading",
                      path.c_str());
        return;
    }
    UIControl& ui = *controls_;
    // Octave stays where the user put it: the saved current directory is
    // read and left.
    ReadConfigLine(file);
    currentDir_ = plugin::GetCurrentDirectory();
    workingDir_ = ReadConfigLine(file);
    if (!IsUsableFolder(workingDir_)) workingDir_ = currentDir_;
    // The editor always starts solving sequentially.
    ReadConfigFlag(file, 1);
    sequential_ = 1;
    ui.Check(Index("OptionsSimulationSequentialMenu"));
    ui.Uncheck(Index("OptionsSimulationParallelMenu"));
    // The renderer is always zBuffer, where the host has it.
    for (int renderer = 0; renderer < 3; ++renderer) ReadConfigFlag(file, 0);
    if (ui.SetFigureChoice("Renderer", "zBuffer")) {
        ui.Check(Index("OptionsRendererZBufferMenu"));
        ui.Uncheck(Index("OptionsRendererOpenGLMenu"));
        ui.Uncheck(Index("OptionsRendererPaintersMenu"));
    }
    // A zoom state other than 0 or 1 is skipped, as a renderer the host
    // lacks is.
    const int zoom = ReadConfigFlag(file, 0);
    if (zoom == 0 || zoom == 1) {
        ui.SetState(Index("ViewZoomMenu"), zoom == 1);
        if (zoom == 1) {
            ui.SetState(Index("ZoomButton"), true);
            if (HasFrontEnd("orvzoom")) CallFrontEnd("orvzoom", "on");
        }
    }
    // The GUI callback toggles each menu: the perspective off, the lock of
    // the aspect to the value read. Without the callback the menus are set
    // as it would leave them.
    const bool callback = HasFrontEnd("orvoincb");
    ReadConfigFlag(file, 0);
    ui.SetChecked(Index("ViewPerspectiveMenu"), callback ? 1 : 0);
    if (callback) CallFrontEnd("orvoincb", "ViewPerspectiveMenu");
    const int lockAspect = ReadConfigFlag(file, 0) != 0 ? 1 : 0;
    ui.SetChecked(Index("ViewLockAspectMenu"), callback ? 1 - lockAspect : lockAspect);
    if (callback) CallFrontEnd("orvoincb", "ViewLockAspectMenu");
    const int grid = ReadConfigFlag(file, 1);
    ui.SetChecked(Index("ViewGridMenu"), grid);
    if (const double axes = grid == 0 ? ui.EditorAxes() : 0.0) {
        plugin::CallHost("grid",
                         {plugin::CreateMatlabScalar(axes), plugin::CreateMatlabString("off")});
    }
    ReadConfigFlag(file, 0);
    const int segmentEnds = ReadConfigFlag(file, 0);
    ui.SetChecked(kViewSegmentEndsMenu, segmentEnds);
    SetDisplay(model_, &DisplayToggles::showSegmentEnds, segmentEnds, &Model::DisplaySegmentEnds);
    ReadConfigFlag(file, 0);
    ui.Uncheck(Index("ViewCouplingMenu"));
    const int loads = ReadConfigFlag(file, 1);
    const int sources = ReadConfigFlag(file, 1);
    const int ground = ReadConfigFlag(file, 1);
    ui.SetChecked(kViewLoadsMenu, loads);
    ui.SetChecked(kViewSourcesMenu, sources);
    ui.SetChecked(kViewGroundMenu, ground);
    SetDisplay(model_, &DisplayToggles::showLoads, loads, &Model::DisplayLoads);
    SetDisplay(model_, &DisplayToggles::showSources, sources, &Model::DisplaySources);
    SetDisplay(model_, &DisplayToggles::showGround, ground, &Model::DisplayGround);
    std::fclose(file);
}

void Simulation::WriteGuiConfig() {
    // Without the editor's controls there are no view states to keep: the
    // file would turn every view off.
    if (installRoot_.empty() || controls_ == nullptr) return;
    const std::string path = GuiConfigPath();
    if (path.empty()) return;
    currentDir_ = plugin::GetCurrentDirectory();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // Written beside the file and put in its place whole: another name of
    // the old file (a hard link) keeps its contents.
    plugin::ReplacementFile::RemoveAbandoned(path, kTemporaryMark);
    plugin::ReplacementFile file(path, kTemporaryMark);
    if (file.IsOpen()) {
        std::FILE* stream = file.Stream();
        std::fprintf(stream, "%s\n%s\n%i\n", currentDir_.c_str(), workingDir_.c_str(), sequential_);
        for (const char* menu : kSavedMenus)
            std::fprintf(stream, "%i\n", controls_->IsChecked(Index(menu)));
        if (file.Finish() && file.Place()) return;
    }
    ReportWarning("Simulation", "Could not open configuration file <%s> for saving", path.c_str());
}

}  // namespace geomod
