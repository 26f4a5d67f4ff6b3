// The solver run and the print-out view. The launcher bin/orvane under the
// installation directory is started directly with its arguments, never
// through a command interpreter, so that no character of a file name can
// run anything else; the editor waits for it and reports a failed run.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ModelEditorCalls.h"
#include "RegularFile.h"
#include "ReportError.h"
#include "Simulation.h"

extern char** environ;

namespace geomod {

namespace {

constexpr const char* kContext = "Simulation";

// The launcher's exit status, -1 when it did not end normally; started
// becomes false (with errno) when it could not be started.
int RunAndWait(const std::vector<std::string>& command, bool& started) {
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    started = error == 0;
    if (!started) {
        errno = error;
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::vector<std::string> Simulation::BuildRunCommand(int pause) const {
    return {installRoot_ + "/bin/orvane", sequential_ != 0 ? "seq" : "par",
            pause != 0 ? "pause" : "nopause", DeckPath(), name_ + ".out"};
}

void Simulation::Launch(int pause) {
    const std::vector<std::string> command = BuildRunCommand(pause);
    bool started = false;
    const int status = RunAndWait(command, started);
    if (!started && errno == ENOENT) {
        ReportWarning(kContext,
                      "The installation directory <%s> (VAZEDIRIZ2) is incomplete: it has no "
                      "solver launcher bin/orvane",
                      installRoot_.c_str());
    } else if (!started) {
        ReportWarning(
            kContext, "Could not start the solver launcher <%s> on <%s> (print-out <%s>): %s",
            command[0].c_str(), command[3].c_str(), command[4].c_str(), std::strerror(errno));
    } else if (status != 0) {
        ReportWarning(kContext, "The solver run of <%s> failed with status %i (print-out <%s>)",
                      command[3].c_str(), status, command[4].c_str());
    }
}

void Simulation::RunSimulation(int pause) {
    // "No" runs the deck on disk: the work stays marked as unsaved.
    if (AskSaveChanges(false) == 1) {
        bool deck = FileExists(DeckPath()) == 1;
        while (!deck && plugin::AskQuestion("The orvo input file <%s> does not exist. Do you wish "
                                            "to save your work ?",
                                            DeckPath().c_str()) == 1) {
            SaveToFile();
            deck = FileExists(DeckPath()) == 1;
        }
        if (deck) {
            Launch(pause);
        } else {
            MarkChanged();
        }
    }
    UpdateViewOutputMenu();
    UpdateSaveMenu();
}

int Simulation::FileExists(const std::string& name) {
    std::FILE* file = plugin::OpenRegularFile(name);
    if (file == nullptr) return 0;
    std::fclose(file);
    return 1;
}

void Simulation::UpdateViewOutputMenu() {
    if (controls_ != nullptr)
        controls_->SetEnabled(kSimulateViewOutputMenu, FileExists(name_ + ".out") == 1);
}

void Simulation::ViewOutput() {
    HourGlass();
    const std::string printout = name_ + ".out";
    if (FileExists(printout) == 1) {
        plugin::CallHost("orvoout", {plugin::CreateMatlabString(printout)});
    } else {
        plugin::CallHost("orvoout", {});
    }
    Arrow();
}

void Simulation::SetSequential() {
    sequential_ = 1;
    if (controls_ == nullptr) return;
    controls_->Check(UIControl::GetControlIndex("OptionsSimulationSequentialMenu"));
    controls_->Uncheck(UIControl::GetControlIndex("OptionsSimulationParallelMenu"));
}

void Simulation::SetParallel() {
    sequential_ = 0;
    if (controls_ == nullptr) return;
    controls_->Uncheck(UIControl::GetControlIndex("OptionsSimulationSequentialMenu"));
    controls_->Check(UIControl::GetControlIndex("OptionsSimulationParallelMenu"));
}

void Simulation::ChangeToWorkingDir() {
    if (!workingDir_.empty()) MoveMatlabTo(workingDir_);
}

void Simulation::ChangeToCurrentDir() {
    if (!currentDir_.empty()) MoveMatlabTo(currentDir_);
}

}  // namespace geomod
