// The editor's settings file gui.cfg, the user's own: read when the figure
// hands over its controls, written on every Exit with the figure's
// controls, cancelled or not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "DisplayToggles.h"
#include "GeomodHost.h"
#include "HostArray.h"
#include "Model.h"
#include "Simulation.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::CellRow;
using test::HostTest;

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

class GuiConfigTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        startDir_ = fs::current_path().string();
        root_ = (fs::temp_directory_path() / ("geomod-gui-" + std::to_string(::getpid()))).string();
        fs::remove_all(root_);
        // The installation's config folder, where the settings once went.
        fs::create_directories(root_ + "/config");
        fs::create_directories(root_ + "/models");
        ::setenv("XDG_CONFIG_HOME", (root_ + "/user").c_str(), 1);
        mexhost::MexSession::Instance().DefaultAnswer(
            "pwd", mexhost::ArrayPtr(mxCreateString(startDir_.c_str())));
    }
    void TearDown() override {
        mexhost::MexSession::Instance().DefaultAnswer("pwd", nullptr);
        mexhost::MexSession::Instance().DefaultAnswer("which", nullptr);
        ::unsetenv("XDG_CONFIG_HOME");
        fs::current_path(startDir_);
        fs::remove_all(root_);
        HostTest::TearDown();
    }
    // The user's own settings file.
    std::string SettingsPath() const { return root_ + "/user/orvo/gui.cfg"; }
    void WriteSettings(const std::string& text) const {
        fs::create_directories(fs::path(SettingsPath()).parent_path());
        std::ofstream(SettingsPath()) << text;
    }
    // Whether the host has the front end's m-files: which answers a file
    // for each name, or none.
    static void FrontEndPresent(bool present) {
        mexhost::MexSession::Instance().DefaultAnswer(
            "which", mexhost::ArrayPtr(mxCreateString(present ? "/front/end.m" : "")));
    }
    // The check marks of the editor's controls: {tag, mark} each.
    static void ExpectChecked(const Model& model,
                              const std::vector<std::pair<const char*, const char*>>& marks) {
        for (const auto& [tag, mark] : marks) {
            const double control = model.GetUIControl()->GetHandle(UIControl::GetControlIndex(tag));
            EXPECT_EQ(TextOf(control, "Checked"), mark) << tag;
        }
    }
    // The calls of the front end's m-files and of grid with their text
    // arguments, in order.
    static std::vector<std::string> FrontEndCalls(
        const std::vector<mexhost::HostFunctionCall>& calls) {
        std::vector<std::string> found;
        for (const auto& call : calls) {
            if (call.name != "orvzoom" && call.name != "orvoincb" && call.name != "grid") continue;
            std::string text = call.name;
            for (const auto& argument : call.arguments) {
                if (argument->classId == mxCHAR_CLASS) text += " " + argument->characters;
            }
            found.push_back(text);
        }
        return found;
    }

    // The dialogs about the settings file since the last look.
    std::vector<std::string> SettingsDialogs() {
        std::vector<std::string> found;
        for (const std::string& dialog : Dialogs(TakeCalls())) {
            if (dialog.rfind("Simulation", 0) == 0) found.push_back(dialog);
        }
        return found;
    }

    std::string startDir_;
    std::string root_;
};

