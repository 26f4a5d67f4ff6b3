// The editor's settings file gui.cfg under the installation directory: the
// directories of the file dialogs, the solver mode and the view menus'
// states, from one use of the editor to the next. Sixteen lines: the
// current and the working directory, then one number a line.
#include "DisplayToggles.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "MatlabCalls.h"
#include "ModelEditorCalls.h"
#include "RecordFile.h"
#include "RegularFile.h"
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

void CallFrontEnd(const char* function, const char* argument) {
    plugin::CallHost(function, {plugin::CreateMatlabString(argument)});
}

// Brings a display switch of the model to on (1) or off.
void SetDisplay(Model& model, int DisplayToggles::*flag, int on, void (Model::*toggle)()) {
    if (displayToggles != nullptr && (displayToggles->*flag != 0) != (on != 0)) (model.*toggle)();
}

}  // namespace

std::string Simulation::GuiConfigPath() {
    if (!installRoot_.empty() && (installRoot_.back() == '/' || installRoot_.back() == '\\'))
        installRoot_.pop_back();
    String path((installRoot_ + "/config/gui.cfg").c_str());
    StripQuotes(path);
    return path.Text();
}

void Simulation::ReadGuiConfig() {
    UpdateSaveMenu();
    if (installRoot_.empty() || controls_ == nullptr) return;
    const std::string path = GuiConfigPath();
    std::FILE* file = plugin::OpenRegularFile(path);
    if (file == nullptr) {
        ReportWarning("Simulation", "Could not open configuration file <%s> for reading",
                      path.c_str());
        return;
    }
    UIControl& ui = *controls_;
    currentDir_ = ReadConfigLine(file);
    workingDir_ = ReadConfigLine(file);
    if (ChangeDirectory(currentDir_) == 1) {
        plugin::CallHost("cd", {plugin::CreateMatlabString(currentDir_)});
    } else {
        currentDir_ = plugin::GetCurrentDirectory();
    }
    if (ChangeDirectory(workingDir_) == 0) workingDir_ = currentDir_;
    // The editor always starts solving sequentially.
    ReadConfigFlag(file, 1);
    sequential_ = 1;
    ui.Check(Index("OptionsSimulationSequentialMenu"));
    ui.Uncheck(Index("OptionsSimulationParallelMenu"));
    // The renderer is always zBuffer.
    for (int renderer = 0; renderer < 3; ++renderer) ReadConfigFlag(file, 0);
    ui.Check(Index("OptionsRendererZBufferMenu"));
    ui.Uncheck(Index("OptionsRendererOpenGLMenu"));
    ui.Uncheck(Index("OptionsRendererPaintersMenu"));
    plugin::SetHandleProperty(ui.GetFigureHandle(), "Renderer", "zBuffer");
    const int zoom = ReadConfigFlag(file, 0);
    ui.SetChecked(Index("ViewZoomMenu"), zoom);
    if (zoom != 0) {
        ui.SetValue(Index("ZoomButton"), 1);
        CallFrontEnd("orvzoom", "on");
    }
    // The front end's callback toggles the perspective off.
    ReadConfigFlag(file, 0);
    ui.Check(Index("ViewPerspectiveMenu"));
    CallFrontEnd("orvoincb", "ViewPerspectiveMenu");
    // ... and the lock of the aspect to the value read.
    const int lockAspect = ReadConfigFlag(file, 0);
    ui.SetChecked(Index("ViewLockAspectMenu"), lockAspect == 0 ? 1 : 0);
    CallFrontEnd("orvoincb", "ViewLockAspectMenu");
    const int grid = ReadConfigFlag(file, 1);
    ui.SetChecked(Index("ViewGridMenu"), grid);
    if (grid == 0) CallFrontEnd("grid", "off");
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
    if (installRoot_.empty()) return;
    const std::string path = GuiConfigPath();
    currentDir_ = plugin::GetCurrentDirectory();
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        ReportWarning("Simulation", "Could not open configuration file <%s> for saving",
                      path.c_str());
        return;
    }
    std::fprintf(file, "%s\n%s\n%i\n", currentDir_.c_str(), workingDir_.c_str(), sequential_);
    for (const char* menu : kSavedMenus) {
        const int checked = controls_ != nullptr ? controls_->IsChecked(Index(menu)) : 0;
        std::fprintf(file, "%i\n", checked);
    }
    if (std::fclose(file) != 0) {
        ReportWarning("Simulation", "Could not open configuration file <%s> for saving",
                      path.c_str());
    }
}

}  // namespace geomod
