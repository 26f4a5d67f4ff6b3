// The entry of the results plug-in: MATLAB calls orvres (command, ...). The
// command object lives from the first call until the host unloads the
// plug-in; each call is handed to it through the bridge.
#include <memory>

#include "ExtractionUtility.h"
#include "MexBridge.h"

namespace {

std::unique_ptr<orvres::ExtractionUtility>& Utility() {
    static std::unique_ptr<orvres::ExtractionUtility> utility;
    return utility;
}

void DeleteUtility() { Utility().reset(); }

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (!Utility()) {
        Utility() = std::make_unique<orvres::ExtractionUtility>();
        mexAtExit(DeleteUtility);
    }
    plugin::RunMexCall([](const auto& arguments) { return Utility()->Run(arguments); }, plhs, nrhs,
                       prhs);
}