TEST_F(GuiConfigTest, ReadAtHandOverAndWrittenOnExitEvenWhenCancelled) {
    const std::string models = root_ + "/models";
    // The dialogs last left in the models folder, Octave elsewhere;
    // sequential flag 0, painters renderer, zoom, perspective and lock
    // aspect on, grid off, segment ends on, loads off.
    WriteSettings(models + "\n" + models + "\n0\n1\n0\n0\n1\n1\n1\n0\n1\n1\n1\n0\n1\n1\n");
    FrontEndPresent(true);
    Model model;
    // One trailing separator of the installation directory goes.
    Simulation simulation(model, root_ + "/");
    const Figure figure = MakeFigure();
    // The renderers the host offers, its own case.
    Script("set", CellRow({MatlabValue::Text("painters"), MatlabValue::Text("zbuffer")}));
    simulation.SetControlHandles(figure.handle, figure.controls, figure.tags);
    EXPECT_EQ(simulation.GetInstallRoot(), root_);
    EXPECT_EQ(simulation.IsSequential(), 1);
    EXPECT_EQ(TextOf(figure.handle, "Renderer"), "zBuffer");
    ExpectChecked(model, {{"OptionsSimulationSequentialMenu", "on"},
                          {"OptionsSimulationParallelMenu", "off"},
                          {"OptionsRendererZBufferMenu", "on"},
                          {"OptionsRendererPaintersMenu", "off"},
                          {"ViewZoomMenu", "on"},
                          {"ViewLockAspectMenu", "off"},
                          {"ViewGridMenu", "off"},
                          {"ViewLoadsMenu", "off"},
                          {"ViewSegmentEndsMenu", "on"},
                          {"ViewCouplingMenu", "off"}});
    ASSERT_NE(displayToggles, nullptr);
    EXPECT_EQ(displayToggles->showLoads, 0);
    EXPECT_EQ(displayToggles->showSegmentEnds, 1);
    EXPECT_EQ(displayToggles->showSources, 1);
    const std::vector<mexhost::HostFunctionCall> calls = TakeCalls();
    EXPECT_EQ(FrontEndCalls(calls),
              std::vector<std::string>({"orvzoom on", "orvoincb ViewPerspectiveMenu",
                                        "orvoincb ViewLockAspectMenu", "grid off"}));
    // Octave stays in its folder.
    const std::vector<std::string> names = Names(calls);
    EXPECT_EQ(std::count(names.begin(), names.end(), "cd"), 0);
    EXPECT_EQ(fs::current_path().string(), startDir_);
    EXPECT_EQ(simulation.GetCurrentDir(), startDir_);
    EXPECT_EQ(simulation.GetWorkingDir(), models);

    // Unsaved work, parallel mode, and Exit cancelled at the save prompt.
    simulation.SetParallel();
    simulation.MarkChanged();
    Script("questdlg", MatlabValue::Text("Cancel"));
    EXPECT_EQ(simulation.Exit(), 0);
    EXPECT_NE(displayToggles, nullptr);
    const std::vector<std::string> written = LinesOf(SettingsPath());
    EXPECT_EQ(written, std::vector<std::string>({startDir_, models, "0", "0", "1", "0", "1", "1",
                                                 "0", "0", "0", "1", "0", "0", "1", "1"}));
    // Nothing goes into the installation, which every user shares.
    EXPECT_TRUE(fs::is_empty(root_ + "/config"));
    // The next start is sequential again.
    Simulation next(model, root_);
    next.SetControlHandles(figure.handle, figure.controls, figure.tags);
    EXPECT_EQ(next.IsSequential(), 1);
    // Answered No, Exit closes the editor: the figure goes.
    Script("questdlg", MatlabValue::Text("No"));
    next.MarkChanged();
    EXPECT_EQ(next.Exit(), 1);
    EXPECT_FALSE(Graphics().Exists(figure.handle));
    EXPECT_EQ(displayToggles, nullptr);
}

// What the host lacks is skipped: a renderer it does not offer, the front
// end's GUI callbacks (the menus are set as the callbacks would leave
// them), and a working directory that no longer exists.
TEST_F(GuiConfigTest, WhatTheHostLacksIsSkipped) {
    WriteSettings(root_ + "/gone\n" + root_ + "/gone\n1\n0\n1\n0\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n");
    FrontEndPresent(false);
    Model model;
    Simulation simulation(model, root_);
    const Figure figure = MakeFigure();
    simulation.SetControlHandles(figure.handle, figure.controls, figure.tags);
    EXPECT_EQ(TextOf(figure.handle, "Renderer"), "");
    // "" where the mark was never set.
    ExpectChecked(model, {{"OptionsRendererPaintersMenu", "on"},
                          {"OptionsRendererZBufferMenu", ""},
                          {"ViewZoomMenu", "on"},
                          {"ViewPerspectiveMenu", "off"},
                          {"ViewLockAspectMenu", "on"}});
    const std::vector<mexhost::HostFunctionCall> calls = TakeCalls();
    EXPECT_EQ(FrontEndCalls(calls), std::vector<std::string>());
    for (const std::string& dialog : Dialogs(calls))
        EXPECT_NE(dialog.rfind("Simulation", 0), 0u) << dialog;
    EXPECT_EQ(simulation.GetCurrentDir(), startDir_);
    EXPECT_EQ(simulation.GetWorkingDir(), startDir_);
}

