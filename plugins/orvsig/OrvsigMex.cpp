// The entry of the gridding plug-in: MATLAB calls orvsig ('sigFileName'),
// and one call grids one SIG deck. Nothing is returned to MATLAB; every
// fault is an error of the call.
#include "Interface.h"
#include "MexBridge.h"
#include "ReportError.h"
#include "Settings.h"

namespace {

std::optional<plugin::MatlabValue> Grid(const std::vector<plugin::MatlabValue>& arguments) {
    if (arguments.size() != 1) {
        HostPrint("Structure Interpolation and Gridding facility\n");
        HostPrint("\t Use : orvsig ('sigFileName') \n");
        HostPrint("\n");
        return std::nullopt;
    }
    if (arguments[0].GetKind() != plugin::MatlabValue::Kind::kChar) {
        throw HostCallError("Could not extract nec file name from prhs[0] !");
    }
    orvsig::GridSettings().matlabMode = 1;
    orvsig::ResetSettings();
    orvsig::Interface().Run(arguments[0].Characters());
    return std::nullopt;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    plugin::RunMexCall(Grid, plhs, nrhs, prhs);
}
