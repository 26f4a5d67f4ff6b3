// The entry of the model editor plug-in: MATLAB calls geomod (command,
// arguments...). The model lives from the first call, the settings from the
// first call that finds the installation directory; both until the host
// unloads the plug-in, the settings going first.
#include <cstdlib>
#include <memory>

#include "CommandInterface.h"
#include "DisplayToggles.h"
#include "GraphicsHandles.h"
#include "MatlabArrays.h"
#include "MexBridge.h"
#include "ReportError.h"

namespace {

using geomod::Model;
using geomod::Simulation;

std::unique_ptr<Model>& TheModel() {
    static std::unique_ptr<Model> model;
    return model;
}

std::unique_ptr<Simulation>& TheSimulation() {
    static std::unique_ptr<Simulation> simulation;
    return simulation;
}

// The one exit function of the plug-in (a host keeps one per MEX file): the
// settings go first, then the model. At unload MATLAB may be closing its
// figures itself and must not be called: the elements leave their graphics.
// A host that loads the plug-in again finds its drawings deleted as before.
void DeleteEditor() {
    geomod::GraphicsHandles::LeaveDrawings(true);
    TheSimulation().reset();
    geomod::DeleteDisplayToggles();
    TheModel().reset();
    geomod::GraphicsHandles::LeaveDrawings(false);
}

// Makes the model and then the settings on the first call. Without the
// installation directory the call ends with a MATLAB error and the next call
// tries again: the host process goes on.
void MakeEditor() {
    if (!TheModel()) {
        TheModel() = std::make_unique<Model>();
        mexAtExit(DeleteEditor);
    }
    if (TheSimulation()) return;
    const char* installDir = std::getenv("VAZEDIRIZ2");
    if (installDir == nullptr) {
        throw HostCallError(
            "Environment variable VAZEDIRIZ2 is not set. You must set it to your Orvane install "
            "directory. For example, VAZEDIRIZ2=c:\\orvo. ");
    }
    TheSimulation() = std::make_unique<Simulation>(*TheModel(), installDir);
}

std::optional<plugin::MatlabValue> Run(const std::vector<plugin::MatlabValue>& arguments) {
    MakeEditor();
    if (arguments.empty()) {
        geomod::PrintUsage();
        return std::nullopt;
    }
    if (arguments[0].GetKind() != plugin::MatlabValue::Kind::kChar)
        throw HostCallError("Could not extract command from prhs[0] !");
    const std::string command = plugin::ExtractString(arguments[0]);
    TheModel()->SelectFigure();
    if (!geomod::RunCommand(*TheModel(), *TheSimulation(), command, arguments)) {
        geomod::PrintUsage();
        HostPrint(("Illegal command '" + command + "' for orvo input interface.\n").c_str());
        HostPrint("See list above for valid commands.\n\n");
        throw HostCallError("ORVO Interface Error");
    }
    return std::nullopt;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    plugin::RunMexCall(Run, plhs, nrhs, prhs);
}