// Until the first Exit there is no file, and nothing is said about it (the
// fault: every hand-over warned until then); a file that is there and
// cannot be read is warned about. The defaults stay.
TEST_F(GuiConfigTest, OnlyAFileThatCannotBeReadIsReported) {
    FrontEndPresent(false);
    const std::string warning =
        "Simulation: Could not open configuration file <" + SettingsPath() + "> for reading";
    fs::create_directories(fs::path(SettingsPath()).parent_path());
    // {what stands at gui.cfg, made by, whether it is warned about}
    const std::vector<std::tuple<const char*, std::function<void()>, bool>> cases = {
        {"nothing", [] {}, false},
        {"a link to a file not made yet",
         [this] { fs::create_symlink(root_ + "/user/elsewhere.cfg", SettingsPath()); }, false},
        {"a folder", [this] { fs::create_directories(SettingsPath()); }, true},
    };
    for (const auto& [what, make, warned] : cases) {
        fs::remove_all(SettingsPath());
        make();
        Model model;
        Simulation simulation(model, root_);
        const Figure figure = MakeFigure();
        simulation.SetControlHandles(figure.handle, figure.controls, figure.tags);
        EXPECT_EQ(SettingsDialogs(),
                  warned ? std::vector<std::string>{warning} : std::vector<std::string>())
            << what;
        EXPECT_EQ(simulation.IsSequential(), 0) << what;
    }
}

// The zoom line is applied in the form of the zoom button's control type,
// and a value other than 0 or 1 is skipped (the fault: "value" set on a
// uimenu ended every hand-over with an error, for good, since Exit wrote
// the line again).
TEST_F(GuiConfigTest, ZoomLineNeverStopsTheHandOver) {
    FrontEndPresent(false);
    // {zoom line, the check marks of the zoom menu and button}
    const std::vector<std::tuple<std::string, const char*, const char*>> cases = {
        {"1", "on", "on"},
        {"0", "off", ""},
        {"99999999999999999999", "", ""},
        {"-7", "", ""},
    };
    for (const auto& [zoom, menu, button] : cases) {
        WriteSettings(startDir_ + "\n" + startDir_ + "\n1\n0\n1\n0\n" + zoom +
                      "\n0\n0\n1\n1\n0\n0\n1\n1\n1\n");
        Model model;
        Simulation simulation(model, root_);
        const Figure figure = MakeFigure();
        EXPECT_NO_THROW(simulation.SetControlHandles(figure.handle, figure.controls, figure.tags))
            << zoom;
        ExpectChecked(model, {{"ViewZoomMenu", menu}, {"ZoomButton", button}});
        EXPECT_EQ(SettingsDialogs(), std::vector<std::string>()) << zoom;
    }
}

// Exit puts a whole new file in the place of the old one: another name of
// the old file keeps its contents (the fault: a user's hard link to
// gui.cfg received the settings), and a symbolic link stays a link to the
// file it leads to, which takes the settings.
TEST_F(GuiConfigTest, ExitReplacesTheFileAndWritesThroughALink) {
    FrontEndPresent(false);
    const std::string notes = root_ + "/notes-backup.txt";
    const std::string linked = root_ + "/linked.cfg";
    // {how gui.cfg is made beside the user's file, the file that holds the
    // settings afterwards, the user's file}
    const std::vector<std::tuple<const char*, std::string, std::string>> cases = {
        {"hard link", SettingsPath(), notes},
        {"symbolic link", linked, linked},
    };
    for (const auto& [how, holder, users] : cases) {
        fs::remove_all(root_ + "/user");
        fs::create_directories(fs::path(SettingsPath()).parent_path());
        std::ofstream(users) << "the user's own\n";
        if (std::string(how) == "hard link") {
            fs::create_hard_link(users, SettingsPath());
        } else {
            fs::create_symlink(users, SettingsPath());
        }
        Model model;
        Simulation simulation(model, root_);
        const Figure figure = MakeFigure();
        simulation.SetControlHandles(figure.handle, figure.controls, figure.tags);
        EXPECT_EQ(simulation.Exit(), 1) << how;
        EXPECT_EQ(LinesOf(holder).size(), 16u) << how;
        if (holder != users) {
            EXPECT_EQ(LinesOf(users), std::vector<std::string>{"the user's own"}) << how;
        }
        EXPECT_EQ(fs::is_symlink(SettingsPath()), std::string(how) == "symbolic link") << how;
        // Nothing is left beside the file.
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(SettingsPath()).parent_path()),
                                fs::directory_iterator()),
                  1)
            << how;
    }
}

// Without an editor figure there are no view states: Exit keeps the file
// the last editor figure left.
TEST_F(GuiConfigTest, ExitWithoutTheEditorsControlsKeepsTheFile) {
    Model model;
    Simulation simulation(model, root_);
    EXPECT_EQ(simulation.Exit(), 1);
    EXPECT_FALSE(fs::exists(SettingsPath()));
    EXPECT_TRUE(fs::is_empty(root_ + "/config"));
}

}  // namespace
}  // namespace geomod
